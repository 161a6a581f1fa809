#pragma once
// What the installation wizard's step files (kreatorinstalacji.cpp, kreatorinstalacjiczujniki.cpp)
// share: a nullable whole-number column, one select on the
// browse transaction and one write in its own transaction.

#include "dmbazy.h"
#include "klepsydra.h"
#include "polaczeniebazy.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace PomocKreatora {
inline int calk(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// One select on the browse transaction; the caller reads its rows.
struct Wybor {
    ZapytanieBazy q;
    Wybor(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> par = {})
        : q(DMbazy->IBTransactionBrowse(), sql) {
        for (const auto& [n, w] : par) q.ustawParametr(QLatin1String(n), w);
        q.otworz();
    }
};

inline bool zapis(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> par) {
    try {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), sql);
        for (const auto& [n, w] : par) q.ustawParametr(QLatin1String(n), w);
        return DMbazy->WykonajZapis(q);
    } catch (const BladBazy&) {
        return false;
    }
}
}  // namespace PomocKreatora
