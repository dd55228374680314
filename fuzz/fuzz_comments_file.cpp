// Any bytes, read as a comments file: always 99 one-line comments, and writing them back and
// reading again gives the same comments (no mark or line grows).
#include "documents/CommentsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList comments = CommentsFile::read(bytes);
    if (comments.size() != CommentsFile::kComments)
        __builtin_trap();
    const QByteArray again = CommentsFile::write(comments, true);
    if (CommentsFile::read(again) != comments || again.count('\n') != CommentsFile::kComments)
        __builtin_trap();
    return 0;
}
