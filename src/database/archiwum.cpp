/*
 * Copies recorded data from the live tables to their _arch counterparts by SQL statements alone,
 * so no rows pass through the program's memory. liczba and wykonaj carry the statements of
 * creation and deletion, binding the archive number and the period where a statement names them,
 * inside the transaction they are given. TworzArchiwum spreads its work over two transactions
 * whose order of start and commit matters; the other methods open one short transaction of their
 * own.
 */
#include "archiwum.h"

#include "polaczeniebazy.h"
#include "wspolne.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <stdexcept>

namespace {
// An area belongs to the period when it ends in it, starts in it or spans it. For March, an area
// from 20 February to 5 March meets the first test, 30 March to 2 April the second, 1 February to
// 30 April the third. The ors are not bracketed as a whole, so a further "and" beside this text
// would need brackets around it.
const QString warunekObszaru = QStringLiteral(
    "(czas_koniec between :od and :do) or (czas_start between :od and :do) or "
    "(czas_start <= :od and czas_koniec >= :do)");

// Returns the first column of the first row, 0 when there is no row or the value is null.
// Parameters are bound only if the statement contains them, so callers pass 0 and {} for those it
// does not use.
int liczba(TransakcjaBazy& tr, const QString& sql, int nr, const QDateTime& od, const QDateTime& do_) {
    ZapytanieBazy q(tr, sql);
    const QStringList p = q.parametry();
    if (p.contains(QStringLiteral("N"))) q.ustawParametr(QStringLiteral("n"), nr);
    if (p.contains(QStringLiteral("OD"))) q.ustawParametr(QStringLiteral("od"), od);
    if (p.contains(QStringLiteral("DO"))) q.ustawParametr(QStringLiteral("do"), do_);
    q.otworz();
    return q.eof() ? 0 : q.pole(0).toInt();
}

void wykonaj(TransakcjaBazy& tr, const QString& sql, int nr, const QDateTime& od, const QDateTime& do_) {
    ZapytanieBazy q(tr, sql);
    const QStringList p = q.parametry();
    if (p.contains(QStringLiteral("N"))) q.ustawParametr(QStringLiteral("n"), nr);
    if (p.contains(QStringLiteral("OD"))) q.ustawParametr(QStringLiteral("od"), od);
    if (p.contains(QStringLiteral("DO"))) q.ustawParametr(QStringLiteral("do"), do_);
    q.wykonaj();
}

// Called from catch blocks: an exception from the log must not escape there, or the caller would
// get it instead of the false result.
void loguj(const QString& rodzaj, const QString& komunikat) {
    try {
        LogSystem(LiniaLogu(komunikat, rodzaj));
    } catch (const std::exception&) {
    }
}

QString tekstBledu(const std::exception& e) {
    if (const auto* b = dynamic_cast<const BladBazy*>(&e)) return b->komunikat();
    return QString::fromLocal8Bit(e.what());
}
}  // namespace

Tdmarchiwum::Tdmarchiwum(PolaczenieBazy& baza) : baza_(baza) {}

int Tdmarchiwum::WezNowyNrArchiwum() {
    TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
    ZapytanieBazy q(odczyt, QStringLiteral("select max(id_archiwum) as maks from archiwum"));
    q.otworz();
    // max() over an empty table still yields one row, holding null; that counts as 0 and the first
    // number is 1.
    const int n = q.eof() || q.pole(0).isNull() ? 0 : q.pole(0).toInt();
    q.zamknij();
    odczyt.commit();
    return n + 1;
}

// Both ends must match to the stored precision; an archive that merely overlaps the period is not
// found.
bool Tdmarchiwum::JestJuzArchiwum(const QDateTime& d_od, const QDateTime& d_do) {
    TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
    ZapytanieBazy q(odczyt, QStringLiteral("select count(*) from archiwum where data_od = :od and data_do = :do"));
    q.ustawParametr(QStringLiteral("od"), d_od);
    q.ustawParametr(QStringLiteral("do"), d_do);
    q.otworz();
    const bool jest = q.pole(0).toInt() > 0;
    q.zamknij();
    odczyt.commit();
    return jest;
}

