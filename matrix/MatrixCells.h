#pragma once
// What the preset matrix shows of one preset record: the label, the text and tag of every
// cell, and how a cell is painted. Plain logic shared by the window and its tests.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace MatrixCells {

constexpr int kColumns = 19;
constexpr int kNoteColumn = 18;

// "00-1" for preset 0 ... "09-10" for preset 99; with the current mark "•" in front.
QString presetLabel(int preset, bool current = false);
bool hasMark(const QString& label);

struct Cell {
    QString text;
    std::optional<bool> tag; // only element and switch columns carry one
};

// Columns 1-17 of one record; column 18 carries its tag here and its text from noteText.
// Bases are the number bases of programs, controller numbers and pedal controllers.
struct Bases {
    int pc = 1;
    int cc = 0;
    int exp = 0;
};
std::array<Cell, kColumns> cells(const std::uint8_t* record, Bases bases);

// The note column's text for note 0-127: 0 by name (names[note]), 1 decimal, 2 two-digit
// hexadecimal; another display type gives nullopt (the cell keeps its text).
template <typename NameOf>
std::optional<QString> noteText(int note, int displayType, NameOf nameOf)
{
    switch (displayType) {
    case 0: return nameOf(note);
    case 1: return QString::number(note);
    case 2: return QStringLiteral("%1").arg(note, 2, 16, QLatin1Char('0')).toUpper();
    default: return std::nullopt;
    }
}

// How a cell is painted. Selected rows show a box in every cell of columns 1-18, green
// where the tag is true and grey elsewhere, with black text and no system highlight;
// unselected rows show a green box only where the tag is true. Black bars separate the
// element groups: 3 pixels on the right of columns 5, 8, 11, 14, 17 and 2 pixels on the
// left of columns 6, 9, 12, 15, 18.
enum class Box { None, Green, Grey };
struct Paint {
    Box box = Box::None;
    int barLeft = 0;
    int barRight = 0;
    bool blackText = false;
    bool ownBackground = false; // true: no selection highlight is drawn behind the cell
};
Paint paint(bool rowSelected, bool tag, int column);

} // namespace MatrixCells
