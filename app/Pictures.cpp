#include "app/Pictures.h"

#include "app/WholeFile.h"
#include "platform/Paths.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <future>
#include <string_view>
#include <vector>

namespace Pictures {

namespace {

// One slot per picture; a slot's address never changes, so a reference handed out once
// stays the picture's object for the whole run.
std::array<QPixmap, kTable.size()>& caches()
{
    static std::array<QPixmap, kTable.size()> cache;
    return cache;
}

const QPixmap& noPicture()
{
    static const QPixmap none;
    return none;
}

// The folder the files are read from; empty when there is none to read.
QString folder()
{
    const QString folder = Paths::resourcesFolder();
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QString() : folder;
}

QString fileOf(const QString& folder, const Info& info) { return QDir(folder).filePath(QString::fromUtf8(info.file)); }

// The decoded file as the picture is shown.
void fill(QPixmap& slot, QImage image, const Info& info)
{
    if (image.isNull())
        return;
    QPixmap shown = QPixmap::fromImage(std::move(image));
    if (info.transparent)
        shown.setMask(shown.createMaskFromColor(Qt::white, Qt::MaskInColor));
    slot = shown;
}

void load(QPixmap& slot, const Info& info)
{
    const QString from = folder();
    if (!from.isEmpty())
        fill(slot, decode(fileOf(from, info)), info);
}

// Files being decoded on another thread: a QImage may be made on any thread, a QPixmap only on this one.
// The images are shared, so that a check of the files on a third thread can wait for them too.
struct ReadAhead {
    std::vector<int> rows;
    QStringList files;
    std::shared_future<std::vector<QImage>> images;
};

std::vector<ReadAhead>& readingAhead()
{
    static std::vector<ReadAhead> batches;
    return batches;
}

auto batchOf(int index)
{
    std::vector<ReadAhead>& batches = readingAhead();
    return std::find_if(batches.begin(), batches.end(), [index](const ReadAhead& b) {
        return std::find(b.rows.begin(), b.rows.end(), index) != b.rows.end();
    });
}

// Takes the batch that holds the row, if one does, and fills the empty slots of all its rows.
void takeReadAhead(int index)
{
    const auto batch = batchOf(index);
    if (batch == readingAhead().end())
        return;
    const std::vector<int> rows = std::move(batch->rows);
    std::vector<QImage> images = batch->images.get();
    readingAhead().erase(batch);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<std::size_t>(rows[i]);
        if (caches()[row].isNull())
            fill(caches()[row], std::move(images[i]), kTable[row]);
    }
}

// Pictures handed over by takeDecoded, each with the file it was decoded from.
struct Decoded {
    QString file;
    QImage image;
};

std::array<Decoded, kTable.size()>& handedOver()
{
    static std::array<Decoded, kTable.size()> decoded;
    return decoded;
}

// Fills the slot from what was handed over for it, if that was decoded from the file it reads now.
void takeHandedOver(QPixmap& slot, std::size_t row)
{
    Decoded& decoded = handedOver()[row];
    if (decoded.image.isNull())
        return;
    const QString from = folder();
    if (!from.isEmpty() && decoded.file == fileOf(from, kTable[row]))
        fill(slot, std::move(decoded.image), kTable[row]);
    decoded = {};
}

constexpr int indexOf(std::string_view name) { return row(name); }

static_assert(indexOf("but1LEDOFF") == kFirstLEDOFF && indexOf("but10LEDOFF") == kFirstLEDOFF + 9);
static_assert(indexOf("but1LEDON") == kFirstLEDON && indexOf("but10LEDON") == kFirstLEDON + 9);
static_assert(indexOf("D0") == kFirstDigit && indexOf("D9") == kFirstDigit + 9);

} // namespace

const QPixmap& picture(int index)
{
    if (index < 0 || index >= static_cast<int>(kTable.size()))
        return noPicture();
    QPixmap& slot = caches()[static_cast<std::size_t>(index)];
    // An empty slot means the file has not loaded yet: try again at every call until it does.
    if (slot.isNull())
        takeReadAhead(index);
    if (slot.isNull())
        takeHandedOver(slot, static_cast<std::size_t>(index));
    if (slot.isNull())
        load(slot, kTable[static_cast<std::size_t>(index)]);
    return slot;
}

void readAhead(const std::vector<int>& rows)
{
    const QString from = folder();
    if (from.isEmpty())
        return;
    std::vector<int> wanted;
    QStringList files;
    for (const int index : rows) {
        if (index < 0 || index >= static_cast<int>(kTable.size()) || !caches()[static_cast<std::size_t>(index)].isNull()
            || batchOf(index) != readingAhead().end() || std::find(wanted.begin(), wanted.end(), index) != wanted.end())
            continue;
        wanted.push_back(index);
        files << fileOf(from, kTable[static_cast<std::size_t>(index)]);
    }
    if (wanted.empty())
        return;
    auto decodeAll = [files] {
        std::vector<QImage> images;
        images.reserve(static_cast<std::size_t>(files.size()));
        for (const QString& file : files)
            images.push_back(decode(file));
        return images;
    };
    readingAhead().push_back({std::move(wanted), files, std::async(std::launch::async, std::move(decodeAll)).share()});
}

