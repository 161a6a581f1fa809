// The sensor desktop on the main window: placing, finding and removing tiles, the flow layout that
// arranges them left to right in rows from 10, 10, the snap that re-orders them after a drag, the chart
// frame below them, the page and tile menus, renaming a sensor from its tile and the tiles' active
// state. Nothing here lets window messages through while the tiles are walked: a queued command
// could free a tile in the middle of the walk.

#include "fmain.h"

#include "kluczstron.h"
#include "dmbazy.h"
#include "folderprogramu.h"
#include "framepod.h"
#include "komunikaty.h"
#include "oknopodglad2.h"
#include "polaczeniebazy.h"
#include "pulpitwiersze.h"
#include "rekordy.h"
#include "kafelkialarmowokna.h"
#include "oknainnychczesci.h"
#include "wspolne.h"
#include "zapytanietekst.h"
#include "zegar.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>

// Wires the desktop's menus, buttons and shortcuts to the methods below. The tile menu is shared
// by all tiles: its commands find their tile through kafelMenu, which a tile's OnMenu handler sets
// just before the menu pops up.
void TFMain::zbudujPulpit() {
    const auto u = [](const char* t) { return QString::fromUtf8(t); };
    QAction* zmien = dodajAkcje(u("Zmień nazwę"));
    connect(zmien, &QAction::triggered, this, &TFMain::Zmienazw1Click);
    PopupMenuCzujnik->addAction(zmien);
    QAction* usun = dodajAkcje(u("Usuń czujnik z pulpitu"));
    connect(usun, &QAction::triggered, this, [this] {
        if (kafelMenu) UsunOknoCzujnika(kafelMenu);
    });
    PopupMenuCzujnik->addAction(usun);
    connect(PopupMenuCzujnik, &QMenu::aboutToHide, this, [this] {
        // The menu's command runs after the menu has closed: forget the tile only afterwards.
        QMetaObject::invokeMethod(this, [this] { kafelMenu = nullptr; }, Qt::QueuedConnection);
    });

    QAction* umiesc = akcja(u("Umieść czujnik"));
    connect(umiesc, &QAction::triggered, this, &TFMain::ACDodajCzujnikExecute);
    PopupMenuGlowne->addAction(umiesc);
    // The button has no click position on the page, so it passes 0, 0, whereas the menu command
    // passes a point derived from punkt.
    if (auto* b = PanelPrzyciski->findChild<QToolButton*>(u("UMIEŚĆ CZUJNIK")))
        connect(b, &QToolButton::clicked, this, [this] { UmiescWybranyCzujnik(0, 0); });

    connect(akcja(u("Powiększenie")), &QAction::triggered, this, &TFMain::Powieksz);
    connect(akcja(u("Pomniejszenie")), &QAction::triggered, this, &TFMain::Pomniejsz);
    connect(akcja(u("Dopasuj do okna")), &QAction::triggered, this, &TFMain::DopasujDoOkna);
    connect(akcja(u("Rozciągnij do okna")), &QAction::triggered, this, &TFMain::Rozciagnij);

    QAction* rejestry = dodajAkcje(QStringLiteral("acterrorstatuscentralkiradio"));
    rejestry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(rejestry, &QAction::triggered, this, &TFMain::acterrorstatuscentralkiradioExecute);
    // Qt fires an action's shortcut only while the action belongs to a widget. This one is put in
    // no menu here, so the window itself carries it for Ctrl+R.
    addAction(rejestry);

    QMenu* plik = menu(QStringLiteral("Plik"));
    QAction* zamknij = akcja(QStringLiteral("Zamknij"));
    QAction* zapisz = dodajAkcje(QStringLiteral("Zapisz"));
    connect(zapisz, &QAction::triggered, this, &TFMain::ACTZapiszExecute);
    QAction* otworz = dodajAkcje(u("Otwórz"));
    connect(otworz, &QAction::triggered, this, &TFMain::ACTOtworzPanelExecute);
    // Both actions are inserted directly before "Zamknij", so the one inserted first ends up
    // higher: Otwórz, Zapisz, Zamknij.
    plik->insertAction(zamknij, otworz);
    plik->insertAction(zamknij, zapisz);
}

