#include "numeracja.h"

#include "polaczeniebazy.h"

#include <QVariant>

#include <algorithm>
#include <vector>

namespace {
struct Kolumna {
    const char* tabela;
    const char* wyrazenie;  // the number as the table keeps it
    const char* warunek;    // rows that keep such a number, or nullptr for all
};

struct Rodzaj {
    const char* sekwencja;
    std::vector<Kolumna> wlasne;     // the table and its archive copy: read at every new number
    std::vector<Kolumna> wszystkie;  // every table that keeps the number: read when seeding
};

// Page keys below the sensor keys are a controller's number; a sensor's key carries its controller's.
const Rodzaj rodzaje[] = {
    {"GEN_NR_CZUJNIKA",
     {{"CZUJNIKI", "NR_CZUJNIKA", nullptr}, {"CZUJNIKI_ARCH", "NR_CZUJNIKA", nullptr}},
     {{"CZUJNIKI", "NR_CZUJNIKA", nullptr},
      {"CZUJNIKI_ARCH", "NR_CZUJNIKA", nullptr},
      {"ODCZYTY", "NR_CZUJNIKA", nullptr},
      {"ODCZYTY_ARCH", "NR_CZUJNIKA", nullptr},
      {"ALARMY", "NR_CZUJNIKA", nullptr},
      {"ALARMY_ARCH", "NR_CZUJNIKA", nullptr},
      {"DZIURY", "NR_CZUJNIKA", nullptr},
      {"SYGNALY", "NR_CZUJNIKA", nullptr},
      {"OBSZARYAL", "NR_CZUJNIKA", nullptr},
      {"OBSZARYAL_ARCH", "NR_CZUJNIKA", nullptr},
      {"CZUJNIKIWGRUPIE", "NR_CZUJNIKA", nullptr},
      {"ADRESY_POZIOMY", "NR_CZUJNIKA", nullptr},
      {"WZORCOWANIE", "NR_CZUJNIKA", nullptr},
      {"WZORCOWANIE", "NR_CZUJNIKA_WZORCA", nullptr},
      {"KONFIG_LICZNIK", "NR_CZUJNIKA", nullptr},
      {"WYSTAPIENIA_ALARMOW", "NR_CZUJNIKA", nullptr},
      {"REJESTR_POW", "NR_CZUJNIKA", nullptr},
      {"DRZWI_RADIO", "NR_CZUJNIKA", nullptr},
      {"WYLACZENIA_PLAN_LOG", "NR_CZUJNIKA", nullptr},
      {"ZMIANY_ODCZYTOW", "NR_CZUJNIKA", nullptr}}},
    {"GEN_NR_CENTRALKI",
     {{"CENTRALKI", "NR_CENTRALKI", nullptr}},
     {{"CENTRALKI", "NR_CENTRALKI", nullptr},
      {"CZUJNIKI", "NR_CENTRALKI", nullptr},
      {"CZUJNIKI_ARCH", "NR_CENTRALKI", nullptr},
      {"MOZGCENTRALKI", "NR_CENTRALKI", nullptr},
      {"GSM_CENTRALEK", "NR_CENTRALKI", nullptr},
      {"STRONY", "NR_CZUJNIKA", "NR_CZUJNIKA < 1000000"},
      {"STRONY", "NR_CZUJNIKA / 1000000", "NR_CZUJNIKA >= 1000000"}}},
    {"GEN_NR_UZYTKOWNIKA",
     {{"UZYTKOWNICY", "NR_UZYTKOWNIKA", nullptr}},
     {{"UZYTKOWNICY", "NR_UZYTKOWNIKA", nullptr}, {"ZDARZENIA", "NR_USERA", nullptr}, {"DOKUMENTY", "ID_USERA", nullptr}}},
    {"GEN_NR_GRUPY_CZUJNIKOW",
     {{"GRUPY_CZUJNIKOW", "NR_GRUPY", nullptr}},
     {{"GRUPY_CZUJNIKOW", "NR_GRUPY", nullptr},
      {"CZUJNIKIWGRUPIE", "NR_GRUPY", nullptr},
      {"PLAN_WYL_AL", "ID_GRUPY", nullptr}}},
};

const Rodzaj& rodzaj(Numeracja n) { return rodzaje[static_cast<int>(n)]; }

// A table or column this database does not have (SQLCODE -204 or -206).
bool nieznanaNazwa(const BladBazy& e) { return e.kodSql() == -204 || e.kodSql() == -206; }

bool jestSekwencja(TransakcjaBazy& t, const char* sekwencja) {
    ZapytanieBazy q(t, QStringLiteral("select 1 from rdb$generators where rdb$generator_name = :N"));
    q.ustawParametr(QStringLiteral("N"), QLatin1String(sekwencja));
    q.otworz();
    return !q.eof();
}

// The largest number of the columns; a table or column this database does not have counts as empty.
qint64 najwiekszy(TransakcjaBazy& t, const std::vector<Kolumna>& kolumny) {
    qint64 m = 0;
    for (const Kolumna& k : kolumny) {
        try {
            QString sql = QStringLiteral("select max(%1) from %2").arg(QLatin1String(k.wyrazenie), QLatin1String(k.tabela));
            if (k.warunek) sql += QStringLiteral(" where ") + QLatin1String(k.warunek);
            ZapytanieBazy q(t, sql);
            q.otworz();
            if (!q.eof() && !q.pole(0).isNull()) m = std::max(m, q.pole(0).toLongLong());
        } catch (const BladBazy& e) {
            // Only a missing table or column counts as empty: any other failure would understate the
            // largest number and give one again.
            if (!nieznanaNazwa(e)) throw;
        }
    }
    return m;
}

// Moves the sequence by `krok` and returns its new value.
qint64 przesun(TransakcjaBazy& t, const char* sekwencja, qint64 krok) {
    ZapytanieBazy q(t, QStringLiteral("select gen_id(%1, cast(:KROK as bigint)) from rdb$database").arg(QLatin1String(sekwencja)));
    q.ustawParametr(QStringLiteral("KROK"), krok);
    q.otworz();
    return q.pole(0).toLongLong();
}

void podniesDo(TransakcjaBazy& t, const char* sekwencja, qint64 cel) {
    const qint64 teraz = przesun(t, sekwencja, 0);
    if (teraz < cel) przesun(t, sekwencja, cel - teraz);
}

template <typename F>
auto wlasnejTransakcji(PolaczenieBazy& baza, F&& f) {
    TransakcjaBazy t(baza, TransakcjaBazy::Rodzaj::Edycja);
    try {
        t.start();
        auto w = f(t);
        t.commit();
        return w;
    } catch (const BladBazy&) {
        t.wycofajPoBledzie();
        throw;
    }
}
}  // namespace

