#pragma once
// Every file Vorn writes is replaced whole or not at all.

#include <QByteArray>
#include <QString>

namespace WholeFile {

// Replaces the file at `path` with `bytes` through QSaveFile: a failed write leaves the old
// file as it was. Empty when written; otherwise why not.
QString write(const QString& path, const QByteArray& bytes);

} // namespace WholeFile
