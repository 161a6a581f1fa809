/*
 * Loads the protocol settings and the serial port map from the ini file and turns port numbers
 * into device paths. Most settings are atomics and the map has its own mutex, but the two text
 * settings have neither, so loading must be over before exchanges on other threads read them.
 */
#include "ustawieniaprotokolu.h"

#include "folderprogramu.h"
#include "plikini.h"

#include <QMutex>

namespace {
QMutex blokadaPortow;
// Keyed by port number, which is the COM number minus 1.
QMap<int, QString> mapaPortow;
}  // namespace

UstawieniaProtokolu& Ustawienia() {
    static UstawieniaProtokolu u;
    return u;
}

void WczytajUstawieniaProtokolu(const PlikIni& ini) {
    const QString p = QStringLiteral("Parametry");
    UstawieniaProtokolu& u = Ustawienia();
    int ileSleep = ini.czytajInt(p, QStringLiteral("IleSleep"), 5);
    if (ileSleep == 10) ileSleep = 5;  // older installations stored 10, which is too slow
    u.IleSleep = ileSleep;
    u.TransmisjaNT = ini.czytajPrzelacznik(p, QStringLiteral("TransmisjaNT"), false);
    u.ReadInterval = ini.czytajInt(p, QStringLiteral("ReadInterval"), 500);
    u.TotalMultipler = ini.czytajInt(p, QStringLiteral("TotalMultipler"), 2);
    u.timeoutStand = ini.czytajInt(p, QStringLiteral("timeoutStand"), 4000);
    u.Watchdog = ini.czytajPrzelacznik(p, QStringLiteral("Watchdog"), false);
    u.CzasWatchdog = ini.czytajInt(p, QStringLiteral("CzasWatchdog"), 20);
    for (int n = 1; n <= 16; ++n)
        u.UjemneOffsety[n - 1] = ini.czytajPrzelacznik(p, QStringLiteral("COM%1MinusOffset").arg(n), false);
    u.UDPInterface = ini.czytajTekst(p, QStringLiteral("UDPInterface"), QString());
    u.UDPTimeout = ini.czytajInt(p, QStringLiteral("UDPTimeout"), 1);
    u.UDPTimeoutRejestracje = ini.czytajInt(p, QStringLiteral("UDPTimeoutRejestracje"), 20);
    u.AdresRozgloszeniowy =
        ini.czytajTekst(p, QStringLiteral("AdresRozgloszeniowy"), QStringLiteral("255.255.255.255"));
    u.QVSA03BARIGNORE = ini.czytajPrzelacznik(p, QStringLiteral("QVSA03BARIGNORE"), false);

    // Held for the whole reload, so UrzadzeniePortu cannot see a half-filled map. Clearing first
    // drops ports no longer in the file.
    QMutexLocker l(&blokadaPortow);
    mapaPortow.clear();
    for (int n = 1; n <= 80; ++n) {
        const QString urz = ini.czytajTekst(QStringLiteral("Porty"), QStringLiteral("COM%1").arg(n), QString());
        if (!urz.isEmpty()) mapaPortow.insert(n - 1, urz);
    }
}

// Port 2 looks up what key COM3 gave and falls back to /dev/ttyS2.
QString UrzadzeniePortu(int port) {
    QMutexLocker l(&blokadaPortow);
    const auto it = mapaPortow.constFind(port);
    if (it != mapaPortow.constEnd()) return *it;
    return QStringLiteral("/dev/ttyS%1").arg(port);
}

// Replaces an earlier entry for the port and lasts until the next load or WyczyscMapePortow.
void UstawUrzadzeniePortu(int port, const QString& urzadzenie) {
    QMutexLocker l(&blokadaPortow);
    mapaPortow.insert(port, urzadzenie);
}

void WyczyscMapePortow() {
    QMutexLocker l(&blokadaPortow);
    mapaPortow.clear();
}
