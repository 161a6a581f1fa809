/*
 * Draws the radio network as a tree, lets the user rehang nodes by clicking, and writes the
 * resulting routes to the controller. Wczytaj builds the tree and one box per node; a node's index
 * is the same in the tree, in listaOkien and in the box's "indeks" property, which is how a click
 * finds its node. Each accepted edit changes the tree first, then UstawPrzodkow copies the parent
 * links to the boxes and UstawPolozenie lays everything out again. Saving builds the routing pages
 * from the tree, not from the drawing, and stores them in the database only after the controller
 * took them all.
 */
#include "grafikapolaczenia.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "formatwyswietlania.h"
#include "klepsydra.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "ponowradio.h"
#include "przerwaniewymiany.h"
#include "uslugisieci.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int BokWezla = 55;

QFrame* nowaKreska(QWidget* panel) {
    auto* k = new QFrame(panel);
    // The line is a frame filled with its palette's Window colour, so without this fill the
    // colours set by koloruj would not show.
    k->setAutoFillBackground(true);
    k->hide();
    return k;
}

// Black marks a connection with a signal, red one without.
void koloruj(QFrame* k, bool czarna) {
    QPalette p = k->palette();
    p.setColor(QPalette::Window, czarna ? Qt::black : Qt::red);
    k->setPalette(p);
}

// The sensor's row in its controller: name, type and signal byte.
struct CzujnikWezla {
    bool jest = false;
    QString nazwa;
    int typ = 0;
    int sygnal = 0;
};
// With no database, no matching row or a failed query the defaults stay: type 0 and signal 0.
// Wczytaj then takes the signal-byte branch and shows the sensor with 0% range.
CzujnikWezla czytajCzujnikWezla(int nrCentralki, int nr) {
    CzujnikWezla w;
    if (!DMbazy) return w;
    try {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select * from czujniki where PODLDOCENTRLI=1 and NR_CENTRALKI=:NR_CENTR and "
                                       "NR_W_CENTRALCE = :NR"));
        q.ustawParametr(QStringLiteral("NR_CENTR"), nrCentralki);
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        if (!q.eof()) {
            w.jest = true;
            w.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
            w.typ = q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
            w.sygnal = q.pole(QStringLiteral("SYGNAL_BATERIA")).toInt();
        }
    } catch (const BladBazy&) {
    }
    return w;
}
}  // namespace

TOkna::TOkna(QWidget* panel, int i) : indeks(i) {
    kreskaDo = nowaKreska(panel);
    kreskaOd = nowaKreska(panel);
    lacznik = nowaKreska(panel);
    widok = new QFrame(panel);
    widok->setFixedSize(BokWezla, BokWezla);
    widok->setAutoFillBackground(true);
    QPalette p = widok->palette();
    p.setColor(QPalette::Window, Qt::black);
    widok->setPalette(p);
    // eventFilter reads this property to tell which node was clicked; it must equal the box's
    // position in listaOkien.
    widok->setProperty("indeks", i);
    obrazek = new QLabel(widok);
    obrazek->setGeometry(0, 0, BokWezla, BokWezla - 16);
    obrazek->setAlignment(Qt::AlignCenter);
    // The labels cover the whole box, so they must let the mouse through for the release to reach
    // widok, where the filter is installed.
    obrazek->setAttribute(Qt::WA_TransparentForMouseEvents);
    obrazek->setStyleSheet(QStringLiteral("color: white; font-size: 18px;"));
    opis = new QLabel(QStringLiteral("NR"), widok);
    opis->setGeometry(0, BokWezla - 16, BokWezla, 16);
    opis->setAlignment(Qt::AlignCenter);
    opis->setAttribute(Qt::WA_TransparentForMouseEvents);
    opis->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold;"));
    obwodka = new QFrame(panel);
    obwodka->setStyleSheet(QStringLiteral("border: 3px solid yellow; border-radius: 6px; background: transparent;"));
    obwodka->setAttribute(Qt::WA_TransparentForMouseEvents);
    obwodka->hide();
    opisprocent = new QLabel(panel);
    opisprocent->setStyleSheet(QStringLiteral("color: black; font-weight: bold; background: transparent;"));
    opisprocent->hide();
    widok->raise();
}

