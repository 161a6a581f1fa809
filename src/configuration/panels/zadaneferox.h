#pragma once
// "Parametry zadane": the three set-points of a FEROX regulator, one per channel, in tenths of a
// degree on the device.

#include "komunikacja.h"
#include "oknowymiany.h"

#include <QByteArray>
#include <array>

class QDoubleSpinBox;
class QPushButton;

class TFZadaneFEROX : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFZadaneFEROX(QWidget* rodzic = nullptr);
    void Wypelnij(const QByteArray& blok);
    // The 6-byte block of the three fields, high byte first each.
    QByteArray Blok() const;
    void ZapiszClick();

    TParamTrans trans{};
    int adres = 0;

    std::array<QDoubleSpinBox*, 3> Kanal{};
    QPushButton* ButtonZapisz;
    QPushButton* ButtonAnuluj;
};

void PokazZadaneFerox(const QByteArray& blok, TParamTrans trans, int adres);
