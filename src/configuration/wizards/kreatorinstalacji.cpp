// The installation wizard's window and steps: the pages' order and state, the device exchanges,
// finding and registering the recorder, keeping or clearing what it holds, the notification (SIM,
// PIN, phone numbers) and the recorder's network, and the end and close. The sensor steps are in
// kreatorinstalacjiczujniki.cpp, the page builders in kreatorinstalacjistrony.cpp.

#include "kreatorinstalacji.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "obrazgsm.h"
#include "polaczeniebazy.h"
#include "pomocnikkreatora.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "przerwaniewymiany.h"
#include "zegar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cstring>
#include <memory>

namespace {
using namespace PomocKreatora;

// Used by the steps that do not go by the recorder's own address: the serial number read on a COM
// port and the clearing in NowyStart.
constexpr uint8_t AdresSerwisowy = 246;

// While a step waits for an exchange that Escape may end: the operator's input to the window is
// dropped, Escape runs `naEscape`.
class FiltrCzekania : public QObject {
public:
    FiltrCzekania(QWidget* okno, std::function<void()> naEscape) : okno_(okno), naEscape_(std::move(naEscape)) {}

protected:
    // Returning true drops the event, false passes it on. Only keys, mouse buttons and the wheel
    // are held back, so painting, timers and close events still reach the window while a step
    // waits.
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        // The filter sits on the application and sees the events of all its windows; input to
        // another window, such as a message box, goes through.
        if (!wOknie(o)) return false;
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && naEscape_) {
            // Taken out of the member before the call, so a second Escape during the same wait is
            // dropped without running the action again.
            auto n = std::move(naEscape_);
            naEscape_ = nullptr;
            n();
        }
        return true;
    }

private:
    bool wOknie(QObject* o) const {
        // Qt hands native input to the QWindow before the widget, so both count as the window.
        // Without a native window the handle is null and matches nothing.
        if (auto* w = qobject_cast<QWidget*>(o)) return w == okno_ || okno_->isAncestorOf(w);
        return o == static_cast<QObject*>(okno_->windowHandle());
    }
    QWidget* okno_;
    std::function<void()> naEscape_;
};

void kolor(QWidget* w, const QColor& k) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, k);
    w->setPalette(p);
}
}  // namespace

// ---- window and pages ------------------------------------------------------------------------------

TFWizardNew::TFWizardNew(QWidget* rodzic) : QDialog(rodzic, Qt::FramelessWindowHint) {
    // The window keeps its size on every page; a page that holds more scrolls.
    setFixedSize(886, 615);
    QFont f(QStringLiteral("Segoe UI"));
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Window, KoloryKreatora::Tla);
    setPalette(p);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    uklad->addWidget(Notebook1);

    // These timers repeat, but the handlers of the recorder search, the PIN check and the DHCP
    // check stop theirs first and start it again only when the answer was not the awaited one. A
    // slow exchange is therefore not overtaken by the next tick.
    auto timer = [this](int ms) {
        auto* tm = new QTimer(this);
        tm->setInterval(ms);
        tm->setSingleShot(false);
        return tm;
    };
    TimerSzukajcentrali = timer(1000);
    TimerSprawdzSkanowaniePavona = timer(1000);
    TimerSzukanie = timer(2000);
    timerSprawdzaniePIN = timer(1000);
    TimerSprawdzDHCP = timer(1000);
    // The "tag" property says which search to repeat: 1 for USB, 0 for the network.
    // SzukajRejestratora sets it just before it starts this timer.
    connect(TimerSzukajcentrali, &QTimer::timeout, this, [this] {
        TimerSzukajcentrali->stop();
        SzukajRejestratora(TimerSzukajcentrali->property("tag").toInt() == 1);
    });
    connect(TimerSprawdzSkanowaniePavona, &QTimer::timeout, this, [this] { tickPANID(); });
    connect(TimerSzukanie, &QTimer::timeout, this, [this] { tickSzukanie(); });
    connect(timerSprawdzaniePIN, &QTimer::timeout, this, [this] { tickPIN(); });
    connect(TimerSprawdzDHCP, &QTimer::timeout, this, [this] { tickDHCP(); });

    // The pages must exist before the first one is opened. No timer runs yet; each is started by
    // the step that needs it.
    budujStrony();
    otworzStrone(QStringLiteral("START_PLUS"));
}

TFWizardNew::~TFWizardNew() {
    // A silent recorder is not waited out when the window goes.
    wymiana_.przerwij();
}

QString TFWizardNew::strona() const {
    QWidget* w = Notebook1->currentWidget();
    return w ? w->objectName() : QString();
}

QStringList TFWizardNew::strony() const { return kolejnosc_; }

// An unknown name leaves the current page in place. The status of the final page is composed at
// the moment it opens, from whatever niezapisaneUstawienia holds by then, so the failed writes
// have to be recorded before.
void TFWizardNew::otworzStrone(const QString& nazwa) {
    if (StronaKreatora* s = strony_.value(nazwa)) {
        Notebook1->setCurrentWidget(s);
        // The keyboard goes on from the page's first control (steps may focus another one after).
        if (s->fokus) s->fokus->setFocus();
    }
    if (nazwa == QLatin1String("EKRANKONCOWY") && !niezapisaneUstawienia.isEmpty())
        ustawStatus(nazwa, QStringLiteral("Nie zapisano w rejestratorze: ") + niezapisaneUstawienia.join(QStringLiteral(", ")),
                    KoloryKreatora::Bledu);
}

void TFWizardNew::ustawieniaWRejestratorze(const QString& ustawienia, bool zapisane, const QString& powod) {
    // The name is removed first in either case: a successful retry clears the earlier failure, and
    // a repeated failure is listed once.
    niezapisaneUstawienia.removeAll(ustawienia);
    if (zapisane) return;
    niezapisaneUstawienia << ustawienia;
    PokazInfo(powod + QStringLiteral("\r\nNie zapisano w rejestratorze: ") + ustawienia + QLatin1Char('.'));
}

// Gives nullptr for an unknown page or link. Most steps use the result at once, so renaming a page
// or a link means changing those steps too.
EtykietaKreatora* TFWizardNew::link(const QString& strona, const QString& nazwa) const {
    StronaKreatora* s = strony_.value(strona);
    return s ? s->findChild<EtykietaKreatora*>(nazwa) : nullptr;
}

WyborKreatora* TFWizardNew::wybor(const QString& strona, const QString& nazwa) const {
    StronaKreatora* s = strony_.value(strona);
    return s ? s->findChild<WyborKreatora*>(nazwa) : nullptr;
}

QString TFWizardNew::statusStrony(const QString& strona) const {
    QLabel* l = statusy_.value(strona);
    return l ? l->text() : QString();
}

void TFWizardNew::ustawStatus(const QString& strona, const QString& tekst, const QColor& k) {
    if (QLabel* l = statusy_.value(strona)) {
        l->setText(tekst);
        kolor(l, k);
    }
}

// ---- device exchanges ------------------------------------------------------------------------------

bool TFWizardNew::uruchomWymiane(std::function<void()> praca, std::function<void()> koniec) {
    // False means that the work was not started; callers then do not wait for `koniec` and arrange
    // a repeat themselves where they need one. The cursor is restored before `koniec` runs, so
    // that an exchange started from there keeps its own busy cursor.
    const bool ok = wymiana_.uruchom(std::move(praca), [this, koniec = std::move(koniec)] {
        unsetCursor();
        if (koniec) koniec();
    });
    // The window shows that it waits, and stays usable.
    if (ok) setCursor(Qt::BusyCursor);
    return ok;
}

