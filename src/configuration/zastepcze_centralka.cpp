/*
 * Answers a request for any of these windows with one and the same message box, shown by
 * niedostepne(). The arguments go unread, so a list, sensor type or TSetupRadio passed by
 * reference comes back as the caller left it. Functions with a result then return -1 or false.
 */
#include "zastepcze_centralka.h"

#include "komunikaty.h"

namespace {
void niedostepne() { PokazInfo(QStringLiteral("To okno nie jest dostępne w tej wersji programu.")); }
}  // namespace

namespace Zastepcze {
int PokazWyszukiwanie(QStringList&, int&, int, int, int, int, int) {
    niedostepne();
    return -1;
}
void PokazOczekiwanie() { niedostepne(); }
void PokazUstawieniaSieciowe(eth_config_t, int, TParamTrans) { niedostepne(); }
void PokazStatusKabla(const QByteArray&) { niedostepne(); }
bool PokazSetupRadia(TSetupRadio&, int, TParamTrans) {
    niedostepne();
    // False tells the caller that setup holds no newly entered settings.
    return false;
}
void PokazAlarmyWCentralce(const QByteArray&, int, bool) { niedostepne(); }
void PokazUstawieniaRNQ(int, int, int, bool, int) { niedostepne(); }
void PokazZadaneFerox(const QByteArray&, TParamTrans, int) { niedostepne(); }
void PokazSterowanieReczne(int, int, TParamTrans) { niedostepne(); }
bool PokazUstawieniaGSMKlempos(const QByteArray&, int, TParamTrans, bool) {
    niedostepne();
    return false;
}
void PokazSchematPolaczen(const QVector<WezelCzujnikaR>&, int) { niedostepne(); }
void PokazSchematZTablicy(const QString&, const QString&, const QString&, int, const QString&) { niedostepne(); }
void PokazDaneDiagnostyczne(int) { niedostepne(); }
void PokazKalibracje(int, int) { niedostepne(); }
}  // namespace Zastepcze
