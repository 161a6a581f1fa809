#pragma once
// The program's main data module: the connection to the main database and to the process registry
// ("datalog.gdb"), their browse and edit transactions, the named statements of the catalogue, the
// lookup tables, and the shared writes of sensors, controllers, gaps, pages, alarm switch-off checks,
// the notification register, the workstation heartbeat and the remote configuration image.
//
// One instance lives for the whole run (DMbazy); it is used on the main thread only. Worker threads
// open their own connection on the connection string of IBDatabase1.
//
// New sensors and controllers take a number never given before (numeracja.h); a duplicate-key
// failure (a number written beside the sequence) is retried with a fresh number, so the row is not lost.

#include "numeracja.h"
#include "polaczeniebazy.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One sensor's entry of a radio controller's alarm table: the sensor's number (0 or less: not stored
// yet), its slot in the controller, the switches and limits of its temperature and humidity alarms,
// and the alarm delay in minutes.
struct WpisTabeliAlarmow {
    int nrCzujnika = 0;
    int slot = 0;
    bool alarmT = false, alarmH = false;
    double tMin = 0, tMax = 0, hMin = 0, hMax = 0;
    int czas = 0;
};

// A radio controller's 512-byte alarm table: the entries with an alarm on, newest sensor first (one
// not stored yet before all), while fewer than 504 bytes are built (at most 56), each 9 bytes: the
// slot, the upper and the lower temperature limit in tenths (16 bits, high byte first; 30000 both
// with that alarm off), the upper and the lower humidity limit in whole per cent (200 both when off)
// and the delay (0 goes as 1); the rest 0xFF. Limits are rounded as every value sent to a device is,
// to the nearest with halves to even (8.25 goes as 82); a temperature beyond 16 bits stops at the
// range's end.
QByteArray TabelaAlarmowRadiowej(std::vector<WpisTabeliAlarmow> wpisy);
#include <utility>

class TDMbazy : public QObject {
    Q_OBJECT
public:
    // One row of a lookup table.
    struct WpisSlownika {
        int nr;
        QString opis;
    };

    explicit TDMbazy(QObject* rodzic = nullptr);
    ~TDMbazy() override;

    // The two connections. The browse and edit transactions are those of each connection.
    PolaczenieBazy IBDatabase1;
    PolaczenieBazy IBDatabaseprocesy;
    TransakcjaBazy& IBTransactionBrowse() { return IBDatabase1.przegladanie(); }
    TransakcjaBazy& IBTransactionEdit() { return IBDatabase1.edycja(); }
    TransakcjaBazy& IBTransactionProcesybrowse() { return IBDatabaseprocesy.przegladanie(); }
    TransakcjaBazy& IBTransactionprocesyedit() { return IBDatabaseprocesy.edycja(); }

    // A named statement of this module (case ignored). Throws BladBazy for an unknown name.
    ZapytanieBazy& zapytanie(const QString& nazwa);

    // Lookup tables, filled at creation.
    QVector<WpisSlownika> memTransmisja;
    QVector<WpisSlownika> memTypyCzujnikow;
    QVector<WpisSlownika> memTypyCentralek;
    // Numbers of the sensors created since start-up; the main window reads and empties it.
    QVector<int> memNoweCzujniki;

    void DataModuleCreate();

    // Opening and closing. Results: 0 opened, 1 the server cannot be reached, 2 any other failure
    // (the error is then the one line of "Errorlog.txt").
    int UstawBaze(const QString& nazwa);
    int UstawBazeProces(const QString& nazwa);
    // The engine's words at the last refused open of the main connection; empty once it opened.
    QString OstatniBladOtwarcia() const { return ostatniBladOtwarcia_; }
    // That open met an outage that waiting can mend: the server unreachable, refusing or rejecting the
    // connection, not answering, or the database shut down. Not so a database that is not there, not
    // readable, not a database, or a login refused.
    bool OtwarcieUtracone() const { return otwarcieUtracone_; }
    void ZamknijBaze();
    void ZamknijBazeProcesy();
    // The connection string of the registry for a main connection string: its folder + "datalog.gdb".
    static QString NazwaBazyProcesow(const QString& nazwa);

