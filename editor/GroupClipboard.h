#pragma once
// The editor's one-record clipboard for the four group boxes "Program Change", "Control
// Change", "Expression Pedals" and "Note": which items each box's menu offers and which
// record bytes each paste item writes. "Copy" takes the whole record; a paste writes whole
// bytes, flags included (the off flags and, in the control-change bytes, the switch states),
// and only into the group that was copied.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace GroupClipboard {

enum Group : int { Programs = 0, ControlChanges = 1, Pedals = 2, NoteGroup = 3 };
constexpr int kGroups = 4;

// A run of record bytes.
struct Range {
    int offset = 0;
    int length = 0;
    bool operator==(const Range&) const = default;
};

// The bytes of a group: programs 0-4, control changes 5-8, pedals 9-14, note 15; nothing
// for another group.
std::optional<Range> groupRange(int group);

// The box's menu: "Copy", and when the clipboard holds this group ("-" is a separator) its
// paste items, for example "Paste All", "Paste 1", "Paste 2" for the control changes.
QStringList menuItems(int group, int copyOffset, int copyLength);

// The bytes a paste item writes in a group; nothing for an item the group does not offer.
std::optional<Range> pasteRange(int group, const QString& item);

// The clipboard of the main window: a snapshot of one whole record and the group taken.
struct Clipboard {
    std::array<std::uint8_t, 16> buffer{};
    int offset = 0;
    int length = 0; // 0: nothing copied
};

// "Copy" in a group's box: snapshots the record and remembers the group.
void copy(Clipboard& clipboard, int group, std::span<const std::uint8_t, 16> record);

// A paste item of a group's box into a record; returns the bytes written, nothing when the
// clipboard does not hold that group or the item is not one of its paste items.
std::optional<Range> paste(const Clipboard& clipboard, int group, const QString& item,
                           std::span<std::uint8_t, 16> record);

} // namespace GroupClipboard
