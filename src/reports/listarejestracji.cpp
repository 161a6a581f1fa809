/*
 * Shows sensor readings for a period in one grid, coloured by the sensor's alarm limits. Ustaw
 * must come before the window is shown: it builds the SQL for live or archived data and sets its
 * parameters in qryGrid. After that the tabs and the alarm switch change frazaWhere and have the
 * base refresh the query, while a new period changes just the two date parameters. Fdata_od,
 * Fdata_do, FnrArchiwum and CzyArch keep what was asked for; the printout, chart and alarm area
 * commands take what they need from there, together with the sensor of the current row.
 */
#include "listarejestracji.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "formatwyswietlania.h"
#include "fposteprejestracji.h"
#include "komunikaty.h"
#include "pomoc.h"
#include "pomocnicze.h"
#include "ukladprzeplywowy.h"
#include "uslugilist.h"
#include "wspolne.h"
#include "wydrukipulpitu.h"
#include "zakresdat.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The export's test: null and numbers from -100000 down count as no value, so -100000 itself gives
// an empty field and -99999 is written.
bool jestWartoscia(const QVariant& v) { return !v.isNull() && v.toDouble() > -100000; }
}  // namespace

TFRejestracje::TFRejestracje(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Rejestracje"));
    btnszczegoly->hide();
    Panel2->hide();
    Editpolekluczowe.clear();
    MemoPolaDoWyszukiwania.clear();

    btnWydruk = dodajPrzycisk(QStringLiteral("Wydruk rejestracji"), [this] { WydrukClick(); });
    btnWykres = dodajPrzycisk(QStringLiteral("Wykres"), [this] { WykresClick(); });
    btnEksport = dodajPrzycisk(QStringLiteral("Eksport do pliku tekstowego"), [this] { EksportClick(); });
    btnObszary = dodajPrzycisk(QStringLiteral("Obszary alarmowe z wybranego zakresu"), [this] { ObszaryClick(); });
    btnTylkoAlarmowe = dodajPrzycisk(QStringLiteral("Tylko wartości alarmowe"), [this] { TylkoAlarmoweClick(); });
    btnTylkoAlarmowe->setCheckable(true);
    btnZakres = dodajPrzycisk(QStringLiteral("Zmiana zakresu dat"), [this] { ZakresClick(); });
    btnPostep = new QPushButton(QStringLiteral("Postęp rejestracji (tylko czujniki radiowe oraz KLEMPOS)"), Panel1);
    ukladPaska()->addWidget(btnPostep);
    connect(btnPostep, &QPushButton::clicked, this, [this] { Chron([this] { PostepClick(); }); });

    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setStyleSheet(QStringLiteral("QTabBar { color: maroon; font-weight: bold; }"));
    TabSet1->hide();
    if (auto* uklad = qobject_cast<QVBoxLayout*>(layout())) uklad->insertWidget(1, TabSet1);
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int i) { Chron([this, i] { TabSet1Change(i); }); });

    btnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(btnZamknij);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    auto* pomoc = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(pomoc, &QShortcut::activated, this,
            [] { PokazPomoc(QStringLiteral("sundrel.chm::/wykazrejestracji.html")); });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    // Kept before Ustaw adds the period, so that zmienZakres can build a new caption from the bare
    // title; starting from the current one would string the periods together.
    orginalnyNag = windowTitle();
    const auto tekstTemp = [](const QVariant& v) {
        return v.isNull() ? QString() : FormatWyswietlania::liczba(v.toDouble(), 1);
    };
    const Qt::Alignment prawo = Qt::AlignRight | Qt::AlignVCenter;
    qryGrid->ustawKolumny({{QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("c.nazwa")},
                           {QStringLiteral("CZAS_ODCZYTU"), QStringLiteral("Czas odczytu"), {},
                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("o.czas_odczytu")},
                           {QStringLiteral("TEMP"), QStringLiteral("Temperatura"), tekstTemp, prawo, QStringLiteral("o.temp")},
                           {QStringLiteral("WILGOTNOSC"), QStringLiteral("Wilgotność"), {}, prawo,
                            QStringLiteral("o.wilgotnosc")}});
    QFont pogrubiona = font();
    pogrubiona.setBold(true);
    // ModelListy::data asks this for fonts, colours and RolaUkryta. The numbers 2 and 3 are
    // positions in ustawKolumny above, so moving a column there means changing them here, in
    // KolorWartosci, WartoscUkryta and ustawTytulyKolumn.
    qryGrid->ustawWyglad([this, pogrubiona](const WierszListy& w, int k, int rola) -> QVariant {
        if (k != 2 && k != 3) return {};
        if (rola == Qt::FontRole) return pogrubiona;
        if (rola == Qt::ForegroundRole) return KolorWartosci(w, k);
        if (rola == ModelListy::RolaUkryta) return WartoscUkryta(w, k);
        return {};
    });
    RxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    RxDBGrid1->setColumnWidth(0, 220);
    RxDBGrid1->setColumnWidth(1, 160);
    connect(this, &TFCustomForm1::zmianaWiersza, this, [this] { pokazPostep(); });
}

