#pragma once
// The shared progress window of long operations. One window lives for the whole run (the start-up
// block creates it through PasekPostepu()). "Anuluj" only sets koniec: the long operation clears it
// before it starts, tests it between its steps and hides the window when it ends.

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

class TpasekPostepu : public QWidget {
    Q_OBJECT
public:
    explicit TpasekPostepu(QWidget* rodzic = nullptr);

    QLabel* Label1;
    QProgressBar* Gauge1;
    QToolButton* SpeedButton1;
    bool koniec = false;

private:
    void SpeedButton1Click();
};

// The one progress window, created on the first call.
TpasekPostepu* PasekPostepu();

// Gauge maximum, position (held within 0..maximum) and caption; shows the window when hidden, brings
// the stay-on-top windows back to the front and lets pending events run.
void UstawPostep(int pozycja, int maksimum, const QString& napis);