TOkna::~TOkna() {
    // obrazek and opis are missing here because they are children of widok and go with it. The
    // other widgets are siblings on the panel and need their own delete.
    for (QWidget* w : {static_cast<QWidget*>(opisprocent), static_cast<QWidget*>(obwodka),
                       static_cast<QWidget*>(lacznik), static_cast<QWidget*>(kreskaOd),
                       static_cast<QWidget*>(kreskaDo), static_cast<QWidget*>(widok)})
        delete w;
}

TFgrafikapolaczenia::TFgrafikapolaczenia(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Schemat połączeń"));
    auto* uklad = new QVBoxLayout(this);
    auto* srodek = new QWidget(this);
    // A plain QBoxLayout, because ustawKierunek turns its direction at run time and casts the
    // layout back to this type.
    auto* us = new QBoxLayout(QBoxLayout::LeftToRight, srodek);
    us->setContentsMargins(0, 0, 0, 0);
    us->setSpacing(0);
    PanelCentralki = new QFrame(srodek);
    PanelCentralki->setFrameShape(QFrame::Panel);
    auto* uc = new QVBoxLayout(PanelCentralki);
    auto* napis = new QLabel(QStringLiteral("Centralka"), PanelCentralki);
    napis->setAlignment(Qt::AlignCenter);
    napis->setAttribute(Qt::WA_TransparentForMouseEvents);
    uc->addWidget(napis);
    PanelCentralki->installEventFilter(this);
    Przewijanie = new QScrollArea(srodek);
    Panel = new QWidget;
    Panel->setAutoFillBackground(true);
    // The scroll area is not told to resize its widget, so Panel keeps the size the layout code
    // gives it and scroll bars appear when the tree is larger than the view.
    Przewijanie->setWidget(Panel);
    us->addWidget(PanelCentralki);
    us->addWidget(Przewijanie, 1);
    uklad->addWidget(srodek, 1);

    auto* dol = new QHBoxLayout;
    CheckZwarta = new QCheckBox(QStringLiteral("Wizualizacja zagęszczona"), this);
    CheckZwarta->setChecked(true);
    CheckPoziomo = new QCheckBox(QStringLiteral("Ułożenie poziome"), this);
    CheckPoziomo->setChecked(true);
    ButtonWprowadz = new QPushButton(QStringLiteral("Wprowadż zmiany do centralki"), this);
    ButtonObrazek = new QPushButton(QStringLiteral("Zapisz jako obrazek"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dol->addWidget(CheckZwarta);
    dol->addWidget(CheckPoziomo);
    dol->addStretch();
    dol->setSpacing(10);
    dol->addWidget(ButtonWprowadz);
    dol->addWidget(ButtonObrazek);
    dol->addWidget(ButtonZamknij);
    uklad->addLayout(dol);

    connect(CheckZwarta, &QCheckBox::clicked, this, [this] {
        wersjaZwarta = CheckZwarta->isChecked();
        UstawPolozenie();
    });
    connect(CheckPoziomo, &QCheckBox::clicked, this, [this] {
        poziomo = CheckPoziomo->isChecked();
        ustawKierunek();
        UstawPolozenie();
    });
    connect(ButtonWprowadz, &QPushButton::clicked, this, &TFgrafikapolaczenia::WprowadzZmianyClick);
    connect(ButtonObrazek, &QPushButton::clicked, this, &TFgrafikapolaczenia::ZapiszJakoObrazek);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
    ustawKierunek();
}

// The boxes must go while Panel still exists. Qt deletes the panel's children later, in the base
// destructor, and deleting them again through listaOkien after that would be a double delete.
TFgrafikapolaczenia::~TFgrafikapolaczenia() { ZwolnijOkna(); }

void TFgrafikapolaczenia::ZwolnijOkna() {
    Panel->hide();
    qDeleteAll(listaOkien);
    listaOkien.clear();
}

// Puts the controller panel on the left or on top. A fixed size sets both minimum and maximum, so
// each branch first has to release the dimension that the other one fixed, or the panel would stay
// 80 wide or 50 high after a switch.
void TFgrafikapolaczenia::ustawKierunek() {
    auto* u = static_cast<QBoxLayout*>(PanelCentralki->parentWidget()->layout());
    if (poziomo) {
        u->setDirection(QBoxLayout::LeftToRight);
        PanelCentralki->setFixedWidth(80);
        PanelCentralki->setMinimumHeight(0);
        PanelCentralki->setMaximumHeight(QWIDGETSIZE_MAX);
        // OdstepPion is a full step from box to box, while OdstepPoziom is only the gap beside a
        // 55 pixel box. Lying flat, rows are 60 apart and columns 29 + 55 = 84; upright, levels
        // are 90 apart and neighbours 5 + 55 = 60.
        OdstepPion = 60;
        OdstepPoziom = 29;
    } else {
        u->setDirection(QBoxLayout::TopToBottom);
        PanelCentralki->setMinimumWidth(0);
        PanelCentralki->setMaximumWidth(QWIDGETSIZE_MAX);
        PanelCentralki->setFixedHeight(50);
        OdstepPion = 90;
        OdstepPoziom = 5;
    }
}

void TFgrafikapolaczenia::Wczytaj(const TWezlySieci& wezly) {
    ZwolnijOkna();
    obiekty = wezly;
    drzewo = SiecRadiowa::DrzewoSieci::ZWezlow(wezly);
    for (int i = 0; i < drzewo.wezly().size(); ++i) {
        const TWezelSieci& w = wezly[size_t(i)];
        auto* o = new TOkna(Panel, i);
        o->nr_czujnika = w.nr;
        o->czujnik = w.czujnik;
        o->nr_centr = w.nr_centr;
        if (w.czujnik) {
            const CzujnikWezla c = czytajCzujnikWezla(w.nr_centr, w.nr);
            // For these sensor types the range is already a percentage in the scheme; for the
            // others it comes from the signal byte in the database.
            if (c.typ == 18 || c.typ == 21 || c.typ == 23) {
                o->zasieg = w.zasieg;
                o->noweRadio = true;
                o->opisprocent->setText(QString::number(w.zasieg) + QLatin1Char('%'));
            } else {
                // The top three bits hold a level from 0 to 7. A byte of 0xA0 gives 5, and 5 / 7
                // is shown as 71%. zasieg itself keeps the level, not the percentage, so its scale
                // depends on noweRadio.
                o->zasieg = (c.sygnal >> 5) & 7;
                o->noweRadio = false;
                o->opisprocent->setText(QString::number(FormatWyswietlania::zaokraglona(o->zasieg / 7.0 * 100)) + QLatin1Char('%'));
            }
            o->widok->setToolTip(c.nazwa);
            o->opis->setText(QString::number(w.nr));
            o->obrazek->setText(QStringLiteral("\u25CF"));
        } else {
            // A repeater not marked as nowe has no range to show: it counts as 0, and UlozWezel
            // hides its percentage label.
            o->zasieg = w.nowe ? w.zasieg : 0;
            o->noweRadio = w.nowe;
            o->opisprocent->setText(QString::number(o->zasieg) + QLatin1Char('%'));
            o->widok->setToolTip(QStringLiteral("Repeater"));
            // The highest bit of the 16-bit number is left out of the label: 0x8003 is shown as
            // "R: 3".
            o->opis->setText(QStringLiteral("R: ") + QString::number(w.nr & 0x7FFF));
            o->obrazek->setText(QStringLiteral("\u25B2"));
        }
        // The tree gets the range chosen here, so that it agrees with what the box shows.
        drzewo.wezly()[i].zasieg = o->zasieg;
        o->widok->installEventFilter(this);
        listaOkien.append(o);
    }
    // Links are set only after the loop, because a parent may stand later in the list than its
    // child.
    UstawPrzodkow();
    UstawPolozenie();
}

// A negative rodzic means the node hangs straight on the controller and gets a null poprz. Run
// this after every change of the tree and before UstawPolozenie, which finds roots and children
// through poprz.
void TFgrafikapolaczenia::UstawPrzodkow() {
    for (int i = 0; i < listaOkien.size(); ++i) {
        const int r = drzewo.wezly()[i].rodzic;
        listaOkien[i]->poprz = r >= 0 ? listaOkien[r] : nullptr;
    }
}

bool TFgrafikapolaczenia::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == PanelCentralki) {
            PrzycisnietoCentralke();
            // Returning true consumes the release, so neither the box nor the base class handles
            // the same click again.
            return true;
        }
        const QVariant i = o->property("indeks");
        if (i.isValid()) {
            PrzycisnietoPrzycisk(i.toInt());
            return true;
        }
    }
    return OknoWymiany::eventFilter(o, e);
}