    // Runs one write in its transaction and commits; false (rolled back) on any error.
    bool WykonajZapis(ZapytanieBazy& q);

    // Sensors and controllers: the number written, or 0 on failure.
    int zapiszCzujnik(const TDaneCzujnika& d);
    int zapiszCentralke(const TDaneCentralka& d);
    // The deletes below give false when the database did not take them all (the caller says so).
    bool usunCzujnik(int nr);
    // The sensor's readings, alarm rows and other rows kept by its number, and its downloaded pages:
    // the STRONY rows and, for a sensor whose pages are its own, its page files once the rows are gone.
    bool KasujDaneCzujnika(int NumerWBazie);
    bool KasujCentralke(int nr);
    bool KasujDaneCentralkiKLEMPOS(int nr_centr);
    void UstawNieaktywneCzujnikiCentr(int nrcentr);
    // False when the row does not take it.
    bool UstawAktywny(int nrcentr, int nr_seryjny, bool nowyKlempos);
    // The row of the controller's sensor at that place (its serial number for a new KLEMPOS), -1
    // without one; nothing when the rows cannot be read (the reason in blad), since a new row then
    // might duplicate a stored one.
    std::optional<int> JestCzujnikOTakimNumerze(int nr_centralki, int nrWcentr, bool nowyKlempos, QString* blad = nullptr);
    bool jestUrzadzenieOTakimAdresie(int adres, int nr);
    // A bus address above every stored one below the parking range (at least 2); nothing when the
    // rows cannot be read (the reason in blad): an address guessed then might clash on the bus.
    std::optional<int> WezWolnyAdresRS(QString* blad = nullptr);

    // Alarms and switch-offs.
    bool SprawdzCzyZapisacKoniecAlarmu(const QDateTime& czas, int nr);
    bool SprawdzPlanowaneWylaczeniaCzuj(int id_czuj, const QDateTime& cz);
    // False when the row was not written (the notification goes on; a reader of the register then
    // lacks it).
    bool DopiszDoRejestruPowiadomien(int nr_czuj, int typ, const QString& adresat, int poziom, int status);

    // Heartbeat of this workstation in the process registry; true when a close is requested.
    bool CzyJestOptymalizacja(int& postep);

    // Pages and controller memory.
    void ZapiszStroneWadliwa(int strona_wadliwa, qint64 wCentr);
    // A controller's four memory areas (a radio controller's routing pages, a Klempos controller's
    // sensor records), one character per byte. Reading gives false, the texts unchanged, when the
    // controller has no stored row; writing replaces the row and gives false when nothing was stored.
    bool OdczytajBazyDaneCentr(int nr_centr, QString& o0, QString& o1, QString& o2, QString& o3);
    bool ZapiszDoBazyDaneCentr(int nr_centr, const QString& o0, const QString& o1, const QString& o2,
                               const QString& o3);
    // The same from the areas' bytes as read from or written to the device.
    bool ZapiszDoBazyDaneCentr(int nr_centr, const std::array<QByteArray, 4>& obszary);
    bool ZapiszDoBazyObszarCzujnikowRad(int nr_centr, const QString& obszar);

    // Radio controller's alarm table (see TabelaAlarmowRadiowej) from the stored rows of its attached
    // sensors with an alarm on; nothing when the rows cannot be read (the reason in blad), since a
    // table built from part of them would wipe the other sensors' limits in the controller.
    std::optional<QByteArray> TabelaAlarmowCentralkiRadiowej(int nr_centr, QString* blad = nullptr);
    // Those rows' entries, newest sensor first; nothing when they cannot be read.
    std::optional<std::vector<WpisTabeliAlarmow>> WpisyTabeliAlarmow(int nr_centr, QString* blad = nullptr);
    // Sends the table built from the stored rows; with the rows or the controller's row unreadable
    // nothing is sent and the box says so.
    void WyslijUstawieniaAlarmowCentralkiRadiowej(int nr_centr);
    // Sends the table to the controller (bus address, port, speed index); returns the device result.
    // Connected by the device layer; while nothing is connected the send fails with result 1.
    using WysylkaTabeliAlarmow = std::function<int(int adres, int port, int predkosc, const QByteArray& tabela)>;
    static void UstawWysylkeTabeliAlarmow(WysylkaTabeliAlarmow wysylka);

