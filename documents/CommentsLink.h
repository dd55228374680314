#pragma once
// The comments-file name that preset 99 carries, one character per field of its record.
// Flagged bytes keep their flag and take the character in bits 0-6; the four pedal
// limits take the whole character code.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace CommentsLink {

constexpr int kLinkPreset = 99;
constexpr int kMaxName = 16;

// Writes the first 16 characters of the name (padded with blanks) into the record.
void embed(std::span<std::uint8_t, 16> record, const QString& name);
// The name read back, trailing blanks cut (16 blanks stay 16 blanks).
QString extract(std::span<const std::uint8_t, 16> record);
// A name that may name a comments file of the Comments folder: 1 to 16 printable ASCII
// characters, no "/" or "\\", not starting with "." (so neither "." nor "..") and not ending
// with a blank (so not all blanks either), as preset 99 gives a name back without its trailing blanks.
bool validName(const QString& name);
// The comments-file name that a free preset 99 carries; none when an element of the preset is
// on or its bytes do not make a valid name (a record never named, or a hostile one).
std::optional<QString> linkedName(std::span<const std::uint8_t, 16> record);

} // namespace CommentsLink
