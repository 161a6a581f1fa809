/*
 * Carries one request and its answer over a serial port, or hands the exchange to the network path
 * when the port number is PortSieciowy. Each serial exchange makes a port object from the factory,
 * gives it a copy of the ComPort1 settings, writes the frame, reads and checks the answer, and
 * lets the port go at the end. The frame counters, the watchdog stamp and the log file are shared
 * between exchanges. The log and the factory have locks of their own.
 */
#include "komunikacja.h"

#include "czekajms.h"
#include "folderprogramu.h"
#include "kodowanie.h"
#include "logramek.h"
#include "opisylinii.h"
#include "przerwaniewymiany.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"
#include "zegar.h"

#include <QFile>
#include <QStringList>
#include <array>
#include <thread>

TFkomunikacja* Fkomunikacja = nullptr;

// Loads each atomic field by itself, so a copy made while UstawParametry runs may mix old and new
// time-outs. Once copied, the values stay fixed for that exchange.
UstawieniaPortu SzablonPortu::kopia() const {
    UstawieniaPortu u;
    u.interwalOdczytu = interwalOdczytu;
    u.mnoznikOdczytu = mnoznikOdczytu;
    u.stalaOdczytu = stalaOdczytu;
    u.parzystosc = parzystosc;
    u.rtsToggle = rtsToggle;
    u.bityStopu = bityStopu;
    return u;
}

TFkomunikacja::TFkomunikacja(QObject* parent) : QObject(parent) {
    JESTKOMLAN.clear();
    KoniecPracy = false;
    ComPort1.rtsToggle = platformaNT_ || Ustawienia().TransmisjaNT;
    fabryka_ = [] { return std::make_unique<PortPosix>(); };
    // The newest object becomes the global one.
    Fkomunikacja = this;
}

TFkomunikacja::~TFkomunikacja() {
    // Clears the global pointer only while it still names this object, so destroying an older one
    // does not unhook its successor.
    if (Fkomunikacja == this) Fkomunikacja = nullptr;
}

void TFkomunikacja::UstawFabrykePortow(FabrykaPortow fabryka) {
    std::lock_guard l(fabrykaBlokada_);
    // An empty factory brings back the PortPosix one, so fabryka_ can be called without a test for
    // null.
    fabryka_ = fabryka ? std::move(fabryka) : FabrykaPortow([] { return std::make_unique<PortPosix>(); });
}

// Needed after a change of the settings: exchanges read only ComPort1, and the new time-outs apply
// from the next exchange that copies it.
void TFkomunikacja::UstawParametry() {
    ComPort1.mnoznikOdczytu = Ustawienia().TotalMultipler.load();
    ComPort1.stalaOdczytu = Ustawienia().timeoutStand.load();
    ComPort1.interwalOdczytu = Ustawienia().ReadInterval.load();
}

// Replaces any earlier watchdog object. The period is read once here, and czas_start stays 0 until
// the first bytes arrive.
void TFkomunikacja::UtworzWatekWatchdoga() {
    watekWatchdog = std::make_unique<WatekTest>();
    watekWatchdog->ilesekund = Ustawienia().CzasWatchdog.load();
}

void TFkomunikacja::ComPort1RxChar() {
    if (Ustawienia().Watchdog && watekWatchdog) watekWatchdog->czas_start = Zegar::teraz().toMSecsSinceEpoch();
}

QString TFkomunikacja::WezOpisBaudRate(int n) { return OpisPredkosciLinii(n); }

int TFkomunikacja::wezBaudRate(const QString& tekst) { return NumerPredkosciLinii(tekst); }

QString TFkomunikacja::WezOpisBityStopu(int n) { return OpisBitowStopu(n); }

int TFkomunikacja::wezBityStopu(const QString& tekst) { return NumerBitowStopu(tekst); }

bool TFkomunikacja::transmisjaCalaRamka() const { return platformaNT_ || Ustawienia().TransmisjaNT; }

KodWynikuKomunikacji TFkomunikacja::WyslijRamke(const QByteArray& ramka, QByteArray& odpowiedz, int oczekiwanaDlugosc,
                                                int& odebrano, const TParamTrans& param, bool bezOdpowiedzi) {
    // The exchange works on its own copy, so a change to the caller's record meanwhile cannot
    // alter it halfway.
    const TParamTrans p = param;
    if (p.port == PortSieciowy) return wyslijSiecia(ramka, odpowiedz, oczekiwanaDlugosc, odebrano, p, bezOdpowiedzi);
    return wyslijSzeregowo(ramka, odpowiedz, oczekiwanaDlugosc, odebrano, p, bezOdpowiedzi);
}

