/*
 * Runs a download in a dialog while a worker thread does the work. StartClick, called by the
 * button or by Timer1, creates watek_ and connects its signals: progress goes to the two gauges, a
 * controller's result to poWynikuCentralki, and the end to poZakonczeniu, which frees the worker
 * and decides whether the window closes. Stopping is only a request, so watek_ stays set until the
 * worker has ended, and while it is set no second worker is started. czytanie_ and zamknij_ tell
 * poZakonczeniu how the run ended. The free functions show the window modally and keep
 * JestOknoOdczytuRejestracji true around it.
 */
#include "fodczytqvdl.h"

#include "komunikaty.h"
#include "watekodczyturejestracji.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

std::atomic<bool> JestOknoOdczytuRejestracji{false};

namespace {
const QString BrakKomunikacjiZCentralka = QStringLiteral("UWAGA! Brak komunkacji z centralką");
const QString RejestracjePobrane = QStringLiteral("Rejestracje zostały pobrane");

const QString NieDopisanoDoPliku = QStringLiteral("Nie udało się dopisać rejestracji do pliku w folderze \"data\".");
const QString ZostalyWCentralce = QStringLiteral("Rejestracje, których odczytu nie potwierdzono, zostały w centralce.");

// What a download that failed stored (readings new to the database), and where the rest is.
QString Zapisane(int zapisane, const QString& reszta) {
    // The count is filled in before reszta is appended, so a percent sign in reszta is not taken
    // for a placeholder.
    return QStringLiteral("\r\nZapisano w bazie rejestracji: %1. ").arg(zapisane) + reszta;
}
}  // namespace

