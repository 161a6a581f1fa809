/*
 * Takes the user from a list of recorders to the settings window of the chosen one. FormShow fills
 * the list; a choice, or a single entry, goes through czytajWiersz, which stores the connection
 * data in members, and then to czekajNaOdczyt, which starts Timer1. Its ticks hold odczyt back
 * while polling threads run, up to a limit. odczyt relies on those members, so a successful
 * czytajWiersz must come before the timer starts.
 */
#include "oknoopcjigsmcentrali.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "ponowomnibloc.h"
#include "uslugipowiadomien.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A label that acts as a link: underlined under the mouse, a click runs the action.
class LinkOpcjiGSM : public QLabel {
public:
    LinkOpcjiGSM(const QString& tekst, std::function<void()> akcja, QWidget* rodzic)
        : QLabel(tekst, rodzic), akcja_(std::move(akcja)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void enterEvent(QEnterEvent*) override { podkresl(true); }
    void leaveEvent(QEvent*) override { podkresl(false); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && akcja_) akcja_();
    }

private:
    void podkresl(bool p) {
        QFont f = font();
        f.setUnderline(p);
        setFont(f);
    }
    std::function<void()> akcja_;
};
}  // namespace

TfopcjaGSMcentrali::TfopcjaGSMcentrali(TDMbazy& dm, std::function<int()> iloscWatkow, QWidget* rodzic)
    : OknoWymiany(rodzic), dm_(dm), iloscWatkow_(std::move(iloscWatkow)) {
    setWindowTitle(QString::fromUtf8("Ustawienia powiadomień"));
    Strony = new QStackedWidget(this);
    auto* start = new QWidget(Strony);
    ListaRejestratorow = new QComboBox(start);
    LinkZamknij = new LinkOpcjiGSM(QStringLiteral("Zamknij"), [this] { reject(); }, start);
    LinkDalej = new LinkOpcjiGSM(QStringLiteral("Dalej >"), [this] { DalejClick(); }, start);
    auto* us = new QVBoxLayout(start);
    us->addWidget(new QLabel(QString::fromUtf8("Wybierz z listy rejestrator którego ustawienia alarmowe chcesz zmienić"), start));
    us->addWidget(new QLabel(QStringLiteral("PAVONA ZNP-20-VITRA+"), start));
    us->addWidget(new QLabel(QStringLiteral("Nazwa rejestratora:"), start));
    us->addWidget(ListaRejestratorow);
    auto* linki = new QHBoxLayout;
    linki->addWidget(LinkZamknij);
    linki->addStretch();
    linki->addWidget(LinkDalej);
    us->addLayout(linki);
    auto* czekanie = new QWidget(Strony);
    LinkZamknijCzekanie = new LinkOpcjiGSM(QStringLiteral("Zamknij"), [this] { reject(); }, czekanie);
    auto* uc = new QVBoxLayout(czekanie);
    uc->addWidget(new QLabel(QString::fromUtf8("Trwa odczyt aktualnych ustawień. Proszę czekać..."), czekanie));
    uc->addWidget(LinkZamknijCzekanie);
    // The order of adding fixes the page numbers: FormShow shows 0, the choice, and czekajNaOdczyt
    // shows 1, the wait.
    Strony->addWidget(start);
    Strony->addWidget(czekanie);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Strony);
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TfopcjaGSMcentrali::Timer1Timer);
}

void TfopcjaGSMcentrali::FormShow() {
    Strony->setCurrentIndex(0);
    ListaRejestratorow->clear();
    try {
        TransakcjaBazy& tr = dm_.IBTransactionBrowse();
        // The commit is skipped while the browse transaction still has open queries, so their
        // reading is not ended from here.
        if (!tr.maOtwarteZapytania()) tr.commit();
        ZapytanieBazy q(tr, QStringLiteral("select * from centralki where  TYP_CENTRALKI=14"));
        // The user sees the name, but the item carries the number, so two recorders with the same
        // name still lead to their own rows.
        for (q.otworz(); !q.eof(); q.nastepny())
            ListaRejestratorow->addItem(q.pole(QStringLiteral("NAZWA")).toString(),
                                        q.pole(QStringLiteral("NR_CENTRALKI")).toInt());
    } catch (const BladBazy&) {
        // An unreadable list stays empty: "Dalej >" then asks for a recorder.
    }
    if (ListaRejestratorow->count() > 0 && ListaRejestratorow->currentIndex() < 0) ListaRejestratorow->setCurrentIndex(0);
    if (ListaRejestratorow->count() == 1 && czytajWiersz(ListaRejestratorow->itemData(0).toInt())) czekajNaOdczyt();
}

