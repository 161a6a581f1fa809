/*
 * Drives the parameter windows from grid to device. The base class owns the table, the buttons and
 * the order of steps; the XJU, KRD, FEROX and ZQ classes supply names, value texts, encoding and
 * the send call through virtual methods. A show routine copies the caller's image into dane, fills
 * the grid and opens the window modally. Edits and loaded files change dane, and the cell texts
 * are derived from it again. Sending encodes dane and passes a callable to wymienWynik; result 0
 * sets wynik, closes the window and lets the image be copied back. ZQ has a second page of texts
 * with a send of its own.
 */
#include "setupparametrow.h"

#include "edycjaparametru.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "nazwyparametrow.h"
#include "plikiparametrow.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowqvdl.h"
#include "ponowzq.h"
#include "regulyedycji.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace {
namespace RU = RodzajUrzadzeniaParametrow;

const QString Wprowadzona = QStringLiteral("Konfiguracja została wprowadzona do centralki");
const QString NieUdalo = QStringLiteral("Nie udało się zapisać konfiguracji centralki");

// "XJU|*.xjs" as a Qt name filter.
QString FiltrQt(const QString& filtr) {
    // The part before the bar becomes the label and the rest goes into parentheses: "XJU|*.xjs"
    // gives "XJU (*.xjs)". A filter without a bar is passed on unchanged.
    const qsizetype k = filtr.indexOf(QLatin1Char('|'));
    return k < 0 ? filtr : filtr.left(k) + QStringLiteral(" (") + filtr.mid(k + 1) + QLatin1Char(')');
}

// Returns the chosen path, or an empty string when the dialog is cancelled, which both callers
// take as a silent end. Only opening requires an existing file; a name typed without an extension
// gets the family's suffix.
QString WybierzPlik(QWidget* rodzic, bool zapis, const QString& rozszerzenie, const QString& filtr) {
    QFileDialog okno(rodzic);
    okno.setAcceptMode(zapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    okno.setFileMode(zapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    okno.setDefaultSuffix(rozszerzenie);
    okno.setNameFilter(FiltrQt(filtr));
    okno.setOption(QFileDialog::DontUseNativeDialog, true);
    // A save asks before overwriting (the dialog's default).
    if (WykonajModalnie(okno) != QDialog::Accepted) return {};
    const QStringList pliki = okno.selectedFiles();
    return pliki.isEmpty() ? QString() : pliki.first();
}

// The flags leave out ItemIsEditable: a cell only renders the image, so typing into it would
// change the display and not the value. Edits go through EdytujWiersz.
QTableWidgetItem* Komorka(const QString& tekst) {
    auto* k = new QTableWidgetItem(tekst);
    k->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return k;
}

// The length is passed explicitly, so the code in the record needs no terminating zero.
QString KodZQ(const TFunkcjeZQ& f) { return QString::fromUtf16(f.kod, ObrazyParametrow::DlugoscKoduZQ); }
}  // namespace

// ---- shared grid ----

TFSetupParametrow::TFSetupParametrow(QWidget* rodzic, Rodzina rodzina) : OknoWymiany(rodzic), rodzina_(std::move(rodzina)) {
    // The table and buttons are created here but laid out nowhere yet: each family's constructor
    // calls zbudujStrone with the page they belong on. The rows cannot be filled here either,
    // since nazwa and opis are pure virtual until the derived object exists; the show routine
    // calls WypelnijSiatke later.
    setWindowTitle(QStringLiteral("Setup"));
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setColumnCount(3);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setColumnWidth(0, 40);
    StringGrid1->setColumnWidth(1, 360);
    StringGrid1->setColumnWidth(2, rodzina_.szerokoscOpisu);
    ButtonOtworz = new QPushButton(QStringLiteral("Otwórz"), this);
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonWyslij = new QPushButton(QStringLiteral("Wyślij"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    // The window follows the column widths plus 40: a 260 value column gives 700, the 360 of ZQ
    // gives 800.
    resize(40 + 360 + rodzina_.szerokoscOpisu + 40, 560);

    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int wiersz, int) { EdytujWiersz(wiersz); });
    connect(ButtonOtworz, &QPushButton::clicked, this, &TFSetupParametrow::OtworzClick);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFSetupParametrow::ZapiszClick);
    connect(ButtonWyslij, &QPushButton::clicked, this, &TFSetupParametrow::WyslijClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &TFSetupParametrow::ZamknijClick);
}

