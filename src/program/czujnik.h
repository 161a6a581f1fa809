#pragma once
// Connects the sensor configuration dialog to the main window's commands and the sensor list.

void PodlaczKonfiguracjeCzujnika();
