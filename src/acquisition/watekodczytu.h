#pragma once
// TMyThread: the polling thread. One run either goes once over all active sensors (a cycle) or
// reads one sensor. In direct mode (1) every reading comes from the device through the retrying
// entry points; in network-client mode (2) no device is touched and the thread hands on the state
// another workstation stored. Each reading is handed to the main window's intake on the GUI thread
// while the thread waits. The thread works on the database through a reading store of its own.
//
// Device families join the cycle as their commands exist: the wired QVT, QVTH, counter and QVADC
// sensors, the radio sensors read through their controller, the three-channel recorder, the ZQTV-16
// channel, the RNQ-020 channels and the wired and radio sensors of the Omnibloc and PAVONA PLUS
// recorders are read here; a remote recorder's sensors are handed their stored state. The register
// block of a cable controller and the KRD status run through the hooks of UslugiRodzinOdczytu; a
// family whose commands are not connected is passed over without a hand-over.
//
// The firmware query goes only to the controller types that answer it (SterownikMaWersje), and each
// controller is asked at most once per run: a controller that failed is not asked again for its
// other sensors, and one that answered lends its version to them.

#include "dmwatek.h"
#include "harmonogram.h"
#include "komunikacja.h"
#include "odczytyrejestratorow.h"
#include "rejestracjeprzewodowe.h"
#include "rekordy.h"
#include "stanokna.h"
#include "zapisystron.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QThread>
#include <QDeadlineTimer>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class MostDoOkna;

// One active sensor of a cycle, from its CZUJNIKI row and, when attached, its controller's row.
struct TDaneCzujnikaWatku {
    int typ = 0;
    int adres = 0;
    int numer = 0;
    int port = 0;
    int predkosc = 0;
    int nr_seryjny_centralki = 0;
    int adresRsCzuj = 0;
    double temp = 0;
    double wilg = 0;
    int alarm1 = 0, alarm2 = 0, alarm3 = 0, alarm4 = 0, prealarm1 = 0, prealarm2 = 0;
    bool drzwi = false, drzwi2 = false;
    int Typ_jednostki = 0, Typ_jednostki2 = 0;
    int nr_w_centr = 0;
    uint8_t sygnal_bateria = 0;
    QDateTime ostatni_odczyt;
    QDateTime Czas_dziury;
    int sprawdzone_dziury = 0;
    QDateTime czas_od_ktorego;
    TCzasyAlarmow czasy;  // when each alarm state last changed, as stored in the row
    int czas_trwania_alarmu = 0, czas_zwloki_prealarm = 0, czas_zwloki_deadalarm = 0;
    int alarm1ak = 0, alarm2ak = 0;
    double alarm1min = 0, alarm2min = 0, alarm1max = 0, alarm2max = 0;
    int ostatniastrona = 0;
    int nrCentralki = 0;
    QDateTime dataostatniegoodczytustrony;
    int aktualnaStrona = 0;
    QDateTime koniecStronyFlash;
    bool pokazacDrzwi2 = false, pokazacDrzwi = false;
    int ostatni_blad = 0;
    int ofset1 = 0, ofset2 = 0;
    uint8_t sygnal = 0, bateria = 0;
    uint32_t soft = 0;
    int sygnal_bateria_calosc = 0;  // the whole stored SYGNAL_BATERIA value
};

// Commands of families that are connected by their own units (by default the real commands, see
// odczytyrejestratorow.h). Unset: the family is not read.
struct UslugiRodzinOdczytu {
    // Register block of a cable controller (all its channels) and its decoder per channel; the
    // decoder's result is the sensor's result code.
    std::function<KodWynikuKomunikacji(QByteArray& odp, uint8_t adres, TParamTrans t)> OdczytajRejestryQVDL =
        RejestryKablowej;
    std::function<KodWynikuKomunikacji(int wCentr, TDaneQVT& d, const QByteArray& odp, int typ)> DekodujKablowa =
        DekodujKanalKablowej;
    // Status answer of a KRD recorder on its own bus and its decoder per channel.
    std::function<KodWynikuKomunikacji(QByteArray& odp, uint8_t adres, TParamTrans t)> OdczytajBiezaceKRD =
        BiezaceKRD;
    std::function<KodWynikuKomunikacji(int wCentr, TDaneQVT& d, const QByteArray& odp, int typ)> DekodujKRD =
        DekodujKanalKRD;
};
UslugiRodzinOdczytu& UslugiRodzin();

