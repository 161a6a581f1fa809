#pragma once
// The modem settings as the "Konfiguracja GSM" window edits them: the SMS switch, SIM PIN, message
// centre, port, speed and flow control, daily limit, the alarm panel's order and the status SMS
// schedule. The main window hands its values over in this record and reads them back on OK.

#include <QString>

struct TDaneGSM {
    bool wywylacalarmowa = false;
    QString numeralarmowej;
    QString tekstalarmowa = QStringLiteral("OUT1");
    int czasWystawieniaAlarmu = 60;
    bool wysylac = false;
    QString Pin;
    QString numercentrumWiadomosci;
    int port = 0;
    int baudrate = 6;
    int iledzien = 10;
    int sterowanie = 0;
    int Dodac13GSM = 0;
    bool PingujDzialanie = false;
    int PingujOdKtorej = 1;
    int PingujCoIle = 1;
};