// Installing the layouts on strona also reparents the grid and the buttons to it. That is how ZQ
// moves them from the window, their first parent, to a tab page.
void TFSetupParametrow::zbudujStrone(QWidget* strona) {
    auto* uklad = new QVBoxLayout(strona);
    uklad->addWidget(StringGrid1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(ButtonOtworz);
    przyciski->addWidget(ButtonZapisz);
    przyciski->addStretch();
    przyciski->addWidget(ButtonWyslij);
    przyciski->addWidget(ButtonZamknij);
    uklad->addLayout(przyciski);
}

// Can be called again after a file is loaded, because setItem deletes the cell it replaces. Row 7
// is labelled " F07". The row count is virtual, so whatever it depends on, such as the FEROX
// subtype, must be set before the call.
void TFSetupParametrow::WypelnijSiatke() {
    StringGrid1->setRowCount(wiersze());
    for (int i = 0; i < wiersze(); ++i) {
        StringGrid1->setItem(i, 0, Komorka(QStringLiteral(" F%1").arg(i, 2, 10, QLatin1Char('0'))));
        StringGrid1->setItem(i, 1, Komorka(nazwa(i)));
        StringGrid1->setItem(i, 2, Komorka(opis(i)));
    }
}

// The value cell is refreshed from the image and not from the editor, so a cancelled edit just
// writes the same text again. The cell must already exist, which means WypelnijSiatke has to run
// first.
void TFSetupParametrow::EdytujWiersz(int i) {
    // The image on its way to the device is the one that goes back to the caller.
    if (i < 0 || i >= wiersze() || wymienia()) return;
    edytujWartosc(i);
    StringGrid1->item(i, 2)->setText(opis(i));
}

// The editor works on an int copy, and the image changes only when it returns true. Its text
// argument is ignored here; ZQ uses it for the access code.
void TFSetupParametrow::edytujWartosc(int i) {
    int v = wartosc(i);
    QString tekst;
    if (EdytujParametr(i, v, tekst, rodzajEdytora())) wartosc(i) = int16_t(v);
}

// przedWyslaniem and poWyslaniu must stay paired on each way out: after a failed encoding, after
// an exchange without a result and after a finished one. poWyslaniu comes before any message, so
// the ZQ wait notice is gone by the time the user has to answer a box.
void TFSetupParametrow::WyslijClick() {
    przedWyslaniem();
    QByteArray tekst;
    QString blad;
    if (!koduj(tekst, blad)) {
        poWyslaniu();
        PokazInfo(blad);
        return;
    }
    // An empty optional means there is no device answer to report, so the click ends silently and
    // wynik stays as it was.
    const auto w = wymienWynik(wysylka(tekst));
    poWyslaniu();
    if (!w) return;
    // wynik has to be set before accept ends the modal loop, because Pokaz decides by it whether
    // to copy the image back. Any other result leaves the window open with the edits kept, ready
    // for another try.
    if (*w == 0) {
        PokazInfo(Wprowadzona);
        wynik = true;
        accept();
    } else {
        PokazInfo(NieUdalo);
    }
}

// Only reads the image, so unlike OtworzClick it needs no check for a running exchange.
void TFSetupParametrow::ZapiszClick() {
    const QString plik = WybierzPlik(this, true, rodzina_.rozszerzenie, rodzina_.filtr);
    if (plik.isEmpty()) return;
    const QString blad = zapiszPlik(plik);
    if (!blad.isEmpty()) PokazInfo(blad);
}

// Loading replaces the image, so it is refused during an exchange: otherwise Pokaz could hand the
// caller an image other than the one sent. A loaded file changes the window's copy alone; the
// device and the caller get it only through a successful send.
void TFSetupParametrow::OtworzClick() {
    if (wymienia()) return;
    const QString plik = WybierzPlik(this, false, rodzina_.rozszerzenie, rodzina_.filtr);
    if (plik.isEmpty()) return;
    const QString blad = wczytajPlik(plik);
    if (!blad.isEmpty()) {
        PokazInfo(blad);
        return;
    }
    WypelnijSiatke();
}

// With wynik false Pokaz drops the window's copy, including any edits and any loaded file.
void TFSetupParametrow::ZamknijClick() {
    wynik = false;
    reject();
}

// ---- XJU ----

TFSetupXju::TFSetupXju(QWidget* rodzic)
    : TFSetupObrazu(rodzic, {60, RU::XJU, 260, PlikiParametrow::FiltrQVSA, PlikiParametrow::RozszerzenieQVSA}) {
    zbudujStrone(this);
}
QString TFSetupXju::nazwa(int i) const { return NazwaParametruQVSA(i); }
QString TFSetupXju::opis(int i) const { return OpisWartosciParametruQVSA(i, dane.F[i]); }
// This encoding has no failing case, so the message argument stays unnamed and the send goes ahead
// each time; KRD does the same.
bool TFSetupXju::koduj(QByteArray& tekst, QString&) const {
    tekst = KodujFunkcjeQVSA(dane);
    return true;
}
// The captures fix the address, cut to one byte, and the transmission parameters at the moment of
// the click. The callable reads no member of the window afterwards.
std::function<int()> TFSetupXju::wysylka(const QByteArray& tekst) const {
    return [tekst, a = uint8_t(adres), t = trans] { return ZapiszSetupQVSAPonow(tekst, a, t); };
}

// ---- KRD ----

TFsetupKRD::TFsetupKRD(QWidget* rodzic)
    : TFSetupObrazu(rodzic, {100, RU::KRD, 260, PlikiParametrow::FiltrKRD, PlikiParametrow::RozszerzenieKRD}) {
    zbudujStrone(this);
}
QString TFsetupKRD::nazwa(int i) const { return NazwaParametruKRD(i); }
QString TFsetupKRD::opis(int i) const { return OpisWartosciParametruKRD(i, dane.F[i]); }
bool TFsetupKRD::koduj(QByteArray& tekst, QString&) const {
    tekst = KodujFunkcjeKRD(dane);
    return true;
}
// Always over the maker's own bus.
std::function<int()> TFsetupKRD::wysylka(const QByteArray& tekst) const {
    return [tekst, a = uint8_t(adres), t = trans] { return ZapiszSetupKRDPonow(tekst, a, t, true); };
}

// ---- FEROX ----

TFSetupFEROX::TFSetupFEROX(QWidget* rodzic)
    : TFSetupObrazu(rodzic, {75, RU::FEROX2, 260, PlikiParametrow::FiltrFEROX, PlikiParametrow::RozszerzenieFEROX}) {
    zbudujStrone(this);
}
// Replaces the fixed count given to the base: 75 rows for subtype 2, 89 for subtype 50 and 66 for
// any other.
int TFSetupFEROX::wiersze() const { return typ == 2 ? 75 : typ == 50 ? 89 : 66; }
// Subtypes other than 2 share one editor kind, although their row counts and names differ.
int TFSetupFEROX::rodzajEdytora() const { return typ == 2 ? RU::FEROX2 : RU::FEROX50; }
QString TFSetupFEROX::nazwa(int i) const { return NazwaParametruFEROX(i, typ); }
QString TFSetupFEROX::opis(int i) const { return OpisWartosciParametruFEROX(i, dane.F[i], typ); }
// The layout of the device text depends on the subtype. When the encoder knows none for it, the
// send stops here, before any exchange, and the message names the subtype.
bool TFSetupFEROX::koduj(QByteArray& tekst, QString& blad) const {
    if (KodujFunkcjeFEROX(dane, typ, tekst)) return true;
    blad = QStringLiteral("Regulator FEROX typu %1 nie ma znanego układu parametrów: konfiguracja nie zostanie wysłana")
               .arg(typ);
    return false;
}
std::function<int()> TFSetupFEROX::wysylka(const QByteArray& tekst) const {
    return [tekst, a = uint8_t(adres), t = trans] { return ZapiszSetupFEROXPonow(tekst, a, t); };
}
void TFSetupFEROX::edytujWartosc(int i) {
    // The FEROX 02 recording intervals are stored in seconds and edited in minutes.
    if (typ != 2 || (i != 42 && i != 43)) {
        TFSetupParametrow::edytujWartosc(i);
        return;
    }
    // The editor gets whole minutes: a stored 600 opens as 10 and goes back as 600. The 16-bit
    // value holds at most 546 minutes, which is 32760 seconds.
    int minuty = dane.F[i] / 60;
    QString tekst;
    if (EdytujParametr(i, minuty, tekst, rodzajEdytora())) dane.F[i] = int16_t(minuty * 60);
}

// ---- ZQ ----

TFsetupZQ::TFsetupZQ(QWidget* rodzic)
    : TFSetupObrazu(rodzic, {45, RU::ZQ, 360, PlikiParametrow::FiltrZQ, PlikiParametrow::RozszerzenieZQ}) {
    // Here the grid cannot sit directly on the window: the window's own layout, made last, holds
    // the tab control, and zbudujStrone puts the shared grid on the first tab.
    PageControl1 = new QTabWidget(this);
    auto* setup = new QWidget;
    zbudujStrone(setup);
    PageControl1->addTab(setup, QStringLiteral("Setup"));

    auto* stale = new QWidget;
    auto* uklad = new QVBoxLayout(stale);
    auto* naglowki = new QGroupBox(QStringLiteral(" Dane nagłówkowe "), stale);
    auto* siatkaN = new QGridLayout(naglowki);
    const char* etykiety[5] = {"Dostawca:", "Nr rejestratora:", "Właściciel:", "Właściciel 2:", "Stopka:"};
    // The fields are created in the order of opisy.n, so WypelnijTeksty and WyslijTekstyClick can
    // copy by index alone. They get their parent when a group's grid takes them in below.
    for (int i = 0; i < 17; ++i) {
        Teksty[i] = new QLineEdit;
        Teksty[i]->setMaxLength(ObrazyParametrow::DlugoscTekstuZQ);
    }
    for (int i = 0; i < 5; ++i) {
        siatkaN->addWidget(new QLabel(QString::fromUtf8(etykiety[i])), i, 0);
        siatkaN->addWidget(Teksty[i], i, 1);
    }
    auto* nazwy = new QGroupBox(QStringLiteral(" Nazwy czujników "), stale);
    auto* siatkaC = new QGridLayout(nazwy);
    const char litery[3] = {'T', 'D', 'O'};
    // Each letter takes a label column and a field column, and its four names are consecutive in
    // Teksty. For kol 1 and k 2 the label is "Nazwa D3:" in column 2, and the field beside it is
    // Teksty[11].
    for (int kol = 0; kol < 3; ++kol) {
        for (int k = 0; k < 4; ++k) {
            siatkaC->addWidget(new QLabel(QStringLiteral("Nazwa %1%2:").arg(QLatin1Char(litery[kol])).arg(k + 1)), k,
                               2 * kol);
            siatkaC->addWidget(Teksty[5 + 4 * kol + k], k, 2 * kol + 1);
        }
    }
    ButtonWyslijTeksty = new QPushButton(QStringLiteral("Wyślij"), stale);
    ButtonZamknijTeksty = new QPushButton(QStringLiteral("Zamknij"), stale);
    uklad->addWidget(naglowki);
    uklad->addWidget(nazwy);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonWyslijTeksty);
    przyciski->addWidget(ButtonZamknijTeksty);
    uklad->addLayout(przyciski);
    PageControl1->addTab(stale, QStringLiteral("Stale napisowe"));

    auto* glowny = new QVBoxLayout(this);
    glowny->addWidget(PageControl1);
    connect(ButtonWyslijTeksty, &QPushButton::clicked, this, &TFsetupZQ::WyslijTekstyClick);
    connect(ButtonZamknijTeksty, &QPushButton::clicked, this, &TFSetupParametrow::ZamknijClick);
}

