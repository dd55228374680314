#pragma once
// Shared steps of the document windows: the three-button save question, save dialogs that
// add the file type's extension, and whole-file reads and writes that report a failure to
// the user. Writes go through QSaveFile: a failed write leaves the old file whole.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace DocumentFiles {

enum class SaveAnswer { Save, DontSave, Cancel };
SaveAnswer askSave(QWidget* parent, const QString& message, const QString& explanation);

// A save dialog; a chosen name without an extension gets ".<extension>" (an existing file of
// that name is replaced only when the user says so). Empty when cancelled.
QString askSaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                    const QString& extension);

// Writes the whole file; false (after telling the user why) when it could not be written.
bool writeFile(QWidget* parent, const QString& path, const QByteArray& bytes);
// The same, for a file that someone else may write meanwhile: `unchanged` is asked as the very
// last step before the new file takes the old one's place. When it says no, the old file stays
// and nothing is said: the caller asks about the other version.
enum class Written { Yes, Failed, ChangedMeanwhile };
Written writeFileUnlessChanged(QWidget* parent, const QString& path, const QByteArray& bytes,
                               const std::function<bool()>& unchanged);

// The largest file a document window reads where its kind sets no smaller limit: a comments
// file, with its 99 comments and whatever lines follow them, is text of a few kilobytes.
inline constexpr qint64 kLargestDocument = 1024 * 1024;

// Reads the whole file through WholeFile::read; nothing (after telling the user why) when it
// could not be read, is not a regular file or is larger than `largest` bytes.
std::optional<QByteArray> readFile(QWidget* parent, const QString& path, qint64 largest = kLargestDocument);

} // namespace DocumentFiles
