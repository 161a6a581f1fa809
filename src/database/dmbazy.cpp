/*
 * Holds the program's main database access: opening and closing the two connections, a catalogue
 * of named statements, and the reads and writes of sensors, controllers, alarms, pages and
 * configuration images built on them. Methods fetch a shared statement by name, close it, set its
 * parameters and run it, so two uses of one name must not overlap. Simple writes go through small
 * helpers that turn a BladBazy into false, while deletes that must be complete run in one
 * transaction and remove files only after the commit. New rows get their number from a retry loop
 * that tries again when the key is already taken. The alarm table and the recorder image are built
 * in memory from stored rows and withheld if those rows cannot be read.
 */
#include "dmbazy.h"

#include "blokstartowy.h"
#include "folderprogramu.h"
#include "kluczstron.h"
#include "kodowanie.h"
#include "opisylinii.h"
#include "slotremote.h"
#include "komunikaty.h"
#include "uslugiakwizycji.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"
#include "zapytania.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// May be null: the free functions of this module that use it test it first and report failure
// instead of dereferencing it.
TDMbazy* DMbazy = nullptr;

namespace {
// Firebird: violation of a primary or unique key; attempt to store a duplicate value.
constexpr long bladUnikalnegoKlucza = 335544665;
constexpr long bladDuplikatu = 335544349;
// Tries of a keyed insert before giving up.
constexpr int probyKlucza = 10;

// Guards wysylkaTabeli, which is replaced by UstawWysylkeTabeliAlarmow and copied out before a
// send.
QMutex blokadaWysylki;
TDMbazy::WysylkaTabeliAlarmow wysylkaTabeli;

// A null column reads as zero, so the callers below cannot tell a missing value from a stored 0.
int calkowita(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
double liczba(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// High byte first, and only the low 16 bits are kept, so a negative value goes out in two's
// complement: -50 becomes FF CE.
void dopiszSlowo16BE(QByteArray& b, int v) {
    b.append(static_cast<char>((v >> 8) & 0xFF));
    b.append(static_cast<char>(v & 0xFF));
}

// The main module's reader of a sensor's last stored values: its general statement IBQuery2.
class OstatnieWartosciDMbazy : public ZrodloOstatnichWartosci {
public:
    // Holds a plain reference, so the module must outlive this object's use as the source;
    // ~TDMbazy withdraws it for that reason.
    explicit OstatnieWartosciDMbazy(TDMbazy& dm) : dm_(dm) {}
    std::optional<OstatnieWartosciCzujnika> czytaj(int32_t nr_czujnika) override {
        ZapytanieBazy& q = dm_.zapytanie(QStringLiteral("IBQuery2"));
        // The statement is shared and may still be open, for example after a sensor that was not
        // found, where the method returns before its own close. It is closed before its text
        // changes.
        q.zamknij();
        q.ustawSql(QStringLiteral("select * from czujniki where nr_czujnika=:nr"));
        q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        q.otworz();
        if (q.eof()) return std::nullopt;
        OstatnieWartosciCzujnika w;
        w.OSTATNIA_T = liczba(q.pole(QStringLiteral("OSTATNIA_T")));
        w.OSTATNIA_H = liczba(q.pole(QStringLiteral("OSTATNIA_H")));
        w.sygnal_bateria = calkowita(q.pole(QStringLiteral("SYGNAL_BATERIA")));
        w.DATA_OST_ODCZ = q.pole(QStringLiteral("DATA_OST_ODCZ")).toDateTime();
        q.zamknij();
        return w;
    }
    TDMbazy& dm_;
};
}  // namespace

// Both codes mean that the key is taken, which the insert loops answer with another key; other
// errors end them.
bool JestBledemDuplikatu(const BladBazy& blad) {
    return blad.kodGds() == bladUnikalnegoKlucza || blad.kodGds() == bladDuplikatu;
}

// Builds the statements of this module from the common catalogue and then fills the pick lists.
// Names are stored in upper case, so zapytanie finds them whatever case the caller writes.
TDMbazy::TDMbazy(QObject* rodzic) : QObject(rodzic) {
    for (const DefinicjaZapytania& d : WszystkieZapytania()) {
        if (d.modul != DefinicjaZapytania::Modul::TDMbazy) continue;
        zapytania_[QString::fromLatin1(d.nazwa).toUpper()] =
            UtworzZapytanie(QString::fromLatin1(d.nazwa), IBDatabase1, IBDatabaseprocesy);
    }
    DataModuleCreate();
}

TDMbazy::~TDMbazy() {
    // The registered source refers to this object, so it is withdrawn first, and only if this
    // object had registered one. The statements are then released while the other members still
    // exist.
    if (podlaczonyDoOdczytow_) UstawZrodloOstatnichWartosciGlowne(nullptr);
    zapytania_.clear();
}

ZapytanieBazy& TDMbazy::zapytanie(const QString& nazwa) {
    const auto it = zapytania_.find(nazwa.toUpper());
    // An unknown name is thrown as BladBazy, so callers that already catch database errors handle
    // a misspelt name the same way.
    if (it == zapytania_.end()) throw BladBazy(QStringLiteral("Unknown statement ") + nazwa);
    return *it->second;
}

void TDMbazy::PodlaczOstatnieWartosci() {
    UstawZrodloOstatnichWartosciGlowne(std::make_shared<OstatnieWartosciDMbazy>(*this));
    podlaczonyDoOdczytow_ = true;
}

void TDMbazy::DataModuleCreate() {
    // Each list is cleared before it is filled, so running the method again does not double the
    // entries.
    memTransmisja.clear();
    // The stored speed code is one less than the number the description function takes: code 0
    // gets the text for 1, code 12 the text for 13.
    for (int i = 0; i <= 12; ++i) memTransmisja.append({i, OpisPredkosciLinii(i + 1)});
    // The numbers are the type codes kept with each sensor. They have gaps and are not in numeric
    // order (105 to 108 stand between 14 and 15), so an entry must be found by its number and not
    // by its position in the list.
    static const struct {
        int nr;
        const char* opis;
    } czujniki[] = {{0, ""},
                    {1, "QVT 01"},
                    {2, "QVT 02"},
                    {3, "QVTH 01"},
                    {4, "QVTH 02"},
                    {5, "QVTH-R"},
                    {6, "QVT-R"},
                    {7, "QVTH KLEMPO"},
                    {8, "QVADC"},
                    {9, "QVSA"},
                    {10, "KRD-080"},
                    {11, "FEROX 02/50"},
                    {12, "Kerrowin ZQ"},
                    {13, "Kerrowin ZQ 0/1"},
                    {14, "Kerrowin ZQ 0/1 Out"},
                    {105, "QVTD 01"},
                    {106, "QVTD 02"},
                    {107, "QVTHD 01"},
                    {108, "QVTHD 02"},
                    {15, "RNQ020"},
                    {18, "QVT(H)-R-01"},
                    {19, "Fendral"},
                    {20, "FEROX-70"},
                    {21, "QVCR-VJ"},
                    {22, "ZTW-70"},
                    {23, "VJ-I"},
                    {24, "KLEMPO-T"},
                    {25, "KLEMPO-TH"},
                    {26, "KX-T"},
                    {27, "KX-TH"},
                    {28, "VJ-T(H)"},
                    {29, "Vostrum"},
                    {30, "Pavona PLUS"},
                    {31, "VJOD"}},
      centralki[] = {{0, "QVDL"},          {1, "DOZI-Razav"},  {2, "QVDL MASTER KLEMPOS"},
                     {3, "QVSA"},          {4, "KRD-080"},     {5, "FEROX 02/50"},
                     {6, "Kerrowin ZQ"},   {7, "RNQ020"},      {8, "VIVO-VJ"},
                     {9, "Fendral-03"},    {10, "FEROX-70"},   {11, "ZQTV-16"},
                     {12, "Omnibloc"},     {13, "REMOTE"},     {14, "PAVONA PLUS"}};
    memTypyCzujnikow.clear();
    // The texts are decoded as UTF-8, so this source must stay in that encoding if a name gets a
    // letter beyond ASCII.
    for (const auto& c : czujniki) memTypyCzujnikow.append({c.nr, QString::fromUtf8(c.opis)});
    memTypyCentralek.clear();
    for (const auto& c : centralki) memTypyCentralek.append({c.nr, QString::fromUtf8(c.opis)});
    // Starts empty; zapiszCzujnik adds the numbers of sensors stored since.
    memNoweCzujniki.clear();
}

// ---- opening and closing ----

int TDMbazy::otworzPolaczenie(PolaczenieBazy& baza, const QString& nazwa) {
    // Returns 0 when the connection opened, 1 when the server could not be reached and 2 for other
    // failures. An open connection is closed first, so after a failure the previous database is no
    // longer connected either.
    SladStartu(QStringLiteral("Ustaw bazę START"));
    int wynik = 0;
    try {
        if (baza.otwarte()) baza.zamknij();
        SladStartu(QStringLiteral("OPEN DATABASE START"));
        baza.otworz(nazwa);
        SladStartu(QStringLiteral("OPEN DATABASE KONIEC"));
    } catch (const BladBazy& e) {
        // The two failures are told apart by the English text of the client's message, so a
        // message in another wording counts as 2.
        wynik = e.komunikat().contains(QStringLiteral("Failed to establish a connection")) ? 1 : 2;
        // Only the main database's failure is remembered; the process database shares this method
        // but must not overwrite that state.
        if (&baza == &IBDatabase1) {
            ostatniBladOtwarcia_ = e.komunikat();
            otwarcieUtracone_ = e.utrataPolaczenia();
        }
        if (!Wspolne::TrybArchiwum) {
            // The file holds only the last open error.
            // Kept whole or left as it was; the error itself is said by the caller.
            ZapisCalegoPliku::zapisz(FolderProgramu::plik(QStringLiteral("Errorlog.txt")),
                                     Kodowanie::naCp1250(LiniaLogu(e.komunikat()) + QStringLiteral("\r\n")));
        }
    }
    SladStartu(QStringLiteral("Ustaw bazę KONIEC"));
    // A successful open of the main database clears the remembered error, so the saved text
    // describes the latest attempt.
    if (wynik == 0 && &baza == &IBDatabase1) {
        ostatniBladOtwarcia_.clear();
        otwarcieUtracone_ = false;
    }
    return wynik;
}

int TDMbazy::UstawBaze(const QString& nazwa) {
    const int wynik = otworzPolaczenie(IBDatabase1, nazwa);
    // The shared name changes only after a successful open, so a failed attempt leaves the former
    // name in place.
    if (wynik == 0) Wspolne::NazwaBazy = nazwa;
    return wynik;
}

QString TDMbazy::NazwaBazyProcesow(const QString& nazwa) {
    // Both kinds of slash are accepted and the later one wins; lastIndexOf gives -1 for an absent
    // one, so the maximum is negative only when the name has neither.
    const qsizetype ukosnik = std::max(nazwa.lastIndexOf(QLatin1Char('/')), nazwa.lastIndexOf(QLatin1Char('\\')));
    QString folder;
    if (ukosnik >= 0)
        folder = nazwa.left(ukosnik + 1);
    else if (nazwa.lastIndexOf(QLatin1Char(':')) >= 0)
        folder = nazwa.left(nazwa.lastIndexOf(QLatin1Char(':')) + 1);  // "server:" or "embedded:" alone
    // "server:C:\dane\baza.gdb" gives "server:C:\dane\datalog.gdb", "server:baza" gives
    // "server:datalog.gdb", and a bare "baza.gdb" gives "datalog.gdb".
    return folder + QStringLiteral("datalog.gdb");
}

int TDMbazy::UstawBazeProces(const QString& nazwa) {
    // Archive mode does not open the process database; 0 is returned so that the caller sees no
    // failure.
    if (Wspolne::TrybArchiwum) return 0;
    return otworzPolaczenie(IBDatabaseprocesy, NazwaBazyProcesow(nazwa));
}

void TDMbazy::ZamknijBaze() {
    if (IBDatabase1.otwarte()) IBDatabase1.zamknij();
}

void TDMbazy::ZamknijBazeProcesy() {
    // The removal below needs an open connection, so a closed one ends the method at once.
    if (!IBDatabaseprocesy.otwarte()) return;
    // Takes this station's row, found by its IP, out of the process list that CzyJestOptymalizacja
    // adds it to. A failure is swallowed so that the connection is closed in any case.
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qusunwpis"));
        q.ustawParametr(QStringLiteral("IP"), Wspolne::AdresIP);
        WykonajZapis(q);
    } catch (const BladBazy&) {
    }
    IBDatabaseprocesy.zamknij();
}

// The leading :: selects the free function; without it the method would call itself without end.
bool TDMbazy::WykonajZapis(ZapytanieBazy& q) { return ::WykonajZapis(q); }

bool ZapiszWBazie(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry) {
    // Without the module there is no connection to write to, so the call fails quietly.
    if (!DMbazy) return false;
    try {
        // The statement is local to the call, so this write does not disturb the text or
        // parameters of the catalogue's statements. It still runs on the shared edit transaction.
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), sql);
        for (const auto& [n, w] : parametry) q.ustawParametr(QLatin1String(n), w);
        return WykonajZapis(q);
    } catch (const BladBazy&) {
        return false;
    }
}