// Lays out the whole tree from its roots. Panel is first cut back to the visible area because
// UlozWezel can only enlarge it; without this a drawing that became smaller would keep its old
// scroll range.
void TFgrafikapolaczenia::UstawPolozenie() {
    Panel->hide();
    Panel->resize(Przewijanie->viewport()->size());
    for (TOkna* o : listaOkien) {
        // UlozWezel shows these two lines again for repeaters only; sensors have nothing behind
        // them.
        o->kreskaOd->hide();
        o->lacznik->hide();
    }
    // In the compact view row 1 is kept for sensors hanging straight on the controller, side by
    // side, so repeaters start in row 2.
    int wiersz = wersjaZwarta ? 2 : 1;
    int kolumna = 1;
    for (TOkna* o : listaOkien) {
        if (o->poprz) continue;
        if (wersjaZwarta && o->czujnik) {
            UlozWezel(o, 1, kolumna++);
        } else {
            wiersz = UlozWezel(o, wiersz, 1);
            // UlozWezel returns the last row used in the compact view but the next free row in the
            // spread one, so only the compact view needs the extra step.
            if (wersjaZwarta) ++wiersz;
        }
    }
    Panel->show();
}

// Places one node and, by recursion, everything below it. r counts places across the tree and d
// the depth, both from 1; the orientation decides which of them becomes x or y. Lying flat, r = 2
// and d = 2 put the box at x = 84 + 30 = 114 and y = 60 + 30 = 90.
int TFgrafikapolaczenia::UlozWezel(TOkna* o, int r, int d) {
    QRect pudlo;
    if (poziomo) {
        pudlo = QRect((OdstepPoziom + BokWezla) * (d - 1) + 30, (r - 1) * OdstepPion + 30, BokWezla, BokWezla);
        const int y = pudlo.top() + BokWezla / 2 - 1;
        // The line in covers half the gap, and the parent's line out covers the rest: 14 + 15 =
        // 29. A compact sensor spans the whole gap, since it may follow another sensor in the row
        // instead of a connector. A root at depth 1 spans the 30 pixel margin to the controller's
        // side.
        int dlDo = OdstepPoziom / 2;
        if (o->czujnik) dlDo = wersjaZwarta ? OdstepPoziom : OdstepPoziom / 2;
        if (!o->poprz && d == 1) dlDo = 30;
        o->kreskaDo->setGeometry(pudlo.left() - dlDo, y, dlDo, 2);
        o->kreskaOd->setGeometry(pudlo.right() + 1, y, OdstepPoziom / 2 + 1, 2);
        o->lacznik->setGeometry(o->kreskaOd->geometry().right(), y, 2, 2);
        o->opisprocent->adjustSize();
        o->opisprocent->move(pudlo.left() - 2 - o->opisprocent->width(), pudlo.top() + BokWezla / 2 - o->opisprocent->height());
    } else {
        pudlo = QRect((r - 1) * (OdstepPoziom + BokWezla) + 30, (d - 1) * OdstepPion + 30, BokWezla, BokWezla);
        const int x = pudlo.left() + BokWezla / 2 - 1;
        int dlDo = (OdstepPion - BokWezla) / 2;
        if (o->czujnik) dlDo = wersjaZwarta ? OdstepPion - BokWezla : (OdstepPion - BokWezla) / 2;
        if (!o->poprz && d == 1) dlDo = 30;
        o->kreskaDo->setGeometry(x, pudlo.top() - dlDo, 2, dlDo);
        o->kreskaOd->setGeometry(x, pudlo.bottom() + 1, 2, (OdstepPion - BokWezla) / 2 + 1);
        o->lacznik->setGeometry(x, o->kreskaOd->geometry().bottom() + 1, 2, 2);
        o->opisprocent->adjustSize();
        o->opisprocent->move(pudlo.left() + 5, pudlo.top() + 1 - o->opisprocent->height());
    }
    o->widok->setGeometry(pudlo);
    o->obwodka->setGeometry(pudlo.adjusted(-4, -4, 4, 4));
    o->kreskaDo->show();
    o->opisprocent->setVisible(o->czujnik || o->noweRadio);
    // Only ever grows, so after the recursion Panel encloses the farthest box with 20 pixels to
    // spare.
    Panel->resize(std::max(Panel->width(), pudlo.right() + 20), std::max(Panel->height(), pudlo.bottom() + 20));

    if (o->czujnik) {
        koloruj(o->kreskaDo, o->zasieg != 0);
        return wersjaZwarta ? r : r + 1;
    }

    // A repeater: its lines are black when one of its own children reaches it.
    bool zasiega = false;
    bool dzieci = false;
    o->kreskaOd->show();
    o->lacznik->show();
    int wiersz = r;
    int kolumna = d + 1;
    // Each node has a single parent, so scanning the whole list for every repeater still places a
    // child once.
    for (TOkna* c : listaOkien) {
        if (c->poprz != o) continue;
        if (c->zasieg > 0) zasiega = true;
        if (wersjaZwarta && c->czujnik) {
            UlozWezel(c, wiersz, kolumna++);
        } else {
            // The first child stays in its parent's row; a later one that is not a compact sensor
            // starts a new row, below what the previous subtree used.
            if (wersjaZwarta && dzieci) ++wiersz;
            wiersz = UlozWezel(c, wiersz, d + 1);
        }
        dzieci = true;
        // The connector reaches the child's line in.
        const QRect l = o->lacznik->geometry();
        const QRect k = c->kreskaDo->geometry();
        // This must follow the child's placement, which sets its kreskaDo. The connector starts at
        // the repeater and is stretched to that line: flat, a child two rows lower gives 120 + 2 =
        // 122 pixels. The minimum of 2 covers a child in the same row.
        if (poziomo)
            o->lacznik->setGeometry(l.left(), l.top(), 2, std::max(2, k.top() - l.top() + 2));
        else
            o->lacznik->setGeometry(l.left(), l.top(), std::max(2, k.left() - l.left() + 2), 2);
    }
    for (QFrame* k : {o->kreskaDo, o->kreskaOd, o->lacznik}) koloruj(k, zasiega);
    // In the spread view a childless repeater still takes up a row; otherwise the next node would
    // be drawn over it.
    if (!dzieci && !wersjaZwarta) wiersz = r + 1;
    return wiersz;
}

