#pragma once
// Settings of the polling thread's recorded-page downloads, written by the main window and read by
// the thread.

#include <atomic>

struct UstawieniaStronWatku {
    std::atomic<int> CoIleCzytacStrony{15};      // minutes between visits of a paged controller
    std::atomic<int> CoIleCzytacFlashRadio{15};  // minutes between visits of a radio sensor's flash
    std::atomic<bool> SaProcesy{false};          // ZigBit process tables are downloaded
    std::atomic<int> przerwaWymianyMs{100};      // pause around each exchange of a paged controller
};
UstawieniaStronWatku& UstawieniaStron();

// The page after strona: the first page (poGorze) after the top of the memory (gora).
int NastepnaStrona(int strona, int gora, int poGorze);
