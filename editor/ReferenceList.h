#pragma once
// Reference lists: text files naming another device's programs, controllers or notes, one
// entry a line, kept in three folders of the data-folder tree. The folder says what kind of
// list a file is; this unit reads the files, lists the folders for the popup and checks the
// numbers a dropped row carries. Plain logic (Qt Core), no state.
//
// File format: a line whose first two characters are "//" is a comment. Every other line is
// cut at each comma into fields; a line of fewer than two fields is no entry. Field 1 is the
// number, field 2 the remark, fields 3 and 4 are optional (minimum and maximum in a control
// list), later fields are ignored. Fields are taken as they stand: no trimming, no quoting, so
// a remark cannot hold a comma (the text after it is the next field). Lines may end in LF,
// CR LF or CR; the text is UTF-8, or Latin-1 when it is not valid UTF-8.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace ReferenceList {

// Program lists count programs from 1 (1-128); control and note lists hold 0-127 as sent.
enum class Kind { Program, Control, Note };

inline constexpr int kColumns = 4;

// The largest list file read: a list names at most 128 numbers, each with a remark, and may hold
// comment lines; a megabyte is far beyond any.
inline constexpr qint64 kLargestFile = 1024 * 1024;

struct Row {
    std::array<QString, kColumns> cells; // cells beyond fieldCount are empty
    int fieldCount = 0;                  // 2 to 4
    bool operator==(const Row&) const = default;
};

std::vector<Row> parse(QByteArrayView text);

// The four column headings of the list box for a kind of list.
QStringList headings(Kind kind);

// The private drag type of a row of this kind: "BWPC", "BWCC" or "BWNT".
QString dragType(Kind kind);

// The lowest and highest number a row of this kind may carry.
int lowestNumber(Kind kind);
int highestNumber(Kind kind);

// A number field read as a decimal in lo..hi; blanks around the digits are allowed, anything
// else (a sign, a fraction, letters, nothing) is not a number.
std::optional<int> numberIn(const QString& field, int lo, int hi);

// The name the popup shows for a file: up to its first "." (the whole name without one).
QString shownName(const QString& fileName);

// One row of the reference-list popup: a list file, or a separator between two folders.
struct Entry {
    QString name;
    QString path;
    Kind kind = Kind::Control;
    bool separator = false;
};

// The popup's rows: the items of the program, control and note folders in that order (by name,
// letter case ignored), items whose names begin with "." left out, and a separator after the
// first and after the second folder whenever rows stand before it. Missing folders give nothing.
std::vector<Entry> listFolders(const QString& programFolder, const QString& controlFolder,
                               const QString& noteFolder);

// The row to select: the last one whose name equals the saved choice, else the first row, or
// -1 when there are no rows. A separator is never chosen, also not for an empty saved name.
int chooseRow(const std::vector<Entry>& entries, const QString& savedName);

} // namespace ReferenceList
