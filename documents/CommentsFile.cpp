#include "documents/CommentsFile.h"

#include <QStringDecoder>
#include <cstdint>
#include <optional>

namespace CommentsFile {

namespace {
const QByteArray kByteOrderMark("\xEF\xBB\xBF", 3);
}

QString oneLine(const QString& comment)
{
    QString line = comment;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    }
    // A byte-order mark inside a comment shows nothing, and the UTF-8 decoder drops one at the
    // start of a line: dropping them all keeps a comment the same through every save.
    line.remove(QChar(0xFEFF));
    return line;
}

namespace {
// Windows-1252 differs from Latin-1 only in 80-9F; its five unassigned codes keep their
// Latin-1 (control) characters, so every byte still stands for one character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Stateless, so a sequence cut off at the end of the file counts as an error too.
std::optional<QString> validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Qt's UTF-16 decoder passes a half of a surrogate pair through as it is, and the UTF-8 writer
// would turn it into "?": it is shown as the replacement character it is saved as.
QString fromUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}
} // namespace

Decoded decode(const QByteArray& bytes)
{
    const QByteArrayView all(bytes);
    if (all.startsWith(kByteOrderMark)) {
        const QByteArrayView body = all.sliced(kByteOrderMark.size());
        if (auto text = validUtf8(body))
            return {*text, Encoding::Utf8};
        return {fromWindows1252(body), Encoding::Windows1252};
    }
    if (all.startsWith("\xFF\xFE"))
        return {fromUtf16(all.sliced(2), QStringDecoder::Utf16LE), Encoding::Utf16LE};
    if (all.startsWith("\xFE\xFF"))
        return {fromUtf16(all.sliced(2), QStringDecoder::Utf16BE), Encoding::Utf16BE};
    if (auto text = validUtf8(all))
        return {*text, Encoding::Utf8};
    return {fromWindows1252(all), Encoding::Windows1252};
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16 (little-endian)");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16 (big-endian)");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252 (Western European)");
    }
    return {};
}

QStringList lines(const QString& text)
{
    QStringList lines;
    lines.reserve(kComments);
    qsizetype start = 0;
    while (lines.size() < kComments && start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        lines << oneLine(text.sliced(start, end - start));
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    while (lines.size() < kComments)
        lines << QString();
    return lines;
}

QStringList read(const QByteArray& bytes) { return lines(decode(bytes).text); }

QByteArray write(const QStringList& comments, bool byteOrderMark)
{
    QByteArray out = byteOrderMark ? kByteOrderMark : QByteArray();
    for (int p = 0; p < kComments; ++p) {
        if (p < comments.size())
            out += oneLine(comments[p]).toUtf8();
        out += '\n';
    }
    return out;
}

QStringList merge(const QStringList& comments, const QStringList& fileLines)
{
    QStringList merged;
    merged.reserve(kComments);
    for (int p = 0; p < kComments; ++p) {
        const QString old = p < comments.size() ? comments[p] : QString();
        const QString line = p < fileLines.size() ? fileLines[p] : QString();
        merged << old + QLatin1Char(' ') + line;
    }
    return merged;
}

} // namespace CommentsFile