TFOdczytQVDL::TFOdczytQVDL(QVector<int> centralki, bool start, bool FWszystkie, QString nazwaBazy, QWidget* rodzic)
    : QDialog(rodzic), centralki_(std::move(centralki)), start_(start), FWszystkie_(FWszystkie),
      nazwaBazy_(std::move(nazwaBazy)) {
    setWindowTitle(QStringLiteral("Odczyt rejestracji"));
    LabelCzujniki = new QLabel(QStringLiteral("Czujniki:"), this);
    Label3 = new QLabel(this);
    Gauge1 = new QProgressBar(this);
    auto* rej = new QLabel(QStringLiteral("Rejestracje"), this);
    Label4 = new QLabel(this);
    Gauge2 = new QProgressBar(this);
    LabelStanu = new QLabel(this);
    ButtonStart = new QPushButton(QStringLiteral("Start"), this);
    ButtonStop = new QPushButton(QStringLiteral("Stop"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    ButtonStop->setEnabled(false);
    for (QProgressBar* g : {Gauge1, Gauge2}) g->setRange(0, 100), g->setValue(0);

    auto* uklad = new QVBoxLayout(this);
    auto* w1 = new QHBoxLayout;
    w1->addWidget(LabelCzujniki);
    w1->addWidget(Label3);
    uklad->addLayout(w1);
    uklad->addWidget(Gauge1);
    auto* w2 = new QHBoxLayout;
    w2->addWidget(rej);
    w2->addWidget(Label4);
    uklad->addLayout(w2);
    uklad->addWidget(Gauge2);
    uklad->addWidget(LabelStanu);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(ButtonStart);
    przyciski->addWidget(ButtonStop);
    przyciski->addWidget(ButtonZamknij);
    uklad->addLayout(przyciski);

    connect(ButtonStart, &QPushButton::clicked, this, &TFOdczytQVDL::StartClick);
    connect(ButtonStop, &QPushButton::clicked, this, &TFOdczytQVDL::StopClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &TFOdczytQVDL::ZamknijClick);

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    // Fires once, and only when an event loop runs, so the download cannot begin inside the
    // constructor.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFOdczytQVDL::StartClick);
    if (start_) Timer1->start();
}

TFOdczytQVDL::~TFOdczytQVDL() { zatrzymajPracownika(); }

// The wait has to stand between the request and the delete, because Qt does not allow a running
// thread object to be destroyed. The caller is blocked until the worker ends.
void TFOdczytQVDL::zatrzymajPracownika() {
    if (!watek_) return;
    watek_->Zatrzymaj();
    watek_->wait();
    delete watek_;
    watek_ = nullptr;
}

void TFOdczytQVDL::StartClick() {
    // A click on "Start" within the first 200 ms would otherwise leave the timer to call this
    // again.
    Timer1->stop();
    // StopClick enables "Start" while the worker may still be finishing; a click in that time ends
    // here and changes nothing.
    if (watek_) return;
    ButtonStart->setEnabled(false);
    ButtonStop->setEnabled(true);
    // The buttons stay switched but no worker exists and czytanie_ stays false; StopClick switches
    // them back.
    if (centralki_.size() == 1 && centralki_[0] == -1) return;  // file mode
    czytanie_ = true;
    zamknij_ = false;
    watek_ = new WatekOdczytuRejestracji(centralki_, FWszystkie_, nazwaBazy_);
    connect(watek_, &WatekOdczytuRejestracji::postepCzujnikow, this, [this](int z, int w) {
        Label3->setText(QStringLiteral("%1/%2").arg(z).arg(w));
        // Rounded to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67. A total of 0 shows 0
        // instead of dividing by it.
        Gauge1->setValue(w > 0 ? (z * 100 + w / 2) / w : 0);
    });
    connect(watek_, &WatekOdczytuRejestracji::postepRekordow, this, [this](int z, int w) {
        Label4->setText(QStringLiteral("%1/%2").arg(z).arg(w));
        Gauge2->setValue(w > 0 ? (z * 100 + w / 2) / w : 0);
    });
    connect(watek_, &WatekOdczytuRejestracji::wynikCentralki, this, &TFOdczytQVDL::poWynikuCentralki);
    connect(watek_, &WatekOdczytuRejestracji::zakonczono, this, &TFOdczytQVDL::poZakonczeniu);
    watek_->start();
}

void TFOdczytQVDL::StopClick() {
    ButtonStop->setEnabled(false);
    ButtonStart->setEnabled(true);
    // A cleared czytanie_ is what poZakonczeniu takes as an interrupted run.
    czytanie_ = false;
    if (watek_) watek_->Zatrzymaj();
}

void TFOdczytQVDL::ZamknijClick() {
    czytanie_ = false;
    if (watek_) {
        // The worker ends after its current step; the window closes when it has.
        watek_->Zatrzymaj();
        zamknij_ = true;
        return;
    }
    done(QDialog::Accepted);
}

// QDialog sends Escape and the title bar's close button here; the base version would close the
// window with the worker still running.
void TFOdczytQVDL::reject() { ZamknijClick(); }

void TFOdczytQVDL::poWynikuCentralki(int nr, int wynik, int zapisane, bool bladPliku) {
    using W = WatekOdczytuRejestracji::Wynik;
    QString stan, komunikat;
    switch (W(wynik)) {
    case W::Pobrane:
        // A ZQ download ends without a message.
        if (!FWszystkie_ && centralki_.size() == 1 && typ_ != 6) PokazInfo(RejestracjePobrane);
        // Does not close here, since the worker has yet to report its end; poZakonczeniu acts on
        // the flag.
        if (!FWszystkie_ && centralki_.size() == 1) zamknij_ = true;
        return;
    case W::Przerwane:
        return;
    // Each failure names what failed, the device or the database or the dump file (a dump file that
    // missed a page also beside another failure), and what was stored.
    case W::BrakKomunikacji:
        brakKomunikacji_ << QString::number(nr);
        stan = QStringLiteral("Brak komunikacji");
        // The count is added only when something was stored; the database and file failures below
        // give it even when it is 0.
        komunikat = BrakKomunikacjiZCentralka + (bladPliku ? QStringLiteral("\r\n") + NieDopisanoDoPliku : QString()) +
                    (zapisane > 0 ? Zapisane(zapisane, ZostalyWCentralce) : QString());
        break;
    case W::BladBazy:
        stan = QStringLiteral("Błąd zapisu do bazy danych");
        komunikat = QStringLiteral("Nie udało się zapisać rejestracji w bazie danych.") +
                    (bladPliku ? QStringLiteral("\r\n") + NieDopisanoDoPliku : QString()) +
                    Zapisane(zapisane, ZostalyWCentralce);
        break;
    case W::BladPliku:
        stan = QStringLiteral("Błąd zapisu pliku w folderze \"data\"");
        // The Omnibloc download returns this result before it moves the counters, so its next run
        // starts from the same position.
        komunikat = NieDopisanoDoPliku + Zapisane(zapisane, QStringLiteral("Liczniki rejestratora nie zostały przesunięte."));
        break;
    case W::PobraneBezPliku:
        // Stored and acknowledged: only the copy in the dump file is short.
        stan = QStringLiteral("Błąd zapisu pliku w folderze \"data\"");
        komunikat = NieDopisanoDoPliku + Zapisane(zapisane, RejestracjePobrane + QLatin1Char('.'));
        break;
    }
    // Lines add up, one for each failure, such as "5: Brak komunikacji"; StartClick does not clear
    // them.
    LabelStanu->setText(LabelStanu->text() + QStringLiteral("%1: %2\n").arg(nr).arg(stan));
    if (!FWszystkie_) {
        PokazInfo(komunikat);
        // Also clears czytanie_, so the remaining controllers are not tried.
        StopClick();
    }
}

void TFOdczytQVDL::poZakonczeniu() {
    if (watek_) {
        // The signal can be handled before the thread has fully finished, so it is waited for
        // before the delete.
        watek_->wait();
        delete watek_;
        watek_ = nullptr;
    }
    // Has to be read before the next line clears the flag.
    const bool przerwane = !czytanie_;
    czytanie_ = false;
    ButtonStop->setEnabled(false);
    ButtonStart->setEnabled(true);
    // A run over all closes itself when it gets to its end, but stays open after "Stop", so that
    // the list of failures can be read; "Zamknij" closes it in either case.
    if (zamknij_ || (FWszystkie_ && !przerwane)) done(QDialog::Accepted);
}

void TFOdczytQVDL::UstawTyp(int typ) {
    typ_ = typ;
    // The controllers downloaded as a whole show no sensor counter.
    const bool bezCzujnikow = typ == 3 || typ == 5 || typ == 6 || typ == 10 || typ == 12;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelCzujniki, Label3, Gauge1}) w->setVisible(!bezCzujnikow);
}

void PokazOdczytRejestracji(int nr_centralki, bool start, int typ, bool FWszystkie, const QString& nazwaBazy) {
    JestOknoOdczytuRejestracji = true;
    try {
        TFOdczytQVDL okno({nr_centralki}, start, FWszystkie, nazwaBazy);
        // In file mode typ_ keeps its initial -1 and the sensor counter stays visible.
        if (nr_centralki != -1) okno.UstawTyp(typ);
        WykonajModalnie(okno);
    } catch (...) {
        // Without this reset an exception would leave the flag true with no window open.
        JestOknoOdczytuRejestracji = false;
        throw;
    }
    JestOknoOdczytuRejestracji = false;
}

void PokazOdczytRejestracjiWszystkich(const QVector<int>& centralki, const QString& nazwaBazy) {
    JestOknoOdczytuRejestracji = true;
    try {
        // UstawTyp is not called, as the controllers may differ in type, so the sensor counter is
        // shown for the whole run.
        TFOdczytQVDL okno(centralki, true, true, nazwaBazy);
        WykonajModalnie(okno);
    } catch (...) {
        JestOknoOdczytuRejestracji = false;
        throw;
    }
    JestOknoOdczytuRejestracji = false;
}
