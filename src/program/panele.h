#pragma once
// Connects the controller family panels to the running program: the pump-station panel to the main
// window's command and to the reading intake, and every panel's device exchanges to the work mode
// and the polling hold.

class TFMain;

void PodlaczPanele(TFMain& okno);