bool ZapiszZdarzenie(int id, const QString& opis) {
    if (!DMbazy) return false;
    QString blad;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDodajZdarzenie"));
        q.ustawParametr(QStringLiteral("ID_ZDARZENIA"), id);
        // Cut to 100 characters for the database only; the log line written on failure carries the
        // whole text.
        q.ustawParametr(QStringLiteral("OPIS"), opis.left(100));
        q.ustawParametr(QStringLiteral("NR_USERA"), Wspolne::NrUzytkownika.load());
        QDateTime czas = Zegar::teraz();
        // An event whose time clashes with a stored key is tried again one millisecond later, up
        // to ten times: if 12:00:00.000 and .001 are taken, it is stored at .002.
        for (int proba = 0; proba < 10; ++proba, czas = czas.addMSecs(1)) {
            q.ustawParametr(QStringLiteral("DATA_ZDARZENIA"), czas);
            std::unique_ptr<BladBazy> b;
            if (WykonajZapisZBledem(q, b)) return true;
            blad = b ? b->komunikat() : QString();
            // Another time helps only against a duplicate key. Other failures, or one without an
            // error object, end the loop at once.
            if (!b || !JestBledemDuplikatu(*b)) break;
        }
    } catch (const BladBazy& e) {
        blad = e.komunikat();
    }
    // Reached only when the event was not stored, so it leaves a trace in the system log;
    // simplified() keeps a multi-line database message on one line.
    LogujSystem(QStringLiteral("Nie zapisano zdarzenia %1 (%2) w bazie danych: %3").arg(id).arg(opis, blad.simplified()));
    return false;
}

// ---- sensors and controllers ----

int TDMbazy::wstawZNowymKluczem(ZapytanieBazy& maks, ZapytanieBazy& q, const std::function<void(int)>& zapis) {
    // Numbers by the highest key plus one. An empty table, or a null maximum, counts as 0 and
    // gives the first row number 1. The statement passed as maks must return its result in a
    // column named "maks".
    return wstawZNowymKluczem(
        [&] {
            maks.zamknij();
            maks.otworz();
            const int nr = (maks.eof() ? 0 : calkowita(maks.pole(QStringLiteral("maks")))) + 1;
            // Closed before the insert, and opened anew for each try, so a retry sees a fresh
            // maximum and not the row already fetched.
            maks.zamknij();
            return nr;
        },
        q, zapis);
}

int TDMbazy::wstawZNowymKluczem(Numeracja rodzaj, ZapytanieBazy& q, const std::function<void(int)>& zapis) {
    // The number comes from NowyNumer here; the retry rules are those of the overload below.
    return wstawZNowymKluczem([&] { return NowyNumer(IBDatabase1, rodzaj); }, q, zapis);
}

// The loop shared by the other two overloads: ask for a number, let zapis put it with the other
// values into q, and run the insert. It returns the number stored, or 0 after a failure, so 0
// cannot serve as a real key. If another station stores 42 first, the duplicate error leads to a
// new call of numer.
int TDMbazy::wstawZNowymKluczem(const std::function<int()>& numer, ZapytanieBazy& q, const std::function<void(int)>& zapis) {
    for (int proba = 0; proba < probyKlucza; ++proba) {
        int nr = 0;
        try {
            nr = numer();
            // Called again on each try, so zapis must set every parameter that depends on the
            // number and have no lasting effect of its own.
            zapis(nr);
        } catch (const BladBazy&) {
            return 0;
        }
        std::unique_ptr<BladBazy> blad;
        if (WykonajZapisZBledem(q, blad)) return nr;
        // Only a taken key is worth another try; with other errors a new number would fail in the
        // same way.
        if (!blad || !JestBledemDuplikatu(*blad)) return 0;
    }
    return 0;
}

