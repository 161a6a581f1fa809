/*
 * Connects commands on desktop tiles and single sensors with the report jobs. Tiles are turned
 * into sensor numbers, and zadanieCzujnikow then asks for the settings and passes those numbers to
 * the printout or the XML export. The common chart takes its own path: it asks for a period only
 * and also needs the sensor names.
 */
#include "wydrukipulpitu.h"

#include "fmain.h"
#include "framepod.h"
#include "grupyczujnikow.h"
#include "listabazowa.h"
#include "oknopodglad2.h"
#include "uslugilist.h"
#include "wydrukgrupy.h"
#include "wyborwydruku.h"
#include "wykresglowny.h"
#include "zegar.h"

#include <QAction>
#include <QMenu>

namespace {
enum class Zadanie { Wydruk, Xml };

// Asks the period, type, step and description, keeps the period on the main window and runs the job
// on the sensors. Nothing is asked when there are none.
void zadanieCzujnikow(Zadanie zadanie, const QVector<int>& czujniki, QDateTime od, QDateTime do_) {
    if (czujniki.isEmpty()) return;
    // Starting values for the dialog, which overwrites them through references.
    int tryb = ProbkiCo, krok = 15;
    QString opis;
    if (!PokazWyborWydruku(od, do_, tryb, krok, opis, false)) return;
    // Stored only after the dialog is accepted, so cancelling keeps the earlier period, which
    // DrukujRaportZPulpitu proposes next time.
    UslugiList::ustawOstatniZakres(od, do_);
    const SkladRaportu sklad = SkladRaportu::Czujniki(czujniki);
    if (zadanie == Zadanie::Wydruk)
        DrukujRaport(sklad, tryb, krok, QStringLiteral(" "), opis, od, do_);
    else
        EksportujXMLWybranych(sklad, tryb, krok, QStringLiteral(" "), opis, od, do_);
}

QVector<TOknoPodglad2*> kafleAktywnejStrony(const TFMain& okno) {
    QVector<TOknoPodglad2*> k;
    const TFramepod* strona = okno.AktywnaStrona();
    if (!strona) return k;
    // A tile belongs to the page when it lies anywhere below it in the widget tree, not just as a
    // direct child. Null entries of the list are skipped.
    for (TOknoPodglad2* kafel : okno.listaOkien)
        if (kafel && strona->isAncestorOf(kafel)) k << kafel;
    return k;
}
}  // namespace

QVector<int> CzujnikiAktywnejStrony(const TFMain& okno) {
    QVector<int> nr;
    for (TOknoPodglad2* k : kafleAktywnejStrony(okno)) nr << k->nr_czujnika;
    return nr;
}

QVector<int> WybraneCzujniki(const TFMain& okno) {
    QVector<int> nr;
    for (TOknoPodglad2* k : okno.listaOkien)
        if (k && k->Wybrany()) nr << k->nr_czujnika;
    return nr;
}

void DrukujRaportZPulpitu(const QVector<int>& czujniki) {
    QDateTime od = UslugiList::ostatniaDataOD(), do_ = UslugiList::ostatniaDataDO();
    // The start alone decides: without a valid one both ends are replaced, so the proposal never
    // mixes a stored end with a new start.
    if (!od.isValid()) {
        do_ = Zegar::teraz();
        od = do_.addDays(-1);
    }
    zadanieCzujnikow(Zadanie::Wydruk, czujniki, od, do_);
}

void DrukujTabeleZWybranych(const QVector<int>& czujniki, const QDateTime& od, const QDateTime& do_) {
    zadanieCzujnikow(Zadanie::Wydruk, czujniki, od, do_);
}

void EksportuXMLzWybranych(const QVector<int>& czujniki, const QDateTime& od, const QDateTime& do_) {
    zadanieCzujnikow(Zadanie::Xml, czujniki, od, do_);
}

std::pair<QDateTime, QDateTime> ZakresWykresuPulpitu(const TFMain& okno) {
    QDateTime do_ = Zegar::teraz(), od = do_.addDays(-1);
    if (okno.wykres) okno.wykres->PodajZakresDatWykresu(od, do_);
    return {od, do_};
}

void DrukujRaportCzujnika(int nr, const QDateTime& d1, const QDateTime& d2) { zadanieCzujnikow(Zadanie::Wydruk, {nr}, d1, d2); }

void WykresWspolnyZPulpitu(TFMain& okno) {
    QVector<int> nr;
    QStringList nazwy;
    for (TOknoPodglad2* k : kafleAktywnejStrony(okno)) {
        // Numbers and names are appended together and must stay equally long, as they are matched
        // by index.
        if (nr.size() >= 36) break;
        nr << k->nr_czujnika;
        nazwy << k->NazwaCzujnika();
    }
    if (nr.isEmpty()) return;
    QDateTime od = Zegar::teraz().addDays(-1), do_;
    if (!PokazWyborZakresu(od, do_, QStringLiteral("Wybór zakresu"))) return;
    UslugiList::PokazWykresWspolny(nr, nazwy, od, do_);
}