// Starts with "and" because it is appended to a where clause. The limits themselves count as
// alarms, as in KolorWartosci: with alarm_t_min 2 and alarm_t_max 8, readings of 2 and 8 pass and
// 5 does not, unless its humidity is in alarm. A limit counts only while its alarm is active.
QString TFRejestracje::WarunekAlarmowy() {
    return QStringLiteral(
        " and ( (c.alarm_t_aktywny=1 and (o.temp>=c.alarm_t_max  or o.temp<=c.alarm_t_min)) or (c.alarm_h_aktywny=1 "
        "and (o.wilgotnosc>=c.alarm_h_max  or o.wilgotnosc<=c.alarm_h_min))) ");
}

// Sets the text and the parameters but opens nothing. Meant for one call per window, since the
// period is appended to whatever caption the window has.
void TFRejestracje::Ustaw(const QStringList& numeryTekst, int archiwum, bool arch, const QDateTime& od,
                          const QDateTime& do_) {
    QStringList lista = numeryTekst;
    // numery.first() below needs an element, so an empty choice becomes sensor number 0.
    if (lista.isEmpty()) lista << QStringLiteral("0");
    btnPostep->setVisible(!arch);
    Fdata_od = od;
    Fdata_do = do_;
    FnrArchiwum = archiwum;
    CzyArch = arch;
    Memolista = lista;
    const QVector<int> numery = PomocList::Numery(lista);
    if (arch) {
        TabSet1->show();
        // Should o.* repeat a name listed before it, the listed column wins, because
        // ModelListy::otworz keeps the first index of a name. Here the temperature unit comes from
        // the reading, in the live query from the sensor.
        ZapytanieWyjsciowe = QStringLiteral(
            "select c.jedn_wilg,o.jedn_temp,c.nazwa,c.typ_czujnika,c.alarm_t_aktywny,c.alarm_h_aktywny,c.alarm_t_min,"
            "c.alarm_t_max,c.alarm_h_min,c.alarm_h_max,o.* from odczyty_arch o, czujniki_arch c  where  (o.temp>-400  "
            "or o.WILGOTNOSC>0) and o.nr_czujnika=c.nr_czujnika and o.czas_odczytu>= :dataod and o.czas_odczytu<= "
            ":datado and  o.id_archiwum = :ID_ARCH and c.id_archiwum= :ID_ARCH ");
        qryGrid->ustawParametr(QStringLiteral("ID_ARCH"), archiwum);
        qryGrid->ustawParametr(QStringLiteral("NR_TAB"), numery.first());
        frazaWhere = QStringLiteral(" and o.nr_czujnika = :NR_TAB ");
        frazaorder = QStringLiteral(" order by o.nr_czujnika,o.czas_odczytu");
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikArchiwum"));
        // Removing and adding tabs emits currentChanged, which would run TabSet1Change and a query
        // before the dates below are set.
        const QSignalBlocker blokada(TabSet1);
        while (TabSet1->count() > 0) TabSet1->removeTab(0);
        // A sensor without a row in the archive still gets a tab, with an empty name. Tab i has to
        // stand for Memolista[i], because TabSet1Change finds the sensor by that index.
        for (int nr : numery) {
            QString nazwa;
            q.zamknij();
            q.ustawParametr(QStringLiteral("id_archiwum"), archiwum);
            q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
            q.otworz();
            if (!q.eof()) nazwa = q.pole(QStringLiteral("nazwa")).toString();
            q.zamknij();
            TabSet1->addTab(nazwa);
        }
        TabSet1->setCurrentIndex(0);
    } else {
        TabSet1->hide();
        // Readings drive the join (the sensor row must exist, as in an inner join): the server then
        // walks the readings' key in the list's order and hands the first rows over at once, instead of
        // sorting the whole period first.
        ZapytanieWyjsciowe =
            QStringLiteral(
                "select c.jedn_wilg,c.jedn_temp,c.nazwa,c.typ_czujnika,c.alarm_t_aktywny,c.alarm_h_aktywny,"
                "c.alarm_t_min,c.alarm_t_max,c.alarm_h_min,c.alarm_h_max,o.* from odczyty o left join czujniki c on "
                "o.nr_czujnika=c.nr_czujnika where c.nr_czujnika is not null and (o.temp>-400 or o.WILGOTNOSC>0) and "
                "o.czas_odczytu>= :dataod and o.czas_odczytu<= :datado and ") +
            PomocList::WarunekNumerow(QStringLiteral("o.nr_czujnika"), QStringLiteral("NR"), numery, *qryGrid);
        frazaorder = QStringLiteral("  order by o.nr_czujnika,o.czas_odczytu");
    }
    qryGrid->ustawSql(ZapytanieWyjsciowe + frazaorder);
    qryGrid->ustawParametr(QStringLiteral("dataod"), od);
    qryGrid->ustawParametr(QStringLiteral("datado"), do_);
    setWindowTitle(windowTitle() + PomocList::OkresWTytule(od, do_));
}

