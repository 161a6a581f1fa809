#pragma once
// Settings of the device protocol, read at start-up from "ustawienia.ini" section "Parametry" (and
// the port map of section "Porty") and then only read by the exchanges.

#include <QMap>
#include <QString>
#include <atomic>

class PlikIni;

struct UstawieniaProtokolu {
    std::atomic<int> IleSleep{5};         // ms around the byte-by-byte transmission
    std::atomic<bool> TransmisjaNT{false};  // whole-frame writes on every platform
    std::atomic<int> ReadInterval{500};
    std::atomic<int> TotalMultipler{2};
    std::atomic<int> timeoutStand{4000};
    std::atomic<bool> Watchdog{false};
    std::atomic<int> CzasWatchdog{20};
    std::atomic<bool> UjemneOffsety[16] = {};
    QString UDPInterface;
    std::atomic<int> UDPTimeout{1};              // seconds
    std::atomic<int> UDPTimeoutRejestracje{20};  // units of 10 ms
    QString AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
    // A QVSA evaporator pressure of raw 4 (0.4 bar) or less counts as no value.
    std::atomic<bool> QVSA03BARIGNORE{false};
};

// The one set of protocol settings of the program.
UstawieniaProtokolu& Ustawienia();

// Reads the protocol keys of "ustawienia.ini" into Ustawienia().
void WczytajUstawieniaProtokolu(const PlikIni& ini);

// Device path of serial port "COM" + (port + 1): key "COMn" of section "Porty" when present, else
// /dev/ttyS(n-1). The map is read with the settings; tests may set it directly.
QString UrzadzeniePortu(int port);
void UstawUrzadzeniePortu(int port, const QString& urzadzenie);
void WyczyscMapePortow();
