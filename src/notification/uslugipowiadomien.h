#pragma once
// Windows of other parts that the notification windows open, each an entry of this table
// (haczyk.h). Until the program's assembly connects an entry it holds the stand-in, which shows
// nothing and changes nothing; a test may assign its own function. The cycle it breaks:
// notification -> the configuration rooms (the SMS settings window of the panels), which stand above
// it.

#include "haczyk.h"
#include "ramkaurzadzenia.h"

#include <QByteArray>
#include <cstdint>

namespace UslugiPowiadomien {
// The SMS settings window of a networked recorder: edits the 512-byte image carried by the answer
// frame of the GSM read (from byte 5), writes it back to the device and stores it; returns when
// closed. plus: the two extra controls of a Pavona PLUS recorder.
extern Haczyk<void(int nrCentrali, const QByteArray& odpowiedz, TParamTrans& t, bool plus, uint8_t adres)>
    PokazPowiadomieniaSMSBezposrednio;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace UslugiPowiadomien