void TFWizardNew::zatrzymajWymiane() {
    // A step waiting for the exchange goes on without its end.
    if (petlaCzekania_) petlaCzekania_->quit();
    if (!wymiana_.trwa()) return;
    // The stop is asked for and then waited for, so the line is free for the next exchange when
    // this returns.
    wymiana_.przerwij();
    wymiana_.zaczekaj();
    unsetCursor();
}

// Runs `praca` beside the window and comes back when it has ended or was stopped, which is why
// callers let it write to their local variables. An exchange already under way is stopped first.
// If the new one cannot start, the function returns at once and those variables keep their
// starting values, so callers begin with values that mean "no answer".
void TFWizardNew::wymianaZCzekaniem(std::function<void()> praca, bool przerywalna) {
    zatrzymajWymiane();
    // An Escape left over from an earlier exchange must not close the window after this one.
    escapeWCzasieWymiany_ = false;
    QEventLoop petla;
    bool gotowe = false;
    if (!uruchomWymiane(std::move(praca), [&] {
            gotowe = true;
            petla.quit();
        }))
        return;
    Klepsydra k;
    // The end may already have been delivered. A quit() given before exec() has no effect, so
    // entering the loop now would wait for an end that does not come again.
    if (gotowe) return;
    petlaCzekania_ = &petla;
    if (przerywalna) {
        // The read's end is the answer or the stop: the step then goes on as without an answer.
        FiltrCzekania filtr(this, [this] {
            escapeWCzasieWymiany_ = true;
            wymiana_.przerwij();
        });
        // Installed on the application because input goes to the focused child, where a filter on
        // the window alone would miss it.
        qApp->installEventFilter(&filtr);
        petla.exec();
        qApp->removeEventFilter(&filtr);
    } else {
        // The program's timers and painting go on; a click or key waits for the end, so no second
        // command reaches the recorder meanwhile.
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop object dies with this call, and zatrzymajWymiane would otherwise call quit() on it
    // later.
    petlaCzekania_ = nullptr;
}

// Called after an exchange that Escape may end, before its result is used; true tells the step to
// return at once. The flag is used up here. The close is put off by a zero timer, so closeEvent
// with its question runs after the step has left the stack and not inside it.
bool TFWizardNew::zamknijPoEscape() {
    if (!escapeWCzasieWymiany_) return false;
    escapeWCzasieWymiany_ = false;
    QTimer::singleShot(0, this, [this] { close(); });
    return true;
}

// Runs one recorder search and waits for it while the window stays usable. Mode 1 leaves the
// serial number in FwynikWatka, with 0 for no answer; mode 2 leaves the found lines in Memo7.
// Since the user can leave the page or close the window during the wait, the caller has to test
// wyjdzzWyszukiwania right after the return.
void TFWizardNew::uruchomWatek(int tryb) {
    FjestWatek = true;
    FwynikWatka = 0;
    struct Wynik {
        uint32_t numer = 0;
        QStringList lista;
    };
    // Owned by the work and its end function together, so neither of them depends on this call's
    // stack frame.
    auto w = std::make_shared<Wynik>();
    const TParamTrans tr = t;
    // Mode 1 reads the serial number of a recorder on one COM port, mode 2 searches the network. The
    // window answers meanwhile: a close asks as any close does.
    if (!uruchomWymiane(
            [w, tryb, tr] {
                if (tryb == 1) {
                    uint32_t data = 0, numer = 0;
                    // A failed read leaves 0 in the result, which SzukajRejestratora takes as no
                    // recorder on that port.
                    if (OdczytajSoftOmniblocPonow(data, numer, AdresSerwisowy, tr, 14) == 0) w->numer = numer;
                } else if (tryb == 2 && Fkomunikacja) {
                    Fkomunikacja->SzukajUDPPavona2(w->lista);
                }
            },
            [this, w, tryb] {
                if (tryb == 1) FwynikWatka = w->numer;
                else Memo7 = w->lista;
                FjestWatek = false;
            })) {
        FjestWatek = false;
        return;
    }
    // Two conditions end the wait: the end function clears FjestWatek, and trwa() covers an
    // exchange that stopped without reaching it.
    while (FjestWatek && wymiana_.trwa())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    FjestWatek = false;
}

void TFWizardNew::zatrzymajWatek() {
    if (!FjestWatek) return;
    // The search under way stops at once; the waiting loop then returns to a search told to end.
    zatrzymajWymiane();
    FjestWatek = false;
}

// ---- recorder search and registration --------------------------------------------------------------

void TFWizardNew::PodajPorty() {
    // Kept whole, not only the names: ZapiszCentralke needs it later to store the port of a USB
    // recorder.
    portyCOM = ListaPortowCOM();
    ComboBoxCom = portyCOM.nazwy;
    ComboBoxComIndex = ComboBoxCom.isEmpty() ? -1 : 0;
    // Adapters that cannot be told apart are not searched: said once, not at every repeat.
    if (!portyCOM.odmowa.isEmpty() && portyCOM.odmowa != pokazanaOdmowaPortow) PokazInfo(portyCOM.odmowa);
    // Remembered also when it is empty, so a refusal that goes away and then returns is shown
    // again.
    pokazanaOdmowaPortow = portyCOM.odmowa;
}

// Turns the selected name into a port number counted from zero: "COM3" loses its first three
// characters, 3 is read and 2 returned. The result is -1 with no selection or when the rest of the
// name is not a number.
int TFWizardNew::PodajnrComa() const {
    if (ComboBoxComIndex < 0 || ComboBoxComIndex >= ComboBoxCom.size()) return -1;
    bool ok = false;
    const int n = ComboBoxCom[ComboBoxComIndex].mid(3).toInt(&ok);
    return ok ? n - 1 : -1;
}

// Starts a fresh search for the chosen connection: 0 is USB, 1 is LAN and anything else WIFI.
// wyjdzzWyszukiwania has to be cleared here, since a step back leaves it set and
// SzukajRejestratora would return at once. "Dalej" stays disabled with tag 0 until the search
// finds something.
void TFWizardNew::dalejPolaczenie() {
    nrWbazie = -1;
    wyjdzzWyszukiwania = false;
    for (QProgressBar* p : paski_) p->show();
    const QString n = wyborPolaczenia == 0 ? QStringLiteral("USB") : wyborPolaczenia == 1 ? QStringLiteral("LAN")
                                                                                          : QStringLiteral("WIFI");
    otworzStrone(n);
    ustawStatus(n, QStringLiteral("brak połączenia!"), KoloryKreatora::Bledu);
    EtykietaKreatora* d = link(n, QStringLiteral("dalej"));
    d->tag = 0;
    d->ustawAktywna(false);
    SzukajRejestratora(wyborPolaczenia == 0);
}

void TFWizardNew::dalejZPolaczenia(const QString& n) {
    EtykietaKreatora* d = link(n, QStringLiteral("dalej"));
    // The tag is the outcome left by SzukajRejestratora: 1 for one recorder ready to be named, 2
    // for several to choose from. With 0 the link does nothing.
    if (d->tag == 1) {
        otworzStrone(QStringLiteral("NAZWACENTRALKI"));
        EditNazwa->setFocus();
        EditNazwa->selectAll();
    } else if (d->tag == 2) {
        FbyloWiecejCentral = true;
        otworzStrone(QStringLiteral("WYBORCENTRALILAN"));
        JvDBGrid1->setFocus();
    }
}

void TFWizardNew::ustawZegar() {
    QDateTime teraz = Zegar::teraz();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    // The result is dropped: a recorder whose clock could not be set is still registered. Escape
    // may end this exchange, so callers finish with zamknijPoEscape.
    wymianaWynik([&teraz, a, tr] { return ZapiszCzasCentralkiOmniblocPonow(teraz, a, tr); }, true);
}

// Makes one pass of the search and, if it finds no unregistered recorder, starts the timer that
// calls it again a second later. The exit flag is tested after the places that let events run,
// because the user may have gone back or closed the window there, and a pass told to end must not
// change the pages any more.
void TFWizardNew::SzukajRejestratora(bool usb) {
    FbyloWiecejCentral = false;
    FBylOdzyskCzujnikow = false;
    Klepsydra k;
    QCoreApplication::processEvents();
    if (wyjdzzWyszukiwania) return;
    PodajPorty();
    // -1 is the mark for "nothing found" tested after both searches. Address 1 and speed 12 are
    // the values for a recorder on USB; for a network recorder the serial number replaces both.
    nrportu = -1;
    adresRS = 1;
    t.predkosc = 12;
    memNoweCentrale.clear();
    JvDBGrid1->clear();
    if (usb) {
        for (int i = 0; i < ComboBoxCom.size(); ++i) {
            if (wyjdzzWyszukiwania) return;
            ComboBoxComIndex = i;
            t.port = PodajnrComa();
            uruchomWatek(1);
            // A search told to end meanwhile takes nothing it found.
            if (wyjdzzWyszukiwania) return;
            if (FwynikWatka != 0) {
                // Assumed registered until the query says otherwise, so a database error does not
                // offer a recorder that may already have its row.
                bool zarejestrowana = true;
                try {
                    // Compared in the signed form in which ZapiszCentralke stores it: serial
                    // number 3000000000 becomes -1294967296.
                    Wybor s(QStringLiteral("select NR_CENTRALKI from centralki where NR_SERYJNY=:N"),
                            {{"N", int32_t(FwynikWatka)}});
                    zarejestrowana = !s.q.eof();
                } catch (const BladBazy&) {
                }
                if (!zarejestrowana) {
                    nr_seryjny_centralki = FwynikWatka;
                    nrportu = t.port;
                    // The first unregistered recorder is taken and the remaining ports are not
                    // tried.
                    break;
                }
            }
            QCoreApplication::processEvents();
        }
    } else {
        Memo7.clear();
        t.port = PortSieciowy;
        uruchomWatek(2);
        if (wyjdzzWyszukiwania) return;
        for (const QString& linia : Memo7) {
            if (wyjdzzWyszukiwania) return;
            bool ok = false;
            const qint64 numer = linia.trimmed().toLongLong(&ok);
            // Lines of the search result that are not whole numbers are skipped.
            if (!ok) continue;
            bool zarejestrowana = true;
            try {
                // The serial number is stored as the signed 32-bit speed of a network controller.
                Wybor s(QStringLiteral("select NR_CENTRALKI from centralki where NR_PORTU=-100 and PREDKOSC_TRANS=:N"),
                        {{"N", int32_t(uint32_t(numer))}});
                zarejestrowana = !s.q.eof() && calk(s.q.pole(0)) != 0;
            } catch (const BladBazy&) {
            }
            if (!zarejestrowana) {
                memNoweCentrale.push_back({uint32_t(numer), QStringLiteral("Rejestrator ") + QString::number(numer)});
                JvDBGrid1->addItem(memNoweCentrale.back().nazwa);
                // Set only together with an entry in the list, so past the -1 test below the list
                // is known to hold at least one recorder.
                nrportu = PortSieciowy;
            }
        }
    }
    if (nrportu == -1) {
        TimerSzukajcentrali->setProperty("tag", usb ? 1 : 0);
        if (!wyjdzzWyszukiwania) TimerSzukajcentrali->start();
        return;
    }
    // LAN and WIFI use the same network search, so its outcome is put on both pages, whichever of
    // them is open.
    const QStringList szukane = usb ? QStringList{QStringLiteral("USB")}
                                    : QStringList{QStringLiteral("LAN"), QStringLiteral("WIFI")};
    for (const QString& n : szukane) {
        ustawStatus(n, QStringLiteral("połączono z urządzeniem"), KoloryKreatora::Sukcesu);
        link(n, QStringLiteral("dalej"))->ustawAktywna(true);
    }
    for (QProgressBar* p : paski_) p->hide();
    QCoreApplication::processEvents();
    if (wyjdzzWyszukiwania) return;
    t.port = nrportu;
    // The tag comes only after the events and the exit test above: a click handled there still
    // finds tag 0 and does nothing.
    for (const QString& n : szukane) link(n, QStringLiteral("dalej"))->tag = 1;
    if (!usb) {
        if (memNoweCentrale.size() > 1) {
            // With several recorders the serial number, address and clock are left to
            // WybierzRejestrator, once the user has picked one.
            for (const QString& n : szukane) link(n, QStringLiteral("dalej"))->tag = 2;
            JvDBGrid1->setCurrentRow(0);
            return;
        }
        nr_seryjny_centralki = memNoweCentrale.front().nr_seryjny;
        // A network recorder is known by its serial number in both the address and the speed
        // field; the exchanges get the low byte of the address.
        adresRS = int32_t(nr_seryjny_centralki);
        t.predkosc = int32_t(nr_seryjny_centralki);
    }
    EditNazwa->setText(QStringLiteral("Rejestrator ") + QString::number(nr_seryjny_centralki));
    ustawZegar();
    zamknijPoEscape();
}

// Does for a recorder picked from the list what SzukajRejestratora does by itself for a single
// one. `t.port` needs no change, as the search has already set it to the network port.
void TFWizardNew::WybierzRejestrator(uint32_t nr_seryjny) {
    nr_seryjny_centralki = nr_seryjny;
    adresRS = int32_t(nr_seryjny);
    t.predkosc = int32_t(nr_seryjny);
    EditNazwa->setText(QStringLiteral("Rejestrator ") + QString::number(nr_seryjny));
    ustawZegar();
    if (zamknijPoEscape()) return;
    otworzStrone(QStringLiteral("NAZWACENTRALKI"));
    EditNazwa->setFocus();
    EditNazwa->selectAll();
}

void TFWizardNew::krokWstecz() {
    wyjdzzWyszukiwania = true;
    TimerSzukajcentrali->stop();
    // After a choice among several recorders the step leads back to the list and keeps the found
    // entries; otherwise the whole registration is dropped.
    if (FbyloWiecejCentral) {
        otworzStrone(QStringLiteral("WYBORCENTRALILAN"));
        JvDBGrid1->setFocus();
        return;
    }
    porzuc();
}

void TFWizardNew::porzuc() {
    wyjdzzWyszukiwania = true;
    TimerSzukajcentrali->stop();
    otworzStrone(wersjaSystemu == 5 ? QStringLiteral("START_PLUS") : QStringLiteral("PLUS_PODLACZENIA"));
    // Does nothing when no row was stored yet, so this step may be taken from any point of the
    // registration.
    usunZapisanaCentralke();
}

// Removes the controller's row and its sensors' rows. The number is set to 0 afterwards, so a
// second call, for instance from closing the window after going back, deletes nothing more.
void TFWizardNew::usunZapisanaCentralke() {
    if (nrWbazie <= 0) return;
    ZapiszWBazie(QStringLiteral("delete from centralki where nr_centralki = :nr"), {{"nr", nrWbazie}});
    ZapiszWBazie(QStringLiteral("delete from czujniki where nr_centralki = :nr"), {{"nr", nrWbazie}});
    nrWbazie = 0;
}

void TFWizardNew::ZapiszCentralke() {
    nazwaCentr = EditNazwa->text();
    TDaneCentralka c;
    // A failed earlier store is not a row to update: a new one is stored.
    c.nr_centralki = nrWbazie > 0 ? nrWbazie : -1;
    c.nazwa = nazwaCentr;
    c.typ_centralki = 14;
    c.port = nrportu;
    const bool siec = t.port == PortSieciowy;
    // A network recorder gets its serial number as speed and address, and the search later
    // recognises it by that speed. One on USB gets 12 and 1.
    c.trans = siec ? adresRS : 12;
    c.adresRS = siec ? adresRS : 1;
    c.aktywny = 1;
    c.nr_seryjny = int32_t(nr_seryjny_centralki);
    // Kept for the later steps: they hang the sensor rows on this number, and storing again after
    // a step back updates the same row.
    nrWbazie = DMbazy->zapiszCentralke(c);
    if (nrWbazie <= 0) {
        // Without a stored row the wizard goes no further: no sensor row may be made or removed.
        PokazInfo(QStringLiteral("Nie udało się zapisać rejestratora w bazie danych."));
        return;
    }
    // A recorder on a USB adapter keeps its port at the next start only through its "[Porty]" line.
    QString powod;
    // A network recorder skips this by the short-circuit. A port that could not be stored is only
    // reported, and the installation goes on.
    if (!siec && !ZapiszPortUrzadzenia(portyCOM, nrportu, &powod))
        PokazInfo(TekstNieZapisanoPortu(QStringLiteral("COM%1").arg(nrportu + 1), powod));
    SprawdzenieCzyCentralaNowa();
}

// Reads the recorder's memory and chooses the way on: with sensors in it the user decides whether
// to keep them, without any it is cleared and set up at once by NowyStart. Any failure ends here,
// before something is deleted or changed.
void TFWizardNew::SprawdzenieCzyCentralaNowa() {
    QByteArray tabela;
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const KodWynikuKomunikacji w =
        wymianaWynik([&tabela, a, tr] { return OdczytajPamiecRadioOmniblocPonow(tabela, a, tr); }, true);
    if (zamknijPoEscape()) return;
    // The loop below reads 64 pairs from offset 5 on; the last one (k = 63) ends at index 6 + 126
    // = 132, so 133 bytes are the least it needs.
    if (w != 0 || tabela.size() < 133) {
        // Never taken for an empty recorder: clearing it would lose its sensors.
        PokazInfo(QStringLiteral("Brak komunikacji"));
        return;
    }
    // Only after a good read: rows left by an earlier pass through this step would otherwise be
    // stored a second time.
    ZapiszWBazie(QStringLiteral("delete from czujniki where nr_centralki = :nr"), {{"nr", nrWbazie}});
    MemoJakieSaWcentrali->clear();
    MemoJakieSaWcentrali->show();
    MemoJakieSaWcentrali->appendPlainText(QStringLiteral("Zainstalowane czujniki:"));
    memCzujnikiPamiec.clear();
    for (int k = 0; k < 64; ++k) {
        // High byte first: the bytes 0x01 and 0x2C give sensor 300. The casts keep a byte above
        // 0x7F from being extended as negative.
        const int n = (uint8_t(tabela[5 + 2 * k]) << 8) | uint8_t(tabela[6 + 2 * k]);
        // 0 and 0xFFFF are treated as slots without a sensor.
        if (n == 0xFFFF || n == 0) continue;
        memCzujnikiPamiec.push_back({n, 0});
        MemoJakieSaWcentrali->appendPlainText(QStringLiteral("Czujnik: ") + QString::number(n));
    }
    if (!memCzujnikiPamiec.empty()) {
        LabelCzekaj->hide();
        otworzStrone(QStringLiteral("CZYODZYSKACDANE"));
    } else {
        NowyStart();
    }
}

// Clears the recorder, sets its clock and sends its name, all in one exchange so that no other
// work comes between. The result codes are not used: after a failure the wizard still goes on to
// the sensor page, and only Escape ends the step here.
void TFWizardNew::NowyStart() {
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const QString nazwa = nazwaCentr;
    wymianaZCzekaniem(
        [a, tr, nazwa] {
            kasujCentralkeOmniblocPonow(AdresSerwisowy, tr);
            QDateTime teraz = Zegar::teraz();
            ZapiszCzasCentralkiOmniblocPonow(teraz, a, tr);
            WyslijNazweCentraliPavonaPonow(nazwa, a, tr);
        },
        true);
    if (zamknijPoEscape()) return;
    otworzStrone(QStringLiteral("WLACZCZUJNIKI"));
}

// Rebuilds the database rows from what the recorder holds. For each sensor found by
// SprawdzenieCzyCentralaNowa it reads the state and main alarm, stores one or two rows, then adds
// the pre-alarm and dead-alarm limits by update. At the end it takes over the recorder's page
// number and opens the sensor search. Each read may be ended by Escape, and `przerwane` then
// removes the rows made so far.
void TFWizardNew::PrzepiszDaneZCentrali() {
    MemoJakieSaWcentrali->hide();
    FBylOdzyskCzujnikow = true;
    Klepsydra k;
    LabelCzekaj->show();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    // Escape ended a read: the rows of this pass go, so that the page's links start again from the state
    // the page was opened in (a row kept would be stored twice, or outlive a recorder cleared anew).
    const auto przerwane = [this] {
        if (!zamknijPoEscape()) return false;
        ZapiszWBazie(QStringLiteral("delete from czujniki where nr_centralki = :nr"), {{"nr", nrWbazie}});
        LabelCzekaj->hide();
        MemoJakieSaWcentrali->show();
        return true;
    };
    // A row the database refuses is said once the step is done: the recorder keeps the settings, and
    // the sensors' settings pages store them again.
    bool wszystkieZapisane = true;
    // `pref` builds the parameter names: "PREALARM" gives PREALARM_T_MIN and the rest, and also
    // picks the duration parameter, "prealarmu" or "deadalarmu". Temperatures are divided by ten
    // (80 becomes 8.0), humidities are stored as they come.
    const auto zapiszLimity = [&wszystkieZapisane](const QString& sql, int nr, int16_t at, int16_t ah, int16_t tmin,
                                                   int16_t tmax, int16_t hmin, int16_t hmax, int32_t czas,
                                                   const char* pref) {
        const QString p = QLatin1String(pref);
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), sql);
        q.ustawParametr(p + "_T_AKTYWNY", at);
        q.ustawParametr(p + "_H_AKTYWNY", ah);
        q.ustawParametr(p + "_T_MIN", tmin / 10.0);
        q.ustawParametr(p + "_T_MAX", tmax / 10.0);
        q.ustawParametr(p + "_H_MIN", hmin);
        q.ustawParametr(p + "_H_MAX", hmax);
        q.ustawParametr(QStringLiteral("czas_trwania_") + (p == "PREALARM" ? "prealarmu" : "deadalarmu"), czas);
        q.ustawParametr(QStringLiteral("NR"), nr);
        if (!DMbazy->WykonajZapis(q)) wszystkieZapisane = false;
    };
    // The alarm limits of a row as the device gives them (temperatures in tenths).
    const auto ustawAlarm = [](TDaneCzujnika& c, int16_t at, int16_t ah, int16_t tmin, int16_t tmax, int16_t hmin,
                               int16_t hmax) {
        c.AlarmTA = at;
        c.AlarmHA = ah;
        c.AlarmTmin = tmin / 10.0;
        c.AlarmTmax = tmax / 10.0;
        c.AlarmHmin = hmin;
        c.AlarmHmax = hmax;
    };
    const QString sqlPre = QStringLiteral(
        "update czujniki set PREALARM_T_AKTYWNY  =:PREALARM_T_AKTYWNY , PREALARM_H_AKTYWNY= :PREALARM_H_AKTYWNY, "
        "PREALARM_T_MIN = :PREALARM_T_MIN, PREALARM_T_MAX= :PREALARM_T_MAX, PREALARM_H_MIN= :PREALARM_H_MIN,  "
        "PREALARM_H_MAX= :PREALARM_H_MAX, czas_trwania_prealarmu= :czas_trwania_prealarmu  where nr_czujnika = :NR ");
    const QString sqlDead = QStringLiteral(
        "update czujniki set DEAD_ALARM_T_AKTYWNY  =:DEAD_ALARM_T_AKTYWNY , DEAD_ALARM_H_AKTYWNY= "
        ":DEAD_ALARM_H_AKTYWNY, DEAD_ALARM_T_MIN = :DEAD_ALARM_T_MIN, DEAD_ALARM_T_MAX= :DEAD_ALARM_T_MAX, "
        "DEAD_ALARM_H_MIN= :DEAD_ALARM_H_MIN,  DEAD_ALARM_H_MAX= :DEAD_ALARM_H_MAX, czas_trwania_deadalarmu= "
        ":czas_trwania_deadalarmu  where nr_czujnika  = :NR ");

    for (const CzujnikNaLiscie& c : memCzujnikiPamiec) {
        const int n = c.id;
        QByteArray ramka;
        TDaneQVT d;
        // Starting values, because the codes of the alarm, name and interval reads below are not
        // tested. In tenths, 80 and 20 stand for limits of 8.0 and 2.0; the variables ending in 2
        // belong to the probe.
        int16_t tmax = 80, tmin = 20, hmax = 0, hmin = 0, ta = 1, ha = 0, tmax2 = 70, tmin2 = 30, hmax2 = 0, hmin2 = 0,
                ta2 = 0, ha2 = 0;
        int32_t op = 5, op2 = 1;
        QString nazwa = QStringLiteral("Lodówka ") + QString::number(n);
        int32_t interwal = 15;
        // The sensor's state, then its alarm settings, name and interval, in one exchange.
        bool odpowiada = false;
        wymianaZCzekaniem(
            [&, n, a, tr] {
                odpowiada = odczytRadioOmniblocPonow(ramka, d, a, -1, n, tr, false, false, nullptr) == 0;
                if (!odpowiada) return;
                CzytajAlarmPavonaPonow(tmax, tmin, hmax, hmin, ta, ha, op, tmax2, tmin2, hmax2, hmin2, ta2, ha2, op2, n,
                                       a, tr);
                CzytajNazwePavonaPonow(nazwa, a, n, tr);
                CzytajCzestotliwoscPAVONAPonow(interwal, n, a, tr);
            },
            true);
        if (przerwane()) return;
        // A sensor that does not answer gets no row, and this does not count as a failed store.
        if (!odpowiada) continue;

        TDaneCzujnika z;
        z.nazwa = nazwa;
        z.port = t.port;
        z.trans = t.predkosc;
        z.coilerej = interwal;
        z.adresRS = d.status;
        z.DoCentrli = 1;
        z.Nr_centr = nrWbazie;
        z.aktywny = 1;
        ustawAlarm(z, ta, ha, tmin, tmax, hmin, hmax);
        z.jedn1 = d.status == 4 ? 27 : 0;
        z.jedn2 = d.status == 4 ? 23 : 2;
        z.NR_W_CENTRALCE = n;
        z.alarmDrzwiAkt = 0;
        int nrSonda = 0;
        int nrCzujnika = 0;
        // Status 7 makes two rows of type 30 with the same serial number: the sensor as device 1
        // and its probe as device 2. Any other status makes a single row, of type 31 for status 9
        // and type 28 for the rest.
        if (d.status == 7) {
            z.typ_czujnika = 30;
            z.czas_trwania_alarmu = op;
            nrCzujnika = DMbazy->zapiszCzujnik(z);
            // A refused row gives no valid number, and the short-circuit then skips the update
            // that would need it.
            if (nrCzujnika <= 0 ||
                !ZapiszWBazie(QStringLiteral("update czujniki set DATA_PRODUKCJI = NULL, NUMER_URZADZENIA = :U, NUMER_SERYJNY = :S, "
                                             "WERSJA_PROGRAMU = NULL where nr_czujnika = :nr"),
                              {{"U", QStringLiteral("1")}, {"S", QString::number(n)}, {"nr", nrCzujnika}}))
                wszystkieZapisane = false;
            // Starts as a copy of the sensor's row, so only the name, the activity and the second
            // set of limits have to be replaced. The probe is stored inactive.
            TDaneCzujnika s = z;
            s.nazwa = nazwa + QStringLiteral(" sonda");
            s.aktywny = 0;
            ustawAlarm(s, ta2, ha2, tmin2, tmax2, hmin2, hmax2);
            s.czas_trwania_alarmu = op2;
            nrSonda = DMbazy->zapiszCzujnik(s);
            if (nrSonda <= 0 ||
                !ZapiszWBazie(QStringLiteral("update czujniki set DATA_PRODUKCJI = NULL, NUMER_URZADZENIA = :U, NUMER_SERYJNY = :S, "
                                             "WERSJA_PROGRAMU = NULL where nr_czujnika = :nr"),
                              {{"U", QStringLiteral("2")}, {"S", QString::number(n)}, {"nr", nrSonda}}))
                wszystkieZapisane = false;
        } else {
            z.typ_czujnika = d.status == 9 ? 31 : 28;
            z.czas_trwania_alarmu = 1;
            nrCzujnika = DMbazy->zapiszCzujnik(z);
            if (nrCzujnika <= 0) wszystkieZapisane = false;
        }
        try {
            // Reads into the same variables that held the main alarm, so it has to come after the
            // rows above have taken those values over. The limits are written only when the read
            // succeeded; otherwise the old numbers would be stored as pre-alarm limits.
            const KodWynikuKomunikacji pre = wymianaWynik(
                [&, n, a, tr] {
                    return CzytajPreAlarmPavonaPonow(tmax, tmin, hmax, hmin, ta, ha, op, tmax2, tmin2, hmax2, hmin2,
                                                     ta2, ha2, op2, n, a, tr);
                },
                true);
            if (przerwane()) return;
            if (pre == 0) {
                if (nrCzujnika > 0) zapiszLimity(sqlPre, nrCzujnika, ta, ha, tmin, tmax, hmin, hmax, op, "PREALARM");
                // The probe's number stays 0 unless the status was 7, so other sensors skip this.
                if (nrSonda > 0) zapiszLimity(sqlPre, nrSonda, ta2, ha2, tmin2, tmax2, hmin2, hmax2, op2, "PREALARM");
            }
            const KodWynikuKomunikacji dead = wymianaWynik(
                [&, n, a, tr] {
                    return CzytajDeadAlarmPavonaPonow(tmax, tmin, hmax, hmin, ta, ha, op, tmax2, tmin2, hmax2, hmin2,
                                                      ta2, ha2, op2, n, a, tr);
                },
                true);
            if (przerwane()) return;
            if (dead == 0) {
                if (nrCzujnika > 0) zapiszLimity(sqlDead, nrCzujnika, ta, ha, tmin, tmax, hmin, hmax, op, "DEAD_ALARM");
                if (nrSonda > 0) zapiszLimity(sqlDead, nrSonda, ta2, ha2, tmin2, tmax2, hmin2, hmax2, op2, "DEAD_ALARM");
            }
        } catch (const BladBazy&) {
            // An error with one sensor's limits is noted and the loop goes on with the next
            // sensor.
            wszystkieZapisane = false;
        }
    }
    int32_t numer = 0;
    const KodWynikuKomunikacji wn =
        wymianaWynik([&numer, a, tr] { return OdczytajNumerRejOmniblocPonow(numer, a, tr); }, true);
    if (przerwane()) return;
    // The part above 20000 becomes NR_STRONY: a number of 20500 stores 20500 as AKTUALNA_STRONA
    // and 500 as NR_STRONY. At 20000 or below nothing is written, as the difference would not be
    // positive.
    if (wn == 0 && numer > 20000 &&
        !ZapiszWBazie(QStringLiteral("update czujniki set AKTUALNA_STRONA = :A, NR_STRONY = :S where NR_CENTRALKI = :C"),
                      {{"A", numer}, {"S", numer - 20000}, {"C", nrWbazie}}))
        wszystkieZapisane = false;
    LabelCzekaj->hide();
    if (!wszystkieZapisane)
        PokazInfo(QStringLiteral("Nie wszystkie ustawienia czujników rejestratora zostały zapisane w bazie danych."));
    RozpocznijWyszukiwanieCzujnikow();
    otworzStrone(QStringLiteral("DODAJCZUJNIKI"));
}