namespace {
// Used for both insert and edit, so the two statements must know the same parameter names. The
// number is a separate argument because a new sensor still has -1 in d.nr_czujnika.
void ustawParametryCzujnika(ZapytanieBazy& q, const TDaneCzujnika& d, int nr) {
    q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
    q.ustawParametr(QStringLiteral("nazwa"), d.nazwa);
    q.ustawParametr(QStringLiteral("typ_czujnika"), d.typ_czujnika);
    q.ustawParametr(QStringLiteral("predkosc_trans"), d.trans);
    q.ustawParametr(QStringLiteral("nr_portu"), d.port);
    q.ustawParametr(QStringLiteral("coilerejestracja"), d.coilerej);
    q.ustawParametr(QStringLiteral("adresrs485"), d.adresRS);
    q.ustawParametr(QStringLiteral("podldocentrli"), d.DoCentrli);
    q.ustawParametr(QStringLiteral("nr_centralki"), d.Nr_centr);
    q.ustawParametr(QStringLiteral("aktywny"), d.aktywny);
    q.ustawParametr(QStringLiteral("ALARM_H_AKTYWNY"), d.AlarmHA);
    q.ustawParametr(QStringLiteral("ALARM_T_AKTYWNY"), d.AlarmTA);
    q.ustawParametr(QStringLiteral("ALARM_H_MAX"), d.AlarmHmax);
    q.ustawParametr(QStringLiteral("ALARM_H_MIN"), d.AlarmHmin);
    q.ustawParametr(QStringLiteral("ALARM_T_MAX"), d.AlarmTmax);
    q.ustawParametr(QStringLiteral("ALARM_T_MIN"), d.AlarmTmin);
    q.ustawParametr(QStringLiteral("jedn_temp"), d.jedn1);
    q.ustawParametr(QStringLiteral("jedn_wilg"), d.jedn2);
    q.ustawParametr(QStringLiteral("nr_w_centralce"), d.NR_W_CENTRALCE);
    q.ustawParametr(QStringLiteral("CZAS_TRWANIA_ALARMU"), d.czas_trwania_alarmu);
    q.ustawParametr(QStringLiteral("ALARM_DRZWI_AKTYWNY"), d.alarmDrzwiAkt);
}

// The controller's counterpart, again with the number passed apart from the data for the sake of
// new rows.
void ustawParametryCentralki(ZapytanieBazy& q, const TDaneCentralka& d, int nr) {
    q.ustawParametr(QStringLiteral("nr_centralki"), nr);
    q.ustawParametr(QStringLiteral("nazwa"), d.nazwa);
    q.ustawParametr(QStringLiteral("typ_centralki"), d.typ_centralki);
    q.ustawParametr(QStringLiteral("predkosc_trans"), d.trans);
    q.ustawParametr(QStringLiteral("nr_portu"), d.port);
    q.ustawParametr(QStringLiteral("adresrs485"), d.adresRS);
    q.ustawParametr(QStringLiteral("aktywny"), d.aktywny);
    q.ustawParametr(QStringLiteral("nr_seryjny"), d.nr_seryjny);
}
}  // namespace

// A number of -1 means a new sensor, which gets the next free number; other numbers edit the
// existing row. Returns the sensor's number, or 0 when nothing was stored.
int TDMbazy::zapiszCzujnik(const TDaneCzujnika& d) {
    try {
        if (d.nr_czujnika == -1) {
            ZapytanieBazy& q = zapytanie(QStringLiteral("QdodajCzujnik"));
            const int nr = wstawZNowymKluczem(Numeracja::Czujniki, q, [&](int n) {
                ustawParametryCzujnika(q, d, n);
                // Set only on insert: a new sensor's sort position starts equal to its number, and
                // an edit does not send it.
                q.ustawParametr(QStringLiteral("nr_sortowanie"), n);
            });
            // Recorded once the row exists, so the list names no sensor that was not stored.
            if (nr > 0) memNoweCzujniki.append(nr);
            return nr;
        }
        ZapytanieBazy& q = zapytanie(QStringLiteral("qEdytujCzujnik"));
        ustawParametryCzujnika(q, d, d.nr_czujnika);
        return WykonajZapis(q) ? d.nr_czujnika : 0;
    } catch (const BladBazy&) {
        return 0;
    }
}

// Follows the same contract as zapiszCzujnik: -1 adds, another number edits, and 0 reports a
// failure.
int TDMbazy::zapiszCentralke(const TDaneCentralka& d) {
    try {
        if (d.nr_centralki == -1) {
            ZapytanieBazy& q = zapytanie(QStringLiteral("qDodajCentralke"));
            return wstawZNowymKluczem(Numeracja::Centralki, q,
                                      [&](int n) { ustawParametryCentralki(q, d, n); });
        }
        ZapytanieBazy& q = zapytanie(QStringLiteral("qEdytujCentralke"));
        ustawParametryCentralki(q, d, d.nr_centralki);
        return WykonajZapis(q) ? d.nr_centralki : 0;
    } catch (const BladBazy&) {
        return 0;
    }
}

namespace {
// Sets one parameter and runs the write; a failure is only the false result.
bool zapisz(TDMbazy& dm, const QString& nazwa, std::initializer_list<std::pair<const char*, QVariant>> parametry) {
    try {
        // An unknown statement name also ends in the catch, so it looks like a failed write to the
        // caller.
        ZapytanieBazy& q = dm.zapytanie(nazwa);
        for (const auto& [n, w] : parametry) q.ustawParametr(QLatin1String(n), w);
        return dm.WykonajZapis(q);
    } catch (const BladBazy&) {
        return false;
    }
}

// A write through the general edit statement, whose text each use sets.
bool zapiszUniwersalne(TDMbazy& dm, const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry) {
    try {
        ZapytanieBazy& q = dm.zapytanie(QStringLiteral("qUniwersalne"));
        // The previous use left another text here, so each call must supply the whole text before
        // its parameters.
        q.ustawSql(sql);
        for (const auto& [n, w] : parametry) q.ustawParametr(QLatin1String(n), w);
        return dm.WykonajZapis(q);
    } catch (const BladBazy&) {
        return false;
    }
}
}  // namespace

