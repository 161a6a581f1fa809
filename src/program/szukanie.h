#pragma once
// Connects the device search to the main window's search commands, its port chooser and its work
// mode.

class TFMain;

void PodlaczSzukanie(TFMain& okno);
