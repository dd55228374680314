#pragma once
// Files a test writes and reads whole. A write that cannot be made whole fails the test, so
// a test never goes on against a file that is not what it meant to put there.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

// The bytes of an array or vector of bytes, as a file or a dump holds them.
inline QByteArray bytesOf(const auto& container)
{
    return QByteArray(reinterpret_cast<const char*>(container.data()), qsizetype(container.size()));
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies every file below `from` into `to`, keeping the folders; false when one could not be copied.
inline bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// Cuts the PNG file at `path` half-way through its first picture-data chunk (IDAT): its header is
// whole, so the picture's size reads as ever, and only decoding it finds the picture cut short.
inline bool cutInsidePictureData(const QString& path)
{
    const QByteArray png = readFile(path);
    const qsizetype type = png.indexOf("IDAT");
    if (type < 4)
        return false;
    const auto* length = reinterpret_cast<const unsigned char*>(png.constData() + type - 4);
    const qint64 dataLength = (qint64(length[0]) << 24) | (length[1] << 16) | (length[2] << 8) | length[3];
    return dataLength >= 2 && QFile::resize(path, type + 4 + dataLength / 2);
}

#ifdef VORN_SOURCE_DIR
// The checkout's pictures, lists, default data and help page laid out in <prefix>/share/vorn as an
// install lays them out. Returns that data folder; empty when a file could not be copied.
inline QString installData(const QString& prefix)
{
    const QString data = QDir(prefix).filePath(QStringLiteral("share/vorn"));
    if (!copyTree(QStringLiteral(VORN_SOURCE_DIR "/Resources"), data)
        || !copyTree(QStringLiteral(VORN_SOURCE_DIR "/Help"), data + QStringLiteral("/Help")))
        return {};
    return data;
}
#endif
