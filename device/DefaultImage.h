#pragma once
// The default preset image "BHNewDefault": raw preset records from preset 0 on,
// copied into the memory for a new document.

#include <QByteArray>

namespace DefaultImage {

constexpr const char* kFileName = "BHNewDefault";

// What tools/make_default_image writes: presets 0-98 play program p on PC1 with pedal A
// on controller 7 and pedal B on 11 (0-127), everything else off; preset 99 is all off,
// since it carries the comments link.
QByteArray make();

// A whole image: one record for each of the 100 presets, nothing more or less.
bool isWhole(const QByteArray& image);

// The image from the Resources folder, read at most once per run; empty when it cannot be read or
// is not whole, so no preset is ever made up from a part of it.
QByteArray BHNewDefault();
// How often the file has been read this run (tests), and a fresh start of the once-per-run read.
int readCount();
void resetForTests();

// Copies a whole image into the preset memory. Without one every element of every preset is
// switched off, so the memory shows nothing that neither the image nor the user put there.
void copyIntoMemory(const QByteArray& image);

} // namespace DefaultImage
