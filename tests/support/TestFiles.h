#pragma once
// Files a test writes and reads whole. A write that cannot be made whole fails the test, so
// a test never goes on against a file that is not what it meant to put there.

#include <QByteArray>
#include <QDir>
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
