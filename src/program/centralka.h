#pragma once
// Connects the controller windows (configuration, list, clock difference) to the main window, the
// scheduler and the notification windows.

class TFMain;
class PrzepytywanieOkna;

void PodlaczCentralke(TFMain& okno, PrzepytywanieOkna& przepytywanie);
