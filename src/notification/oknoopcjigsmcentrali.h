#pragma once
// "Ustawienia powiadomień": the choice of a networked Pavona PLUS recorder (controller type 14) whose
// own alarm SMS settings are to be changed. The recorder's settings image is read from the device,
// after a running polling cycle has ended (at most 2 s of waiting), and handed to the recorder's SMS
// settings window. With one such recorder the read starts at once. The read runs on the window's
// exchange thread; a close meanwhile (Escape in the wait notice) stops it after the try in hand.

#include "oknowymiany.h"
#include "ramkaurzadzenia.h"

#include <functional>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTimer;
class TDMbazy;

class TfopcjaGSMcentrali : public OknoWymiany {
    Q_OBJECT
public:
    // iloscWatkow: the number of polling threads running now.
    TfopcjaGSMcentrali(TDMbazy& dm, std::function<int()> iloscWatkow, QWidget* rodzic = nullptr);

    // Fills the list; with exactly one recorder goes straight to the wait.
    void FormShow();
    // "Dalej >".
    void DalejClick();
    void Timer1Timer();

    QStackedWidget* Strony;   // 0 "START", 1 "PROSZECZEKAC"
    QComboBox* ListaRejestratorow;
    QLabel* LinkZamknij;
    QLabel* LinkDalej;
    QLabel* LinkZamknijCzekanie;
    QTimer* Timer1;
    int Timer1Tag = 0;
    TParamTrans t;
    uint8_t adresRs = 0;
    int nrWBazie = 0;
    // The window has been closed (by a link, or after the read; a close during the read once the read
    // has stopped).
    bool zamkniete = false;
    void done(int r) override;

private:
    bool czytajWiersz(int nr);
    void czekajNaOdczyt();
    void odczyt();

    TDMbazy& dm_;
    std::function<int()> iloscWatkow_;
};

void PokazOpcjeGSMCentrali(TDMbazy& dm, std::function<int()> iloscWatkow, QWidget* rodzic = nullptr);
