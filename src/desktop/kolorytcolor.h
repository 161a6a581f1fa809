#pragma once
// Colours as the settings and the desktop files store them: $00BBGGRR numbers, system colours
// negative. They are kept that way everywhere and turned into a QColor only to paint.

#include <QColor>
#include <cstdint>

namespace KoloryTColor {
inline constexpr int32_t clYellow = 0x0000FFFF;
inline constexpr int32_t clRed = 0x000000FF;
inline constexpr int32_t clLime = 0x0000FF00;
inline constexpr int32_t clNavy = 0x00800000;
inline constexpr int32_t clGray = 0x00808080;
inline constexpr int32_t clGreen = 0x00008000;
inline constexpr int32_t clWhite = 0x00FFFFFF;
}  // namespace KoloryTColor

// The colour to paint with; a system colour takes the matching colour of the application's palette.
QColor KolorDoMalowania(int32_t kolor);
