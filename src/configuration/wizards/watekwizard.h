#pragma once
// The installation wizard's short-lived worker: reads a recorder's serial number on one COM port
// (mode 1) or searches the network (mode 2). It runs only the device call; it touches no window and
// no database, and its result reaches the wizard by a queued signal.

#include "ramkaurzadzenia.h"
#include "rekordy.h"

#include <QStringList>
#include <QThread>
#include <atomic>

class WatekWizard : public QThread {
    Q_OBJECT
public:
    WatekWizard(int tryb, TParamTrans t, int adres, QObject* rodzic = nullptr);

    const int Ftryb;
    const int Fadresrs;
    // Read by the wizard only after `gotowe`.
    uint32_t FWynik = 0;
    QStringList memowyniki;

signals:
    void gotowe(WatekWizard* watek);

protected:
    void run() override;

private:
    TParamTrans t_;
};
