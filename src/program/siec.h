#pragma once
// Connects the sensor path window of the radio network to the main window's command.

void PodlaczSiec();
