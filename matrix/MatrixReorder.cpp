/*
 * Builds a reordered copy of the preset memory and its comments from per-row tags: each row i
 * takes the record and comment of row rows.tags[i]. tagsAfterMove produces such tags for dragging
 * one row to another position.
 */
#include "matrix/MatrixReorder.h"

#include <algorithm>

namespace MatrixReorder {

Result rewrite(const Rows& rows, bool copy, const Memory& memory, const QStringList& comments)
{
    constexpr int size = GLOBAL_VARS::kRecordSize;
    Result out;
    out.comments.reserve(kComments);
    for (int i = 0; i < kRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        int t = rows.tags[row];
        // A tag outside 0 to kRows-1, or an unselected row during a copy, keeps the row's own
        // record.
        if (t < 0 || t >= kRows || (copy && !rows.selected[row]))
            t = i;
        std::copy_n(memory.begin() + t * size, size, out.memory.begin() + i * size);
        if (i < kComments)
            out.comments << (t < kComments && t < comments.size() ? comments[t] : QString());
    }
    return out;
}

std::array<int, kRows> tagsAfterMove(int from, int to)
{
    std::array<int, kRows> tags{};
    for (int i = 0; i < kRows; ++i)
        tags[static_cast<std::size_t>(i)] = i;
    from = std::clamp(from, 0, kRows - 1);
    to = std::clamp(to, 0, kRows - 1);
    // Rotating shifts the rows between the two positions by one; moving 2 to 5 gives tags
    // 0,1,3,4,5,2, and moving 5 to 2 gives 0,1,5,2,3,4.
    if (from < to)
        std::rotate(tags.begin() + from, tags.begin() + from + 1, tags.begin() + to + 1);
    else if (to < from)
        std::rotate(tags.begin() + to, tags.begin() + from, tags.begin() + from + 1);
    return tags;
}

} // namespace MatrixReorder
