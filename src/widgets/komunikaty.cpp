/*
 * Lays out and runs the modal boxes of the program. Before a window is made, a text passes three
 * gates in a fixed order: a program that is ending writes it to the log, an installed box hook
 * answers it, and a process without a QApplication drops it. Otherwise UstawTekst sizes the box
 * and WykonajModalnie runs it, or gives it to the dialog hook. Mutexes guard the hooks and the
 * reason of the end, and the end flag is atomic.
 */
#include "komunikaty.h"

#include "wspolne.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <atomic>

namespace {
QMutex blokada;
HakOkien hakOkien;
HakDialogow hakDialogow;

// Returns a copy, so the lock is free again while the hook runs and the hook may install another
// one.
HakOkien biezacyHak() {
    QMutexLocker l(&blokada);
    return hakOkien;
}

HakDialogow biezacyHakDialogow() {
    QMutexLocker l(&blokada);
    return hakDialogow;
}

// Widgets need a QApplication; with a plain QCoreApplication, or no application object, the cast
// gives null and the result is false.
bool jestOkienkowa() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Size of the buttons of both boxes.
constexpr int SzerPrzycisku = 75;
constexpr int WysPrzycisku = 25;

QPushButton* nowyPrzycisk(const QString& napis, QWidget* rodzic) {
    auto* p = new QPushButton(napis, rodzic);
    p->resize(SzerPrzycisku, WysPrzycisku);
    return p;
}

QLabel* nowaEtykieta(QWidget* rodzic) {
    auto* l = new QLabel(rodzic);
    // Plain text keeps Qt from reading markup in a message: "<b>" is shown as typed.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void ustawStylBoksu(QDialog& okno) {
    okno.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
}

// The label's margins in a box: 10 px on either side, 30 px above and below with the buttons.
constexpr int MarginesyEtykiety = 20;
constexpr int OdstepyPionowe = 30;

QRect obszarEkranu() {
    QScreen* ekran = QGuiApplication::primaryScreen();
    return ekran ? ekran->availableGeometry() : QRect(0, 0, 800, 600);
}

// The text broken into lines of at most szerokosc pixels in the font: at spaces where it can, inside
// a word only where the word alone is wider (a long path).
QString zawinTekst(const QString& tekst, const QFont& czcionka, int szerokosc) {
    QStringList wiersze;
    QTextOption opcje;
    opcje.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& akapit : tekst.split(QLatin1Char('\n'))) {
        // Keeps blank lines: "A", an empty line and "B" come out as three lines again.
        if (akapit.isEmpty()) {
            wiersze << QString();
            continue;
        }
        QTextLayout uklad(akapit, czcionka);
        uklad.setTextOption(opcje);
        uklad.beginLayout();
        for (QTextLine l = uklad.createLine(); l.isValid(); l = uklad.createLine()) {
            // Setting the width is what breaks the line, so it must come before textStart and
            // textLength are read. The loop ends when createLine has no text left and returns an
            // invalid line.
            l.setLineWidth(szerokosc);
            // The piece includes the spaces at which the line was broken; they are cut so that
            // they don't widen the label, but one character is always kept.
            QString w = akapit.mid(l.textStart(), l.textLength());
            while (w.size() > 1 && w.back().isSpace()) w.chop(1);
            wiersze << w;
        }
        uklad.endLayout();
    }
    return wiersze.join(QLatin1Char('\n'));
}

// Puts the text in the box's label, broken into lines that keep the box within the screen's width.
// A text still taller than the screen goes into a scroll area. Returns what shows the text: the
// label, or the scroll area holding it.
QWidget* wstawTekst(QDialog& okno, QLabel* etykieta, const QString& tekst, int wysokoscPrzyciskow) {
    const QRect ekran = obszarEkranu();
    // The screen's room less the box's window frame and title bar.
    const int szerokosc = std::max(1, ekran.width() - 2 * RamkaOkna - MarginesyEtykiety);
    const int wysokosc = std::max(1, ekran.height() - RamkaOkna - TytulOkna - OdstepyPionowe - wysokoscPrzyciskow);
    // A text set again starts from the label alone.
    if (auto* dawne = okno.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
        // takeWidget takes the label out of the scroll area's ownership; without it, deleting the
        // area would delete the label too. setParent hides a widget, hence the show after it.
        dawne->takeWidget();
        etykieta->setParent(&okno);
        etykieta->show();
        delete dawne;
    }
    const QString t = TekstEtykiety(tekst);
    etykieta->setText(zawinTekst(t, etykieta->font(), szerokosc));
    etykieta->adjustSize();
    if (etykieta->height() <= wysokosc) return etykieta;

    auto* przewijanie = new QScrollArea(&okno);
    przewijanie->setFrameShape(QFrame::NoFrame);
    przewijanie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijanie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int pasek = przewijanie->verticalScrollBar()->sizeHint().width();
    // The bar takes part of the width, so the text is broken again for the narrower room. With the
    // horizontal bar switched off, longer lines would be cut with no way to reach their ends.
    etykieta->setText(zawinTekst(t, etykieta->font(), std::max(1, szerokosc - pasek)));
    etykieta->adjustSize();
    // From here the scroll area owns the label, and callers must place the returned widget instead
    // of the label.
    przewijanie->setWidget(etykieta);
    przewijanie->resize(etykieta->width() + pasek, wysokosc);
    return przewijanie;
}