QString TFsetupZQ::nazwa(int i) const { return NazwaParametruZQ(i); }
QString TFsetupZQ::opis(int i) const {
    // Row 44, the last of the 45, is the access code. It is kept as characters in kod and not as a
    // number in F, so both its display and its editing are special cases.
    return i == 44 ? KodZQ(dane) : OpisWartosciParametruZQ(i, dane.F[i]);
}

void TFsetupZQ::WypelnijTeksty() {
    for (int i = 0; i < 17; ++i) Teksty[i]->setText(opisy.n[size_t(i)]);
}

void TFsetupZQ::edytujWartosc(int i) {
    if (i != 44) {
        TFSetupParametrow::edytujWartosc(i);
        return;
    }
    // v only fills the editor's numeric argument; the code travels in and out through kod.
    int v = 0;
    QString kod = KodZQ(dane);
    if (!EdytujParametr(i, v, kod, rodzajEdytora())) return;
    // Padded with "0" to six characters.
    kod = kod.leftJustified(ObrazyParametrow::DlugoscKoduZQ, QLatin1Char('0'), true);
    // The true passed to leftJustified also cuts a longer text, so kod has exactly the length this
    // loop indexes: "12" is stored as "120000".
    for (int k = 0; k < ObrazyParametrow::DlugoscKoduZQ; ++k) dane.kod[k] = kod.at(k).unicode();
}

