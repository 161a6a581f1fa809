#pragma once
// The remote front panel of a ZQ recorder: its two-line display, read every 250 ms, and its seven
// keys, pressed remotely; a side window shows a help picture beside the panel.

#include "komunikacja.h"

#include <QDialog>
#include <QMap>
#include <atomic>

class QLabel;
class QPushButton;
class QScrollArea;
class QThread;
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
    // Waits for the timer's display read under way, if any, and shows what it read.
    void OdbierzEkran();
    // The timer's display read is under way.
    bool CzytaEkran() const { return watekEkranu_ != nullptr; }
    // Every way out: no further exchange; a read under way gives a silent recorder up.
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

    // The timer's display read runs beside the window, so that its close acts at once even while a
    // silent recorder is waited for; one read at a time, and a key waits for it.
    QThread* watekEkranu_ = nullptr;
    int numerOdczytu_ = 0;
    int wynikEkranu_ = -1;
    QString tekstEkranu_;
    std::atomic<bool> zamykanie_{false};
};

void PokazSterowanieReczne(int adres, int nr_seryjny, TParamTrans trans);
