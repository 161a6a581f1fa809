#pragma once
// The remote front panel of a ZQ recorder: its two-line display, read every 250 ms, and its seven
// keys, pressed remotely; a side window shows a help picture beside the panel.

#include "komunikacja.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

class TFHelpZQ : public QDialog {
    Q_OBJECT
public:
    explicit TFHelpZQ(QWidget* rodzic = nullptr);
    // Width of the help picture.
    int SzerokoscObrazka() const;

    QScrollArea* Przewijanie;
    QLabel* Obrazek;

signals:
    void zamkniete();

protected:
    void closeEvent(QCloseEvent* e) override;
};

class TFzqrecznaob : public QDialog {
    Q_OBJECT
public:
    explicit TFzqrecznaob(QWidget* rodzic = nullptr);
    ~TFzqrecznaob() override;

    void TimerTick();
    void NacisnijClick(int kod);
    void PomocClick();
    // Reads the display and shows it; a failed read leaves it as it was.
    void CzytajEkran();
    // Puts the help window beside the panel: its top at the panel's top, its left edge at the
    // panel's right edge.
    void PrzylozPomoc();

    int adres = 0;
    int nr_seryjny = 0;
    TParamTrans trans{};

    QLabel* LabelSerial;
    QLabel* Linia1;
    QLabel* Linia2;
    QMap<int, QPushButton*> Klawisze;  // by key code
    QPushButton* ButtonPomoc;
    QPushButton* ButtonZamknij;
    QTimer* Timer1;
    TFHelpZQ* FHelpZQ;

protected:
    void hideEvent(QHideEvent* e) override;
};

void PokazSterowanieReczne(int adres, int nr_seryjny, TParamTrans trans);
