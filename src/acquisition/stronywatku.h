#pragma once
// Settings of the polling thread's recorded-page downloads, written by the main window and read by
// the thread.

#include <atomic>
#include <functional>

struct UstawieniaStronWatku {
    std::atomic<int> CoIleCzytacStrony{15};      // minutes between visits of a paged controller
    std::atomic<int> CoIleCzytacFlashRadio{15};  // minutes between visits of a radio sensor's flash
    std::atomic<bool> SaProcesy{false};          // ZigBit process tables are downloaded
    std::atomic<int> przerwaWymianyMs{100};      // pause around each exchange of a paged controller
    // Set by the main window before polling starts, called on its thread while the polling thread
    // waits: a networked recorder's download progress (sensor, current record, next record) and
    // its network status (controller, status, notification type).
    std::function<void(int, int, int)> postepRejestracji;
    std::function<void(int, int, int)> statusLan;
};
UstawieniaStronWatku& UstawieniaStron();

// The page after strona: the first page (poGorze) after the top of the memory (gora).
int NastepnaStrona(int strona, int gora, int poGorze);
