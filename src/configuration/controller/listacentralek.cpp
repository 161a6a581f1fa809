/*
 * Shows the controllers in a modal list and starts work on the selected row: its settings,
 * sensors, network settings and status, manual control or deletion. A device command first copies
 * the row's port, speed and address, holds polling, and runs its exchange through the shared
 * worker odczyt_ while the window's events go on. wymien waits for such an exchange, whereas the
 * read that follows the manual control panel outlasts its handler and ends in odczytano, which
 * writes to the database. A close asked during either is kept in zamkniecie_ and carried out once
 * the exchange has ended.
 */
#include "listacentralek.h"

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "konfcentralka.h"
#include "obrazyparametrow.h"
#include "pomoc.h"
#include "pomocnikcentralki.h"
#include "ponowpavona.h"
#include "ponowzq.h"
#include "uslugilist.h"
#include "sterowanierecznezq.h"
#include "ustawieniasieciowe.h"

#include <QApplication>
#include <QColor>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <optional>

using namespace PomocCentralki;

Tflistacentralek::Tflistacentralek(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Rejestratory"));
    btnszczegoly->hide();
    UstawWyszukiwanie(false);
    Editpolekluczowe = QStringLiteral("nr_centralki");
    MemoPolaDoWyszukiwania = {QStringLiteral("nr_centralki"), QStringLiteral("nazwa"), QStringLiteral("adresrs485")};
    // The handler is passed as a member pointer and copied into the inner lambda, which outlives
    // this local helper.
    const auto przycisk = [this](const QString& podpowiedz, void (Tflistacentralek::*m)()) {
        QToolButton* b = dodajPrzycisk(podpowiedz, [this, m] { (this->*m)(); });
        b->setToolTip(podpowiedz);
        return b;
    };
    SpeedButton1 = przycisk(QStringLiteral("Konfiguracja rejestratora"), &Tflistacentralek::SpeedButton1Click);
    SpeedButton3 = przycisk(QStringLiteral("Wykaz czujników w centralce"), &Tflistacentralek::SpeedButton3Click);
    SpeedButton4 = przycisk(QStringLiteral("Ustawienia sieciowe (ORVEX-CLOUD)"), &Tflistacentralek::SpeedButton4Click);
    SpeedButton5 = przycisk(QStringLiteral("Sprawdź status połączenia sieciowego"), &Tflistacentralek::SpeedButton5Click);
    SpeedButton2 = przycisk(QStringLiteral("Sterowanie ręczne"), &Tflistacentralek::SpeedButton2Click);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    // A double click reaches the settings without the button, so podwojneKlikniecie_ has to follow
    // the button's enabled state.
    connect(RxDBGrid1, &QTableView::doubleClicked, this, [this] {
        if (podwojneKlikniecie_) Chron([this] { SpeedButton1Click(); });
    });
    auto* kasuj = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    kasuj->setObjectName(QStringLiteral("acKasujCzujnik"));
    connect(kasuj, &QShortcut::activated, this, [this] { Chron([this] { Action1Execute(); }); });
    auto* pomoc = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(pomoc, &QShortcut::activated, this, [] {
        PokazPomoc(QStringLiteral("listacentralek"));
    });
    connect(this, &TFCustomForm1::zmianaWiersza, this, [this] { DSGridDataChange(); });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    ZapytanieWyjsciowe = QStringLiteral("select * from CENTRALKI ");
    frazaorder = QStringLiteral("order by  nr_centralki");
    // Serial ports are stored from zero: NR_PORTU 0 is shown as COM1 and 2 as COM3. PortSieciowy
    // is the one value shown as LAN instead.
    qryGrid->dodajWyliczone(QStringLiteral("_port"), [](const WierszListy& w) -> QVariant {
        const int p = w.calkowita(QStringLiteral("NR_PORTU"));
        return p == PortSieciowy ? QStringLiteral("LAN") : QStringLiteral("COM%1").arg(p + 1);
    });
    // A type number missing from memTypyCentralek gives an empty cell.
    qryGrid->dodajWyliczone(QStringLiteral("_typ"), [](const WierszListy& w) -> QVariant {
        for (const auto& t : DMbazy->memTypyCentralek)
            if (t.nr == w.calkowita(QStringLiteral("TYP_CENTRALKI"))) return t.opis;
        return QString();
    });
    // Despite its key, this column carries the serial number.
    qryGrid->dodajWyliczone(QStringLiteral("_transmisja"), [](const WierszListy& w) -> QVariant {
        return QString::number(w.calkowita(QStringLiteral("NR_SERYJNY")));
    });
    const Qt::Alignment prawo = Qt::AlignRight | Qt::AlignVCenter;
    qryGrid->ustawKolumny({{QStringLiteral("NR_CENTRALKI"), QStringLiteral("Numer"), {}, prawo, QStringLiteral("nr_centralki")},
                           {QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), {}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("nazwa")},
                           {QStringLiteral("_typ"), QStringLiteral("Typ")},
                           {QStringLiteral("_port"), QStringLiteral("Port")},
                           {QStringLiteral("_transmisja"), QStringLiteral("Numer seryjny")}});
    // The clock difference flag is tested first, so an inactive controller with ROZNICA_CZASU = 1
    // is red, not gray. For other roles the empty value leaves the look alone.
    qryGrid->ustawWyglad([](const WierszListy& w, int, int rola) -> QVariant {
        if (rola != Qt::ForegroundRole) return {};
        if (w.calkowita(QStringLiteral("ROZNICA_CZASU")) == 1) return QColor(Qt::red);
        return w.calkowita(QStringLiteral("AKTYWNY")) == 1 ? QColor(Qt::black) : QColor(Qt::gray);
    });
    if (DostepDoUrzadzen::TrybPracy() != 1) {
        SpeedButton4->hide();
        SpeedButton5->hide();
    }
    RxDBGrid1->setColumnWidth(1, 250);
    RxDBGrid1->setColumnWidth(2, 96);
    RxDBGrid1->setColumnWidth(3, 44);
    resize(640, 420);
}