// Pages are numbered from 1 to 5. With any other active number the result is null, as it is for a
// page that does not exist, so callers check it before use.
TFramepod* TFMain::AktywnaStrona() const {
    return AktywnyPodklad >= 1 && AktywnyPodklad <= 5 ? podklady[AktywnyPodklad] : nullptr;
}

// Removes the cached page file of each radio sensor, its name built from the controller number and
// the sensor's number in that controller. A file that is not there is no error, because the result
// of the removal is ignored.
void TFMain::KasujPlikiFlash() {
    if (Wspolne::TrybArchiwum || !DMbazy || !DMbazy->IBDatabase1.otwarte()) return;
    // A failed log write is swallowed here, since the outer handler catches only database errors
    // and the exception would otherwise leave the method.
    const auto slad = [](const char* tekst) {
        if (!Wspolne::LogStartu) return;
        try {
            LogStart(LiniaLogu(QString::fromUtf8(tekst), QStringLiteral(" : ")));
        } catch (const std::exception&) {
        }
    };
    try {
        slad("Open czujniki radiowe");
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikiRadiowe"));
        q.otworz();
        slad("end Open czujniki radiowe");
        for (; !q.eof(); q.nastepny())
            QFile::remove(FolderProgramu::plik(
                QStringLiteral("data/") + PlikStronyFlash(KluczStronCzujnika(q.pole(QStringLiteral("NR_CENTRALKI")).toInt(),
                                                                             q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt()))));
        q.zamknij();
    } catch (const BladBazy&) {
        // Deleting the cache never stops the start-up.
    }
}

// The list is emptied before the tiles are deleted, so code reached from a tile's destructor that
// walks listaOkien cannot meet a tile already freed. kafelMenu is dropped first for the same
// reason.
void TFMain::CzyscPamiec() {
    kafelMenu = nullptr;
    const QList<TOknoPodglad2*> okna = listaOkien;
    listaOkien.clear();
    qDeleteAll(okna);
}

void TFMain::UkryjWszystko() {
    PanelPrzyciski->hide();
    if (podklady[1]) podklady[1]->hide();
    Panel1->hide();
}

void TFMain::PokazWszystko() {
    PanelPrzyciski->show();
    if (podklady[1]) podklady[1]->show();
    Panel1->show();
}

// ---- placing ----

void TFMain::ACDodajCzujnikExecute() { UmiescWybranyCzujnik(punkt.x() - gridX / 2, punkt.y() - gridY / 2); }

// Automatic reading is switched off while the sensor list is open. The catch takes every exception
// so that the flag is always switched on again, and it leaves nr at -1, which DodajOknoCzujnika
// ignores.
void TFMain::UmiescWybranyCzujnik(int X, int Y) {
    AutomatycznyOdczytRejestracji = false;
    QString nazwa;
    int typ = 0;
    int nr = -1;
    try {
        nr = OknaInnychCzesci::PokazListeCzujnikow(nazwa, typ, true, 0);
    } catch (...) {
        nr = -1;
    }
    AutomatycznyOdczytRejestracji = true;
    DodajOknoCzujnika(nr, typ, nazwa, X, Y, false);
}

