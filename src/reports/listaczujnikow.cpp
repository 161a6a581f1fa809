/*
 * Shows the sensor table in the base list window, with report, chart, configuration and deletion
 * commands, and can also serve as a picker. PokazListeCzujnikow builds the window, sets its mode
 * fields, runs it modally and reads the wynik_ fields back. The constructor supplies the query
 * pieces, calculated columns and details panel; a change of the current row then refills that
 * panel. Commands take the sensor from the current row or the selection, and those that change
 * data end with OdswiezSQl. Dragging a row shares its state between three mouse handlers, and the
 * release renumbers the sort positions.
 */
#include "listaczujnikow.h"

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "fmain.h"
#include "formatwyswietlania.h"
#include "fposteprejestracji.h"
#include "komunikaty.h"
#include "listaalarmow.h"
#include "listadostaw.h"
#include "listarejestracji.h"
#include "plikini.h"
#include "pomoc.h"
#include "ponowomnibloc.h"
#include "ponowradio.h"
#include "ukladprzeplywowy.h"
#include "uslugilist.h"
#include "wspolne.h"
#include "wydrukipulpitu.h"
#include "zakresdat.h"
#include "zapytanietekst.h"
#include "zegar.h"

#include <QApplication>
#include <QColor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cmath>

// Points at the open sensor list: set by PokazListeCzujnikow and cleared by the window's
// destructor, so it is null when no list stands.
TFListaCzujnikow* FListaCzujnikow = nullptr;
bool ListaCzujnikowWidoczna = false;
// Number of the sensor last picked with WybierzCzujnik, kept after the window is gone; 0 means
// none yet. FormActivate uses it to place the cursor on the row after that sensor.
int OstatnioWybranyCzujnik = 0;

namespace {
// The number of decimals comes from miejsca, not from the function's name: callers pass 1 for
// temperatures and 0 for humidity.
QString dwaMiejsca(const WierszListy& w, const char* pole, int miejsca) {
    return FormatWyswietlania::liczba(w.liczba(QLatin1String(pole)), miejsca);
}
QLabel* etykieta(QWidget* rodzic, const QString& t = QString()) { return new QLabel(t, rodzic); }
// A page of the 150 px details panel that scrolls when it holds more lines than fit.
QWidget* przewijana(QWidget* strona) {
    // Created without a parent: addTab hands it to the tab widget, and setWidget hands strona to
    // the scroll area, so the window's destruction frees the whole chain.
    auto* s = new QScrollArea;
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setWidget(strona);
    return s;
}
}  // namespace

