#pragma once
// The status message schedule of the mail and GSM settings windows: the check "Wysyłaj powiadomienie
// o stanie systemu" and the panel "od godziny: [0-23] co [1-24] godz.", shown only while the check is
// checked.

class QCheckBox;
class QSpinBox;
class QWidget;

// Builds the check and the panel in okno (the caller places them).
void ZbudujHarmonogramStatusu(QWidget* okno, QCheckBox*& wlacz, QWidget*& panel, QSpinBox*& odGodziny, QSpinBox*& coIle);
