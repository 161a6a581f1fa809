/*
 * Gives the desktop sensor rows, controller rows, automatic groups and planned switch-offs,
 * through an optional row store hung on the window. The readers look first in the store
 * okno.pamiecWierszy points to and go to the database on a miss. The row and switch-off readers
 * leave their answer in the store for the next caller; the group reader only uses what czytajGrupy
 * loaded there. A ZakresWierszyPulpitu makes the store and takes it away again, and while the
 * pointer is null the readers query directly.
 */
#include "pulpitwiersze.h"

#include "dmbazy.h"
#include "fmain.h"

namespace {
const QString SqlGrupyCzujnika = QStringLiteral(
    "select g.NR_GRUPY from GRUPY_CZUJNIKOW g, CZUJNIKIWGRUPIE c where g.NR_GRUPY=c.NR_GRUPY and g.AUTOMAT=1 and "
    "c.NR_CZUJNIKA= :NR");
const QString SqlGrupWszystkich = QStringLiteral(
    "select c.NR_CZUJNIKA, g.NR_GRUPY from GRUPY_CZUJNIKOW g, CZUJNIKIWGRUPIE c where g.NR_GRUPY=c.NR_GRUPY and "
    "g.AUTOMAT=1");

int liczba(const ZapytanieBazy& q, const char* pole) { return q.pole(QLatin1String(pole)).toInt(); }

std::function<void(OdczytBazyPulpitu)> hakOdczytu;
}  // namespace

void UstawHakOdczytuPulpitu(std::function<void(OdczytBazyPulpitu)> hak) { hakOdczytu = std::move(hak); }
void HakOdczytuPulpitu(OdczytBazyPulpitu odczyt) {
    // Calling an empty std::function throws, so a hook that was not set is skipped.
    if (hakOdczytu) hakOdczytu(odczyt);
}

ZakresWierszyPulpitu::ZakresWierszyPulpitu(TFMain& okno) : okno_(okno) {
    if (!okno_.pamiecWierszy) {
        // Only the scope that finds no store makes one. In a nested scope wlasna_ stays null, so
        // its destructor leaves the outer rows alone.
        wlasna_ = new PamiecWierszyPulpitu;
        okno_.pamiecWierszy = wlasna_;
    }
}

ZakresWierszyPulpitu::~ZakresWierszyPulpitu() {
    if (wlasna_) {
        // The window's pointer is cleared first, so no reader can reach the store once it is
        // deleted.
        okno_.pamiecWierszy = nullptr;
        delete wlasna_;
    }
}

void ZakresWierszyPulpitu::czytajGrupy() {
    PamiecWierszyPulpitu* p = okno_.pamiecWierszy;
    if (!p || p->grupy || !DMbazy) return;
    std::map<int, int> grupy;
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(), SqlGrupWszystkich);
    // emplace keeps the first group met for a sensor: rows (7, 2) and then (7, 5) leave sensor 7
    // in group 2.
    for (q.otworz(); !q.eof(); q.nastepny()) grupy.emplace(liczba(q, "NR_CZUJNIKA"), liczba(q, "NR_GRUPY"));
    q.zamknij();
    // Handed over only after the last row: if the query throws, grupy stays unset and nobody takes
    // half a map for the whole.
    p->grupy = std::move(grupy);
}