// A refused code leaves the window open, so row 44 can be corrected and the image sent again.
bool TFsetupZQ::koduj(QByteArray& tekst, QString& blad) const {
    if (KodujFunkcjeZQ(dane, tekst)) return true;
    blad = QStringLiteral("Kod dostępu może zawierać tylko cyfry");
    return false;
}
std::function<int()> TFsetupZQ::wysylka(const QByteArray& tekst) const {
    // Besides the address, a ZQ send takes the serial number, so PokazSetupZQ has to set
    // nr_seryjny before the window opens.
    return [tekst, a = uint8_t(adres), n = nr_seryjny, t = trans] { return ZapiszSetupZQPonow(tekst, a, n, t); };
}
void TFsetupZQ::przedWyslaniem() { PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."), Qt::black); }
void TFsetupZQ::poWyslaniu() {
    if (IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
}

// Sends the texts as two blocks, headers first and names second. They are collected into a local
// record, so opisy keeps what the window was opened with.
void TFsetupZQ::WyslijTekstyClick() {
    przedWyslaniem();
    TOpisyZQ op;
    for (int i = 0; i < 17; ++i) op.n[size_t(i)] = Teksty[i]->text();
    const QByteArray naglowki = BlokNaglowkowZQ(op), nazwy = BlokNazwZQ(op);
    const auto a = uint8_t(adres);
    const int n = nr_seryjny;
    const TParamTrans t = trans;
    auto w = wymienWynik([&] { return ZapiszNaglowkiZQPonow(naglowki, a, n, t); });
    // The names go out only after the headers were accepted. Reusing w lets one message cover both
    // writes: it holds the names' result, or the headers' failure when the second write was
    // skipped. If only the names fail, the new headers are already in the device.
    if (w && *w == 0) w = wymienWynik([&] { return ZapiszNazwyZQPonow(nazwy, a, n, t); });
    poWyslaniu();
    // Closed meanwhile: no message.
    if (!w) return;
    // The window stays open even after success, and wynik is left alone, because these texts are
    // not part of the image that Pokaz returns.
    const bool ok = *w == 0;
    PokazInfo(ok ? Wprowadzona : NieUdalo);
}

// ---- show routines ----

namespace {
// A template because dane has a different type in each window and is not a member of the common
// base. The decision rests on wynik and not on the dialog's return code; when it is false the
// caller's image is untouched.
template <class Okno, class Obraz>
bool Pokaz(Okno& okno, Obraz& obraz) {
    okno.WypelnijSiatke();
    WykonajModalnie(okno);
    if (okno.wynik) obraz = okno.dane;
    return okno.wynik;
}
}  // namespace

bool PokazSetupXju(TFunkcjeQVSA& obraz, int adres, TParamTrans trans) {
    TFSetupXju okno;
    okno.dane = obraz;
    okno.adres = adres;
    okno.trans = trans;
    return Pokaz(okno, obraz);
}

bool PokazSetupKRD(TFunkcjeKRD& obraz, int adres, TParamTrans trans) {
    TFsetupKRD okno;
    okno.dane = obraz;
    okno.adres = adres;
    okno.trans = trans;
    return Pokaz(okno, obraz);
}

// opisy is taken by value, so texts edited on the second page do not come back to the caller; only
// the image does.
bool PokazSetupZQ(TFunkcjeZQ& obraz, TOpisyZQ opisy, int adres, TParamTrans trans, int nr_seryjny) {
    TFsetupZQ okno;
    okno.dane = obraz;
    okno.opisy = std::move(opisy);
    okno.adres = adres;
    okno.trans = trans;
    okno.nr_seryjny = nr_seryjny;
    okno.WypelnijTeksty();
    return Pokaz(okno, obraz);
}

// typ must be set before Pokaz fills the grid: with 50 the window gets 89 rows, while the default
// 2 would give 75.
bool PokazSetupFerox(TFunkcjeFEROX& obraz, int adres, TParamTrans trans, int typ) {
    TFSetupFEROX okno;
    okno.dane = obraz;
    okno.adres = adres;
    okno.trans = trans;
    okno.typ = typ;
    return Pokaz(okno, obraz);
}
