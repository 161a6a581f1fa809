#pragma once
// Connects the sensor configuration dialog to the main window's commands and the sensor list, and
// the dialog's notices to the main window.

class TFMain;

void PodlaczKonfiguracjeCzujnika(TFMain& okno);
