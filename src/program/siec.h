#pragma once
// Connects the radio network windows (sensor path, schemes, route editor), the diagnostic dump and
// the calibration to the main window: its sensor path command, work mode, polling hold and desktop.

class TFMain;

void PodlaczSiec(TFMain& okno);