// Hiding the buttons does not cover the double click, which is why SpeedButton1Click tests the
// archive mode again.
void Tflistacentralek::FormShow() {
    TFCustomForm1::FormShow();
    if (UslugiList::TrybArchiwum()) {
        SpeedButton1->hide();
        SpeedButton2->hide();
    }
}

// Type 0 may not open the settings, types 1 to 3 may. Another value is stored but leaves the
// button and the double click as they were. The last call is needed because the manual control
// button also depends on the user type.
void Tflistacentralek::UstawUzytkownika(int typ) {
    typUzytkownika = typ;
    if (typ == 0) {
        SpeedButton1->setEnabled(false);
        podwojneKlikniecie_ = false;
    } else if (typ >= 1 && typ <= 3) {
        SpeedButton1->setEnabled(true);
        podwojneKlikniecie_ = true;
    }
    DSGridDataChange();
}

// A null or empty field converts to 0, so a test for a number below 1 also catches a missing one.
int Tflistacentralek::nrCentralki() const { return pole(QStringLiteral("NR_CENTRALKI")).toInt(); }

// Run on each change of row, since manual control is offered for controllers of type 6 only. The
// work mode, user type and archive mode must allow it too.
void Tflistacentralek::DSGridDataChange() {
    SpeedButton2->setVisible(DostepDoUrzadzen::TrybPracy() == 1 && typUzytkownika != 0 && !UslugiList::TrybArchiwum() &&
                             pole(QStringLiteral("TYP_CENTRALKI")).toInt() == 6 && !pole(QStringLiteral("TYP_CENTRALKI")).isNull());
}

// The enabled state is tested because a double click calls this directly. The list is reloaded
// afterwards, as the dialog can change the row.
void Tflistacentralek::SpeedButton1Click() {
    if (CzytaRejestrator() || UslugiList::TrybArchiwum() || !SpeedButton1->isEnabled() || nrCentralki() < 1) return;
    PokazKonfiguracjeCentralki(nrCentralki(), static_cast<uint8_t>(DostepDoUrzadzen::TrybPracy()));
    OdswiezSQl();
}

void Tflistacentralek::SpeedButton3Click() {
    if (!CzytaRejestrator() && nrCentralki() > 0) PokazListeCzujnikowCentralki(nrCentralki());
}

void Tflistacentralek::SpeedButton4Click() {
    if (CzytaRejestrator() || nrCentralki() < 1 || DostepDoUrzadzen::Odmowa()) return;
    TParamTrans t;
    t.port = pole(QStringLiteral("NR_PORTU")).toInt();
    t.predkosc = pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
    const int adres = pole(QStringLiteral("ADRESRS485")).toInt();
    // Lives to the end of the method, so polling stays held while the network settings window is
    // open too.
    WstrzymaniePrzepytywania w;
    eth_config_t eth{};
    PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    int wynik = -1;
    {
        // Closes the notice on each way out of the block, the early return included, and before
        // any message or window that follows.
        struct Zamknij {
            ~Zamknij() { ZamknijKomunikatNiemodalny(); }
        } z;
        // The work writes to locals by reference, which holds because wymien waits for its end.
        // After false the window may already be closed, so nothing more is shown.
        if (!wymien([&] { wynik = OdczytajETHPavonaPonow(eth, static_cast<uint8_t>(adres), t); })) return;
    }
    QApplication::processEvents();
    QApplication::processEvents();
    if (wynik != Kod::OK) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    PokazUstawieniaSieciowe(eth, adres, t);
}

