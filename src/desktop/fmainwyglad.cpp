// The desktop's looks: the page background picture with its size, zoom in and out, stretch and fit to
// the window, the one look of all tiles with its picture set, and the stale limit of every tile.

#include "fmain.h"

#include "folderprogramu.h"
#include "framepod.h"
#include "obrazkikafelkow.h"
#include "oknopodglad2.h"
#include "transparentpanel.h"
#include "wartoscikafelka.h"

#include <QAction>
#include <QFileInfo>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// Gives 20 percent of v, a fifth: 640 yields 128, while 0 to 4 yield 0, so a tile at such a
// coordinate does not move in a zoom step.
int dwudziestaCzesc(int v) { return v * 20 / 100; }  // integer division cuts toward zero
}  // namespace

// Switches the whole desktop to one of the looks 3 to 5; another number returns before the menu,
// the stored look or a tile is touched. The menu texts stand in the order of the look numbers, so
// look 4 takes pozycje[1].
void TFMain::UstawWygladCzujnikow(int wyglad) {
    static const char* const pozycje[] = {"Duże czujniki", "Średnie czujniki", "Małe tła"};
    if (wyglad < 3 || wyglad > 5) return;
    QAction* pozycja = akcja(QString::fromUtf8(pozycje[wyglad - 3]));
    if (pozycja && !pozycja->isChecked()) pozycja->setChecked(true);
    Wygladczujnika = wyglad;
    // The loop runs over a copy of the list, so a change of listaOkien by one of the calls inside
    // cannot disturb the iteration.
    const QList<TOknoPodglad2*> okna = listaOkien;
    for (TOknoPodglad2* k : okna) {
        PrzepiszObrazki(k);
        UstawWygladKafla(k);
        // PrzepiszObrazki has just put the first background into FTlo whatever the tile's state,
        // so the tag is cleared and the alarm check runs only after it.
        k->FTlo.Tag = 0;
        k->SprawdzStstusAlarmowy();
        // The pictures of the new look; a wired sensor's tile has no signal to show (its zero level is
        // no reading, and would show as a lost signal and an empty battery).
        if (WartosciKafelka::MaSygnalIBaterie(k->TyCzujnika())) {
            // The tile gets its own stored values back: the point is to run the setters again now
            // that the picture slots hold the new set.
            k->setZasieg(k->FZasieg);
            k->setBateria(k->FBateria);
        }
    }
    // The flag is up for exactly these two layout calls. It is lowered by hand, so a return added
    // between them would leave it raised.
    DodaniePoinstalacji = true;
    UlozOkna();
    UstawRozmiarPodkladu();
    DodaniePoinstalacji = false;
}

// Copies the colours and the caption transparency from the settings into the tile, then hands it
// the current look last, when the colours are already in place.
void TFMain::UstawWygladKafla(TOknoPodglad2* k) {
    k->kolortemp = int32_t(ustawienia.kolortemp);
    k->KolortempbezTla = int32_t(ustawienia.KolortempbezTla);
    k->KolorWilg = int32_t(ustawienia.KolorWilg);
    k->KolorWilgBezTla = int32_t(ustawienia.KolorWilgBezTla);
    k->KolorPodpisu = int32_t(ustawienia.KolorPodpisu);
    k->KolorTlaPodpisu = int32_t(ustawienia.KolorTlaPodpisu);
    k->przezroczyste = ustawienia.PrzezroczysteNapisy;
    k->setWygladCzujnika(Wygladczujnika);
}

// Fills the tile's picture slots from the set of the current look; with a look outside 3 to 5 the
// tile keeps the pictures it has.
void TFMain::PrzepiszObrazki(TOknoPodglad2* k) {
    if (Wygladczujnika < 3 || Wygladczujnika > 5) return;
    const ZestawObrazkowKafelka& z = ObrazkiWygladu(Wygladczujnika);
    for (int i = 0; i < 6; ++i) {
        // The set counts from 0 and the tile's slots from 1: tlo[0] goes to FtloStatus[1] and
        // tlo[5] to FtloStatus[6]. Slot 0 is not written here.
        k->FtloStatus[i + 1] = z.tlo[i];
        k->FtloStatusDol[i + 1] = z.dol[i];
    }
    for (int i = 0; i < 5; ++i) {
        k->FzasiegiObr[i + 1] = z.zasieg[i];
        k->FBateriaObr[i + 1] = z.bateria[i];
    }
    k->FTlo.ustaw(z.tlo[0]);
    k->FZasiegErrImg.ustaw(z.blad);
    k->FBateriaErrImg.ustaw(z.blad);
    k->FwilgotnoscImg.ustaw(z.wilgotnosc);
    k->update();
}

