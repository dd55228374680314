/*
 * Writes and parses the .fpp layout. `write` limits the entry count and each text to what its
 * length field can hold. `read` consumes the file in order through Reader, which returns nothing
 * rather than reading past the end. Each failing check becomes a reason through `fail`, and the
 * file is refused whole.
 */
#include "documents/FcbBits.h"

#include <algorithm>

namespace FcbBits {

namespace {
// High byte first: 300 is written as 01 2C.
void put16(QByteArray& out, int value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

// Reads forward through the file, never past its end.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : bytes_(bytes)
    {
    }
    // Every read checks `left()` before moving `pos_`, so `pos_` never passes the size and this
    // subtraction cannot wrap.
    std::size_t left() const { return std::size_t(bytes_.size()) - pos_; }
    std::optional<int> s16()
    {
        if (left() < 2)
            return std::nullopt;
        const auto hi = std::uint8_t(bytes_[qsizetype(pos_)]);
        const auto lo = std::uint8_t(bytes_[qsizetype(pos_ + 1)]);
        pos_ += 2;
        // Read as signed: bytes FF FF give -1, and a value from 0x8000 up is negative, which
        // `read` refuses as a count or length.
        return int(std::int16_t(std::uint16_t(hi << 8 | lo)));
    }
    std::optional<int> u8()
    {
        if (left() < 1)
            return std::nullopt;
        return int(std::uint8_t(bytes_[qsizetype(pos_++)]));
    }
    std::optional<QByteArray> take(std::size_t n)
    {
        if (left() < n)
            return std::nullopt;
        QByteArray part = bytes_.mid(qsizetype(pos_), qsizetype(n));
        pos_ += n;
        return part;
    }

private:
    // A reference, so the array must outlive the Reader; in `read` it is the caller's file.
    const QByteArray& bytes_;
    std::size_t pos_ = 0;
};

std::optional<Bits> fail(QString* why, const char* reason)
{
    if (why)
        *why = QString::fromLatin1(reason);
    return std::nullopt;
}
} // namespace

QByteArray utf8Within(const QString& text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // `bytes[end]` exists because the text is longer than `maxBytes`. For "aé" (61 C3 A9) cut to
    // 2, byte 2 is the continuation A9, `end` steps back to 1, and only "a" is kept.
    qsizetype end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (std::uint8_t(bytes[end]) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

QByteArray write(const Bits& bits)
{
    // Records past the 100th are not written, and the count says so.
    const int count = int(std::min<std::size_t>(bits.records.size(), std::size_t(kMaxEntries)));
    const QByteArray description = utf8Within(bits.description, kMaxDescription);
    QByteArray out;
    put16(out, count);
    out += char(bits.withComments ? 1 : 0);
    put16(out, int(description.size()));
    out += description;
    for (int k = 0; k < count; ++k) {
        const auto& record = bits.records[std::size_t(k)];
        out.append(reinterpret_cast<const char*>(record.data()), 16);
        if (bits.withComments) {
            // A record without a comment gets length 0; `utf8Within` keeps every comment to 255
            // bytes, so its length fits the one byte.
            const QByteArray comment = utf8Within(k < bits.comments.size() ? bits.comments[k] : QString(), kMaxComment);
            out += char(comment.size());
            out += comment;
        }
    }
    return out;
}

std::optional<Bits> read(const QByteArray& file, QString* why)
{
    Reader in(file);
    const auto count = in.s16();
    if (!count)
        return fail(why, "the file is too short");
    if (*count < 0 || *count > kMaxEntries)
        return fail(why, "its number of entries is impossible");
    const auto flag = in.u8();
    if (!flag)
        return fail(why, "the file is too short");
    if (*flag > 1)
        return fail(why, "its comments flag is neither 0 nor 1");
    const auto length = in.s16();
    // A missing length field and a negative one both get this reason.
    if (!length || *length < 0)
        return fail(why, "its description length is impossible");
    const auto description = in.take(std::size_t(*length));
    if (!description)
        return fail(why, "its description runs past the end of the file");
    Bits bits;
    bits.description = QString::fromUtf8(*description);
    bits.withComments = *flag == 1;
    for (int k = 0; k < *count; ++k) {
        const auto record = in.take(16);
        if (!record)
            return fail(why, "it ends before its last entry");
        std::array<std::uint8_t, 16> r{};
        std::copy_n(reinterpret_cast<const std::uint8_t*>(record->constData()), 16, r.begin());
        bits.records.push_back(r);
        if (bits.withComments) {
            const auto size = in.u8();
            // A missing length byte leaves the comment empty too, so both cases fail with the same
            // reason.
            const auto comment = size ? in.take(std::size_t(*size)) : std::nullopt;
            if (!comment)
                return fail(why, "a comment runs past the end of the file");
            bits.comments << QString::fromUtf8(*comment);
        }
    }
    // Bytes after the last entry mean the count or a length is wrong, so the file is refused.
    if (in.left() != 0)
        return fail(why, "it holds more than its entries");
    return bits;
}

} // namespace FcbBits
