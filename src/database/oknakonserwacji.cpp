/*
 * Shows the windows around configuration backup and database optimisation and drives the work
 * behind two of them. TFTransmisja starts its job from a timer after the first show, runs it on
 * the window's own thread and repaints through the progress callback. TFormInfo is a prompt that
 * passes a click on to a function set from outside. TfOczekiwanieopty starts its wait shortly
 * after the show, then asks at intervals whether it is over, and refuses to close before that
 * unless the program is ending.
 */
#include "oknakonserwacji.h"

#include "dmbazy.h"
#include "etykietalink.h"
#include "komunikaty.h"
#include "konserwacja.h"
#include "kopiakonfiguracji.h"
#include "wywolaniewtoku.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

TFTransmisja::TFTransmisja(PolaczenieBazy& baza, bool tworz_, QWidget* rodzic)
    : QDialog(rodzic), tworz(tworz_), baza_(baza) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Label1 = new QLabel(this);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    Label1->setMinimumWidth(260);
    Label2 = new QLabel(tworz ? QStringLiteral("Wysyłanie") : QStringLiteral("Odbieranie"), this);
    Label2->hide();
    Gauge1 = new QProgressBar(this);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Label1);
    uklad->addWidget(Gauge1);
}

// A show event comes with every show, so the flag lets the job start once per window. The delay of
// 100 ms lets the window appear before the work occupies its thread.
void TFTransmisja::showEvent(QShowEvent* zdarzenie) {
    QDialog::showEvent(zdarzenie);
    if (uruchomiono_) return;
    uruchomiono_ = true;
    // The backup and its error box wait for a call that polling waits for.
    QTimer::singleShot(100, this, [this] { PoWywolaniu(this, [this] { Wykonaj(); }); });
}

// Runs to the end in one call. A full success and a restore with some failed tables both reach
// accept(); the error paths return before it.
void TFTransmisja::Wykonaj() {
    TKopiaKonfiguracji kopia(baza_);
    kopia.postep = [this](const QString& tabela, int r, int n) {
        Label1->setText(tabela + QStringLiteral("  ") + QString::number(r) + QLatin1Char('/') + QString::number(n));
        // A range of 0 to 0 would turn the bar into a busy indicator, so an empty table gets a
        // maximum of 1. The row is capped as well: row 12 of 10 shows as 10.
        Gauge1->setMaximum(std::max(n, 1));
        Gauge1->setValue(std::min(r, std::max(n, 1)));
        // Repaints the window while the work holds this thread. User input is left waiting, so a
        // click cannot act in the middle of a table, but timers still fire here.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (tworz) {
        // A backup error is shown and the window stays for the user to close; at the end on a stop
        // signal nobody is there, so the error is only logged (komunikaty.h) and the window closes.
        const auto blad = [this](const QString& tekst) {
            PokazInfo(tekst);
            if (KoniecProgramu()) reject();
        };
        try {
            kopia.ZapiszKonfiguracje();
        } catch (const BladBazy& b) {
            // BladBazy is a std::exception too, so its handler must stand first; it takes the
            // message as a QString, with no conversion from bytes.
            blad(b.komunikat());
            return;
        } catch (const std::exception& e) {
            blad(QString::fromLocal8Bit(e.what()));
            return;
        }
    } else {
        // Both hooks must be in place before PrzywrocKonfiguracje is called.
        kopia.przedPrzywroceniem = wstrzymajPrzepytywanie;
        kopia.poPrzywroceniu = wznowPrzepytywanie;
        QStringList nieudane;
        try {
            // Failed tables come back as a list, not as an exception, so a partly successful
            // restore goes on to the message below and closes as accepted.
            nieudane = kopia.PrzywrocKonfiguracje();
        } catch (const std::exception& e) {
            // A backup that cannot be used changed nothing: said instead of a silent restore of nothing.
            PokazInfo(QString::fromUtf8(e.what()));
            reject();
            return;
        }
        // A table that failed was left as it was: say which.
        if (!nieudane.isEmpty())
            PokazInfo(QStringLiteral("Nie przywrócono tabel: %1").arg(nieudane.join(QStringLiteral(", "))));
    }
    accept();
}

void PokazTransmisjeKonfiguracji(PolaczenieBazy& baza, bool tworz, const std::function<void()>& wstrzymaj,
                                 const std::function<void()>& wznow) {
    TFTransmisja okno(baza, tworz);
    // Set before the window is shown, because the show starts the timer that leads to Wykonaj.
    okno.wstrzymajPrzepytywanie = wstrzymaj;
    okno.wznowPrzepytywanie = wznow;
    okno.adjustSize();
    WysrodkujNaEkranie(okno);
    WykonajModalnie(okno);
}

