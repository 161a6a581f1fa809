#pragma once
// Connects the device search to the main window's search commands.

void PodlaczSzukanie();
