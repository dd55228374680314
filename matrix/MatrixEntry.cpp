/*
 * Pure rules for typing into the matrix: parsing a typed number, the range a column accepts under
 * the current bases, editor movement on Tab, Shift-Tab and Return with wrap-around over rows 0-99,
 * digit shortcuts that switch columns, context menu contents and the note name list. Nothing here
 * holds state.
 */
#include "matrix/MatrixEntry.h"

namespace MatrixEntry {

int leadingNumber(const QString& text)
{
    int at = 0;
    bool negative = false;
    // Only a single leading sign is read, so "+-5" and a lone "-" both read 0.
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    int value = 0;
    for (; at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); ++at)
        value = std::min(value * 10 + (text[at].unicode() - '0'), 99999);
    return negative ? -value : value;
}

int columnBase(int column, int pcBase, int ccBase, int expBase)
{
    if (column >= 1 && column <= 5)
        return pcBase;
    // Only the controller-number columns carry the cc base; value and switch columns get 0.
    if (column == 6 || column == 9)
        return ccBase;
    if (column == 12 || column == 15)
        return expBase;
    return 0;
}

std::optional<Range> entryRange(int column, int pcBase, int ccBase, int expBase)
{
    if (column < 1 || column > 17)
        return std::nullopt;
    // Switch cells store nothing, so any number 0-128 passes; every other column holds a
    // value 0-127 in its own numbering (a pedal byte of 128 would go out as a status byte).
    if (column == 8 || column == 11)
        return Range{0, 128};
    const int base = columnBase(column, pcBase, ccBase, expBase);
    // With a program base of 1, columns 1-5 accept 1-128.
    return Range{base, 127 + base};
}

Cell move(Cell from, Move key)
{
    // Rows wrap between 99 and 0.
    const auto nextRow = [](int row) { return row >= 99 ? 0 : row + 1; };
    const auto previousRow = [](int row) { return row <= 0 ? 99 : row - 1; };
    switch (key) {
    case Move::BackTab:
        // Shift-Tab from column 1 or lower goes to column 17 of the previous row.
        if (from.column <= 1)
            return {previousRow(from.row), 17};
        if (from.column == 9 || from.column == 12)
            return {from.row, from.column - 2};
        return {from.row, from.column - 1};
    case Move::Tab:
        // Tab likewise skips the switch columns: 7 goes to 9 and 10 goes to 12.
        if (from.column == 7 || from.column == 10)
            return {from.row, from.column + 2};
        if (from.column >= 17)
            return {nextRow(from.row), 1};
        return {from.row, from.column + 1};
    case Move::Return:
        return {nextRow(from.row), from.column};
    }
    // A key value outside the three enumerators leaves the cell unchanged.
    return from;
}

std::optional<DigitKey> digitKey(const QString& character)
{
    static const char digits[] = "1234567890";
    static const char shifted[] = "!@#$%^&*()";
    // The digit at index i maps to columns[i], so '6' switches column 6 and '0' switches note
    // column 18.
    static const int columns[] = {1, 2, 3, 4, 5, 6, 9, 12, 15, 18};
    if (character.size() != 1)
        return std::nullopt;
    // A character outside Latin-1 becomes 0, which matches none of the ten characters compared.
    const char c = character[0].toLatin1();
    for (int i = 0; i < 10; ++i) {
        if (c == digits[i])
            return DigitKey{columns[i], true};
        if (c == shifted[i])
            return DigitKey{columns[i], false};
    }
    return std::nullopt;
}

QStringList contextMenuItems(int column)
{
    QString label;
    if (column >= 1 && column <= 5)
        label = QStringLiteral("PC# %1").arg(column);
    else if (column == 6)
        label = QStringLiteral("CC#1");
    else if (column == 8)
        label = QStringLiteral("CC#1 Relay");
    else if (column == 9)
        label = QStringLiteral("CC#2");
    else if (column == 11)
        label = QStringLiteral("CC#2 Relay");
    else if (column == 12)
        label = QStringLiteral("Pedal A");
    else if (column == 15)
        label = QStringLiteral("Pedal B");
    else if (column == 18)
        label = QStringLiteral("Note");
    const QString value = QStringLiteral("Enter a Value");
    if (label.isEmpty())
        return {value};
    QStringList items{QStringLiteral("Enable - ") + label, QStringLiteral("Disable - ") + label};
    // The switch columns 8 and 11 offer no value entry.
    if (column != 8 && column != 11)
        items << QStringLiteral("-") << value;
    return items;
}

QStringList sequentialNoteNames()
{
    static const char* const letters[12] = {"C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};
    QStringList names;
    for (int n = 0; n < 128; ++n) {
        // Octaves start at -2 and octave 0 carries no number: note 0 is "C-2", 24 is "C" and 61 is
        // "C#3/Db3".
        const int octave = n / 12 - 2;
        const QString number = octave == 0 ? QString() : QString::number(octave);
        const QStringList spellings = QString::fromLatin1(letters[n % 12]).split(QLatin1Char('/'));
        QStringList withOctave;
        for (const QString& s : spellings)
            withOctave << s + number;
        names << withOctave.join(QLatin1Char('/'));
    }
    return names;
}

} // namespace MatrixEntry
