/*
 * Gives each of the four group boxes a fixed run of bytes in a 16-byte record, and gives each
 * group the menu's paste items with the runs they write. copy keeps a copy of the whole record and
 * stores the copied group's run as the clipboard's offset and length. holds compares that pair
 * with a group's run, so menuItems adds paste items, and paste writes bytes, only when the
 * clipboard came from the same group. paste then copies just the chosen item's run from the kept
 * copy to the same offsets in the target record.
 */
#include "editor/GroupClipboard.h"

#include <algorithm>
#include <vector>

namespace GroupClipboard {

namespace {
// The offset and length of each group, in Group order; for example, the control changes {5, 4}
// cover bytes 5 to 8.
constexpr std::array<Range, kGroups> kGroupRanges{{{0, 5}, {5, 4}, {9, 6}, {15, 1}}};

struct Item {
    const char* text;
    Range bytes;
};

// The paste items of each group in menu order, with the bytes they write.
const std::array<std::vector<Item>, kGroups>& pasteItems()
{
    static const std::array<std::vector<Item>, kGroups> items{{
        {{"Paste All", {0, 5}}, {"Paste 1", {0, 1}}, {"Paste 2", {1, 1}}, {"Paste 3", {2, 1}},
         {"Paste 4", {3, 1}}, {"Paste 5", {4, 1}}},
        {{"Paste All", {5, 4}}, {"Paste 1", {5, 2}}, {"Paste 2", {7, 2}}},
        {{"Paste All", {9, 6}}, {"Paste A", {9, 3}}, {"Paste B", {12, 3}}},
        {{"Paste", {15, 1}}},
    }};
    return items;
}

// An empty clipboard (length 0) never matches, because every group's run is at least one byte
// long.
bool holds(int group, int offset, int length)
{
    const auto range = groupRange(group);
    return range && range->offset == offset && range->length == length;
}
} // namespace

std::optional<Range> groupRange(int group)
{
    if (group < 0 || group >= kGroups)
        return std::nullopt;
    return kGroupRanges[static_cast<std::size_t>(group)];
}

QStringList menuItems(int group, int copyOffset, int copyLength)
{
    QStringList items{QStringLiteral("Copy")};
    if (!holds(group, copyOffset, copyLength))
        return items;
    items << QStringLiteral("-");
    for (const Item& item : pasteItems()[static_cast<std::size_t>(group)])
        items << QString::fromLatin1(item.text);
    return items;
}

std::optional<Range> pasteRange(int group, const QString& item)
{
    if (!groupRange(group))
        return std::nullopt;
    for (const Item& candidate : pasteItems()[static_cast<std::size_t>(group)])
        if (item == QLatin1String(candidate.text))
            return candidate.bytes;
    return std::nullopt;
}

void copy(Clipboard& clipboard, int group, std::span<const std::uint8_t, 16> record)
{
    const auto range = groupRange(group);
    if (!range)
        return;
    std::copy(record.begin(), record.end(), clipboard.buffer.begin());
    clipboard.offset = range->offset;
    clipboard.length = range->length;
}

std::optional<Range> paste(const Clipboard& clipboard, int group, const QString& item,
                           std::span<std::uint8_t, 16> record)
{
    if (!holds(group, clipboard.offset, clipboard.length))
        return std::nullopt;
    const auto range = pasteRange(group, item);
    if (!range)
        return std::nullopt;
    // Example: the control-change item "Paste 2" gives {7, 2}, so bytes 7 and 8 of the kept copy
    // replace bytes 7 and 8 of the record, and every other byte stays.
    std::copy_n(clipboard.buffer.begin() + range->offset, range->length, record.begin() + range->offset);
    return range;
}

} // namespace GroupClipboard