// Relies on the base constructor having made the grid, the panels and qryGrid. Mode fields such as
// centr and tylko_aktywne are assigned by the caller afterwards, so nothing here may decide by
// them; the handlers test them when they run.
TFListaCzujnikow::TFListaCzujnikow(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Lista czujników"));
    // The button is hidden, yet its checked state still counts: FormShow checks it, and
    // PokazSzczegolyCzujnika does nothing while it is unchecked.
    btnszczegoly->hide();
    // With a key field set, the base window can return to the same sensor after each re-query.
    Editpolekluczowe = QStringLiteral("NR_CZUJNIKA");
    MemoPolaDoWyszukiwania = {QStringLiteral("nazwa"), QStringLiteral("adresrs485")};
    // Several rows can be chosen at once for the registration and alarm lists; ZaznaczoneNumery
    // collects them.
    RxDBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    btnKonfiguracja = dodajPrzycisk(QStringLiteral("Konfiguracja czujnika"), [this] { KonfiguracjaClick(); });
    btnWykaz = dodajPrzycisk(QStringLiteral("Wykaz rejestracji"), [this] { WykazClick(); });
    btnWydruk = dodajPrzycisk(QStringLiteral("Wydruk rejestracji"), [this] { WydrukClick(); });
    btnWykres = dodajPrzycisk(QStringLiteral("Wykres"), [this] { WykresClick(); });
    btnAlarmy = dodajPrzycisk(QStringLiteral("Wykaz alarmów"), [this] { AlarmyClick(); });
    btnWydrukListy = dodajPrzycisk(QStringLiteral("Wydruk listy"), [this] { WydrukListyClick(); });
    // Makes a push button on the tool bar from a member function. The call goes through Chron,
    // because an exception must not leave a slot.
    const auto przycisk = [this](const QString& t, void (TFListaCzujnikow::*akcja)()) {
        auto* b = new QPushButton(t, Panel1);
        ukladPaska()->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, akcja] { Chron([this, akcja] { (this->*akcja)(); }); });
        return b;
    };
    btnPolaczenie = przycisk(QStringLiteral("Połączenie czujnika (wykaz repeaterów)"), &TFListaCzujnikow::PolaczenieClick);
    btnPostep = przycisk(QStringLiteral("Postęp rejestracji (tylko czujniki radiowe oraz KLEMPOS)"), &TFListaCzujnikow::PostepClick);
    btnSygnal = przycisk(QStringLiteral("Wykaz poziomu sygnału"), &TFListaCzujnikow::SygnalClick);
    btnDostawy = przycisk(QStringLiteral("Wykaz dostaw"), &TFListaCzujnikow::DostawyClick);
    btnWybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    btnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(btnWybierz);
    dolnyPasek()->addWidget(btnZamknij);
    // tylko_aktywne is read at the click, since the caller sets it after construction. When the
    // list is opened for browsing, neither this nor the double click picks anything.
    connect(btnWybierz, &QPushButton::clicked, this, [this] { Chron([this] { if (tylko_aktywne) WybierzCzujnik(); }); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    auto* kasuj = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(kasuj, &QShortcut::activated, this, [this] { Chron([this] { acKasujCzujnik(); }); });
    auto* pomoc = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(pomoc, &QShortcut::activated, this,
            [] { PokazPomoc(QStringLiteral("sundrel.chm::/listaczujnikow.html")); });
    connect(RxDBGrid1, &QTableView::doubleClicked, this, [this] { Chron([this] { if (tylko_aktywne) WybierzCzujnik(); }); });

    // Details panel.
    Szczegoly = new QTabWidget(PanelSzczegoly);
    ukladSzczegolow()->addWidget(Szczegoly);
    auto* podst = new QWidget;
    auto* f1 = new QFormLayout(podst);
    lNazwa = etykieta(podst);
    lTyp = etykieta(podst);
    lAdres = etykieta(podst);
    // The titles of rows that do not apply to every sensor are kept as members too, so that title
    // and value can be hidden together.
    lNrWCentralceTytul = etykieta(podst, QStringLiteral("Nr w centralce:"));
    lNrWCentralce = etykieta(podst);
    lZasiegTytul = etykieta(podst, QStringLiteral("Zasięg:"));
    lZasieg = etykieta(podst);
    lBateriaTytul = etykieta(podst, QStringLiteral("Bateria:"));
    lBateria = etykieta(podst);
    lRejestracjaTytul = etykieta(podst, QStringLiteral("Rejestracja co:"));
    lRejestracja = etykieta(podst);
    lRejestracjaMin = etykieta(podst, QStringLiteral("min."));
    lCentralkaTytul = etykieta(podst, QStringLiteral("Centralka:"));
    lCentralka = etykieta(podst);
    f1->addRow(QStringLiteral("Nazwa:"), lNazwa);
    f1->addRow(QStringLiteral("Typ:"), lTyp);
    f1->addRow(QStringLiteral("Adres RS:"), lAdres);
    f1->addRow(lNrWCentralceTytul, lNrWCentralce);
    f1->addRow(lZasiegTytul, lZasieg);
    f1->addRow(lBateriaTytul, lBateria);
    auto* rej = new QHBoxLayout;
    rej->addWidget(lRejestracja);
    rej->addWidget(lRejestracjaMin);
    f1->addRow(lRejestracjaTytul, rej);
    f1->addRow(lCentralkaTytul, lCentralka);
    Szczegoly->addTab(przewijana(podst), QStringLiteral("Informacje podstawowe"));
    auto* zaawansowane = new QWidget;
    auto* f2 = new QFormLayout(zaawansowane);
    lAktualnaStrona = etykieta(zaawansowane);
    lNrStrony = etykieta(zaawansowane);
    lDataOdczytu = etykieta(zaawansowane);
    f2->addRow(QStringLiteral("Aktualna strona:"), lAktualnaStrona);
    f2->addRow(QStringLiteral("Nr strony odczyt:"), lNrStrony);
    f2->addRow(QStringLiteral("Data odczytu:"), lDataOdczytu);
    Szczegoly->addTab(przewijana(zaawansowane), QStringLiteral("Zaawansowane"));
    auto* alarmy = new QWidget;
    auto* f3 = new QVBoxLayout(alarmy);
    lAlarmT = etykieta(alarmy);
    lAlarmH = etykieta(alarmy);
    lAlarmCzas = etykieta(alarmy);
    f3->addWidget(lAlarmT);
    f3->addWidget(lAlarmH);
    f3->addWidget(lAlarmCzas);
    // Labels that make sense for sensors with humidity; PokazSzczegolyCzujnika switches their
    // visibility by sensor type.
    czesciH = {lAlarmH};
    Szczegoly->addTab(przewijana(alarmy), QStringLiteral("Alarmy"));
    // The signal also comes after a re-query, so the panel is refreshed after a change even when
    // the same sensor stays current.
    connect(this, &TFCustomForm1::zmianaWiersza, this, [this] { Chron([this] { PokazSzczegolyCzujnika(); }); });

    // The strip that shows the name of the dragged sensor. It is a child of the grid and not of
    // its viewport, so its position is given in grid coordinates and the mouse handlers have to
    // convert with mapTo.
    EditPrzeciagany = new QLineEdit(RxDBGrid1);
    EditPrzeciagany->setReadOnly(true);
    EditPrzeciagany->hide();
    // A table view receives its mouse events on the viewport, so the drag handlers need the filter
    // there.
    RxDBGrid1->viewport()->installEventFilter(this);

    // Creation: the query on the main connection, the order from the settings.
    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    {
        // Collects the real column names of the table, upper-cased, for SprawdzonySort. This has
        // to come before frazaorder is set below: with an empty set each stored order would be
        // replaced by the default. The trim removes the blanks that pad names in the system
        // tables.
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = 'CZUJNIKI'"));
        for (q.otworz(); !q.eof(); q.nastepny()) kolumnyTabeli_.insert(q.pole(0).toString().toUpper());
    }
    ZapytanieWyjsciowe = QStringLiteral("select * from czujniki ");
    frazaWhere = QStringLiteral(" ");
    // The stored order becomes part of the SQL text, where a parameter cannot stand, so it is
    // checked against the table's columns first. A missing setting gives the default order.
    frazaorder = SprawdzonySort(
        UslugiList::PlikUstawien().czytajTekst(QStringLiteral("Parametry"), QStringLiteral("SensorSort"), DomyslnySort()));

    // Text for the sensor type. Type 7 stands for two devices, told apart by the last humidity: a
    // value that rounds to -200000 gives QVT-KLEMPO, another one QVTH-KLEMPO. The remaining types
    // are looked up in memTypyCzujnikow, and an unknown number gives an empty text.
    const auto typCzujnika = [](const WierszListy& w) -> QVariant {
        const int typ = w.calkowita(QStringLiteral("TYP_CZUJNIKA"));
        if (typ == 7) return std::llround(w.liczba(QStringLiteral("OSTATNIA_H"))) == -200000 ? QStringLiteral("QVT-KLEMPO")
                                                                                             : QStringLiteral("QVTH-KLEMPO");
        for (const auto& t : DMbazy->memTypyCzujnikow)
            if (t.nr == typ) return t.opis;
        return QString();
    };
    qryGrid->dodajWyliczone(QStringLiteral("_typczujnika"), typCzujnika);
    qryGrid->dodajWyliczone(QStringLiteral("_baudrate"), [](const WierszListy& w) -> QVariant {
        for (const auto& t : DMbazy->memTransmisja)
            if (t.nr == w.calkowita(QStringLiteral("PREDKOSC_TRANS"))) return t.opis;
        return QString();
    });
    // Blank for a null reading and for values of -100000 or less, which are markers and not
    // temperatures. So -200000 shows nothing, while -18.5 is shown with one decimal.
    qryGrid->dodajWyliczone(QStringLiteral("_temp"), [](const WierszListy& w) -> QVariant {
        const QVariant v = w.pole(QStringLiteral("OSTATNIA_T"));
        return !v.isNull() && v.toDouble() > -100000 ? dwaMiejsca(w, "OSTATNIA_T", 1) : QString();
    });
    // Humidity is shown as a whole number. Null and negative values, such as the -200000 tested
    // for type 7, give a blank cell.
    qryGrid->dodajWyliczone(QStringLiteral("_wilg"), [](const WierszListy& w) -> QVariant {
        const QVariant v = w.pole(QStringLiteral("OSTATNIA_H"));
        return !v.isNull() && v.toDouble() >= 0 ? QString::number(FormatWyswietlania::calosc(v.toDouble())) : QString();
    });
    // Builds the function of a threshold column: the limit appears when its alarm is switched on,
    // otherwise the cell is blank. The two names are captured as bare pointers, so they must be
    // string literals, which live as long as the program.
    const auto prog = [](const char* aktywny, const char* pole, int miejsca) {
        return [=](const WierszListy& w) -> QVariant {
            return w.calkowita(QLatin1String(aktywny)) == 1 ? dwaMiejsca(w, pole, miejsca) : QString();
        };
    };
    qryGrid->dodajWyliczone(QStringLiteral("_AT1"), prog("ALARM_T_AKTYWNY", "ALARM_T_MIN", 1));
    qryGrid->dodajWyliczone(QStringLiteral("_AT2"), prog("ALARM_T_AKTYWNY", "ALARM_T_MAX", 1));
    qryGrid->dodajWyliczone(QStringLiteral("_AH1"), prog("ALARM_H_AKTYWNY", "ALARM_H_MIN", 0));
    qryGrid->dodajWyliczone(QStringLiteral("_AH2"), prog("ALARM_H_AKTYWNY", "ALARM_H_MAX", 0));
    const Qt::Alignment prawo = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment lewo = Qt::AlignLeft | Qt::AlignVCenter;
    // The last value of an entry is the column's sort expression; the calculated columns have
    // none, so a click on their titles does not sort. The order matters elsewhere: the drag strip
    // takes its place from the widths of columns 0 and 1, and WydrukListy has ten fixed positions
    // that match these ten columns.
    qryGrid->ustawKolumny({{QStringLiteral("NR_SORTOWANIE"), QStringLiteral("Nr"), {}, prawo, QStringLiteral("nr_sortowanie")},
                           {QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), {}, lewo, QStringLiteral("nazwa")},
                           {QStringLiteral("ADRESRS485"), QStringLiteral("Adres RS"), {}, prawo, QStringLiteral("adresrs485")},
                           {QStringLiteral("_temp"), QStringLiteral("Temperatura"), {}, prawo},
                           {QStringLiteral("_wilg"), QStringLiteral("Wilgotność"), {}, prawo},
                           {QStringLiteral("DATA_OST_ODCZ"), QStringLiteral("Ostatni odczyt"), {}, prawo,
                            QStringLiteral("data_ost_odcz")},
                           {QStringLiteral("_AT1"), QStringLiteral("Temp min"), {}, prawo},
                           {QStringLiteral("_AT2"), QStringLiteral("Temp max"), {}, prawo},
                           {QStringLiteral("_AH1"), QStringLiteral("Wilg. min"), {}, prawo},
                           {QStringLiteral("_AH2"), QStringLiteral("Wilg max."), {}, prawo}});
    // Inactive sensors are written in gray. For the other roles an empty variant is returned, as
    // this function has no say in them.
    qryGrid->ustawWyglad([](const WierszListy& w, int, int rola) -> QVariant {
        if (rola != Qt::ForegroundRole) return {};
        return w.calkowita(QStringLiteral("AKTYWNY")) == 1 ? QColor(Qt::black) : QColor(Qt::gray);
    });
    resize(900, 550);
}

