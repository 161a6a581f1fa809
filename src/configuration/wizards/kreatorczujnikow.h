#pragma once
// The new-sensor wizard: adds wireless sensors to a registered PAVONA PLUS recorder. The user picks
// the recorder, switches the sensors on, the wizard stores a row for each sensor the database lacks
// and shows the settings of those sensors only. The sensor steps are the installation wizard's.

#include "kreatorinstalacji.h"

#include <functional>

class QComboBox;

class TfWizardCzujnikiNEW : public TFWizardNew {
    Q_OBJECT
public:
    explicit TfWizardCzujnikiNEW(QWidget* rodzic = nullptr);

    void UstawWyborCentralkiPavona();
    void WybranoCentrale();

    QComboBox* RxDBLookupCombo6;
    // Run on every close, so the desktop's tiles show the sensors' new activity.
    std::function<void()> UstawAktywnosc;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool czytajWybranaCentralke();
};

// Shows the wizard modally; true when new sensors were stored (the caller then places them).
bool PokazKreatorCzujnikow(std::function<void()> ustawAktywnosc = {});