namespace {
// What a sensor keeps in the live tables beyond its readings and alarm history (its counter setting,
// open alarms, notification register, radio door events, planned switch-offs). A calibration that
// used it as the reference keeps its values and names no reference (0: the column admits no null).
void usunZywyStanCzujnika(TransakcjaBazy& t, int nr) {
    for (const char* sql : {"delete from KONFIG_LICZNIK where NR_CZUJNIKA = :NR",
                            "delete from WYSTAPIENIA_ALARMOW where NR_CZUJNIKA = :NR",
                            "delete from REJESTR_POW where NR_CZUJNIKA = :NR",
                            "delete from DRZWI_RADIO where NR_CZUJNIKA = :NR",
                            "delete from WYLACZENIA_PLAN_LOG where NR_CZUJNIKA = :NR",
                            "update WZORCOWANIE set NR_CZUJNIKA_WZORCA = 0 where NR_CZUJNIKA_WZORCA = :NR"}) {
        // Nothing is caught here: an error reaches the caller, whose rollback also undoes the
        // deletes already made.
        ZapytanieBazy q(t, QLatin1String(sql));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.wykonaj();
    }
}

// The sensor's own files beside the program: its chart view settings.
void usunPlikiCzujnika(int nr) { QFile::remove(FolderProgramu::plik(QStringLiteral("wyk%1.wyk").arg(nr))); }

// What a controller keeps under its number beside its sensors' rows: the live state of every one of
// its sensors, its stored routes and GSM settings, and the pages kept under its own key (when it has
// sensors whose pages are the controller's) and under its sensors' keys. Hands back its sensors and
// the page keys, whose files go after the commit.
void usunStanCentralki(TransakcjaBazy& t, int nr, QVector<int>& czujniki, QVector<qint64>& klucze) {
    // Becomes true when at least one sensor is of a type whose pages are kept under the
    // controller's own number.
    bool stronyCentralki = false;
    {
        // This list must be read while the sensor rows still exist, so the caller deletes them
        // only after this function.
        ZapytanieBazy q(t, QStringLiteral("select NR_CZUJNIKA, TYP_CZUJNIKA from czujniki where nr_centralki = :NR"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        for (q.otworz(); !q.eof(); q.nastepny()) {
            czujniki << calkowita(q.pole(0));
            stronyCentralki = stronyCentralki || TypStronCentralki(calkowita(q.pole(1)));
        }
    }
    {
        // Takes the page keys that really occur in the range reserved for this controller's
        // sensors. The lower bound belongs to the range and the upper one does not, and distinct
        // gives each key once however many pages it has.
        ZapytanieBazy q(t, QStringLiteral("select distinct NR_CZUJNIKA from STRONY where NR_CZUJNIKA >= :OD and "
                                          "NR_CZUJNIKA < :DO"));
        q.ustawParametr(QStringLiteral("OD"), PierwszyKluczCentralki(nr));
        q.ustawParametr(QStringLiteral("DO"), OstatniKluczCentralki(nr));
        for (q.otworz(); !q.eof(); q.nastepny()) klucze << q.pole(0).toLongLong();
    }
    // The controller's own number is used as a page key as well, and is added only if such a
    // sensor was found, because the same key also decides which files are deleted later.
    if (stronyCentralki) klucze << qint64(nr);
    for (int c : czujniki) usunZywyStanCzujnika(t, c);
    for (qint64 k : klucze) {
        ZapytanieBazy q(t, QStringLiteral("delete from STRONY where NR_CZUJNIKA = :K"));
        q.ustawParametr(QStringLiteral("K"), k);
        q.wykonaj();
    }
    for (const char* sql : {"delete from MOZGCENTRALKI where NR_CENTRALKI = :NR", "delete from GSM_CENTRALEK where NR_CENTRALKI = :NR"}) {
        ZapytanieBazy q(t, QLatin1String(sql));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.wykonaj();
    }
}
}  // namespace

bool TDMbazy::usunCzujnik(int nr) {
    // One transaction: the sensor row goes with what it keeps in the live tables, or nothing goes.
    TransakcjaBazy& t = IBTransactionEdit();
    try {
        // The edit transaction is shared. Pending work is committed first, so that a rollback
        // below undoes only this deletion.
        if (t.aktywna()) t.commit();
        t.start();
        usunZywyStanCzujnika(t, nr);
        ZapytanieBazy q(t, QStringLiteral("delete from czujniki where nr_czujnika = :NR"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.wykonaj();
        t.commit();
    } catch (const BladBazy&) {
        // Takes back the deletes of the live tables too, so the sensor stays as it was.
        t.wycofajPoBledzie();
        return false;
    }
    // Deleting a file cannot be rolled back, so it waits for the commit.
    usunPlikiCzujnika(nr);
    return true;
}

// Deletes the sensor's readings, alarms, signals, group and calibration rows and pages, but not
// the sensor's own row. These are separate writes: a failed one makes the result false while the
// ones after it are still tried.
bool TDMbazy::KasujDaneCzujnika(int NumerWBazie) {
    bool wszystko = zapisz(*this, QStringLiteral("qKasujDziury"), {{"nr", NumerWBazie}});
    try {
        // The change of the whole sensor is noted before its readings go, on the transaction of
        // the very statement that deletes them.
        ZmianyOdczytow::ZanotujCalosc(zapytanie(QStringLiteral("qKasujOdczyty")).transakcja(), NumerWBazie);
    } catch (const BladBazy&) {
        wszystko = false;
    }
    // The call stands before "&& wszystko" on purpose: the other way round, an earlier failure
    // would skip this delete.
    wszystko = zapisz(*this, QStringLiteral("qKasujOdczyty"), {{"nr", NumerWBazie}}) && wszystko;
    wszystko = zapisz(*this, QStringLiteral("qkasujalarmyczuj"), {{"nr", NumerWBazie}}) && wszystko;
    wszystko = zapisz(*this, QStringLiteral("qKasujSygnaly"), {{"NR_CZUJNIKA", NumerWBazie}}) && wszystko;
    // A table name cannot be a parameter, so it is put into the text; the names come from this
    // fixed list and not from input.
    for (const char* tabela : {"CZUJNIKIWGRUPIE", "OBSZARYAL", "ADRESY_POZIOMY", "WZORCOWANIE"})
        wszystko = zapiszUniwersalne(*this, QStringLiteral("delete from %1 where nr_czujnika = :nr").arg(QLatin1String(tabela)),
                                     {{"nr", NumerWBazie}}) &&
                   wszystko;
    try {
        // The page key is worked out from the sensor's row, so this method has to run before that
        // row is deleted.
        ZapytanieBazy& q = zapytanie(QStringLiteral("qDaneCzujnika"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), NumerWBazie);
        q.otworz();
        // Without the sensor's row there is no controller or position to find pages by, so the
        // result of the deletes above stands.
        if (q.eof()) return wszystko;
        const int wCentr = calkowita(q.pole(QStringLiteral("NR_W_CENTRALCE")));
        const int typ = calkowita(q.pole(QStringLiteral("TYP_CZUJNIKA")));
        const int centralka = calkowita(q.pole(QStringLiteral("NR_CENTRALKI")));
        q.zamknij();
        // Pages of a Klempos sensor are kept under its controller; a sensor with pages of its own
        // under its controller and position. Pages of the other controllers stay with them.
        const qint64 klucz = typ == 7 ? qint64(centralka) : TypStronCzujnika(typ) ? KluczStronCzujnika(centralka, wCentr) : 0;
        // The page files under the sensor's own key go with its rows, once they are committed: a
        // sensor placed at the same position later must not read them back as its own.
        if (wCentr > 0 && klucz > 0) {
            // If the page rows cannot be deleted, the method returns before touching their files,
            // so rows and files stay together.
            if (!zapisz(*this, QStringLiteral("qKasujStrony"), {{"nr", klucz}})) return false;
            // Only pages under the sensor's own key lose their files here; those kept under the
            // controller's number are left alone.
            if (TypStronCzujnika(typ)) UsunPlikiStron(klucz);
        }
    } catch (const BladBazy&) {
        return false;
    }
    return wszystko;
}

bool TDMbazy::KasujCentralke(int nr) {
    // One transaction: a failure half-way leaves the controller and every row of its sensors as they
    // were, never a controller without sensors or readings without their sensor. Everything kept
    // under its number goes with it (routes, GSM settings, pages), so a later controller starts bare;
    // the archive keeps its history.
    TransakcjaBazy& t = IBTransactionEdit();
    // These two lists are filled inside the transaction but used after it, to delete the files.
    QVector<int> wszystkieCzujniki;
    QVector<qint64> kluczeStron;
    try {
        // Work already pending on the shared transaction is committed first and so is not lost if
        // this deletion rolls back.
        if (t.aktywna()) t.commit();
        t.start();
        QVector<int> czujniki;
        {
            ZapytanieBazy q(t, QStringLiteral("select NR_CZUJNIKA from czujniki where nr_centralki = :nr and "
                                              "typ_czujnika <> 29"));
            q.ustawParametr(QStringLiteral("nr"), nr);
            for (q.otworz(); !q.eof(); q.nastepny()) czujniki << calkowita(q.pole(0));
        }
        for (int c : czujniki)
            for (const char* tabela :
                 {"dziury", "odczyty", "czujnikiwgrupie", "obszaryal", "adresy_poziomy", "wzorcowanie", "alarmy"}) {
                ZapytanieBazy q(t, QStringLiteral("delete from %1 where nr_czujnika = :nr").arg(QLatin1String(tabela)));
                q.ustawParametr(QStringLiteral("nr"), c);
                q.wykonaj();
            }
        for (int c : czujniki) ZmianyOdczytow::ZanotujCalosc(t, c);
        // Must come before the loop below, because it reads the controller's sensors from the rows
        // that loop deletes.
        usunStanCentralki(t, nr, wszystkieCzujniki, kluczeStron);
        for (const char* tabela : {"czujniki", "centralki"}) {
            ZapytanieBazy q(t, QStringLiteral("delete from %1 where nr_centralki = :nr").arg(QLatin1String(tabela)));
            q.ustawParametr(QStringLiteral("nr"), nr);
            q.wykonaj();
        }
        t.commit();
    } catch (const BladBazy&) {
        // Nothing has been deleted from disk at this point, so the rollback restores the whole
        // state.
        t.wycofajPoBledzie();
        return false;
    }
    // The rows are committed by now, so the view settings and page files can go without leaving
    // rows that miss them.
    for (int c : wszystkieCzujniki) usunPlikiCzujnika(c);
    for (qint64 k : kluczeStron) UsunPlikiStron(k);
    return true;
}

bool TDMbazy::KasujDaneCentralkiKLEMPOS(int nr_centr) {
    // Stored before the second write so that both are attempted; the result is true only if both
    // succeed.
    const bool strony = zapisz(*this, QStringLiteral("qKasujStrony"), {{"nr", nr_centr}});
    return zapisz(*this, QStringLiteral("qZerujStronyCzujnkaKLEMPOS"), {{"nr", nr_centr}}) && strony;
}

void TDMbazy::UstawNieaktywneCzujnikiCentr(int nrcentr) {
    zapisz(*this, QStringLiteral("qUstawNieaktywneDlaCentralki"), {{"NR_CENTRALKI", nrcentr}});
}

// The second number has two meanings: with nowyKlempos it is compared with the serial number,
// otherwise with the position within the controller.
bool TDMbazy::UstawAktywny(int nrcentr, int nr_seryjny, bool nowyKlempos) {
    if (nowyKlempos)
        return zapiszUniwersalne(*this,
                          QStringLiteral(" update czujniki set aktywny = 1 where  NR_CENTRALKI = :NR_CENTRALKI and "
                                         "NUMER_SERYJNY = :NR_SER"),
                          {{"NR_CENTRALKI", nrcentr}, {"NR_SER", QString::number(nr_seryjny)}});
    return zapisz(*this, QStringLiteral("qUstawAktywny"), {{"NR_CENTRALKI", nrcentr}, {"NR_W_CENTRALCE", nr_seryjny}});
}

// Three outcomes have to be kept apart: the sensor's number, -1 when there is no such sensor, and
// an empty result when the database could not be read. Taking the last for the second would add a
// sensor that already exists. As in UstawAktywny, nrWcentr is a serial number when nowyKlempos is
// set and a position otherwise.
std::optional<int> TDMbazy::JestCzujnikOTakimNumerze(int nr_centralki, int nrWcentr, bool nowyKlempos, QString* blad) {
    try {
        ZapytanieBazy* q;
        if (nowyKlempos) {
            q = &zapytanie(QStringLiteral("quniwBrows"));
            q->zamknij();
            q->ustawSql(QStringLiteral("select * from czujniki where  NR_CENTRALKI = :NR_CENTRALKI and NUMER_SERYJNY = :NR_SER "));
            // The serial number is compared as text, so the number is converted before it is
            // bound.
            q->ustawParametr(QStringLiteral("NR_SER"), QString::number(nrWcentr));
        } else {
            q = &zapytanie(QStringLiteral("qCzujnikWcentralce"));
            q->zamknij();
            q->ustawParametr(QStringLiteral("NR_W_CENTRALCE"), nrWcentr);
        }
        // Both statements name this parameter alike, so it is set once for either branch.
        q->ustawParametr(QStringLiteral("NR_CENTRALKI"), nr_centralki);
        q->otworz();
        const int wynik = q->eof() ? -1 : calkowita(q->pole(QStringLiteral("NR_CZUJNIKA")));
        q->zamknij();
        return wynik;
    } catch (const BladBazy& e) {
        if (blad) *blad = e.komunikat();
        return std::nullopt;
    }
}

// Any row returned for this address and number counts as a match; a read error gives false, the
// same answer as no match.
bool TDMbazy::jestUrzadzenieOTakimAdresie(int adres, int nr) {
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("QUnikalnyAdresU"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("adres"), adres);
        q.ustawParametr(QStringLiteral("nr"), nr);
        q.otworz();
        const bool jest = !q.eof();
        q.zamknij();
        return jest;
    } catch (const BladBazy&) {
        return false;
    }
}

std::optional<int> TDMbazy::WezWolnyAdresRS(QString* blad) {
    // An empty table or a null maximum counts as 0. The column must be named "maks", as for
    // wstawZNowymKluczem.
    auto maks = [this](const char* nazwa) {
        ZapytanieBazy& q = zapytanie(QLatin1String(nazwa));
        q.zamknij();
        q.otworz();
        const int m = q.eof() ? 0 : calkowita(q.pole(QStringLiteral("maks")));
        q.zamknij();
        return m;
    };
    int a = 0;
    try {
        a = maks("qMaxAdresRS") + 1;
        const int b = maks("qMaxAdresRScentralki");
        // Sensors and controllers share one address range, so the result lies above both maxima:
        // with 7 for sensors and 9 for controllers, a is first 8 and then becomes 10.
        if (b >= a) a = b + 1;
    } catch (const BladBazy& e) {
        if (blad) *blad = e.komunikat();
        return std::nullopt;
    }
    // The lowest address handed out is 2: with no devices at all a is 1, which is raised to 2.
    return a <= 1 ? 2 : a;
}

// ---- alarms, switch-offs, register ----

bool TDMbazy::SprawdzCzyZapisacKoniecAlarmu(const QDateTime& czas, int nr) {
    // Decides whether an end-of-alarm row is needed. If the preceding alarm row has zero in all
    // four states, it already is such an end, and the answer is false. With no earlier row, or
    // after a read error, the answer is true, so an end is rather written twice than lost.
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qPoprzedniAlarm"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
        q.ustawParametr(QStringLiteral("czas_alarmu"), czas);
        q.otworz();
        bool wynik = true;
        if (!q.eof())
            wynik = !(liczba(q.pole(QStringLiteral("TEMP"))) == 0 && liczba(q.pole(QStringLiteral("WILGOTNOSC"))) == 0 &&
                      calkowita(q.pole(QStringLiteral("DRZWI"))) == 0 && calkowita(q.pole(QStringLiteral("TRANSMISJA"))) == 0);
        q.zamknij();
        return wynik;
    } catch (const BladBazy&) {
        return true;
    }
}

// Tells whether the sensor is switched off by plan at time cz. Three sources are asked in turn and
// the first match decides: the window set for the sensor itself, the log of past windows, and the
// weekly plan.
bool TDMbazy::SprawdzPlanowaneWylaczeniaCzuj(int id_czuj, const QDateTime& cz) {
    bool wynik = false;
    try {
        // Qt numbers the days from Monday 1, while the plan counts from 0, hence the subtraction.
        const int d = cz.date().dayOfWeek() - 1;  // Monday 0 .. Sunday 6
        ZapytanieBazy& w = zapytanie(QStringLiteral("qWylaczeniaCzuj"));
        w.zamknij();
        w.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
        w.otworz();
        if (!w.eof()) {
            const QDateTime start = w.pole(QStringLiteral("WYLACZENIE_START")).toDateTime();
            const QDateTime koniec = w.pole(QStringLiteral("WYLACZENIE_KONIEC")).toDateTime();
            const QString opis = w.pole(QStringLiteral("OPIS_WYLACZENIE")).toString();
            w.zamknij();
            // Both ends belong to the window, and one without a valid start or end is ignored.
            if (start.isValid() && koniec.isValid() && start <= cz && cz <= koniec) {
                wynik = true;
                // Each window is logged once.
                ZapytanieBazy& jest = zapytanie(QStringLiteral("qJestLogWyl"));
                jest.zamknij();
                jest.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
                // The window's start identifies it in the log, so a window moved to a new start is
                // logged again.
                jest.ustawParametr(QStringLiteral("DATAS"), start);
                jest.otworz();
                const bool zalogowane = !jest.eof();
                jest.zamknij();
                if (!zalogowane)
                    zapisz(*this, QStringLiteral("qDopiszDoLoguWyl"),
                           {{"NR_CZUJNIKA", id_czuj}, {"DATAS", start}, {"DATAE", koniec}, {"OPIS", opis}});
                // The answer does not depend on the logging: a failed entry is ignored, and since
                // the lookup finds nothing, the next call tries again.
                return wynik;
            }
        }
        w.zamknij();
        // The log answers for windows no longer set on the sensor, so an older time inside one
        // still counts as switched off. The same moment is passed as start and end to ask for a
        // window that covers it.
        ZapytanieBazy& log = zapytanie(QStringLiteral("qBylLogWyl"));
        log.zamknij();
        log.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
        log.ustawParametr(QStringLiteral("DATAS"), cz);
        log.ustawParametr(QStringLiteral("DATAE"), cz);
        log.otworz();
        wynik = !log.eof();
        log.zamknij();
        if (wynik) return wynik;
        ZapytanieBazy& plan = zapytanie(QStringLiteral("qWylDlaCzuj"));
        plan.zamknij();
        plan.ustawParametr(QStringLiteral("CZUJ"), id_czuj);
        plan.ustawParametr(QStringLiteral("D1"), d);
        plan.ustawParametr(QStringLiteral("D2"), d);
        const QTime godzina = cz.time();
        // Ends at the first plan entry that covers the moment.
        for (plan.otworz(); !plan.eof() && !wynik; plan.nastepny()) {
            const int dzienS = calkowita(plan.pole(QStringLiteral("DZIENS")));
            const int dzienE = calkowita(plan.pole(QStringLiteral("DZIENE")));
            const QTime od = plan.pole(QStringLiteral("DATAS")).toDateTime().time();
            const QTime doGodz = plan.pole(QStringLiteral("DATAE")).toDateTime().time();
            bool obejmuje = true;
            // The hours bind only on the first and last day of an entry. With Monday 22:00 to
            // Tuesday 06:00, Monday 21:00 is too early and Tuesday 07:00 too late, while Tuesday
            // 05:00 is covered; a day in between would be covered whole.
            if (d == dzienS && godzina < od) obejmuje = false;
            if (d == dzienE && godzina > doGodz) obejmuje = false;
            wynik = obejmuje;
        }
        plan.zamknij();
    } catch (const BladBazy&) {
    }
    // After a database error this returns what was known so far: true if the sensor's own window
    // had already matched and only its logging failed.
    return wynik;
}

bool TDMbazy::DopiszDoRejestruPowiadomien(int nr_czuj, int typ, const QString& adresat, int poziom, int status) {
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qDodajRejPow"));
        // The number is the register's maximum plus one, with the usual retry on a taken key; the
        // zero returned on failure becomes false here.
        return wstawZNowymKluczem(zapytanie(QStringLiteral("qmaksrejestr")), q, [&](int nr) {
            q.ustawParametr(QStringLiteral("NR_WEW"), nr);
            q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr_czuj);
            // Read anew on each try, so the entry carries the time of the attempt that succeeded.
            q.ustawParametr(QStringLiteral("DATA"), Zegar::teraz());
            q.ustawParametr(QStringLiteral("TYP_WPISU"), typ);
            // The recipient is cut to 50 characters before it is bound.
            q.ustawParametr(QStringLiteral("ADRESAT"), adresat.left(50));
            q.ustawParametr(QStringLiteral("POZIOM"), poziom);
            q.ustawParametr(QStringLiteral("STATUS"), status);
        }) != 0;
    } catch (const BladBazy&) {
        return false;
    }
}

