#pragma once
// The rows the desktop reads of a sensor and its controller. While tiles are placed (one tile, or a
// whole desktop file) a scope keeps every row it has read, so the placing, the first refresh and the
// fill from the database read each row once; outside such a scope every read asks the database.

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class TFMain;

struct WierszCzujnikaPulpitu {
    int typ = 0;
    QString nazwa;
    int jednTemp = 0, jednWilg = 0;
    int nrCentralki = 0;
    int podlDoCentrali = 0;
    int aktywny = 0;
    int nrStrony = 0, aktualnaStrona = 0;
    int nrWCentralce = 0;
    QDateTime wylaczenieStart, wylaczenieKoniec;
    double ostatniaT = 0, ostatniaH = 0;
    QDateTime dataOstOdczytu;
    // A reading is stored: its value and its time (a sensor that never reported has neither, whatever
    // else its last-value columns hold).
    bool maOdczyt = false;
    int sygnalBateria = 0;
    int czasAlarmu = 0, czasPrealarmu = 0, czasDeadalarmu = 0;
};

struct WierszCentralkiPulpitu {
    int nr = 0;
    int typ = 0;
    QString nazwa;
};

struct PamiecWierszyPulpitu {
    std::map<int, std::optional<WierszCzujnikaPulpitu>> czujniki;
    std::map<int, std::optional<WierszCentralkiPulpitu>> centralki;
    // Planned switch-offs of each sensor at the moment of the placing.
    std::map<int, bool> wylaczenia;
    // Automatic group of each sensor, when read for the whole desktop at once.
    std::optional<std::map<int, int>> grupy;
};

// Opens a scope on the window unless one is open already (the outer scope keeps its rows).
class ZakresWierszyPulpitu {
public:
    explicit ZakresWierszyPulpitu(TFMain& okno);
    ~ZakresWierszyPulpitu();
    ZakresWierszyPulpitu(const ZakresWierszyPulpitu&) = delete;
    ZakresWierszyPulpitu& operator=(const ZakresWierszyPulpitu&) = delete;
    // Reads the automatic groups of every sensor at once.
    void czytajGrupy();

private:
    TFMain& okno_;
    PamiecWierszyPulpitu* wlasna_ = nullptr;
};

// The sensor's row; nothing when it has none. Throws BladBazy.
std::optional<WierszCzujnikaPulpitu> CzytajCzujnikPulpitu(TFMain& okno, int nr);
std::optional<WierszCentralkiPulpitu> CzytajCentralkePulpitu(TFMain& okno, int nr);
// The sensor is switched off now by a planned switch-off. Throws BladBazy.
bool PlanowaneWylaczenieCzujnika(TFMain& okno, int nr, const QDateTime& teraz);
// The number of the automatic group the sensor belongs to, 0 when none. Throws BladBazy.
int GrupaAutomatycznaCzujnika(TFMain& okno, int nr);

// The desktop load's reads from the database, in their order: the user's stored desktop, the
// automatic groups, each placed sensor's row, and then the chart over the tiles. A test cuts the
// server just before one of them.
enum class OdczytBazyPulpitu { Uzytkownik, Grupy, Czujnik, Wykres };
void UstawHakOdczytuPulpitu(std::function<void(OdczytBazyPulpitu)> hak);
void HakOdczytuPulpitu(OdczytBazyPulpitu odczyt);
