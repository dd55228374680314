#pragma once
// The comments file: UTF-8 text of 99 lines, line p the comment of preset p (0-98), every
// line ended by a line feed. The save that follows typing puts a byte-order mark in front;
// the other writers do not. Plain logic over bytes; event-loop thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CommentsFile {

constexpr int kComments = 99;

// A comment is one line: every line break (CR, LF, CRLF, U+2028, U+2029) becomes a blank, so a
// comment can never push the following ones down a line in the file. Byte-order marks are
// dropped, so no save can add or lose one.
QString oneLine(const QString& comment);

// The 99 comments of a file: one leading byte-order mark dropped, lines ended by LF, CRLF or
// CR, missing lines empty, lines after the 99th ignored.
QStringList read(const QByteArray& bytes);

// The file for the given comments (missing ones are empty, more than 99 are not written).
QByteArray write(const QStringList& comments, bool byteOrderMark);

// Merging a file: every comment gains a blank and the file's line of the same number.
QStringList merge(const QStringList& comments, const QStringList& fileLines);

} // namespace CommentsFile
