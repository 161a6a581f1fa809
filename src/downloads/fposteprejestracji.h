#pragma once
// "Postęp ściągania rejestracji": how far the recorded pages of one sensor are in the database: up
// to which date the device holds recordings and from which to which date the database was filled
// from them. It only reads, every 5 seconds, through the main connection's read-committed browse
// transaction, so each refresh shows what the polling thread has committed by then.

#include <QDateTime>
#include <QDialog>

class PolaczenieBazy;
class QAction;
class QLabel;
class QPushButton;
class QTimer;

// Sensor types the window is offered for.
bool TypZPostepemRejestracji(int typ);

class TFPostepRejestracje : public QDialog {
    Q_OBJECT
public:
    // nrWCentr: the key of the sensor's pages in STRONY (kluczstron.h).
    TFPostepRejestracje(PolaczenieBazy& baza, int nr_czujnika, qint64 nrWCentr, int typ, QWidget* rodzic = nullptr);

    void UzupelnijDane();

    int nr_czujnika;
    qint64 nrWCentr;
    int typ;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QPushButton* BitBtn1;
    QTimer* Timer1;
    QAction* Action1;  // F1: help

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Timer1Timer();
    PolaczenieBazy& baza_;
};

// Creates the window for the sensor, shows it modally and frees it. The caption names the sensor's
// position (or its controller for controller pages).
void PokazOknoPostepu(PolaczenieBazy& baza, int nr_czujnika, qint64 nrWCentr, int typ);
// The main window's command: reads the sensor's row and opens the window for the types that keep
// pages, with the key its pages are stored under: the sensor's own key of controller and position
// for radio, ZigBit and networked-recorder sensors, so that the window shows this sensor's pages
// and not those of a sensor at the same position of another controller.
void PokazPosteprejestracji(PolaczenieBazy& baza, int nr_czujnika);
