#pragma once
// The in-memory tables that the page and record decoders fill and the page stores read: samples
// (memDane), door changes (tAlarmDrzwi) and the channels of a KRD recorder (tab). A decoder fills the
// columns its format has; the others stay empty.

#include <QDateTime>
#include <array>
#include <optional>
#include <vector>

struct WierszDanych {
    QDateTime czas;
    double temp = 0;
    double wilg = 0;
    std::optional<int> adresrs;
    std::optional<int> jednostka;
    std::optional<int> alarm;
    std::optional<int> indeks;
};
using TabelaDanych = std::vector<WierszDanych>;

struct WierszDrzwi {
    QDateTime data;
    int drzwi = 0;  // 1 opened, 0 closed
};
using TabelaDrzwi = std::vector<WierszDrzwi>;

struct WierszKanalow {
    QDateTime czas;
    std::array<std::optional<double>, 8> kan;  // kan1 .. kan8
};
using TabelaKanalow = std::vector<WierszKanalow>;
