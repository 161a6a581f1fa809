#pragma once
// The remote front panel of a ZQ recorder: its two-line display, read every 250 ms, and its seven
// keys, pressed remotely; a side window shows a help picture beside the panel.

#include "komunikacja.h"
#include "watekwymiany.h"

#include <QDialog>
#include <QList>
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
    // The key goes to the recorder beside the window, after the exchange under way and the keys
    // pressed before it; the display is read after it.
    void NacisnijClick(int kod);
    void PomocClick();
    // The timer's display read is under way.
    bool CzytaEkran() const { return watek_.trwa() && klawiszWToku_ < 0; }
    // An exchange of the panel (a display read, or a key with its display read) is under way.
    bool Wymienia() const { return watek_.trwa(); }
    // Keys pressed and not yet begun.
    int CzekajaceKlawisze() const { return int(klawisze_.size()); }
    // Every way out: no further exchange, the keys not yet begun are dropped; an exchange under way
    // gives a silent recorder up.
    void done(int wynik) override;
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

private:
    void pokazEkran(const QString& t);
    // Starts an exchange beside the window: the key kod with the display read after it, or (kod -1)
    // the timer's display read.
    void uruchom(int kod);
    // The exchange beside the window ended: its display is shown, the next key or the timer follows.
    void zakonczono();

    int klawiszWToku_ = -1;  // the key of the exchange under way, -1 for the timer's read
    QList<int> klawisze_;
    int wynikEkranu_ = -1;
    QString tekstEkranu_;
    // The window is closing: no further exchange.
    bool zamykanie_ = false;
    // Every exchange runs beside the window, so that the window (and the program's main window behind
    // it) never waits for a silent recorder and its close acts at once; one exchange at a time.
    WatekWymiany watek_{this};
};

void PokazSterowanieReczne(int adres, int nr_seryjny, TParamTrans trans);
