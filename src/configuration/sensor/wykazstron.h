#pragma once
// "Odczytane strony": the memory pages read from the devices under one page key, or under the keys
// of one PAVONA PLUS controller (k * 1000000 to k * 1000000 + 1000000), read only.

#include <QDialog>
#include <QtGlobal>

class QTableWidget;
class QPushButton;
class ZapytanieBazy;

class TFWykazstron : public QDialog {
    Q_OBJECT
public:
    explicit TFWykazstron(QWidget* rodzic = nullptr);
    // Fills the grid from an open query.
    void Wypelnij(ZapytanieBazy& q);

    QTableWidget* DBGrid1;
    QPushButton* ButtonZamknij;
};

void PokazWykazStron(qint64 nr_czujnika);
void PokazWykazStronZakresu(int k);
