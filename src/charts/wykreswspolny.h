#pragma once
// Tfwykreswspolny: the first-channel readings of up to 36 sensors over one period in one chart, one
// coloured line per sensor with its statistics in the legend, and a box per sensor that shows or
// hides its line. Every reading is drawn (the chart library samples what it paints).

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QCPGraph;
class QCustomPlot;
class QPushButton;

class Tfwykreswspolny : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaksCzujnikow = 36;
    explicit Tfwykreswspolny(QWidget* rodzic = nullptr);

    int iloscdanych = 0;
    QDateTime data1, data2;
    QCustomPlot* DBChart1;
    QCPGraph* serie[MaksCzujnikow];
    QCheckBox* boksy[MaksCzujnikow];
    QPushButton* btnPodglad;  // hidden

    void przygotujDane(const QVector<int>& czujniki, const QStringList& nazwy);
    void CheckBox1Click(QCheckBox* boks);
};

// Draws the sensors (numbers and display names in the same order); how many is the smallest of 36,
// iloscdanych and the arrays' lengths.
void PokazWykresWspolny(const QVector<int>& czujniki, int iloscdanych, const QDateTime& data1, const QDateTime& data2,
                        const QStringList& nazwy);
