#pragma once
// TForm5: a large detail chart over a low overview chart. A selector lying over the overview's plot
// area, bounded by two splitters, chooses the stretch of the overview that the detail chart shows; a
// scroll bar mirrors the selector. Filled with 50 random points once shown; reads no database.

#include <QDialog>
#include <QTimer>

class QCustomPlot;
class QLabel;
class QScrollBar;
class QSplitter;
class QWidget;

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* rodzic = nullptr);

    QCustomPlot* Chart2;     // detail
    QCustomPlot* ChartCaly;  // overview
    QSplitter* Panel1;       // the selector: left room, Image1, Panel2
    QWidget* lewy;
    QLabel* Image1;
    QWidget* Panel2;
    QScrollBar* ScrollBar1;
    QTimer Timer1;
    int FlastWidth = 0;

    void Timer1Timer();
    void Splitter1Moved();

protected:
    void showEvent(QShowEvent* e) override;
};

void PokazFormeTestowa();
