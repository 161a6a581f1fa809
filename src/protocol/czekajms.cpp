#include "czekajms.h"

#include <chrono>
#include <thread>

void CzekajMs(int milisekundy) {
    if (milisekundy <= 0) return;
    // sleep_until on the steady clock is accurate to well under a millisecond here; no spinning.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(milisekundy));
}
