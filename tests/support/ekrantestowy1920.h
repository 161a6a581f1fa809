#pragma once
// A full HD screen, 1920 x 1080, for the windows of a test program that includes this header (see
// ekranoffscreen.h): the same windows as on the small laptop of ekrantestowy.h, with more room, and
// their texts must fit there too. A file includes one of the two screen headers, never both.
//
// The (empty) environment registered below keeps the grouping of test files honest: a file that
// includes this header shares its program only with files that include it too.

#include "ekranoffscreen.h"

inline constexpr QSize EkranTestowy{1920, 1080};

namespace ekrantestowy1920 {
class Srodowisko : public ::testing::Environment {};

inline const bool ustawiony = UstawEkranOffscreen(EkranTestowy);
inline ::testing::Environment* const srodowisko = ::testing::AddGlobalTestEnvironment(new Srodowisko);
}  // namespace ekrantestowy1920
