#include "app/DataCheck.h"

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "device/DefaultImage.h"
#include "editor/ReferenceList.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <limits>
#include <optional>

namespace DataCheck {

namespace {

// The file's bytes, or nothing when it is not a readable file.
std::optional<QByteArray> contentOf(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString sizeText(const QSize& size) { return QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height()); }

// The size a PNG file's header gives (its signature, then the IHDR chunk), read without decoding
// anything; nothing when the file does not begin as a PNG file.
std::optional<QSize> pngHeaderSize(const QString& path)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    constexpr qsizetype kSignatureSize = sizeof kSignature - 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(kSignatureSize + 8);
    if (head.size() != kSignatureSize + 8 || !head.startsWith(QByteArrayView(kSignature, kSignatureSize)))
        return std::nullopt;
    const auto number = [&head](qsizetype at) {
        const auto* b = reinterpret_cast<const unsigned char*>(head.constData()) + at;
        return (qint64(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    };
    const qint64 width = number(kSignatureSize);
    const qint64 height = number(kSignatureSize + 4);
    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        return std::nullopt;
    return QSize(int(width), int(height));
}

// A picture of the given size: decoded whole, or (at start) only its header read. At start a PNG
// file's header is read here: asking QImageReader would look through the image plugins for each file.
std::optional<QString> pictureFault(const QString& path, const QSize& drawn, bool decode)
{
    QSize size;
    if (decode) {
        const QImage image(path);
        if (image.isNull())
            return QStringLiteral("not a picture that loads");
        size = image.size();
    } else if (path.endsWith(QLatin1String(".png"))) {
        const std::optional<QSize> header = pngHeaderSize(path);
        if (!header)
            return QStringLiteral("not a PNG picture");
        size = *header;
    } else {
        QImageReader reader(path);
        if (!reader.canRead())
            return QStringLiteral("not a picture that loads");
        size = reader.size();
    }
    if (size != drawn)
        return QStringLiteral("%1, not %2").arg(sizeText(size), sizeText(drawn));
    return std::nullopt;
}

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

// Adds a problem for the file at path: missing when it cannot be read, else what fault() finds.
template <typename Fault>
void checkFile(QList<Problem>& problems, const QString& path, Fault fault)
{
    const std::optional<QByteArray> bytes = contentOf(path);
    if (!bytes) {
        problems.push_back({path, QString()});
        return;
    }
    if (const std::optional<QString> found = fault(*bytes))
        problems.push_back({path, *found});
}

void checkPicture(QList<Problem>& problems, const QString& path, const QSize& drawn, bool decode)
{
    if (const QFileInfo info(path); !info.isFile() || !info.isReadable()) {
        problems.push_back({path, QString()});
        return;
    }
    if (const std::optional<QString> found = pictureFault(path, drawn, decode))
        problems.push_back({path, *found});
}

void checkPictures(QList<Problem>& problems, const QDir& data, bool decode)
{
    for (const Pictures::Info& info : Pictures::kTable)
        checkPicture(problems, data.filePath(QString::fromUtf8(info.file)), QSize(info.width, info.height), decode);
}

} // namespace

QList<Problem> check(const QString& dataFolder, const QString& helpFolder)
{
    const QDir data(dataFolder);
    QList<Problem> problems;
    checkPictures(problems, data, true);
    for (const DataFolders::BuiltInList& list : DataFolders::kBuiltInLists)
        checkFile(problems, data.filePath(QString::fromUtf8(list.resourceFile)),
                  [&list](const QByteArray& text) { return listFault(text, kindOfFolder(list.folder)); });
    checkFile(problems, data.filePath(QString::fromUtf8(DefaultImage::kFileName)), defaultImageFault);
    for (const int size : Paths::kIconSizes)
        checkPicture(problems, data.filePath(Paths::iconFile(size)), QSize(size, size), true);
    checkFile(problems, QDir(helpFolder).filePath(QStringLiteral("Vorn_Help.html")), helpPageFault);
    return problems;
}

QList<Problem> checkAtStart(const QString& dataFolder)
{
    const QDir data(dataFolder);
    QList<Problem> problems;
    checkFile(problems, data.filePath(QString::fromUtf8(DefaultImage::kFileName)), defaultImageFault);
    checkPictures(problems, data, false);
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