// Finds this station's row in the process list by its IP, returns whether closing is requested
// there and hands back the progress. The same row serves as a sign of life, so the method is meant
// to be called repeatedly.
bool TDMbazy::CzyJestOptymalizacja(int& postep) {
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qProcesyMoj"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("IP"), Wspolne::AdresIP);
        q.otworz();
        const QDateTime teraz = Zegar::teraz();
        // On the first call the station has no row yet: one is added, progress is 0 and no closing
        // is requested.
        if (q.eof()) {
            q.zamknij();
            postep = 0;
            ZapytanieBazy& dodaj = zapytanie(QStringLiteral("DodajWpis"));
            wstawZNowymKluczem(zapytanie(QStringLiteral("qmaksnumerpr")), dodaj, [&](int nr) {
                dodaj.ustawParametr(QStringLiteral("NR_WEW"), nr);
                dodaj.ustawParametr(QStringLiteral("IPPROCESU"), Wspolne::AdresIP);
                dodaj.ustawParametr(QStringLiteral("DATAWPISU"), teraz);
            });
            return false;
        }
        const int zamykanie = calkowita(q.pole(QStringLiteral("ZAMYKANIE")));
        const QDateTime wpis = q.pole(QStringLiteral("DATAWPISU")).toDateTime();
        postep = calkowita(q.pole(QStringLiteral("POSTEP")));
        q.zamknij();
        // The time is renewed only when it is invalid or more than two minutes old, so frequent
        // calls do not write each time: an entry of 12:00:00 is left alone at 12:02:00 and renewed
        // a second later.
        if (!wpis.isValid() || teraz > wpis.addSecs(2 * 60))
            zapisz(*this, QStringLiteral("qZmienCzasWpisu"), {{"DATAWPISU", teraz}, {"IP", Wspolne::AdresIP}});
        return zamykanie != 0;
    } catch (const std::exception&) {
        // If the list cannot be read, the program carries on as if no closing were requested.
        return false;
    }
}

