#pragma once
// The screen of a small laptop, 1366 x 768, for the windows of a test program that includes this
// header (see ekranoffscreen.h; ekrantestowy1920.h gives a full HD screen instead).
//
// The (empty) environment registered below keeps the grouping of test files honest: a file that
// includes this header shares its program only with files that include it too.

#include "ekranoffscreen.h"

inline constexpr QSize EkranTestowy{1366, 768};

namespace ekrantestowy {
class Srodowisko : public ::testing::Environment {};

inline const bool ustawiony = UstawEkranOffscreen(EkranTestowy);
inline ::testing::Environment* const srodowisko = ::testing::AddGlobalTestEnvironment(new Srodowisko);
}  // namespace ekrantestowy
