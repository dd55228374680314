/*
 * Tests copying and pasting one group of a 16-byte preset record. The clipboard keeps a snapshot
 * of the whole record together with the copied group's offset and length. menuItems offers Paste
 * items only for the group that matches that offset and length, and paste writes just the chosen
 * item's bytes and reports their range. The four groups cover bytes 0-4, 5-8, 9-14 and 15, split
 * as the paste items below show.
 */
#include "editor/GroupClipboard.h"

#include <gtest/gtest.h>

namespace {
using Record = std::array<std::uint8_t, 16>;

// Bit 7 set on every other byte, so the flags of the copied bytes are checked too.
constexpr Record kSource{0x81, 0x02, 0x83, 0x04, 0x85, 0x86, 0x87, 0x08, 0x89, 0x8A, 0x0B, 0x7C, 0x0D, 0x0E, 0x0F, 0x90};
// Differs from kSource in every byte, so each byte that was written, or left alone, shows up in
// the comparison.
constexpr Record kTarget{0x10, 0x91, 0x12, 0x93, 0x14, 0x15, 0x16, 0x97, 0x18, 0x19, 0x9A, 0x1B, 0x9C, 0x9D, 0x1E, 0x1F};
} // namespace

TEST(GroupClipboard, MenusOfferPasteOnlyForTheCopiedGroup)
{
    const QStringList copyOnly{QStringLiteral("Copy")};
    // With nothing copied, the menu of every group offers Copy alone.
    for (int g = 0; g < GroupClipboard::kGroups; ++g)
        EXPECT_EQ(GroupClipboard::menuItems(g, 0, 0), copyOnly) << "nothing copied, group " << g;

    struct {
        int group;
        QStringList items;
    } cases[] = {
        {0, {"Copy", "-", "Paste All", "Paste 1", "Paste 2", "Paste 3", "Paste 4", "Paste 5"}},
        {1, {"Copy", "-", "Paste All", "Paste 1", "Paste 2"}},
        {2, {"Copy", "-", "Paste All", "Paste A", "Paste B"}},
        {3, {"Copy", "-", "Paste"}},
    };
    // After a copy from c.group, only that group's menu gains a separator and its paste items;
    // every other group still offers Copy alone.
    for (const auto& c : cases) {
        GroupClipboard::Clipboard clip;
        GroupClipboard::copy(clip, c.group, kSource);
        for (int g = 0; g < GroupClipboard::kGroups; ++g)
            EXPECT_EQ(GroupClipboard::menuItems(g, clip.offset, clip.length), g == c.group ? c.items : copyOnly)
                << "copied in " << c.group << ", menu of " << g;
    }
}

TEST(GroupClipboard, PasteWritesItsBytesWithFlags)
{
    struct {
        int group;
        const char* item;
        int first, last; // bytes written
    } cases[] = {
        {0, "Paste All", 0, 4}, {0, "Paste 1", 0, 0}, {0, "Paste 3", 2, 2}, {0, "Paste 5", 4, 4},
        {1, "Paste All", 5, 8}, {1, "Paste 1", 5, 6}, {1, "Paste 2", 7, 8},
        {2, "Paste All", 9, 14}, {2, "Paste A", 9, 11}, {2, "Paste B", 12, 14},
        {3, "Paste", 15, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.item);
        GroupClipboard::Clipboard clip;
        GroupClipboard::copy(clip, c.group, kSource);
        Record target = kTarget;
        const auto written = GroupClipboard::paste(clip, c.group, QString::fromLatin1(c.item), target);
        ASSERT_TRUE(written);
        // A Range holds the first byte and a count: "Paste B" of group 2 writes bytes 12 to 14,
        // which is {12, 3}.
        EXPECT_EQ(*written, (GroupClipboard::Range{c.first, c.last - c.first + 1}));
        for (int b = 0; b < 16; ++b) {
            const bool inside = b >= c.first && b <= c.last;
            EXPECT_EQ(target[static_cast<std::size_t>(b)], (inside ? kSource : kTarget)[static_cast<std::size_t>(b)])
                << "byte " << b;
        }
    }
}

TEST(GroupClipboard, PasteRefusesOtherGroupsAndItems)
{
    GroupClipboard::Clipboard clip;
    Record target = kTarget;
    // Nothing copied yet.
    EXPECT_FALSE(GroupClipboard::paste(clip, 3, QStringLiteral("Paste"), target));
    GroupClipboard::copy(clip, 0, kSource);
    EXPECT_EQ(clip.buffer, kSource); // the whole record, whatever the group
    // Refused here: an item of another group, an item the group lacks, Copy, an empty item, and
    // groups outside 0-3; none of them may write a byte.
    struct {
        int group;
        const char* item;
    } refused[] = {{1, "Paste All"}, {3, "Paste"}, {0, "Paste 6"}, {0, "Paste A"}, {0, "Copy"}, {0, ""}, {4, "Paste"}, {-1, "Paste All"}};
    for (const auto& r : refused)
        EXPECT_FALSE(GroupClipboard::paste(clip, r.group, QString::fromLatin1(r.item), target)) << r.group << " " << r.item;
    EXPECT_EQ(target, kTarget);
}

TEST(GroupClipboard, SnapshotIsNotLive)
{
    Record source = kSource;
    GroupClipboard::Clipboard clip;
    GroupClipboard::copy(clip, 2, source);
    // Wiping the source after the copy must not change what is pasted from the clipboard.
    source.fill(0);
    Record target = kTarget;
    ASSERT_TRUE(GroupClipboard::paste(clip, 2, QStringLiteral("Paste All"), target));
    EXPECT_TRUE(std::equal(target.begin() + 9, target.begin() + 15, kSource.begin() + 9));
}