void TfopcjaGSMcentrali::DalejClick() {
    if (ListaRejestratorow->count() == 0 || ListaRejestratorow->currentIndex() < 0) {
        PokazInfo(QString::fromUtf8("Proszę wybrać centralkę"));
        return;
    }
    if (czytajWiersz(ListaRejestratorow->currentData().toInt())) czekajNaOdczyt();
}

// Looks the recorder up by number and keeps its connection data for odczyt. False means no such
// row or a database error; callers then start no wait, so members half filled by an error are not
// used for a read.
bool TfopcjaGSMcentrali::czytajWiersz(int nr) {
    try {
        ZapytanieBazy q(dm_.IBTransactionBrowse(), QStringLiteral("select * from centralki where nr_centralki= :nr"));
        q.ustawParametr(QStringLiteral("nr"), nr);
        q.otworz();
        if (q.eof()) return false;
        t = TParamTrans{};
        t.port = q.pole(QStringLiteral("NR_PORTU")).toInt();
        t.predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
        adresRs = static_cast<uint8_t>(q.pole(QStringLiteral("ADRESRS485")).toInt());
        nrWBazie = nr;
        return true;
    } catch (const BladBazy&) {
        return false;
    }
}

void TfopcjaGSMcentrali::czekajNaOdczyt() {
    Strony->setCurrentIndex(1);
    Timer1->start();
}

void TfopcjaGSMcentrali::Timer1Timer() {
    ++Timer1Tag;
    // Stopped first because odczyt runs the event loop: a live timer could tick there and start a
    // second read.
    Timer1->stop();
    // An absent counter counts as no threads. While threads run, the ticks at about 500, 1000 and
    // 1500 ms bring Timer1Tag to 1, 2 and 3 and restart the timer; the fourth, at about 2000 ms,
    // makes it 4 and reads regardless.
    if (!iloscWatkow_ || iloscWatkow_() == 0 || Timer1Tag > 3) odczyt();
    else Timer1->start();
}

void TfopcjaGSMcentrali::odczyt() {
    hide();
    QApplication::processEvents();
    QByteArray odp;
    // Local copies keep the exchange apart from later changes to the members. The lambda captures
    // them and odp by reference, so they must live until wymienWynik returns.
    const uint8_t adres = adresRs;
    const TParamTrans trans = t;
    const std::optional<int> wynik = wymienWynik([&] { return int(OdczytajGSMOmniblocPonow(odp, adres, trans)); });
    if (!wynik) {
        // Closed meanwhile (or the program ends): nothing more is shown.
        zamkniete = true;
        return;
    }
    if (*wynik != 0) {
        PokazInfo(QStringLiteral("Brak komunikacji"));
    } else {
        QApplication::processEvents();
        UslugiPowiadomien::PokazPowiadomieniaSMSBezposrednio(nrWBazie, odp, t, true, adresRs);
    }
    done(QDialog::Accepted);
}

// The links and Escape arrive here through reject. The timer stops first, so closing during the
// wait cannot lead to a read.
void TfopcjaGSMcentrali::done(int r) {
    Timer1->stop();
    OknoWymiany::done(r);
    // During the read the close is taken once the read has stopped (odczyt).
    if (!wymienia()) zamkniete = true;
}

void PokazOpcjeGSMCentrali(TDMbazy& dm, std::function<int()> iloscWatkow, QWidget* rodzic) {
    TfopcjaGSMcentrali okno(dm, std::move(iloscWatkow), rodzic);
    // Runs before the modal loop: Timer1 may already be started here, but it ticks only once that
    // loop handles events.
    okno.FormShow();
    WykonajModalnie(okno);
}
