#pragma once
// The restart mark of a database optimisation. The close that hands the database to the repair
// program for an optimisation leaves in "naprawa.ini" (section "Opcje") the user number under
// "backParam" and the moment under "backParamCzas". The repair program restarts the monitoring
// program with "U" and that number; only then, once and within a few minutes, is the user logged in
// without the login window. Any other "U" only preselects the user in the login window.

#include "konserwacja.h"

#include <QDateTime>

// False, with the system's reason in powod, when "naprawa.ini" could not be written (it then stays as
// it was).
bool ZapiszZnacznikRestartu(int nrUzytkownika, QString* powod = nullptr);
// True when the mark names this user and is still valid; otherwise false, with why in powod (the
// file could not be read, no mark was stored, it names another user, it is too old). The mark is
// removed in every case, so it serves at most one start.
bool ZuzyjZnacznikRestartu(int nrUzytkownika, QString* powod = nullptr);
