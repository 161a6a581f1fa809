// The main chart on the main window: the selection of charted tiles by clicks, the show/hide switch,
// the reloads and appends the scheduler asks for, and the printout.

#include "fmain.h"

#include "komunikaty.h"
#include "oknainnychczesci.h"
#include "oknopodglad2.h"
#include "podgladwydruku.h"
#include "wykresglowny.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

// Turns a click into a new selection and reloads the chart. A plain click on an ungrouped tile
// selects it alone, and Ctrl adds or removes one tile. A click on a group member selects its whole
// group, whether or not Ctrl is held.
void TFMain::KlikniecieWCzujnik(TOknoPodglad2* kafel) {
    // The pointer is only compared with the list before use, so a tile no longer on the desktop is
    // turned away.
    if (!kafel || !listaOkien.contains(kafel)) return;
    const auto wybrane = [this] {
        return int(std::count_if(listaOkien.begin(), listaOkien.end(), [](TOknoPodglad2* k) { return k->FWybrany; }));
    };
    if (kafel->FNalezyDoGrupy <= 0) {
        if (!kafel->WybranyZCtrl) {
            for (TOknoPodglad2* k : listaOkien) k->setWybrany(k == kafel);
        } else if (kafel->FWybrany) {
            // The last selected tile cannot be removed with Ctrl, so the chart keeps at least one
            // sensor.
            if (wybrane() > 1) kafel->setWybrany(false);
        } else {
            const bool czlonekGrupy = std::any_of(listaOkien.begin(), listaOkien.end(), [](TOknoPodglad2* k) {
                return k->FWybrany && k->FNalezyDoGrupy > 0;
            });
            // Single tiles are not mixed with a selected group; the return also skips the reload,
            // as nothing has changed.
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
    // Reached also when the click left the selection as it was, so clicking a selected tile again
    // reloads its chart.
    UstawOpcjeGrupowania();
    WczytajWykresCzujnika();
}

void TFMain::WczytajWykresCzujnika() {
    if (!wykres) return;
    setCursor(Qt::WaitCursor);
    // The destructor gives the normal cursor back on every way out, also when the load throws.
    struct Po {
        TFMain& o;
        ~Po() { o.unsetCursor(); }
    } po{*this};
    wykres->WczytajWykresCzujnika();
}

void TFMain::DodajDaneDoWykresu(const QDateTime& oddatty) {
    if (wykres) wykres->DodajDaneDoWykresu(oddatty);
}

void TFMain::UstawPrzelacznikWykresu(bool wlaczony) {
    // The tag holds the switch state that ImgWykresonoffClick reads back; 1 means on, and a tag
    // never set counts as off.
    ImgWykresonoff->setProperty("tag", wlaczony ? 1 : 0);
    ImgWykresonoff->setText(wlaczony ? QStringLiteral("Wykres") : QStringLiteral("Wykres (wył.)"));
}

void TFMain::ImgWykresonoffClick() {
    const bool wlaczony = ImgWykresonoff->property("tag").toInt() != 1;
    UstawPrzelacznikWykresu(wlaczony);
    FrameWykres->setVisible(wlaczony);
    // Data is loaded when the chart is shown and none has been read yet; later switching only
    // shows or hides the frame and lays the page out again.
    if (wlaczony && wykres && !wykres->BylyWczytanedane) {
        wykres->UstawSerieDlaHinta(0);
        WczytajWykresCzujnika();
        UstawRozmiarPodkladu();
        wykres->UstawRozmiarScrola();
        return;
    }
    UstawRozmiarPodkladu();
}

void TFMain::imgmaksClick() {
    // The tag and the buttons change first, so the layout call at the end already meets the new
    // state.
    FrameWykres->setProperty("tag", 1);
    imgmaks->hide();
    imgmin->show();
    FrameWykres->raise();
    UstawRozmiarPodkladu();
}

void TFMain::imgminClick() {
    FrameWykres->setProperty("tag", 0);
    imgmin->hide();
    imgmaks->show();
    // Below the tiles again, unless too little room is left there (then it stays over them).
    UstawRozmiarPodkladu();
}

void TFMain::imgWydrukClick() { PokazWydrukWykresu(); }

void TFMain::PokazWydrukWykresu() {
    if (!wykres) return;
    // Prepared anew each time and shown in the preview, from which the user prints (or writes a PDF).
    const QString naglowek = OknaInnychCzesci::TekstNaglowkaWydruku();
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                       QPageLayout::Millimeter));
    drukarka.setDocName(naglowek);
    // The drawing callback holds the heading by reference, so it may run only while this method
    // has not returned.
    PodgladWydruku::pokaz(drukarka, this, QStringLiteral("Drukuj wykres"), [this, &naglowek](QPrinter& p) {
        QPainter malarz;
        // Without a started painter nothing can be drawn, so the user is told and the callback
        // ends.
        if (!malarz.begin(&p)) {
            PokazInfo(QString::fromUtf8("Nie udało się wydrukować wykresu."));
            return;
        }
        wykres->RysujWydruk(malarz, malarz.viewport(), naglowek);
    });
}
