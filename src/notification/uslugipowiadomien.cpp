/*
 * Defines the table's one entry under the same group name that the reset uses to find it.
 */
#include "uslugipowiadomien.h"

namespace UslugiPowiadomien {
Haczyk<void(int, const QByteArray&, TParamTrans&, bool, uint8_t)> PokazPowiadomieniaSMSBezposrednio{
    "UslugiPowiadomien", "PokazPowiadomieniaSMSBezposrednio"};

void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("UslugiPowiadomien")); }
}  // namespace UslugiPowiadomien