// ---- pages and controller memory ----

void TDMbazy::ZapiszStroneWadliwa(int strona_wadliwa, qint64 wCentr) {
    // Any earlier row of the page goes first, so the marker below replaces it and does not clash
    // with it.
    zapisz(*this, QStringLiteral("qUsunStrone"), {{"NR_CZUJNIKA", wCentr}, {"NR_STRONY", strona_wadliwa}});
    // The same zero day serves as start and end, so the page is stored with an empty period, while
    // the download time is real.
    const QDateTime zero = CzasDni::zDni(0);
    zapisz(*this, QStringLiteral("qDodajstrone"),
           {{"NR_CZUJNIKA", wCentr},
            {"NR_STRONY", strona_wadliwa},
            {"CZAS_OD", zero},
            {"CZAS_DO", zero},
            {"DATA_SCIAGNIECIA", Zegar::teraz()}});
}

// When the controller has no row the four texts are left as the caller passed them, so the result
// must be checked before they are used.
bool TDMbazy::OdczytajBazyDaneCentr(int nr_centr, QString& o0, QString& o1, QString& o2, QString& o3) {
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qDaneMozguCentr"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr_centralki"), nr_centr);
        q.otworz();
        if (q.eof()) return false;
        o0 = q.pole(QStringLiteral("OBSZAR0")).toString();
        o1 = q.pole(QStringLiteral("OBSZAR1")).toString();
        o2 = q.pole(QStringLiteral("OBSZAR2")).toString();
        o3 = q.pole(QStringLiteral("OBSZAR3")).toString();
        q.zamknij();
        return true;
    } catch (const BladBazy&) {
        return false;
    }
}

// The row is replaced in a transaction of its own, so that no other write's commit or rollback on
// the shared edit transaction takes the areas along or leaves the controller without a row.
bool TDMbazy::ZapiszDoBazyDaneCentr(int nr_centr, const QString& o0, const QString& o1, const QString& o2,
                                    const QString& o3) {
    try {
        TransakcjaBazy t(IBDatabase1, TransakcjaBazy::Rodzaj::Edycja);
        ZmianyBazy z(t);
        z.wykonaj(QStringLiteral("delete from MOZGCENTRALKI where NR_CENTRALKI = :NR"), {{"NR", nr_centr}});
        z.wykonaj(QStringLiteral("insert into MOZGCENTRALKI (NR_CENTRALKI, OBSZAR0, OBSZAR1, OBSZAR2, OBSZAR3) "
                                 "values (:NR, :O0, :O1, :O2, :O3)"),
                  {{"NR", nr_centr}, {"O0", o0}, {"O1", o1}, {"O2", o2}, {"O3", o3}});
        // The delete and the insert take effect together here; before this point the old row still
        // stands.
        z.zatwierdz();
        return true;
    } catch (const BladBazy&) {
        return false;
    }
}

bool TDMbazy::ZapiszDoBazyDaneCentr(int nr_centr, const std::array<QByteArray, 4>& o) {
    // Latin-1 maps each byte to the character of the same code, so byte values from 0 to 255
    // survive the way through text.
    return ZapiszDoBazyDaneCentr(nr_centr, QString::fromLatin1(o[0]), QString::fromLatin1(o[1]),
                                 QString::fromLatin1(o[2]), QString::fromLatin1(o[3]));
}

// Not called anywhere: it stores nothing and reports that nothing was stored.
bool TDMbazy::ZapiszDoBazyObszarCzujnikowRad(int, const QString&) { return false; }

// ---- radio controller's alarm table ----

QByteArray TabelaAlarmowRadiowej(std::vector<WpisTabeliAlarmow> wpisy) {
    // An entry without a positive number, such as a sensor not stored yet, takes the highest key.
    // The sort is descending, so it comes first and cannot be the one cut off.
    const auto klucz = [](const WpisTabeliAlarmow& w) {
        return w.nrCzujnika > 0 ? w.nrCzujnika : std::numeric_limits<int>::max();
    };
    // The order decides who is kept when the table is full: higher sensor numbers go first and the
    // lowest ones drop out.
    std::stable_sort(wpisy.begin(), wpisy.end(),
                     [&](const WpisTabeliAlarmow& a, const WpisTabeliAlarmow& b) { return klucz(a) > klucz(b); });
    // nearbyint rounds to nearest in the default rounding mode: halves to even.
    const auto dziesiate = [](double v) { return static_cast<int>(std::clamp(std::nearbyint(v * 10), -32768.0, 32767.0)); };
    // Humidity limits go out as whole percent in one byte, so 55.5 becomes 56, while temperatures
    // are in tenths: 2.25 becomes 22.5 and then 22.
    const auto procent = [](double v) { return static_cast<char>(std::nearbyint(v)); };
    QByteArray t;
    for (const WpisTabeliAlarmow& w : wpisy) {
        // A record takes 9 bytes: three words and three single bytes. 504 bytes are therefore 56
        // records, and further sensors are left out.
        if (t.size() >= 504) break;
        // A sensor with both alarms off takes no record, so it does not use up one of the 56
        // places.
        if (!w.alarmT && !w.alarmH) continue;
        // Slot 3 with limits 8.0 and -5.0, humidity alarm off and duration 0 gives 00 03, 00 50,
        // FF CE, C8, C8, 01. The upper limit stands before the lower, and an alarm that is off
        // gets a fixed value in place of its limits.
        dopiszSlowo16BE(t, w.slot);
        dopiszSlowo16BE(t, w.alarmT ? dziesiate(w.tMax) : 30000);
        dopiszSlowo16BE(t, w.alarmT ? dziesiate(w.tMin) : 30000);
        t.append(w.alarmH ? procent(w.hMax) : static_cast<char>(200));
        t.append(w.alarmH ? procent(w.hMin) : static_cast<char>(200));
        // A duration of zero is sent as 1; others go out as their low byte.
        t.append(static_cast<char>(w.czas == 0 ? 1 : w.czas));
    }
    // The records end at 504 bytes at most, so at least 8 bytes of FF follow and the table is 512
    // bytes long whatever the number of sensors.
    t.append(QByteArray(512 - t.size(), static_cast<char>(0xFF)));
    return t;
}

// An empty list means a controller without sensors, while an empty optional means that the rows
// could not be read. Callers must keep them apart, because a table built from nothing would switch
// off limits that still hold.
std::optional<std::vector<WpisTabeliAlarmow>> TDMbazy::WpisyTabeliAlarmow(int nr_centr, QString* blad) {
    std::vector<WpisTabeliAlarmow> wpisy;
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qDaneAlarmyCzujnikowRad"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr_centr"), nr_centr);
        for (q.otworz(); !q.eof(); q.nastepny()) {
            WpisTabeliAlarmow w;
            w.nrCzujnika = calkowita(q.pole(QStringLiteral("NR_CZUJNIKA")));
            w.slot = calkowita(q.pole(QStringLiteral("NR_W_CENTRALCE")));
            // Only the value 1 counts as switched on; null and other numbers count as off.
            w.alarmT = calkowita(q.pole(QStringLiteral("ALARM_T_AKTYWNY"))) == 1;
            w.alarmH = calkowita(q.pole(QStringLiteral("ALARM_H_AKTYWNY"))) == 1;
            w.tMin = liczba(q.pole(QStringLiteral("ALARM_T_MIN")));
            w.tMax = liczba(q.pole(QStringLiteral("ALARM_T_MAX")));
            w.hMin = liczba(q.pole(QStringLiteral("ALARM_H_MIN")));
            w.hMax = liczba(q.pole(QStringLiteral("ALARM_H_MAX")));
            w.czas = calkowita(q.pole(QStringLiteral("CZAS_TRWANIA_ALARMU")));
            wpisy.push_back(w);
        }
        q.zamknij();
    } catch (const BladBazy& e) {
        if (blad) *blad = e.komunikat();
        return std::nullopt;
    }
    return wpisy;
}

