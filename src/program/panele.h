#pragma once
// Connects the controller family panels to the running program: the pump-station panel to the main
// window's command and to the reading intake.

void PodlaczPanele();
