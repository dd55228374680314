#pragma once
// Every file Vorn writes is replaced whole or not at all; every file it reads is a regular file
// read whole, up to the largest size its kind can have.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <optional>

namespace WholeFile {

// Replaces the file at `path` with `bytes` through QSaveFile: a failed write leaves the old
// file as it was. What is there and is not a regular file (or a link to one) is left alone: a
// folder, a named pipe, a device. Empty when written; otherwise why not. `mayReplace`, when
// given, is asked as the very last step before the new file takes the old one's place; false
// keeps the old file.
QString write(const QString& path, const QByteArray& bytes, const std::function<bool()>& mayReplace = {});

// The bytes of the regular file at `path` (or a link to one), of at most `largest` bytes; nothing,
// with the reason in *why, otherwise. A named pipe, a device (a link to /dev/zero), a folder or a
// socket is refused without a byte read: the open never waits for a pipe's writer, and the kind is
// judged on the descriptor opened, so nothing can be put in the file's place between a look and
// the open. A larger file is refused before it is read, and one that grows past `largest` while
// it is read is refused as well: no file holds more memory than its kind needs.
std::optional<QByteArray> read(const QString& path, qint64 largest, QString* why = nullptr);

// The first `count` bytes of the regular file at `path` (all of a shorter one), refusing what
// read() refuses but a longer file: for a format whose readers ignore what follows its fields.
std::optional<QByteArray> readFirst(const QString& path, qint64 count, QString* why = nullptr);

// Opens the regular file at `path` for reading into `file` (closed), refusing what read() refuses
// but its size: for a reader that takes only the part it needs, such as a picture's header.
// false, with the reason in *why, when it is refused or cannot be opened.
bool openRegular(const QString& path, QFile& file, QString* why = nullptr);

// "2352 bytes", "64 KB", "1 MB": a largest size as the messages name it.
QString sizeText(qint64 bytes);

// Lets a write past the file-size limit (ulimit -f) fail with its reason, "File too large", as
// a full disk does, instead of the kernel's signal ending the program with every unsaved edit.
// The signal is caught by a handler that does nothing rather than ignored: an ignored signal stays
// ignored in every program started from here (the browser, the mail program), a caught one is back
// at its default there, since starting a program resets what was caught.
// Called once at start, before the first file is written.
void catchFileSizeSignal();

} // namespace WholeFile
