/*
 * Runs a recorder's front panel from a window: key presses go out to the device, and its display
 * text comes back into two labels. Exchanges run one at a time in watek_; uruchom starts one and
 * zakonczono, called at its end, starts the next queued key or, with none waiting, the timer for
 * the next display read. Closing sets zamykanie_, which breaks this chain. The help window is a
 * child that is kept at the panel's right edge.
 */
#include "sterowanierecznezq.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "ponowzq.h"
#include "przerwaniewymiany.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {
QRect ekranZQ() {
    QScreen* e = QGuiApplication::primaryScreen();
    // Without a primary screen a fixed area is used, so the centring sums still have a width to
    // work with.
    return e ? e->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

TFHelpZQ::TFHelpZQ(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Pomoc"));
    auto* u = new QVBoxLayout(this);
    u->setContentsMargins(0, 0, 0, 0);
    Przewijanie = new QScrollArea(this);
    Obrazek = new QLabel;
    QPixmap p(640, 900);
    p.fill(Qt::white);
    Obrazek->setPixmap(p);
    Obrazek->resize(p.size());
    // The scroll area does not resize its widget by default, so a window smaller than the picture
    // scrolls it.
    Przewijanie->setWidget(Obrazek);
    u->addWidget(Przewijanie);
}

int TFHelpZQ::SzerokoscObrazka() const { return Obrazek->pixmap().width(); }

void TFHelpZQ::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    // Sent after the base class has handled the close. A plain hide() does not come through here,
    // so it does not make the panel centre itself again.
    emit zamkniete();
}

