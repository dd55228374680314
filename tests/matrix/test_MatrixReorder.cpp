#include "matrix/MatrixReorder.h"

#include <gtest/gtest.h>

#include <map>

namespace {
using MatrixReorder::kComments;
using MatrixReorder::kRows;

// Every record different in every byte: byte b of preset p is p + b (bit 7 set on odd bytes,
// so flags travel too).
MatrixReorder::Memory numberedMemory()
{
    MatrixReorder::Memory m{};
    for (int p = 0; p < kRows; ++p)
        for (int b = 0; b < 16; ++b)
            m[static_cast<std::size_t>(p * 16 + b)] = static_cast<std::uint8_t>(((p + b) & 0x7F) | (b % 2 ? 0x80 : 0));
    return m;
}

QStringList numberedComments()
{
    QStringList c;
    for (int p = 0; p < kComments; ++p)
        c << QStringLiteral("comment %1").arg(p);
    return c;
}

// The rows as the matrix leaves them after dragging the row of preset from to row to,
// with the dropped row selected.
MatrixReorder::Rows dropped(int from, int to)
{
    MatrixReorder::Rows rows;
    rows.tags = MatrixReorder::tagsAfterMove(from, to);
    rows.selected[static_cast<std::size_t>(to)] = true;
    return rows;
}
} // namespace

TEST(MatrixReorder, MovesAndCopiesWholeMemoryAndComments)
{
    struct Case {
        const char* what;
        int from, to;
        bool copy;
        // position -> preset whose record it gets; every other position keeps its own
        std::map<int, int> changed;
        // position -> its comment afterwards, where it is not the comment of the preset above
        std::map<int, QString> comments;
    };
    std::map<int, int> allDown, allUp;
    for (int i = 0; i < kRows; ++i) {
        allDown[i] = i == 99 ? 0 : i + 1;
        allUp[i] = i == 0 ? 99 : i - 1;
    }
    const Case cases[] = {
        {"move down", 2, 5, false, {{2, 3}, {3, 4}, {4, 5}, {5, 2}}, {}},
        {"move up", 5, 2, false, {{2, 5}, {3, 2}, {4, 3}, {5, 4}}, {}},
        {"copy down", 7, 20, true, {{20, 7}}, {}},
        {"copy up", 20, 7, true, {{7, 20}}, {}},
        {"neighbours", 10, 11, false, {{10, 11}, {11, 10}}, {}},
        // Preset 0's comment reaches position 99, which holds no comment.
        {"move first to last", 0, 99, false, allDown, {{98, QString()}}},
        // Preset 99 brings no comment along.
        {"move last to first", 99, 0, false, allUp, {{0, QString()}}},
        {"copy first to last", 0, 99, true, {{99, 0}}, {}},
        {"copy last to first", 99, 0, true, {{0, 99}}, {{0, QString()}}},
        {"own place", 42, 42, false, {}, {}},
        {"own place, copy", 42, 42, true, {}, {}},
    };
    const auto memory = numberedMemory();
    const auto comments = numberedComments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = MatrixReorder::rewrite(dropped(c.from, c.to), c.copy, memory, comments);
        MatrixReorder::Memory expected{};
        for (int i = 0; i < kRows; ++i) {
            const int source = c.changed.count(i) ? c.changed.at(i) : i;
            std::copy_n(memory.begin() + source * 16, 16, expected.begin() + i * 16);
        }
        EXPECT_EQ(out.memory, expected);
        ASSERT_EQ(out.comments.size(), kComments);
        for (int i = 0; i < kComments; ++i) {
            const int source = c.changed.count(i) ? c.changed.at(i) : i;
            const QString want = c.comments.count(i) ? c.comments.at(i) : comments[source];
            EXPECT_EQ(out.comments[i], want) << "position " << i;
        }
    }
}

TEST(MatrixReorder, CopyKeepsOnlySelectedTags)
{
    // Two rows dropped at once: both keep their presets, everything else its own.
    MatrixReorder::Rows rows;
    rows.tags = MatrixReorder::tagsAfterMove(3, 8);
    rows.tags[1] = 50;
    rows.selected[1] = rows.selected[8] = true;
    const auto memory = numberedMemory();
    const auto out = MatrixReorder::rewrite(rows, true, memory, numberedComments());
    for (int i = 0; i < kRows; ++i) {
        const int source = i == 1 ? 50 : i == 8 ? 3 : i;
        EXPECT_TRUE(std::equal(out.memory.begin() + i * 16, out.memory.begin() + i * 16 + 16,
                               memory.begin() + source * 16))
            << "position " << i;
    }
    EXPECT_EQ(out.comments[1], QStringLiteral("comment 50"));
    EXPECT_EQ(out.comments[8], QStringLiteral("comment 3"));
}

TEST(MatrixReorder, TagsOutOfRangeAndShortCommentsAreHarmless)
{
    MatrixReorder::Rows rows;
    for (int i = 0; i < kRows; ++i)
        rows.tags[static_cast<std::size_t>(i)] = i;
    rows.tags[4] = -1;
    rows.tags[5] = 100;
    rows.tags[6] = 1;
    const auto memory = numberedMemory();
    const auto out = MatrixReorder::rewrite(rows, false, memory, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(std::equal(out.memory.begin() + 64, out.memory.begin() + 96, memory.begin() + 64));
    EXPECT_TRUE(std::equal(out.memory.begin() + 96, out.memory.begin() + 112, memory.begin() + 16));
    ASSERT_EQ(out.comments.size(), kComments);
    EXPECT_EQ(out.comments[6], QStringLiteral("b"));
    EXPECT_EQ(out.comments[7], QString());
}
