#include "menulist.h"

#include "dziennikzdarzen.h"
#include "fmain.h"
#include "grupyczest.h"
#include "listaalarmow.h"
#include "listabazowa.h"
#include "listaczujnikow.h"
#include "naglowkiwydruku.h"
#include "przepytywanieokna.h"
#include "uslugilist.h"
#include "wydrukipulpitu.h"
#include "uslugiokna.h"
#include "zakresdat.h"
#include "zegar.h"

#include <QAction>

namespace {
void polacz(TFMain& okno, const QString& nazwa, const std::function<void()>& akcja) {
    if (QAction* a = okno.akcja(nazwa))
        QObject::connect(a, &QAction::triggered, &okno, [akcja] { TFCustomForm1::Chron(akcja); });
}

// The period of a list opened from the menu, proposed from the last one; false when cancelled.
bool okres(const QString& tytul, QDateTime& od, QDateTime& do_) {
    od = UslugiList::ostatniaDataOD();
    if (!od.isValid()) od = Zegar::teraz().addDays(-1);
    if (!PokazWyborZakresu(od, do_, tytul)) return false;
    UslugiList::ustawOstatniZakres(od, do_);
    return true;
}
}  // namespace

void PodlaczListy(TFMain& okno, PrzepytywanieOkna* przepytywanie) {
    polacz(okno, QStringLiteral("Lista czujników"), [] {
        QString nazwa;
        int typ = 0;
        PokazListeCzujnikow(nazwa, typ, false, 0);
    });
    polacz(okno, QStringLiteral("Grupy godzin rejestracji"), [] { PokazGrupyGodzin(true); });
    polacz(okno, QStringLiteral("Ustawienia wydruku"), [] { PokazUstawieniaWydruku(); });
    polacz(okno, QStringLiteral("Przegląd logu zdarzeń"), [] {
        QDateTime od, do_;
        if (okres(QStringLiteral("Podgląd zdarzeń"), od, do_)) PokazPodgladZdarzen(od, do_);
    });
    // Only a list that is shown and still exists is asked.
    UslugiOkna::OdswiezListeCzujnikow = [] {
        if (ListaCzujnikowWidoczna && FListaCzujnikow)
            TFCustomForm1::Chron([] { FListaCzujnikow->OdswiezSQl(); });
    };
    UslugiOkna::OdswiezListeAlarmow = [] {
        if (ListaAlarmowWidoczna && FListaAlarmow) TFCustomForm1::Chron([] { FListaAlarmow->OdswiezSQL(); });
    };
    PodlaczRaportyGrup(okno, przepytywanie);
    if (przepytywanie) {
        UslugiList::WylaczPrzepytywanie = [przepytywanie] { przepytywanie->WylaczPrzepytywanie(); };
        UslugiList::WlaczPrzepytywanie = [przepytywanie] { przepytywanie->WlaczPrzepytywanie(); };
    }
}

void OdlaczListy() {
    OdlaczRaportyGrup(nullptr);
    UslugiOkna::OdswiezListeCzujnikow = [] {};
    UslugiOkna::OdswiezListeAlarmow = [] {};
    UslugiList::WylaczPrzepytywanie = [] {};
    UslugiList::WlaczPrzepytywanie = [] {};
}
