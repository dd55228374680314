#pragma once
// The comments file: UTF-8 text, line p the comment of preset p (0-98), every line ended by the
// file's line end (LF, CRLF or CR; LF for a new file). Lines after the 99th hold no comment; they
// are kept and written back as they were.
// Files in other encodings are read and saved again as UTF-8; a file that is not text is not
// read at all. The save that follows typing puts a byte-order mark in front; the other writers
// do not. Plain logic over bytes; event-loop thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace CommentsFile {

constexpr int kComments = 99;

// A comment is one line: every line break (CR, LF, CRLF, U+2028, U+2029) becomes a blank, so a
// comment can never push the following ones down a line in the file. Byte-order marks are
// dropped, so no save can add or lose one.
QString oneLine(const QString& comment);

// How a file's bytes were turned into text. Vorn writes UTF-8 only; the others are read so
// that files made elsewhere keep every character.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// The encoding's name as the user reads it.
QString encodingName(Encoding encoding);

// A comments file as read.
struct Contents {
    QStringList comments; // always 99
    QByteArray rest;      // what follows the 99th line, written back after the comments
    // How the comments' lines were read: Windows1252 when any of them is not valid UTF-8.
    Encoding encoding = Encoding::Utf8;
    // The file's line end, as its first line ends: LF, CRLF or CR; LF when no line ends.
    QByteArray lineEnd = QByteArrayLiteral("\n");
    bool notUtf8() const { return encoding != Encoding::Utf8; }
};

// Reads a file: by its byte-order mark as UTF-16 LE or BE (the mark dropped); otherwise line by
// line, after a UTF-8 mark if there is one, each line that is valid UTF-8 as UTF-8 and any other
// as Windows-1252, where every byte is a character: one stray byte changes only its own line.
// In a file with a line that is not UTF-8, a line that is UTF-8 only by chance (a two-byte
// sequence of it spells a letter from U+0500 to U+07FF and it has no longer ones, as "ß…" and
// "Ö»" do) is read as Windows-1252 too, so that no save turns it into another letter; lines of
// Latin, Greek or Cyrillic letters in UTF-8 (up to U+04FF) stay UTF-8.
// Lines end with LF, CRLF or CR; missing comments are empty. Nothing when the file is not text:
// it holds a control character other than tab, CR and LF (NUL included), or DEL.
std::optional<Contents> read(const QByteArray& bytes);

// The file for the given comments (missing ones are empty, more than 99 are not written), each
// line ended by `lineEnd`, followed by what followed the 99th line of the file they were read
// from: a file saved again keeps the one kind of line end it had. (With CR, a rest that starts
// with LF gets a CRLF before it, so that its empty first line is not taken into the 99th's end.)
QByteArray write(const QStringList& comments, bool byteOrderMark, const QByteArray& rest = {},
                 const QByteArray& lineEnd = QByteArrayLiteral("\n"));

// Merging a file: every comment gains a blank and the file's line of the same number.
QStringList merge(const QStringList& comments, const QStringList& fileLines);

// The comments after a file that someone else changed is read again: the presets whose comment
// was typed since `base` (the comments as last read or written) keep the typed one, the others
// take the file's.
QStringList keepTyped(const QStringList& base, const QStringList& typed, const QStringList& file);

// What Vorn last read from or wrote to the current comments file, so that a save can tell
// whether someone else has written the file since.
class Seen {
public:
    // After a read or a write: the file's bytes (none when there was no file), the comments
    // they hold, what followed the 99th line and the file's line end.
    void remember(const std::optional<QByteArray>& bytes, const QStringList& comments, const QByteArray& rest,
                  const QByteArray& lineEnd);
    // Whether these bytes, found in the file now, are the ones Vorn last read or wrote.
    bool isAsLeft(const QByteArray& bytes) const;
    const QStringList& comments() const { return comments_; }
    const QByteArray& rest() const { return rest_; }
    const QByteArray& lineEnd() const { return lineEnd_; }

private:
    std::optional<QByteArray> hash_;
    QStringList comments_ = QStringList(kComments, QString());
    QByteArray rest_;
    QByteArray lineEnd_ = QByteArrayLiteral("\n");
};

} // namespace CommentsFile