QImage decode(const QString& path, QString* why)
{
    QFile file;
    if (!WholeFile::openRegular(path, file, why))
        return {};
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

std::optional<QImage> ReadingAhead::image(const QString& path) const
{
    for (const Batch& batch : batches_) {
        const qsizetype at = batch.files.indexOf(path);
        if (at >= 0)
            return batch.images.get()[static_cast<std::size_t>(at)];
    }
    return std::nullopt;
}

ReadingAhead readingAheadNow()
{
    ReadingAhead now;
    for (const ReadAhead& batch : readingAhead())
        now.batches_.push_back({batch.files, batch.images});
    return now;
}

void takeDecoded(std::vector<std::pair<QString, QImage>> pictures)
{
    const QString from = folder();
    if (from.isEmpty())
        return;
    QHash<QString, QImage> byFile;
    for (auto& [file, image] : pictures)
        byFile.insert(file, std::move(image));
    for (std::size_t row = 0; row < kTable.size(); ++row) {
        const auto found = byFile.find(fileOf(from, kTable[row]));
        if (found != byFile.end() && caches()[row].isNull() && batchOf(static_cast<int>(row)) == readingAhead().end())
            handedOver()[row] = {found.key(), std::move(found.value())};
    }
}

const QPixmap& butLEDOFF(int n) { return n >= 1 && n <= 10 ? picture(kFirstLEDOFF + n - 1) : noPicture(); }
const QPixmap& butLEDON(int n) { return n >= 1 && n <= 10 ? picture(kFirstLEDON + n - 1) : noPicture(); }
const QPixmap& D(int k) { return k >= 0 && k <= 9 ? picture(kFirstDigit + k) : noPicture(); }

// Each accessor finds its row by its own name at compile time, so the table alone fixes the files.
#define VORN_PICTURE(NAME)                                                                        \
    const QPixmap& NAME()                                                                         \
    {                                                                                             \
        constexpr int row = indexOf(#NAME);                                                       \
        static_assert(row >= 0, "picture missing from Pictures::kTable");                        \
        return picture(row);                                                                      \
    }

VORN_PICTURE(FCBLANK)
VORN_PICTURE(but1LEDOFF)
VORN_PICTURE(but2LEDOFF)
VORN_PICTURE(but3LEDOFF)
VORN_PICTURE(but4LEDOFF)
VORN_PICTURE(but5LEDOFF)
VORN_PICTURE(but6LEDOFF)
VORN_PICTURE(but7LEDOFF)
VORN_PICTURE(but8LEDOFF)
VORN_PICTURE(but9LEDOFF)
VORN_PICTURE(but10LEDOFF)
VORN_PICTURE(but1LEDON)
VORN_PICTURE(but2LEDON)
VORN_PICTURE(but3LEDON)
VORN_PICTURE(but4LEDON)
VORN_PICTURE(but5LEDON)
VORN_PICTURE(but6LEDON)
VORN_PICTURE(but7LEDON)
VORN_PICTURE(but8LEDON)
VORN_PICTURE(but9LEDON)
VORN_PICTURE(but10LEDON)
VORN_PICTURE(butUP)
VORN_PICTURE(butDOWN)
VORN_PICTURE(D0)
VORN_PICTURE(D1)
VORN_PICTURE(D2)
VORN_PICTURE(D3)
VORN_PICTURE(D4)
VORN_PICTURE(D5)
VORN_PICTURE(D6)
VORN_PICTURE(D7)
VORN_PICTURE(D8)
VORN_PICTURE(D9)
VORN_PICTURE(butPEDAL)
VORN_PICTURE(greenpower)
VORN_PICTURE(redpower)
VORN_PICTURE(SIMGreenON)
VORN_PICTURE(miniBUTON)
VORN_PICTURE(spreadSheeticon)
VORN_PICTURE(fullview)
VORN_PICTURE(NotesIcon)
VORN_PICTURE(Note)
VORN_PICTURE(SelectionRect)
VORN_PICTURE(Check_Mark)
VORN_PICTURE(X_Mark)
VORN_PICTURE(VornV2128)
VORN_PICTURE(Vorn_Splash_logo)
VORN_PICTURE(VornSplash)
VORN_PICTURE(Vorn_icon128)

#undef VORN_PICTURE

void resetForTests()
{
    for (ReadAhead& batch : readingAhead())
        batch.images.wait();
    readingAhead().clear();
    for (QPixmap& slot : caches())
        slot = QPixmap();
    handedOver().fill({});
}

} // namespace Pictures
