#pragma once
// Sizes and places the main window's picture, prompt lines, I/O BOX and buttons for the
// window-size level. Sizes are in twips; the screen has 15 twips per pixel.
namespace qb {

inline constexpr int TwipsPerPixel = 15;
inline constexpr int Pixels(int twips) { return twips / TwipsPerPixel; }

} // namespace qb