// Centres a box on the screen; a box is never placed above or left of the screen's available area.
void umiescBoks(QDialog& okno) {
    WysrodkujNaEkranie(okno);
    const QRect ekran = obszarEkranu();
    okno.move(std::max(okno.x(), ekran.x()), std::max(okno.y(), ekran.y()));
}
}  // namespace

void UstawHakOkien(HakOkien hak) {
    QMutexLocker l(&blokada);
    hakOkien = std::move(hak);
}

void UstawHakDialogow(HakDialogow hak) {
    QMutexLocker l(&blokada);
    hakDialogow = std::move(hak);
}

namespace {
std::atomic<bool> koniecProgramu{false};
QMutex blokadaPrzyczyny;
QString przyczynaKonca;
}  // namespace

void UstawKoniecProgramu(bool koniec, const QString& przyczyna) {
    {
        // The reason is stored before the flag is set, so a box that finds the flag newly set does
        // not log the reason of an earlier call.
        QMutexLocker l(&blokadaPrzyczyny);
        przyczynaKonca = przyczyna;
    }
    koniecProgramu = koniec;
}
bool KoniecProgramu() { return koniecProgramu; }

namespace {
// A box that the end on a stop signal would wait on: nobody is there to answer, so what it says goes
// to the system log, on one line, and the box is not shown.
bool zapiszZamiastOkna(const QString& rodzaj, const QString& tekst) {
    // False tells the caller to go on with its hook or box.
    if (!koniecProgramu) return false;
    QString t = TekstEtykiety(tekst).simplified();
    QString przyczyna;
    {
        QMutexLocker l(&blokadaPrzyczyny);
        przyczyna = przyczynaKonca;
    }
    // One arg call fills all three places in a single pass, so a "%2" inside the message stays as
    // it is.
    LogujSystem(QStringLiteral("Koniec programu %1, %2: %3").arg(przyczyna, rodzaj, t));
    return true;
}
}  // namespace

int WykonajModalnie(QDialog& okno) {
    if (auto hak = biezacyHakDialogow()) return hak(okno);
    return okno.exec();
}

QString TekstEtykiety(const QString& tekst) {
    QString t = tekst;
    // The pair goes first: "A\r\nB" becomes "A\nB", while replacing the single CR first would
    // leave two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void WysrodkujNaEkranie(QWidget& okno) {
    QScreen* ekran = QGuiApplication::primaryScreen();
    if (!ekran) return;
    const QRect obszar = ekran->availableGeometry();
    // An available area of 1920 x 1040 at 0,0 puts a 250 x 70 window at 835,485. The window must
    // have its final size by now, and one larger than the area gets a position above or left of
    // it.
    okno.move(obszar.x() + (obszar.width() - okno.width()) / 2, obszar.y() + (obszar.height() - okno.height()) / 2);
}

// ---- information box ----

TMymessageDlg::TMymessageDlg(QWidget* rodzic) : QDialog(rodzic) {
    ustawStylBoksu(*this);
    setFont(QFont(QStringLiteral("Arial")));
    Label1 = nowaEtykieta(this);
    Button1 = nowyPrzycisk(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TMymessageDlg::Button1Click);
}

void TMymessageDlg::Button1Click() { accept(); }

void TMymessageDlg::UstawTekst(const QString& tekst) {
    QWidget* t = wstawTekst(*this, Label1, tekst, Button1->height());
    // A text of 200 x 16 with the 75 x 25 button gives a box of 220 x 71, the button at 72,41 and
    // the text at 10,15. The text's top is 15 whatever its height, because wys - gornaPrzycisku is
    // the button's height plus 5.
    const int szer = std::max(t->width() + MarginesyEtykiety, Button1->width() + 10);
    const int wys = t->height() + Button1->height() + OdstepyPionowe;
    setFixedSize(szer, wys);
    const int gornaPrzycisku = wys - Button1->height() - 5;
    Button1->move((szer - Button1->width()) / 2, gornaPrzycisku);
    t->move((szer - t->width()) / 2, (wys - gornaPrzycisku) / 2);
    umiescBoks(*this);
}

// ---- Yes/No box ----

TFMyMessageDLG::TFMyMessageDLG(QWidget* rodzic) : QDialog(rodzic), wynik(OdpowiedzNie) {
    // wynik starts as "Nie", so closing the box without pressing a button counts as a refusal,
    // while Enter presses the default button "Tak".
    ustawStylBoksu(*this);
    setWindowTitle(QStringLiteral("PAVONA-SOFT"));
    Label1 = nowaEtykieta(this);
    Button1 = nowyPrzycisk(QStringLiteral("Tak"), this);
    button2 = nowyPrzycisk(QStringLiteral("Nie"), this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFMyMessageDLG::Button1Click);
    connect(button2, &QPushButton::clicked, this, &TFMyMessageDLG::Button2Click);
}

