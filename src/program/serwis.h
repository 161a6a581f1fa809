#pragma once
// Connects the sensor service windows to the main window: its work mode and the polling hold around
// their device exchanges.

class TFMain;
class PrzepytywanieOkna;

void PodlaczSerwis(TFMain& okno, PrzepytywanieOkna& przepytywanie);