// ---- notification, SIM and network -----------------------------------------------------------------

void TFWizardNew::RozpocznijSkanowanieSIM() {
    ustawStatus(QStringLiteral("WLOZKARTESIM"), QStringLiteral("brak karty SIM"), KoloryKreatora::Bledu);
    link(QStringLiteral("WLOZKARTESIM"), QStringLiteral("dalej"))->setText(QStringLiteral("Pomiń ten krok >"));
    // Empty means that no card was recognised yet; linkWlozKarte then goes straight to the phone
    // numbers.
    FNastepnaStrona.clear();
    // Cleared before the timer starts, because tickPIN returns at once while it is set.
    koniecTrybuPIN = false;
    timerSprawdzaniePIN->start();
}

void TFWizardNew::ZakonczSkanowanieSIM() {
    // Set first, so that an answer still arriving while the check is being stopped changes nothing
    // on the page.
    koniecTrybuPIN = true;
    timerSprawdzaniePIN->stop();
    // A check under way is dropped; the line is free for the step that follows.
    zatrzymajWymiane();
}

// Makes one check of the SIM card and starts the timer again as long as no usable state comes
// back. The exchange runs without a wait, so the page stays responsive and "Pomiń ten krok >"
// works at any moment.
void TFWizardNew::tickPIN() {
    if (koniecTrybuPIN) return;
    timerSprawdzaniePIN->stop();
    struct Wynik {
        int kod = -1;
        int32_t stan = 0;
    };
    auto w = std::make_shared<Wynik>();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const bool ok = uruchomWymiane([w, a, tr] { w->kod = OmniblocSprawdzPINPonow(w->stan, a, tr); }, [this, w] {
        if (koniecTrybuPIN) return;
        QString nastepna;
        // States 1, 4, 5 and 6 lead to the phone numbers, 2 and 3 to the PIN page. Any other
        // state, like a failed exchange, leaves `nastepna` empty and the check is repeated.
        if (w->kod == 0 && (w->stan == 1 || w->stan == 4 || w->stan == 5 || w->stan == 6))
            nastepna = QStringLiteral("NUMERYTELEFONOW");
        else if (w->kod == 0 && (w->stan == 2 || w->stan == 3))
            nastepna = QStringLiteral("WPROWADZPIN");
        if (!nastepna.isEmpty()) {
            ZakonczSkanowanieSIM();
            FNastepnaStrona = nastepna;
            ustawStatus(QStringLiteral("WLOZKARTESIM"), QStringLiteral("Karta SIM OK"), KoloryKreatora::Sukcesu);
            link(QStringLiteral("WLOZKARTESIM"), QStringLiteral("dalej"))->setText(QStringLiteral("Dalej >"));
            return;
        }
        timerSprawdzaniePIN->start();
    });
    // The next check comes after the exchange under way.
    if (!ok) timerSprawdzaniePIN->start();
}