QDateTime Tdmarchiwum::KoniecOstatniegoArchiwum() {
    TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
    // Newest means the latest end of period, not the highest number: an imported old archive gets
    // a high number but does not move this date back.
    ZapytanieBazy q(odczyt, QStringLiteral("select * from archiwum order by data_do desc"));
    q.otworz();
    QDateTime wynik = q.eof() ? QDateTime() : q.pole(QStringLiteral("DATA_DO")).toDateTime();
    q.zamknij();
    odczyt.commit();
    return wynik.isValid() ? wynik : CzasDni::zDni(0);
}

bool Tdmarchiwum::TworzArchiwum(const QDateTime& od_daty, const QDateTime& do_daty, bool usun, QString* blad) {
    const auto raport = [this](const QString& etap, int poz, int maks) {
        if (postep) postep(etap, poz, maks);
    };
    // The removal's snapshot is taken first: every reading it can see is one the copy sees too.
    TransakcjaBazy usuwanie(baza_, TransakcjaBazy::Rodzaj::Edycja);
    TransakcjaBazy tr(baza_, TransakcjaBazy::Rodzaj::Edycja);
    int n = 0;
    try {
        // Must precede tr.start(): with the order reversed, a reading committed between the two
        // starts would be deleted without having been copied.
        if (usun) usuwanie.start();
        tr.start();
        // The number is drawn in the transaction that inserts it, not taken from
        // WezNowyNrArchiwum().
        n = liczba(tr, QStringLiteral("select coalesce(max(id_archiwum), 0) + 1 from archiwum"), 0, {}, {});
        wykonaj(tr, QStringLiteral("insert into archiwum (id_archiwum, data_od, data_do) values (:n, :od, :do)"), n,
                od_daty, do_daty);

        const int czujniki = liczba(tr, QStringLiteral("select count(*) from czujniki"), n, {}, {});
        // The whole sensor table is copied, whatever the period. The two "active" columns pack the
        // unit above the flag: unit 1 with the alarm on gives 2 * 1 + 1 = 3, which the file export
        // writes as it is and the import splits again. Nulls become 0.
        wykonaj(tr,
                QStringLiteral(
                    "insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa, typ_czujnika, podldocentrli, "
                    "nr_centralki, nr_w_centralce, alarm_t_aktywny, alarm_h_aktywny, alarm_t_min, alarm_t_max, "
                    "alarm_h_min, alarm_h_max, jedn_temp, jedn_wilg) "
                    "select cast(:n as integer), nr_czujnika, nazwa, coalesce(typ_czujnika, 0), coalesce(podldocentrli, 0), "
                    "coalesce(nr_centralki, 0), coalesce(nr_w_centralce, 0), "
                    "2 * coalesce(jedn_temp, 0) + coalesce(alarm_t_aktywny, 0), "
                    "2 * coalesce(jedn_wilg, 0) + coalesce(alarm_h_aktywny, 0), "
                    "coalesce(alarm_t_min, 0), coalesce(alarm_t_max, 0), coalesce(alarm_h_min, 0), "
                    "coalesce(alarm_h_max, 0), coalesce(jedn_temp, 0), coalesce(jedn_wilg, 0) from czujniki"),
                n, {}, {});
        raport(QStringLiteral("Czujniki"), czujniki, czujniki);

        const int alarmy =
            liczba(tr, QStringLiteral("select count(*) from alarmy where czas_alarmu between :od and :do"), n, od_daty, do_daty);
        raport(QStringLiteral("Alarmy"), 0, alarmy);
        wykonaj(tr,
                QStringLiteral("insert into alarmy_arch (id_archiwum, nr_czujnika, czas_alarmu, temp, wilgotnosc, drzwi, "
                               "transmisja) select cast(:n as integer), nr_czujnika, czas_alarmu, coalesce(temp, 0), "
                               "coalesce(wilgotnosc, 0), coalesce(drzwi, 0), coalesce(transmisja, 0) from alarmy "
                               "where czas_alarmu between :od and :do"),
                n, od_daty, do_daty);
        if (usun)
            wykonaj(tr, QStringLiteral("delete from alarmy where czas_alarmu between :od and :do"), n, od_daty, do_daty);
        raport(QStringLiteral("Alarmy"), alarmy, alarmy);

        const int odczyty = liczba(tr, QStringLiteral("select count(*) from odczyty where czas_odczytu between :od and :do"),
                                   n, od_daty, do_daty);
        raport(QStringLiteral("odczyty"), 0, odczyty);
        // Units are stored as 0 for readings; the sensor's units are in its czujniki_arch row.
        wykonaj(tr,
                QStringLiteral("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp, wilgotnosc, "
                               "jedn_temp, jedn_wilg) select cast(:n as integer), nr_czujnika, czas_odczytu, "
                               "coalesce(temp, 0), coalesce(wilgotnosc, 0), 0, 0 from odczyty "
                               "where czas_odczytu between :od and :do"),
                n, od_daty, do_daty);
        raport(QStringLiteral("odczyty"), odczyty, odczyty);

        // Done with or without usun; gaps have no archive table.
        wykonaj(tr, QStringLiteral("delete from dziury where czas_odczytu between :od and :do"), n, od_daty, do_daty);

        const int obszary =
            liczba(tr, QStringLiteral("select count(*) from obszaryal where ") + warunekObszaru, n, od_daty, do_daty);
        wykonaj(tr,
                QStringLiteral("insert into obszaryal_arch (id_archiwum, nr_czujnika, czas_start, czas_koniec, opis) "
                               "select cast(:n as integer), nr_czujnika, czas_start, czas_koniec, opis from obszaryal where ") +
                    warunekObszaru,
                n, od_daty, do_daty);
        // An area reaching beyond the period is removed whole, just as it was copied whole.
        if (usun)
            wykonaj(tr, QStringLiteral("delete from obszaryal where ") + warunekObszaru, n, od_daty, do_daty);
        raport(QStringLiteral("obszary alarmowe"), obszary, obszary);
        tr.commit();
    } catch (const std::exception& e) {
        tr.wycofajPoBledzie();
        usuwanie.wycofajPoBledzie();
        if (blad) *blad = tekstBledu(e);
        loguj(QStringLiteral(" : Error archive: "), tekstBledu(e));
        return false;
    }
    // Set once the copy is committed, so it names an existing archive even if the removal below
    // fails and the result is false.
    ostatniNumer_ = n;
    if (!usun) return true;
    try {
        wykonaj(usuwanie, QStringLiteral("delete from odczyty where czas_odczytu between :od and :do"), n, od_daty,
                do_daty);
        // Noted in the deleting transaction, so the note and the deletion take effect together or
        // not at all.
        ZmianyOdczytow::ZanotujWszystkie(usuwanie, od_daty, do_daty);
        usuwanie.commit();
    } catch (const std::exception& e) {
        usuwanie.wycofajPoBledzie();
        if (blad) *blad = tekstBledu(e);
        loguj(QStringLiteral(" : Error usun odczyty: "), tekstBledu(e));
        return false;
    }
    return true;
}

// A number without rows deletes nothing and still returns true.
bool Tdmarchiwum::usunArchiwum(int nr, QString* blad) {
    TransakcjaBazy tr(baza_, TransakcjaBazy::Rodzaj::Edycja);
    try {
        tr.start();
        for (const char* tabela : {"archiwum", "odczyty_arch", "alarmy_arch", "czujniki_arch", "obszaryal_arch"})
            wykonaj(tr, QStringLiteral("delete from %1 where id_archiwum = :n").arg(QLatin1String(tabela)), nr, {}, {});
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        tr.wycofajPoBledzie();
        if (blad) *blad = tekstBledu(e);
        return false;
    }
}
