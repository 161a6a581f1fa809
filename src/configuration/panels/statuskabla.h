#pragma once
// "Status centralki kablowej": the program version of a QVDL cable controller and the number of
// recordings it holds for each of its 32 sensors, from the answer of its register block read.

#include <QByteArray>
#include <QDialog>

class QPushButton;
class QTableWidget;

class TFstatusKabel : public QDialog {
    Q_OBJECT
public:
    explicit TFstatusKabel(QWidget* rodzic = nullptr);
    void Wypelnij(const QByteArray& odpowiedz);

    QTableWidget* StringGrid1;
    QPushButton* ButtonZamknij;
};

// odpowiedz: the whole answer of the register block read.
void PokazStatusKabla(const QByteArray& odpowiedz);
