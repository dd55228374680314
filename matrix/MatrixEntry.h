#pragma once
// The rules of typing into the preset matrix: how a cell's text reads as a number, which
// numbers a column accepts, where Tab, Shift-Tab and Return move the cell editor, which
// column a digit key switches, and which items a cell's context menu offers.
// Plain logic, tested without a window.

#include <QString>
#include <QStringList>
#include <optional>

namespace MatrixEntry {

// The number a cell's text begins with, sign included ("-1" reads -1); a fraction keeps
// its integer part ("12.7" reads 12); a text that does not begin with a number reads 0.
int leadingNumber(const QString& text);

// The range a column accepts in its display numbering, with the column's number base; no
// range for columns that take no typing (0 and the note column).
struct Range {
    int min;
    int max;
};
std::optional<Range> entryRange(int column, int pcBase, int ccBase, int expBase);
// The number base a column is shown with (0 for columns without one).
int columnBase(int column, int pcBase, int ccBase, int expBase);

// Where the cell editor goes from (row, column) on Tab, Shift-Tab or Return.
enum class Move { Tab, BackTab, Return };
struct Cell {
    int row;
    int column;
    bool operator==(const Cell&) const = default;
};
Cell move(Cell from, Move key);

// The column a key character switches on (digit) or off (its shifted character on a US
// layout); nothing for other characters.
struct DigitKey {
    int column;
    bool enable;
};
std::optional<DigitKey> digitKey(const QString& character);

// The context menu of a column: the items in order, "-" a separator.
QStringList contextMenuItems(int column);

// Names with both spellings of every sharp, octaves counted from -2: "C-2", "C#-2/Db-2", ...
QStringList sequentialNoteNames();

} // namespace MatrixEntry
