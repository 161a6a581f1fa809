#pragma once
// The radio controller's own settings: "Ustawienia dodatkowe" edits its set-up record and checks the
// minimums the controller needs (its refresh rate must leave a slot per repeater, its sensor time-out
// must outlast the other periods); "Dodatkowe czujniki stacjonarne" edits the list of extra stationary
// sensors kept in its memory area 3.

#include "komunikacja.h"
#include "oknowymiany.h"
#include "rekordy.h"

#include <QList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class TFSetup : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFSetup(QWidget* rodzic = nullptr);
    void Wypelnij(const TSetupRadio& s);
    // "Wyślij do centralki": checks the minimums, writes the record; true when written.
    bool WyslijClick();
    // Before the window opens: the set-up record and, after it, memory area 0 for the repeaters, read
    // beside the window; false when the record could not be read or a close was asked meanwhile.
    bool Czytaj(TSetupRadio& setup);

    int adres = 0;
    TParamTrans trans{};
    int repeatery = 0;  // repeaters counted in memory area 0
    TSetupRadio wyslany{};  // the record as written (WyslijClick true)

    QLabel* LabelNrSeryjny;
    QLabel* LabelData;
    QLabel* LabelWersja;
    QSpinBox* EditNrSieci;
    QSpinBox* EditAdres;
    QSpinBox* EditRefreshRate;
    QSpinBox* EditTimeOutSensor;
    QSpinBox* EditNumbStoredPage;
    QSpinBox* EditMaxTimeOutCom;
    QSpinBox* EditTimeOfSensor;
    QComboBox* ComboPredkosc;
    QPushButton* ButtonWyslij;
    QPushButton* ButtonAnuluj;
    QPushButton* ButtonDodatkowe;
};

class TFDodatkowySetupRadio : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFDodatkowySetupRadio(QWidget* rodzic = nullptr);
    // Rows from the answer of the area 3 read (data from byte 6).
    void Wypelnij(const QByteArray& odpowiedz);
    QList<int> numery() const;
    void DodajClick();
    void UsunClick();
    void WyslijClick();
    // Before the window opens: the list from memory area 3, read beside the window (a failed read
    // leaves it empty); false when a close was asked meanwhile.
    bool Czytaj();

    int adres = 0;
    TParamTrans trans{};

    QListWidget* Lista;
    QSpinBox* EditNowy;
    QPushButton* ButtonDodaj;
    QPushButton* ButtonUsun;
    QPushButton* ButtonWyslij;
    QPushButton* ButtonAnuluj;
};

// Repeaters listed in the answer of the area 0 read: 16-byte entries until one starting FF FF, at most 32.
int PoliczRepeatery(const QByteArray& odpowiedz);

// True after a successful write; setup.Nr_modbus is then the new bus address and setup.Predkosc the
// speed index (of the transmission parameters' list) of the chosen speed.
bool PokazSetupRadia(TSetupRadio& setup, int adres, TParamTrans trans);
void PokazDodatkoweCzujniki(int adres, TParamTrans trans);
