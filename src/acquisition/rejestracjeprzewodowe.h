#pragma once
// Record downloads of the wired controllers that keep their recordings until a download takes them:
// QVDL cable-bus controllers (8-byte records per sensor), QVSA controllers and FEROX regulators
// (11-byte records), and the KRD recorders (one memory block per channel, nothing to acknowledge).
// Shared by the polling thread and the manual download window; each caller brings its own database
// connection.
//
// Every page is stored in a transaction of its own on that connection and committed before the next
// page is read; the controller is told its records were taken only after every page was read and
// committed whole. A failed page read or commit, or a row of the page the database refused for
// another reason than its key (a reading or an alarm row), withholds the acknowledgement, so the
// records stay in the device and the next download stores them again. There the key of ODCZYTY
// refuses the readings already stored, which are passed over and not counted (FEROX readings are
// replaced: deleted and inserted in the same transaction, counted only when none was there). A KRD
// recorder, never told, keeps its block; the rows of it the database refused are kept in memory for
// the sensor's next download, since its alarm rows are taken only after the newest one stored. A read
// that decides a row's state (the previous or the newest alarm row) that fails ends the download
// with its page rolled back.
//
// Alarm rows are keyed by sensor and time. Two facts of one sensor at one time (a FEROX-70 door event
// and a change of state in the same record) are both kept: the later goes to the next free
// millisecond. A row already stored with the same states and door is the same fact, stored by an
// earlier download of these records (by either reader), and is not written again. A FEROX-70 door
// row carries the sensor's own state of the record before, so it never starts or ends an alarm; a
// door row stored by an earlier version (state 0, or channel 1's state) is the same fact too.
//
// Each page also goes to the family's dump file; the rows do not come from it, so a failed append
// is reported (bladPliku) but neither stops the download nor withholds the acknowledgement: a
// device never acknowledged would fill up over a file the database does not need.

#include "komunikacja.h"
#include "polaczeniebazy.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// Alarm switches and limits of one sensor.
struct ProgiCzujnika {
    int nr = 0;
    int alarmT = 0, alarmH = 0;
    double tMin = 0, tMax = 0, hMin = 0, hMax = 0;
};

// Pauses of the downloads (ms); tests shorten them.
struct PrzerwyRejestracji {
    std::atomic<int> przedStrona{300};
    std::atomic<int> poStronieQVDL{200};
    std::atomic<int> rekordQVDL{10};
    std::atomic<int> rekord{100};
    std::atomic<int> krd{50};
};
PrzerwyRejestracji& PrzerwyPobierania();

// The link of a controller.
struct LaczeSterownika {
    uint8_t adres = 0;
    TParamTrans t{};
    int nrCentralki = 0;
};

// Outcome of one download.
struct WynikPobierania {
    bool kompletne = false;        // every page read and committed (and acknowledged where the family does)
    bool potwierdzone = false;     // the controller was told
    bool bladUrzadzenia = false;   // a page read or the acknowledgement failed
    bool bladBazy = false;         // a commit, a row or a read of a state failed
    bool bladPliku = false;        // a page did not reach the dump file
    int stronPrzeczytanych = 0;
    int zapisanychOdczytow = 0;    // readings newly inserted and committed (none replaced, none there before)
    QDateTime najwczesniejsza;     // earliest time of a newly stored sample
    QString opisBledu;             // the database's words for its first failure
    QString plikDanych;            // the dump file of the family, in the folder "data"
};

class PobieranieRejestracji {
public:
    // baza: the caller's own open connection. wylaczony(nr, czas): whether the sensor's alarms were
    // switched off then. przerwano (may be empty): asked after every page and every KRD row; a stop
    // ends the download there with nothing acknowledged.
    PobieranieRejestracji(PolaczenieBazy& baza, std::function<bool(int, const QDateTime&)> wylaczony,
                          std::function<bool()> przerwano);
    ~PobieranieRejestracji();

