#pragma once
// The check of the controllers' clocks, the scheduler's duty before it starts a polling cycle. In
// direct mode the device exchanges (firmware of Omnibloc and PAVONA PLUS, clock read, clock set)
// run on a worker thread, and the scheduler starts no polling cycle until the run has ended; the
// outcome (ROZNICA_CZASU, WERSJA_SOFT, the clock-difference window, the next due time) is applied
// on the GUI thread through the main connection. A network client only reads the stored flags.
// A polling hold stops a run after the controller at hand (Zatrzymaj) and waits for its end
// (CzekajNaKoniec), so no device window shares the line with it; a stopped run keeps the check due.

#include "harmonogram.h"
#include "komunikacja.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

class PolaczenieBazy;

// The clock operations of one controller type; a type without them is not checked.
struct OperacjeCzasu {
    std::function<KodWynikuKomunikacji(QDateTime& czas, uint8_t adres, TParamTrans t)> odczytaj;
    std::function<KodWynikuKomunikacji(const QDateTime& czas, uint8_t adres, TParamTrans t)> ustaw;
};
// By TYP_CENTRALKI; the real entry points by default.
OperacjeCzasu OperacjeCzasuCentralki(int typ);

class SprawdzanieCzasu : public QObject {
    Q_OBJECT
public:
    // baza: the main data module's connection (GUI thread). pokazRoznice: the clock-difference
    // window (controller, type, address, transmission parameters, the controller's time read).
    SprawdzanieCzasu(Harmonogram& harmonogram, PolaczenieBazy& baza,
                     std::function<void(int, int, int, TParamTrans, const QDateTime&)> pokazRoznice,
                     QObject* rodzic = nullptr);
    ~SprawdzanieCzasu() override;

    // The scheduler's duty (SprawdzCzasWCentralkach). Does nothing while a run is under way.
    void SprawdzCzasWCentralkach();
    bool trwa() const { return trwa_; }
    // Asks a run to end after the controller at hand; what it found by then is applied.
    void Zatrzymaj();
    // Processes this thread's events until the run has ended (its outcome applied); at once when none runs.
    void CzekajNaKoniec();
    // Writes ROZNICA_CZASU of the controller (1 for jest) when zapisz. False when the database does not
    // take it: said in the system log, once per controller until a write of its row is taken again.
    bool RoznicaCzasuWCentralce(int nr_centralki, bool jest, bool zapisz);

    // "dopuszczalnaRoznicaCzasu" (minutes) and "UDPInterface" of the settings.
    std::atomic<int> dopuszczalnaRoznicaCzasu{5};
    QString UDPInterface;
    // Controllers whose window was opened since the last run without a wrong clock.
    QStringList memosprawdzoneCentralki;
    // Run on the GUI thread when a direct-mode run has ended: the rest of the scheduler's pass
    // (by default the scheduler's UruchomCykl).
    std::function<void()> poSprawdzeniu;

private:
    struct Centralka {
        int nr = 0, typ = 0, adres = 0;
        TParamTrans t{};
        uint32_t nrSeryjny = 0, wersja = 0;
        int flaga = 0;
    };
    struct Wynik {
        int nr = 0;
        std::optional<bool> zly;            // empty: nothing to write (clock not read)
        std::optional<uint32_t> wersja;     // a firmware version that differs from the stored one
        bool okno = false;                  // the run ends with this controller's window
        Centralka c;
        QDateTime czasCentralki;
    };
    std::vector<Centralka> aktywne();
    void pracuj(std::vector<Centralka> lista, QStringList memo, int roznica, bool bezUdp);
    // Queued by name from the worker: the event is then made inside Qt, whose hand-over between threads
    // the race checker cannot see, rather than from a functor of ours allocated on the worker.
    Q_INVOKABLE void zakoncz();
    void koniecPrzebiegu(bool bylZly);
    // One write of the controller's row (what it holds, as the log line names it); a refusal is said
    // once per controller, and its end once.
    bool zapiszCentralke(int nr, const QString& co, const QString& sql, const QVariant& wartosc);
    void dalej();

    Harmonogram& h_;
    PolaczenieBazy& baza_;
    std::function<void(int, int, int, TParamTrans, const QDateTime&)> pokazRoznice_;
    std::atomic<bool> trwa_{false};
    std::atomic<bool> zatrzymaj_{false};
    bool przerwany_ = false;  // the run ended on Zatrzymaj: written by the worker, read after it ended
    std::thread watek_;
    std::vector<Wynik> wyniki_;  // written by the worker, read after it ended
    std::set<int> nieZapisane_;  // controllers whose row refused a write (said once)
};
