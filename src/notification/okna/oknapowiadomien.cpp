/*
 * Ties the notification windows to the main window's commands and to the replaceable UslugiList
 * entries, through which other code can open them. Connecting fills those entries with real calls,
 * and disconnecting replaces them with empty ones.
 */
#include "oknapowiadomien.h"

#include "adresypowiadomien.h"
#include "fmain.h"
#include "listabazowa.h"
#include "obszaryalarmowe.h"
#include "oknopodglad2.h"
#include "planwylaczen.h"
#include "poziomypowiadomien.h"
#include "uslugilist.h"

#include <QAction>

namespace {
// A command name without an action is skipped silently. The window is the connection's context, so
// the connection ends with it.
void polacz(TFMain& okno, const QString& nazwa, const std::function<void()>& akcja) {
    if (QAction* a = okno.akcja(nazwa))
        QObject::connect(a, &QAction::triggered, &okno, [akcja] { TFCustomForm1::Chron(akcja); });
}
}  // namespace

// Call once per window: a second call would connect the commands again and run each one twice.
void PodlaczOknaPowiadomien(TFMain& okno) {
    polacz(okno, QStringLiteral("Poziomy alarmów"), [] { PokazListePoziomow(); });
    polacz(okno, QStringLiteral("Grupy poziomów alarmowych"), [] { PokazGrupyAdresow(true); });
    TFMain* glowne = &okno;
    polacz(okno, QStringLiteral("Planowane wyłączenie alarmów"), [glowne] {
        // The tile is read when the command runs, not when it is connected; without one nothing
        // happens.
        if (TOknoPodglad2* k = glowne->kafelMenu)
            PlanowaneWylaczenieCzujnika(k->nr_czujnika, k->NazwaCzujnika(), glowne->ustawienia.zapisywacHACCP);
    });
    UslugiList::PokazObszaryAlarmowe = [](const QStringList& nr, int archiwum, bool arch, const QDateTime& od,
                                          const QDateTime& do_) { PokazObszaryAlarmowe(nr, archiwum, arch, od, do_); };
    UslugiList::EdytujGrupe = [](int nr, const QString& tabela) { return OknaPowiadomien::EdytujGrupe(nr, tabela); };
    UslugiList::PokazPlanowanieWylaczen = [](int grupa) { PokazPlanowanieWylaczen(grupa); };
}

void OdlaczOknaPowiadomien() {
    UslugiList::PokazObszaryAlarmowe = [](const QStringList&, int, bool, const QDateTime&, const QDateTime&) {};
    // False tells the caller that no row was written.
    UslugiList::EdytujGrupe = [](int, const QString&) { return false; };
    UslugiList::PokazPlanowanieWylaczen = [](int) {};
}
