#include "update/DownloadTarget.h"

#include <QFileInfo>

namespace DownloadTarget {

namespace {
constexpr int kMaxNumber = 1000;

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    // Format characters include the direction overrides that make a name read as another.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || c.category() == QChar::Other_Format || u == 0x2028
           || u == 0x2029;
}
} // namespace

bool isSafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !name.isValidUtf16()
        || name.toUtf8().size() > kMaxNameBytes)
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || isControl(c))
            return false;
    }
    return true;
}

QString fileNameFromUrl(const QUrl& url)
{
    // Split first, then decode: an encoded "/" stays in the segment and makes it unsafe.
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    const QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
    return isSafeName(name) ? name : QString::fromLatin1(kFallbackName);
}

QString numberedName(const QString& name, int n)
{
    if (n == 0)
        return name;
    // The number goes before the suffix, and before ".tar" of a packed archive.
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        const qsizetype tar = name.lastIndexOf(QLatin1String(".tar."), -1, Qt::CaseInsensitive);
        if (tar > 0 && tar + 4 == dot)
            dot = tar;
    } else {
        dot = name.size();
    }
    const QString numbered = name.left(dot) + QStringLiteral(" (%1)").arg(n) + name.mid(dot);
    if (isSafeName(numbered))
        return numbered;
    return QString::fromLatin1(kFallbackName) + QStringLiteral(" (%1)").arg(n);
}

bool entryExists(const QString& folder, const QString& name)
{
    const QFileInfo entry(folder + QLatin1Char('/') + name);
    return entry.exists() || entry.isSymLink();
}

QString freeName(const QString& folder, const QString& name)
{
    for (int n = 0; n < kMaxNumber; ++n) {
        const QString candidate = numberedName(name, n);
        if (!entryExists(folder, candidate))
            return candidate;
    }
    return {};
}

} // namespace DownloadTarget
