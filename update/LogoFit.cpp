/*
 * Fits the logo by shrinking it to one whole percentage, the smaller of the width and height
 * ratios and never above 100, then centring the shrunk size in the box.
 */
#include "update/LogoFit.h"

#include <algorithm>

namespace LogoFit {

QRect place(int boxWidth, int boxHeight, int w, int h)
{
    if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {};
    int pw = 100;
    if (boxWidth < w)
        pw = static_cast<int>(static_cast<double>(boxWidth) / w * 100);
    int ph = 100;
    if (boxHeight < h)
        ph = static_cast<int>(static_cast<double>(boxHeight) / h * 100);
    // A 128x64 picture in a 64x64 box gives pw 50 and ph 100, so the scale is 0.5 and the result
    // is 64x32 at (0, 16).
    const float scale = static_cast<float>(std::min(pw, ph)) / 100.0f;
    const int dw = static_cast<int>(static_cast<float>(w) * scale);
    const int dh = static_cast<int>(static_cast<float>(h) * scale);
    const int x = static_cast<int>((boxWidth - dw) / 2.0);
    const int y = static_cast<int>((boxHeight - dh) / 2.0);
    return {x, y, dw, dh};
}

} // namespace LogoFit
