/*
 * Draws the readings of up to 36 sensors as lines in one chart, with a check box for each. The
 * constructor creates all the slots in advance: slot i is the graph serie[i], the box boksy[i] and
 * colour i. PokazWykresWspolny sets the count and the period, and przygotujDane then gives the
 * first iloscdanych slots to sensors and loads their readings. After that a click on a box only
 * shows or hides its line, without going to the database.
 */
#include "wykreswspolny.h"

#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "naglowkiwydruku.h"
#include "obliczeniawykresu.h"
#include "odczytyklienta.h"
#include "oknopostepu.h"
#include "osiewykresu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <algorithm>
#include <qcustomplot.h>

using namespace Wykresy;

namespace {
// Colours of the 36 lines as Windows colour numbers (blue in the high byte).
constexpr unsigned KoloryWindows[Tfwykreswspolny::MaksCzujnikow] = {
    0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 16384,    0x808080, 0xFF00FF, 0x808000, 0x800000, 0x000080, 0x00FF00, 0x008080,
    0x800080, 0xFFFF00, 0x000000, 8421440,  0xFF00FF, 0x008000, 4210816,  12615935, 33023,    7134126,  7468243,  8087330,
    1190253,  9182614,  6049078,  8552960,  22704,    16735838, 16724889, 11097087, 1572863,  12517376, 1138687,  1776411};

}  // namespace

Tfwykreswspolny::Tfwykreswspolny(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Wykres"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* uklad = new QVBoxLayout(this);
    DBChart1 = new QCustomPlot(this);
    DBChart1->setBackground(Qt::white);
    DBChart1->plotLayout()->insertRow(0);
    QFont tytul(QStringLiteral("Arial"));
    tytul.setPixelSize(13);
    tytul.setBold(true);
    DBChart1->plotLayout()->addElement(0, 0, new QCPTextElement(DBChart1, QString(), tytul));
    DBChart1->legend->setVisible(true);
    UstawOsieOdczytow(*DBChart1);
    // The wheel does not zoom; a drawn rectangle does, and the plot handles that itself. Zooming
    // changes only the axes, as the readings are already loaded in full.
    DBChart1->setInteraction(QCP::iRangeZoom, false);
    DBChart1->setSelectionRectMode(QCP::srmZoom);
    UstawRysowanieLinii(*DBChart1);
    uklad->addWidget(DBChart1, 1);

    // The bottom panel: the boxes at their fixed places in a strip that scrolls sideways when the
    // window is narrower than their six columns, and "Zamknij" at the panel's right edge.
    auto* dol = new QWidget(this);
    dol->setFixedHeight(136);
    dol->setAutoFillBackground(true);
    QPalette p = dol->palette();
    p.setColor(QPalette::Window, Qt::white);
    dol->setPalette(p);
    auto* ukladDolu = new QHBoxLayout(dol);
    ukladDolu->setContentsMargins(0, 0, 8, 8);
    auto* przewijanie = new QScrollArea(dol);
    przewijanie->setFrameShape(QFrame::NoFrame);
    przewijanie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijanie->setWidgetResizable(false);
    przewijanie->setPalette(p);
    przewijanie->viewport()->setAutoFillBackground(false);
    auto* pole = new QWidget;
    pole->setAutoFillBackground(false);
    // Left edges of the six columns, each holding six boxes. The strip is 992 + 185 + 8 = 1185
    // wide and 4 + 96 + 4 = 104 high.
    const int kolumny[6] = {8, 208, 400, 600, 800, 992};
    pole->resize(kolumny[5] + 185 + 8, 4 + 16 * 6 + 4);
    for (int i = 0; i < MaksCzujnikow; ++i) {
        serie[i] = DBChart1->addGraph();
        serie[i]->setPen(QPen(KolorWindows(KoloryWindows[i]), 2));
        serie[i]->setAdaptiveSampling(true);
        serie[i]->setVisible(false);
        serie[i]->removeFromLegend();
        boksy[i] = new QCheckBox(pole);
        // Slots run down a column first: i = 7 gives column 1 and row 1, so the box is at x = 208,
        // y = 20.
        boksy[i]->setGeometry(kolumny[i / 6], 4 + 16 * (i % 6), 185, 16);
        boksy[i]->setProperty("tag", i);
        boksy[i]->hide();
        // Connected to clicked, so that setChecked(true) in przygotujDane does not redraw the
        // chart for each sensor.
        connect(boksy[i], &QCheckBox::clicked, this, [this, i] { CheckBox1Click(boksy[i]); });
    }
    przewijanie->setWidget(pole);
    ukladDolu->addWidget(przewijanie, 1);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), dol);
    btnPodglad = new QPushButton(QStringLiteral("Podgląd wydruku"), dol);
    btnPodglad->hide();
    ukladDolu->addWidget(zamknij, 0, Qt::AlignBottom);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    uklad->addWidget(dol);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The slot is read from the box's tag property. The line and its legend entry change together, so
