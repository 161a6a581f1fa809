#pragma once
// Connects the installation and new-sensor wizards to the main window's menu commands that add a
// recorder or sensors.

class TFMain;
class PrzepytywanieOkna;

void PodlaczKreatory(TFMain& okno, PrzepytywanieOkna& przepytywanie);
