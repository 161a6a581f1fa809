#pragma once
// Connects the notification settings windows to the running program: the main window's menu commands
// that open them, the tile command of a sensor's planned switch-off, and the entries through which the lists open the alarm areas and the group
// number-and-name dialog.

class TFMain;

void PodlaczOknaPowiadomien(TFMain& okno);
// Puts the list entries back to their stand-ins (the program's end, tests).
void OdlaczOknaPowiadomien();
