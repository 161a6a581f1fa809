#pragma once
// TFkomunikacja: the single device-communication object. Every exchange with a controller, recorder
// or sensor passes through WyslijRamke; the template port ComPort1 holds the settings that each
// exchange copies into a port object of its own.

#include "portszeregowy.h"
#include "ramkaurzadzenia.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

// Communication watchdog object; its period is set here, its body belongs to the polling side.
struct WatekTest {
    std::atomic<int> ilesekund{20};
    std::atomic<qint64> czas_start{0};  // ms since the epoch of the last received byte
};

// Template port: the read time-outs and line settings that each exchange copies.
struct SzablonPortu {
    std::atomic<int> interwalOdczytu{500};
    std::atomic<int> mnoznikOdczytu{1};
    std::atomic<int> stalaOdczytu{2500};
    std::atomic<Parzystosc> parzystosc{Parzystosc::Brak};
    std::atomic<bool> rtsToggle{true};
    std::atomic<int> bityStopu{2};
    UstawieniaPortu kopia() const;
};

class TFkomunikacja : public QObject {
    Q_OBJECT
public:
    explicit TFkomunikacja(QObject* parent = nullptr);
    ~TFkomunikacja() override;

    // One exchange: sends the frame (CRC included) and reads an answer of the expected length.
    KodWynikuKomunikacji WyslijRamke(const QByteArray& ramka, QByteArray& odpowiedz, int oczekiwanaDlugosc,
                                     int& odebrano, const TParamTrans& param, bool bezOdpowiedzi = false);

    // Copies the read time-outs of the settings into ComPort1.
    void UstawParametry();
    void UtworzWatekWatchdoga();

    static QString WezOpisBaudRate(int n);
    static int wezBaudRate(const QString& tekst);
    static QString WezOpisBityStopu(int n);
    static int wezBityStopu(const QString& tekst);

    // Appends one exchange to "trans.txt" when the frame log is on; never throws.
    void ZapiszRamki(const QByteArray& wys, const QByteArray& wyn, int wynik, const QString& protudp, bool isUDP);

    // Stamps the watchdog when bytes were received.
    void ComPort1RxChar();

    // Tests replace the port factory to put failure injection behind the real port.
    void UstawFabrykePortow(FabrykaPortow fabryka);
    // Whole-frame writes with RTS toggled by the driver (the normal case here), or the byte-by-byte
    // path with RTS driven by the program. TransmisjaNT forces the first.
    void UstawPlatformeNT(bool nt) { platformaNT_ = nt; }

    SzablonPortu ComPort1;
    std::unique_ptr<WatekTest> watekWatchdog;
    std::atomic<bool> KoniecPracy{false};
    std::atomic<int> IloscWszystkichRamek{0};
    std::atomic<int> iloscUtraconych{0};
    std::atomic_flag JESTKOMLAN = ATOMIC_FLAG_INIT;  // a network exchange runs

private:
    KodWynikuKomunikacji wyslijSzeregowo(const QByteArray& ramka, QByteArray& odpowiedz, int oczekiwanaDlugosc,
                                         int& odebrano, const TParamTrans& param, bool bezOdpowiedzi);
    // Network path (UDP broadcast); its own unit.
    KodWynikuKomunikacji wyslijSiecia(const QByteArray& ramka, QByteArray& odpowiedz, int oczekiwanaDlugosc,
                                      int& odebrano, const TParamTrans& param, bool bezOdpowiedzi);
    bool transmisjaCalaRamka() const;

    std::atomic<bool> platformaNT_{true};
    std::mutex fabrykaBlokada_;
    FabrykaPortow fabryka_;
    std::mutex logBlokada_;
};

// The program's one communication object (set by its constructor).
extern TFkomunikacja* Fkomunikacja;