std::optional<QByteArray> TDMbazy::TabelaAlarmowCentralkiRadiowej(int nr_centr, QString* blad) {
    // Passes a failed read on, together with its reason, and does not build a table from it.
    const auto wpisy = WpisyTabeliAlarmow(nr_centr, blad);
    if (!wpisy) return std::nullopt;
    return TabelaAlarmowRadiowej(*wpisy);
}

// Builds the table as it will be once zamiast is saved: the stored entry of the same sensor is
// replaced by the one given, and the rest come from the database. This lets the table be sent
// before the row is written.
std::optional<QByteArray> TabelaAlarmowCentralkiRadiowej(int nr_centr, const WpisTabeliAlarmow& zamiast, QString* blad) {
    if (!DMbazy) {
        if (blad) *blad = QStringLiteral("brak połączenia z bazą danych");
        return std::nullopt;
    }
    auto wpisy = DMbazy->WpisyTabeliAlarmow(nr_centr, blad);
    if (!wpisy) return std::nullopt;
    // If no stored sensor has this number, nothing is removed and the entry is simply added.
    std::erase_if(*wpisy, [&](const WpisTabeliAlarmow& w) { return w.nrCzujnika == zamiast.nrCzujnika; });
    wpisy->push_back(zamiast);
    return TabelaAlarmowRadiowej(std::move(*wpisy));
}

void TDMbazy::UstawWysylkeTabeliAlarmow(WysylkaTabeliAlarmow wysylka) {
    QMutexLocker l(&blokadaWysylki);
    wysylkaTabeli = std::move(wysylka);
}

// Reads the table and then the controller's address, port and speed, and sends only when both
// reads succeeded. The user is told about a failure at either stage.
void TDMbazy::WyslijUstawieniaAlarmowCentralkiRadiowej(int nr_centr) {
    QString blad;
    const std::optional<QByteArray> tabela = TabelaAlarmowCentralkiRadiowej(nr_centr, &blad);
    int adres = 0, port = 0, predkosc = 0;
    bool jest = false;
    if (tabela) {
        try {
            ZapytanieBazy& q = zapytanie(QStringLiteral("qDaneCentralki"));
            q.zamknij();
            q.ustawParametr(QStringLiteral("nr"), nr_centr);
            q.otworz();
            // Stays false after an error as well, and blad then tells an unreadable row from a
            // missing one.
            jest = !q.eof();
            if (jest) {
                adres = calkowita(q.pole(QStringLiteral("ADRESRS485")));
                port = calkowita(q.pole(QStringLiteral("NR_PORTU")));
                predkosc = calkowita(q.pole(QStringLiteral("PREDKOSC_TRANS")));
            }
            q.zamknij();
        } catch (const BladBazy& e) {
            blad = e.komunikat();
        }
        if (!jest && blad.isEmpty()) blad = QStringLiteral("brak centralki %1 w bazie danych").arg(nr_centr);
    }
    // Without every stored row, or without the controller's line, nothing goes out: a table of some
    // sensors only would wipe the others' limits in the controller.
    if (!tabela || !jest) {
        PokazInfo(TekstTabeliAlarmowNieodczytanej(blad));
        return;
    }
    WysylkaTabeliAlarmow wysylka;
    {
        // Copied under the lock and called outside it, so a slow transmission does not block a
        // thread that sets another sender.
        QMutexLocker l(&blokadaWysylki);
        wysylka = wysylkaTabeli;
    }
    // With no sender set the result is 1, so the user gets the same message as when the controller
    // does not answer.
    const int wynik = wysylka ? wysylka(adres, port, predkosc, *tabela) : 1;
    if (wynik != 0) PokazInfo(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
}

QString TekstTabeliAlarmowNieodczytanej(const QString& powod) {
    return QStringLiteral("Nie można odczytać z bazy danych tabeli alarmów centralki (%1). Tabela nie została "
                          "wysłana do centralki.")
        .arg(powod);
}

// ---- ZQ recorders ----

bool TDMbazy::sprawdzCzujnikiZQ(const TKonfigZQ& konfig, const TFunkcjeZQ& funkcje, int numerWBazie, int port,
                                int pred, int /*adres*/, QString* blad) {
    // A channel group: how many channels the recorder reports, what is added to the channel number
    // to get its position, and the sensor type it is stored with.
    struct Kanal {
        int ile, przesuniecie, typ;
    };
    // The offsets keep the groups apart: temperature channels start at position 1, doors at 11 and
    // outputs at 15.
    const Kanal kanaly[] = {{konfig.iloscCzujTemp, 0, 12}, {konfig.iloscCzujDrzwi, 10, 13}, {konfig.iloscCzujOut, 14, 14}};
    QString pierwszy;
    // Only the first failure is kept for the caller; the loop goes on, so one bad channel does not
    // stop the others. A failure without a text gets a general one, because an empty pierwszy
    // means success.
    const auto nieudane = [&](const QString& powod) {
        if (pierwszy.isEmpty()) pierwszy = powod.isEmpty() ? QStringLiteral("błąd zapisu") : powod;
    };
    for (const Kanal& k : kanaly) {
        for (int i = 1; i <= k.ile; ++i) {
            const int slot = i + k.przesuniecie;
            QString powod;
            const std::optional<int> jest = JestCzujnikOTakimNumerze(numerWBazie, slot, false, &powod);
            // An unreadable answer is not the same as a missing sensor: the channel is skipped, or
            // a second sensor might be added at its position.
            if (!jest) {
                nieudane(powod);
                continue;
            }
            int nr = *jest;
            // A missing sensor is added with the basic data only; its limits and durations follow
            // from the recorder's settings below, as for existing ones.
            if (nr < 0) {
                TDaneCzujnika d;
                d.nr_czujnika = -1;
                d.nazwa = QStringLiteral("ZQ %1 %2").arg(numerWBazie).arg(slot);
                d.typ_czujnika = k.typ;
                d.port = port;
                d.trans = pred;
                d.coilerej = funkcje.F[1];
                d.adresRS = 0;
                d.DoCentrli = 1;
                d.Nr_centr = numerWBazie;
                d.aktywny = 1;
                d.jedn1 = k.typ == 12 ? 0 : 20;
                d.jedn2 = 2;
                d.NR_W_CENTRALCE = slot;
                nr = zapiszCzujnik(d);
                if (nr <= 0) nieudane(QStringLiteral("nie dodano czujnika %1").arg(d.nazwa));
            }
            // Runs for new and known sensors alike, but not after a failed insert, where nr is 0.
            if (nr > 0 && !ZmienUstawieniaCzujnikaZQ(nr, slot, funkcje))
                nieudane(QStringLiteral("nie zapisano ustawień czujnika %1").arg(nr));
        }
    }
    // Sent even if some channels failed, since others may have been added or changed.
    emit UstawAktywnosc();
    if (blad) *blad = pierwszy;
    return pierwszy.isEmpty();
}

// Turns the recorder's settings array into one sensor row, choosing the elements by the sensor's
// position: 1 to 4 temperature, 11 to 14 doors, 15 to 18 outputs. Other positions return true with
// nothing written. The humidity alarm is cleared for all three groups.
bool TDMbazy::ZmienUstawieniaCzujnikaZQ(int nr, int wcentr, const TFunkcjeZQ& funkcje) {
    const int16_t* F = funkcje.F;
    // Values that a group does not set are still written, so these defaults overwrite what the row
    // held before.
    int aktywny = 0, alarmT = 0, jedn = 20, czas = 0, drzwi = 0;
    double tMin = 0, tMax = 0;
    if (wcentr >= 1 && wcentr <= 4) {
        aktywny = 1;
        // For position 2 this is F[25], its limits are F[12] and F[8] and its duration is F[16].
        alarmT = F[wcentr + 23];
        // When F[6] is 1, the first channel's limits, F[11] and F[7], apply to all four
        // temperature channels. Limits are stored in tenths, so 25 becomes 2.5.
        if (F[6] == 1) {
            tMin = F[11] / 10.0;
            tMax = F[7] / 10.0;
        } else {
            tMin = F[wcentr + 10] / 10.0;
            tMax = F[wcentr + 6] / 10.0;
        }
        jedn = F[0];
        czas = F[wcentr + 14];
    } else if (wcentr >= 11 && wcentr <= 14) {
        const int k = wcentr - 10;
        // Position 12 gives k = 2, so the activity is F[33], the duration F[20] and the door alarm
        // F[29].
        aktywny = F[k + 31];
        czas = F[k + 18];
        drzwi = F[k + 27];
    } else if (wcentr >= 15 && wcentr <= 18) {
        const int k = wcentr - 14;
        // Position 15 gives k = 1 and reads F[36]; any non-zero value is stored as 1.
        aktywny = F[k + 35] != 0 ? 1 : 0;
    } else {
        return true;
    }
    return zapiszUniwersalne(*this,
                      QStringLiteral("update czujniki set AKTYWNY=:AKTYWNY, COILEREJESTRACJA = :COILEREJESTRACJA, "
                                     "ALARM_H_AKTYWNY = 0, ALARM_H_MIN = 0, ALARM_H_MAX = 0, "
                                     "ALARM_T_AKTYWNY = :ALARM_T_AKTYWNY, ALARM_T_MIN = :ALARM_T_MIN, "
                                     "ALARM_T_MAX = :ALARM_T_MAX, JEDN_TEMP = :JEDN_TEMP, "
                                     "CZAS_TRWANIA_ALARMU = :CZAS_TRWANIA_ALARMU, "
                                     "ALARM_DRZWI_AKTYWNY = :ALARM_DRZWI_AKTYWNY where nr_czujnika = :NR"),
                      {{"AKTYWNY", aktywny},
                       {"COILEREJESTRACJA", static_cast<int>(F[1])},
                       {"ALARM_T_AKTYWNY", alarmT},
                       {"ALARM_T_MIN", tMin},
                       {"ALARM_T_MAX", tMax},
                       {"JEDN_TEMP", jedn},
                       {"CZAS_TRWANIA_ALARMU", czas},
                       {"ALARM_DRZWI_AKTYWNY", drzwi},
                       {"NR", nr}});
}

// ---- remote configuration image ----

QByteArray TDMbazy::ObrazRemoteKonfig(int id, QString* odmowa) {
    // The image starts as zeros, so slots without an active sensor stay zero.
    QByteArray obraz(IloscSlotowRemote * RozmiarSlotuRemote, '\0');
    auto wpiszSlot = [&](int slot, ZapytanieBazy& q) {
        UstawieniaSlotuRemote u;
        u.typCzujnika = calkowita(q.pole(QStringLiteral("TYP_CZUJNIKA")));
        u.pozycja = calkowita(q.pole(QStringLiteral("NR_W_CENTRALCE")));
        u.alarmT = calkowita(q.pole(QStringLiteral("ALARM_T_AKTYWNY")));
        u.alarmH = calkowita(q.pole(QStringLiteral("ALARM_H_AKTYWNY")));
        u.ofsetT = calkowita(q.pole(QStringLiteral("OFSETTEMP")));
        u.ofsetH = calkowita(q.pole(QStringLiteral("OFSETWILG")));
        u.coilerej = calkowita(q.pole(QStringLiteral("COILEREJESTRACJA")));
        u.tMin = liczba(q.pole(QStringLiteral("ALARM_T_MIN")));
        u.tMax = liczba(q.pole(QStringLiteral("ALARM_T_MAX")));
        u.hMin = liczba(q.pole(QStringLiteral("ALARM_H_MIN")));
        u.hMax = liczba(q.pole(QStringLiteral("ALARM_H_MAX")));
        u.czas = calkowita(q.pole(QStringLiteral("CZAS_TRWANIA_ALARMU")));
        u.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
        // Keeps the first value that does not fit its slot and names the sensor in the message.
        // The slot is filled all the same, so a caller that passes odmowa must look at it before
        // using the image.
        if (odmowa && odmowa->isEmpty())
            if (const auto pole = PoleSlotuRemotePozaZakresem(u)) {
                PolePozaZakresem p = *pole;
                p.pole = QStringLiteral("Czujnik \"%1\" (pozycja %2), %3").arg(u.nazwa).arg(u.pozycja).arg(p.pole);
                *odmowa = TekstPozaZakresem(p, QStringLiteral("Nie zapisano konfiguracji rejestratora."));
            }
        WpiszSlotRemote(obraz, slot, u);
    };
    ZapytanieBazy& q = zapytanie(QStringLiteral("quniwBrows"));
    q.zamknij();
    // Sensors of other types than 28 and 29 come first and are placed by their position within the
    // controller.
    q.ustawSql(QStringLiteral("select * from czujniki where AKTYWNY=1 and (TYP_CZUJNIKA<>28) and (TYP_CZUJNIKA<>29) "
                              "and NR_CENTRALKI= :NR order by NR_W_CENTRALCE"));
    q.ustawParametr(QStringLiteral("NR"), id);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        const int slot = calkowita(q.pole(QStringLiteral("NR_W_CENTRALCE")));
        // Positions count from 1 and slots from 0, so position 1 goes to slot 0. Positions outside
        // the range are skipped and cannot run into the radio slots.
        if (slot >= 1 && slot <= PierwszySlotRadiowyRemote) wpiszSlot(slot - 1, q);
    }
    q.zamknij();
    q.ustawSql(QStringLiteral("select * from czujniki where AKTYWNY=1 and ((TYP_CZUJNIKA=28) or (TYP_CZUJNIKA=29)) "
                              "and NR_CENTRALKI= :NR"));
    q.ustawParametr(QStringLiteral("NR"), id);
    // Types 28 and 29 fill the slots from here on one after another, whatever their position in
    // the controller, and those beyond the last slot are left out.
    int slot = PierwszySlotRadiowyRemote;
    for (q.otworz(); !q.eof() && slot < IloscSlotowRemote; q.nastepny()) wpiszSlot(slot++, q);
    q.zamknij();
    return obraz;
}

