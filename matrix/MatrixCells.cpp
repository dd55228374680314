/*
 * Turns one preset record into the matrix's display: a label per preset, text and an on/off tag
 * for each cell, and the painting decision for a cell. cells() reads the record bytes and offsets
 * them by the display bases. paint() maps the selection state, the tag and the column to boxes,
 * bars and text colour for the delegate to draw.
 */
#include "matrix/MatrixCells.h"

namespace MatrixCells {

namespace {
constexpr QChar kMark(0x2022);
int low(std::uint8_t b) { return b & 0x7F; }
// A byte counts as on when its high bit is clear.
bool on(std::uint8_t b) { return !(b & 0x80); }
} // namespace

QString presetLabel(int preset, bool current)
{
    // Tens give the zero-padded bank and units the one-based slot, so preset 37 reads "03-8".
    const QString label = QStringLiteral("%1-%2").arg(preset / 10, 2, 10, QLatin1Char('0')).arg(preset % 10 + 1);
    return current ? QString(kMark) + label : label;
}

bool hasMark(const QString& label) { return label.startsWith(kMark); }

// Reads bytes 0-15 of r, so r must point to at least 16 bytes; column 0 stays default-constructed.
std::array<Cell, kColumns> cells(const std::uint8_t* r, Bases bases)
{
    std::array<Cell, kColumns> c{};
    for (int i = 0; i < 5; ++i)
        c[static_cast<std::size_t>(1 + i)] = {QString::number(low(r[i]) + bases.pc), on(r[i])};
    for (std::size_t k = 0; k < 2; ++k) {
        // The controller pairs sit at bytes 5-6 and 7-8 and fill columns 6-8 and 9-11.
        const std::size_t column = 6 + k * 3;
        const std::uint8_t controller = r[5 + k * 2];
        const std::uint8_t value = r[6 + k * 2];
        c[column] = {QString::number(low(controller) + bases.cc), on(controller)};
        c[column + 1] = {QString::number(low(value)), std::nullopt};
        // The switch column's tag is the value byte's high bit, and a set bit means on, the
        // reverse of on().
        c[column + 2] = {QString(), (value & 0x80) != 0};
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t column = 12 + k * 3;
        const std::uint8_t controller = r[9 + k * 3];
        c[column] = {QString::number(low(controller) + bases.exp), on(controller)};
        // Pedal bytes 10-11 and 13-14 are shown unmasked and without a base.
        c[column + 1] = {QString::number(r[10 + k * 3]), std::nullopt};
        c[column + 2] = {QString::number(r[11 + k * 3]), std::nullopt};
    }
    c[kNoteColumn].tag = on(r[15]);
    return c;
}

Paint paint(bool rowSelected, bool tag, int column)
{
    Paint p;
    p.ownBackground = rowSelected;
    // Column 0 and out-of-range columns get neither a box nor bars.
    if (column < 1 || column >= kColumns)
        return p;
    if (rowSelected)
        p.box = tag ? Box::Green : Box::Grey;
    else if (tag)
        p.box = Box::Green;
    p.blackText = rowSelected;
    switch (column) {
    case 5: case 8: case 11: case 14: case 17: p.barRight = 3; break;
    case 6: case 9: case 12: case 15: case 18: p.barLeft = 2; break;
    default: break;
    }
    return p;
}

} // namespace MatrixCells
