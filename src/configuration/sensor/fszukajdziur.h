#pragma once
// "Szukanie dziur": lists the readings of a sensor after which its next reading came later than a
// given number of minutes.

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class Tfszukajdziur : public QDialog {
    Q_OBJECT
public:
    explicit Tfszukajdziur(QWidget* rodzic = nullptr);
    void SzukajClick();

    int FNumer = 0;

    QDateTimeEdit* DataOd;
    QSpinBox* EditOdstep;
    QPushButton* ButtonSzukaj;
    QTableWidget* Siatka;
    QPushButton* ButtonZamknij;
};

void PokazSzukanieDziur(int nr_czujnika);
