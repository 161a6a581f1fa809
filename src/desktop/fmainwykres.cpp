// The main chart on the main window: the selection of charted tiles by clicks, the show/hide switch,
// the reloads and appends the scheduler asks for, and the printout.

#include "fmain.h"

#include "komunikaty.h"
#include "oknainnychczesci.h"
#include "oknopodglad2.h"
#include "wykresglowny.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

void TFMain::KlikniecieWCzujnik(TOknoPodglad2* kafel) {
    if (!kafel || !listaOkien.contains(kafel)) return;
    const auto wybrane = [this] {
        return int(std::count_if(listaOkien.begin(), listaOkien.end(), [](TOknoPodglad2* k) { return k->FWybrany; }));
    };
    if (kafel->FNalezyDoGrupy <= 0) {
        if (!kafel->WybranyZCtrl) {
            for (TOknoPodglad2* k : listaOkien) k->setWybrany(k == kafel);
        } else if (kafel->FWybrany) {
            if (wybrane() > 1) kafel->setWybrany(false);
        } else {
            const bool czlonekGrupy = std::any_of(listaOkien.begin(), listaOkien.end(), [](TOknoPodglad2* k) {
                return k->FWybrany && k->FNalezyDoGrupy > 0;
            });
            if (czlonekGrupy) return;
            if (wybrane() >= WykresGlowny::Czujnikow) {
                PokazWiadomosc(QString::fromUtf8("Maksymalnie można wybrać 8 czujników jednocześnie"));
                return;
            }
            kafel->setWybrany(true);
        }
    } else if (!kafel->FWybrany) {
        ZaznaczGrupe(kafel->FNalezyDoGrupy);
    }
    UstawOpcjeGrupowania();
    WczytajWykresCzujnika();
}

void TFMain::WczytajWykresCzujnika() {
    if (!wykres) return;
    setCursor(Qt::WaitCursor);
    struct Po {
        TFMain& o;
        ~Po() { o.unsetCursor(); }
    } po{*this};
    wykres->WczytajWykresCzujnika();
}

void TFMain::DodajDaneDoWykresu(const QDateTime& oddatty) {
    if (wykres) wykres->DodajDaneDoWykresu(oddatty);
}

void TFMain::ImgWykresonoffClick() {
    const bool wlaczony = ImgWykresonoff->property("tag").toInt() != 1;
    ImgWykresonoff->setProperty("tag", wlaczony ? 1 : 0);
    FrameWykres->setVisible(wlaczony);
    if (wlaczony && wykres && !wykres->BylyWczytanedane) {
        wykres->UstawSerieDlaHinta(0);
        WczytajWykresCzujnika();
    }
    UstawRozmiarPodkladu();
}

void TFMain::imgWydrukClick() { PokazWydrukWykresu(); }

void TFMain::PokazWydrukWykresu() {
    if (!wykres) return;
    QFileDialog d(this, QStringLiteral("Drukuj wykres"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    d.setDefaultSuffix(QStringLiteral("pdf"));
    if (WykonajModalnie(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    if (!wykres->ZapiszPdf(d.selectedFiles().first(), OknaInnychCzesci::TekstNaglowkaWydruku()))
        PokazInfo(QString::fromUtf8("Nie udało się zapisać wydruku wykresu."));
}
