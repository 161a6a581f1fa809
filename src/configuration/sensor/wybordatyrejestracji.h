#pragma once
// "Wybór daty": the moment from which the polling asks a controller again for a sensor's recordings.
// The date-range window with its first half only; a moment in the future is refused.

#include "zakresdat.h"

class TFWybor2 : public TFWybor {
    Q_OBJECT
public:
    explicit TFWybor2(QWidget* rodzic = nullptr);

    QLabel* LabelOpis;

protected:
    void Button1Click() override;
};

// True with the chosen moment (seconds dropped) on OK, false on cancel. An archive installation
// proposes the archive's start date whatever `data` holds.
bool PokazWyborDatyRejestracji(QDateTime& data);
