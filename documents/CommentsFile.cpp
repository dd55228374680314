#include "documents/CommentsFile.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <algorithm>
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

// A line of a Windows-1252 file that is valid UTF-8 only by chance: an accented capital or "ß"
// followed by a symbol or punctuation ("ß…" is DF 85, "Ö»" D6 BB) makes a two-byte UTF-8
// sequence of a letter from U+0500 to U+07FF (Armenian, Hebrew, Arabic, N'Ko ...). The lines of
// UTF-8 that such files gain elsewhere are in European languages: their two-byte sequences spell
// Latin-1, Latin Extended, Greek or Cyrillic letters (up to U+04FF), or they hold three-byte
// ones (the euro sign, typographic quotes): those are read as UTF-8. Not UTF-8 at all counts too.
bool looksLikeWindows1252(QByteArrayView line)
{
    const std::optional<QString> text = validUtf8(line);
    if (!text)
        return true;
    // Three- and four-byte sequences make it UTF-8; without them every character is below U+0800.
    if (std::any_of(line.begin(), line.end(), [](char b) { return static_cast<std::uint8_t>(b) >= 0xE0; }))
        return false;
    return std::any_of(text->begin(), text->end(), [](QChar c) { return c.unicode() >= 0x0500; });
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

namespace {
// The end of the line that starts at `start`, and the start of the next: LF, CRLF and CR end a line.
template <typename Text>
std::pair<qsizetype, qsizetype> lineAt(const Text& text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    qsizetype next = end + 1;
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
        ++next;
    return {end, std::min(next, text.size())};
}

// The line end of a text, as its first line ends; LF when no line ends.
template <typename Text>
QByteArray firstLineEnd(const Text& text)
{
    const auto [end, next] = lineAt(text, 0);
    if (end == text.size() || text[end] == u'\n')
        return QByteArrayLiteral("\n");
    return next - end == 2 ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
}

// Text holds no control character but tab, CR and LF; a NUL or any other such byte marks a
// file that was never meant to be read as lines of comments.
bool isControl(char16_t u) { return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F; }
bool isText(QByteArrayView bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char b) { return isControl(static_cast<std::uint8_t>(b)); });
}
bool isText(QStringView text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return isControl(c.unicode()); });
}

// The 99 comments of a text, each line read by `lineText`; what follows them is the rest.
template <typename Text, typename LineText>
std::pair<QStringList, qsizetype> commentLines(const Text& text, LineText lineText)
{
    QStringList comments;
    comments.reserve(kComments);
    qsizetype start = 0;
    while (comments.size() < kComments && start < text.size()) {
        const auto [end, next] = lineAt(text, start);
        comments << oneLine(lineText(text.sliced(start, end - start)));
        start = next;
    }
    while (comments.size() < kComments)
        comments << QString();
    return {comments, start};
}
} // namespace

std::optional<Contents> read(const QByteArray& bytes)
{
    const QByteArrayView all(bytes);
    for (const auto& [mark, encoding] : {std::pair{QByteArrayView("\xFF\xFE"), QStringDecoder::Utf16LE},
                                         std::pair{QByteArrayView("\xFE\xFF"), QStringDecoder::Utf16BE}}) {
        if (!all.startsWith(mark))
            continue;
        const QString text = fromUtf16(all.sliced(2), encoding);
        if (!isText(text))
            return std::nullopt;
        const auto [comments, restStart] = commentLines(QStringView(text), [](QStringView line) { return line.toString(); });
        return Contents{comments, text.sliced(restStart).toUtf8(),
                        encoding == QStringDecoder::Utf16LE ? Encoding::Utf16LE : Encoding::Utf16BE,
                        firstLineEnd(QStringView(text))};
    }
    const QByteArrayView body = all.startsWith(kByteOrderMark) ? all.sliced(kByteOrderMark.size()) : all;
    if (!isText(body))
        return std::nullopt;
    // Comments with one line that is not UTF-8 were written in Windows-1252: their lines that
    // are UTF-8 only by chance are read as what they were written as.
    const qsizetype commentsEnd = commentLines(body, [](QByteArrayView) { return QString(); }).second;
    const bool windows1252 = !validUtf8(body.first(commentsEnd));
    const auto [comments, restStart] = commentLines(body, [&](QByteArrayView line) {
        if (windows1252 && looksLikeWindows1252(line))
            return fromWindows1252(line);
        if (auto text = validUtf8(line))
            return *text;
        return fromWindows1252(line);
    });
    return Contents{comments, body.sliced(restStart).toByteArray(), windows1252 ? Encoding::Windows1252 : Encoding::Utf8,
                    firstLineEnd(body)};
}

QByteArray write(const QStringList& comments, bool byteOrderMark, const QByteArray& rest, const QByteArray& lineEnd)
{
    QByteArray out = byteOrderMark ? kByteOrderMark : QByteArray();
    for (int p = 0; p < kComments; ++p) {
        if (p < comments.size())
            out += oneLine(comments[p]).toUtf8();
        out += lineEnd;
    }
    // A CR before a rest that starts with LF would read as one CRLF, and the rest would lose a
    // line: the 99th line ends in CRLF instead.
    if (lineEnd == "\r" && rest.startsWith('\n'))
        out += '\n';
    return out + rest;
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

QStringList keepTyped(const QStringList& base, const QStringList& typed, const QStringList& file)
{
    QStringList kept;
    kept.reserve(kComments);
    for (int p = 0; p < kComments; ++p) {
        const QString mine = p < typed.size() ? typed[p] : QString();
        const bool wasTyped = mine != (p < base.size() ? base[p] : QString());
        kept << (wasTyped ? mine : p < file.size() ? file[p] : QString());
    }
    return kept;
}

namespace {
QByteArray hashOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
} // namespace

void Seen::remember(const std::optional<QByteArray>& bytes, const QStringList& comments, const QByteArray& rest,
                    const QByteArray& lineEnd)
{
    hash_ = bytes ? std::optional(hashOf(*bytes)) : std::nullopt;
    comments_ = comments;
    rest_ = rest;
    lineEnd_ = lineEnd;
}

bool Seen::isAsLeft(const QByteArray& bytes) const { return hash_ && *hash_ == hashOf(bytes); }

} // namespace CommentsFile