void TFMain::UstawMaxStaryOdczyt() {
    for (TOknoPodglad2* k : listaOkien) k->MaxStaryOdczyt = ustawienia.MaxStaryOdczyt;
}

void TFMain::UstawPodklad() {
    TFramepod* s = AktywnaStrona();
    if (!s) return;
    // The four size commands are hidden first and come back only in the branch where a picture was
    // really loaded.
    ustawWidoczne({QString::fromUtf8("Powiększenie"), QStringLiteral("Pomniejszenie"), QStringLiteral("Dopasuj do okna"),
                   QString::fromUtf8("Rozciągnij do okna")},
                  false);
    // A stored "C:\..." path is taken through the program folder's rule; nothing there counts as missing.
    QPixmap obraz;
    if (!s->tlo.isEmpty()) {
        const QString plik = FolderProgramu::plik(s->tlo);
        if (!QFileInfo(plik).isFile() || !obraz.load(plik)) {
            // The path is forgotten together with the failed picture, so DopasujDoOkna also sees a
            // page without a background and leaves it alone.
            s->tlo.clear();
            obraz = QPixmap();
        }
    }
    if (obraz.isNull()) {
        s->TloOBr->setPicture(ObrazekPustegoTla());
        s->WypelniaPrzewijanie(true);
    } else {
        ustawWidoczne({QString::fromUtf8("Powiększenie"), QStringLiteral("Pomniejszenie"),
                       QStringLiteral("Dopasuj do okna"), QString::fromUtf8("Rozciągnij do okna")},
                      true);
        s->TloOBr->setPicture(obraz);
        // The scroll box must stop sizing the page before the resize below, or it would pull the
        // page back to its own viewport. The page starts at the picture's size, one pixel to one.
        s->WypelniaPrzewijanie(false);
        s->PanelPod->resize(obraz.size());
    }
    PanelPodResize();
    for (TOknoPodglad2* k : listaOkien) k->update();
}

// Redraws the stretched background for the present page size. Callers that change the size of
// PanelPod call it after the resize, since it reads the size from the panel.
void TFMain::PanelPodResize() {
    TFramepod* s = AktywnaStrona();
    if (!s) return;
    s->ScrollBox1->horizontalScrollBar()->setValue(0);
    s->ScrollBox1->verticalScrollBar()->setValue(0);
    const QSize rozmiar = s->PanelPod->size();
    s->Image2->setGeometry(0, 0, rozmiar.width(), rozmiar.height());
    // Keeps the background under the tiles, which are children of the same panel.
    s->Image2->lower();
    // A pixmap of empty size is null and cannot be painted on, hence at least one pixel.
    QPixmap rozciagniety(rozmiar.isEmpty() ? QSize(1, 1) : rozmiar);
    {
        // The inner block ends the painter before the pixmap is handed to Image2.
        QPainter g(&rozciagniety);
        // Stretching starts from the picture as loaded each time, so repeated zooming does not add
        // up losses. The proportions follow the page, not the picture.
        if (!s->TloOBr->Picture().isNull())
            g.drawPixmap(rozciagniety.rect(), s->TloOBr->Picture());
        else
            g.fillRect(rozciagniety.rect(), s->PanelPod->palette().window());
    }
    s->Image2->setPicture(rozciagniety);
    for (TOknoPodglad2* k : listaOkien) k->update();
    UstawRozmiarPodkladu();
}

