#pragma once
// Where the update window draws its logo: fitted inside its box, never enlarged, centred,
// at a whole percentage of its size. Plain logic.

#include <QRect>

namespace LogoFit {

// The rectangle for a picture of w x h in a box of boxWidth x boxHeight; empty when either
// has no area. Fractions are dropped, as everywhere in this drawing.
QRect place(int boxWidth, int boxHeight, int w, int h);

} // namespace LogoFit
