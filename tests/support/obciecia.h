#pragma once
// Frames and pages cut at every length: a decoder refuses a cut while it is too short and, from the
// length it first takes, gives exactly what the whole input gives. A decoder gives its result as text
// (so that results of every kind compare alike), or nothing when it refuses the input.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using DekoderObciecia = std::function<std::optional<QString>(const QByteArray&)>;

struct PrzypadekObciecia {
    std::string opis;
    QByteArray calosc;  // the whole frame or page
    DekoderObciecia dekoduj;
};

inline void SprawdzObciecia(const std::vector<PrzypadekObciecia>& przypadki) {
    for (const PrzypadekObciecia& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const std::optional<QString> cala = p.dekoduj(p.calosc);
        ASSERT_TRUE(cala.has_value()) << "the whole input is refused";
        int od = -1;  // the shortest cut the decoder takes
        for (int n = 0; n <= p.calosc.size(); ++n) {
            SCOPED_TRACE(n);
            const std::optional<QString> w = p.dekoduj(p.calosc.left(n));
            if (od < 0 && w) od = n;
            if (od < 0) continue;
            ASSERT_TRUE(w.has_value()) << "refused although " << od << " bytes were taken";
            EXPECT_EQ(w->toStdString(), cala->toStdString()) << "a field beyond the length checked";
        }
    }
}