void TFRejestracje::FormActivate() {
    TFCustomForm1::FormActivate();
    ustawTytulyKolumn();
}

// Titles follow the type of the current row at the time the window becomes active; moving to
// another row does not change them. With no type, or one outside the switch, they stay as they
// were.
void TFRejestracje::ustawTytulyKolumn() {
    const QVariant typ = pole(QStringLiteral("TYP_CZUJNIKA"));
    if (typ.isNull()) return;
    const int t = typ.toInt();
    const QString jt = NazwaJednostki(pole(QStringLiteral("JEDN_TEMP")).toInt(), false);
    switch (t) {
    case 8:
    case 10:
    case 11:
    case 13:
    case 14:
        qryGrid->ustawTytul(2, jt);
        break;
    case 15:
        qryGrid->ustawTytul(2, jt);
        qryGrid->ustawTytul(3, NazwaJednostki(pole(QStringLiteral("JEDN_WILG")).toInt(), false));
        break;
    case 21:
        qryGrid->ustawTytul(2, QStringLiteral("Chwilowy"));
        qryGrid->ustawTytul(3, QStringLiteral("Całkowity"));
        break;
    case 22:
        qryGrid->ustawTytul(2, QStringLiteral("%"));
        qryGrid->ustawTytul(3, QString());
        break;
    case 31:
        qryGrid->ustawTytul(2, QStringLiteral("Drzwi"));
        qryGrid->ustawTytul(3, QString());
        break;
    default:
        break;
    }
}

