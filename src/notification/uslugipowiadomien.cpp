#include "uslugipowiadomien.h"

namespace UslugiPowiadomien {
OknoPowiadomienSMS PokazPowiadomieniaSMSBezposrednio = ZastepczeOknoPowiadomienSMS;

void ZastepczeOknoPowiadomienSMS(int, const QByteArray&, TParamTrans&, bool, uint8_t) {}

void PrzywrocDomyslne() { PokazPowiadomieniaSMSBezposrednio = ZastepczeOknoPowiadomienSMS; }
}  // namespace UslugiPowiadomien
