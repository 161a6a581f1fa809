/*
 * Builds the modal chart window of one sensor and loads the readings, alarm bands, notifications
 * and statistics of a period into it. PokazOknoWykresu runs the whole life of a window: Przygotuj
 * reads the sensor's settings and calls WczytajDane, then the dialog runs and its settings are
 * stored. WczytajDane marks changed times in pamiec_, reads what the memory lacks and draws from
 * the memory. The window's own queries share one transaction, made in Przygotuj, so none of them
 * may run before it. While JestDodawaniePKT is set, a load is under way and the overlay layer
 * paints nothing.
 */
#include "wykres.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "naglowkiwydruku.h"
#include "odczytyklienta.h"
#include "oknopostepu.h"
#include "osiewykresu.h"
#include "plikini.h"
#include "uslugilist.h"
#include "warstwadodatkow.h"
#include "wspolne.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <qcustomplot.h>

using namespace Wykresy;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Rows fetched between two looks at the window's events and the progress window's Cancel.
constexpr int WierszeMiedzyZdarzeniami = 8192;


int szerokoscEkranu() {
    QScreen* e = QGuiApplication::primaryScreen();
    return e ? e->geometry().width() : 1920;
}

}  // namespace

// Builds the widgets, the six series and the overlay, and reads no sensor data; Przygotuj has to
// follow before anything is loaded. The chart comes first, because the pinned read-out, the series
// and the overlay are all attached to it.
TFWykres::TFWykres(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Wykres"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    DBChart1 = new QCustomPlot(this);
    DBChart1->setBackground(Qt::white);
    // A row is put in above the axis rectangle, which moves down, and the title goes to cell (0,
    // 0), where Przygotuj looks it up to set its font and text.
    DBChart1->plotLayout()->insertRow(0);
    DBChart1->plotLayout()->addElement(0, 0, new QCPTextElement(DBChart1, QString(), QFont(QStringLiteral("Arial"), 10, QFont::Bold)));
    uklad->addWidget(DBChart1, 1);

    auto* pasek = new QWidget(this);
    pasek->setFixedHeight(24);
    auto* ukladPaska = new QHBoxLayout(pasek);
    ukladPaska->setContentsMargins(4, 0, 4, 0);
    LabelMaxsrednie = new QLabel(pasek);
    LabelMaxsrednie->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    ukladPaska->addWidget(LabelMaxsrednie, 1);
    auto nowyPrzycisk = [&](const QString& podpowiedz, Qt::ArrowType strzalka) {
        auto* b = new QToolButton(pasek);
        b->setToolTip(podpowiedz);
        b->setArrowType(strzalka);
        b->setFixedSize(24, 22);
        ukladPaska->addWidget(b);
        return b;
    };
    SpeedButton2 = nowyPrzycisk(QStringLiteral("Wstecz"), Qt::LeftArrow);
    SpeedButton1 = nowyPrzycisk(QStringLiteral("Dalej"), Qt::RightArrow);
    SpeedButton4 = nowyPrzycisk(QStringLiteral("Góra"), Qt::UpArrow);
    SpeedButton3 = nowyPrzycisk(QStringLiteral("Dół"), Qt::DownArrow);
    ukladPaska->addSpacing(28);
    uklad->addWidget(pasek);

    auto* dol = new QWidget(this);
    dol->setAutoFillBackground(true);
    QPalette p = dol->palette();
    p.setColor(QPalette::Window, Qt::white);
    dol->setPalette(p);
    // 80 px high as long as the font lets the series boxes and read-out lines fit; a larger font makes
    // the panel as high as they need, so that no caption is cut.
    dol->setMinimumHeight(80);
    dol->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* ukladDolu = new QHBoxLayout(dol);
    ukladDolu->setContentsMargins(6, 2, 6, 2);
    // Gives the box as the result and its caption through etykieta. The caption is a separate
    // label, so hiding or disabling a box leaves it as it was: code that does either must treat
    // both, as Przygotuj does with CheckBox7 and Label17.
    auto boks = [&](QWidget* rodzicBoksu, QLayout* doUkladu, const QString& napis, QLabel*& etykieta) {
        auto* w = new QWidget(rodzicBoksu);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto* b = new QCheckBox(w);
        etykieta = new QLabel(napis, w);
        l->addWidget(b);
        l->addWidget(etykieta);
        l->addStretch();
        doUkladu->addWidget(w);
        return b;
    };
    auto* kolumna1 = new QVBoxLayout;
    kolumna1->setSpacing(0);
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    CheckBox1 = boks(dol, kolumna1, QStringLiteral("Pokazywać punkty pomiarowe"), Label14);
    CheckBox7 = boks(dol, kolumna1, QStringLiteral("Pokazywać alarmy"), Label17);
    CheckBox3 = boks(dol, kolumna1, QStringLiteral("Pokazywać linie alarmowe"), Label15);
    ukladDolu->addLayout(kolumna1);
    auto* GroupBox1 = new QGroupBox(QStringLiteral(" Typ wykresu "), dol);
    auto* ukladGrupy = new QVBoxLayout(GroupBox1);
    ukladGrupy->setContentsMargins(6, 0, 6, 2);
    ukladGrupy->setSpacing(0);
    CheckBox4 = boks(GroupBox1, ukladGrupy, QStringLiteral("Temperatura"), Label11);
    CheckBox5 = boks(GroupBox1, ukladGrupy, QStringLiteral("Wilgotność"), Label12);
    CheckBox4->setChecked(true);
    ukladDolu->addWidget(GroupBox1);
    auto* kolumna3 = new QVBoxLayout;
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(new QLabel(QStringLiteral("Grubość linii:"), dol));
    intedit1 = new QSpinBox(dol);
    intedit1->setRange(1, 6);
    intedit1->setValue(2);
    wiersz->addWidget(intedit1);
    wiersz->addStretch();
    kolumna3->addLayout(wiersz);
    ukladDolu->addLayout(kolumna3);
    auto* odczyt = new QGridLayout;
    odczyt->setVerticalSpacing(0);
    odczyt->addWidget(new QLabel(QStringLiteral("Czas:"), dol), 0, 0);
    Label6 = new QLabel(dol);
    odczyt->addWidget(Label6, 0, 1);
    Label8 = new QLabel(QStringLiteral("Temperatura:"), dol);
    odczyt->addWidget(Label8, 1, 0);
    Label5 = new QLabel(dol);
    odczyt->addWidget(Label5, 1, 1);
    Label9 = new QLabel(QStringLiteral("Wilgotność:"), dol);
    odczyt->addWidget(Label9, 2, 0);
    Label10 = new QLabel(dol);
    odczyt->addWidget(Label10, 2, 1);
    ukladDolu->addLayout(odczyt);
    ukladDolu->addStretch();
    auto* Button1 = new QPushButton(QStringLiteral("Zamknij"), dol);
    ukladDolu->addWidget(Button1);
    uklad->addWidget(dol);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    // The pinned read-out, over the chart.
    panelmemo = new QFrame(DBChart1);
    panelmemo->setFrameShape(QFrame::Box);
    panelmemo->resize(110, 30);
    Memo1 = new QPlainTextEdit(panelmemo);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pm = Memo1->palette();
    pm.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    Memo1->setPalette(pm);
    auto* ukladMemo = new QVBoxLayout(panelmemo);
    ukladMemo->setContentsMargins(0, 0, 0, 0);
    ukladMemo->addWidget(Memo1);
    panelmemo->hide();

    menuObszaru = new QMenu(this);
    menuObszaru->addAction(QStringLiteral("Opis przedziału alarmowego"), this, [this] { OpiszPrzedzial(); });

    // Six series, in the order the rest of the window counts them.
    const struct {
        const char* tytul;
        QColor kolor;
        bool prawa;
        bool schodki;
    } opisy[6] = {{"Temperatura", Qt::red, false, false},          {"Wilgotnosc", Qt::blue, true, false},
                  {"Alarmy", KolorWindows(16711808), false, true}, {"Alarmy2", KolorWindows(16711808), false, true},
                  {"Wylaczenia", Qt::green, false, true},          {"AlarmyZgl", Qt::red, false, true}};
    // The place in this list is the index in serie_: WczytajDane fills 0 and 1, wczytajPasma 4 and
    // 5. The series start hidden, and PokazOknoWykresu shows number 0.
    for (int i = 0; i < 6; ++i) {
        QCPGraph* g = DBChart1->addGraph(DBChart1->xAxis, opisy[i].prawa ? DBChart1->yAxis2 : DBChart1->yAxis);
        g->setName(QString::fromLatin1(opisy[i].tytul));
        g->setPen(QPen(opisy[i].kolor, 2));
        // A step keeps its level until the next point, so a band needs points only where its state
        // changes.
        if (opisy[i].schodki) g->setLineStyle(QCPGraph::lsStepLeft);
        g->setVisible(false);
        serie_[i] = g;
    }
    DBChart1->legend->setVisible(false);
    UstawOsieOdczytow(*DBChart1);
    const QFont pogrubiona = DBChart1->yAxis->labelFont();
    DBChart1->yAxis2->setTickLabelColor(Qt::blue);
    DBChart1->yAxis2->setTickLabelFont(pogrubiona);
    DBChart1->yAxis2->setLabelColor(Qt::blue);
    DBChart1->yAxis2->setLabelFont(pogrubiona);
    DBChart1->yAxis2->grid()->setVisible(false);
    DBChart1->yAxis2->setNumberFormat(QStringLiteral("g"));
    DBChart1->yAxis2->setNumberPrecision(4);
    DBChart1->setSelectionRectMode(QCP::srmCustom);
    UstawRysowanieLinii(*DBChart1);
    dodatki_ = new WarstwaDodatkow(*this);

    TimerZmianaPol.setSingleShot(true);
    TimerZmianaPol.setInterval(300);
    polaczInterakcje();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFWykres::~TFWykres() {
    if (IBTransactionlocal) {
        IBTransactionlocal->wycofajPoBledzie();
    }
}

// Keeps one query object for each SQL text. The same text gives back the same object with its
// cursor closed, so a result still being read must not meet a second call with its text;
// wczytajPasma and the methods it calls here use different texts. The first use ties the query to
// IBTransactionlocal, which must exist by then.
ZapytanieBazy& TFWykres::zapytanie(const QString& sql) {
    std::unique_ptr<ZapytanieBazy>& q = zapytania_[sql];
    if (!q) q = std::make_unique<ZapytanieBazy>(*IBTransactionlocal, sql);
    q->zamknij();
    return *q;
}

QString TFWykres::tabela(const char* zywa, const char* archiwum) const {
    return QString::fromLatin1(FArch ? archiwum : zywa);
}

void TFWykres::ustawOs(bool lewa, double min, double max) {
    QCPAxis* os = lewa ? DBChart1->yAxis : DBChart1->yAxis2;
    os->setRange(min, max);
}

// Returns false when the first load finds no reading or is cancelled; a database error in that
// load leaves as an exception. The sensor type has to be known before the units, captions and
// deliveries are settled, and the limits and the type before WczytajDane, which uses them for its
// axis ranges.
bool TFWykres::Przygotuj(int nr, int nrArch, const QDateTime& od, const QDateTime& do_, bool arch) {
    nr_czujnika = nr;
    FNrArch = nrArch;
    FArch = arch;
    IBTransactionlocal = std::make_unique<TransakcjaBazy>(DMbazy->IBDatabase1, TransakcjaBazy::Rodzaj::Przegladanie);
    PlikIni& ini = UslugiList::PlikUstawien();
    if (auto* tytul = qobject_cast<QCPTextElement*>(DBChart1->plotLayout()->element(0, 0))) {
        QFont f = tytul->font();
        f.setFamily(ini.czytajInt(QStringLiteral("Parametry"), QStringLiteral("FontTimes"), 0) == 1 ? QStringLiteral("Times New Roman")
                                                                                                        : QStringLiteral("Arial"));
        f.setPixelSize(13);
        tytul->setFont(f);
    }

    ZapytanieBazy q(*IBTransactionlocal,
                    arch ? QStringLiteral("select * from czujniki_arch where id_archiwum = :arch and nr_czujnika = :nr")
                         : QStringLiteral("select * from czujniki where nr_czujnika = :nr"));
    q.ustawParametr(QStringLiteral("nr"), nr);
    if (arch) q.ustawParametr(QStringLiteral("arch"), nrArch);
    q.otworz();
    // A missing column or a missing sensor row gives 0, so the same reads serve the live table and
    // the archive table.
    auto liczba = [&q](const char* pole) { return q.maPole(QString::fromLatin1(pole)) && !q.eof() ? q.pole(QString::fromLatin1(pole)).toDouble() : 0.0; };
    auto calk = [&q](const char* pole) { return q.maPole(QString::fromLatin1(pole)) && !q.eof() ? q.pole(QString::fromLatin1(pole)).toInt() : 0; };
    // In minutes, as AlarmTrwalDlugo takes it; an archive counts with one minute instead of the
    // sensor's own setting.
    opoznienieAlarmu = arch ? 1 : calk("CZAS_TRWANIA_ALARMU");
    jedn1 = calk("JEDN_TEMP");
    jedn2 = calk("JEDN_WILG");
    typ_czujnika = calk("TYP_CZUJNIKA");
    nrCentralki = calk("NR_CENTRALKI");
    if (typ_czujnika == 29) jedn2 = 2;
    ALARM_T_MAX = liczba("ALARM_T_MAX");
    ALARM_T_MIN = liczba("ALARM_T_MIN");
    ALARM_H_MAX = liczba("ALARM_H_MAX");
    ALARM_H_MIN = liczba("ALARM_H_MIN");
    alarmTAktywny = calk("ALARM_T_AKTYWNY") == 1;
    alarmHAktywny = calk("ALARM_H_AKTYWNY") == 1;
    nazwaCzujnika = !q.eof() ? q.pole(QStringLiteral("NAZWA")).toString() : QString();
    q.zamknij();

    if (typ_czujnika == 29) {
        // Deliveries of the vehicle's recorder that reach into the period; one without an end lasts on.
        ZapytanieBazy d(*IBTransactionlocal, QStringLiteral("select DATA_START, DATA_KONIEC from DOSTAWY where NR_REJ = :rej "
                                                            "and DATA_START <= :do order by DATA_START"));
        d.ustawParametr(QStringLiteral("rej"), nrCentralki);
        d.ustawParametr(QStringLiteral("do"), do_);
        // Compared and drawn as stored wall-clock fields, so that a delivery stamped in the hour the
        // clock skips in spring starts where its fields say.
        const auto pola = [](const QDateTime& t) { return QDateTime(t.date(), t.time(), Qt::UTC); };
        QVector<Przedzial> dostawy;
        for (d.otworz(); !d.eof(); d.nastepny()) {
            const QDateTime s = d.polaCzasu(0);
            const QDateTime k = d.polaCzasu(1);
            if (CzasPusty(s)) continue;
            // The query bounds only the start, so the end is tested here, where an empty one can
            // be kept. For a period of days 10 to 20, a delivery of days 5 to 8 is dropped, one of
            // days 5 to 12 is kept, and so is one begun on day 5 with no end.
            if (!CzasPusty(k) && k < pola(od)) continue;
            dostawy.append({s, k});
        }
        memDostawy = PrzedzialyPozaDostawami(dostawy, pola(od), pola(do_));
    }

    DBChart1->yAxis->setLabel(QStringLiteral("[") + SufiksJednostki(jedn1) + QStringLiteral("]"));
    DBChart1->yAxis2->setLabel(QStringLiteral("[") + SufiksJednostki(jedn2) + QStringLiteral("]"));
    if (typ_czujnika == 21) {
        Label11->setText(QStringLiteral("Chwilowy"));
        Label12->setText(QStringLiteral("Całkowity"));
        Label8->setText(QStringLiteral("Chwilowy"));
        Label9->setText(QStringLiteral("Całkowity"));
    } else if (typ_czujnika == 22) {
        DBChart1->yAxis->setLabel(QStringLiteral("%"));
        Label11->setText(QStringLiteral("%"));
        Label12->setText(QStringLiteral(" "));
        Label8->setText(QStringLiteral("%"));
        Label9->setText(QStringLiteral(" "));
    } else if (typ_czujnika == 31) {
        Label11->setText(QStringLiteral("Drzwi"));
        Label12->setText(QStringLiteral(" "));
        Label8->setText(QStringLiteral("Drzwi"));
        Label9->setText(QStringLiteral(" "));
        CheckBox7->hide();
        Label17->hide();
    }

    QStringList linie;
    if (ini.czytajInt(QStringLiteral("Parametry"), QStringLiteral("TypRaportow"), 0) != 1) {
        QString naglowek, stopka;
        CzytajNaglowekWydruku(naglowek, stopka);
        if (!naglowek.isEmpty()) linie = naglowek.split(QLatin1Char('\n'));
    }
    linie << nazwaCzujnika;
    if (auto* tytul = qobject_cast<QCPTextElement*>(DBChart1->plotLayout()->element(0, 0))) tytul->setText(linie.join(QLatin1Char('\n')));

    // C1 and C2 keep the period opened, CzasStart and CzasKoniec are the one shown. WczytajDane
    // reads both pairs, the first only for the amount of memory to keep.
    CzasStart = C1 = od;
    CzasKoniec = C2 = do_;
    // Has to be set before the load, which takes it as the sign to fit the axes to the readings
    // and clears it, so later loads leave the axes alone.
    zakresyPrzyOtwarciu_ = true;
    if (!WczytajDane()) return false;
    // The reads a zoom or page step makes (the time before the span held, the rows stored after the
    // newest one, held time read again) are prepared with the opening, not at the step.
    try {
        for (const bool odW : {false, true})
            for (const bool doW : {false, true}) czytnik(odW, doW).przygotuj(*IBTransactionlocal);
    } catch (const BladBazy&) {
        // Prepared at the step then, which reports its own failure.
    }
    return true;
}

void TFWykres::ustawParametryOkresu(ZapytanieBazy& q) {
    q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
    if (FArch) q.ustawParametr(QStringLiteral("arch"), FNrArch);
    q.ustawParametr(QStringLiteral("od"), CzasStart);
    q.ustawParametr(QStringLiteral("do"), CzasKoniec);
}

// Gives the reader for one pair of bounds, made on first use and kept. The slot is 2 for an
// included start plus 1 for an included end: an excluded start and an included end give slot 1 and
// the condition czas_odczytu > ? and czas_odczytu <= ?. An excluded bound keeps a row already held
// at that time from being read twice.
CzytanieWierszy::Czytnik& TFWykres::czytnik(bool odWlacznie, bool doWlacznie) {
    std::unique_ptr<CzytanieWierszy::Czytnik>& c = czytniki_[(odWlacznie ? 2 : 0) + (doWlacznie ? 1 : 0)];
    if (!c) {
        const QByteArray warunek = QByteArray("czas_odczytu ") + (odWlacznie ? ">=" : ">") + " ? and czas_odczytu " +
                                   (doWlacznie ? "<=" : "<") + " ? ";
        c = std::make_unique<CzytanieWierszy::Czytnik>(
            FArch ? "select czas_odczytu, temp, wilgotnosc from odczyty_arch where id_archiwum = ? and nr_czujnika = ? and " + warunek +
                        "order by id_archiwum, nr_czujnika, czas_odczytu"
                  : "select czas_odczytu, temp, wilgotnosc from odczyty where nr_czujnika = ? and " + warunek +
                        "order by nr_czujnika, czas_odczytu");
    }
    return *c;
}

// Returns true when the memory holds the whole period, also when nothing had to be read, and false
// when the user cancelled. Rows go through czytnik into one Porcja for each span.
bool TFWykres::uzupelnijPamiec() {
    const QVector<PamiecOdczytow::Brak> braki = pamiec_.braki(msSciany(CzasStart), msSciany(CzasKoniec));
    if (braki.isEmpty()) return true;
    // Everything is read first and only then taken in, so a cancelled or failed read leaves the
    // memory as it was.
    QVector<PamiecOdczytow::Porcja> porcje(braki.size());
    int wiersze = 0;
    int doZdarzen = WierszeMiedzyZdarzeniami;
    for (qsizetype i = 0; i < braki.size(); ++i) {
        const PamiecOdczytow::Brak& b = braki[i];
        QVariantList parametry;
        if (FArch) parametry << FNrArch;
        parametry << nr_czujnika << czasSciany(b.od) << czasSciany(b.do_);
        PamiecOdczytow::Porcja& p = porcje[i];
        const bool dokonczone = czytnik(b.odWlacznie, b.doWlacznie).czytaj(*IBTransactionlocal, parametry, [&](const WierszOdczytu& r) {
            // An empty temperature is kept as a NaN point, while a stored one of -400 or less
            // makes no temperature point at all. Humidity is held only above 0 and not equal to
            // 200: 45 is kept, 0 becomes NaN, and 200 becomes NaN with its presence told through
            // the last argument.
            const bool wTemp = r.null1 || r.v1 > -400;
            p.dodaj(r.ms, wTemp, (wTemp && !r.null1) ? r.v1 : NaN, (!r.null2 && r.v2 > 0 && r.v2 != 200) ? r.v2 : NaN,
                    !r.null2 && r.v2 == 200);
            ++wiersze;
            // The counter is shared by all spans, so several short reads together also reach the
            // next look. Cancel is tested only here and so takes effect within 8192 rows.
            if (--doZdarzen == 0) {
                doZdarzen = WierszeMiedzyZdarzeniami;
                // The chart is hidden, the statistics cleared and the buttons disabled from the first
                // time the window's events run during the read until the load ends (also while the
                // window opens, before it is shown). A read of a few rows runs none: a step then
                // repaints nothing but the chart and what it changed.
                if (!DBChart1->isHidden()) {
                    DBChart1->setVisible(false);
                    LabelMaxsrednie->clear();
                    przyciskiAktywne(false);
                }
                UstawPostep(wiersze, 0, QString());
                if (PasekPostepu()->koniec) return false;
            }
            return true;
        });
        if (!dokonczone) return false;
    }
    for (qsizetype i = 0; i < braki.size(); ++i) pamiec_.dodaj(braki[i], std::move(porcje[i]));
    return true;
}

namespace {
// The statistics of a series' values as Statystyka::dodaj gives them value by value.
Statystyka StatystykaZ(const SeriaOdczytow::Zestawienie& z) {
    Statystyka s;
    s.ile = int(z.ile);
    s.setne = double(z.setne);
    if (z.ile > 0) {
        // Joined with the starting bounds of a fresh Statystyka, not assigned, because a value
        // beyond those bounds must leave them as they are there.
        s.maks = std::max(s.maks, z.maks);
        s.min = std::min(s.min, z.min);
    }
    return s;
}
}  // namespace

// Must run before uzupelnijPamiec: the spans marked here come back from braki as time to read
// again. When the watcher answers with wszystko, the whole memory is dropped and the period is
// read from the start.
void TFWykres::sprawdzZmiany() {
    // An archive is written once, by the archiving, and never while it is shown.
    if (FArch) return;
    if (!zmiany_) zmiany_ = std::make_unique<ZmianyOdczytow::Obserwator>(nr_czujnika);
    const ZmianyOdczytow::Obserwator::Wynik w = zmiany_->sprawdz(*IBTransactionlocal);
    if (w.wszystko) {
        pamiec_.zapomnij();
        return;
    }
    // A millisecond more on each side: the log's times may be finer than the memory's.
    for (const auto& z : w.zmiany) pamiec_.zmiana(z.od - 1, z.do_ + 1);
}

// Loads the period CzasStart..CzasKoniec and draws it. The steps depend on each other: memory is
// brought up to date, filled and trimmed before ranges are taken from it; axes are set before the
// band levels are derived from them; the series are cleared before the bands append to them. It
// returns false on cancel or when the period has no temperature point, and the series then keep
// their former points.
bool TFWykres::WczytajDane() {
    // Its destructor runs on each way out, returns and exceptions alike. A load that succeeds
    // calls zakoncz itself before replot, and zrobione keeps the second call from restoring the
    // cursor twice.
    struct Koniec {
        TFWykres& o;
        bool zrobione = false;
        bool wczytane = false;
        // The load's end, also on an error: the chart shown again and painted over from then on.
        void zakoncz() {
            if (zrobione) return;
            zrobione = true;
            PasekPostepu()->hide();
            QApplication::restoreOverrideCursor();
            o.DBChart1->setVisible(true);
            o.JestDodawaniePKT = false;
            o.przyciskiAktywne(true);
        }
        ~Koniec() {
            // A load that found nothing or failed shows no statistics.
            if (!wczytane) o.LabelMaxsrednie->clear();
            zakoncz();
            // Queued, so that the dialog ends only after WczytajDane has returned and not from a
            // destructor on its stack.
            if (o.zamknijPoWczytaniu_) QMetaObject::invokeMethod(&o, [&o = o] { o.QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
        }
    };
    JestDodawaniePKT = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Koniec koniec{*this};
    // A Cancel left over from an earlier load would stop this one at its first look.
    PasekPostepu()->koniec = false;

    sprawdzZmiany();
    if (!uzupelnijPamiec()) return false;
    // Memory keeps the period and as much again on each side, at least the period opened (so undo zoom
    // reads nothing): paging on and on reads again what it comes back to, rather than holding years.
    const qint64 msOd = msSciany(CzasStart), msDo = msSciany(CzasKoniec);
    // For one day picked from a period opened at 30 days, zapas is the larger of 1 and 30 days,
    // and up to 61 days stay held.
    const qint64 zapas = std::max(msDo - msOd, msSciany(C2) - msSciany(C1));
    pamiec_.przytnij(msOd - zapas, msDo + zapas);
    // Holds references into pamiec_ and indexes of its points, so it is taken after przytnij, and
    // the memory must not change while it is in use.
    const PamiecOdczytow::Okres okres = pamiec_.okres(msOd, msDo);
    const SeriaOdczytow& temp = okres.temp;
    const SeriaOdczytow& wilg = okres.wilg;
    const qsizetype ileT = okres.t1 - okres.t0, ileW = okres.w1 - okres.w0;
    // The statistics and the value ranges from the summaries of the held readings.
    const SeriaOdczytow::Zestawienie zt = temp.zestaw(okres.t0, okres.t1);
    const SeriaOdczytow::Zestawienie zw = wilg.zestaw(okres.w0, okres.w1);
    statTemp = StatystykaZ(zt);
    statWilg = StatystykaZ(zw);
    // The value ranges take the values alone (a counter may lie beyond the statistics' bounds).
    constexpr double Inf = std::numeric_limits<double>::infinity();
    double mint = zt.ile > 0 ? zt.min : Inf, maxt = zt.ile > 0 ? zt.maks : -Inf;
    double minw = zw.ile > 0 ? zw.min : Inf, maxw = zw.ile > 0 ? zw.maks : -Inf;
    // A stored 200 is not drawn, but it widens the humidity axis.
    if (okres.jest200) {
        minw = std::min(minw, 200.0);
        maxw = std::max(maxw, 200.0);
    }
    const bool saT = statTemp.ile > 0, saW = statWilg.ile > 0 || okres.jest200;
    // Counts points, also the empty ones, so a period whose temperatures are all NaN is still
    // drawn, while humidity alone is not enough.
    if (ileT == 0) {
        zakresyPrzyOtwarciu_ = false;
        return false;
    }
    if (zakresyPrzyOtwarciu_) {
        // Value ranges: the readings widened by the limits (humidity limits only when that alarm is on).
        zakresyPrzyOtwarciu_ = false;
        // Still infinite here when there were no values; the limits and margins need a finite
        // start.
        if (!saT) mint = maxt = 0;
        if (!saW) minw = maxw = 0;
        if (minw < 0) minw = 50;
        mint = std::min(mint, ALARM_T_MIN);
        maxt = std::max(maxt, ALARM_T_MAX);
        if (alarmHAktywny) {
            minw = std::min(minw, ALARM_H_MIN);
            maxw = std::max(maxw, ALARM_H_MAX);
        }
        // Temperatures of 4 to 8 with limits 2 and 10 give 1 to 11, and a fifth of that height on
        // top makes 13. Humidity is treated alike, but its axis never starts below 0.
        tmin = mint - 1;
        tmax = maxt + 1;
        hmin = minw - 1;
        hmax = maxw + 1;
        if (tmin > tmax) tmin = tmax - 1;
        if (hmin > hmax) hmin = hmax - 1;
        tmax += 0.2 * (tmax - tmin);
        hmax += 0.2 * (hmax - hmin);
        if (hmin < 0) hmin = 0;
        // Type 31 is the door: a fixed range leaves half a unit around the levels 0 and 1, and
        // steps hold each state until the next reading.
        if (typ_czujnika == 31) {
            tmax = 1.5;
            tmin = -0.5;
            seria(0)->setLineStyle(QCPGraph::lsStepLeft);
        }
        ustawOs(true, tmin, tmax);
        ustawOs(false, hmin, hmax);
        ustawCzasOsi();
    }
    // Emptied as a whole, since wczytajPasma appends to its series and would otherwise add to the
    // bands of the last period.
    for (QCPGraph* g : serie_) g->data()->clear();
    wilgotnoscDostepna_ = ileW > 0;
    // A sensor without humidity shows no humidity axis, not an empty one.
    DBChart1->yAxis2->setVisible(wilgotnoscDostepna_);
    CheckBox5->setEnabled(wilgotnoscDostepna_);
    Label12->setEnabled(wilgotnoscDostepna_);
    if (!wilgotnoscDostepna_ && CheckBox5->isChecked()) {
        CheckBox5->setChecked(false);
        CheckBox4->setChecked(true);
    }

    const int w = szerokoscEkranu();
    auto wstaw = [](QCPGraph* g, const QVector<Punkt>& punkty) {
        QVector<double> x, y;
        x.reserve(punkty.size());
        y.reserve(punkty.size());
        for (const Punkt& p : punkty) {
            x.append(xOsi(p.ms));
            y.append(p.v);
        }
        g->setData(x, y, true);
    };
    const int r = Wspolczynnik(ileT, w);
    const QVector<Punkt> punktyT = temp.przerzedz(okres.t0, okres.t1, r);
    wstaw(seria(0), punktyT);
    if (r < 2) {
        // Every temperature row drawn: every humidity stored with a row too.
        wstaw(seria(1), wilg.przerzedz(okres.w0, okres.w1, Wspolczynnik(ileW, w)));
    } else {
        // Thinned: the humidity of the rows the temperature line keeps, at their times (a row without
        // humidity adds none), so the two lines show the same readings.
        QVector<Punkt> punktyW;
        punktyW.reserve(punktyT.size());
        const Punkt* h = wilg.punkty().constData();
        const qsizetype w1 = okres.w1;
        // The first humidity point at or after t, from point i on. The times come in order and the
        // readings mostly at an even pace: a guess from the mean spacing, a window widened around it
        // until it holds t, a binary search inside it (a search over the whole year would miss the
        // cache at every step).
        auto szukaj = [&](qsizetype i, qint64 t) -> qsizetype {
            if (i >= w1 || h[i].ms >= t) return i;
            // With readings each minute and t 100 minutes after h[i], rozstep is 60000 and g lies
            // 100 places on, right at t. The else branch steps back 4 to place 96, finds it
            // earlier than t, and leaves places 97..99 for the binary search, which ends at hi,
            // place 100.
            const qint64 rozstep = std::max<qint64>(1, (h[w1 - 1].ms - h[i].ms) / std::max<qsizetype>(1, w1 - 1 - i));
            const qsizetype g = std::min<qsizetype>(w1 - 1, i + std::max<qint64>(1, (t - h[i].ms) / rozstep));
            qsizetype lo = i, hi = g;  // h[lo].ms < t; the answer lies in lo + 1..hi (hi == w1: the end)
            qsizetype krok = 4;
            if (h[g].ms < t) {
                lo = g;
                for (;;) {
                    const qsizetype n = lo + krok;
                    if (n >= w1) {
                        hi = w1;
                        break;
                    }
                    if (h[n].ms >= t) {
                        hi = n;
                        break;
                    }
                    lo = n;
                    krok *= 2;
                }
            } else {
                for (;;) {
                    const qsizetype n = hi - krok;
                    if (n <= lo) break;
                    if (h[n].ms < t) {
                        lo = n;
                        break;
                    }
                    hi = n;
                    krok *= 2;
                }
            }
            // hi is left out of the search because it is already known to be at or after t, or the
            // end; it is the result when no earlier point qualifies.
            return std::lower_bound(h + lo + 1, h + hi, t, [](const Punkt& a, qint64 c) { return a.ms < c; }) - h;
        };
        qsizetype i = okres.w0;
        for (const Punkt& p : punktyT) {
            // The search goes on from the last place found and not from the one after it: a bucket
            // whose lowest and highest are one point gives its time twice, and the humidity is
            // then taken twice as well.
            i = szukaj(i, p.ms);
            if (i == w1) break;
            if (h[i].ms == p.ms) punktyW.append(h[i]);
        }
        wstaw(seria(1), punktyW);
    }
    const Punkt* pierwszy = temp.punkty().constData() + okres.t0;
    czasOtwarciaMs = typ_czujnika == 31 ? CzasOtwarcia(pierwszy, pierwszy + ileT) : 0;

    // F and L are the times of the first and last reading, which may lie inside the period asked
    // for; bands, notifications and the door's share are measured between them.
    const qint64 F = pierwszy->ms;
    const qint64 L = pierwszy[ileT - 1].ms;
    pierwszy_ = F;
    ostatni_ = L;
    // Derived from the value axis as it now stands, so it comes after the axis is set and before
    // wczytajPasma and the overlay use the levels.
    pasma = Poziomy(DBChart1->yAxis->range().lower, DBChart1->yAxis->range().upper);
    wczytajPowiadomienia(czasSciany(F), czasSciany(L));
    wczytajPasma(F, L);
    ustawTekstStatystyki(F, L);
    // One drawing of the load, with what is painted over it; the pinned read-out then goes where the
    // drawing put its sample.
    koniec.wczytane = true;
    // Has to come before replot: with JestDodawaniePKT still set the overlay would return without
    // painting.
    koniec.zakoncz();
    DBChart1->replot();
    polozSpinacz();
    return true;
}

void TFWykres::ustawCzasOsi() { DBChart1->xAxis->setRange(xOsi(msSciany(CzasStart)), xOsi(msSciany(CzasKoniec))); }

// Only rows of status 2 or 5 are taken; the overlay paints 5 red and the other yellow. The list is
// emptied first, since it is filled by appending.
void TFWykres::wczytajPowiadomienia(const QDateTime& F, const QDateTime& L) {
    memwyslane.clear();
    ZapytanieBazy& q = zapytanie(QStringLiteral("select data, poziom, status from REJESTR_POW where nr_czujnika = :NR "
                                                        "and (status = 2 or status = 5) and data between :D1 and :D2"));
    q.ustawParametr(QStringLiteral("NR"), nr_czujnika);
    q.ustawParametr(QStringLiteral("D1"), F);
    q.ustawParametr(QStringLiteral("D2"), L);
    for (q.otworz(); !q.eof(); q.nastepny()) memwyslane.append({q.polaCzasu(0), q.pole(1).toInt(), q.pole(2).toInt()});
}

// Tells whether an alarm begun at czas outlasted opoz minutes, by comparing the end of the delay
// with the first later row in which the column is 0. An alarm at 10:00 with a delay of 15 minutes
// ends its delay at 10:15: cleared at 10:10 or exactly 10:15 it gives false, cleared at 10:20
// true. One not yet cleared is measured against the present time.
bool TFWykres::AlarmTrwalDlugo(const QString& pole, int opoz, int nr_czuj, const QDateTime& czas) {
    // The column comes from this window only; anything else is refused rather than put into the text.
    const QString kolumna = pole.toUpper();
    if (kolumna != QLatin1String("TEMP") && kolumna != QLatin1String("WILGOTNOSC")) return false;
    ZapytanieBazy& q = zapytanie(QStringLiteral("select first 1 CZAS_ALARMU from ALARMY where nr_czujnika = :nr and %1 = 0 "
                                                        "and CZAS_ALARMU > :CZAS order by nr_czujnika, CZAS_ALARMU")
                                             .arg(kolumna));
    q.ustawParametr(QStringLiteral("nr"), nr_czuj);
    // Rows within two seconds after the alarm are passed over, so a 0 stored in that time does not
    // count as its end.
    q.ustawParametr(QStringLiteral("CZAS"), czas.addSecs(2));
    q.otworz();
    // Widened before the multiplication; in int it would overflow beyond 35791 minutes.
    const qint64 koniecAlarmu = msSciany(czas) + qint64(opoz) * 60000;
    if (!q.eof() && !CzasPusty(q.polaCzasu(0))) return koniecAlarmu < msSciany(q.polaCzasu(0));
    return koniecAlarmu < msSciany(Zegar::teraz());
}

// For an archive it asks three sources in turn and stops at the first that covers czas: the
// switch-off set on the sensor, the log of planned switch-offs, and the weekly plans of the
// sensor's groups.
bool TFWykres::WylaczenieAlarmow(const QDateTime& czas) {
    if (!FArch) return DMbazy->SprawdzPlanowaneWylaczeniaCzuj(nr_czujnika, czas);
    // The same check without the log entry the live check writes: an archive is only read.
    try {
        ZapytanieBazy& w = zapytanie(QStringLiteral("select WYLACZENIE_START, WYLACZENIE_KONIEC from czujniki where nr_czujnika = :nr"));
        w.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        w.otworz();
        if (!w.eof()) {
            const QDateTime s = w.pole(0).toDateTime(), k = w.pole(1).toDateTime();
            if (s.isValid() && k.isValid() && s <= czas && czas <= k) return true;
        }
        ZapytanieBazy& log = zapytanie(QStringLiteral("select first 1 NR_CZUJNIKA from WYLACZENIA_PLAN_LOG where NR_CZUJNIKA = :nr "
                                                              "and DATAS <= :c1 and DATAE >= :c2"));
        log.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        log.ustawParametr(QStringLiteral("c1"), czas);
        log.ustawParametr(QStringLiteral("c2"), czas);
        log.otworz();
        if (!log.eof()) return true;
        // Days count from 0 for Monday, as in wczytajPasma, which adds dziens days to a Monday.
        const int d = czas.date().dayOfWeek() - 1;
        ZapytanieBazy& plan = zapytanie(QStringLiteral("select w.dziens, w.dziene, w.datas, w.datae from plan_wyl_al w, czujnikiwgrupie cg "
                                                               "where cg.nr_czujnika = :nr and w.aktywny = 1 and w.id_grupy = cg.nr_grupy "
                                                               "and :d1 >= w.dziens and :d2 <= w.dziene"));
        plan.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        plan.ustawParametr(QStringLiteral("d1"), d);
        plan.ustawParametr(QStringLiteral("d2"), d);
        for (plan.otworz(); !plan.eof(); plan.nastepny()) {
            bool obejmuje = true;
            // Hours bind only on the first and last day of a plan. For Monday 22:00 to Wednesday
            // 06:00, Monday 21:00 is outside, the whole of Tuesday inside, and Wednesday 07:00
            // outside.
            if (d == plan.pole(0).toInt() && czas.time() < plan.pole(2).toDateTime().time()) obejmuje = false;
            if (d == plan.pole(1).toInt() && czas.time() > plan.pole(3).toDateTime().time()) obejmuje = false;
            if (obejmuje) return true;
        }
    } catch (const BladBazy&) {
    }
    return false;
}

// Draws two step lines between F and L, series 4 for switch-offs and series 5 for alarms. Each
// gets a point with its state at F, points where the state changes, and a closing point at L. The
// switch-off points come from two queries and not in time order; QCustomPlot's addData puts each
// in its place.
void TFWykres::wczytajPasma(qint64 F, qint64 L) {
    const QDateTime tF = czasSciany(F), tL = czasSciany(L);
    // Switch-off band: off level, normal level.
    const double wyl = pasma.wartosc02, norm = pasma.wartosc12;
    QCPGraph* s4 = seria(4);
    s4->addData(xOsi(F), WylaczenieAlarmow(tF) ? wyl : norm);
    {
        ZapytanieBazy& q = zapytanie(QStringLiteral("select w.dziens, w.dziene, w.datas, w.datae from plan_wyl_al w, czujnikiwgrupie cg "
                                                            "where cg.nr_czujnika = :CZUJ and w.aktywny = 1 and w.id_grupy = cg.nr_grupy"));
        q.ustawParametr(QStringLiteral("CZUJ"), nr_czujnika);
        // The week of the period's start, so that a plan begun earlier in that week than the first
        // reading still gives its end point.
        const QDate poniedzialek = CzasStart.date().addDays(1 - CzasStart.date().dayOfWeek());
        const qint64 W = msSciany(QDateTime(poniedzialek, QTime(0, 0)));
        for (q.otworz(); !q.eof(); q.nastepny()) {
            qint64 a = W + q.pole(0).toLongLong() * 86400000 + q.pole(2).toDateTime().time().msecsSinceStartOfDay();
            qint64 b = W + q.pole(1).toLongLong() * 86400000 + q.pole(3).toDateTime().time().msecsSinceStartOfDay();
            // One pass a week. A start at or before F adds no point, since the point at F already
            // shows the state there, and an end past L is drawn at L. The steps are wall-clock
            // milliseconds, so seven days keep the same hour across a clock change.
            while (L > a) {
                if (L < b) b = L;
                if (a > F) s4->addData(xOsi(a), wyl);
                if (b > F) s4->addData(xOsi(b), norm);
                a += 7 * 86400000LL;
                b += 7 * 86400000LL;
            }
        }
    }
    {
        // Finds switch-offs that start or end between F and L. One that spans the whole of it has
        // no change to add and is left to the state points at both ends.
        ZapytanieBazy& q = zapytanie(QStringLiteral("select DATAS, DATAE from WYLACZENIA_PLAN_LOG where NR_CZUJNIKA = :NR and "
                                                            "((DATAS >= :DATAS and DATAS <= :DATAE) or (DATAE >= :DATAS1 and DATAE <= :DATAE1))"));
        q.ustawParametr(QStringLiteral("NR"), nr_czujnika);
        q.ustawParametr(QStringLiteral("DATAS"), tF);
        q.ustawParametr(QStringLiteral("DATAS1"), tF);
        q.ustawParametr(QStringLiteral("DATAE"), tL);
        q.ustawParametr(QStringLiteral("DATAE1"), tL);
        for (q.otworz(); !q.eof(); q.nastepny()) {
            const qint64 s = msSciany(q.polaCzasu(0));
            if (s > F) s4->addData(xOsi(s), wyl);
            if (!q.pole(1).isNull()) {
                const qint64 e = msSciany(q.polaCzasu(1));
                if (L > e) s4->addData(xOsi(e), norm);
            }
        }
    }
    s4->addData(xOsi(L), WylaczenieAlarmow(tL) ? wyl : norm);

    // Alarm band: alarm level, no-alarm level; the state before the period, then each change.
    QCPGraph* s5 = seria(5);
    const double al = pasma.wartoAl, brak = pasma.brakAlarmu;
    const QString tab = tabela("alarmy", "alarmy_arch");
    const QString arch = FArch ? QStringLiteral("id_archiwum = :arch and ") : QString();
    const QString porzadek = FArch ? QStringLiteral("id_archiwum desc, nr_czujnika desc, czas_alarmu desc") : QStringLiteral("nr_czujnika desc, czas_alarmu desc");
    // The newest row before F carries the state into the period; with no such row the band starts
    // at the no-alarm level.
    ZapytanieBazy& przed = zapytanie(QStringLiteral("select first 1 czas_alarmu, temp, wilgotnosc from %1 where %2nr_czujnika = :nr "
                                                            "and czas_alarmu < :od order by %3")
                                                 .arg(tab, arch, porzadek));
    przed.ustawParametr(QStringLiteral("nr"), nr_czujnika);
    if (FArch) przed.ustawParametr(QStringLiteral("arch"), FNrArch);
    przed.ustawParametr(QStringLiteral("od"), tF);
    przed.otworz();
    double poziom = brak;
    if (!przed.eof()) {
        const int t = przed.pole(1).toInt(), h = przed.pole(2).toInt();
        const QDateTime c = przed.polaCzasu(0);
        if ((t != 0 && AlarmTrwalDlugo(QStringLiteral("TEMP"), opoznienieAlarmu, nr_czujnika, c)) ||
            (h != 0 && AlarmTrwalDlugo(QStringLiteral("WILGOTNOSC"), opoznienieAlarmu, nr_czujnika, c)))
            poziom = al;
    }
    przed.zamknij();
    s5->addData(xOsi(F), poziom);
    ZapytanieBazy& q = zapytanie(QStringLiteral("select czas_alarmu, temp, wilgotnosc from %1 where %2nr_czujnika = :nr and transmisja <= 0 "
                                                        "and czas_alarmu between :od and :do order by %3")
                                             .arg(tab, arch, FArch ? QStringLiteral("id_archiwum, nr_czujnika, czas_alarmu") : QStringLiteral("nr_czujnika, czas_alarmu")));
    q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
    if (FArch) q.ustawParametr(QStringLiteral("arch"), FNrArch);
    q.ustawParametr(QStringLiteral("od"), tF);
    q.ustawParametr(QStringLiteral("do"), tL);
    QVector<std::tuple<QDateTime, int, int>> zmiany;
    // The alarm rows' stored wall-clock times: the band changes where their fields say, also in the
    // hour the clock skips in spring.
    for (q.otworz(); !q.eof(); q.nastepny()) zmiany.append({q.polaCzasu(0), q.pole(1).toInt(), q.pole(2).toInt()});
    q.zamknij();
    for (const auto& [c, t, h] : zmiany) {
        qint64 chwila = msSciany(c);
        if (t == 0 && h == 0) {
            poziom = brak;
        } else {
            const bool a = (t > 0 && AlarmTrwalDlugo(QStringLiteral("TEMP"), opoznienieAlarmu, nr_czujnika, c)) ||
                           (h > 0 && AlarmTrwalDlugo(QStringLiteral("WILGOTNOSC"), opoznienieAlarmu, nr_czujnika, c));
            poziom = a ? al : brak;
            // The band rises only when the delay has passed: a row at 10:00 with 15 minutes gives
            // a change at 10:15, while the return to normal is drawn at its own time.
            if (a) chwila += qint64(opoznienieAlarmu) * 60000;
        }
        if (L > chwila) s5->addData(xOsi(chwila), poziom);
    }
    s5->addData(xOsi(L), poziom);
}

void TFWykres::ustawTekstStatystyki(qint64 F, qint64 L) {
    QString t;
    if (typ_czujnika == 31) {
        // One reading alone spans no time, so there is no share to work out and the text stays
        // empty. Open for 6 of 60 minutes gives 10 % open and, as the rest, 90 % closed.
        if (L != F) {
            const int P = ProcentZaokraglony(double(czasOtwarciaMs) / double(L - F));
            t = QStringLiteral("Otwarcie drzwi: %1 %     Zamknięcie drzwi: %2 %").arg(P).arg(100 - P);
        }
    } else {
        using FormatWyswietlania::liczba;
        if (statTemp.maks > -10000) {
            t = QStringLiteral("Min temp: ") + liczba(statTemp.min, 1) + QStringLiteral("     Max temp: ") + liczba(statTemp.maks, 1) + QStringLiteral("     ");
            if (statTemp.ile > 0) t += QStringLiteral("Średnia temp: ") + liczba(statTemp.srednia(), 1) + QStringLiteral(" ");
        }
        if (statWilg.maks > -10000) {
            t += QStringLiteral("Min wilg: ") + liczba(statWilg.min, 0) + QStringLiteral("     Max wilg: ") + liczba(statWilg.maks, 0) + QStringLiteral("     ");
            if (statWilg.ile > 0) t += QStringLiteral("Średnia wilg: ") + liczba(statWilg.srednia(), 0) + QStringLiteral(" ");
        }
    }
    LabelMaxsrednie->setText(t);
}

// Returns true only when the window was shown and closed without a database error. Settings from
// the file are applied after the load and before the dialog runs, and stored again once it closes;
// a period without data or a database error gives a message instead and skips the storing. Only
// BladBazy is caught here.
bool PokazOknoWykresu(int nr_czujnika, int, int nrArch, const QDateTime& od, const QDateTime& do_, bool arch) {
    TFWykres okno;
    bool wynik = false;
    try {
        if (okno.Przygotuj(nr_czujnika, nrArch, od, do_, arch)) {
            okno.seria(0)->setVisible(true);
            okno.UstawSzerokosc(2);
            okno.UstawParametryZPliku();
            WykonajModalnie(okno);
            okno.ZapiszParametryDoPliku();
            wynik = true;
        } else {
            PokazInfo(QStringLiteral("Brak danych"));
        }
    } catch (const BladBazy& e) {
        PokazInfo(e.komunikat());
    }
    return wynik;
}
