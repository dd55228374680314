#pragma once
// The program's 49 pictures, each fetched through the accessor of its name.
//
// An accessor loads its file from the Resources folder on first use and from then on
// returns the same QPixmap object for the rest of the run, so callers may keep a reference
// or compare by the object's address or cacheKey(). A file that is missing or unreadable gives
// a null pixmap and is looked for again at the next call; nothing is reported.
// Eight pictures (greenpower, redpower, VornV2128, Vorn_Splash_logo, Check_Mark, X_Mark, Note,
// SelectionRect) get a mask from their white pixels, so white is drawn transparent; all others
// are opaque. Needs a QGuiApplication; event-loop thread only, but for decode and ReadingAhead.
//
// The table below is also what tools/make_pictures draws, so names and files stay in one place.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <future>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Pictures {

struct Info {
    const char* name;  // accessor name
    const char* file;  // file name in the Resources folder
    bool transparent;  // white becomes transparent
    int width;         // the size it is drawn at, in pixels
    int height;
};

inline constexpr std::array<Info, 49> kTable{{
    {"FCBLANK", "FCBLANK.png", false, 931, 299},
    {"but1LEDOFF", "but1LEDOFF.png", false, 56, 111},
    {"but2LEDOFF", "but2LEDOFF.png", false, 56, 111},
    {"but3LEDOFF", "but3LEDOFF.png", false, 56, 111},
    {"but4LEDOFF", "but4LEDOFF.png", false, 56, 111},
    {"but5LEDOFF", "but5LEDOFF.png", false, 56, 111},
    {"but6LEDOFF", "but6LEDOFF.png", false, 56, 111},
    {"but7LEDOFF", "but7LEDOFF.png", false, 56, 111},
    {"but8LEDOFF", "but8LEDOFF.png", false, 56, 111},
    {"but9LEDOFF", "but9LEDOFF.png", false, 56, 111},
    {"but10LEDOFF", "but10LEDOFF.png", false, 56, 111},
    {"but1LEDON", "but1LEDON.png", false, 56, 111},
    {"but2LEDON", "but2LEDON.png", false, 56, 111},
    {"but3LEDON", "but3LEDON.png", false, 56, 111},
    {"but4LEDON", "but4LEDON.png", false, 56, 111},
    {"but5LEDON", "but5LEDON.png", false, 56, 111},
    {"but6LEDON", "but6LEDON.png", false, 56, 111},
    {"but7LEDON", "but7LEDON.png", false, 56, 111},
    {"but8LEDON", "but8LEDON.png", false, 56, 111},
    {"but9LEDON", "but9LEDON.png", false, 56, 111},
    {"but10LEDON", "but10LEDON.png", false, 56, 111},
    {"butUP", "butUP.png", false, 56, 111},
    {"butDOWN", "butDOWN.png", false, 56, 111},
    {"D0", "D0.png", false, 20, 34},
    {"D1", "D1.png", false, 20, 34},
    {"D2", "D2.png", false, 20, 34},
    {"D3", "D3.png", false, 20, 34},
    {"D4", "D4.png", false, 20, 34},
    {"D5", "D5.png", false, 20, 34},
    {"D6", "D6.png", false, 20, 34},
    {"D7", "D7.png", false, 20, 34},
    {"D8", "D8.png", false, 20, 34},
    {"D9", "D9.png", false, 20, 34},
    {"butPEDAL", "butPEDAL.png", false, 20, 20},
    {"greenpower", "greenpower.png", true, 16, 16},
    {"redpower", "redpower.png", true, 16, 16},
    {"SIMGreenON", "SIMGreenON.png", false, 45, 16},
    {"miniBUTON", "miniBUTON.png", false, 12, 12},
    {"spreadSheeticon", "spreadSheeticon.png", false, 18, 18},
    {"fullview", "fullview.png", false, 18, 18},
    {"NotesIcon", "NotesIcon.png", false, 18, 18},
    {"Note", "Note.png", true, 10, 16},
    {"SelectionRect", "SelectionRect.png", true, 66, 24},
    {"Check_Mark", "Check_Mark.png", true, 72, 72},
    {"X_Mark", "X_Mark.png", true, 72, 72},
    {"VornV2128", "Vorn V2-128.png", true, 443, 290},
    {"Vorn_Splash_logo", "Vorn_Splash_logo.png", true, 207, 63},
    {"VornSplash", "Vorn Splash.jpg", false, 487, 228},
    {"Vorn_icon128", "Vorn_icon128.png", false, 128, 128},
}};