// The globals are cleared only while they still refer to this window; if a later list has taken
// the pointer over, its state is left alone.
TFListaCzujnikow::~TFListaCzujnikow() {
    if (FListaCzujnikow == this) {
        FListaCzujnikow = nullptr;
        ListaCzujnikowWidoczna = false;
    }
}

QString TFListaCzujnikow::DomyslnySort() { return QStringLiteral(" order by nr_sortowanie,nazwa "); }

// Accepts an "order by" list of this table's columns and returns it unchanged; one bad item
// rejects the whole text in favour of DomyslnySort. For " order by nr_sortowanie,nazwa " the first
// pattern yields "nr_sortowanie,nazwa", and both parts are found in kolumnyTabeli_. "order by
// nazwa asc" is refused, because the item pattern knows no word but desc, and so is "order by 1",
// as a name cannot start with a digit.
QString TFListaCzujnikow::SprawdzonySort(const QString& sort) const {
    static const QRegularExpression wzor(QStringLiteral("^\\s*order\\s+by\\s+(.+?)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Group 1 is an optional table prefix, group 2 the column, group 3 an optional desc. An empty
    // item does not match, so a trailing comma also leads to the default order.
    static const QRegularExpression pozycja(
        QStringLiteral("^\\s*(?:([A-Za-z_][A-Za-z0-9_$]*)\\.)?([A-Za-z_][A-Za-z0-9_$]*)(\\s+desc)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = wzor.match(sort);
    if (!m.hasMatch()) return DomyslnySort();
    for (const QString& czesc : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch p = pozycja.match(czesc);
        if (!p.hasMatch()) return DomyslnySort();
        const QString tabela = p.captured(1).toUpper();
        // A prefix may name just the table the query reads from; another table or an alias would
        // not resolve in "select * from czujniki".
        if (!tabela.isEmpty() && tabela != QLatin1String("CZUJNIKI")) return DomyslnySort();
        if (!kolumnyTabeli_.contains(p.captured(2).toUpper())) return DomyslnySort();
    }
    return sort;
}

// Type 0 locks the configuration button and type 1 unlocks it; other values leave it as it is. The
// stored type is also tested by acKasujCzujnik, which refuses 0 and below.
void TFListaCzujnikow::UstawUzytkownika(int typ) {
    typUzyt = typ;
    if (typ == 0) btnKonfiguracja->setEnabled(false);
    if (typ == 1) btnKonfiguracja->setEnabled(true);
}

void TFListaCzujnikow::FormShow() {
    // A positive centr limits the list to one controller. The phrase and its parameter are set
    // together and before the query runs in FormActivate; with 0 or less the phrase stays blank
    // and no parameter is needed.
    if (centr > 0) {
        frazaWhere = QStringLiteral(" where nr_centralki = :CENTR ");
        qryGrid->ustawParametr(QStringLiteral("CENTR"), centr);
    }
    TFCustomForm1::FormShow();
    ListaCzujnikowWidoczna = true;
    // setChecked does not emit clicked, so the handler is called by hand to open the panel.
    btnszczegoly->setChecked(true);
    btnszczegolyClick();
    if (UslugiList::TrybArchiwum()) btnKonfiguracja->hide();
    // Arms FormClose again, so a window that is shown once more also saves its order on the next
    // close.
    zamkniete_ = false;
}

// After the base has run the query, the cursor goes to the row below the sensor picked last: if
// that one is in row 4, row 5 becomes current, so repeated picks walk down the list. When the
// sensor is missing from the list or is its last row, the cursor stays where the base put it.
void TFListaCzujnikow::FormActivate() {
    TFCustomForm1::FormActivate();
    if (OstatnioWybranyCzujnik != 0) {
        const int w = qryGrid->znajdz(QStringLiteral("NR_CZUJNIKA"), OstatnioWybranyCzujnik);
        if (w >= 0) {
            // The model loads rows in portions and rowCount tells just the loaded ones. If the
            // sensor found is the last loaded row, the next portion has to be fetched before the
            // row below it can exist.
            if (w + 1 >= qryGrid->rowCount() && qryGrid->canFetchMore(QModelIndex())) qryGrid->fetchMore(QModelIndex());
            if (w + 1 < qryGrid->rowCount()) ustawBiezacyWiersz(w + 1);
        }
    }
}

// Does its work once per showing: zamkniete_ stops a second call, which done could otherwise
// cause, from writing the settings again.
void TFListaCzujnikow::FormClose() {
    if (zamkniete_) return;
    zamkniete_ = true;
    ListaCzujnikowWidoczna = false;
    // Written when the list closes, which nobody asked to save: a refusal is logged, not boxed.
    PlikIni& plik = UslugiList::PlikUstawien();
    // Saves the order in force at closing. The constructor of the next list reads the same key and
    // passes it through SprawdzonySort.
    if (!plik.zapiszTekst(QStringLiteral("Parametry"), QStringLiteral("SensorSort"), frazaorder))
        LogujSystem(QStringLiteral("Lista czujników: nie zapisano sortowania w pliku %1: %2").arg(plik.sciezka(), plik.bladZapisu()));
}

// accept and reject of a dialog both end here, so the order is saved whichever way the window
// closes. Chron keeps an exception from the saving away from the base call, and the window closes
// anyway.
void TFListaCzujnikow::done(int wynik) {
    Chron([this] { FormClose(); });
    TFCustomForm1::done(wynik);
}

// The result fields must be filled before accept, because PokazListeCzujnikow reads them once the
// modal run has ended. Without a current row nothing happens and the window stays open.
void TFListaCzujnikow::WybierzCzujnik() {
    if (biezacyWiersz() < 0) return;
    wynik_numer = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    wynik_typ = pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
    wynik_nazwa = pole(QStringLiteral("NAZWA")).toString();
    OstatnioWybranyCzujnik = wynik_numer;
    accept();
}

// Refills the details panel from the current row and shows or hides rows and tool bar buttons by
// sensor type. It runs on each zmianaWiersza, so it should stay cheap; the one query it may make
// is for the controller's name.
void TFListaCzujnikow::PokazSzczegolyCzujnika() {
    if (!btnszczegoly->isChecked()) return;
    // No current row (a search hides every row): the panel shows no sensor's details.
    Szczegoly->setVisible(biezacyWiersz() >= 0);
    if (biezacyWiersz() < 0) {
        for (QLabel* l : {lNazwa, lTyp, lAdres, lNrWCentralce, lZasieg, lBateria, lRejestracja, lCentralka,
                          lAktualnaStrona, lNrStrony, lDataOdczytu, lAlarmT, lAlarmH, lAlarmCzas})
            l->clear();
        return;
    }
    const WierszListy w = qryGrid->wiersz(biezacyWiersz());
    const int typ = w.calkowita(QStringLiteral("TYP_CZUJNIKA"));
    lNazwa->setText(w.tekst(QStringLiteral("NAZWA")));
    lTyp->setText(w.tekst(QStringLiteral("_typczujnika")));
    lAdres->setText(w.tekst(QStringLiteral("ADRESRS485")));
    lNrWCentralce->setText(w.tekst(QStringLiteral("NR_W_CENTRALCE")));
    lRejestracja->setText(w.tekst(QStringLiteral("COILEREJESTRACJA")));
    lAktualnaStrona->setText(w.tekst(QStringLiteral("AKTUALNA_STRONA")));
    lNrStrony->setText(w.tekst(QStringLiteral("NR_STRONY")));
    lDataOdczytu->setText(FormatWyswietlania::dataCzas(w.polaCzasu(QStringLiteral("DATA_REJ_W_CENTR"))));
    // Type 29 is the one with deliveries. It also differs further on: its controller is shown by
    // number, and KonfiguracjaClick only lets its name be edited.
    btnDostawy->setVisible(typ == 29);
    const bool zWilg = typ == 3 || typ == 4 || typ == 5 || typ == 7 || typ == 107 || typ == 108;
    const bool bezWilg = typ == 1 || typ == 2 || typ == 6 || typ == 105 || typ == 106;
    if (zWilg || bezWilg)
        for (QLabel* l : czesciH) l->setVisible(zWilg);
    // Writes one alarm line. Unlike the grid's threshold columns, which go blank, the limits stay
    // visible when the alarm is off; the wording and the gray colour tell the difference.
    const auto alarm = [&](QLabel* l, const char* aktywny, const QString& nazwa, const char* min, const char* max, int miejsca) {
        const bool wl = w.calkowita(QLatin1String(aktywny)) == 1;
        l->setText(QStringLiteral("Alarm %1 %2   Próg dolny: %3   Próg górny: %4")
                       .arg(nazwa, wl ? QStringLiteral("włączony") : QStringLiteral("wyłączony"),
                            dwaMiejsca(w, min, miejsca), dwaMiejsca(w, max, miejsca)));
        l->setStyleSheet(wl ? QStringLiteral("color: green") : QStringLiteral("color: grey"));
    };
    alarm(lAlarmT, "ALARM_T_AKTYWNY", QStringLiteral("temperatury"), "ALARM_T_MIN", "ALARM_T_MAX", 1);
    alarm(lAlarmH, "ALARM_H_AKTYWNY", QStringLiteral("wilgotności"), "ALARM_H_MIN", "ALARM_H_MAX", 0);
    lAlarmCzas->setText(QStringLiteral("Sygnalizuj alarm po %1 minutach").arg(w.tekst(QStringLiteral("CZAS_TRWANIA_ALARMU"))));
    // The slot number and the controller's name mean something only for a sensor attached to a
    // controller, so both rows depend on this flag.
    const bool podlaczony = w.calkowita(QStringLiteral("PODLDOCENTRLI")) == 1;
    lNrWCentralceTytul->setVisible(podlaczony);
    lNrWCentralce->setVisible(podlaczony);
    btnPostep->setVisible((typ >= 5 && typ <= 7) || (typ >= 12 && typ <= 14));
    const bool radio = typ == 5 || typ == 6;
    if (radio) {
        // One number holds two readings: the bits from the sixth up are the signal, 0 to 7, and
        // the low five bits the battery, 0 to 31. For 189 the signal is 189 >> 5 = 5, or 5/7 =
        // 71.4%, and the battery 189 & 31 = 29, or 29/31 = 93.5%, both before rounding. The
        // divisors are floating point because integer division would give 0 below full scale.
        const int s = w.calkowita(QStringLiteral("SYGNAL_BATERIA"));
        lZasieg->setText(QString::number(FormatWyswietlania::zaokraglona((s >> 5) / 7.0 * 100)) + QLatin1Char('%'));
        lBateria->setText(QString::number(FormatWyswietlania::zaokraglona((s & 31) / 31.0 * 100)) + QLatin1Char('%'));
    }
    // Range, battery and the two radio commands are shown together for types 5 and 6 and hidden
    // for the rest, so the labels left unset above are not seen.
    for (QWidget* x : std::initializer_list<QWidget*>{lZasiegTytul, lZasieg, lBateriaTytul, lBateria, btnPolaczenie, btnSygnal})
        x->setVisible(radio);
    for (QWidget* x : std::initializer_list<QWidget*>{lRejestracjaTytul, lRejestracja, lRejestracjaMin}) x->setVisible(typ != 11);
    lCentralkaTytul->setVisible(podlaczony);
    lCentralka->setVisible(podlaczony);
    if (podlaczony) {
        const int nrc = w.calkowita(QStringLiteral("NR_CENTRALKI"));
        if (typ == 29) {
            lCentralka->setText(QString::number(nrc));
        } else {
            // This named query is shared with acKasujCzujnik, so it is closed before the parameter
            // is set and again after reading. A controller that is not found gives an empty label.
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
            q.zamknij();
            q.ustawParametr(QStringLiteral("nr"), nrc);
            q.otworz();
            lCentralka->setText(q.eof() ? QString() : q.pole(QStringLiteral("NAZWA")).toString());
            q.zamknij();
        }
    }
}

// Type 29 has just its name changed here; the other types open the configuration window. Both
// paths re-query, as either can change the row. A missing current row gives number 0 and ends the
// call.
void TFListaCzujnikow::KonfiguracjaClick() {
    // Needed although FormShow hides the button in archive mode, because Enter in the grid also
    // leads here.
    if (UslugiList::TrybArchiwum()) return;
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    const int typ = pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
    if (nr < 1) return;
    if (typ != 29) {
        {
            // The hold on polling lasts to the end of this block: it covers the whole time the
            // configuration is open and ends before the list is read again.
            WstrzymaniePrzepytywania wstrzymanie;
            UslugiList::PokazKonfiguracjeCzujnika(typ, nr, DostepDoUrzadzen::TrybPracy());
        }
        OdswiezSQl();
        return;
    }
    const QString nazwa = PodajTekst(QStringLiteral("Podaj nazwę czujnika"), pole(QStringLiteral("NAZWA")).toString());
    // An empty text means no change: the old name stays and nothing is written.
    if (nazwa.isEmpty()) return;
    ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZmienbaze"));
    q.ustawSql(QStringLiteral("update CZUJNIKI set NAZWA= :N where NR_CZUJNIKA= :NR"));
    q.ustawParametr(QStringLiteral("N"), nazwa);
    q.ustawParametr(QStringLiteral("NR"), nr);
    DMbazy->WykonajZapis(q);
    // Passes the new name on to the main window, if there is one, so that it does not go on
    // showing the old name.
    if (FMain) FMain->AktualizujDaneCzujnika(nr, nazwa, typ);
    OdswiezSQl();
}

// Returns the numbers of the selected sensors in list order, or the current sensor when no row is
// selected; an empty result means there is nothing to work on. As a side effect the last selected
// row becomes the current one, and WydrukClick relies on that.
QVector<int> TFListaCzujnikow::ZaznaczoneNumery() {
    QVector<int> n;
    // Painting is held back while the current row moves and is switched on again before returning.
    RxDBGrid1->setUpdatesEnabled(false);
    const QVector<int> wiersze = zaznaczoneWiersze();
    for (int w : wiersze) n.append(qryGrid->wartosc(w, QStringLiteral("NR_CZUJNIKA")).toInt());
    if (wiersze.isEmpty()) {
        const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
        if (nr > 0) n.append(nr);
    } else {
        // The selected column stays: the search strip works on it.
        const int k = std::max(0, RxDBGrid1->currentIndex().column());
        // NoUpdate moves the current cell without touching the selection; the default behaviour of
        // a click would reduce it to one row.
        RxDBGrid1->selectionModel()->setCurrentIndex(qryGrid->index(wiersze.last(), k), QItemSelectionModel::NoUpdate);
    }
    RxDBGrid1->setUpdatesEnabled(true);
    return n;
}

// Proposes the period chosen last in a dialog or, while none has been, the last day: at 14:00 it
// runs from 14:00 yesterday until now.
void TFListaCzujnikow::DomyslnyOkres(QDateTime& od, QDateTime& do_) const {
    if (UslugiList::ostatniaDataOD().isValid()) {
        od = UslugiList::ostatniaDataOD();
        do_ = UslugiList::ostatniaDataDO();
    } else {
        do_ = Zegar::teraz();
        od = do_.addDays(-1);
    }
}

// Asks for the period, starting from DomyslnyOkres. An accepted period is remembered and becomes
// the proposal for the next command, whichever it is; after a cancel the remembered one stays and
// the caller must stop.
bool TFListaCzujnikow::okresZDialogu(const QString& tytul, QDateTime& od, QDateTime& do_) {
    DomyslnyOkres(od, do_);
    if (!PokazWyborZakresu(od, do_, tytul)) return false;
    UslugiList::ustawOstatniZakres(od, do_);
    return true;
}

namespace {
QStringList teksty(const QVector<int>& n) {
    QStringList t;
    for (int x : n) t << QString::number(x);
    return t;
}
}  // namespace

// Takes the selection before the dialog opens, so with nothing to show no period is asked for.
// AlarmyClick goes the same way.
void TFListaCzujnikow::WykazClick() {
    const QVector<int> n = ZaznaczoneNumery();
    if (n.isEmpty()) return;
    QDateTime od, do_;
    if (!okresZDialogu(QStringLiteral("Rejestracje"), od, do_)) return;
    PokazRejestracje(teksty(n), 0, false, od, do_);
}

void TFListaCzujnikow::AlarmyClick() {
    const QVector<int> n = ZaznaczoneNumery();
    if (n.isEmpty()) return;
    QDateTime od, do_;
    if (!okresZDialogu(QStringLiteral("Alarmy"), od, do_)) return;
    PokazListeAlarmow(teksty(n), 0, false, od, do_);
}

// Prints one sensor: the current row, which ZaznaczoneNumery has just moved to the last selected
// one. With rows 2, 5 and 7 selected the report is for row 7. The period is taken without asking.
void TFListaCzujnikow::WydrukClick() {
    const QVector<int> n = ZaznaczoneNumery();
    if (n.isEmpty()) return;
    QDateTime od, do_;
    DomyslnyOkres(od, do_);
    DrukujRaportCzujnika(pole(QStringLiteral("NR_CZUJNIKA")).toInt(), od, do_);
}

// Works on the current row alone and does not look at the selection, since the chart window is
// given a single sensor number.
void TFListaCzujnikow::WykresClick() {
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr <= 0) return;
    QDateTime od, do_;
    if (!okresZDialogu(QStringLiteral("Wykres"), od, do_)) return;
    UslugiList::PokazOknoWykresu(nr, 1, 0, od, do_, false);
}

void TFListaCzujnikow::DostawyClick() {
    if (biezacyWiersz() < 0) return;
    QDateTime od, do_;
    if (!okresZDialogu(QStringLiteral("Dostawy"), od, do_)) return;
    PokazListeDostaw(pole(QStringLiteral("NR_CENTRALKI")).toInt(), pole(QStringLiteral("NR_CZUJNIKA")).toInt(), od, do_);
}

// The connection is shown by the main window, so without one the click does nothing; SygnalClick
// depends on it in the same way.
void TFListaCzujnikow::PolaczenieClick() {
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr >= 1 && FMain) FMain->PolaczenieCzujnikaZCentralka(nr);
}

void TFListaCzujnikow::PostepClick() {
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr >= 1) PokazPosteprejestracji(DMbazy->IBDatabase1, nr);
}

void TFListaCzujnikow::SygnalClick() {
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr >= 1 && FMain) FMain->PokazListesygnalow(nr);
}

