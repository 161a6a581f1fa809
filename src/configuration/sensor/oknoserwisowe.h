#pragma once
// What the sensor's small service windows that send one setting (the counter preset, the flow meter's
// record, the radio counter's settings) share: the "Wyślij" and "Zamknij" buttons under their
// controls, and one exchange with the device whose answer the user sees.

#include "oknowymiany.h"

#include <functional>
#include <optional>

class QBoxLayout;
class QDialog;
class QPushButton;

struct PrzyciskiWysylki {
    QPushButton* wyslij;
    QPushButton* zamknij;
};
// The two buttons in a row at the bottom of `uklad`; "Zamknij" rejects the window, "Wyślij" is the
// caller's to connect.
PrzyciskiWysylki DodajPrzyciskiWysylki(QDialog& okno, QBoxLayout& uklad);

// A service window whose exchange runs beside it (oknowymiany.h).
class OknoSerwisowe : public OknoWymiany {
public:
    using OknoWymiany::OknoWymiany;

protected:
    // One exchange (its result code, 0 when the device took it) beside the window with polling held,
    // then "OK" or "Brak komunikacji" while polling is still held. The exchange works on copies of
    // the controls' values. Nothing when the exchange is refused (network-client mode, whose box the
    // guard shows) or the window was closed meanwhile; else whether the device took it.
    std::optional<bool> WyslijZOdpowiedzia(const std::function<int()>& wymiana);
};