// Returns an empty text when the image was written, otherwise a message for the user saying why it
// was not.
QString TDMbazy::WystawRemoteKonfig(int id) {
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qDaneCentralki"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), id);
        q.otworz();
        const int nrSeryjny = q.eof() ? 0 : calkowita(q.pole(QStringLiteral("NR_SERYJNY")));
        q.zamknij();
        QString odmowa;
        const QByteArray obraz = ObrazRemoteKonfig(id, &odmowa);
        // A slot that would hold a value cut to its low bytes keeps the whole image from the recorder.
        if (!odmowa.isEmpty()) return odmowa;
        // The serial number is padded to eight digits, so 1234 gives SENDBUF/00001234_CONFIG.roz.
        // A later image for the same recorder therefore gets the same name.
        ZapiszPlikZCRC(obraz, obraz.size(), static_cast<uint32_t>(nrSeryjny),
                       QStringLiteral("SENDBUF/") + QString::asprintf("%8.8d", nrSeryjny) + QStringLiteral("_CONFIG.roz"));
    } catch (const BladBazy& e) {
        // Without the rows no image goes out; the previous one stays.
        return QStringLiteral("Nie można odczytać konfiguracji rejestratora z bazy danych (%1). Nie zapisano konfiguracji "
                              "rejestratora.")
            .arg(e.komunikat());
    } catch (const std::runtime_error& e) {
        // The outbox file that could not be written, with the reason; the previous image stays.
        return QString::fromStdString(e.what());
    }
    return {};
}

// ---- gaps and the scratch grid ----

bool TDMbazy::ResetujDziury(int nr_czujnika) {
    return zapisz(*this, QStringLiteral("qResetujDziury"), {{"nr_czujnika", nr_czujnika}});
}

bool TDMbazy::ZwiekszLicznikDziury(int nr_czujnika, const QDateTime& DataDziury, int ile) {
    // The gap is found by sensor and time together, so DataDziury must be the time under which it
    // was stored.
    return zapisz(*this, QStringLiteral("qZwiekszLicznikDziury"),
                  {{"ile", ile}, {"nr_czujnika", nr_czujnika}, {"czas_odczytu", DataDziury}});
}

void TDMbazy::TworzBazePom(const QDateTime& od_daty, const QDateTime& do_daty, int skok) {
    // The scratch table is emptied even when the step is unusable, so no rows of an earlier grid
    // remain.
    zapisz(*this, QStringLiteral("qUsunPom"), {});
    if (skok <= 0) return;  // a step of zero would never reach the end
    QDateTime t = od_daty;
    // Seconds are dropped so that the grid falls on whole minutes. From 10:07:42 with a step of 15
    // the rows are 10:07 with 0 to 15, 10:22 with 15 to 30, and so on.
    t.setTime(QTime(t.time().hour(), t.time().minute()));
    int start = 0;
    // The end itself is included: a grid point equal to do_daty still gets its row.
    while (t <= do_daty) {
        zapisz(*this, QStringLiteral("qDodajPom"), {{"czas_odczytu", t}, {"start", start}, {"koniec", start + skok}});
        // Keeps the windows responding during a long grid. Other event handlers can run between
        // two rows, so they must not rely on the table being complete.
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        start += skok;
        // The step is in minutes; the 64-bit factor keeps the product from overflowing an int.
        t = t.addSecs(60LL * skok);
    }
}
