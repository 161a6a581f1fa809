/*
 * Meets each request for a sensor service window with the message box of niedostepneCzuj(). The
 * two functions that could hand back data, the unit change and the radio counter settings, leave
 * their reference argument as it was and return false.
 */
#include "zastepcze_czujnik.h"

#include "komunikaty.h"

namespace Zastepcze {
namespace {
void niedostepneCzuj() { PokazInfo(QStringLiteral("To okno nie jest dostępne w tej wersji programu.")); }
}  // namespace

bool PokazZmianeJednostki(int32_t&, uint8_t, TParamTrans, int32_t, int32_t, int32_t, int32_t) {
    niedostepneCzuj();
    return false;
}
void PokazUstawienieLicznika(TParamTrans, uint8_t) { niedostepneCzuj(); }
void PokazKonfiguracjeLicznika(TParamTrans, uint8_t, const QByteArray&) { niedostepneCzuj(); }
bool PokazKonfiguracjeLicznikaRadio(TParamTrans, uint8_t, int32_t, TDaneKonfigLicznikRadio&) {
    niedostepneCzuj();
    return false;
}
void PokazChronologizacje(int32_t, int32_t, const QDateTime&, const QDateTime&) { niedostepneCzuj(); }
void PokazSzukanieDziur(int32_t) { niedostepneCzuj(); }
}  // namespace Zastepcze
