#pragma once
// Every file Vorn writes is replaced whole or not at all.

#include <QByteArray>
#include <QString>
#include <functional>

namespace WholeFile {

// Replaces the file at `path` with `bytes` through QSaveFile: a failed write leaves the old
// file as it was. Empty when written; otherwise why not. `mayReplace`, when given, is asked as
// the very last step before the new file takes the old one's place; false keeps the old file.
QString write(const QString& path, const QByteArray& bytes, const std::function<bool()>& mayReplace = {});

// Lets a write past the file-size limit (ulimit -f) fail with its reason, "File too large", as
// a full disk does, instead of the kernel's signal ending the program with every unsaved edit.
// The signal is caught by a handler that does nothing rather than ignored: an ignored signal stays
// ignored in every program started from here (the browser, the mail program), a caught one is back
// at its default there, since starting a program resets what was caught.
// Called once at start, before the first file is written.
void ignoreFileSizeSignal();

} // namespace WholeFile
