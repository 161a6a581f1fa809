#pragma once
// Windows of other parts that the notification windows open, each reachable through one replaceable
// entry. Until the part that owns a window is built, its entry holds a stand-in named as such; that
// part, or a test, assigns its own function.

#include "ramkaurzadzenia.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

namespace UslugiPowiadomien {
// The SMS settings window of a networked recorder: edits the 512-byte image carried by the answer
// frame of the GSM read (from byte 5), writes it back to the device and stores it; returns when
// closed. plus: the two extra controls of a Pavona PLUS recorder.
using OknoPowiadomienSMS = std::function<void(int nrCentrali, const QByteArray& odpowiedz, TParamTrans& t, bool plus,
                                              uint8_t adres)>;
extern OknoPowiadomienSMS PokazPowiadomieniaSMSBezposrednio;

// Stand-in until the device configuration windows exist: shows nothing and changes nothing.
void ZastepczeOknoPowiadomienSMS(int nrCentrali, const QByteArray& odpowiedz, TParamTrans& t, bool plus,
                                 uint8_t adres);

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace UslugiPowiadomien