// The first click selects a node and a second click on it clears the selection. With a node
// selected, clicking a repeater tries to hang the selected node under it, while clicking a sensor
// moves the selection there, as a sensor cannot be a parent.
void TFgrafikapolaczenia::PrzycisnietoPrzycisk(int i) {
    if (i < 0 || i >= listaOkien.size()) return;
    if (AktywnyIndeks == i) {
        listaOkien[i]->obwodka->hide();
        AktywnyIndeks = -1;
        return;
    }
    if (AktywnyIndeks >= 0) {
        const int wybrany = AktywnyIndeks;
        listaOkien[wybrany]->obwodka->hide();
        AktywnyIndeks = -1;
        if (!listaOkien[i]->czujnik) {
            // When the tree refuses the move, nothing is redrawn, but the selection is already
            // gone.
            if (drzewo.Zawies(wybrany, i)) {
                UstawPrzodkow();
                UstawPolozenie();
            }
            return;
        }
    }
    AktywnyIndeks = i;
    listaOkien[i]->obwodka->show();
    listaOkien[i]->obwodka->raise();
}

// Hangs the selected node straight on the controller; without a selection the click does nothing.
void TFgrafikapolaczenia::PrzycisnietoCentralke() {
    if (AktywnyIndeks < 0) return;
    const int i = AktywnyIndeks;
    listaOkien[i]->obwodka->hide();
    AktywnyIndeks = -1;
    if (drzewo.NaCentralke(i)) {
        UstawPrzodkow();
        UstawPolozenie();
    }
}