// Null is not hidden here because it has no text to hide. The bounds apply to the result of setne,
// not to the stored number. The upper one concerns column 3 alone: 12000 is shown and 12001
// hidden, except for type 21, where that column holds a total.
bool TFRejestracje::WartoscUkryta(const WierszListy& w, int kolumna) const {
    const bool temp = kolumna == 2;
    const QVariant v = w.pole(temp ? QStringLiteral("TEMP") : QStringLiteral("WILGOTNOSC"));
    if (v.isNull()) return false;
    const qint64 s = FormatWyswietlania::setne(v.toDouble());
    if (s < -100000) return true;
    return !temp && s > 12000 && w.calkowita(QStringLiteral("TYP_CZUJNIKA")) != 21;
}

QVariant TFRejestracje::KolorWartosci(const WierszListy& w, int kolumna) const {
    const bool temp = kolumna == 2;
    const QVariant v = w.pole(temp ? QStringLiteral("TEMP") : QStringLiteral("WILGOTNOSC"));
    if (v.isNull()) return {};
    // Text in the grid's background colour cannot be seen. This goes before the alarm test, where
    // a very low sentinel would come out blue.
    if (WartoscUkryta(w, kolumna)) return RxDBGrid1->palette().color(QPalette::Base);
    const qint64 s = FormatWyswietlania::setne(v.toDouble());
    const QString p = temp ? QStringLiteral("T") : QStringLiteral("H");
    // The letter completes the field names: "H" reads ALARM_H_AKTYWNY, ALARM_H_MAX and
    // ALARM_H_MIN. Both sides go through setne, so they are compared on the same scale. The upper
    // limit is tested first and wins if a value meets both.
    if (w.calkowita(QStringLiteral("ALARM_") + p + QStringLiteral("_AKTYWNY")) == 1) {
        if (s >= FormatWyswietlania::setne(w.liczba(QStringLiteral("ALARM_") + p + QStringLiteral("_MAX"))))
            return QColor(Qt::red);
        if (s <= FormatWyswietlania::setne(w.liczba(QStringLiteral("ALARM_") + p + QStringLiteral("_MIN"))))
            return QColor(Qt::blue);
    }
    return QColor(Qt::black);
}

QString TFRejestracje::warunekZakladki() const { return QStringLiteral(" and o.nr_czujnika = :NR_TAB "); }

void TFRejestracje::TabSet1Change(int indeks) {
    if (indeks < 0 || indeks >= Memolista.size()) return;
    qryGrid->ustawParametr(QStringLiteral("NR_TAB"), Memolista[indeks].trimmed().toInt());
    // Built anew rather than added to, so that conditions do not pile up from tab to tab.
    frazaWhere = warunekZakladki();
    if (btnTylkoAlarmowe->isChecked()) frazaWhere += WarunekAlarmowy();
    OdswiezSQl();
}

// The button is checkable, so isChecked() is already the new state. An archive window also needs
// the tab's condition, or the rows of its other sensors would come in; a live one has its sensors
// fixed in ZapytanieWyjsciowe.
void TFRejestracje::TylkoAlarmoweClick() {
    frazaWhere = btnTylkoAlarmowe->isChecked() ? WarunekAlarmowy() : QString();
    if (CzyArch) {
        const int i = qMax(0, TabSet1->currentIndex());
        qryGrid->ustawParametr(QStringLiteral("NR_TAB"), Memolista.value(i).trimmed().toInt());
        frazaWhere += warunekZakladki();
    }
    OdswiezSQl();
}

// The tab and the alarm switch stay in force because their conditions are part of the SQL, which
// is not rebuilt.
bool TFRejestracje::zmienZakres() {
    QDateTime od = qryGrid->parametr(QStringLiteral("dataod")).toDateTime();
    QDateTime do_;
    if (!PokazWyborZakresu(od, do_, windowTitle())) return false;
    // The text stays; only the period changes.
    qryGrid->zamknij();
    qryGrid->ustawParametr(QStringLiteral("dataod"), od);
    qryGrid->ustawParametr(QStringLiteral("datado"), do_);
    qryGrid->otworz();
    ustawBiezacyWiersz(qryGrid->rowCount() > 0 ? 0 : -1);
    setWindowTitle(orginalnyNag + PomocList::OkresWTytule(od, do_));
    // Reached only when otworz did not throw. The printout, chart and alarm areas read these, so
    // they must move along with the query.
    Fdata_od = od;
    Fdata_do = do_;
    return true;
}

