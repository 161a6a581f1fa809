#pragma once
// "Ustawienia alarmów w centralce": the 40 alarm entries stored in a controller, read-only, each named
// after the sensor row of that controller with the entry's sensor number where one exists.

#include "alarmycentralki.h"

#include <QByteArray>
#include <QDialog>

class QPushButton;
class QTableWidget;

class TFUstawieniaAlarmowcentr : public QDialog {
    Q_OBJECT
public:
    explicit TFUstawieniaAlarmowcentr(QWidget* rodzic = nullptr);
    void Wypelnij(const TUstawieniaAlarmowCentralki& tabela, int nrCentralki, bool calkowite);

    QTableWidget* StringGrid1;
    QPushButton* ButtonZamknij;
};

// tekst: the data of alarm pages 0 and 1 joined (520 bytes); calkowite: the integer layout of
// controller type 8.
void PokazAlarmyWCentralce(const QByteArray& tekst, int nrCentralki, bool calkowite);
