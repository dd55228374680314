#pragma once
// The FCB-Bits file (.fpp): a run of preset records with a description and, optionally, a
// comment per record. Big-endian: entry count (16 bits), comments flag (1 byte, 0 or 1),
// description length (16 bits) and its UTF-8 bytes, then per entry the 16-byte record and,
// with the flag, a comment length byte and its UTF-8 bytes. Plain logic over bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace FcbBits {

// No setup holds more presets than the FCB1010 has.
constexpr int kMaxEntries = 100;
constexpr int kMaxDescription = 32767; // bytes
constexpr int kMaxComment = 255;       // bytes
// The largest file: the five header bytes, the longest description and the most entries, each
// with the longest comment.
constexpr int kLargestFile = 5 + kMaxDescription + kMaxEntries * (16 + 1 + kMaxComment);

struct Bits {
    QString description;
    bool withComments = false;
    std::vector<std::array<std::uint8_t, 16>> records;
    QStringList comments; // one per record when withComments
};

// The UTF-8 bytes of the text, cut at a character boundary so they fit maxBytes.
QByteArray utf8Within(const QString& text, int maxBytes);

// The file; a longer description or comment is cut to what its length field can hold.
QByteArray write(const Bits& bits);

// The file read and checked whole: a count outside 0-100, a flag other than 0 or 1, a
// length past the end, a short file or bytes after the last entry make it unreadable
// (nothing, with the reason in *why).
std::optional<Bits> read(const QByteArray& file, QString* why = nullptr);

} // namespace FcbBits