void Tflistacentralek::SpeedButton5Click() {
    if (CzytaRejestrator() || DostepDoUrzadzen::Odmowa()) return;
    TParamTrans t;
    t.port = pole(QStringLiteral("NR_PORTU")).toInt();
    t.predkosc = pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
    const int adres = pole(QStringLiteral("ADRESRS485")).toInt();
    WstrzymaniePrzepytywania w;
    int32_t status = 0, typSMS = 0;
    PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    int wynik = -1;
    {
        struct Zamknij {
            ~Zamknij() { ZamknijKomunikatNiemodalny(); }
        } z;
        if (!wymien([&] { wynik = OdczytajStatusLANPavonaPonow(status, typSMS, static_cast<uint8_t>(adres), t); }))
            return;
    }
    QApplication::processEvents();
    // Only 0 and 1 have a message; another status ends the command silently.
    if (wynik != Kod::OK) PokazInfo(TekstBrakuKomunikacji());
    else if (status == 0) PokazInfo(QStringLiteral("UWAGA! Brak połączenia z internetem!"));
    else if (status == 1) PokazInfo(QStringLiteral("Połączenie rejestratora z internetem poprawne"));
}

void Tflistacentralek::SpeedButton2Click() {
    if (CzytaRejestrator() || nrCentralki() < 1 || DostepDoUrzadzen::Odmowa()) return;
    const int nr = nrCentralki();
    TParamTrans t;
    t.port = pole(QStringLiteral("NR_PORTU")).toInt();
    t.predkosc = pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
    const int adres = pole(QStringLiteral("ADRESRS485")).toInt();
    const int nrSer = pole(QStringLiteral("NR_SERYJNY")).toInt();
    WstrzymaniePrzepytywania w;
    // The list stays shown under the panel: hiding a modal window would end it.
    {
        struct Zamknij {
            ~Zamknij() { ZamknijKomunikatNiemodalny(); }
        } zamknij;
        PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
        // The content of the answer is not used here: the read only shows that the recorder
        // responds before the panel opens.
        QByteArray odp;
        int wynik = -1;
        if (!wymien([&] { wynik = OdczytajSetupZQPonow(odp, static_cast<uint8_t>(adres), nrSer, t); })) return;
        if (wynik != Kod::OK) {
            // The guard would close the notice only after the message had been answered, so it is
            // closed by hand first.
            ZamknijKomunikatNiemodalny();
            PokazInfo(TekstBrakuKomunikacji());
            return;
        }
    }
    PokazSterowanieReczne(adres, nrSer, t);
    QApplication::processEvents();
    Czekaj(100);
    // This call returns while its read is still running and w ends with this method, so it takes a
    // hold of its own in wstrzymanie_.
    odczytajPoPanelu(nr, adres, nrSer, t);
}

Tflistacentralek::~Tflistacentralek() {
    // A read still under way (the window torn down without its close) gives the recorder up.
    if (odczyt_.trwa()) {
        // The stop is asked before the wait, so the wait need not last through the remaining
        // tries. Waiting is necessary because the work writes to a member of this window.
        odczyt_.przerwij();
        odczyt_.zaczekaj();
        ZamknijKomunikatNiemodalny();
    }
}

// During an exchange the close is only noted and the window stays. A command is interrupted at
// once, but the read after manual control may finish so that its result reaches the database,
// unless the program is ending. The final close calls TFCustomForm1::done directly.
void Tflistacentralek::done(int wynik) {
    if (odczyt_.trwa()) {
        zamkniecie_ = wynik;
        if (komenda_ || KoniecProgramu()) odczyt_.przerwij();
        return;
    }
    TFCustomForm1::done(wynik);
}

// Runs a command's exchange and waits for it; komenda_ tells done that this one may be
// interrupted. True means the caller goes on to judge its own result code, even after a failed
// exchange. False means a close was carried out or the work was interrupted.
bool Tflistacentralek::wymien(const std::function<void()>& praca) {
    komenda_ = true;
    Panel1->setEnabled(false);
    const EscapeZKomunikatu escape(*this);
    const bool ok = odczyt_.wykonaj(praca);
    komenda_ = false;
    Panel1->setEnabled(true);
    // The optional tells a close with result 0 from no close at all.
    if (zamkniecie_) {
        const int wynik = *zamkniecie_;
        // Cleared before closing, so the same request cannot be served twice.
        zamkniecie_.reset();
        ZamknijKomunikatNiemodalny();
        TFCustomForm1::done(wynik);
        return false;
    }
    // Stopped without a close asked (the program is ending): nothing more is shown.
    return ok || !odczyt_.przerwany();
}

