/*
 * Keeps the notification panel and the system log informed about files that could not be written
 * or were set aside. The WpisyAwarii functions fill and clear a fixed range of panel entries for
 * files set aside. AwariaZapisu follows one file: wynik takes each write's outcome and acts when
 * it changes, with a valid `poczatek_` marking a lasting failure, and ustawPanel shows a failure
 * that began before the panel was given.
 */
#include "awariazapisu.h"

#include "plikiodlozone.h"
#include "przerwabazy.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace WpisyAwarii {

void PokazOdlozone(SygnalizacjaAlarmow& panel) {
    for (const PlikiOdlozone::Odlozony& o : PlikiOdlozone::odbierz()) {
        // The first free entry; more files than entries at one start share the last.
        int typ = PlikOdlozony;
        // Types run from 40 to 49: with 40 and 41 taken the file gets 42, and the search stops at
        // 49 without testing it.
        while (typ < PlikOdlozony + PlikowOdlozonych - 1 &&
               std::any_of(panel.wpisy().begin(), panel.wpisy().end(), [typ](const WpisPowiadomienia& w) {
                   return w.id_centralki == 0 && w.id_czujnika == 0 && w.typ_alarmu == typ;
               }))
            ++typ;
        using Rodzaj = PlikiOdlozone::Odlozony::Rodzaj;
        if (o.rodzaj == Rodzaj::Uwaga)
            panel.UstawWpisOgolny(typ, o.naglowek, o.opis, true);
        else if (o.rodzaj == Rodzaj::Nieczytelny)
            panel.UstawWpisOgolny(typ, QStringLiteral("Nieczytelny plik %1").arg(o.plik),
                                  QStringLiteral("%1; pozostawiony bez zmian, nie jest zapisywany").arg(o.powod), true);
        else
            panel.UstawWpisOgolny(typ, QStringLiteral("Uszkodzony plik %1").arg(o.plik),
                                  o.nowaNazwa.isEmpty() ? o.powod : QStringLiteral("odłożony jako %1").arg(o.nowaNazwa),
                                  true);
    }
}

bool Potwierdz(SygnalizacjaAlarmow& panel, int typ) {
    // Types outside 40 to 49 are left untouched for their own owners to handle.
    if (typ < PlikOdlozony || typ >= PlikOdlozony + PlikowOdlozonych) return false;
    panel.UsunWpisOgolny(typ);
    return true;
}

}  // namespace WpisyAwarii

AwariaZapisu::AwariaZapisu(QString zrodlo, int typWpisu) : zrodlo_(std::move(zrodlo)), typ_(typWpisu) {}

void AwariaZapisu::ustawPanel(SygnalizacjaAlarmow* panel) {
    panel_ = panel;
    if (trwa()) pokaz();
}

void AwariaZapisu::pokaz() {
    // Without a panel nothing is lost: file and reason stay in the fields until ustawPanel calls
    // this again.
    if (panel_) panel_->UstawWpisOgolny(typ_, QStringLiteral("Nie zapisano pliku %1").arg(QFileInfo(plik_).fileName()),
                                        powod_, false);
}

void AwariaZapisu::wynik(bool udany, const QString& sciezka, const QString& powod) {
    if (udany) {
        if (!trwa()) return;
        // The length has to be worked out before `poczatek_` is cleared, which is what ends the
        // failure for trwa().
        const qint64 sekundy = poczatek_.secsTo(Zegar::teraz());
        poczatek_ = QDateTime();
        LogujSystem(QStringLiteral("%1: plik %2 znów zapisywany, po %3")
                        .arg(zrodlo_, QDir::toNativeSeparators(sciezka), DlugoscPrzerwy(sekundy)));
        if (panel_) panel_->UsunWpisOgolny(typ_);
        return;
    }
    // Repeated failures keep the first one's start, file and reason, so the length logged later
    // covers the whole failure.
    if (trwa()) return;
    poczatek_ = Zegar::teraz();
    plik_ = sciezka;
    powod_ = powod;
    // The work goes on in memory; the writer tries again at its next change.
    LogujSystem(QStringLiteral("%1: nie zapisano pliku %2 (%3), praca trwa bez zapisu")
                    .arg(zrodlo_, QDir::toNativeSeparators(sciezka), powod));
    pokaz();
}