void TFgrafikapolaczenia::ZapiszJakoObrazek() {
    QString plik = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("jpg (*.jpg)"));
    if (plik.isEmpty()) return;
    // A name typed without the extension gets one: "plan" becomes "plan.jpg", while "plan.JPG"
    // stays as it is.
    if (!plik.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) plik += QStringLiteral(".jpg");
    // Encoded in memory and written as a whole file, with the reason when it cannot be.
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    QString powod;
    // grab renders the whole Panel, including the parts scrolled out of view.
    if (!Panel->grab().save(&bufor, "JPG")) {
        PokazInfo(QStringLiteral("Nie udało się zapisać obrazka."));
        return;
    }
    if (!ZapisCalegoPliku::zapisz(plik, bufor.data(), &powod)) PokazNieZapisanoPliku(plik, powod);
}

void TFgrafikapolaczenia::WprowadzZmianyClick() {
    if (ZadajPytanie(QStringLiteral("Czy chcesz przywrócić zapisaną konfigurację centralki?")) != OdpowiedzTak) return;
    // On failure the window stays open with the edited tree, so the user can try again.
    if (ZapiszDoCentralki()) {
        zamknij = true;
        accept();
    }
}

// Checks everything that can refuse the write before the exchange starts: an empty scheme, access,
// the controller type and whether the routes fit the pages. The controller is taken from the first
// node, so all nodes must belong to the same one.
bool TFgrafikapolaczenia::ZapiszDoCentralki() {
    if (listaOkien.isEmpty()) return false;
    if (DostepDoUrzadzen::Odmowa()) return false;
    const UslugiSieci::CentralkaSieci c = UslugiSieci::CzytajCentralke(listaOkien.first()->nr_centr);
    if (!c.jest || c.typ != TypCentralkiRadiowej) {
        PokazInfo(QStringLiteral("Trasy można zapisać tylko do centralki radiowej (VIVO - Radio)."));
        return false;
    }
    std::array<QByteArray, 4> strony;
    QString blad;
    if (!drzewo.ZbudujTabliceTras(strony, blad)) {
        PokazInfo(blad + QStringLiteral(" Konfiguracja nie została zapisana."));
        return false;
    }

    Klepsydra klepsydra;
    ZapiszZdarzenie(4, c.nazwa);

    // udane turns false at the first failure and never back; zapisane becomes true only after the
    // last page. Both are needed because a window closed during the exchange makes wymien return
    // false even when every page was written.
    bool udane = true, zapisane = false;
    {
        // Polling is held only within this block, so it is released before the result messages
        // wait for the user.
        WstrzymaniePrzepytywania wstrzymanie;
        const uint8_t adres = uint8_t(c.adres);
        const TParamTrans t = c.t;
        const int odstep = OdstepZapisuMs;
        // The window shows "Proszę czekać..." while it writes.
        if (!wymien([&] {
                if (!PrzerwanieWymiany::Czekaj(odstep)) {
                    udane = false;
                    return;
                }
                // An unlock error alone does not stop the writing; the result is then judged by
                // the page writes.
                const int odblokowanie = OdblokujFlashRadioPonow(adres, t);
                // A close during an unlock the controller did not take writes nothing; once the flash
                // may be open, the four pages follow as one whole.
                if (odblokowanie != 0 && PrzerwanieWymiany::Przerwano()) {
                    udane = false;
                    return;
                }
                WatekWymiany::bezPrzerwania([&] {
                    for (int s = 0; s < 4; ++s) {
                        CzekajMs(odstep);
                        // A failed page does not end the loop: the remaining pages are still sent,
                        // and the whole write counts as failed.
                        if (ZapiszPamiecCentralkiRadiowejPonow(strony[size_t(s)], uint8_t(s), adres, t) != 0) udane = false;
                    }
                    zapisane = udane;
                });
            })) {
            // Closed meanwhile: routes the controller took in full are still the stored ones.
            if (zapisane) {
                if (DMbazy) DMbazy->ZapiszDoBazyDaneCentr(listaOkien.first()->nr_centr, strony);
                // The caller sees false here and will not set the flag, yet PokazGrafikePolaczen
                // must still report that new routes were written.
                zamknij = true;
            }
            return false;
        }
    }
    if (!udane) {
        PokazInfo(QStringLiteral("Nie udało się zapisać konfiguracji centralki"));
        return false;
    }
    // The stored copy changes only after the controller took all pages, so a failed write leaves
    // the previous routes in the database.
    if (DMbazy) DMbazy->ZapiszDoBazyDaneCentr(listaOkien.first()->nr_centr, strony);
    PokazInfo(QStringLiteral("Konfiguracja została wprowadzona do centralki"));
    return true;
}

bool PokazGrafikePolaczen(const TWezlySieci& obiekty) {
    TFgrafikapolaczenia okno;
    okno.setWindowState(Qt::WindowMaximized);
    okno.Wczytaj(obiekty);
    WykonajModalnie(okno);
    return okno.zamknij;
}
