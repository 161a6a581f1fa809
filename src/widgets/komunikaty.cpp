#include "komunikaty.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <atomic>

namespace {
QMutex blokada;
HakOkien hakOkien;
HakDialogow hakDialogow;

HakOkien biezacyHak() {
    QMutexLocker l(&blokada);
    return hakOkien;
}

HakDialogow biezacyHakDialogow() {
    QMutexLocker l(&blokada);
    return hakDialogow;
}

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
    l->setTextFormat(Qt::PlainText);
    return l;
}

void ustawStylBoksu(QDialog& okno) {
    okno.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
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
}  // namespace

void UstawKoniecProgramu(bool koniec) { koniecProgramu = koniec; }
bool KoniecProgramu() { return koniecProgramu; }

int WykonajModalnie(QDialog& okno) {
    if (auto hak = biezacyHakDialogow()) return hak(okno);
    return okno.exec();
}

QString TekstEtykiety(const QString& tekst) {
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void WysrodkujNaEkranie(QWidget& okno) {
    QScreen* ekran = QGuiApplication::primaryScreen();
    if (!ekran) return;
    const QRect obszar = ekran->availableGeometry();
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
    Label1->setText(TekstEtykiety(tekst));
    Label1->adjustSize();
    const int szer = std::max(Label1->width() + 20, Button1->width() + 10);
    const int wys = Label1->height() + Button1->height() + 30;
    setFixedSize(szer, wys);
    const int gornaPrzycisku = wys - Button1->height() - 5;
    Button1->move((szer - Button1->width()) / 2, gornaPrzycisku);
    Label1->move((szer - Label1->width()) / 2, (wys - gornaPrzycisku) / 2);
    WysrodkujNaEkranie(*this);
}

// ---- Yes/No box ----

TFMyMessageDLG::TFMyMessageDLG(QWidget* rodzic) : QDialog(rodzic), wynik(OdpowiedzNie) {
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
    Label1->setText(TekstEtykiety(tekst));
    Label1->adjustSize();
    const int bw = Button1->width();
    int szer = std::max(Label1->width() + 20, 2 * bw + 20);
    const int wys = Label1->height() + Button1->height() + 30;
    const int lewy = (szer - 2 * bw - 5) / 2;
    szer = 2 * lewy + 2 * bw + 6;
    setFixedSize(szer, wys);
    const int gornaPrzycisku = wys - Button1->height() - 5;
    Button1->move(lewy, gornaPrzycisku);
    button2->move(lewy + bw + 5, gornaPrzycisku);
    Label1->move((szer - Label1->width()) / 2, (wys - gornaPrzycisku) / 2);
    WysrodkujNaEkranie(*this);
}

// ---- routines ----

void PokazKomunikat(const QString& tekst, const QString& tytul) {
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
    if (auto hak = biezacyHak())
        return hak(RodzajOkna::Pytanie, QStringLiteral("PAVONA-SOFT"), tekst) == OdpowiedzTak ? OdpowiedzTak : OdpowiedzNie;
    if (!jestOkienkowa()) return OdpowiedzNie;
    TFMyMessageDLG okno;
    okno.UstawTekst(tekst);
    WykonajModalnie(okno);
    return okno.wynik;
}

void PokazInfo(const QString& tekst) { PokazKomunikat(tekst, QStringLiteral("Pavona soft")); }

int16_t ZadajPytanie(const QString& tekst, uint8_t a, uint16_t b, uint32_t c) { return PokazPytanie(tekst, a, b, c); }

void PokazWiadomosc(const QString& tekst) {
    const QString tytul = QGuiApplication::applicationDisplayName();
    if (auto hak = biezacyHak()) {
        hak(RodzajOkna::Informacja, tytul, tekst);
        return;
    }
    if (!jestOkienkowa()) return;
    QMessageBox okno(QMessageBox::NoIcon, tytul, TekstEtykiety(tekst), QMessageBox::Ok);
    okno.setTextFormat(Qt::PlainText);
    WykonajModalnie(okno);
}

QString TekstBrakuKomunikacji() { return QStringLiteral("UWAGA! Brak komunkacji z centralką"); }

QString TekstTrasNieOdczytanych() {
    return QStringLiteral("Trasy czujników tej centralki nie zostały jeszcze odczytane. Odczyta je i zapamięta "
                          "wyszukiwanie czujników („Dodawanie czujników”) lub „Wczytanie ustawień z centralki” "
                          "w oknie „Ustawienia rejestratora”.");
}