// Controller types that answer the firmware query: Omnibloc (12) and PAVONA PLUS (14).
inline bool SterownikMaWersje(int typCentralki) { return typCentralki == 12 || typCentralki == 14; }

// Result code handed over for a sensor whose type has no direct read in its configuration.
inline constexpr int KodBrakOdczytuTypu = Kod::BrakOdpowiedzi;

class TMyThread : public QThread, public WatekPrzepytywania {
    Q_OBJECT
public:
    // wszystkie: a whole cycle, else sensor nr only. nazwaBazy: connection string of the main data
    // module. The hand-overs go to odbior through most. The thread is started by the caller.
    TMyThread(bool wszystkie, int TrybPracy, int nr, const QString& nazwaBazy, OdbiorOdczytow& odbior,
              MostDoOkna& most, StanWspolnyOkna& stan);
    ~TMyThread() override;

    // Asks the thread to stop; it cuts the exchange at hand short (przerwaniewymiany.h) and hands
    // nothing of that sensor over.
    void Terminate() override { requestInterruption(); }
    bool Czekaj(unsigned long ms) override {
        return ms == ULONG_MAX ? wait() : wait(QDeadlineTimer(qint64(ms)));
    }

    // Read by the end handler after the run.
    bool bylyRejestracje() const override;
    QDateTime dataStartRejestracji() const override;

    // Starts a thread whose end runs poKoncu on most's thread (the GUI thread) and then frees the
    // thread object.
    static TMyThread* Uruchom(bool wszystkie, int TrybPracy, int nr, const QString& nazwaBazy,
                              OdbiorOdczytow& odbior, MostDoOkna& most, StanWspolnyOkna& stan,
                              std::function<void()> poKoncu);

protected:
    void run() override;

private slots:
    // On the GUI thread after the body: the end handler, then the thread object is freed.
    void poZakonczeniu();

private:
    bool Terminated() const { return isInterruptionRequested(); }
    bool Koniec() const;
    void CzytajWszystkieCzujniki();
    // One sensor of the cycle: its reading, then its due downloads. False when the run is to end.
    bool CzytajCzujnikCyklu(TDaneCzujnikaWatku& r);
    void WczytajListeAktywnych();
    void CzytajBiezacyCzujnik();
    void WczytajDaneCzujnika();
    void WczytajStanZBazy();
    // The stored state of a sensor from its CZUJNIKI row: last values, alarm states and their change
    // times, the three delays, doors, signal and battery, the last result. One reading of the row for
    // the cycle's list and for a single sensor, so both hand the same state on.
    static void StanZWiersza(const ZapytanieBazy& q, TDaneCzujnikaWatku& r);
    // Puts a stored state into the reading handed over (d), the alarm states and the change times.
    void PrzejmijStan(const TDaneCzujnikaWatku& r);
    void Czysc() { ListaAk.clear(); }
    void ZapiszOstatniOdczyt();
    void PokazStanCzujnika();
    void BrakOdczytu();
    void OdczytRNQ020();
    // Wired (24 to 27) and radio (28, 30, 31) sensors of an Omnibloc or PAVONA PLUS recorder.
    void OdczytOmnibloc();
    // Cable controller (cable == true) or KRD recorder: the status answer cached per bus address.
    void OdczytZeStatusuSterownika(bool kablowa);
    void ZapytajOWersje(TDaneCzujnikaWatku& r, int typCentralki);
    // ZQ inputs, Klempo sensors, ZigBit radio sensors and the radio sensors' door lamps (in
    // odczytyrodzin.cpp); a position no frame can carry gives 3 and no exchange.
    void OdczytZQ();
    void OdczytKlempos();
    void OdczytZigBit();
    void DrzwiRadiowe();
    void PozycjaPozaUkladem();
    // QVSA controller channels (9), FEROX 02/50 channels (11) and the FEROX-70 (20): their own unit.
    void OdczytQVSA();
    void OdczytFEROX();
    void OdczytFEROX70();
    // Record downloads of the cable, QVSA, FEROX and KRD controllers (their own unit).
    bool PobieranieRejestracjiDozwolone() const;
    void DecyzjeRejestracji();
    void DecyzjaKablowa(int bajty);
    void DecyzjaQVSA(int bajty);
    void SprawdzRejestracjeFEROX();
    void SprawdzRejestracjeFEROX70();
    void CzytajRejestracjeKRD();
    void KomunikatStatusu(const QString& tekst);
    // Recorded-page downloads (stronywatku.cpp): counters move only after the page is stored.
    void PobierzStrony(TDaneCzujnikaWatku& r);
    // Gap re-reads of old radio controllers (dziurywatku.cpp): the gap chosen while the list is
    // built, and its re-read with the answer stored on the thread's connection.
    void WybierzDziure(TDaneCzujnikaWatku& r, int coIle);
    void UzupelnijDziure(TDaneCzujnikaWatku& r);
    void CzytajStronyFlash(TDaneCzujnikaWatku& r);
    void CzytajStronyVJ(TDaneCzujnikaWatku& r);
    void CzytajStronyCentralki(TDaneCzujnikaWatku& r);
    void ZapiszNumerStronyCentralki();
    bool ZapiszNumerStrony(qint64 klucz);
    void ZmienDateKoncaFlash(qint64 klucz);
    ZapisyStron& Zapisy();
    // Networked recorders (stronysieciowe.cpp): records and sectors; false when a device read or
    // a store failed, which ends the sensor's loop for the cycle.
    void PobierzSieciowe(TDaneCzujnikaWatku& r);
    bool CzytajStronySieciowe(int ostatnia, int aktualna);
    bool CzytajStroneSieciowa(int ostatnia, int aktualna);
    bool CzytajStronySieciowePakiet(int ostatnia, int aktualna);
    // Decodes and stores one 64-byte record; false when its store failed.
    bool ZapiszRekordSieciowy(const QByteArray& rekord, int R, const QString& etykieta);
    // The sensor of a door record by the position rule (its address, and its look-up kind `indeks`
    // from the record's row); 0 when none fits.
    int CzujnikRekorduDrzwi(int adresrs, int indeks);
    std::unique_ptr<ZapisyStron> zapisy_;
    int nr_strony_do_zapisu = 0;
    int aktualna_strona_zapis = 0;
    void PoPobraniu(const WynikPobierania& w);
    ProgiCzujnika ProgiWatku() const;
    void ZapiszZnacznikiRodzin();
    int regAdresQVSA_ = 0;
    bool BylopytanieKabla = false, bylopytanieQVSA = false, bylopytanieKRD = false, bylopytanieFEROX = false;

