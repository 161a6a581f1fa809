#pragma once
// Three small windows around controllers: the non-modal warning that a controller's clock differs
// from the workstation's (with the clock set from the workstation), the chooser of wired controllers
// whose recordings are downloaded, and the sector-read speed test of a networked recorder.

#include "ramkaurzadzenia.h"
#include "watekwymiany.h"

#include <QDateTime>
#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFroznicaCzasu : public QWidget {
    Q_OBJECT
public:
    explicit TFroznicaCzasu(QWidget* rodzic = nullptr);
    ~TFroznicaCzasu() override;

    int nr_centralki = 0;
    int typ = 0;
    int adres = 0;
    TParamTrans t;
    QDateTime czas_centralki;

    QLabel* LabelCzasKomputera;
    QLabel* LabelCzasCentralki;
    QLabel* LabelNazwa;
    QPushButton* SpeedButton1;  // set the controller's clock
    QPushButton* SpeedButton2;  // the system's date settings (hidden: the program does not set the system clock)
    QPushButton* SpeedButton3;  // close
    QTimer* Timer1;

    // The clock is set beside the window; a close asked meanwhile stops it after the try under way
    // and closes the window once it has ended.
    void ZmienCzas();
    void Timer1Timer();
    // The clock is being set.
    bool UstawiaCzas() const { return wymiana_.trwa(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    WatekWymiany wymiana_{this};
    bool zamknij_ = false;
};

// The open window, or null.
TFroznicaCzasu* OtwartaRoznicaCzasu();
// Opens the window unless one is open; always false.
bool PokazRozniceCzasu(int nr_centralki, int typ, int adres, TParamTrans t, const QDateTime& czas);

class TFWyborCentralkiKablowej : public QDialog {
    Q_OBJECT
public:
    explicit TFWyborCentralkiKablowej(QWidget* rodzic = nullptr);
    QComboBox* RxDBLookupCombo1;
    QCheckBox* CheckBox1;  // Wszystkie
    QPushButton* Button1;
    QPushButton* Button2;
    void Button1Click();
};

void PokazWyborCentralkiKablowej();

class Tftestpredkosci : public QDialog {
    Q_OBJECT
public:
    explicit Tftestpredkosci(QWidget* rodzic = nullptr);
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    // Reads wanted; the run also ends after this many failed reads in a row.
    int ileOdczytow = 10000;
    int ileBledowPodRzad = 20;
    int udane = 0;
    // The reads run beside the window, the bar following them; a close asked meanwhile stops them
    // after the read under way and closes the window once they have ended.
    void Button1Click();
    bool Testuje() const { return wymiana_.trwa(); }
    void done(int wynik) override;

private:
    WatekWymiany wymiana_{this};
    bool zamknij_ = false;
    int zamkniecie_ = 0;
};

void PokazTestPredkosci();