// Creates and wires one tile on the active page. Numbers of 0 or less and sensors that already
// have a tile are ignored, which keeps sensor numbers unique in listaOkien. zPliku is true for a
// desktop being read back: the tile then keeps the place given by the order of the calls.
void TFMain::DodajOknoCzujnika(int nr, int typ, const QString& nazwa, int Left, int Top, bool zPliku) {
    TOknoPodglad2* istniejace = nullptr;
    if (nr <= 0 || ZnajdzOknoCzujnika(nr, istniejace)) return;
    TFramepod* strona = AktywnaStrona();
    if (!strona) return;
    ZakresWierszyPulpitu zakres(*this);
    // The panel is the tile's Qt parent and so its owner; listaOkien holds only a plain pointer,
    // which has to be taken out whenever a tile is deleted.
    auto* k = new TOknoPodglad2(strona->PanelPod);
    try {
        k->FNalezyDoGrupy = GrupaAutomatycznaCzujnika(*this, nr);
        if (const auto w = CzytajCzujnikPulpitu(*this, nr)) {
            k->JednostkaTemp = w->jednTemp;
            k->JednostkaWilg = w->jednWilg;
            k->FNrCentrali = w->nrCentralki;
        }
    } catch (const BladBazy&) {
        // A sensor whose row cannot be read still gets its tile, without units and controller.
    }
    k->MaxStaryOdczyt = ustawienia.MaxStaryOdczyt;
    k->setImage(strona->Image2);
    k->setNazwaCzujnika(nazwa);
    k->nr_czujnika = nr;
    k->setTyCzujnika(typ);
    k->setBateria(100);
    k->setZasieg(100);
    k->OnMenu = [this](TOknoPodglad2* o, const QPoint& gdzie) {
        kafelMenu = o;
        PopupMenuCzujnikiPopup(o);
        PopupMenuCzujnik->popup(gdzie);
    };
    listaOkien.append(k);
    // Taken after the append, so the new tile gets the last place: with four tiles already listed
    // it becomes number 5, still inside the range UlozOkna accepts.
    k->nrSortowanie = int(listaOkien.size());
    k->move(Left, Top);
    k->setKolorRadio(10);
    // The start values have to be set before UstawOknoCzujnika, which builds a reading from the
    // tile's current fields.
    k->setTemperatura(-400000);
    k->setWilgotnosc(-400000);
    UstawOknoCzujnika(k);
    k->setDataOdczytu(Zegar::teraz());
    UstawWygladKafla(k);
    k->OnKlikniecie = [this](TOknoPodglad2* o) { ChronPolecenie([this, o] { KlikniecieWCzujnik(o); }); };
    DodaniePoinstalacji = true;
    UlozOkna();
    DodaniePoinstalacji = false;
    // A user of type 0 cannot drag tiles; PanelPodMouseUp refuses to re-order for that type as
    // well.
    if (TypUzytkownika == 0) k->setMoveWho(TOknoPodglad2::mwNone);
    k->OnMouseUp = [this](TOknoPodglad2* o, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        PanelPodMouseUp(o, b, m, x, y);
    };
    // kafelkiAlarmow is tested when the alarm comes, not when the handler is set, so a tile may be
    // created while there is no alarm panel.
    k->OnAlarm = [this](TOknoPodglad2* o, bool alarm) {
        if (kafelkiAlarmow) kafelkiAlarmow->ZmienLiczbeAlarmow(*o, alarm);
    };
    k->OnAlarmSygnalizuj = [this](TOknoPodglad2* o) {
        if (kafelkiAlarmow) kafelkiAlarmow->WlaczMiganieAlarmow(*o);
    };
    k->show();
    if (!zPliku) PrzesunOkno(k);
    k->update();
    // The stored values are filled in last, once the tile is listed, laid out and has its alarm
    // handlers; the tile is named by sensor number, not by pointer.
    WypelnijOknoZBazy(nr);
}

