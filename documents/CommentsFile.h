#pragma once
// The comments file: UTF-8 text of 99 lines, line p the comment of preset p (0-98), every
// line ended by a line feed; files in other encodings are read and saved again as UTF-8.
// The save that follows typing puts a byte-order mark in front; the other writers do not.
// Plain logic over bytes; event-loop thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CommentsFile {

constexpr int kComments = 99;

// A comment is one line: every line break (CR, LF, CRLF, U+2028, U+2029) becomes a blank, so a
// comment can never push the following ones down a line in the file. Byte-order marks are
// dropped, so no save can add or lose one.
QString oneLine(const QString& comment);

// How a file's bytes were turned into text. Vorn writes UTF-8 only; the others are read so
// that files made elsewhere keep every character.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
    bool notUtf8() const { return encoding != Encoding::Utf8; }
};

// The text of a file: by its byte-order mark (UTF-8, UTF-16 LE or BE, the mark dropped), else
// as UTF-8 when the bytes are valid UTF-8, else as Windows-1252, where every byte is a character.
Decoded decode(const QByteArray& bytes);

// The encoding's name as the user reads it.
QString encodingName(Encoding encoding);

// The 99 comments of a text: lines ended by LF, CRLF or CR, missing lines empty, lines after
// the 99th ignored.
QStringList lines(const QString& text);

// The 99 comments of a file: its decoded text in lines.
QStringList read(const QByteArray& bytes);

// The file for the given comments (missing ones are empty, more than 99 are not written).
QByteArray write(const QStringList& comments, bool byteOrderMark);

// Merging a file: every comment gains a blank and the file's line of the same number.
QStringList merge(const QStringList& comments, const QStringList& fileLines);

} // namespace CommentsFile
