#include "documents/CommentsFile.h"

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

QStringList read(const QByteArray& bytes)
{
    const QByteArray body = bytes.startsWith(kByteOrderMark) ? bytes.mid(kByteOrderMark.size()) : bytes;
    QStringList lines;
    lines.reserve(kComments);
    qsizetype start = 0;
    while (lines.size() < kComments && start < body.size()) {
        qsizetype end = start;
        while (end < body.size() && body[end] != '\n' && body[end] != '\r')
            ++end;
        lines << oneLine(QString::fromUtf8(body.constData() + start, end - start));
        if (end < body.size() && body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    while (lines.size() < kComments)
        lines << QString();
    return lines;
}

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
