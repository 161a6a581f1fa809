/*
 * Warns that a controller's clock differs from the computer's and can set it, lets the user
 * download recordings from one or all cabled controllers, and runs a repeated-read test with a
 * progress bar. The clock window is not modal and exists at most once; otwarte points to it from
 * opening to close. Clock setting and read test both run through wymiana_ while window events go
 * on. A close in that time is just noted in zamknij_ and asks the exchange to stop; the handler
 * that started it closes the window after the exchange has returned.
 */
#include "roznicaczasu.h"

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "konfcentralka.h"
#include "polaczeniebazy.h"
#include "ponowferox.h"
#include "ponowklempos.h"
#include "ponowkrd.h"
#include "ponowomnibloc.h"
#include "ponowqvdl.h"
#include "ponowradio.h"
#include "ponowzq.h"
#include "przerwaniewymiany.h"
#include "zegar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The clock window now open, or null. It does not own the window, which deletes itself on close.
TFroznicaCzasu* otwarte = nullptr;
QString tekstCzasu(const QDateTime& c) { return QLocale().toString(c, QLocale::ShortFormat); }
}  // namespace

TFroznicaCzasu::TFroznicaCzasu(QWidget* rodzic) : QWidget(rodzic, Qt::Window | Qt::WindowStaysOnTopHint) {
    // The window frees itself after an accepted close, so it has to be created with new and must
    // not be touched afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Różnica czasu centralki"));
    auto* uklad = new QVBoxLayout(this);
    auto* uwaga = new QLabel(QStringLiteral("UWAGA ! System wykrył różnicę czasu między\ncentralką a komputerem"), this);
    uklad->addWidget(uwaga);
    LabelNazwa = new QLabel(this);
    uklad->addWidget(LabelNazwa);
    auto* f = new QFormLayout;
    LabelCzasKomputera = new QLabel(this);
    LabelCzasCentralki = new QLabel(this);
    f->addRow(QStringLiteral("Czas komputera:"), LabelCzasKomputera);
    f->addRow(QStringLiteral("Czas centralki:"), LabelCzasCentralki);
    uklad->addLayout(f);
    SpeedButton1 = new QPushButton(QStringLiteral("Ustaw czas w centralce taki jak w komputerze"), this);
    SpeedButton2 = new QPushButton(QStringLiteral("Zmień czas w komputerze"), this);
    SpeedButton2->hide();
    SpeedButton3 = new QPushButton(QStringLiteral("Zamknij to okno"), this);
    uklad->addWidget(SpeedButton1);
    uklad->addWidget(SpeedButton2);
    uklad->addWidget(SpeedButton3);
    // Not started here: the tick advances czas_centralki, which PokazRozniceCzasu fills in first.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFroznicaCzasu::Timer1Timer);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFroznicaCzasu::ZmienCzas);
    connect(SpeedButton3, &QPushButton::clicked, this, &QWidget::close);
}

TFroznicaCzasu::~TFroznicaCzasu() {
    // Covers a window destroyed without a close event. The comparison matters because deletion
    // follows the close with a delay, and by then otwarte may already point to a newer window.
    if (otwarte == this) otwarte = nullptr;
}

// The controller is not asked again: its time is counted on from the last known value, one second
// a tick, while the computer's time is read afresh.
void TFroznicaCzasu::Timer1Timer() {
    Timer1->stop();
    LabelCzasKomputera->setText(tekstCzasu(Zegar::teraz()));
    czas_centralki = czas_centralki.addSecs(1);
    LabelCzasCentralki->setText(tekstCzasu(czas_centralki));
    Timer1->start();
}

