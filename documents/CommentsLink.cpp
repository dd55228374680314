/*
 * Stores a comments-file name in the 16 bytes of the link preset's record and reads it back.
 * `embed` writes one character per byte, keeping each byte's bit 7 except in the four pedal-limit
 * bytes, which take the whole code. `extract` undoes that and trims trailing blanks. `linkedName`
 * accepts a record only when all its elements are off and the extracted text passes `validName`.
 */
#include "documents/CommentsLink.h"

#include "device/PresetRecord.h"

#include <algorithm>

namespace CommentsLink {

namespace {
// Whether byte k is a pedal-limit byte, which holds the character code with no flag bit to keep.
bool wholeByte(int k)
{
    return k == PresetRecord::PedalAMin || k == PresetRecord::PedalAMax || k == PresetRecord::PedalBMin ||
           k == PresetRecord::PedalBMax;
}
} // namespace

void embed(std::span<std::uint8_t, 16> record, const QString& name)
{
    // "Hi" becomes "Hi" followed by 14 blanks; a name longer than 16 characters loses the rest.
    const QString padded = name.left(kMaxName).leftJustified(kMaxName, QLatin1Char(' '));
    for (int k = 0; k < kMaxName; ++k) {
        // Only the low seven bits survive, so a character above U+007F is stored as another one:
        // U+00E9 becomes 0x69, "i".
        const int code = padded.at(k).unicode() & 0x7F;
        record[static_cast<std::size_t>(k)] =
            wholeByte(k) ? static_cast<std::uint8_t>(code)
                         : static_cast<std::uint8_t>((record[static_cast<std::size_t>(k)] & 0x80) | code);
    }
}

QString extract(std::span<const std::uint8_t, 16> record)
{
    QString name;
    for (int k = 0; k < kMaxName; ++k) {
        const std::uint8_t b = record[static_cast<std::size_t>(k)];
        // A pedal byte above 0x7F gives a character outside ASCII, which `validName` then refuses.
        name += QChar(wholeByte(k) ? b : (b & 0x7F));
    }
    int end = kMaxName;
    while (end > 0 && name.at(end - 1) == QLatin1Char(' '))
        --end;
    // A record of 16 blanks keeps them, so `validName` rejects it for ending in a blank.
    return end == 0 ? name : name.left(end);
}

bool validName(const QString& name)
{
    // Preset 99 pads the name with blanks and reading cuts them: a blank at the end would be
    // lost, and the link would lead to another file.
    if (name.isEmpty() || name.size() > kMaxName || name.startsWith(QLatin1Char('.')) ||
        name.endsWith(QLatin1Char(' ')))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && u <= 0x7E && u != u'/' && u != u'\\';
    });
}

std::optional<QString> linkedName(std::span<const std::uint8_t, 16> record)
{
    // A record with any element on is a preset in use, not a link.
    if (!PresetRecord::allElementsOff(record))
        return std::nullopt;
    const QString name = extract(record);
    if (!validName(name))
        return std::nullopt;
    return name;
}

} // namespace CommentsLink
