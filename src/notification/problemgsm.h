#pragma once
// The notice that the GSM modem does not answer: the only e-mail the program sends itself, by SMTP,
// to every address of the system list (sensor 0 of ADRESY_POZIOMY, levels that exist, in level
// order). It obeys the alarm e-mail switch and, like the alarm e-mails, sends nothing while the
// modem switch is on. TLS and the server check as for every e-mail (see smtp.h); the CA file is the
// sender's setting "PlikCAPoczty".

#include "silnikpowiadomien.h"

class TDMbazy;

// Returns the number of messages the server accepted.
int WyslijMailProblemuGSM(TDMbazy& dm, const UstawieniaPowiadomien& u, const TekstyPowiadomien& teksty);

// The notice's texts (Polish letters removed).
QString TematProblemuGSM(const TekstyPowiadomien& teksty, const QDateTime& teraz);
QString TrescProblemuGSM();
