#pragma once
// Unit-level flags of the downloads, shared between the main window and the polling thread.

#include <atomic>

// Automatic recorded-page downloads are allowed; true at start-up. The main window and the device
// windows clear it while they talk to devices; the multi-sector read stops between sectors and the
// polling thread skips downloads while it is false.
extern std::atomic<bool> AutomatycznyOdczytRejestracji;