QString SekwencjaNumerow(Numeracja n) { return QLatin1String(rodzaj(n).sekwencja); }

void UtworzSekwencjeNumerow(PolaczenieBazy& baza) {
    for (const Rodzaj& r : rodzaje)
        baza.wykonajBezposrednio(QStringLiteral("execute block as begin if (not exists(select 1 from rdb$generators "
                                                "where rdb$generator_name = '%1')) then execute statement "
                                                "'create sequence %1'; end")
                                     .arg(QLatin1String(r.sekwencja)));
}

qint64 NajwiekszyZnanyNumer(TransakcjaBazy& t, Numeracja n) { return najwiekszy(t, rodzaj(n).wszystkie); }

void UstawNumeryPonadNajwieksze(TransakcjaBazy& t) {
    for (const Rodzaj& r : rodzaje) podniesDo(t, r.sekwencja, najwiekszy(t, r.wszystkie));
}

bool UstawNumeryPonadNajwieksze(PolaczenieBazy& baza) {
    try {
        return wlasnejTransakcji(baza, [](TransakcjaBazy& t) {
            UstawNumeryPonadNajwieksze(t);
            return true;
        });
    } catch (const BladBazy&) {
        return false;
    }
}

int NowyNumer(TransakcjaBazy& t, Numeracja n, int ile) {
    const Rodzaj& r = rodzaj(n);
    ile = std::max(ile, 1);
    qint64 ostatni = 0;
    try {
        ostatni = przesun(t, r.sekwencja, ile);
    } catch (const BladBazy& e) {
        if (e.utrataPolaczenia() || jestSekwencja(t, r.sekwencja)) throw;
        // No sequence yet: past every number the tables keep.
        return int(najwiekszy(t, r.wszystkie) + 1);
    }
    // Numbers written past the sequence (an older program beside this one, rows restored by hand):
    // the sequence moves past them. A move by at least `ile` hands this caller the top `ile` numbers
    // of a range no other caller gets.
    const qint64 zajety = najwiekszy(t, r.wlasne);
    if (ostatni - ile + 1 <= zajety) ostatni = przesun(t, r.sekwencja, std::max<qint64>(zajety + ile - ostatni, ile));
    return int(ostatni - ile + 1);
}

int NowyNumer(PolaczenieBazy& baza, Numeracja n, int ile) {
    return wlasnejTransakcji(baza, [&](TransakcjaBazy& t) { return NowyNumer(t, n, ile); });
}
