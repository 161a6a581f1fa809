#pragma once
// The serial ports a device search offers: the "[Porty]" entries of "ustawienia.ini" whose device
// exists, then the ports the system reports (a USB serial adapter gets the first free COMn from 5 up,
// mapped to its /dev/serial/by-id path for this run). Names "COMn", without repeats, in that order.

#include <QStringList>

QStringList PodajPortyCOM();
