/*
 * Finds alarm intervals in a sensor's readings and stores them, and writes signal levels and HACCP
 * book entries, all through named statements prepared once in the constructor. Each statement is a
 * single shared object, so code that fetches one by name sets its parameters and runs it before
 * anything else may use the same name. Interval building goes from StworzObszary, which looks for
 * the next alarm, to StworzPrzedzial, which finds both ends and stores the row. The signal and
 * HACCP writes turn a database exception into a false result with its message, while the interval
 * methods let it pass to the caller.
 */
#include "dmbazy2.h"

#include "dmbazy.h"
#include "zapytania.h"

#include <QApplication>
#include <QCursor>
#include <memory>

Tdmbazy2* dmbazy2 = nullptr;

namespace {
// The time an aggregate returns; invalid for NULL, for no row and for the zero date.
QDateTime czasAgregatu(ZapytanieBazy& q, const char* pole) {
    q.otworz();
    QDateTime t;
    if (!q.eof()) t = q.pole(QLatin1String(pole)).toDateTime();
    q.zamknij();
    // The zero date becomes an invalid time here, so callers need only isValid() to choose their
    // fallback.
    if (t.isValid() && t.date() <= QDate(1899, 12, 30)) t = QDateTime();
    return t;
}

// Keeps the hourglass cursor for its lifetime, also when an exception leaves the scope.
class KursorOczekiwania {
public:
    // Without a QApplication (no instance, or a console one) there is no cursor to set. The flag
    // remembers this, so the destructor pops the override stack only if this object pushed onto
    // it.
    KursorOczekiwania() : aktywny_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (aktywny_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~KursorOczekiwania() {
        if (aktywny_) QApplication::restoreOverrideCursor();
    }

private:
    bool aktywny_;
};
}  // namespace

// Keys are stored in upper case to match the lookup in zapytanie(). The data module is kept by
// reference and must outlive this object.
Tdmbazy2::Tdmbazy2(TDMbazy& dm, QObject* rodzic) : QObject(rodzic), dm_(dm) {
    for (const DefinicjaZapytania& d : WszystkieZapytania()) {
        if (d.modul != DefinicjaZapytania::Modul::Tdmbazy2) continue;
        zapytania_[QString::fromLatin1(d.nazwa).toUpper()] =
            UtworzZapytanie(QString::fromLatin1(d.nazwa), dm.IBDatabase1, dm.IBDatabaseprocesy);
    }
}

Tdmbazy2::~Tdmbazy2() = default;

ZapytanieBazy& Tdmbazy2::zapytanie(const QString& nazwa) {
    const auto it = zapytania_.find(nazwa.toUpper());
    if (it == zapytania_.end()) throw BladBazy(QStringLiteral("Unknown statement ") + nazwa);
    return *it->second;
}

TDaneObszaru Tdmbazy2::StworzPrzedzial(int nr_czujnika, const QDateTime& punkt) {
    TDaneObszaru w;
    ZapytanieBazy& pocz = zapytanie(QStringLiteral("qPoczatekPrzedzialu"));
    pocz.zamknij();
    pocz.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
    pocz.ustawParametr(QStringLiteral("czas_odczytu"), punkt);
    w.start = czasAgregatu(pocz, "czas_odczytu");
    // With no start found for the moment, the interval begins at the time a second query gives for
    // the sensor alone.
    if (!w.start.isValid()) {
        ZapytanieBazy& pierwszy = zapytanie(QStringLiteral("qPierwszyOdczyt"));
        pierwszy.zamknij();
        pierwszy.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
        w.start = czasAgregatu(pierwszy, "czas_odczytu");
    }
    ZapytanieBazy& kon = zapytanie(QStringLiteral("qKoniecPrzedzialu"));
    kon.zamknij();
    kon.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
    kon.ustawParametr(QStringLiteral("czas_odczytu"), punkt);
    w.koniec = czasAgregatu(kon, "czas_odczytu");
    w.jestKoniec = false;
    // jestKoniec set to true means that no end was found after the moment and the sensor's last
    // reading stands in for it. StworzObszary stops on this flag.
    if (!w.koniec.isValid()) {
        ZapytanieBazy& ostatni = zapytanie(QStringLiteral("qOstatniOdczyt"));
        ostatni.zamknij();
        ostatni.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
        w.koniec = czasAgregatu(ostatni, "czas_odczytu");
        w.jestKoniec = true;
    }
    // An interval is identified by sensor and start time: if such a row exists only its end is
    // updated, so repeated calls for a growing alarm keep one row.
    ZapytanieBazy& obszar = zapytanie(QStringLiteral("qObszar"));
    obszar.zamknij();
    obszar.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
    obszar.ustawParametr(QStringLiteral("czas_start"), w.start);
    obszar.otworz();
    const bool jest = !obszar.eof();
    obszar.zamknij();
    if (jest) {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qEdytujkoniecObszaru"));
        q.ustawParametr(QStringLiteral("KONIEC"), w.koniec);
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
        q.ustawParametr(QStringLiteral("czas_start"), w.start);
        dm_.WykonajZapis(q);
    } else {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qDodajObszar"));
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
        q.ustawParametr(QStringLiteral("czas_start"), w.start);
        q.ustawParametr(QStringLiteral("czas_koniec"), w.koniec);
        dm_.WykonajZapis(q);
    }
    return w;
}

// Each pass searches from the end of the previous interval. For 08:00 to 12:00, an alarm at 09:00
// whose interval ends at 09:40 makes the next search begin at 09:40; an interval ending at 12:30
// is stored whole and ends the loop.
void Tdmbazy2::StworzObszary(int nr_czujnika, const QDateTime& start, const QDateTime& koniec) {
    KursorOczekiwania kursor;
    QDateTime t = start;
    while (t < koniec) {
        // Handlers run here may use the same shared statements, so the parameters are set after
        // this call, anew in each pass.
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        ZapytanieBazy& q = zapytanie(QStringLiteral("qPierwszyAlarmOdDaty"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
        q.ustawParametr(QStringLiteral("czas_odczytu"), t);
        const QDateTime alarm = czasAgregatu(q, "czas_odczytu");
        // An alarm exactly at the end of the period is still taken.
        if (!alarm.isValid() || alarm > koniec) break;
        const TDaneObszaru p = StworzPrzedzial(nr_czujnika, alarm);
        // The interval always ends after the alarm reading; the guard only protects the loop.
        if (p.jestKoniec || !p.koniec.isValid() || p.koniec <= t) break;
        t = p.koniec;
    }
}

bool Tdmbazy2::DodajSygnal(int nr, int sygnal, const QDateTime& czas, QString* blad) {
    std::unique_ptr<BladBazy> b;
    try {
        ZapytanieBazy& q = zapytanie(QStringLiteral("qDodajSygnal"));
        q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        q.ustawParametr(QStringLiteral("CZAS_ODCZYTU"), czas);
        q.ustawParametr(QStringLiteral("SYGNAL"), sygnal);
        // A duplicate key means a level for that moment is already stored, so it counts as success
        // and the old value stays.
        if (WykonajZapisZBledem(q, b) || (b && JestBledemDuplikatu(*b))) return true;
    } catch (const BladBazy& e) {
        b = std::make_unique<BladBazy>(e);
    }
    if (blad) *blad = b ? b->komunikat() : QString();
    return false;
}

bool Tdmbazy2::ZapiszKsiegeHACCP(const TDaneKsiegaHACCP& d, QString* blad) {
    std::unique_ptr<BladBazy> b;
    try {
        int nr = d.nr_wew;
        QDateTime dataWpisu = d.data;
        bool nowy = false;
        // Without a number, the entry is sought by type and start time. A match is updated under
        // its own number and keeps its stored entry date instead of d.data.
        if (nr == -1) {
            ZapytanieBazy& z = zapytanie(QStringLiteral("qZnajdzHACCPTYPData"));
            z.zamknij();
            z.ustawParametr(QStringLiteral("TYP"), d.typ);
            z.ustawParametr(QStringLiteral("DATASTART"), d.datastart);
            z.otworz();
            if (!z.eof()) {
                nr = z.pole(QStringLiteral("NR_WEW")).toInt();
                dataWpisu = z.pole(QStringLiteral("DATA_WPISU")).toDateTime();
            } else {
                nowy = true;
            }
            z.zamknij();
        }
        // Insert and update take the same seven parameters. dataWpisu is captured by reference, so
        // the date is the one settled by the lookup above.
        auto ustaw = [&](ZapytanieBazy& q, int numer) {
            q.ustawParametr(QStringLiteral("NR_WEW"), numer);
            q.ustawParametr(QStringLiteral("DATA_WPISU"), dataWpisu);
            q.ustawParametr(QStringLiteral("WPROWADZIL"), d.wprowadzil);
            q.ustawParametr(QStringLiteral("USTERKA"), d.usterka);
            q.ustawParametr(QStringLiteral("TYP"), d.typ);
            q.ustawParametr(QStringLiteral("DATA_START"), d.datastart);
            q.ustawParametr(QStringLiteral("OPIS"), d.opis);
        };
        if (nowy) {
            // New number: largest plus one, retried when another workstation took it meanwhile.
            ZapytanieBazy& maks = zapytanie(QStringLiteral("qmakshaccp"));
            ZapytanieBazy& q = zapytanie(QStringLiteral("qDodajHACCP"));
            for (int proba = 0; proba < 10; ++proba) {
                maks.zamknij();
                maks.otworz();
                // An empty table gives number 1. If the largest is 41, 42 is tried; should another
                // workstation store 42 first, the next pass reads the maximum again and tries 43.
                const int numer = (maks.eof() ? 0 : maks.pole(QStringLiteral("maks")).toInt()) + 1;
                maks.zamknij();
                ustaw(q, numer);
                if (WykonajZapisZBledem(q, b)) return true;
                // Only a duplicate key is worth another number; any other error ends the loop and
                // is reported through blad.
                if (!b || !JestBledemDuplikatu(*b)) break;
            }
        } else {
            ZapytanieBazy& q = zapytanie(QStringLiteral("qEdytujHACCP"));
            ustaw(q, nr);
            if (WykonajZapisZBledem(q, b)) return true;
        }
    } catch (const BladBazy& e) {
        b = std::make_unique<BladBazy>(e);
    }
    if (blad) *blad = b ? b->komunikat() : QString();
    return false;
}
