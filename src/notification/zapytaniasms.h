#pragma once
// SMS queries: a text starting with p, m or t (any case) followed by part of a sensor's name asks for
// that sensor's last reading. The answer ("Mroznia 2: T: -18,5 H: 60 ( 2.03.2026 07:58:00 )") goes
// back as an ordinary order of the SMS queue, counted against the day's limit like any other.
//
// Only numbers this installation knows get an answer: the lines of "SMSn.txt", the alarm panel's
// number and the phone numbers of the notification addresses (sensor lists and address groups),
// compared in one national form (+48..., 0048... and 48... with nine digits behind are the same
// number). A stranger could otherwise read the readings or use up the SMS that alarms need; such a
// query is logged and deleted unanswered.

#include "kolejkasms.h"

#include <QSet>
#include <QString>
#include <optional>

class TDMbazy;

struct PytanieSMS {
    QString nadawca;   // as the modem gave it
    QString szukany;   // the searched part of a name: Polish letters replaced, upper case
};

// Parses the reply of the read command (the header line "+CMGR: ...", the message text, optionally
// the closing "OK"); nothing when it holds no query.
std::optional<PytanieSMS> ParsujPytanieSMS(const QString& odpowiedz);

// The form numbers are compared in: separators removed, the country prefix 48 dropped; nothing for
// what is not a phone number (an alphanumeric sender).
std::optional<QString> KluczNumeruTelefonu(const QString& numer);

// The answer for the first sensor whose name holds the searched text; nothing when none does.
std::optional<QString> OdpowiedzNaPytanieSMS(TDMbazy& dm, const QString& szukany);

// The numbers that may ask, in the compared form.
QSet<QString> ZnaneNumeryTelefonow(TDMbazy& dm, const QString& numerCentralkiAlarmowej);

// The whole query: parses, checks the sender, finds the sensor, queues the answer. Returns whether
// an answer was queued. Errors are logged, never thrown.
bool AnalizujPytaniePrzezSMS(TDMbazy& dm, KolejkaSMS& kolejka, const QString& odpowiedz,
                             const QString& numerCentralkiAlarmowej = QString());
