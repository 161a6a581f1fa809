#pragma once
// "Ustaw licznik": presets the count of a wired pulse counter sensor. The window stays open after
// each send, so a count can be sent again.

#include "ramkaurzadzenia.h"

#include <QByteArray>
#include "oknoserwisowe.h"

#include <QDialog>
#include <cstdint>

class QPushButton;
class QSpinBox;

class Tfzerujlicznik : public OknoSerwisowe {
    Q_OBJECT
public:
    explicit Tfzerujlicznik(QWidget* rodzic = nullptr);
    void WyslijClick();

    uint8_t adres = 0;
    TParamTrans t{};

    QSpinBox* EditLicznik;
    QPushButton* ButtonWyslij;
    QPushButton* ButtonZamknij;
};

// The counter state sent to the device: the count as a 32-bit number, high byte first.
QByteArray StanLicznika(uint32_t licznik);

void PokazUstawienieLicznika(TParamTrans t, uint8_t adres);