// Passes the tile's own fields through AktualizujPoOdczycie as if they were a fresh reading, so a
// new tile is drawn by the same path as later data. Types 1 to 31 and 105 to 108 go through;
// others, such as 32 or 104, get only their pictures.
void TFMain::UstawOknoCzujnika(TOknoPodglad2* k) {
    PrzepiszObrazki(k);
    const int t = k->TyCzujnika();
    if (t < 1 || (t > 31 && (t < 105 || t > 108))) return;
    TDaneQVT d;
    d.Diody = 0;
    d.temperatura = k->FTemperatura;
    // Only these types carry a humidity value. Type 3 passes the tile's own, while type 6 passes
    // -200000 in its place.
    static const int zWilgotnoscia[] = {3, 4, 5, 7, 9, 11, 15, 16, 18, 19, 23, 25, 27, 28, 29, 30, 107, 108};
    d.wilg = std::find(std::begin(zWilgotnoscia), std::end(zWilgotnoscia), t) != std::end(zWilgotnoscia)
                 ? k->FWilgotnosc
                 : -200000;
    d.Drzwi = k->FDrzwi;
    d.Drzwi2 = k->FDrzwi2;
    d.PokazacDrzwi = k->FPokazywacDrzwi;
    d.PokazacDrzwi2 = k->FPokazywacDrzwi2;
    // Two values share one byte: FZasieg times 32 plus FBateria, so 2 and 5 give 69. The cast
    // keeps only the low eight bits.
    d.sygnal_bateria = static_cast<uint8_t>(k->FZasieg * 32 + k->FBateria);
    // These four types also get signal and battery as separate whole bytes, beside the packed one.
    if (t == 18 || t == 23 || t == 28 || t == 30) {
        d.sygnal = static_cast<uint8_t>(k->FZasieg);
        d.bateria = static_cast<uint8_t>(k->FBateria);
    }
    d.czas_odczytu = k->FDataOdczytu;
    d.typ_jednostki = static_cast<uint8_t>(k->JednostkaTemp);
    d.typ_jednostki2 = static_cast<uint8_t>(t == 29 ? 2 : k->JednostkaWilg);
    const QDateTime teraz = Zegar::teraz();
    TCzasyAlarmow c;
    // All the alarm times start at the same instant, taken once, so none of them differs from
    // another by the time spent in the code.
    c.t1 = c.t2 = c.tdrz = c.ttr = c.pre1 = c.pre2 = c.t3 = c.t4 = teraz;
    AktualizujPoOdczycie(k->nr_czujnika, d, 0, 0, 0, 0, 0, 0, c, 0, true);
}

// Sets okno to null when nothing matches, so a pointer left from an earlier search never survives
// a failed one.
bool TFMain::ZnajdzOknoCzujnika(int nr, TOknoPodglad2*& okno) const {
    for (TOknoPodglad2* k : listaOkien)
        if (k->nr_czujnika == nr) {
            okno = k;
            return true;
        }
    okno = nullptr;
    return false;
}

// The membership test compares addresses only, so a pointer to a tile already freed is turned away
// without being read.
void TFMain::UsunOknoCzujnika(TOknoPodglad2* okno) {
    if (!okno || !listaOkien.contains(okno)) return;
    listaOkien.removeOne(okno);
    if (kafelMenu == okno) kafelMenu = nullptr;
    delete okno;
    // Place numbers must run from 1 to n without gaps, because UlozOkna skips a tile numbered
    // above the count. Removing number 1 of three would leave 2 and 3 with n = 2, and tile 3 would
    // no longer be placed.
    int n = 0;
    for (TOknoPodglad2* k : listaOkien) k->nrSortowanie = ++n;
    UlozOkna();
}

// ---- layout ----

void TFMain::UlozOkna() {
    if (wylaczono()) return;
    // Flow order: by place number, tiles of one number in list order.
    QList<TOknoPodglad2*> kolejnosc = listaOkien;
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [](const TOknoPodglad2* a, const TOknoPodglad2* b) { return a->nrSortowanie < b->nrSortowanie; });
    const int n = int(listaOkien.size());
    const int szerokoscRzedu = width() - PanelPrzyciski->width();
    TOknoPodglad2* p = nullptr;
    for (TOknoPodglad2* q : kolejnosc) {
        // A tile numbered outside 1 to n stays where it is and does not serve as predecessor for
        // the next one.
        if (q->nrSortowanie < 1 || q->nrSortowanie > n) continue;
        QPoint gdzie(10, 10);
        if (p) {
            // The next tile is taken to be as wide as the previous one, so its right edge would be
            // p->x() + 2 * width. With tiles 200 wide and a row of 900, the tile after x = 410
            // ends at 810 and fits at 610; the one after that would end at 1010 and starts a new
            // row at x = 10.
            if (p->x() + 2 * p->width() > szerokoscRzedu)
                gdzie = QPoint(10, p->y() + p->height());
            else
                gdzie = QPoint(p->x() + p->width(), p->y());
        }
        // Tiles in the flow never overlap: only a tile that moves needs bringing to the front.
        if (q->pos() != gdzie) {
            q->move(gdzie);
            q->raise();
        }
        p = q;
    }
    // Comes after the moves, because the chart frame is placed from the lowest tile edge.
    UstawRozmiarPodkladu();
}

