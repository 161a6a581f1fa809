#pragma once
// Connects the chart windows to the running program: the lists' and the main window's chart entries
// (sensor chart, common chart, signal levels).

void PodlaczWykresy();
// Puts those entries and the charts' own table back to their defaults (the program's end, tests).
void OdlaczWykresy();