    // ZQ recorders: a row for each channel the recorder has (added where missing) with the recorder's
    // settings. False, with the first reason in blad, when a row could not be read or written: a slot
    // whose rows cannot be read gets no new row, for it may have one already.
    bool sprawdzCzujnikiZQ(const TKonfigZQ& konfig, const TFunkcjeZQ& funkcje, int numerWBazie, int port, int pred,
                           int adres, QString* blad = nullptr);
    // False when the row does not take the settings (a slot without settings of its own: true).
    bool ZmienUstawieniaCzujnikaZQ(int nr, int wcentr, const TFunkcjeZQ& funkcje);

    // Remote configuration image of a networked recorder: 96 slots of 64 bytes (slotremote.h). With
    // odmowa, the first sensor whose slot cannot hold one of its settings is named there.
    QByteArray ObrazRemoteKonfig(int id, QString* odmowa = nullptr);
    // Writes the image to the outbox; empty, or, with nothing written, the text naming the sensor and
    // the setting its slot cannot hold, or the file and the reason it could not be written.
    QString WystawRemoteKonfig(int id);

    bool ResetujDziury(int nr_czujnika);
    bool ZwiekszLicznikDziury(int nr_czujnika, const QDateTime& DataDziury, int ile);
    void TworzBazePom(const QDateTime& od_daty, const QDateTime& do_daty, int skok);

    // Makes this module the reader of a sensor's stored last values for the device entry points on
    // the main thread. The destructor disconnects it.
    void PodlaczOstatnieWartosci();

signals:
    // ZQ channel rows were created or changed: the tiles refresh their activity.
    void UstawAktywnosc();

private:
    // Inserts a row under a new number of its kind; `zapis` sets the parameters of `q` for the number.
    // Retries with a fresh number on a duplicate key. Returns the number written or 0.
    int wstawZNowymKluczem(Numeracja rodzaj, ZapytanieBazy& q, const std::function<void(int)>& zapis);
    // The same keyed "largest plus one": `maks` gives the largest number (alias maks).
    int wstawZNowymKluczem(ZapytanieBazy& maks, ZapytanieBazy& q, const std::function<void(int)>& zapis);
    int wstawZNowymKluczem(const std::function<int()>& numer, ZapytanieBazy& q, const std::function<void(int)>& zapis);
    int otworzPolaczenie(PolaczenieBazy& baza, const QString& nazwa);

    std::map<QString, std::unique_ptr<ZapytanieBazy>> zapytania_;
    bool podlaczonyDoOdczytow_ = false;
    QString ostatniBladOtwarcia_;
    bool otwarcieUtracone_ = false;
};

// The program's instance (created by the start-up block).
extern TDMbazy* DMbazy;

// The alarm table of radio controller nr_centr with one sensor's entry as given instead of its stored
// row: the table the controller must hold once that sensor's new limits are stored (the other sensors
// from DMbazy); nothing when their rows cannot be read, or while there is no data module.
std::optional<QByteArray> TabelaAlarmowCentralkiRadiowej(int nr_centr, const WpisTabeliAlarmow& zamiast,
                                                         QString* blad = nullptr);
// The box's text when that table could not be read, so nothing was sent: with the reason.
QString TekstTabeliAlarmowNieodczytanej(const QString& powod);

// One write of the given text and parameters on the instance's edit transaction, committed at once;
// false on any failure (rolled back), and while the program has no instance.
bool ZapiszWBazie(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry);

// Records an event of the user at hand in ZDARZENIA (its text cut to the column's 100 characters; a
// moment another event took goes a millisecond later). The action it records is done already: a row
// the database refuses is said in the system log, and the result is false (also without an instance).
bool ZapiszZdarzenie(int id, const QString& opis);

// The duplicate-key failure of an insert (primary or unique key).
bool JestBledemDuplikatu(const BladBazy& blad);
