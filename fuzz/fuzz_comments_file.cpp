// Any bytes, read as a comments file: text always gives 99 one-line comments, and writing them
// back with what followed them and the file's line end and reading again gives the same
// comments, the same rest and the same line end (no mark or line grows, no line is lost).
#include "documents/CommentsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto contents = CommentsFile::read(bytes);
    if (!contents)
        return 0;
    if (contents->comments.size() != CommentsFile::kComments)
        __builtin_trap();
    const QByteArray again = CommentsFile::write(contents->comments, true, contents->rest, contents->lineEnd);
    const auto back = CommentsFile::read(again);
    if (!back || back->comments != contents->comments || back->rest != contents->rest ||
        back->lineEnd != contents->lineEnd)
        __builtin_trap();
    return 0;
}
