#pragma once
// Alarm state of a recorded value, as the record downloads store it in ALARMY.

// 0 inside the limits, while the sensor's alarms are switched off or with the switch off; otherwise
// 2 above the lower limit (so at or above the upper one), else 1. A humidity without meaning
// (-100000, -200000) is state 0; a temperature without meaning is not.
int StanTemperatury(double v, int wlacznik, double lo, double hi, bool wylaczony);
int StanWilgotnosci(double v, int wlacznik, double lo, double hi, bool wylaczony);