std::optional<WierszCzujnikaPulpitu> CzytajCzujnikPulpitu(TFMain& okno, int nr) {
    PamiecWierszyPulpitu* p = okno.pamiecWierszy;
    if (p) {
        const auto it = p->czujniki.find(nr);
        // A stored nullopt is a hit too: a sensor known to have no row is not asked for again.
        if (it != p->czujniki.end()) return it->second;
    }
    if (!DMbazy) return std::nullopt;
    ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCzujnika"));
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    std::optional<WierszCzujnikaPulpitu> wynik;
    if (!q.eof()) {
        WierszCzujnikaPulpitu w;
        w.typ = liczba(q, "TYP_CZUJNIKA");
        w.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
        w.jednTemp = liczba(q, "JEDN_TEMP");
        w.jednWilg = liczba(q, "JEDN_WILG");
        w.nrCentralki = liczba(q, "NR_CENTRALKI");
        w.podlDoCentrali = liczba(q, "PODLDOCENTRLI");
        w.aktywny = liczba(q, "AKTYWNY");
        w.nrStrony = liczba(q, "NR_STRONY");
        w.aktualnaStrona = liczba(q, "AKTUALNA_STRONA");
        w.nrWCentralce = liczba(q, "NR_W_CENTRALCE");
        w.wylaczenieStart = q.pole(QStringLiteral("WYLACZENIE_START")).toDateTime();
        w.wylaczenieKoniec = q.pole(QStringLiteral("WYLACZENIE_KONIEC")).toDateTime();
        const QVariant t = q.pole(QStringLiteral("OSTATNIA_T"));
        w.ostatniaT = t.toDouble();
        w.ostatniaH = q.pole(QStringLiteral("OSTATNIA_H")).toDouble();
        w.dataOstOdczytu = q.pole(QStringLiteral("DATA_OST_ODCZ")).toDateTime();
        // A null temperature becomes 0 in ostatniaT, so this flag is what tells a measured 0 from
        // no reading.
        w.maOdczyt = !t.isNull() && w.dataOstOdczytu.isValid();
        w.sygnalBateria = liczba(q, "SYGNAL_BATERIA");
        w.czasAlarmu = liczba(q, "CZAS_TRWANIA_ALARMU");
        w.czasPrealarmu = liczba(q, "CZAS_TRWANIA_PREALARMU");
        w.czasDeadalarmu = liczba(q, "CZAS_TRWANIA_DEADALARMU");
        wynik = w;
    }
    q.zamknij();
    if (p) p->czujniki[nr] = wynik;
    return wynik;
}

std::optional<WierszCentralkiPulpitu> CzytajCentralkePulpitu(TFMain& okno, int nr) {
    PamiecWierszyPulpitu* p = okno.pamiecWierszy;
    if (p) {
        const auto it = p->centralki.find(nr);
        if (it != p->centralki.end()) return it->second;
    }
    if (!DMbazy) return std::nullopt;
    ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    std::optional<WierszCentralkiPulpitu> wynik;
    if (!q.eof()) wynik = WierszCentralkiPulpitu{liczba(q, "NR_CENTRALKI"), liczba(q, "TYP_CENTRALKI"),
                                                 q.pole(QStringLiteral("NAZWA")).toString()};
    q.zamknij();
    if (p) p->centralki[nr] = wynik;
    return wynik;
}

int GrupaAutomatycznaCzujnika(TFMain& okno, int nr) {
    PamiecWierszyPulpitu* p = okno.pamiecWierszy;
    if (p && p->grupy) {
        const auto it = p->grupy->find(nr);
        // The loaded map is complete, so a sensor missing from it is in no automatic group and
        // needs no query.
        return it == p->grupy->end() ? 0 : it->second;
    }
    if (!DMbazy) return 0;
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(), SqlGrupyCzujnika);
    q.ustawParametr(QStringLiteral("NR"), nr);
    q.otworz();
    const int grupa = q.eof() ? 0 : liczba(q, "NR_GRUPY");
    q.zamknij();
    return grupa;
}

bool PlanowaneWylaczenieCzujnika(TFMain& okno, int nr, const QDateTime& teraz) {
    PamiecWierszyPulpitu* p = okno.pamiecWierszy;
    if (p) {
        const auto it = p->wylaczenia.find(nr);
        if (it != p->wylaczenia.end()) return it->second;
    }
    const bool wynik = DMbazy && DMbazy->SprawdzPlanowaneWylaczeniaCzuj(nr, teraz);
    // The key is the sensor alone, so within a scope the first caller's teraz decides the answer
    // for later ones.
    if (p) p->wylaczenia[nr] = wynik;
    return wynik;
}