void TFWizardNew::linkWlozKarte() {
    ZakonczSkanowanieSIM();
    if (!FNastepnaStrona.isEmpty()) {
        otworzStrone(FNastepnaStrona);
        // Only the PIN page ends the step here. The phone number page falls through to
        // PokazNumeryTelefonow, which reads the numbers from the recorder and opens that page
        // again with them.
        if (FNastepnaStrona == QLatin1String("WPROWADZPIN")) {
            EDITPIN->setFocus();
            EDITPIN->selectAll();
            return;
        }
    }
    PokazNumeryTelefonow();
}

// "Dalej >" of the PIN page: a PIN the recorder rejects keeps the page.
void TFWizardNew::wprowadzPIN() {
    int32_t st = 0;
    const QString pin = EDITPIN->text();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const KodWynikuKomunikacji w =
        wymianaWynik([&st, pin, a, tr] { return OmniblocWprowadzPINPonow(st, pin, a, tr); }, true);
    if (zamknijPoEscape() || w != 0) return;
    // Kept for ZapiszUstawieniaGSM, which copies it into the recorder's GSM settings.
    FPin = EDITPIN->text();
    PokazNumeryTelefonow();
}

void TFWizardNew::PokazNumeryTelefonow() {
    QByteArray ramka;
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const KodWynikuKomunikacji w =
        wymianaWynik([&ramka, a, tr] { return OdczytajGSMOmniblocPonow(ramka, a, tr); }, true);
    if (zamknijPoEscape()) return;
    // When the read fails the page opens all the same, with the boxes as they were.
    if (w == 0) {
        Ustawienia = ObrazGSM::ZRamki(ramka);
        FjestObrazGSM = true;
        for (int i = 0; i < 10; ++i) {
            QString s;
            for (int j = 0; j < ObrazGSM::DlugoscTelefonu; ++j) {
                // Each number takes 12 bytes, so the third one (i = 2) begins 24 bytes after the
                // first. Bytes 0 and 0x9B are left out of the text.
                const uint8_t b = uint8_t(Ustawienia[ObrazGSM::Telefony + 12 * i + j]);
                if (b != 0 && b != 0x9B) s += QChar(b);
            }
            EditNr[i]->setText(s.trimmed());
        }
    }
    otworzStrone(QStringLiteral("NUMERYTELEFONOW"));
    EditNr[0]->setFocus();
    EditNr[0]->selectAll();
}