void TFRejestracje::ZakresClick() { zmienZakres(); }

// Cancelling the file dialog stops the export, but the period chosen before it stays in the list.
void TFRejestracje::EksportClick() {
    if (!zmienZakres()) return;
    const QString plik = PomocList::WybierzPlikZapisu(this, QStringLiteral("txt"), QStringLiteral("TXT (*.txt)"));
    if (plik.isEmpty()) return;
    QString powod;
    bool zapisany = false;
    {
        // Ends with the block, before a message box opens.
        PomocList::Klepsydra klepsydra;
        zapisany = ZapiszEksport(plik, &powod);
    }
    if (!zapisany) {
        PokazNieZapisanoPliku(plik, powod);
        return;
    }
    PokazInfo(QStringLiteral("Eksport zakończony"));
}

bool TFRejestracje::ZapiszEksport(const QString& plik, QString* powod) {
    // The model reads rows in portions, so without this the file would end at the last row fetched
    // for the screen.
    qryGrid->pobierzWszystko();
    QStringList linie;
    QStringList tytuly;
    for (int k = 0; k < 4; ++k) tytuly << qryGrid->kolumny().value(k).tytul;
    linie << tytuly.join(QLatin1Char(';'));
    const auto wartosc = [](const QVariant& v) {
        return jestWartoscia(v) ? FormatWyswietlania::liczbaZwykla(v.toDouble()) : QString();
    };
    for (int i = 0; i < qryGrid->rowCount(); ++i) {
        const WierszListy w = qryGrid->wiersz(i);
        // polaCzasu gives the time as stored, also where local time would shift it.
        linie << w.tekst(QStringLiteral("NAZWA")) + QLatin1Char(';') +
                     FormatWyswietlania::dataCzas(w.polaCzasu(QStringLiteral("CZAS_ODCZYTU"))) +
                     QLatin1Char(';') + wartosc(w.pole(QStringLiteral("TEMP"))) + QLatin1Char(';') +
                     wartosc(w.pole(QStringLiteral("WILGOTNOSC")));
    }
    return PomocList::ZapiszLinie(plik, linie, powod);
}

void TFRejestracje::WydrukClick() {
    // A null number becomes 0, and then nothing is printed. WykresClick, ObszaryClick and
    // PostepClick rely on the same check.
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr > 0) DrukujRaportCzujnika(nr, Fdata_od, Fdata_do);
}

void TFRejestracje::WykresClick() {
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr >= 1) UslugiList::PokazOknoWykresu(nr, 0, FnrArchiwum, Fdata_od, Fdata_do, CzyArch);
}

void TFRejestracje::ObszaryClick() {
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr <= 0) return;
    Memoczujnik = QStringList{QString::number(nr)};
    // StworzObszary runs before the list opens, and just for live data with dmbazy2 present; an
    // archive window shows the areas without it.
    if (!CzyArch && !UslugiList::TrybArchiwum() && dmbazy2) dmbazy2->StworzObszary(nr, Fdata_od, Fdata_do);
    UslugiList::PokazObszaryAlarmowe(Memoczujnik, FnrArchiwum, CzyArch, Fdata_od, Fdata_do);
}

void TFRejestracje::pokazPostep() {
    const int typ = pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
    btnPostep->setVisible(typ == 5 || typ == 6 || typ == 7);
}

void TFRejestracje::PostepClick() {
    const int nr = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr >= 1) PokazPosteprejestracji(DMbazy->IBDatabase1, nr);
}

void PokazRejestracje(QStringList numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_) {
    TFRejestracje okno;
    okno.Ustaw(numery, archiwum, arch, od, do_);
    WykonajModalnie(okno);
}
