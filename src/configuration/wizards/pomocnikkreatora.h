#pragma once
// What the installation wizard's step files (kreatorinstalacji.cpp, kreatorinstalacjiczujniki.cpp)
// share: a nullable whole-number column and one select on the browse transaction (a write goes
// through ZapiszWBazie).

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
}  // namespace PomocKreatora