// Checks the numbers, reads the settings image, changes only the PIN, the SMS mode and the numbers
// in it, and writes it back. False keeps the user on the page: a number is too long or Escape was
// pressed. A read or write that failed still gives true, because ustawieniaWRejestratorze has
// noted it for the final page.
bool TFWizardNew::ZapiszUstawieniaGSM() {
    FNumeryTelefonow.clear();
    for (int i = 0; i < 10; ++i) {
        // A number is never cut: a cut number would send alarms to a stranger.
        if (!ObrazGSM::NumerMiesciSie(EditNr[i]->text())) {
            PokazInfo(QStringLiteral("Numer telefonu %1 jest za długi (najwyżej 12 znaków razem z kierunkowym).").arg(i + 1));
            EditNr[i]->setFocus();
            return false;
        }
        FNumeryTelefonow << ObrazGSM::NumerDoZapisu(EditNr[i]->text());
    }
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    QByteArray ramka;
    const KodWynikuKomunikacji odczyt =
        wymianaWynik([&ramka, a, tr] { return OdczytajGSMOmniblocPonow(ramka, a, tr); }, true);
    if (zamknijPoEscape()) return false;
    // A fresh image is preferred; if this read fails, the one that PokazNumeryTelefonow got
    // earlier still serves.
    if (odczyt == 0) {
        Ustawienia = ObrazGSM::ZRamki(ramka);
        FjestObrazGSM = true;
    }
    const QString numery = QStringLiteral("numery telefonów i ustawienia SMS");
    // Only an image that came from the recorder is written back: a made-up one would erase its settings.
    if (!FjestObrazGSM) {
        ustawieniaWRejestratorze(numery, false, QStringLiteral("Nie odczytano ustawień GSM rejestratora."));
        return true;
    }
    // With no PIN entered the loop does not run and the recorder's own PIN bytes stay; a short PIN
    // replaces only its first bytes.
    for (int i = 0; i < FPin.size() && i < ObrazGSM::DlugoscPin; ++i)
        Ustawienia[ObrazGSM::Pin + i] = static_cast<char>(FPin[i].unicode() & 0xFF);
    // The two switches are opposites: mode 0 sets OnGsm to 1 and SmsNaFtp to 0, any other mode the
    // reverse.
    Ustawienia[ObrazGSM::OnGsm] = FTrybSMS == 0 ? 1 : 0;
    Ustawienia[ObrazGSM::SmsNaFtp] = FTrybSMS != 0 ? 1 : 0;
    for (int i = 0; i < 10; ++i)
        ObrazGSM::UstawTekst(Ustawienia, ObrazGSM::Telefony + 12 * i, ObrazGSM::DlugoscTelefonu,
                             ObrazGSM::NumerDoZapisu(FNumeryTelefonow[i]));
    // The checksum comes last, since any later change to the image would make it wrong.
    const QByteArray obraz = ObrazGSM::ZCRC(Ustawienia);
    const KodWynikuKomunikacji zapis =
        wymianaWynik([obraz, a, tr] { return WyslijGSMOmniblocPonow(obraz, a, tr); }, true);
    if (zamknijPoEscape()) return false;
    ustawieniaWRejestratorze(numery, zapis == 0, QStringLiteral("Rejestrator nie przyjął ustawień GSM."));
    return true;
}

