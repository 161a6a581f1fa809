#include "flagiodczytu.h"

#include "odczytsektorow.h"

std::atomic<bool> AutomatycznyOdczytRejestracji{true};

namespace {
// The protocol reads the flag through the pointer registered here (the protocol does not depend on
// this library). Whoever uses the flag links this unit, and with it the registration.
[[maybe_unused]] const bool zarejestrowano = [] {
    UstawFlageOdczytuRejestracji(&AutomatycznyOdczytRejestracji);
    return true;
}();
}  // namespace
