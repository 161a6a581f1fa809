#pragma once
// Connects the lists to the running program: the main window's menu commands that open them, the
// intake's re-query of an open sensor list and alarm list, and the polling hold around device work.

class TFMain;
class PrzepytywanieOkna;

void PodlaczListy(TFMain& okno, PrzepytywanieOkna* przepytywanie);
// Disconnects what PodlaczListy installed (the program's end, tests).
void OdlaczListy();