// Switches the recorder to an automatic address, restarts it and then watches through tickDHCP
// until it reports a connection. The page meanwhile offers the manual settings; link tag 0 marks
// that state and polaczenieSieciOK changes it to 1.
void TFWizardNew::SprawdzSiec(bool cloud) {
    const QString n = cloud ? QStringLiteral("SPRAWDZDHCPCLOUD") : QStringLiteral("SPRAWDZDHCP");
    // Tells polaczenieSieciOK which of the two pages to update, since tickDHCP itself does not
    // know.
    stronaSprawdzania_ = n;
    EtykietaKreatora* l = link(n, QStringLiteral("dalej"));
    l->setText(QStringLiteral("Ustaw parametry sieciowe ręcznie >"));
    l->tag = 0;
    ustawStatus(n, QStringLiteral("UWAGA! Brak połączenia z internetem!"), KoloryKreatora::Bledu);
    paski_.value(n)->show();
    otworzStrone(n);
    zatrzymajWymiane();
    struct Wynik {
        bool odczytany = false;
        eth_config_t e{};
    };
    auto w = std::make_shared<Wynik>();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    uruchomWymiane(
        [w, a, tr] {
            eth_config_t e{};
            if (OdczytajETHPavonaPonow(e, a, tr) != 0) return;
            // Only the address mode is changed; the other fields go back to the recorder as they
            // were read.
            e.ip_from_dhcp = 1;
            w->e = e;
            w->odczytany = true;
            // A cancel after the read writes nothing.
            if (PrzerwanieWymiany::Przerwano()) return;
            // The address switch takes effect only with the restart: a cancel waits for both.
            WatekWymiany::bezPrzerwania([&e, a, tr] {
                ZapiszETHPavonaPonow(e, a, tr);
                UruchomPonowniePAVONAPonow(a, tr);
            });
        },
        [this, w] {
            if (w->odczytany) {
                FUstawieniaLAN = w->e;
                FjestObrazLAN = true;
            }
            // Started whether or not the settings could be read: a recorder already set up for the
            // network may report its connection without them.
            TimerSprawdzDHCP->start();
        });
}