// Index into kTable of the first member of each numbered family.
inline constexpr int kFirstLEDOFF = 1;
inline constexpr int kFirstLEDON = 11;
inline constexpr int kFirstDigit = 23;

// The row of kTable that holds the picture of that accessor name; -1 when there is none.
constexpr int row(std::string_view name)
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (name == kTable[i].name)
            return static_cast<int>(i);
    return -1;
}

// The picture of row `index` of kTable; an index outside the table gives a null pixmap.
const QPixmap& picture(int index);

// Starts decoding the files of these rows on a thread of its own, so that the decoding runs while
// the window that shows them is being built. The accessors take the pictures from there, waiting
// if they must, and still load each file once and return the same object; a file that did not
// read is looked for again as usual. Rows already loaded or already being read are left alone.
void readAhead(const std::vector<int>& rows);

// Reads a picture file as every picture is read: a regular file only (a named pipe is never waited
// for), in the format its extension names, with no image plugin loaded to guess it. A null image when
// it does not load; *why then says why the file could not be opened, and stays empty for a file that
// opened but holds no whole picture. Any thread.
QImage decode(const QString& path, QString* why = nullptr);

// The files being read ahead when it was taken (readingAheadNow), to be waited for on any thread: a
// check of the files takes their pictures from here rather than decoding them a second time.
class ReadingAhead {
public:
    // The picture decoded from the file at `path`, waited for; nothing when that file is not being read.
    std::optional<QImage> image(const QString& path) const;

private:
    friend ReadingAhead readingAheadNow();
    struct Batch {
        QStringList files;
        std::shared_future<std::vector<QImage>> images;
    };
    std::vector<Batch> batches_;
};

// Event-loop thread.
ReadingAhead readingAheadNow();

// Pictures decoded elsewhere (the check of the files at start decodes every picture), each with the
// file it was decoded from: an accessor first asked for one takes it from here, while it still reads
// that file, instead of decoding the file again. Rows loaded or being read ahead keep theirs.
// Event-loop thread.
void takeDecoded(std::vector<std::pair<QString, QImage>> pictures);

// Floor board.
const QPixmap& FCBLANK();
const QPixmap& but1LEDOFF();
const QPixmap& but2LEDOFF();
const QPixmap& but3LEDOFF();
const QPixmap& but4LEDOFF();
const QPixmap& but5LEDOFF();
const QPixmap& but6LEDOFF();
const QPixmap& but7LEDOFF();
const QPixmap& but8LEDOFF();
const QPixmap& but9LEDOFF();
const QPixmap& but10LEDOFF();
const QPixmap& but1LEDON();
const QPixmap& but2LEDON();
const QPixmap& but3LEDON();
const QPixmap& but4LEDON();
const QPixmap& but5LEDON();
const QPixmap& but6LEDON();
const QPixmap& but7LEDON();
const QPixmap& but8LEDON();
const QPixmap& but9LEDON();
const QPixmap& but10LEDON();
// Foot button n (1-10), unlit and lit: the same objects as but<n>LEDOFF / but<n>LEDON.
const QPixmap& butLEDOFF(int n);
const QPixmap& butLEDON(int n);
const QPixmap& butUP();
const QPixmap& butDOWN();
const QPixmap& D0();
const QPixmap& D1();
const QPixmap& D2();
const QPixmap& D3();
const QPixmap& D4();
const QPixmap& D5();
const QPixmap& D6();
const QPixmap& D7();
const QPixmap& D8();
const QPixmap& D9();
// Bank digit k (0-9): the same object as D<k>.
const QPixmap& D(int k);
const QPixmap& butPEDAL();

// Lamps, buttons and marks.
const QPixmap& greenpower();
const QPixmap& redpower();
const QPixmap& SIMGreenON();
const QPixmap& miniBUTON();
const QPixmap& spreadSheeticon();
const QPixmap& fullview();
const QPixmap& NotesIcon();
const QPixmap& Note();
const QPixmap& SelectionRect();
const QPixmap& Check_Mark();
const QPixmap& X_Mark();

// About box, Connecting window and update window.
const QPixmap& VornV2128();
const QPixmap& Vorn_Splash_logo();
const QPixmap& VornSplash();
const QPixmap& Vorn_icon128();

// Empties every cache and drops what is being read ahead or was handed over, so a test can load from another
// Resources folder. The objects stay where they are; only their content is dropped.
void resetForTests();

} // namespace Pictures