TFormInfo::TFormInfo(QWidget* rodzic) : QWidget(rodzic, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint) {
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    UrlLabel1 = new TUrlLabel(this);
    UrlLabel1->setText(QStringLiteral("Wykonaj"));
    UrlLabel2 = new TUrlLabel(this);
    UrlLabel2->setText(QStringLiteral("Zamknij"));
    auto* linki = new QHBoxLayout;
    linki->addWidget(UrlLabel1);
    linki->addStretch();
    linki->addWidget(UrlLabel2);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Memo1);
    uklad->addLayout(linki);
    resize(320, 150);
    // The link does nothing for another kind of prompt or while no function is set; calling an
    // empty std::function would throw.
    connect(UrlLabel1, &TUrlLabel::clicked, this, [this] {
        if (Tag == 1 && optymalizuj) optymalizuj();
    });
    connect(UrlLabel2, &TUrlLabel::clicked, this, &QWidget::hide);
}

// A kind other than 1 leaves the previous text in place, and `pokaz` false does not hide a window
// already visible.
void TFormInfo::Przygotuj(int rodzaj, bool pokaz, int wysokoscPanelu, int szerokoscOkna) {
    Tag = rodzaj;
    if (rodzaj == 1)
        Memo1->setPlainText(QStringLiteral(
            "Twoja baza nie była dziś optymalizowana. Czy chcesz teraz wykonać optymalizację? (PAVONA-soft zostanie "
            "zamknięty i ponownie uruchomiony po zakończeniu procesu optymalizacji)"));
    // For a main window 1024 wide with a panel 60 high, this window, 320 wide, goes to x = 1024 -
    // 320 - 20 = 684 and y = 65.
    move(szerokoscOkna - width() - 20, wysokoscPanelu + 5);
    if (pokaz) show();
}

TfOczekiwanieopty::TfOczekiwanieopty(TDMbazy& dm, QWidget* rodzic)
    : QDialog(rodzic), oczekiwanie_(std::make_unique<OczekiwanieOptymalizacji>(dm)) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Oczekiwanie na serwer"));
    auto* tekst = new QLabel(QStringLiteral("Proszę czekać...\nSerwer wykonuje optymalizację bazy"), this);
    tekst->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(tekst);
    uklad->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    Timersprawdz = new QTimer(this);
    Timersprawdz->setInterval(2000);
    // The checks begin only after Start has returned, so the first one comes about 2 s later.
    connect(Timer1, &QTimer::timeout, this, [this] {
        oczekiwanie_->Start();
        Timersprawdz->start();
    });
    connect(Timersprawdz, &QTimer::timeout, this, &TfOczekiwanieopty::sprawdz);
}

// Defined here, where OczekiwanieOptymalizacji is a complete type, as the unique_ptr needs to
// delete it; the header only declares the class.
TfOczekiwanieopty::~TfOczekiwanieopty() = default;

void TfOczekiwanieopty::showEvent(QShowEvent* zdarzenie) {
    QDialog::showEvent(zdarzenie);
    // A running timer means the wait is already under way, so showing the window again does not
    // start it twice.
    if (!Timer1->isActive() && !Timersprawdz->isActive() && !oczekiwanie_->wychodzenie) Timer1->start();
}

void TfOczekiwanieopty::sprawdz() {
    if (!oczekiwanie_->Sprawdz()) return;
    // Stopped before the loop: its processEvents would otherwise deliver another timeout and enter
    // this method again.
    Timersprawdz->stop();
    // The bar stays at 0 during the wait itself and is run up at the end: 99 steps of 20 ms, about
    // 2 s.
    for (int i = 1; i <= 99; ++i) {
        ProgressBar1->setValue(i);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(20);
    }
    accept();
}

// The user cannot leave the wait; the end on a stop signal can.
void TfOczekiwanieopty::reject() {
    // Escape arrives here; the normal end goes through accept() and is not held back.
    if (oczekiwanie_->wychodzenie || KoniecProgramu()) QDialog::reject();
}

void TfOczekiwanieopty::closeEvent(QCloseEvent* zdarzenie) {
    // Closing by the window system comes this way, so it needs the same condition as reject(). A
    // close event left alone stays accepted.
    if (!oczekiwanie_->wychodzenie && !KoniecProgramu()) zdarzenie->ignore();
}

void PokazOczekiwanieNaSerwer(TDMbazy& dm, QWidget* rodzic) {
    TfOczekiwanieopty okno(dm, rodzic);
    WykonajModalnie(okno);
}