// Reads the controller's radio table and looks for the slot number in it. A failed read answers
// true: the caller then treats the sensor as still present and does not delete its rows on an
// unproved removal.
bool CzujnikNadalWCentralce(int slot, int adres, const TParamTrans& trans) {
    QByteArray odp;
    if (OdczytajPamiecRadioOmniblocPonow(odp, static_cast<uint8_t>(adres), trans) != 0) return true;
    // 64 big-endian entries from the sixth character of the answer (counting from 1).
    for (int i = 0; i < 64; ++i) {
        // Entry i takes bytes 5 + 2i and 6 + 2i: entry 0 is at 5 and 6, entry 63 at 131 and 132. A
        // shorter answer ends the search at the first entry that is not complete.
        const int p = 5 + 2 * i;
        if (p + 1 >= odp.size()) break;
        // The cast to unsigned is needed because char may be signed: a byte of 200 would otherwise
        // count as -56 and spoil the sum below.
        const uint8_t a = static_cast<uint8_t>(odp[p]), b = static_cast<uint8_t>(odp[p + 1]);
        // Pairs of 255 and 255 or of 0 and 0 are passed over as empty places; without this, slot 0
        // or 65535 would be found in an unused entry.
        if ((a == 255 && b == 255) || (a == 0 && b == 0)) continue;
        // High byte first: 1 and 44 make 1 * 256 + 44 = 300.
        if (a * 256 + b == slot) return true;
    }
    return false;
}

