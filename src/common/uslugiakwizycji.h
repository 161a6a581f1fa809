#pragma once
// What the retrying entry points need of the reading store and the main window, behind small hooks:
// the database layer and the main window connect them at start-up. Until then the identity store does
// nothing and no stored values can be read.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The stored last state of one sensor (table CZUJNIKI).
struct OstatnieWartosciCzujnika {
    double OSTATNIA_T = 0;
    double OSTATNIA_H = 0;
    int32_t sygnal_bateria = 0;
    QDateTime DATA_OST_ODCZ;
};

// Reads a sensor's row by its number (a bound parameter); nothing when no row matches. A database
// error is raised to the caller.
class ZrodloOstatnichWartosci {
public:
    virtual ~ZrodloOstatnichWartosci() = default;
    virtual std::optional<OstatnieWartosciCzujnika> czytaj(int32_t nr_czujnika) = 0;
};

// The main data module's reader, used by callers on the GUI thread. The polling thread passes its own
// reading store's reader instead.
void UstawZrodloOstatnichWartosciGlowne(std::shared_ptr<ZrodloOstatnichWartosci> zrodlo);
std::shared_ptr<ZrodloOstatnichWartosci> ZrodloOstatnichWartosciGlowne();

// Stores a device's identity in its sensor row (production date, firmware version, serial number,
// device number as text). GUI thread only.
using ZapisInfoCzujnika = std::function<void(int32_t nr_czujnika, const QString& data_produkcji,
                                             const QString& wersja_programu, const QString& numer_seryjny,
                                             const QString& numer)>;
void UstawZapisDoBazyInfo(ZapisInfoCzujnika zapis);
// Calls the connected routine; does nothing when none is connected.
void ZapiszDoBazyInfo(int32_t nr_czujnika, const QString& data_produkcji, const QString& wersja_programu,
                      const QString& numer_seryjny, const QString& numer);
