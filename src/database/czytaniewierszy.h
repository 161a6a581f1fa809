#pragma once
// Fetch of many readings straight through the Firebird client on the layer's connection and
// transaction, for the charts: times come as wall-clock milliseconds from the stored date and time of
// day, with no time-zone conversion per row (which cost more than the fetch itself for a month of
// readings of eight sensors), and values as doubles from the stored decimals, with no QVariant per
// column.

#include "polaczeniebazy.h"

#include <QByteArray>
#include <QVariantList>
#include <functional>
#include <memory>

namespace CzytanieWierszy {

struct WierszOdczytu {
    qint64 ms = 0;  // wall-clock milliseconds since 1970-01-01 00:00, no time zone
    double v1 = 0, v2 = 0;
    bool null1 = true, null2 = true;
};

// Runs a select with "?" placeholders bound to `parametry` (int or QDateTime) whose first column is a
// timestamp and whose next one or two columns are numbers; calls `naWiersz` per row until it returns
// false. Returns false when `naWiersz` stopped the fetch. Throws BladBazy.
bool CzytajWiersze(TransakcjaBazy& transakcja, const QByteArray& sql, const QVariantList& parametry,
                   const std::function<bool(const WierszOdczytu&)>& naWiersz);

// The same select prepared once on the transaction's connection and run again and again (a window
// that reads a few rows at each step pays the prepare only the first time). Ends with the connection's
// life: to be destroyed before the connection closes.
class Czytnik {
public:
    explicit Czytnik(QByteArray sql);
    ~Czytnik();
    Czytnik(const Czytnik&) = delete;
    Czytnik& operator=(const Czytnik&) = delete;
    // Prepares the statement ahead of the first read (a window does it as it opens). Throws BladBazy.
    void przygotuj(TransakcjaBazy& transakcja);
    // As CzytajWiersze, on the statement prepared by the first call.
    bool czytaj(TransakcjaBazy& transakcja, const QVariantList& parametry, const std::function<bool(const WierszOdczytu&)>& naWiersz);

private:
    struct Stan;
    QByteArray sql_;
    std::unique_ptr<Stan> stan_;
};

}  // namespace CzytanieWierszy
