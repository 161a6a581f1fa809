#pragma once
// The smallest screen the program is used on, 800 x 600, for the windows of a test program that
// includes this header (see ekranoffscreen.h): what must stay in reach there (the main window's top
// bar and the notification panel) is checked on it. A file includes one of the screen headers, never
// two.
//
// The (empty) environment registered below keeps the grouping of test files honest: a file that
// includes this header shares its program only with files that include it too.

#include "ekranoffscreen.h"

inline constexpr QSize EkranTestowy{800, 600};

namespace ekrantestowy800 {
class Srodowisko : public ::testing::Environment {};

inline const bool ustawiony = UstawEkranOffscreen(EkranTestowy);
inline ::testing::Environment* const srodowisko = ::testing::AddGlobalTestEnvironment(new Srodowisko);
}  // namespace ekrantestowy800