// Turns the position where a tile was dropped into a place number, renumbers the tiles around it
// and lays them all out again. The tile must still stand where it was dropped when this is called.
bool TFMain::PrzesunOkno(TOknoPodglad2* t) {
    for (TOknoPodglad2* k : listaOkien) k->nrSortowanietmp = k->nrSortowanie;
    const int n = int(listaOkien.size());
    // Row and column come from whole-number division: at 200 by 120, a tile dropped at 430, 250 is
    // in row 2, column 2. The lower bound of 1 prevents a division by zero.
    const int wiersz = (t->y() - 10) / std::max(1, t->height());
    const int kolumna = t->x() / std::max(1, t->width());
    TOknoPodglad2* kotwica = nullptr;
    // Walking by place number makes the anchor the earliest other tile in the same row that stands
    // at or right of the dropped tile's column.
    for (int k = 1; k <= n && !kotwica; ++k)
        for (TOknoPodglad2* u : listaOkien)
            if (u->nrSortowanie == k && u->nr_czujnika != t->nr_czujnika &&
                (u->y() - 10) / std::max(1, u->height()) == wiersz && u->x() / std::max(1, u->width()) >= kolumna) {
                kotwica = u;
                break;
            }
    int licznik = 0;
    if (kotwica) {
        // The tile goes right after the anchor, or before it when dropped left of x = 10. With A,
        // B, C, D in one row, D dropped on B's column gives m = 2 and the order A, B, D, C; D
        // dropped at x = 5 has A as anchor, m = 0, and comes first.
        int m = kotwica->nrSortowanie;
        if (t->x() < 10) --m;
        for (int k = 1; k <= m; ++k)
            for (TOknoPodglad2* u : listaOkien)
                if (u != t && u->nrSortowanie == k) u->nrSortowanietmp = ++licznik;
        t->nrSortowanietmp = ++licznik;
        for (int k = m + 1; k <= n; ++k)
            for (TOknoPodglad2* u : listaOkien)
                if (u != t && u->nrSortowanie == k) u->nrSortowanietmp = ++licznik;
    } else {
        for (TOknoPodglad2* u : listaOkien)
            if (u != t) u->nrSortowanietmp = ++licznik;
        t->nrSortowanietmp = ++licznik;
    }
    // The new numbers are copied only now: the loops above look tiles up by their old
    // nrSortowanie, and changing it on the way could number a tile twice or miss it.
    for (TOknoPodglad2* k : listaOkien) k->nrSortowanie = k->nrSortowanietmp;
    UlozOkna();
    // UlozOkna returns early when wylaczono() is true; the chart frame is fitted here even then.
    UstawRozmiarPodkladu();
    return true;
}

// A click that did not move the tile leaves the order alone, as does a release of any button but
// the left.
void TFMain::PanelPodMouseUp(TOknoPodglad2* okno, Qt::MouseButton przycisk, Qt::KeyboardModifiers, int, int) {
    if (!okno) return;
    if (okno->x() == okno->poprzednieLeft && okno->y() == okno->poprzednieTop) return;
    if (przycisk != Qt::LeftButton || TypUzytkownika == 0) return;
    PrzesunOkno(okno);
}

