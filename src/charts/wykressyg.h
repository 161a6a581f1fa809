#pragma once
// The radio signal levels (SYGNALY) of one sensor over a period: the list TFlistapoziomow on the base
// list window, and the chart TFWykressyg opened from it, thinned to the screen width and reloaded at
// full detail for a zoomed span.

#include "listabazowa.h"
#include "obliczeniawykresu.h"

#include <QDateTime>
#include <QDialog>
#include <QVector>

class QCheckBox;
class QCPGraph;
class QCustomPlot;
class QLabel;

class TFlistapoziomow : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit TFlistapoziomow(QWidget* rodzic = nullptr);
    QString orginalnyNag;
    QDateTime dataod, datado;
    int nr = 0;
    void UstawOkres(const QDateTime& od, const QDateTime& do_);
    void ZmianaZakresuClick();
    void WykresClick();
};

void PokazPoziomySygnalu(int nr_czujnika, const QDateTime& od, const QDateTime& do_);

class TFWykressyg : public QDialog {
    Q_OBJECT
public:
    explicit TFWykressyg(QWidget* rodzic = nullptr);
    QCustomPlot* DBChart1;
    QCPGraph* Series1;
    QLabel* LabelCzas;
    QCheckBox* CheckBox1;
    int nr = 0;
    QDateTime CzasStart, CzasKoniec, C1, C2;
    QString nazwaCzujnika;
    // Loads CzasStart..CzasKoniec into the series (thinned to the screen width).
    void WczytajSygnaly();
    // The span of the time axis becomes the loaded period (after a zoom) and is loaded again.
    void Przybliz(double x1, double x2);
    void CofnijPrzyblizenie();
};

bool PokazWykresSygnalu(int nr_czujnika, const QDateTime& od, const QDateTime& do_);
