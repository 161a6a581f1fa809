// The time axis every chart shares: its label step widened until the labels fit, and its ticks on the
// wall clock's whole steps of the keys in any zone, with a label drawn whole where the axis has room.

#include "osczasu.h"
#include "strefaczasu.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
const QDateTime Teraz(QDate(2026, 3, 10), QTime(12, 0));
}  // namespace

// The axis labels with KrokOsiCzasu's step, or the next wider step whose labels (and 12 px between
// them) fit on the axis; a month or more apart they may be three days nearer than the step.
TEST(OsCzasu, KrokOsiCzasuPoszerzonyDoMieszczacychSieEtykiet) {
    constexpr double h = 3600, d = 86400, m = TickerCzasu::MiesiacOsi;
    const struct {
        qint64 sekundy;
        int os, etykieta;
        double krok;
    } przypadki[] = {
        {86400, 2000, 100, 2 * h},        // 12 labels of 167 px: the span's own step
        {86400, 1000, 100, 3 * h},        // every 2 h is 83 px
        {86400, 500, 100, 6 * h},         // every 3 h is 62 px
        {86400, 300, 100, 12 * h},        // every 6 h is 75 px
        {3600, 370, 100, 30 * 60},        // every 15 min is 92 px
        {86400, 0, 100, 2 * h},           // not laid out yet
        {5 * 60, 600, 100, 60},           // 120 px
        {5 * 60, 500, 100, 5 * 60},       // every minute is 100 px
        {20 * 86400, 560, 100, 7 * d},    // every 2 days is 56 px
        {200 * 86400, 2000, 100, m},      // a month, 274 px at the shortest
        {200 * 86400, 560, 100, 2 * m},   // a month is 77 px at the shortest
        {3 * 365 * 86400, 100, 100, 48 * m},  // beyond a year: years, doubled
        {30 * 86400, 359, 100, m},                 // every week is 84 px
        {7 * 86400 + 12 * 3600, 371, 100, 7 * d},  // every 2 days is 99 px
        {2 * 86400, 200, 100, 2 * d},              // every day is 100 px
        {200 * 86400, 120, 100, 12 * m},           // half a year is 108 px at the shortest; no New Year inside
    };
    for (const auto& p : przypadki) {
        const double krok = TickerCzasu::KrokOsiCzasu(Teraz, Teraz.addSecs(p.sekundy), p.os, p.etykieta);
        EXPECT_DOUBLE_EQ(krok, p.krok) << p.sekundy << " s on " << p.os << " px";
        // The ticks of that step leave a label whole on an axis wider than one, and none runs into the next.
        if (p.os <= p.etykieta) continue;
        const double od = TickerCzasu::Klucz(Teraz), do_ = od + double(p.sekundy), naPiksel = p.sekundy / double(p.os);
        const double pol = (p.etykieta / 2.0 + 1) * naPiksel;
        QVector<double> widac;
        const QVector<double> ticki = TickerCzasu::TickiOsiCzasu(od, do_, krok, od + pol, do_ - pol);
        for (double t : ticki)
            if (t >= od + pol && t <= do_ - pol) widac << t;
        EXPECT_GE(widac.size(), 1) << p.sekundy << " s on " << p.os << " px: no label whole";
        for (int i = 1; i < ticki.size(); ++i)
            EXPECT_GE((ticki[i] - ticki[i - 1]) / naPiksel, p.etykieta + 12) << p.sekundy << " s on " << p.os << " px";
    }
}

