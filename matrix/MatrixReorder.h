#pragma once
// Rewriting the preset memory and the comments after a matrix row was dragged to a new
// place. The matrix moves the row itself and every row keeps the tag that names the preset
// it shows; from those tags this rebuilds the whole memory in the rows' new order.
//
// Move: position i gets the record and comment of the preset row i names, so the dragged
// preset lands where it was dropped and the presets in between shift by one place.
// Copy: only the dropped row keeps its tag; every other row names its own position again,
// so the dropped position takes a copy of the dragged preset and nothing else changes.
//
// Comments belong to presets 0-98 only: the comments list's last row shows the name of the
// linked comments file, which stays where it is. Preset 99 has no comment to bring along,
// and a comment that lands on position 99 has nowhere to go.

#include "app/GLOBAL_VARS.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <span>

namespace MatrixReorder {

constexpr int kRows = GLOBAL_VARS::kPresetCount;
constexpr int kComments = GLOBAL_VARS::kPresetCount - 1; // presets 0-98

using Memory = std::array<std::uint8_t, GLOBAL_VARS::kMemorySize>;

// Tags of the matrix rows after the list moved the row, one per row; a tag outside 0-99
// counts as the row's own position. selected marks the dropped row (in copy mode only the
// selected rows keep their tags).
struct Rows {
    std::array<int, kRows> tags{};
    std::array<bool, kRows> selected{};
};

struct Result {
    Memory memory{};
    QStringList comments; // kComments entries, presets 0-98
};

// comments holds the comments of presets 0-98; missing entries count as empty.
Result rewrite(const Rows& rows, bool copy, const Memory& memory, const QStringList& comments);

// The tags the matrix rows carry after the row at from was taken out and put back so that
// it ends at row to (both 0-99), starting from rows in preset order.
std::array<int, kRows> tagsAfterMove(int from, int to);

} // namespace MatrixReorder