void TFroznicaCzasu::ZmienCzas() {
    if (wymiana_.trwa()) return;
    // The same ten types as in the switch below; a new type has to be added in both places. An
    // unlisted type returns before the timer is stopped, so the clocks go on running.
    if (typ != 0 && typ != 1 && typ != 2 && typ != 3 && typ != 4 && typ != 5 && typ != 8 && typ != 11 && typ != 12 &&
        typ != 14)
        return;
    // Stopped so that ticks do not move czas_centralki during the exchange. A path that leaves the
    // window open must start it again.
    Timer1->stop();
    if (DostepDoUrzadzen::Odmowa()) {
        Timer1->start();
        return;
    }
    WstrzymaniePrzepytywania w;
    // Address, type and parameters are copied for the work that runs beside the window. It writes
    // wynik by reference, which holds because wykonaj waits for it.
    const uint8_t a = static_cast<uint8_t>(adres);
    const int typUrzadzenia = typ;
    const TParamTrans tr = t;
    int wynik = -1;
    zamknij_ = false;
    wymiana_.wykonaj([&] {
        // Taken when the exchange begins, not at the click, so that less delay goes into the time
        // sent.
        QDateTime czas = Zegar::teraz();
        switch (typUrzadzenia) {
            case 0: wynik = ZapiszCzasCentralkiQVDLPonow(czas, a, tr); break;
            case 1:
                // Type 1 needs its flash unlocked before the write; if that fails, wynik stays -1
                // and no time is sent. Type 8 uses the same write without unlocking.
                if (OdblokujFlashRadioPonow(a, tr) != Kod::OK) break;
                // The unlocked flash takes its time whatever a close.
                WatekWymiany::bezPrzerwania([&] { wynik = ZapiszCzasCentralkiRadiowejPonow(czas, a, tr); });
                break;
            case 8: wynik = ZapiszCzasCentralkiRadiowejPonow(czas, a, tr); break;
            case 2: wynik = ZapiszCzasKlemposPonow(czas, a, tr); break;
            case 3: wynik = ZapiszCzasCentralkiQVSAPonow(czas, a, tr); break;
            case 4: wynik = ZapiszCzasKRDPonow(czas, a, tr, true); break;
            case 5: wynik = ZapiszCzasFEROX02Ponow(czas, a, tr); break;
            case 11: wynik = ZapiszCzasZQTVPonow(czas, a, tr); break;
            case 12:
            case 14: wynik = ZapiszCzasCentralkiOmniblocPonow(czas, a, tr); break;
            default: break;
        }
    });
    // On success the shown controller time jumps to the computer's, which also brings the
    // difference tested in closeEvent close to zero. After a failure the old count goes on.
    if (wynik == Kod::OK) czas_centralki = Zegar::teraz();
    if (zamknij_) {
        // Closed (and freed) once this handler has returned.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    Timer1->start();
}

void TFroznicaCzasu::closeEvent(QCloseEvent* e) {
    if (wymiana_.trwa()) {
        // The window goes once the clock setting has stopped.
        zamknij_ = true;
        // The close is refused for now, because ZmienCzas is still waiting and will use the
        // members of this window when the exchange returns.
        wymiana_.przerwij();
        e->ignore();
        return;
    }
    Timer1->stop();
    // The allowed difference is in minutes and is compared in milliseconds, in either direction:
    // with 5 allowed the limit is 300000, so 299 s off resets the controller's recorded difference
    // and 301 s leaves it. The qint64 keeps the product from overflowing an int.
    if (qAbs(czas_centralki.msecsTo(Zegar::teraz())) <= qint64(DopuszczalnaRoznicaCzasu()) * 60000)
        ZerujRozniceCzasu(nr_centralki);
    // Cleared already here, since the deletion comes later and a new window may be wanted before
    // it.
    if (otwarte == this) otwarte = nullptr;
    QWidget::closeEvent(e);
}

TFroznicaCzasu* OtwartaRoznicaCzasu() { return otwarte; }

// Returns at once, with false on both paths, since the window is not modal. While one window is
// open, a call for another controller is ignored.
bool PokazRozniceCzasu(int nr_centralki, int typ, int adres, TParamTrans t, const QDateTime& czas) {
    if (otwarte) return false;
    auto* o = new TFroznicaCzasu;
    otwarte = o;
    // The name is just a label: if the query fails or finds no row, the window opens without it.
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), nr_centralki);
        q.otworz();
        if (!q.eof()) o->LabelNazwa->setText(q.pole(QStringLiteral("NAZWA")).toString());
        q.zamknij();
    } catch (const BladBazy&) {
    }
    o->nr_centralki = nr_centralki;
    o->typ = typ;
    o->adres = adres;
    o->t = t;
    o->czas_centralki = czas;
    o->LabelCzasCentralki->setText(tekstCzasu(czas));
    o->LabelCzasKomputera->setText(tekstCzasu(Zegar::teraz()));
    o->show();
    o->Timer1->start();
    return false;
}