// The time axis's ticks stand on the wall clock's whole steps of the keys, whatever the zone: midnight
// for days (weeks on Mondays), the first of a month for months (quarters from January, years on New
// Year's day), whole hours also inside the hour the spring change skips. When none of them lies where
// a label is drawn whole, the steps start from the first whole month, day, hour or minute there.
TEST(OsCzasu, TickiOsiCzasuNaPelnychKrokachZegara) {
    const auto k = [](int r, int m, int d, int g = 0, int min = 0) {
        return TickerCzasu::Klucz(QDateTime(QDate(r, m, d), QTime(g, min), Qt::UTC));
    };
    constexpr double h = 3600, d = 86400, m = TickerCzasu::MiesiacOsi;
    const double bez = std::numeric_limits<double>::quiet_NaN();  // labels drawn anywhere on the axis
    const struct {
        const char* opis;
        double od, do_, krok, widacOd, widacDo;
        QVector<double> ticki;  // those within od..do_
    } przypadki[] = {
        {"summer week by days", k(2026, 7, 1), k(2026, 7, 3, 12), d, bez, bez,
         {k(2026, 7, 1), k(2026, 7, 2), k(2026, 7, 3)}},
        {"a skipped midnight", k(2018, 10, 20, 10), k(2018, 12, 20), m, bez, bez, {k(2018, 11, 1), k(2018, 12, 1)}},
        {"anchored on a skipped midnight", k(2018, 10, 20), k(2018, 11, 20), m, k(2018, 11, 3, 12), k(2018, 11, 10),
         {k(2018, 11, 4)}},
        {"weeks on Mondays", k(2026, 6, 10), k(2026, 7, 8, 12), 7 * d, bez, bez,
         {k(2026, 6, 15), k(2026, 6, 22), k(2026, 6, 29), k(2026, 7, 6)}},
        {"two days", k(2026, 10, 20, 5), k(2026, 10, 26), 2 * d, bez, bez,
         {k(2026, 10, 22), k(2026, 10, 24), k(2026, 10, 26)}},
        {"months", k(2026, 1, 10), k(2026, 4, 20), m, bez, bez, {k(2026, 2, 1), k(2026, 3, 1), k(2026, 4, 1)}},
        {"quarters from January", k(2026, 5, 1), k(2026, 11, 1), 3 * m, bez, bez, {k(2026, 7, 1), k(2026, 10, 1)}},
        {"years from the date field's minimum", k(1752, 9, 14), k(1762, 3, 10), 48 * m, bez, bez,
         {k(1754, 1, 1), k(1758, 1, 1), k(1762, 1, 1)}},
        {"hours through the spring gap", k(2026, 3, 29, 0, 30), k(2026, 3, 29, 4), h, bez, bez,
         {k(2026, 3, 29, 1), k(2026, 3, 29, 2), k(2026, 3, 29, 3), k(2026, 3, 29, 4)}},
        {"three hours", k(2026, 10, 25, 1), k(2026, 10, 25, 11), 3 * h, bez, bez,
         {k(2026, 10, 25, 3), k(2026, 10, 25, 6), k(2026, 10, 25, 9)}},
        {"quarter hours", k(2026, 7, 1, 10, 5), k(2026, 7, 1, 10, 50), 15 * 60, bez, bez,
         {k(2026, 7, 1, 10, 15), k(2026, 7, 1, 10, 30), k(2026, 7, 1, 10, 45)}},
        // The first of July under the left border, the first of August past the end.
        {"month anchored on a day", k(2026, 7, 1), k(2026, 7, 31), m, k(2026, 7, 2, 12), k(2026, 7, 29),
         {k(2026, 7, 3)}},
        {"month anchored on its first", k(2026, 6, 20), k(2026, 8, 10), 3 * m, k(2026, 6, 25), k(2026, 8, 5),
         {k(2026, 7, 1)}},
        {"week anchored on a day", k(2026, 7, 1), k(2026, 7, 8), 7 * d, k(2026, 7, 1, 10), k(2026, 7, 5, 20),
         {k(2026, 7, 2)}},
        {"day anchored on an hour", k(2026, 7, 1), k(2026, 7, 2, 6), d, k(2026, 7, 1, 10, 20), k(2026, 7, 1, 20),
         {k(2026, 7, 1, 11)}},
        {"hours anchored on a minute", k(2026, 7, 1, 10), k(2026, 7, 1, 11), 2 * h, k(2026, 7, 1, 10, 10) + 30,
         k(2026, 7, 1, 10, 40), {k(2026, 7, 1, 10, 11)}},
        // The step's own ticks where labels are drawn: no anchoring.
        {"own ticks kept", k(2026, 7, 1), k(2026, 7, 31), m, k(2026, 7, 1), k(2026, 7, 29), {k(2026, 7, 1)}},
    };
    // Also where the clock skips midnight itself (São Paulo in November 2018).
    for (const char* strefa : {"Europe/Warsaw", "Asia/Kolkata", "America/New_York", "America/Sao_Paulo"}) {
        const StrefaCzasu s(strefa);
        for (const auto& p : przypadki) {
            const double widacOd = std::isnan(p.widacOd) ? p.od : p.widacOd;
            const double widacDo = std::isnan(p.widacDo) ? p.do_ : p.widacDo;
            QVector<double> w;
            for (double t : TickerCzasu::TickiOsiCzasu(p.od, p.do_, p.krok, widacOd, widacDo))
                if (t >= p.od && t <= p.do_) w << t;
            QStringList opis;
            for (double t : w) opis << TickerCzasu::NaZegarze(t).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
            EXPECT_EQ(w, p.ticki) << p.opis << " in " << strefa << ": " << opis.join(QStringLiteral(", ")).toStdString();
        }
    }
    EXPECT_EQ(TickerCzasu::NaZegarze(k(2026, 3, 29, 2, 30)).toString(QStringLiteral("yyyy/MM/dd hh:mm")),
              QStringLiteral("2026/03/29 02:30"));
}
