#pragma once
// Connects the notification settings windows to the running program: the main window's menu commands
// that open them, the tile command of a sensor's planned switch-off, and the entries through which the
// lists open the alarm areas and the group number-and-name dialog. The assembly does it, so the
// windows' library reaches neither the main window nor its tables. The entries are hook table entries
// because the windows stand on the lists' base window, which itself reaches the main window: the main
// window's menu and tiles (OknaInnychCzesci) linking the windows would close the cycle desktop ->
// notification windows -> reports -> desktop, and the lists (UslugiList) linking them the cycle
// reports -> notification windows -> reports.

class TFMain;

void PodlaczOknaPowiadomien(TFMain& okno);
// Puts the list entries back to their stand-ins (the program's end, tests).
void OdlaczOknaPowiadomien();
