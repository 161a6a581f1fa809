#pragma once
// TFkomunikacja: the single device-communication object. Every exchange with a controller, recorder
// or sensor passes through WyslijRamke; the template port ComPort1 holds the settings that each
// exchange copies into a port object of its own.

#include "portszeregowy.h"
#include "ramkaurzadzenia.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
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

    // Network: one UDP exchange through the given local interface address (empty: the system's
    // choice). Returns the checked answer frame, or an empty one (busy, no answer, foreign serial,
    // bad length or CRC).
    QByteArray WyslijUDP(uint32_t numerSeryjny, const QByteArray& ramka, const QString& adresInterfejsu);
    // Broadcast search: fills lista with the serial numbers (decimal) of the recorders that answer.
    bool SzukajUDPPavona2(QStringList& lista);

    // Multi-sector memory read of the networked recorders: a run of consecutive 512-byte sectors,
    // one request per sector, over the serial port or (port -100) the network. On result 0 dane
    // holds the sectors read, 512 bytes each, and odczytano their number.
    KodWynikuKomunikacji OdczytajWiecejSektorCentralkiOmnibloc(QByteArray& dane, int32_t pierwszySektor,
                                                               int32_t ileSektorow, uint8_t adres,
                                                               const TParamTrans& trans, int32_t& odczytano);
    KodWynikuKomunikacji CzytajSektory(QByteArray& dane, uint32_t pierwszySektor, int32_t ileSektorow,
                                       int oczekiwanaDlugosc, const TParamTrans& trans, int32_t& odczytano);
    KodWynikuKomunikacji zapisOdczytRejestracjiLAN(QByteArray& dane, uint32_t pierwszySektor, int32_t ileSektorow,
                                                   const TParamTrans& trans, int32_t& odczytano);

    // Commands of the Pavona networked recorders (one attempt each; out-parameters set on result 0).
    KodWynikuKomunikacji ZapiszETHPavona(const eth_config_t& dane, uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji OdczytajETHPavona(eth_config_t& dane, uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji UruchomPonowniePAVONA(uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji WyslijSMSTestowyPavona(uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji OdczytajStatusLANPavona(int32_t& status, int32_t& typSMS, uint8_t adres,
                                                 const TParamTrans& trans);
    KodWynikuKomunikacji CzytajCzestotliwoscPAVONA(int32_t& czest, int32_t nr_czujnika, uint8_t adres,
                                                   const TParamTrans& trans);
    KodWynikuKomunikacji CzytajNazwePavona(QString& op, uint8_t adres, int32_t nr_seryjny, const TParamTrans& trans);
    KodWynikuKomunikacji WyslijNazweCentraliPavona(const QString& nazwa, uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji WyslijAlarmPavona(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                                           int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2,
                                           int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2,
                                           int32_t opoznienie2, int32_t adresczuj, uint8_t adres,
                                           const TParamTrans& trans);
    KodWynikuKomunikacji WyslijPreAlarmPavona(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                                              int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2,
                                              int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2,
                                              int32_t opoznienie2, int32_t adresczuj, uint8_t adres,
                                              const TParamTrans& trans);
    KodWynikuKomunikacji WyslijDeadAlarmPavona(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                               int32_t taktywne, int32_t haktywne, int32_t opoznienie, int16_t tmax2,
                                               int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2,
                                               int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj,
                                               uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji CzytajAlarmPavona(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin,
                                           int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie, int16_t& tmax2,
                                           int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2,
                                           int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj,
                                           uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji CzytajPreAlarmPavona(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin,
                                              int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie,
                                              int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2,
                                              int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2,
                                              int32_t adresczuj, uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji CzytajDeadAlarmPavona(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin,
                                               int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie,
                                               int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2,
                                               int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2,
                                               int32_t adresczuj, uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji TrybSzukaniaPANID(uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji SprawdzStanSzukaniaPANID(int32_t& stat, uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji UstawWyszukiwaniePavona(uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji KoniecWyszukiwaniePavona(uint8_t adres, const TParamTrans& trans);
    KodWynikuKomunikacji TrybSzukaniaPAVONA(int32_t tryb, uint8_t adres, const TParamTrans& trans);

    // Own bus of the KRD recorders: one command frame (15 bytes, its first two bytes with mark
    // parity) or one data frame (no parity), answered by the frame's check byte and, for a read, the
    // data and their check. The bus keeps its port open between exchanges; an exchange of another
    // kind that needs the same device closes it first.
    KodWynikuKomunikacji WyslijRamkeKRD(const QByteArray& ramka, QByteArray& odpowiedz, int oczekiwanaDlugosc,
                                        int& odebrano, const TParamTrans& param, bool ramkaDanych);
    // Closes the KRD bus's port: after the polling thread, at close, in network-client mode.
    void ZamknijPortKRD();
    bool PortKRDOtwarty() const;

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
    std::unique_ptr<PortSzeregowy> nowyPort();
    // One exchange of a Pavona command: frame out, answer of the given length back.
    KodWynikuKomunikacji komendaPavona(const QByteArray& ramka, int dlugoscOdpowiedzi, const TParamTrans& trans,
                                       QByteArray& odpowiedz);

    // Takes the KRD port's lock and closes that port when it holds the device another exchange is
    // about to open; the caller keeps the lock until its own port is open.
    std::unique_lock<std::mutex> zwolnijPortKRD(const QString& urzadzenie);

    std::atomic<bool> platformaNT_{true};
    mutable std::mutex portKRDBlokada_;
    std::unique_ptr<PortSzeregowy> portKRD_;
    QString urzadzenieKRD_;
    int bodowKRD_ = 0;
    UstawieniaPortu ustawieniaKRD_;
    std::mutex fabrykaBlokada_;
    FabrykaPortow fabryka_;
    std::mutex logBlokada_;
};

// The program's one communication object (set by its constructor).
extern TFkomunikacja* Fkomunikacja;
