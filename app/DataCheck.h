#pragma once
// Whether the program's bundled files are where it looks for them and whole: every picture, built-in
// list, the default preset image, the desktop icons and the help page. `vorn --check-data` checks them
// all, so an install can be checked without a display or a pedalboard; at start the program checks the
// files its window cannot do without, and says which are missing or damaged.

#include "app/Pictures.h"

#include <QImage>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace DataCheck {

// One file that is not as the program needs it.
struct Problem {
    QString path;
    QString fault; // what is wrong with the file; empty when it is not there at all
    bool operator==(const Problem&) const = default;
};

// Every file, each read whole: the pictures and icons decoded at the size they are drawn at, the
// built-in lists line by line, the default preset image at its size, the help page from its first to
// its last tag. In a fixed order; empty when every file is whole.
QList<Problem> check(const QString& dataFolder, const QString& helpFolder);

// What the first window needs: the default preset image at its size and every picture decoded whole, as
// `check` decodes it (a file whose header is whole but whose picture is cut short draws nothing). A
// picture that `ahead` is reading is taken from there rather than decoded a second time; each picture
// decoded here goes into *decoded with its file, for the window to show without decoding it again.
QList<Problem> checkAtStart(const QString& dataFolder, const Pictures::ReadingAhead& ahead = {},
                            std::vector<std::pair<QString, QImage>>* decoded = nullptr);

// "<path> is missing" or "<path> is damaged: <fault>".
QString describe(const Problem& problem);

// The box shown at start for what checkAtStart found; empty when it found nothing.
QString startMessage(const QList<Problem>& problems);

// Checks this program's own folders: names each problem on stderr, or says on stdout where it found
// everything. Returns the process's exit code: 0 when every file is whole, 1 otherwise.
int run();

} // namespace DataCheck