KodWynikuKomunikacji TFkomunikacja::wyslijSzeregowo(const QByteArray& ramka, QByteArray& odpowiedz,
                                                    int oczekiwanaDlugosc, int& odebrano, const TParamTrans& p,
                                                    bool bezOdpowiedzi) {
    odpowiedz.clear();
    odebrano = 0;
    if (KoniecPracy || PrzerwanieWymiany::Przerwano()) return Kod::Zamykanie;
    // An exchange that expects an answer must ask for at least 4 bytes; one without an answer may
    // pass any length.
    if (!bezOdpowiedzi && oczekiwanaDlugosc < 4) return Kod::ZlaDlugosc;

    std::unique_ptr<PortSzeregowy> port;
    {
        // The lock covers only the making of the port, not the exchange, so UstawFabrykePortow
        // never waits for a slow device.
        std::lock_guard l(fabrykaBlokada_);
        port = fabryka_();
    }
    UstawieniaPortu u = ComPort1.kopia();
    u.bityStopu = 2;
    u.parzystosc = Parzystosc::Brak;  // the KRD bus may have left the template at mark parity

    const QString urzadzenie = UrzadzeniePortu(p.port);
    const int bodow = PredkoscZIndeksu(p.predkosc);
    // The lock is held until the device is open, so the KRD bus cannot take it again in between.
    // On failure it is released before the 100 ms pause, which would otherwise hold up that bus
    // too.
    std::unique_lock krd = zwolnijPortKRD(urzadzenie);
    if (!port->otworz(urzadzenie, bodow, u)) {
        krd.unlock();
        CzekajMs(100);
        return Kod::BladPortu;
    }
    krd.unlock();

    int wynik = Kod::OK;
    try {
        ++IloscWszystkichRamek;
        // The frame counts as lost from the start and is taken back only at the end on result OK,
        // so a failure on the way needs no counting of its own.
        ++iloscUtraconych;
        // Bytes left over from an earlier exchange would otherwise be read as the start of this
        // answer.
        port->wyczyscBufory();

        int zapisane = 0;
        if (transmisjaCalaRamka()) {
            // A negative result of the write becomes 0, which for a non-empty frame differs from
            // its size and gives NiepelnyZapis.
            zapisane = std::max(0, port->zapisz(ramka));
        } else {
            const int ileSleep = Ustawienia().IleSleep;
            if (ileSleep > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ileSleep));
            port->ustawRTS(true);
            // The limit of 1000 failed attempts is for the whole frame, not for each byte: after
            // 400 failures on one byte, 600 remain for the rest. When it runs out, zapisane stays
            // below the frame size.
            int proby = 0;
            for (char c : ramka) {
                bool wyslany = false;
                while (!wyslany && proby < 1000) {
                    wyslany = port->wyslijZnak(c);
                    if (!wyslany) ++proby;
                }
                if (!wyslany) break;
                ++zapisane;
            }
            // The bytes are only queued; RTS stays up until the last one has left the UART, then
            // for the hold time, or the line turns round in the middle of the frame.
            port->czekajNaWyslanie();
            if (ileSleep > 0) CzekajMs(ileSleep);
            port->ustawRTS(false);
        }
        if (zapisane != ramka.size()) return Kod::NiepelnyZapis;
        if (bezOdpowiedzi) return Kod::OK;

        // The range test comes first because the port number is the index into UjemneOffsety.
        const bool zeroNaPoczatku = p.port >= 0 && p.port < 16 && Ustawienia().UjemneOffsety[p.port];
        QByteArray odczyt;
        try {
            if (zeroNaPoczatku) {
                // On such a port one byte more is requested, to make room for a zero before the
                // answer. With 77 bytes expected, 78 are read, and the first is dropped only if
                // all 78 came and it is zero; otherwise the bytes go to the check as they are.
                odczyt = port->czytaj(oczekiwanaDlugosc + 1);
                if (odczyt.size() == oczekiwanaDlugosc + 1 && odczyt[0] == '\0') odczyt.remove(0, 1);
            } else {
                CzekajMs(1);
                odczyt = port->czytaj(oczekiwanaDlugosc);
            }
        } catch (const std::exception&) {
            // A failed read counts as an empty answer and is judged by SprawdzOdpowiedz; without
            // this inner catch it would end as BladPortu after another pause.
            odczyt.clear();
        }
        if (!odczyt.isEmpty()) ComPort1RxChar();
        odpowiedz = odczyt;
        odebrano = odczyt.size();
        wynik = SprawdzOdpowiedz(ramka, odpowiedz, oczekiwanaDlugosc);
        // A wait given up for a stop is no silence of the device.
        if (odczyt.isEmpty() && PrzerwanieWymiany::Przerwano()) wynik = Kod::Zamykanie;
    } catch (const std::exception&) {
        CzekajMs(100);
        wynik = Kod::BladPortu;
    }
    if (wynik == Kod::OK) --iloscUtraconych;
    ZapiszRamki(ramka, odpowiedz, wynik, QString(), false);
    return wynik;
}

void TFkomunikacja::ZapiszRamki(const QByteArray& wys, const QByteArray& wyn, int wynik, const QString& protudp,
                                bool isUDP) {
    if (!Wspolne::LogRamek) return;
    try {
        const QStringList linie = LinieLoguRamki(wys, wyn, wynik, protudp, isUDP);
        // The lines are made before the lock is taken; the lock then keeps entries of parallel
        // serial and network exchanges from mixing in the file.
        std::lock_guard l(logBlokada_);
        QFile f(FolderProgramu::plik(QStringLiteral("trans.txt")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        f.write(Kodowanie::naCp1250(linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    } catch (...) {
        // the log never affects an exchange
    }
}