// Enlarges the page by a fifth and moves its tiles outward in step: a page 1000 wide becomes 1200
// and a tile at 300 goes to 360. Tiles of other pages stay where they are.
void TFMain::Powieksz() {
    TFramepod* s = AktywnaStrona();
    if (!s) return;
    const QSize r = s->PanelPod->size();
    s->PanelPod->resize(r.width() + dwudziestaCzesc(r.width()), r.height() + dwudziestaCzesc(r.height()));
    PanelPodResize();
    for (TOknoPodglad2* k : listaOkien)
        if (k->parentWidget() == s->PanelPod) k->move(k->x() + dwudziestaCzesc(k->x()), k->y() + dwudziestaCzesc(k->y()));
}

// Takes a fifth off the current size, so it does not exactly undo Powieksz: 1000 grows to 1200 and
// shrinks back to 960.
void TFMain::Pomniejsz() {
    TFramepod* s = AktywnaStrona();
    if (!s) return;
    const QSize r = s->PanelPod->size();
    const int dW = dwudziestaCzesc(r.width()), dH = dwudziestaCzesc(r.height());
    // Both sides must stay above 200 pixels or nothing changes: 250 would give 200 and is refused,
    // 251 gives 201 and passes.
    if (r.height() - dH <= 200 || r.width() - dW <= 200) return;
    s->PanelPod->resize(r.width() - dW, r.height() - dH);
    PanelPodResize();
    for (TOknoPodglad2* k : listaOkien) {
        if (k->parentWidget() != s->PanelPod) continue;
        const int l = k->x() - dwudziestaCzesc(k->x()), t = k->y() - dwudziestaCzesc(k->y());
        // A tile moves in both directions or not at all; one with a coordinate of 0 or less keeps
        // its place.
        if (l > 0 && t > 0) k->move(l, t);
    }
}

namespace {
// Moves the tiles of one page in proportion to its change of size, each axis by its own ratio:
// from 800 to 1200 wide, x goes from 100 to 150. An empty old size would mean dividing by zero, so
// it ends the call.
void skalujKafle(const QList<TOknoPodglad2*>& okna, QWidget* strona, QSize stary, QSize nowy) {
    if (stary.width() <= 0 || stary.height() <= 0) return;
    for (TOknoPodglad2* k : okna) {
        if (k->parentWidget() != strona) continue;
        const int l = static_cast<int>(double(nowy.width()) / stary.width() * k->x());
        const int t = static_cast<int>(double(nowy.height()) / stary.height() * k->y());
        if (l > 0 && t > 0) k->move(l, t);
    }
}
}  // namespace

void TFMain::Rozciagnij() {
    TFramepod* s = AktywnaStrona();
    if (!s) return;
    // The old size has to be read before the resize, because the tiles are scaled by the ratio of
    // the two.
    const QSize stary = s->PanelPod->size();
    const QSize nowy = s->ScrollBox1->size();
    s->PanelPod->resize(nowy);
    PanelPodResize();
    skalujKafle(listaOkien, s->PanelPod, stary, nowy);
}

void TFMain::DopasujDoOkna() {
    TFramepod* s = AktywnaStrona();
    if (!s) return;
    const QPixmap& obraz = s->TloOBr->Picture();
    // A picture that did not load has no size to fit.
    if (s->tlo.isEmpty() || obraz.isNull() || obraz.width() <= 0 || obraz.height() <= 0) return;
    // Leaves 50 pixels of the scroll box free in each direction.
    const int a = s->ScrollBox1->height() - 50, b = s->ScrollBox1->width() - 50;
    const int pw = obraz.width(), ph = obraz.height();
    const QSize stary = s->PanelPod->size();
    QSize nowy;
    // The larger of the two ratios sets the scale. With a = 600, b = 1000 and a picture of 2000 by
    // 1000, 0.6 beats 0.5 and the page becomes 1200 by 600: it fills the height and runs past the
    // width.
    if (double(a) / ph > double(b) / pw)
        nowy = QSize(static_cast<int>(double(pw) * a / ph), a);
    else
        nowy = QSize(b, static_cast<int>(double(ph) * b / pw));
    s->PanelPod->resize(nowy);
    PanelPodResize();
    skalujKafle(listaOkien, s->PanelPod, stary, nowy);
}