void TFWizardNew::tickDHCP() {
    TimerSprawdzDHCP->stop();
    struct Wynik {
        int kod = -1;
        int32_t status = 0, typ = 0;
    };
    auto w = std::make_shared<Wynik>();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const bool ok = uruchomWymiane([w, a, tr] { w->kod = OdczytajStatusLANPavonaPonow(w->status, w->typ, a, tr); },
                                   [this, w] {
                                       // Anything but a good answer with status 1 means "not yet",
                                       // and the timer asks again a second later, without a limit
                                       // on the tries.
                                       if (w->kod != 0 || w->status != 1) {
                                           TimerSprawdzDHCP->start();
                                           return;
                                       }
                                       polaczenieSieciOK();
                                   });
    // The next check comes after the exchange under way.
    if (!ok) TimerSprawdzDHCP->start();
}

void TFWizardNew::polaczenieSieciOK() {
    // The user may have moved on while the answer was coming; the page is then left alone and only
    // the result is remembered.
    if (strona() == stronaSprawdzania_) {
        EtykietaKreatora* l = link(stronaSprawdzania_, QStringLiteral("dalej"));
        l->setText(QStringLiteral("Dalej >"));
        l->tag = 1;
        ustawStatus(stronaSprawdzania_, QStringLiteral("Połączenie rejestratora z internetem poprawne"), KoloryKreatora::Sukcesu);
        paski_.value(stronaSprawdzania_)->hide();
    }
    FBylUstawionyLAN = 2;
}

void TFWizardNew::linkSprawdzDHCP(bool cloud) {
    const QString n = cloud ? QStringLiteral("SPRAWDZDHCPCLOUD") : QStringLiteral("SPRAWDZDHCP");
    paski_.value(n)->hide();
    // The check under way is dropped (a network write under way ends with its restart first).
    zatrzymajWymiane();
    // Tag 1 means the connection was confirmed, so the manual settings are skipped. Otherwise the
    // link leads to them, and the polling timer has to be stopped first.
    if (link(n, QStringLiteral("dalej"))->tag == 1) {
        if (cloud) otworzStrone(QStringLiteral("EKRANKONCOWY"));
        else PokazNumeryTelefonow();
        return;
    }
    TimerSprawdzDHCP->stop();
    if (!cloud) FTrybSMS = 1;
    otworzStrone(cloud ? QStringLiteral("USTAWSIECLOUD") : QStringLiteral("ABONAMENTSMS"));
    // Read into a local variable, so a failed read does not disturb the settings already held. The
    // address boxes are filled below in either case.
    eth_config_t e{};
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const KodWynikuKomunikacji w = wymianaWynik([&e, a, tr] { return OdczytajETHPavonaPonow(e, a, tr); }, true);
    if (zamknijPoEscape()) return;
    if (w == 0) {
        FUstawieniaLAN = e;
        FjestObrazLAN = true;
    }
    wypelnijAdresy(cloud);
}

void TFWizardNew::wypelnijAdresy(bool cloud) {
    // The twelve boxes are laid out in fours: 0 to 3 the address, 4 to 7 the mask, 8 to 11 the
    // gateway. ZapiszUstawieniaSieciowe reads them back in the same layout.
    QSpinBox** e = cloud ? AdresyCloud : AdresyLAN;
    for (int i = 0; i < 4; ++i) {
        e[i]->setValue(FUstawieniaLAN.ip[i]);
        e[4 + i]->setValue(FUstawieniaLAN.subnet[i]);
        e[8 + i]->setValue(FUstawieniaLAN.gateway[i]);
    }
    (cloud ? RadioButton1 : rbDHCP1)->setChecked(FUstawieniaLAN.ip_from_dhcp == 1);
    (cloud ? RadioButton2 : rbDHCP2)->setChecked(FUstawieniaLAN.ip_from_dhcp == 0);
    ustawWidocznoscAdresow(cloud);
}