// the legend lists only lines that are shown.
void Tfwykreswspolny::CheckBox1Click(QCheckBox* boks) {
    const int i = boks->property("tag").toInt();
    if (i < 0 || i >= MaksCzujnikow) return;
    serie[i]->setVisible(boks->isChecked());
    if (boks->isChecked())
        serie[i]->addToLegend();
    else
        serie[i]->removeFromLegend();
    DBChart1->replot();
}

// Hides all slots first, so nothing from an earlier call remains in slots the new list does not
// reach. iloscdanych, data1 and data2 must already be set.
void Tfwykreswspolny::przygotujDane(const QVector<int>& czujniki, const QStringList& nazwy) {
    // The destructor hides the progress window on each way out, also when a query throws BladBazy.
    struct Koniec {
        ~Koniec() { PasekPostepu()->hide(); }
    } koniec;
    for (int i = 0; i < MaksCzujnikow; ++i) {
        serie[i]->setVisible(false);
        serie[i]->removeFromLegend();
        boksy[i]->hide();
        boksy[i]->setProperty("tag", i);
    }
    // Starting values for the search of the common range, to be replaced by the first sensor with
    // readings whose values lie between them.
    double maksWszystkich = -1000, minWszystkich = 1000;
    DBChart1->xAxis->setRange(xOsi(msSciany(data1)), xOsi(msSciany(data2)));
    // Cut to the shortest of the limits, so the loop stays inside the slots and both lists: 40
    // requested with 40 numbers and 38 names gives 36. The member itself is overwritten.
    iloscdanych = std::min({iloscdanych, MaksCzujnikow, int(czujniki.size()), int(nazwy.size())});
    TransakcjaBazy& t = DMbazy->IBTransactionBrowse();
    // Created once and run again for each sensor with a new number; it is closed before the
    // parameter changes.
    ZapytanieBazy qtmp(t, QStringLiteral("select typ_czujnika from czujniki where nr_czujnika = :nr"));
    // One sensor's readings in time order, along its key.
    for (int i = 0; i < iloscdanych; ++i) {
        UstawPostep(i, iloscdanych, QString::number(iloscdanych));
        QCPGraph* g = serie[i];
        g->setVisible(true);
        g->setName(nazwy[i]);
        g->addToLegend();
        // A name longer than the box is shortened to fit; the whole name is the box's tip.
        QStyleOptionButton opcje;
        opcje.initFrom(boksy[i]);
        const int miejsce = boksy[i]->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcje, boksy[i]).width();
        boksy[i]->setText(boksy[i]->fontMetrics().elidedText(nazwy[i], Qt::ElideRight, miejsce));
        boksy[i]->setToolTip(nazwy[i]);
        boksy[i]->setChecked(true);
        boksy[i]->show();
        qtmp.zamknij();
        qtmp.ustawParametr(QStringLiteral("nr"), czujniki[i]);
        qtmp.otworz();
        // A sensor not found in czujniki gets type 0 and is handled like an ordinary one.
        const int typ = qtmp.eof() ? 0 : qtmp.pole(0).toInt();
        qtmp.zamknij();
        QVector<double> x, y;
        QVector<Punkt> probki;
        Statystyka stat;
        // One sensor's readings in time order, along its key.
        CzytajWiersze(t, QByteArrayLiteral("select czas_odczytu, temp from odczyty where nr_czujnika = ? and temp > -400 "
                                           "and czas_odczytu between ? and ? order by nr_czujnika, czas_odczytu"),
                      {czujniki[i], data1, data2}, [&](const WierszOdczytu& r) {
                          const double v = r.v1;
                          stat.dodaj(v);
                          // Only type 31 needs the single samples, for its share of open time; the
                          // others get by with the running statistics.
                          if (typ == 31) probki.append({r.ms, v});
                          x.append(xOsi(r.ms));
                          y.append(v);
                          return true;
                      });
        // True says the times are already in ascending order, which the query's order by provides.
        g->setData(x, y, true);
        // A sensor without readings must not feed the starting values of its statistics into the
        // common range.
        if (!x.isEmpty()) {
            maksWszystkich = std::max(maksWszystkich, stat.maks);
            minWszystkich = std::min(minWszystkich, stat.min);
        }
        QString tytul = nazwy[i];
        if (typ == 31) {
            // At least two samples with different times are needed, otherwise the division would
            // be by zero. With 900000 ms open out of 3600000 the ratio is 0.25.
            if (probki.size() > 1 && probki.first().ms != probki.last().ms)
                tytul += QStringLiteral(" ON: ") +
                         QString::number(ProcentZaokraglony(double(CzasOtwarcia(probki)) / double(probki.last().ms - probki.first().ms))) +
                         QStringLiteral(" %");
        } else if (stat.maks > -10000) {
            using FormatWyswietlania::liczba;
            tytul += QStringLiteral(" Max: ") + liczba(stat.maks, 1) + QStringLiteral(" Min: ") + liczba(stat.min, 1) + QStringLiteral("  ");
            if (stat.ile > 0) tytul += QStringLiteral("Avg: ") + liczba(stat.srednia(), 1) + QStringLiteral(" ");
        }
        // Replaces the plain name given above, so the legend also carries the figures. The box and
        // its tip keep the name alone.
        g->setName(tytul);
    }
    // Happens when no sensor had readings: 1000 and -1000 are still in place, the minimum becomes
    // -1001 and the axis runs from -1003 to -998. Without it the ends would be the wrong way
    // round.
    if (minWszystkich > maksWszystkich) minWszystkich = maksWszystkich - 1;
    DBChart1->yAxis->setRange(minWszystkich - 2, maksWszystkich + 2);
    DBChart1->replot();
}

void PokazWykresWspolny(const QVector<int>& czujniki, int iloscdanych, const QDateTime& data1, const QDateTime& data2,
                        const QStringList& nazwy) {
    // Held by pointer so that a failure while the window is being built can be caught on its own,
    // apart from errors while loading.
    std::unique_ptr<Tfwykreswspolny> okno;
    try {
        okno = std::make_unique<Tfwykreswspolny>();
    } catch (const std::exception&) {
        PokazInfo(QStringLiteral("Brak zdefiniowanej drukarki lub drukarka niedostępna"));
        return;
    }
    okno->iloscdanych = iloscdanych;
    okno->data1 = data1;
    okno->data2 = data2;
    QString naglowek, stopka;
    CzytajNaglowekWydruku(naglowek, stopka);
    if (auto* tytul = qobject_cast<QCPTextElement*>(okno->DBChart1->plotLayout()->element(0, 0))) tytul->setText(naglowek);
    // A database error is reported, but the window still opens, with the sensors loaded up to that
    // point.
    try {
        okno->przygotujDane(czujniki, nazwy);
    } catch (const BladBazy& e) {
        PokazInfo(e.komunikat());
    }
    WykonajModalnie(*okno);
}