void TFMyMessageDLG::Button1Click() {
    wynik = OdpowiedzTak;
    accept();
}

void TFMyMessageDLG::Button2Click() {
    wynik = OdpowiedzNie;
    reject();
}

void TFMyMessageDLG::UstawTekst(const QString& tekst) {
    QWidget* t = wstawTekst(*this, Label1, tekst, Button1->height());
    const int bw = Button1->width();
    int szer = std::max(t->width() + MarginesyEtykiety, 2 * bw + 20);
    const int wys = t->height() + Button1->height() + OdstepyPionowe;
    const int lewy = (szer - 2 * bw - 5) / 2;
    // The width is rebuilt from the rounded margin, which makes it even: a text 201 wide gives
    // 221, then lewy 33 and a final 222. The right margin is one pixel wider than the left.
    szer = 2 * lewy + 2 * bw + 6;
    setFixedSize(szer, wys);
    const int gornaPrzycisku = wys - Button1->height() - 5;
    Button1->move(lewy, gornaPrzycisku);
    button2->move(lewy + bw + 5, gornaPrzycisku);
    t->move((szer - t->width()) / 2, (wys - gornaPrzycisku) / 2);
    umiescBoks(*this);
}

// ---- routines ----

void PokazKomunikat(const QString& tekst, const QString& tytul) {
    // This comes before the hook, so while the program ends even an installed hook is not called.
    if (zapiszZamiastOkna(QStringLiteral("komunikat"), tekst)) return;
    if (auto hak = biezacyHak()) {
        hak(RodzajOkna::Informacja, tytul, tekst);
        return;
    }
    if (!jestOkienkowa()) return;
    TMymessageDlg okno;
    okno.setWindowTitle(tytul);
    okno.UstawTekst(tekst);
    WykonajModalnie(okno);
}

int16_t PokazPytanie(const QString& tekst, uint8_t, uint16_t, uint32_t) {
    if (zapiszZamiastOkna(QStringLiteral("pytanie bez odpowiedzi (przyjęto „Nie”)"), tekst)) return OdpowiedzNie;
    // Any hook result other than 6 is turned into "Nie", so a hook that returns 0 refuses.
    if (auto hak = biezacyHak())
        return hak(RodzajOkna::Pytanie, QStringLiteral("PAVONA-SOFT"), tekst) == OdpowiedzTak ? OdpowiedzTak : OdpowiedzNie;
    if (!jestOkienkowa()) return OdpowiedzNie;
    TFMyMessageDLG okno;
    okno.UstawTekst(tekst);
    WykonajModalnie(okno);
    // The answer comes from wynik and not from the result of WykonajModalnie: a dialog hook has to
    // press "Tak" or set wynik, as returning Accepted alone still gives "Nie".
    return okno.wynik;
}

void PokazInfo(const QString& tekst) { PokazKomunikat(tekst, QStringLiteral("Pavona soft")); }

int16_t ZadajPytanie(const QString& tekst, uint8_t a, uint16_t b, uint32_t c) { return PokazPytanie(tekst, a, b, c); }

void PokazWiadomosc(const QString& tekst) {
    if (zapiszZamiastOkna(QStringLiteral("komunikat"), tekst)) return;
    const QString tytul = QGuiApplication::applicationDisplayName();
    if (auto hak = biezacyHak()) {
        hak(RodzajOkna::Informacja, tytul, tekst);
        return;
    }
    if (!jestOkienkowa()) return;
    // This box is sized by QMessageBox itself, so the line breaking and scroll area of the other
    // two boxes don't apply; the three gates above are the same.
    QMessageBox okno(QMessageBox::NoIcon, tytul, TekstEtykiety(tekst), QMessageBox::Ok);
    okno.setTextFormat(Qt::PlainText);
    WykonajModalnie(okno);
}

QString TekstNieZapisanoPliku(const QString& plik, const QString& powod) {
    // The path and the reason are filled in by one call, so a percent sign in a file name is not
    // taken for a place marker.
    return QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(QDir::toNativeSeparators(plik), powod);
}

void PokazNieZapisanoPliku(const QString& plik, const QString& powod) { PokazInfo(TekstNieZapisanoPliku(plik, powod)); }

QString TekstBrakuKomunikacji() { return QStringLiteral("UWAGA! Brak komunkacji z centralką"); }

QString TekstTrasNieOdczytanych() {
    return QStringLiteral("Trasy czujników tej centralki nie zostały jeszcze odczytane. Odczyta je i zapamięta "
                          "wyszukiwanie czujników („Dodawanie czujników”) lub „Wczytanie ustawień z centralki” "
                          "w oknie „Ustawienia rejestratora”.");
}
