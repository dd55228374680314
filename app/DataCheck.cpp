#include "app/DataCheck.h"

#include "app/DataFolders.h"
#include "app/Pictures.h"
#include "device/DefaultImage.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace DataCheck {

namespace {
bool hasContent(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > 0;
}
} // namespace

QStringList missing(const QString& dataFolder, const QString& helpFolder)
{
    const QDir data(dataFolder);
    QStringList absent;
    for (const Pictures::Info& info : Pictures::kTable) {
        const QString path = data.filePath(QString::fromUtf8(info.file));
        if (QImage(path).isNull())
            absent << path;
    }
    for (const DataFolders::BuiltInList& list : DataFolders::kBuiltInLists) {
        const QString path = data.filePath(QString::fromUtf8(list.resourceFile));
        if (!hasContent(path))
            absent << path;
    }
    if (const QString path = data.filePath(QString::fromUtf8(DefaultImage::kFileName)); !hasContent(path))
        absent << path;
    for (const int size : Paths::kIconSizes) {
        const QString path = data.filePath(Paths::iconFile(size));
        if (QImage(path).size() != QSize(size, size))
            absent << path;
    }
    if (const QString path = QDir(helpFolder).filePath(QStringLiteral("Vorn_Help.html")); !hasContent(path))
        absent << path;
    return absent;
}

int run()
{
    const QString dataFolder = Paths::resourcesFolder();
    const QStringList absent = missing(dataFolder, Paths::helpFolder());
    for (const QString& path : absent)
        std::fprintf(stderr, "Vorn cannot find %s\n", qPrintable(QDir::toNativeSeparators(path)));
    if (!absent.isEmpty())
        return 1;
    std::printf("Vorn finds its pictures, lists and help page in %s\n",
                qPrintable(QDir::toNativeSeparators(dataFolder)));
    return 0;
}

} // namespace DataCheck