TFzqrecznaob::TFzqrecznaob(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("ZQ"));
    auto* u = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    LabelSerial = new QLabel(this);
    ButtonZamknij = new QPushButton(QStringLiteral("X"), this);
    gora->addWidget(LabelSerial);
    gora->addStretch();
    gora->addWidget(ButtonZamknij);
    u->addLayout(gora);
    auto* wyswietlacz = new QHBoxLayout;
    auto* linie = new QVBoxLayout;
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    Linia1 = new QLabel(QString(16, QLatin1Char(' ')), this);
    Linia2 = new QLabel(QString(16, QLatin1Char(' ')), this);
    for (QLabel* l : {Linia1, Linia2}) {
        l->setFont(mono);
        l->setStyleSheet(QStringLiteral("background: #9c3; color: black;"));
        linie->addWidget(l);
    }
    wyswietlacz->addLayout(linie);
    ButtonPomoc = new QPushButton(QStringLiteral("?"), this);
    wyswietlacz->addWidget(ButtonPomoc);
    u->addLayout(wyswietlacz);

    // The keys where they lie on the recorder's front.
    auto* k = new QGridLayout;
    // Each entry is key code, grid row, grid column and caption. The codes must fit in one byte
    // and not be negative: uruchom casts them to uint8_t and takes a negative value as a display
    // read without a key.
    const struct {
        int kod, wiersz, kolumna;
        const char* napis;
    } klawisze[] = {{130, 0, 0, "F1"}, {136, 0, 4, "F2"}, {40, 1, 2, "▲"}, {20, 2, 1, "◀"},
                    {132, 2, 3, "▶"},  {24, 3, 2, "▼"},   {65, 4, 4, "OK"}};
    for (const auto& kl : klawisze) {
        auto* b = new QPushButton(QString::fromUtf8(kl.napis), this);
        k->addWidget(b, kl.wiersz, kl.kolumna);
        Klawisze.insert(kl.kod, b);
        // The handler outlives this array, so it keeps its own copy of the code.
        const int kod = kl.kod;
        connect(b, &QPushButton::clicked, this, [this, kod] { NacisnijClick(kod); });
    }
    u->addLayout(k);

    Timer1 = new QTimer(this);
    // TimerTick stops the timer and zakonczono starts it again, so the 250 ms are a pause between
    // the end of one exchange and the next read.
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TFzqrecznaob::TimerTick);
    FHelpZQ = new TFHelpZQ(this);
    FHelpZQ->setWindowFlags(Qt::Tool);
    // With the help gone the panel is centred alone: 400 wide on a 1920 wide screen, it goes to
    // 760 from the screen's left edge.
    connect(FHelpZQ, &TFHelpZQ::zamkniete, this, [this] {
        const QRect e = ekranZQ();
        move(e.x() + (e.width() - width()) / 2, y());
    });
    connect(ButtonPomoc, &QPushButton::clicked, this, &TFzqrecznaob::PomocClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

TFzqrecznaob::~TFzqrecznaob() {
    // Set before the wait below, so that an exchange ending now shows nothing and starts no
    // further one in zakonczono.
    zamykanie_ = true;
    watek_.przerwij();
    Timer1->stop();
    FHelpZQ->hide();
    // The exchange under way has been told to give up: a frame on the wire is finished, a silent
    // recorder is not waited for. The line is free when polling takes it back.
    watek_.zaczekaj();
}

void TFzqrecznaob::done(int wynik) {
    zamykanie_ = true;
    watek_.przerwij();
    Timer1->stop();
    klawisze_.clear();
    QDialog::done(wynik);
}

void TFzqrecznaob::hideEvent(QHideEvent* e) {
    Timer1->stop();
    FHelpZQ->hide();
    QDialog::hideEvent(e);
}

void TFzqrecznaob::pokazEkran(const QString& t) {
    Linia1->setText(t.mid(0, 16));
    // The display text is one string of 32 characters, 16 for each line; a shorter one leaves the
    // rest of the labels empty.
    Linia2->setText(t.mid(16, 16));
}

void TFzqrecznaob::PrzylozPomoc() {
    FHelpZQ->move(frameGeometry().right() + 1, y());
}

void TFzqrecznaob::TimerTick() {
    Timer1->stop();
    // Repeated at each tick, so the help window follows a panel that the user drags.
    if (FHelpZQ->isVisible()) PrzylozPomoc();
    // No restart of the timer is needed here: during an exchange zakonczono does it, and a closing
    // panel reads no more.
    if (watek_.trwa() || zamykanie_) return;
    uruchom(-1);
}

void TFzqrecznaob::NacisnijClick(int kod) {
    if (zamykanie_) return;
    Timer1->stop();
    // The key is queued even when the line is idle, so the order of pressing holds. Keys 40 and 24
    // pressed during a display read wait as [40, 24]; zakonczono starts 40, then 24, and after
    // them the timer.
    klawisze_.append(kod);
    if (!watek_.trwa()) uruchom(klawisze_.takeFirst());
}

void TFzqrecznaob::uruchom(int kod) {
    klawiszWToku_ = kod;
    // Stays -1 if the exchange leaves before its display read, and zakonczono then keeps the old
    // text on the panel.
    wynikEkranu_ = -1;
    tekstEkranu_.clear();
    // The window's close stops the exchange waiting for a silent recorder (a frame on its way and an
    // answer coming in are not cut) and takes no further try.
    watek_.uruchom([this, kod] {
        if (kod >= 0) {
            // The result of the key press is not examined: the display read that follows shows
            // what the recorder made of it.
            NacisnijPrzyciskZQPonow(uint8_t(kod), uint8_t(adres), nr_seryjny, trans);
            // The recorder shows the key's effect before its display is read.
            if (!PrzerwanieWymiany::Czekaj(100)) return;
        }
        QString t;
        wynikEkranu_ = ZrzutEkranuZQPonow(t, uint8_t(adres), nr_seryjny, trans);
        tekstEkranu_ = t;
    }, [this] { zakonczono(); });
}

void TFzqrecznaob::zakonczono() {
    klawiszWToku_ = -1;
    if (zamykanie_) return;
    if (wynikEkranu_ == 0) pokazEkran(tekstEkranu_);
    if (!klawisze_.isEmpty())
        uruchom(klawisze_.takeFirst());
    else
        Timer1->start();
}

void TFzqrecznaob::PomocClick() {
    const QRect e = ekranZQ();
    move(e.x() + 20, y());
    // On a 1920 wide screen with a 400 wide panel and the 640 wide picture this is min(1480, 665)
    // = 665, and the pair then starts at (1920 - 400 - 665) / 2 = 427. On a very narrow screen the
    // difference can fall below zero, hence the lower bound of 1 in the resize.
    const int szer = std::min(e.width() - width() - 40, FHelpZQ->SzerokoscObrazka() + 25);
    FHelpZQ->resize(std::max(1, szer), height());
    // Both windows together in the middle of the screen.
    move(e.x() + (e.width() - width() - FHelpZQ->width()) / 2, y());
    FHelpZQ->Przewijanie->horizontalScrollBar()->setValue(0);
    FHelpZQ->Przewijanie->verticalScrollBar()->setValue(0);
    PrzylozPomoc();
    FHelpZQ->show();
}

void PokazSterowanieReczne(int adres, int nr_seryjny, TParamTrans trans) {
    if (DostepDoUrzadzen::Odmowa()) return;
    // Declared before the window, so it is destroyed after it: the window's destructor waits for
    // the last exchange before polling resumes.
    WstrzymaniePrzepytywania wstrzymanie;
    auto okno = std::make_unique<TFzqrecznaob>();
    okno->adres = adres;
    okno->nr_seryjny = nr_seryjny;
    okno->trans = trans;
    okno->LabelSerial->setText(QStringLiteral("Serial no. ") + QString::number(nr_seryjny));
    okno->Timer1->start();
    WykonajModalnie(*okno);
    okno->Timer1->stop();
    okno->FHelpZQ->hide();
    okno->FHelpZQ->close();
}