TFWyborCentralkiKablowej::TFWyborCentralkiKablowej(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Wybór centralki kablowej"));
    auto* uklad = new QVBoxLayout(this);
    RxDBLookupCombo1 = new QComboBox(this);
    uklad->addWidget(RxDBLookupCombo1);
    CheckBox1 = new QCheckBox(QStringLiteral("Wszystkie"), this);
    uklad->addWidget(CheckBox1);
    auto* dol = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addStretch();
    dol->addWidget(Button1);
    dol->addWidget(Button2);
    uklad->addLayout(dol);
    connect(Button1, &QPushButton::clicked, this, &TFWyborCentralkiKablowej::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// One loop serves both choices. Without "Wszystkie" it makes a single pass over the current item;
// with it, three items give passes 0, 1 and 2, and ++i reaching 3 ends it.
void TFWyborCentralkiKablowej::Button1Click() {
    const bool wszystkie = CheckBox1->isChecked();
    int i = wszystkie ? 0 : RxDBLookupCombo1->currentIndex();
    if (wszystkie && RxDBLookupCombo1->count() > 0) RxDBLookupCombo1->setCurrentIndex(0);
    for (;;) {
        // Item data is a list of number and type. An empty list or no selection yields an empty
        // list here, so nr becomes 0 and the dialog stays open with the message.
        const QList<QVariant> w = i >= 0 && i < RxDBLookupCombo1->count() ? RxDBLookupCombo1->itemData(i).toList()
                                                                           : QList<QVariant>();
        const int nr = w.value(0).toInt();
        if (nr <= 0) {
            PokazInfo(QStringLiteral("Proszę wybrać centralkę"));
            return;
        }
        const int typ = w.value(1).toInt();
        // Other types are passed over without a message, and the loop goes on to the next item.
        if (typ == 0 || typ == 3 || typ == 4 || typ == 5 || typ == 10 || typ == 12)
            PokazPobranieRejestracji(nr, true, typ, wszystkie);
        if (!wszystkie || ++i >= RxDBLookupCombo1->count()) break;
        RxDBLookupCombo1->setCurrentIndex(i);
    }
    accept();
}

void PokazWyborCentralkiKablowej() {
    TFWyborCentralkiKablowej okno;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qQVDLXJU"));
        q.zamknij();
        for (q.otworz(); !q.eof(); q.nastepny())
            okno.RxDBLookupCombo1->addItem(q.pole(QStringLiteral("NAZWA")).toString(),
                                           QList<QVariant>{q.pole(QStringLiteral("NR_CENTRALKI")).toInt(),
                                                           q.pole(QStringLiteral("TYP_CENTRALKI")).toInt()});
        q.zamknij();
    } catch (const BladBazy& e) {
        PokazInfo(e.komunikat());
        return;
    }
    // With no controllers found nothing is selected, and OK then asks for a choice.
    okno.RxDBLookupCombo1->setCurrentIndex(okno.RxDBLookupCombo1->count() > 0 ? 0 : -1);
    WykonajModalnie(okno);
}

Tftestpredkosci::Tftestpredkosci(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Test prędkości"));
    auto* uklad = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Button1 = new QPushButton(QStringLiteral("Start"), this);
    uklad->addWidget(ProgressBar1);
    uklad->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &Tftestpredkosci::Button1Click);
}

// Reads the same sector until ileOdczytow reads have succeeded, the device fails ileBledowPodRzad
// times in a row, or the window is closed.
void Tftestpredkosci::Button1Click() {
    if (wymiana_.trwa() || DostepDoUrzadzen::Odmowa()) return;
    WstrzymaniePrzepytywania w;
    TParamTrans t;
    t.port = PortSieciowy;
    t.predkosc = 825241648;
    udane = 0;
    const int ile = ileOdczytow, bledyMaks = ileBledowPodRzad;
    int zrobione = 0;
    bool brakOdpowiedzi = false;
    zamknij_ = false;
    // The bar is moved by calls queued to the application object, which may run after the dialog
    // is gone; the QPointer is then null and the step is dropped.
    QPointer<QProgressBar> pasek(ProgressBar1);
    wymiana_.wykonaj([&] {
        int bledy = 0, n = 0;
        while (n < ile && !PrzerwanieWymiany::Przerwano()) {
            QByteArray dane;
            // Only successes count towards n, and a success clears the error count, so scattered
            // failures do not end the test: with a limit of 3, two failures, a success and a
            // failure leave bledy at 1.
            if (OdczytajSektorCentralkiOmniblocPonow(dane, 1, 1, t) == Kod::OK) {
                ++n;
                bledy = 0;
            } else if (++bledy >= bledyMaks) {
                // A recorder that stopped answering would keep the test going for ever.
                brakOdpowiedzi = true;
                break;
            }
            // One step of the bar per 100 successful reads. The bledy test stops a repeated step:
            // after a failure at n = 200, n is still 200 and would match again.
            if (n % 100 == 0 && bledy == 0)
                QMetaObject::invokeMethod(qApp, [pasek] {
                    if (pasek) pasek->setValue(pasek->value() + 1);
                }, Qt::QueuedConnection);
        }
        zrobione = n;
    });
    udane = zrobione;
    if (zamknij_) {
        // Carries out the close that done() put off, with the result code it kept, and shows no
        // message.
        QDialog::done(zamkniecie_);
        return;
    }
    if (brakOdpowiedzi) PokazInfo(QStringLiteral("Brak odpowiedzi rejestratora"));
    else if (udane >= ileOdczytow) PokazInfo(QStringLiteral("ok"));
}

void Tftestpredkosci::done(int wynik) {
    // Accepting, rejecting and closing the dialog all pass through here. During a test the dialog
    // must survive, since Button1Click is still waiting in it, so the result is kept and the
    // exchange told to stop.
    if (wymiana_.trwa()) {
        zamknij_ = true;
        zamkniecie_ = wynik;
        wymiana_.przerwij();
        return;
    }
    QDialog::done(wynik);
}

void PokazTestPredkosci() {
    Tftestpredkosci okno;
    WykonajModalnie(okno);
}