// Deletes the current sensor and the companion channel that shares its slot. The order is fixed:
// confirmation, then the controller if the user wants it, then the database. If the controller
// step fails or is broken off, the database is not touched, so both sides still agree.
void TFListaCzujnikow::acKasujCzujnik() {
    // Ctrl+E again while the controller is asked: refused at once.
    if (wymienia() || DostepDoUrzadzen::TrybPracy() != 1 || typUzyt <= 0) return;
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr <= 0) return;
    if (ZadajPytanie(QStringLiteral("Czy usunąć czujnik?")) != OdpowiedzTak) return;
    // The values of the row are copied before the exchange, which runs beside the window; the
    // later steps work on the copies and do not depend on which row is current by then.
    const int typ = pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
    const int nrCentr = pole(QStringLiteral("NR_CENTRALKI")).toInt();
    const int slot = pole(QStringLiteral("NR_W_CENTRALCE")).toInt();
    const QString nazwa = pole(QStringLiteral("NAZWA")).toString();
    // Every write of the deletion is made; one the database refuses is said at the end.
    bool wszystko = true;
    // A device number of 1 has its companion under 2; for another or a missing number the
    // companion looked for is 1.
    const QString towarzysz = pole(QStringLiteral("NUMER_URZADZENIA")).toString() == QLatin1String("1")
                                  ? QStringLiteral("2")
                                  : QStringLiteral("1");
    // The companion channel of the same controller slot.
    int nrTowarzysza = 0;
    {
        // The companion has to be found before the slots are renumbered below, because afterwards
        // the same slot number belongs to the next sensor. When there is none, nrTowarzysza stays
        // 0 and the second deletion is skipped.
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select * from czujniki where PODLDOCENTRLI=1 and NR_CENTRALKI= :C and "
                                       "NR_W_CENTRALCE= :S and NUMER_URZADZENIA = :NR"));
        q.ustawParametr(QStringLiteral("C"), nrCentr);
        q.ustawParametr(QStringLiteral("S"), slot);
        q.ustawParametr(QStringLiteral("NR"), towarzysz);
        q.otworz();
        if (!q.eof()) nrTowarzysza = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    }
    // Each of the three groups has its own removal command. For types outside them the second
    // question is not asked, and for them, as after a "no", just the database rows are deleted.
    const bool radioNew = typ == 18 || typ == 21 || typ == 23;
    const bool radioOmnibloc = typ == 28 || typ == 30;
    const bool omnibloc = typ >= 24 && typ <= 27;
    if ((radioNew || radioOmnibloc || omnibloc) && ZadajPytanie(QStringLiteral("Usunąć czujnik z centralki?")) == OdpowiedzTak) {
        int adres = 0;
        TParamTrans trans;
        {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
            q.zamknij();
            q.ustawParametr(QStringLiteral("nr"), nrCentr);
            q.otworz();
            if (!q.eof()) {
                adres = q.pole(QStringLiteral("ADRESRS485")).toInt();
                trans.port = q.pole(QStringLiteral("NR_PORTU")).toInt();
                trans.predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
            }
            q.zamknij();
        }
        // Polling holds while the controller is talked to, beside the window. A close meanwhile stops
        // the deletion after the try in hand (the exchange then sends nothing more, the radio table's
        // check included) and leaves the database as it is.
        bool udane = true;
        {
            WstrzymaniePrzepytywania wstrzymanie;
            const auto a = static_cast<uint8_t>(adres);
            if (!wymien([&] {
                    if (radioNew) {
                        udane = UsunCzujnikZCentraliRadioNewPonow(slot, a, trans) == 0;
                    } else if (radioOmnibloc) {
                        // Here the outcome is not taken from the command's result but from the
                        // radio table read afterwards: the removal counts once the slot is no
                        // longer listed.
                        UsunCzujnikZCentraliRadioOmniblocPonow(slot, a, trans);
                        udane = !CzujnikNadalWCentralce(slot, adres, trans);
                    } else {
                        // This command is given the slot number less one, so slot 1 goes out as 0,
                        // while the database and the other two commands use the number as it is.
                        udane = UsunCzujnikZCentraliOmniblocPonow(slot - 1, a, trans) == 0;
                    }
                }))
                return;
        }
        // Without a confirmed removal the rows stay, so the sensor remains in the list and the
        // deletion can be tried again.
        if (!udane) {
            PokazInfo(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
            return;
        }
        if (omnibloc) {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZmienbaze"));
            q.ustawSql(QStringLiteral("update CZUJNIKI set NR_W_CENTRALCE = NR_W_CENTRALCE-1 where  NR_CENTRALKI= :C and  "
                                      "NR_W_CENTRALCE> :S and NR_W_CENTRALCE<= :G"));
            q.ustawParametr(QStringLiteral("C"), nrCentr);
            q.ustawParametr(QStringLiteral("S"), slot);
            // Slots are moved within their own half, 1 to 32 or 33 to 64. Deleting slot 5 turns
            // 6..32 into 5..31 and leaves 33 and up alone; deleting slot 40 turns 41..64 into
            // 40..63. The deleted sensor's own row still has the old number and is removed below.
            q.ustawParametr(QStringLiteral("G"), slot > 32 ? 64 : 32);
            // The rows follow the device's slots, which it moved down.
            if (!DMbazy->WykonajZapis(q)) wszystko = false;
        }
    }
    // The call stands to the left of && on purpose: the other way round, one earlier failure would
    // skip the remaining deletions.
    wszystko = DMbazy->KasujDaneCzujnika(nr) && wszystko;
    // Kept apart from wszystko, because the event is written when the sensor's own row is gone,
    // even if some of its data could not be removed.
    const bool usuniety = DMbazy->usunCzujnik(nr);
    wszystko = usuniety && wszystko;
    if (nrTowarzysza > 0) {
        wszystko = DMbazy->KasujDaneCzujnika(nrTowarzysza) && wszystko;
        wszystko = DMbazy->usunCzujnik(nrTowarzysza) && wszystko;
    }
    // The event once the rows are gone.
    if (usuniety) ZapiszZdarzenie(6, nazwa);
    if (!wszystko) PokazInfo(QStringLiteral("Nie udało się usunąć z bazy danych wszystkiego, co dotyczy czujnika"));
    OdswiezSQl();
}

