#pragma once
// Sensor service windows that are not part of this build yet: each shows that the window is not
// available and changes nothing.

#include "ramkaurzadzenia.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

// Counter settings of a radio pulse counter, exchanged with its configuration window.
struct TDaneKonfigLicznikRadio {
    uint32_t jedn1 = 0;
    uint32_t jedn2 = 0;
    int32_t jednstalejLicz = 1;
    double przel = 1;
    uint32_t jednwys = 2;
};

namespace Zastepcze {
bool PokazZmianeJednostki(int32_t& jednostka, uint8_t adres, TParamTrans trans, int32_t nr_w_centrali,
                          int32_t doCentrali, int32_t typCentrali, int32_t nrSeryjny);
void PokazUstawienieLicznika(TParamTrans trans, uint8_t adres);
void PokazKonfiguracjeLicznika(TParamTrans trans, uint8_t adres, const QByteArray& dane);
bool PokazKonfiguracjeLicznikaRadio(TParamTrans trans, uint8_t adres, int32_t nr_w_centrali,
                                    TDaneKonfigLicznikRadio& dane);
void PokazChronologizacje(int32_t nr_czujnika, int32_t nr_w_centrali, const QDateTime& start,
                          const QDateTime& koniec);
void PokazSzukanieDziur(int32_t nr_czujnika);
}  // namespace Zastepcze
