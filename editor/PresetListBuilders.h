#pragma once
// Readers of amp-modeller preset files and the reference lists made from them. Plain logic
// over bytes (Qt Core), no state; every read stays inside the data it is given.
//
// V-AMP and Bass V-AMP SysEx files: byte 5 is 13 hex for a Bass V-AMP, byte 7 the number of
// preset records, byte 8 the length of one record; record k starts at 9 + k * length and holds
// the preset's 16-byte name at +32 (V-AMP) or +40 (Bass V-AMP).
// Line 6 PODxt bundles (.l6b): every "L6PAPINF" marks a preset, whose name is read from every
// second byte from 21 bytes after the marker's start up to a zero byte.
//
// The lists are reference lists of programs (see ReferenceList.h), UTF-8, one line a preset.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace PresetListBuilders {

enum class VampKind { VAmp = 1, BassVAmp = 2 };

// The largest V-AMP file: its header, the most records (255) of the longest length (255 bytes)
// and the closing F7.
inline constexpr qint64 kLargestVampFile = 9 + 255 * 255 + 1;
// The largest PODxt bundle read: a bundle of every program of the unit is a few hundred kilobytes.
inline constexpr qint64 kLargestPodxtFile = 4 * 1024 * 1024;

// A V-AMP list always has this many lines, one for each of the unit's programs.
inline constexpr int kVampPrograms = 125;

// Byte 5 decides; a file too short to have one counts as a V-AMP file.
VampKind vampKind(QByteArrayView data);

// The names of the first 125 announced records, in record order, each its 16 bytes unchanged.
// Empty when the file is shorter than its header (9 bytes) or than the records it announces,
// or when a name to be taken does not lie wholly inside the data.
std::optional<std::vector<QByteArray>> readVampNames(QByteArrayView data, VampKind kind);

// 125 lines "n,name"; line n takes the n-th name, and lines past the last name have an empty
// name, so every program of the unit can still be dropped.
QByteArray vampList(const std::vector<QByteArray>& names);

// The names of every marker in the data whose name ends inside the data, in file order; a
// marker followed at once by a zero byte gives an empty name.
std::vector<QByteArray> readPodxtNames(QByteArrayView data);

// Two comment lines, then "n,name,channel" for each name.
QByteArray podxtList(const std::vector<QByteArray>& names);

// The PODxt's channel label of a 0-based program: 0 is 1A, 3 is 1D, 4 is 2A, 127 is 32D.
// Empty for a negative number.
QString calcPODPresetFromNumber(int n);

// A name's bytes as list text: each byte one character of that code, in UTF-8; a control byte
// (00-1F, 7F) or a comma becomes a blank, so a name never splits its line or its columns nor hides
// bytes in it. A name of blanks only is no name: empty.
QByteArray nameText(QByteArrayView name);

// True when at least one of the names is a name as list text (not empty, not blanks only).
bool namesAnything(const std::vector<QByteArray>& names);

} // namespace PresetListBuilders
