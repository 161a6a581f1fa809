#pragma once
// The worker of the recordings download window: downloads the records of one controller, or of
// several in turn, through the retrying entry points and stores them through a database connection
// of its own, so the window never touches the main data module's write transaction while it
// processes its messages. Progress, messages and the end reach the window as queued signals.
//
// Stop is an atomic flag: the running download ends after its current page or row with nothing
// acknowledged. Each controller's outcome names what failed: the device (a read or an acknowledgement),
// the database (a commit, a row or a read of a state) or the dump file, with the number of readings
// newly stored (none replaced, none stored before). A dump file that misses a page stops the
// downloads whose rows or counters come from it (Omnibloc, ZQ); the others go on and are acknowledged,
// and their outcome says the file missed pages. In a run over several controllers a controller whose
// device keeps failing is tried a bounded number of times, reported and passed over.

#include "komunikacja.h"

#include <QString>
#include <QThread>
#include <QVector>
#include <atomic>

class TDMwatek;
struct WynikPobierania;

class WatekOdczytuRejestracji : public QThread {
    Q_OBJECT
public:
    // How often a run over several controllers tries one whose first step fails.
    static constexpr int ProbySterownika = 2;

    // BladPliku: the download stopped at a page its dump file did not take; PobraneBezPliku: downloaded
    // whole (acknowledged where the family does), but the dump file missed pages.
    enum class Wynik { Pobrane, BrakKomunikacji, Przerwane, BladBazy, BladPliku, PobraneBezPliku };

    WatekOdczytuRejestracji(QVector<int> centralki, bool wszystkie, QString nazwaBazy, QObject* rodzic = nullptr);
    ~WatekOdczytuRejestracji() override;

    void Zatrzymaj() { stop_ = true; }
    bool Zatrzymany() const { return stop_; }

signals:
    // Sensors: done / in all; records: done / in all (0 in all hides nothing, shows 0).
    void postepCzujnikow(int zrobione, int wszystkie);
    void postepRekordow(int zrobione, int wszystkie);
    // The outcome of one controller, with the readings it newly stored and whether its dump file missed
    // a page (also where the outcome names another failure).
    void wynikCentralki(int nrCentralki, int wynik, int zapisane, bool bladPliku);
    void zakonczono();

protected:
    void run() override;

private:
    Wynik pobierz(TDMwatek& dm, int nrCentralki);
    Wynik pobierzQVDL(TDMwatek& dm, int nrCentralki, uint8_t adres, const TParamTrans& t);
    Wynik pobierzQVSA(TDMwatek& dm, int nrCentralki, uint8_t adres, const TParamTrans& t);
    Wynik pobierzFEROX(TDMwatek& dm, int nrCentralki, uint8_t adres, const TParamTrans& t, bool ferox70);
    Wynik pobierzKRD(TDMwatek& dm, int nrCentralki, uint8_t adres, const TParamTrans& t);
    Wynik pobierzOmnibloc(TDMwatek& dm, int nrCentralki, uint8_t adres, const TParamTrans& t);
    Wynik pobierzZQ(TDMwatek& dm, int nrCentralki, uint8_t adres, const TParamTrans& t, int32_t nrSeryjny);
    Wynik ocen(const WynikPobierania& w);

    QVector<int> centralki_;
    bool wszystkie_;
    QString nazwaBazy_;
    std::atomic<bool> stop_{false};
    // Readings newly stored for the controller in hand, and whether its dump file missed a page.
    int zapisane_ = 0;
    bool bladPliku_ = false;
};
