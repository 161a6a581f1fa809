#pragma once
// The access code of the user administration program: the monitoring program passes it as the first
// argument when it starts that program, and the program starts only with it. Both read it from one
// place: "ustawienia.ini", section "Parametry", key "KodAdministracji", default "zolm".

#include <QString>

QString KodDostepuAdministracji();