// Starts the read and returns at once, so the lambdas take the address, serial number and
// parameters by copy. komenda_ stays false here, which lets done leave the read running. The
// outcome travels to odczytano through wynikOdczytu_.
void Tflistacentralek::odczytajPoPanelu(int nr, int adres, int nrSer, const TParamTrans& t) {
    // Polling stays held until the answer is taken: the line is the recorder's meanwhile.
    wstrzymanie_ = std::make_unique<WstrzymaniePrzepytywania>();
    PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    Panel1->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // Drops the result of an earlier read, so that an interrupted one cannot pass for a success.
    wynikOdczytu_ = OdczytZQ{};
    // The recorder's settings as the manual control left them. Unless both reads succeed nothing
    // changes: a recorder silent by now would otherwise give every sensor an interval of 0.
    odczyt_.uruchom([this, adres, nrSer, t] {
        QByteArray odp;
        OdczytZQ w;
        // The steps depend on each other and stop at the first failure: the functions are decoded
        // only from an answer that arrived, and the sensor setup is read only after that.
        w.udany = OdczytajSetupZQPonow(odp, static_cast<uint8_t>(adres), nrSer, t) == Kod::OK &&
                      DekodujFunkcjeZQ(odp, w.funkcje) &&
                      CzytajSetupZQPonow(w.konfig, static_cast<uint8_t>(adres), nrSer, t) == Kod::OK;
        wynikOdczytu_ = w;
    }, [this, nr, adres, t] { odczytano(nr, adres, t); });
}

void Tflistacentralek::odczytano(int nr, int adres, const TParamTrans& t) {
    // Declared first so that it runs last, after any message has been answered. It restores the
    // window, lets polling go on and only then carries out a close noted during the read.
    struct Koniec {
        Tflistacentralek* l;
        ~Koniec() {
            ZamknijKomunikatNiemodalny();
            l->Panel1->setEnabled(true);
            l->unsetCursor();
            l->wstrzymanie_.reset();
            if (l->zamkniecie_) {
                const int wynik = *l->zamkniecie_;
                l->zamkniecie_.reset();
                l->TFCustomForm1::done(wynik);
            }
        }
    } koniec{this};
    // An interrupted read writes and shows nothing; only the cleanup above runs.
    if (odczyt_.przerwany()) return;
    const OdczytZQ w = wynikOdczytu_;
    if (!w.udany) {
        ZamknijKomunikatNiemodalny();
        PokazInfo(TekstBrakuKomunikacji() + QStringLiteral("\r\nUstawienia czujników nie zostały zmienione."));
        return;
    }
    Chron([&] {
        QString powod;
        const bool czujniki = DMbazy->sprawdzCzujnikiZQ(w.konfig, w.funkcje, nr, t.port, t.predkosc, adres, &powod);
        bool zapisane = false;
        // The controller's row is written even when the sensor step failed. A database exception
        // leaves zapisane false and so ends in the same message as a refused write.
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZmienCzestotliwoscKlempos"));
            q.ustawParametr(QStringLiteral("COILEREJESTRACJA"), int(w.funkcje.F[1]));
            q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nr);
            zapisane = DMbazy->WykonajZapis(q);
        } catch (const BladBazy&) {
        }
        if (!zapisane || !czujniki) {
            ZamknijKomunikatNiemodalny();
            // The reason comes from the sensor step, so it is added only when that step failed,
            // whether or not the row was written.
            PokazInfo(czujniki ? QStringLiteral("Nie udało się zapisać zmian w bazie danych")
                               : QStringLiteral("Nie udało się zapisać zmian w bazie danych (%1)").arg(powod));
        }
    });
}

void Tflistacentralek::Action1Execute() {
    const int nr = nrCentralki();
    if (CzytaRejestrator() || typUzytkownika <= 0 || nr <= 0) return;
    if (ZadajPytanie(QStringLiteral("Chcesz usunąć centralkę i podłączone do niej czujniki?")) != OdpowiedzTak) return;
    // Taken before the deletion, because the event needs the name once the row is gone.
    const QString nazwa = pole(QStringLiteral("NAZWA")).toString();
    // Nothing of it goes when the database refuses a part: the event then names no deletion.
    if (DMbazy->KasujCentralke(nr))
        ZapiszZdarzenieCentralki(6, nazwa);
    else
        PokazInfo(QStringLiteral("Nie udało się usunąć centralki z bazy danych"));
    OdswiezSQl();
}

// The user type is set before the rows are loaded and the window shown. Returns the number of the
// row selected at closing, however the window was closed, 0 when that field is empty, and -1 after
// an exception.
int PokazListeCentralek() {
    try {
        Tflistacentralek okno;
        okno.UstawUzytkownika(UslugiList::TypUzytkownika());
        okno.OdswiezSQl();
        WykonajModalnie(okno);
        return okno.nrCentralki();
    } catch (const std::exception& e) {
        PokazInfo(QString::fromLocal8Bit(e.what()));
        return -1;
    }
}
