#include "app/DataCheck.h"

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "app/WholeFile.h"
#include "device/DefaultImage.h"
#include "editor/ReferenceList.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <optional>

namespace DataCheck {

namespace {

// The largest help page and picture read; Vorn's own are a small part of that.
constexpr qint64 kLargestHelpPage = 4 * 1024 * 1024;

// The reason WholeFile gives, as the rest of a "<path> is damaged: ..." line.
QString faultOf(QString why)
{
    if (!why.isEmpty())
        why[0] = why[0].toLower();
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return why;
}

QString sizeText(const QSize& size) { return QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height()); }

std::optional<QString> defaultImageFault(const QByteArray& bytes)
{
    if (DefaultImage::isWhole(bytes))
        return std::nullopt;
    return QStringLiteral("%1 bytes, not %2").arg(bytes.size()).arg(GLOBAL_VARS::kMemorySize);
}

ReferenceList::Kind kindOfFolder(const char* folder)
{
    const std::string_view name(folder);
    if (name == DataFolders::kPresetReference)
        return ReferenceList::Kind::Program;
    if (name == DataFolders::kControlSurfaceReference)
        return ReferenceList::Kind::Note;
    return ReferenceList::Kind::Control;
}

// An entry as the built-in lists write them: a number of the list's kind, a remark, and in a control
// list an optional minimum and maximum of 0-127.
bool isEntry(const QString& line, ReferenceList::Kind kind)
{
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 2 || fields.size() > ReferenceList::kColumns || fields[1].isEmpty())
        return false;
    if (!ReferenceList::numberIn(fields[0], ReferenceList::lowestNumber(kind), ReferenceList::highestNumber(kind)))
        return false;
    for (qsizetype i = 2; i < fields.size(); ++i)
        if (!ReferenceList::numberIn(fields[i], 0, 127))
            return false;
    return true;
}

std::optional<QString> listFault(const QByteArray& text, ReferenceList::Kind kind)
{
    if (text.isEmpty())
        return QStringLiteral("empty");
    // Every line the lists hold ends with its line end: a file that stops inside one was cut short.
    if (!text.endsWith('\n'))
        return QStringLiteral("cut short inside its last line");
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    lines.removeLast();
    int entries = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("//")))
            continue;
        if (!isEntry(line, kind))
            return QStringLiteral("line %1 is neither a comment nor an entry").arg(n + 1);
        ++entries;
    }
    if (entries == 0)
        return QStringLiteral("no entries");
    return std::nullopt;
}

std::optional<QString> helpPageFault(const QByteArray& text)
{
    const QByteArray page = text.trimmed().toLower();
    if (!page.startsWith("<!doctype html") || !page.endsWith("</html>"))
        return QStringLiteral("not a whole HTML page");
    return std::nullopt;
}

// Adds a problem for the file at path: missing when it is not there, else why it cannot be read
// (a folder, a named pipe, a device, larger than such a file can be) or what fault() finds.
template <typename Fault>
void checkFile(QList<Problem>& problems, const QString& path, qint64 largest, Fault fault)
{
    if (!QFileInfo::exists(path)) {
        problems.push_back({path, QString()});
        return;
    }
    QString why;
    const std::optional<QByteArray> bytes = WholeFile::read(path, largest, &why);
    if (!bytes) {
        problems.push_back({path, faultOf(why)});
        return;
    }
    if (const std::optional<QString> found = fault(*bytes))
        problems.push_back({path, *found});
}

// Where the pictures come from: decoded here, or taken from what is being read ahead, and where
// those decoded here are kept.
struct PictureSource {
    const Pictures::ReadingAhead* ahead = nullptr;
    std::vector<std::pair<QString, QImage>>* decoded = nullptr;
};

