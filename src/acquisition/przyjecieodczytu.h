#pragma once
// The main window's reading intake: every live reading that the polling thread hands over becomes
// alarm, pre-alarm, second-threshold, door and transmission states with their change times, and is
// stored — alarm rows on every change, reading rows at the sensor's recording interval, the signal
// history and the sensor's last state — before the tile and the notification engine hear of it.
//
// Runs on the GUI thread on the main data module's connection. The alarm row and the sensor's last
// state are written in one transaction: a failure writes neither, so the next reading sees the same
// change again and writes the row once.
//
// Stored times are wall-clock times, and in the hour the clock repeats in autumn one wall time names
// two moments. The intake keeps, per sensor, the moments of the change times and of the alarm row it
// wrote last, and measures delays from those while the row still holds their wall times, so no delay
// ends an hour late and no all-clear is taken as recorded. It keeps the moment of the next recording
// time and of the last good reading in the same way, so a sensor records once per interval of real
// time in both passes and a failed read's age is real; a due time it did not write is taken as the
// first of its moments not yet past. In the second pass through that hour a
// sensor whose series has rows at or after the reading's wall minute from the first pass gets no
// reading rows (two passes are never interleaved in one series); the period and the number of
// rows left out (due by the interval and not stored) go to "RaportSystem.txt", one line per sensor.
//
// A reading row, a sensor's state or its signal level that the database refuses (no room to grow, or any
// failure that repeats) is said as an outage is, not once per poll: the first refusal writes one line with the
// engine's words and tells the main window (awariaZapisu), the refusals that follow write nothing, and
// once every sensor that failed has stored again one line gives the failure's length and the main
// window hears the end.

#include "ocenastanow.h"
#include "zapisyodczytu.h"

#include <QDateTime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class TDMbazy;
class Tdmbazy2;
class ZapytanieBazy;

// What the tile refresh gets after a reading.
struct ArgumentyKafelka {
    int nr = 0;
    TDaneQVT d;
    StanyKanalow stany;  // A1, A2, P1, P2, D1, D2
    TCzasyAlarmow czasy;
    int kodBledu = 0;
};

// What the notification engine gets (states that outlasted their delays).
struct ArgumentyPowiadomien {
    int nr = 0;
    StanyTrwale n;  // A1n, A2n, DRZn, TRn, P1n, P2n, D1n, D2n
    QDateTime czasOdczytu;
    TDaneQVT d;
};

// The main window's side of the intake.
struct OtoczeniePrzyjecia {
    std::function<bool()> zamykanie;                              // wychodzenie or trybwychodzenia
    std::function<void()> odczytPaneluRNQ;                        // the open pump-station panel reads
    std::function<void(const ArgumentyKafelka&)> aktualizujPoOdczycie;
    std::function<void(const ArgumentyPowiadomien&)> sprawdzPowiadomienia;
    std::function<void()> odswiezListeAlarmow;
    std::function<void()> odswiezListeCzujnikow;
    std::function<void(int nr, int coIle, const QDateTime& minuta)> oznaczSprawdzone;  // old radio gaps
    std::function<bool()> zapiszSygnal;             // "Zapisywać poziomy sygnału" is checked
    std::function<bool()> staraCentralkaRadiowa;    // "WersjaCentralkiRadiowej" = 0
    // Stores refused (trwa, with the engine's words at the first refusal), and stored again.
    std::function<void(bool trwa, const QString& blad)> awariaZapisu;
};

class PrzyjecieOdczytu {
public:
    PrzyjecieOdczytu(TDMbazy& dm, Tdmbazy2& dm2, OtoczeniePrzyjecia otoczenie);
    ~PrzyjecieOdczytu();

    // The intake of one reading (d by value: the call works on its own copy). Throws CzujnikUsuniety
    // when the sensor's row is gone, BladBazy when the sensor's or controller's row cannot be read;
    // failed writes do not stop the call.
    void ZapiszDoBazyOstatniOdczyt(int nr, TDaneQVT d, int kodBledu);

private:
    // What an alarm row tells the next reading.
    struct PoprzedniWiersz {
        QDateTime czas;
        int drzwi = 0;
        bool czysty = true;  // no alarm, door or transmission failure
    };
    // Readings of the repeated hour's second pass left without a row, per sensor.
    struct Pominiete {
        QDateTime od, do_;
        int ile = 0;
    };

    WierszCzujnikaOdczytu czytajWiersz(int nr);
    // The stored change times that still hold the wall times this process wrote become its moments.
    void przywrocChwileZmian(int nr, TCzasyAlarmow& czasy) const;
    // The latest alarm row before the reading: the stored one latest by wall time, or the one this
    // process wrote last when that is later.
    std::optional<PoprzedniWiersz> poprzedniWiersz(int nr, const QDateTime& czas);
    PoprzednieDrzwi poprzednieDrzwi(int nr, int typ, const QDateTime& czas);
    bool koniecAlarmuDoZapisu(int nr, const QDateTime& czas);
    void zapiszOdczyt(int nr, const WierszCzujnikaOdczytu& w, const TDaneQVT& d);
    // In the second pass through the repeated hour: the series has a row at or after the minute's wall
    // time within that hour (from the first pass).
    bool powtorzonaMinuta(int nr, const QDateTime& minuta);
    void pomin(int nr, const QDateTime& minuta);
    void zglosPominiete(int nr);
    bool zapiszStan(int nr, const WierszCzujnikaOdczytu& w, const TDaneQVT& d, int kodBledu, const StanyKanalow& s,
                    const TCzasyAlarmow& czasy, const std::optional<WierszAlarmu>& wiersz);

    // What is stored of a reading: its row and the sensor's state.
    enum class Zapis { Odczyt, Stan, Sygnal };
    void nieZapisano(Zapis z, int nr, const BladBazy* blad);
    void zapisano(Zapis z, int nr);

    TDMbazy& dm_;
    Tdmbazy2& dm2_;
    OtoczeniePrzyjecia o_;
    std::unique_ptr<ZapytanieBazy> stanyProgow_;  // pre-alarm and second-threshold states, on the edit transaction
    std::unique_ptr<ZapytanieBazy> zapisyGodziny_;  // rows of the repeated hour, on the browse transaction
    std::map<int, TCzasyAlarmow> chwileZmian_;     // the change times last written, as moments
    std::map<int, PoprzedniWiersz> ostatniWiersz_;  // the alarm row last written, at its moment
    std::map<int, Pominiete> pominiete_;
    std::map<int, QDateTime> nastepneRejestracje_;  // NASTEPNA_REJESTRACJA last written, as a moment
    std::map<int, QDateTime> ostatnieOdczyty_;      // DATA_OST_ODCZ last written, as a moment
    std::set<std::pair<Zapis, int>> nieZapisane_;  // refused and not stored since
    QDateTime poczatekAwarii_;                      // the first refusal of those
};