// Fits the chart frame under the tiles, but only when it sits on the active page. The "tag"
// property holds its state: non-zero means maximised, and then the tiles' positions are not
// considered.
void TFMain::UstawRozmiarPodkladu() {
    TFramepod* F = AktywnaStrona();
    if (!F || !FrameWykres || FrameWykres->parentWidget() != F) return;
    QWidget* C = FrameWykres;
    const auto maksymalizuj = [&] {
        C->setGeometry(10, 10, F->width() - 20, F->height() - 10);
        C->setProperty("tag", 1);
        if (auto* maks = C->findChild<QWidget*>(QStringLiteral("imgmaks"))) maks->hide();
        if (auto* min = C->findChild<QWidget*>(QStringLiteral("imgmin"))) min->show();
    };
    if (C->property("tag").toInt() != 0) {
        C->setGeometry(10, 10, F->width() - 20, F->height() - 10);
        return;
    }
    int b = 0;
    for (TOknoPodglad2* k : listaOkien) b = std::max(b, k->y() + k->height());
    // Leaves 10 pixels above and below the frame. On a page 700 high with the lowest tile ending
    // at 310, the frame runs from 320 to 690, 370 high. With tiles down to 500 only 180 would
    // remain, below the limit of 200, so the frame is maximised.
    const int wys = F->height() - b - 20;
    if (wys < 200) {
        maksymalizuj();
        return;
    }
    C->setGeometry(10, b + 10, F->width() - 20, wys);
}

void TFMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TFMain::FormResize() {
    if (wylaczono()) return;
    ImageLogo->move(Panel1->width() - ImageLogo->width() - 10, ImageLogo->y());
    // isHidden() asks about the panel's own state, so a panel meant to be shown is placed even
    // while its window is not yet visible.
    if (!PanelPowiadomienia->isHidden()) ustawPanelPowiadomien();
    UlozOkna();
}

void TFMain::UmiescNAPulpicieWszystkieCzujniki() {
    if (!DMbazy) return;
    try {
        ZakresWierszyPulpitu zakres(*this);
        zakres.czytajGrupy();
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qAktywneCzujniki"));
        struct Czujnik {
            int nr, typ;
            QString nazwa;
        };
        // The rows first: the placing reads other rows on the same transaction.
        QList<Czujnik> czujniki;
        for (q.otworz(); !q.eof(); q.nastepny())
            czujniki.append({q.pole(QStringLiteral("NR_CZUJNIKA")).toInt(), q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt(),
                             q.pole(QStringLiteral("NAZWA")).toString()});
        q.zamknij();
        // A non-empty list of new sensors narrows the placing to them: with 5 and 7 in it, only
        // those two are considered. When it is empty, all the rows read are placed, and sensors
        // that already have a tile are passed over.
        const bool tylkoNowe = !DMbazy->memNoweCzujniki.isEmpty();
        for (const Czujnik& c : czujniki) {
            if (tylkoNowe && !DMbazy->memNoweCzujniki.contains(c.nr)) continue;
            DodajOknoCzujnika(c.nr, c.typ, c.nazwa, 0, 0, false);
        }
    } catch (const BladBazy&) {
    }
    // Outside the try block, so the tiles already present are laid out even when the database read
    // fails.
    DodaniePoinstalacji = true;
    UlozOkna();
    DodaniePoinstalacji = false;
    if (!listaOkien.isEmpty()) {
        const bool jestWybrany = std::any_of(listaOkien.begin(), listaOkien.end(),
                                             [](const TOknoPodglad2* k) { return k->FWybrany; });
        // Some tile is always selected before PoUmieszczeniuCzujnikow is requested; an existing
        // selection is kept.
        if (!jestWybrany) listaOkien.first()->setWybrany(true);
        ChronPolecenie([this] { PoUmieszczeniuCzujnikow(); });
    }
}

// ---- active state, radio sensors ----

void TFMain::UstawAktywnosc() {
    const QList<TOknoPodglad2*> okna = listaOkien;
    for (TOknoPodglad2* k : okna) {
        // Each tile has its own try block: a row that fails or is missing leaves that tile's state
        // unchanged, and the rest are still updated.
        try {
            if (const auto w = CzytajCzujnikPulpitu(*this, k->nr_czujnika)) k->setAktywny(w->aktywny != 0);
        } catch (const BladBazy&) {
        }
    }
}