// Moves the dragged sensor to the place of the current row, which MyszPuszczona has set to the
// drop target. Dropping a sensor on itself changes nothing.
void TFListaCzujnikow::PrzenumerujCzujniki() {
    if (pole(QStringLiteral("NR_CZUJNIKA")).toInt() == przenoszony_rekord) return;
    const int cel = pole(QStringLiteral("NR_SORTOWANIE")).toInt();
    const int zrodlo = przenoszone_sort;
    int par, nowa, stara;
    // nowa is the lower and stara the higher end of the range, and par is the direction. From 7 to
    // 3: par 1, range 3 to 7. From 3 to 7: par -1, the same range. In both cases the moved sensor
    // then gets the target's number, cel, from the second query.
    if (zrodlo > cel) {
        par = 1;
        nowa = cel;
        stara = zrodlo;
    } else {
        par = -1;
        nowa = zrodlo;
        stara = cel;
    }
    ZapytanieBazy& q1 = DMbazy->zapytanie(QStringLiteral("qPrzenumerujListeCzuj"));
    q1.ustawParametr(QStringLiteral("par"), par);
    q1.ustawParametr(QStringLiteral("nowa"), nowa);
    q1.ustawParametr(QStringLiteral("stara"), stara);
    DMbazy->WykonajZapis(q1);
    ZapytanieBazy& q2 = DMbazy->zapytanie(QStringLiteral("qZapiszPozycjeSort"));
    q2.ustawParametr(QStringLiteral("nr"), cel);
    q2.ustawParametr(QStringLiteral("nr_czujnika"), przenoszony_rekord);
    DMbazy->WykonajZapis(q2);
    OdswiezSQl();
    // The re-query returns to the row that was current before, which is the drop target, so the
    // moved sensor is looked up by its number and made current.
    const int w = qryGrid->znajdz(QStringLiteral("nr_czujnika"), przenoszony_rekord);
    if (w >= 0) ustawBiezacyWiersz(w);
}