void TFWizardNew::ustawWidocznoscAdresow(bool cloud) {
    const bool automat = (cloud ? RadioButton1 : rbDHCP1)->isChecked();
    QSpinBox** e = cloud ? AdresyCloud : AdresyLAN;
    // With an automatic address the boxes are locked but keep their values, and
    // ZapiszUstawieniaSieciowe still sends them along.
    for (int i = 0; i < 12; ++i) e[i]->setEnabled(!automat);
    if (!automat) {
        e[0]->setFocus();
        e[0]->selectAll();
    }
}

// Returns false only after Escape. A missing image or a refused write gives true, because the
// failure is noted for the final page and the wizard can go on.
bool TFWizardNew::ZapiszUstawieniaSieciowe(bool cloud, bool restart) {
    const QString siec = QStringLiteral("ustawienia sieciowe");
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    // Only an image that came from the recorder is written back: zeros would erase its credentials.
    if (!FjestObrazLAN) {
        ustawieniaWRejestratorze(siec, false, QStringLiteral("Nie odczytano ustawień sieciowych rejestratora."));
        // The restart was asked for by the caller and is carried out even though there is nothing
        // to write.
        if (restart) {
            wymianaWynik([a, tr] { return UruchomPonowniePAVONAPonow(a, tr); }, true);
            if (zamknijPoEscape()) return false;
        }
        return true;
    }
    QSpinBox** e = cloud ? AdresyCloud : AdresyLAN;
    FUstawieniaLAN.ip_from_dhcp = (cloud ? RadioButton1 : rbDHCP1)->isChecked() ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        FUstawieniaLAN.ip[i] = static_cast<uint8_t>(e[i]->value());
        FUstawieniaLAN.subnet[i] = static_cast<uint8_t>(e[4 + i]->value());
        FUstawieniaLAN.gateway[i] = static_cast<uint8_t>(e[8 + i]->value());
    }
    // The exchange works on this copy, so FUstawieniaLAN is not touched from the thread beside the
    // window.
    eth_config_t obraz = FUstawieniaLAN;
    const KodWynikuKomunikacji w = wymianaWynik(
        [&obraz, a, tr, restart] {
            const KodWynikuKomunikacji zapis = ZapiszETHPavonaPonow(obraz, a, tr);
            // The recorder may have taken the write even when Escape cut its tries: the restart that makes
            // it take effect follows it whatever the cancel.
            if (restart) WatekWymiany::bezPrzerwania([a, tr] { UruchomPonowniePAVONAPonow(a, tr); });
            return zapis;
        },
        true);
    if (zamknijPoEscape()) return false;
    ustawieniaWRejestratorze(siec, w == 0, QStringLiteral("Rejestrator nie przyjął ustawień sieciowych."));
    return true;
}

// "Dalej >" of the network settings pages; the cloud's settings take effect with the restart.
void TFWizardNew::dalejUstawieniaSieci(bool cloud) {
    // Only the cloud variant restarts the recorder here; in the other one the restart comes with
    // KoniecInstalacji.
    if (!ZapiszUstawieniaSieciowe(cloud, cloud)) return;
    // 1 stands for settings entered by hand; polaczenieSieciOK puts 2 for a connection that came
    // up by itself.
    FBylUstawionyLAN = 1;
    if (cloud) otworzStrone(QStringLiteral("EKRANKONCOWY"));
    else PokazNumeryTelefonow();
}

// ---- end and close ---------------------------------------------------------------------------------

void TFWizardNew::KoniecInstalacji() {
    // Without a stored recorder there is nothing to restart.
    if (nrWbazie > 0) {
        const uint8_t a = static_cast<uint8_t>(adresRS);
        const TParamTrans tr = t;
        wymianaWynik([a, tr] { return UruchomPonowniePAVONAPonow(a, tr); });
    }
    // Must be set before close(): closeEvent then accepts without its question and keeps the
    // stored rows. `koniec` tells PokazKreatorInstalacji's caller that the installation was
    // finished.
    wyjscie = true;
    koniec = 1;
    close();
}

// There are two ways out. A finished installation or the sensor wizard is accepted at once and its
// rows stay. An unfinished installation asks first, and a "Tak" stops the work under way and
// deletes the recorder's rows again. Any other answer leaves the searches running as they were.
void TFWizardNew::closeEvent(QCloseEvent* e) {
    // A recorder left in its sensor search would keep searching: every way out ends it. A close while
    // the recorder search runs asks as any close from outside does.
    if (!FjestWatek && (wyjscie || trybCzujnikow)) {
        zatrzymajWymiane();
        if (!koniecTrybuSzukania) KoniecWyszukiwaniaCzujnikow();
        e->accept();
        return;
    }
    // The program ending on a stop signal ends the installation as the operator's "Tak" would.
    if (!KoniecProgramu() &&
        ZadajPytanie(QStringLiteral("Instalacja nie została zakończona. ") + QStringLiteral("\r\n") +
                     QStringLiteral("Zakończyć instalację?")) != OdpowiedzTak) {
        e->ignore();
        return;
    }
    // Set before anything is stopped: SzukajRejestratora may still be waiting further down the
    // stack and tests this flag when it resumes.
    wyjdzzWyszukiwania = true;
    // The search stops at once and leaves the line free; so does an exchange of a page.
    zatrzymajWatek();
    zatrzymajWymiane();
    if (!koniecTrybuSzukania) KoniecWyszukiwaniaCzujnikow();
    koniecTrybuSzukania = true;
    koniecTrybuPIN = true;
    for (QTimer* tm : {TimerSzukajcentrali, TimerSprawdzSkanowaniePavona, TimerSzukanie, timerSprawdzaniePIN,
                       TimerSprawdzDHCP})
        tm->stop();
    // Comes after the exchanges were stopped, so that no running step is still talking to the
    // recorder whose rows go.
    usunZapisanaCentralke();
    // A second close, such as one still queued by zamknijPoEscape, is then accepted without asking
    // again.
    wyjscie = true;
    e->accept();
}

void TFWizardNew::keyPressEvent(QKeyEvent* e) {
    // F10 unlocks "Dalej" on the sensor search page without waiting for the search, by setting the
    // link's tag and enabling it. It has no such effect in the sensor wizard.
    if (e->key() == Qt::Key_F10 && !trybCzujnikow && strona() == QLatin1String("DODAJCZUJNIKI")) {
        EtykietaKreatora* d = link(QStringLiteral("DODAJCZUJNIKI"), QStringLiteral("dalej"));
        d->tag = 1;
        d->ustawAktywna(true);
        return;
    }
    // Escape is a close asked from outside: the unfinished installation asks before it ends.
    if (e->key() == Qt::Key_Escape) {
        // QDialog has its own handling of Escape, which rejects the dialog; taking the key here
        // first leaves the decision to closeEvent.
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFWizardNew::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A show that comes from the window system, such as restoring a minimised window, does not
    // pull the wizard to the front.
    if (e->spontaneous()) return;
    raise();
    activateWindow();
}

// The outcome travels through `koniec`: 1 after KoniecInstalacji, 0 after any other way out. The
// return value is false in both cases.
bool PokazKreatorInstalacji(int& koniec) {
    auto okno = std::make_unique<TFWizardNew>();
    koniec = 0;
    okno->koniec = 0;
    okno->wyjscie = false;
    okno->PodajPorty();
    WykonajModalnie(*okno);
    koniec = okno->koniec;
    return false;
}