    // R = bajty div 8 records of sensor wCentr; an analog module stores its second channel under
    // partner (0: none), whose previous states are its own.
    WynikPobierania QVDL(const LaczeSterownika& l, int wCentr, int bajty, int typ, const ProgiCzujnika& czujnik,
                         int partner, int podzielnik1, int podzielnik2, bool wilgotnosc);
    WynikPobierania QVSA(const LaczeSterownika& l, int bajty, const ProgiCzujnika& czujnik1,
                         const ProgiCzujnika& czujnik2);
    // Three channel sensors (nr 0 where the regulator has none).
    WynikPobierania FEROX02(const LaczeSterownika& l, int bajty, const std::array<ProgiCzujnika, 3>& kanaly);
    WynikPobierania FEROX70(const LaczeSterownika& l, int bajty, const std::array<ProgiCzujnika, 2>& kanaly);
    // The block of channel wCentr (1..8): every row inserted, alarm rows only after the sensor's newest
    // alarm row. The rows the database refused in the sensor's last committed download (an alarm row
    // before a later one stored included) are written again first, by whichever reader comes next.
    // kompletne: read and committed. obraz: the recorder's parameter image when the caller read it
    // already (else it is read first).
    WynikPobierania KRD(const LaczeSterownika& l, int wCentr, const ProgiCzujnika& czujnik,
                        const TFunkcjeKRD* obraz = nullptr);

    // Called after each page is committed with the records it and the pages before covered (QVDL,
    // QVSA, FEROX): the download window's record bar.
    std::function<void(int rekordy)> postep;

private:
    struct Poprzednie {
        bool wczytane = false;
        int t = 0, h = 0, drzwi = 0;
    };
    void poczatekStrony();
    bool zatwierdz();
    bool koniecStrony(WynikPobierania& w, bool& bezBledu, int rekordy);
    // A page's row refused: the page stays unacknowledged.
    void bladWiersza(const BladBazy& e);
    // A read that decides a row's state failed: the page's rows cannot be trusted.
    void bladStanu(const BladBazy& e);
    // The end of a download whose read of a state failed: its page rolled back.
    WynikPobierania& bladOdczytuStanu(WynikPobierania& w);
    void dopiszDoPliku(const QByteArray& strona, const QString& nazwa, WynikPobierania& w);
    // A failure of these reads fails the page (bladStanu).
    Poprzednie poprzedniAlarm(int nr, const QDateTime& czas, bool drzwi);
    QDateTime najnowszyAlarm(int nr);
    // False when the database refused the row for another reason than its key.
    bool dodajOdczyt(int nr, const QDateTime& czas, double t, double h, bool nowy = true);
    void zastapOdczyt(int nr, const QDateTime& czas, double t);
    // A row of ALARMY written at czas or, when other facts of the sensor take it, at the next free
    // millisecond from od on (invalid: czas). formyDrzwi: for a door row, the states an earlier version
    // may have written in it beside t. Gives the millisecond it took or was found in; invalid when it
    // could not be written (the page then fails).
    QDateTime dodajAlarm(int nr, const QDateTime& czas, int t, int h, int drzwi,
                         std::initializer_list<int> formyDrzwi = {}, QDateTime od = {});

    PolaczenieBazy& baza_;
    std::function<bool(int, const QDateTime&)> wylaczony_;
    std::function<bool()> przerwano_;
    std::unique_ptr<TransakcjaBazy> tr_;
    std::unique_ptr<ZapytanieBazy> qDodajOdczyt_, qUsunOdczyt_, qZapiszAlarm_, qPoprzedniAlarm_, qNajnowszyAlarm_,
        qAlarmWChwili_;
    int wstawioneNaStronie_ = 0;
    bool bladWierszaNaStronie_ = false;
    bool bladStanuNaStronie_ = false;
    QString opisBleduNaStronie_;
    QDateTime najwczesniejszaNaStronie_;
};
