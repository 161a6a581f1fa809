#pragma once
// The serial port names a device search offers (see ListaPortowCOM of portyurzadzen.h): the
// "[Porty]" entries whose device exists, then the ports the system reports, a USB serial adapter
// under the first free COMn from 5 up. Names "COMn", without repeats, in that order.

#include <QStringList>

QStringList PodajPortyCOM();
