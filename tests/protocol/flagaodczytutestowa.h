#pragma once
// The downloads flag is owned by the acquisition side, which the protocol's tests do not link: they
// register a flag of their own under the same name.

#include "odczytsektorow.h"

#include <atomic>

inline std::atomic<bool> AutomatycznyOdczytRejestracji{true};
inline const bool flagaOdczytuZarejestrowana = [] {
    UstawFlageOdczytuRejestracji(&AutomatycznyOdczytRejestracji);
    return true;
}();