// Only prepares a drag: the strip stays hidden until the mouse moves, so a plain click never
// renumbers. A modifier key or a second button does not start one, which leaves Ctrl and Shift
// free for selecting rows.
void TFListaCzujnikow::MyszWcisnieta(const QPoint& p, Qt::MouseButtons przyciski, Qt::KeyboardModifiers klawisze) {
    if (przyciski != Qt::LeftButton || klawisze != Qt::NoModifier || przeciaganie) return;
    // p is in viewport coordinates, as rowAt expects, while the strip is placed in grid
    // coordinates, which include the header.
    const QPoint wSiatce = RxDBGrid1->viewport()->mapTo(RxDBGrid1, p);
    if (wSiatce.y() <= 20) return;
    const int w = RxDBGrid1->rowAt(p.y());
    if (w < 0) return;
    const int nr = qryGrid->wartosc(w, QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr <= 0) return;
    EditPrzeciagany->setGeometry(RxDBGrid1->columnWidth(0) + 10, wSiatce.y(), RxDBGrid1->columnWidth(1), 19);
    EditPrzeciagany->setText(qryGrid->wartosc(w, QStringLiteral("NAZWA")).toString());
    EditPrzeciagany->raise();
    // The sensor and its position are remembered at the press, because by the release the current
    // row is the target and no longer the source.
    przenoszony_rekord = nr;
    przenoszone_sort = qryGrid->wartosc(w, QStringLiteral("NR_SORTOWANIE")).toInt();
    przeciaganie = true;
}

