#pragma once
// Update descriptions and packages for the window tests, relative to the running version.

#include "update/UpdateDescription.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace fixtures {

inline QByteArray versionFields(const Update::Version& v)
{
    return "<CurrentMajorVersion>" + QByteArray::number(v.major) + "</CurrentMajorVersion>\n<CurrentMinorVersion>"
           + QByteArray::number(v.minor) + "</CurrentMinorVersion>\n<CurrentBugVersion>" + QByteArray::number(v.bug)
           + "</CurrentBugVersion>\n";
}

// A whole description: declaration, a comment, the document element and the product.
inline QByteArray description(const QByteArray& fields, const QByteArray& product = "Vorn")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- the newest versions -->\n<Updates>\n<" + product + ">\n"
           + fields + "</" + product + ">\n</Updates>\n";
}

inline Update::Version newer()
{
    Update::Version v = Update::runningVersion();
    ++v.bug;
    return v;
}

// Bytes that stand for a package, long enough to arrive in several chunks.
inline QByteArray package()
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7 % 251);
    return bytes;
}

inline QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace fixtures