// A picture decoded whole, of the size it is drawn at. The format is named by the file's extension,
// and no image plugin is loaded to guess it from the bytes (Pictures::decode).
void checkPicture(QList<Problem>& problems, const QString& path, const QSize& drawn, PictureSource source = {})
{
    if (!QFileInfo::exists(path)) {
        problems.push_back({path, QString()});
        return;
    }
    QImage image;
    if (source.ahead)
        image = source.ahead->image(path).value_or(QImage());
    QString why;
    // One that did not load where it was read ahead is read here again, for the reason.
    if (image.isNull()) {
        image = Pictures::decode(path, &why);
        if (source.decoded && !image.isNull())
            source.decoded->emplace_back(path, image);
    }
    if (!why.isEmpty())
        problems.push_back({path, faultOf(why)});
    else if (image.isNull())
        problems.push_back({path, QStringLiteral("not a picture that loads")});
    else if (image.size() != drawn)
        problems.push_back({path, QStringLiteral("%1, not %2").arg(sizeText(image.size()), sizeText(drawn))});
}

void checkPictures(QList<Problem>& problems, const QDir& data, PictureSource source = {})
{
    for (const Pictures::Info& info : Pictures::kTable)
        checkPicture(problems, data.filePath(QString::fromUtf8(info.file)), QSize(info.width, info.height), source);
}

} // namespace

QList<Problem> check(const QString& dataFolder, const QString& helpFolder)
{
    const QDir data(dataFolder);
    QList<Problem> problems;
    checkPictures(problems, data);
    for (const DataFolders::BuiltInList& list : DataFolders::kBuiltInLists)
        checkFile(problems, data.filePath(QString::fromUtf8(list.resourceFile)), ReferenceList::kLargestFile,
                  [&list](const QByteArray& text) { return listFault(text, kindOfFolder(list.folder)); });
    checkFile(problems, data.filePath(QString::fromUtf8(DefaultImage::kFileName)), GLOBAL_VARS::kMemorySize,
              defaultImageFault);
    for (const int size : Paths::kIconSizes)
        checkPicture(problems, data.filePath(Paths::iconFile(size)), QSize(size, size));
    checkFile(problems, QDir(helpFolder).filePath(QStringLiteral("Vorn_Help.html")), kLargestHelpPage, helpPageFault);
    return problems;
}

QList<Problem> checkAtStart(const QString& dataFolder, const Pictures::ReadingAhead& ahead,
                            std::vector<std::pair<QString, QImage>>* decoded)
{
    const QDir data(dataFolder);
    QList<Problem> problems;
    checkFile(problems, data.filePath(QString::fromUtf8(DefaultImage::kFileName)), GLOBAL_VARS::kMemorySize,
              defaultImageFault);
    checkPictures(problems, data, {&ahead, decoded});
    return problems;
}

QString describe(const Problem& problem)
{
    const QString path = QDir::toNativeSeparators(problem.path);
    if (problem.fault.isEmpty())
        return path + QStringLiteral(" is missing");
    return path + QStringLiteral(" is damaged: ") + problem.fault;
}

QString startMessage(const QList<Problem>& problems)
{
    if (problems.isEmpty())
        return {};
    QStringList lines{QStringLiteral("Some of Vorn's own files are missing or damaged; install Vorn again.")};
    bool noDefaults = false;
    for (const Problem& problem : problems) {
        lines << describe(problem);
        noDefaults = noDefaults || QFileInfo(problem.path).fileName() == QLatin1String(DefaultImage::kFileName);
    }
    if (noDefaults)
        lines << QStringLiteral("Without its default presets Vorn starts with every element of every preset off.");
    return lines.join(QLatin1Char('\n'));
}

int run()
{
    const QString dataFolder = Paths::resourcesFolder();
    const QList<Problem> problems = check(dataFolder, Paths::helpFolder());
    for (const Problem& problem : problems)
        std::fprintf(stderr, "vorn: %s\n", qPrintable(describe(problem)));
    if (!problems.isEmpty())
        return 1;
    std::printf("Vorn finds its pictures, lists and help page whole in %s\n",
                qPrintable(QDir::toNativeSeparators(dataFolder)));
    return 0;
}

} // namespace DataCheck
