#pragma once
// "Konfiguracja" of a wired flow meter sensor: shows the sensor's 11-byte configuration record and
// sends it back built from the controls. The window stays open after each send.

#include "ramkaurzadzenia.h"

#include <QByteArray>
#include "oknoserwisowe.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

class Tfustawlicznik : public OknoSerwisowe {
    Q_OBJECT
public:
    explicit Tfustawlicznik(QWidget* rodzic = nullptr);

    // Controls from a record (bytes counted from 1 as the device sends them); a short record fills
    // what it holds.
    void UstawDane(const QByteArray& dane);
    // The record of the controls, always 11 bytes.
    QByteArray Dane() const;
    void WyslijClick();

    uint8_t adres = 0;
    TParamTrans t{};

    QDoubleSpinBox* EditPrzelicznik;
    QComboBox* ComboJednostka;
    QSpinBox* EditMianownik;
    QSpinBox* EditUsrednianie;
    QSpinBox* EditOkres;
    QComboBox* ComboMetoda;
    QComboBox* ComboTyp;
    QPushButton* ButtonWyslij;
    QPushButton* ButtonZamknij;
};

void PokazKonfiguracjeLicznika(TParamTrans t, uint8_t adres, const QByteArray& dane);
