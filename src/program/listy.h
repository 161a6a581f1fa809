#pragma once
// Connects the lists to the running program: the main window's menu and desktop commands that open
// them and the group printouts, the archive window's lists, the intake's re-query of an open sensor
// list and alarm list, and the scheduler's automatic CSV reports.

class TFMain;
class PrzepytywanieOkna;

void PodlaczListy(TFMain& okno, PrzepytywanieOkna* przepytywanie);
// Disconnects what PodlaczListy installed (the program's end, tests).
void OdlaczListy();