    // Fields of the sensor in hand.
    uint8_t typ = 0;
    int adres = 0;
    int nr = 0;
    int alarm1 = 0, alarm2 = 0, alarm3 = 0, alarm4 = 0, prealarm1 = 0, prealarm2 = 0;
    int wCentr = 0;
    TParamTrans t{};
    TDaneQVT d;
    int blad = 0;
    bool wszystkie;
    int TrybPracy;
    std::vector<TDaneCzujnikaWatku> ListaAk;
    TCzasyAlarmow czasy;  // of the sensor at hand
    // Status answers per bus address for this run; a failed exchange is remembered too, so the other
    // sensors behind the same address are not asked again in this run.
    struct StatusSterownika {
        QByteArray odp;
        bool nieudany = false;
    };
    std::array<StatusSterownika, 256> FListaOdczytowRejQVDL;
    std::array<StatusSterownika, 256> FListaOdczytowRejKRD;
    // Firmware query of this run per controller number: the version and serial number it answered,
    // or nothing after a failure.
    struct WersjaSterownika {
        uint32_t wersja = 0;
        uint32_t nrSeryjny = 0;
    };
    std::map<int, std::optional<WersjaSterownika>> wersjeWPrzebiegu_;
    int alarm1ak = 0, alarm2ak = 0;
    int Myjednostka1 = 0, Myjednostka2 = 0;
    double alarm1min = 0, alarm2min = 0, alarm1max = 0, alarm2max = 0;
    int ostatni_blad = 0;
    int NR_CENTRALKI = 0;
    std::unique_ptr<TDMwatek> dm;
    QDateTime DataKoncaFlash;
    QDateTime ostatniPoprawny;
    int adresRSCzuj = 0;
    int nr_seryjny_centralki = 0;
    int OfsetTemp = 0, OfsetWilg = 0;
    bool drugik = false;
    QString Nazwa_centralki;
    int Ftyp_centralki = 0;

    mutable std::mutex wynikBlokada_;
    // Held by run() from start to end. QThread::wait() joins through Qt's own primitives, which the
    // race checker cannot see; taking this lock after wait() makes the end of the run visible to
    // whoever then tears the object down.
    std::mutex przebiegBlokada_;
    bool FbylyRejestracje = false;
    QDateTime FDataStartRejestracji;

    std::function<void()> poKoncu_;
    QString nazwaBazy_;
    OdbiorOdczytow& odbior_;
    MostDoOkna& most_;
    StanWspolnyOkna& stan_;
};