void TFMain::SprawdzAktywnoscCzujnika(int nr) {
    try {
        const auto w = CzytajCzujnikPulpitu(*this, nr);
        if (w && w->aktywny == 0)
            PokazInfo(QString::fromUtf8("UWAGA! Wybrany czujnik jest nieaktywny. Aby włączyć czujnik wybierz opcję "
                                        "\"Konfiguracja czujnika\""));
    } catch (const BladBazy&) {
    }
}

bool TFMain::JestCzujnikRadiowyNAPulp(int nrser) {
    // Stays 0 when no row matches. No tile carries that number, since DodajOknoCzujnika refuses
    // it, so the search at the end then returns false.
    int nr = 0;
    try {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select * from czujniki where PODLDOCENTRLI=1\nAND NR_W_CENTRALCE = :NR"));
        q.ustawParametr(QStringLiteral("NR"), nrser);
        q.otworz();
        if (!q.eof()) nr = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
        q.zamknij();
    } catch (const BladBazy&) {
        return false;
    }
    TOknoPodglad2* k = nullptr;
    return ZnajdzOknoCzujnika(nr, k);
}

// ---- menus, rename ----

void TFMain::PopupMenuGlownePopup() {
    // The point is kept when the menu opens, because by the time a command is chosen the cursor
    // has moved onto the menu.
    if (TFramepod* s = AktywnaStrona()) punkt = s->PanelPod->mapFromGlobal(QCursor::pos());
}

// The actions belong to one menu used for all tiles, so each popup sets every visibility anew from
// the tile's type. Type 29 gets renaming and "Dostawy" in place of "Konfiguruj czujnik".
void TFMain::PopupMenuCzujnikiPopup(TOknoPodglad2* okno) {
    const auto widoczna = [this](const char* nazwa, bool w) { akcjaWymagana(QString::fromUtf8(nazwa))->setVisible(w); };
    if (!okno) return;
    const int t = okno->TyCzujnika();
    widoczna("Pokaż szczegóły", t == 15);
    widoczna("Raport zużycie wody", t == 21);
    widoczna("Konfiguruj czujnik", t != 29);
    widoczna("Zmień nazwę", t == 29);
    widoczna("Dostawy", t == 29);
    static const int zPostepem[] = {5, 6, 7, 12, 13, 14, 18, 19, 21, 23};
    widoczna("Postęp rejestracji", std::find(std::begin(zPostepem), std::end(zPostepem), t) != std::end(zPostepem));
    widoczna("Wykaz poziomu sygnału", false);
    widoczna("Połączenie czujnika z centralką", false);
    widoczna("Kasuj alarm", t == 11);
}

void TFMain::Zmienazw1Click() {
    // A local copy is needed, as the queued reset of kafelMenu may run while the text box is open.
    TOknoPodglad2* k = kafelMenu;
    if (!k || !listaOkien.contains(k)) return;
    const int nr = k->nr_czujnika;
    const QString nazwa = PodajTekst(QString::fromUtf8("Podaj nazwę czujnika"), k->NazwaCzujnika());
    // An empty text counts as no change, so a name cannot be cleared from here.
    if (nazwa.isEmpty()) return;
    bool zapisano = false;
    try {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("update CZUJNIKI set NAZWA= :N where NR_CZUJNIKA= :NR"));
        q.ustawParametr(QStringLiteral("N"), nazwa);
        q.ustawParametr(QStringLiteral("NR"), nr);
        // A write reported as failed and one that throws end the same way: the message is shown
        // and the tile keeps its old name.
        zapisano = DMbazy->WykonajZapis(q);
    } catch (const BladBazy&) {
        zapisano = false;
    }
    // The box may let messages through: the tile is looked up again afterwards.
    if (!zapisano) {
        PokazInfo(QString::fromUtf8("Nie udało się zapisać nowej nazwy czujnika w bazie danych. Czujnik zachowuje "
                                    "dotychczasową nazwę."));
        return;
    }
    TOknoPodglad2* teraz = nullptr;
    if (ZnajdzOknoCzujnika(nr, teraz)) teraz->setNazwaCzujnika(nazwa);
}