// Ends the drag as soon as the left button is not the one held, for instance after a release
// outside that was never reported here.
void TFListaCzujnikow::MyszRuch(const QPoint& p, Qt::MouseButtons przyciski) {
    if (przyciski != Qt::LeftButton) przeciaganie = false;
    if (!przeciaganie) return;
    EditPrzeciagany->show();
    const int wys = RxDBGrid1->viewport()->height();
    // Inside this band the strip follows the mouse; outside it each move event scrolls the grid by
    // one step. With a viewport 300 high, 19 to 289 moves the strip, 290 and more scrolls down, 18
    // and less scrolls up.
    if (p.y() > 18 && p.y() < wys - 10) {
        EditPrzeciagany->move(EditPrzeciagany->x(), RxDBGrid1->viewport()->mapTo(RxDBGrid1, p).y());
    } else {
        QScrollBar* s = RxDBGrid1->verticalScrollBar();
        s->setValue(s->value() + (p.y() > 18 ? 1 : -1));
    }
}

// A visible strip is what separates a drag from a click. The target row is made current first,
// because PrzenumerujCzujniki reads the target from the current row; the flag and the strip are
// cleared before the writes, so an exception there leaves no drag open.
void TFListaCzujnikow::MyszPuszczona(const QPoint& p) {
    if (przeciaganie && !EditPrzeciagany->isHidden()) {
        const int w = RxDBGrid1->rowAt(p.y());
        if (w >= 0) ustawBiezacyWiersz(w);
        przeciaganie = false;
        EditPrzeciagany->hide();
        PrzenumerujCzujniki();
    }
    przeciaganie = false;
}

// Feeds the drag handlers from the viewport and gives Enter in the grid its meaning. Each handler
// runs inside Chron, since an exception must not pass through Qt's event delivery.
bool TFListaCzujnikow::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == RxDBGrid1->viewport()) {
        auto* m = static_cast<QMouseEvent*>(zdarzenie);
        switch (zdarzenie->type()) {
        case QEvent::MouseButtonPress:
            Chron([&] { MyszWcisnieta(m->position().toPoint(), m->buttons(), m->modifiers()); });
            break;
        case QEvent::MouseMove:
            Chron([&] { MyszRuch(m->position().toPoint(), m->buttons()); });
            break;
        case QEvent::MouseButtonRelease:
            Chron([&] { MyszPuszczona(m->position().toPoint()); });
            break;
        default:
            break;
        }
        // Mouse events are watched but not consumed, so the grid still selects rows and reports
        // double clicks as usual.
        return false;
    }
    if (obiekt == RxDBGrid1 && zdarzenie->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(zdarzenie);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Chron([this] {
                if (tylko_aktywne)
                    WybierzCzujnik();
                else
                    KonfiguracjaClick();
            });
            // Consumed, so that Enter does not travel on to the dialog, where it could press a
            // default button.
            return true;
        }
    }
    return TFCustomForm1::eventFilter(obiekt, zdarzenie);
}

// Describes the printout of the list as bands: title, column titles and one band per row. The row
// functions hold a pointer to the model, so the result must be used while this window exists.
WydrukPasmowy TFListaCzujnikow::WydrukListy() {
    // The number of printed rows is rowCount, which covers loaded rows only; without this call the
    // printout would stop where the grid has been scrolled to.
    qryGrid->pobierzWszystko();
    WydrukPasmowy w;
    w.tytulDokumentu = windowTitle();
    // Column positions (mm) across the 190 mm between the margins.
    static const double x[] = {0, 12, 62, 78, 96, 110, 140, 152, 164, 177, 190};
    w.tytul.wysokosc = 10;
    w.tytul.pola = {{QRectF(0, 0, 190, 10), windowTitle(), Qt::AlignHCenter | Qt::AlignVCenter, false, true}};
    w.naglowekKolumn.wysokosc = 6;
    w.naglowekKolumn.ramka = true;
    for (int k = 0; k < 10; ++k) {
        PoleWydruku p{QRectF(x[k], 0.5, x[k + 1] - x[k], 5), qryGrid->kolumny()[k].tytul,
                      Qt::AlignLeft | Qt::AlignVCenter, false, true};
        // From the sixth column on the titles are centred at the top and may grow in height, as
        // these columns are narrow or have longer titles.
        if (k >= 5) {
            p.wyrownanie = Qt::AlignHCenter | Qt::AlignTop;
            p.rosnie = true;
        }
        w.naglowekKolumn.pola.append(p);
    }
    ModelListy* m = qryGrid;
    w.liczbaWierszy = [m] { return m->rowCount(); };
    w.wiersz = [m](int i) {
        PasmoWydruku p;
        p.wysokosc = 5;
        for (int k = 0; k < 10; ++k) {
            const Qt::Alignment a = (k == 1 || (k >= 6 && k <= 8)) ? Qt::AlignLeft | Qt::AlignVCenter
                                                                   : Qt::AlignRight | Qt::AlignVCenter;
            // The text field is 1 mm narrower than its column, which keeps right-aligned values
            // apart from the left-aligned ones that follow.
            p.pola.append({QRectF(x[k], 0, x[k + 1] - x[k] - 1, 5), m->tekstKomorki(i, k), a, false, false});
        }
        return p;
    };
    return w;
}

void TFListaCzujnikow::WydrukListyClick() { WydrukListy().podglad(this); }

// Runs the list modally and returns the number of the picked sensor, or -1 when the window was
// closed without a choice or an exception stopped it before the result was read. nazwa and typ are
// cleared first, so in those cases they hold an empty text and 0.
int PokazListeCzujnikow(QString& nazwa, int& typ, bool tylkoAktywne, int centralka) {
    int wynik = -1;
    nazwa.clear();
    typ = 0;
    TFCustomForm1::Chron([&] {
        TFListaCzujnikow okno;
        FListaCzujnikow = &okno;
        okno.UstawUzytkownika(UslugiList::TypUzytkownika());
        // Marks that nothing is chosen yet; WybierzCzujnik replaces it with the real number.
        okno.wynik_numer = -1;
        okno.centr = centralka;
        okno.tylko_aktywne = tylkoAktywne;
        // The mode is set before the window is shown, as the query is put together and run only
        // then. It narrows the list to active sensors and, with the button below, turns the window
        // into a picker.
        if (tylkoAktywne) okno.ZapytanieWyjsciowe += QStringLiteral(" where aktywny=1 ");
        okno.btnWybierz->setVisible(tylkoAktywne);
        WykonajModalnie(okno);
        wynik = okno.wynik_numer;
        if (wynik != -1) {
            nazwa = okno.wynik_nazwa;
            typ = okno.wynik_typ;
        }
    });
    return wynik;
}
