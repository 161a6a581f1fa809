/*
 * Turns radio samples into reading rows on the sensor's interval grid and into alarm rows where
 * the alarm state changes. ZapisStronyRadiowej does this for a decoded page inside a transaction
 * it neither starts nor commits. ZapiszDoBazyOdczytyRejestracji decodes a raw answer itself and
 * runs in a transaction of its own through WTransakcji, calling OznaczSprawdzone after each
 * reading to keep the gap table in step. Both read the sensor's limits and interval from
 * UstawieniaZapisuRadiowego and share StanAlarmuRadiowego, so a value is judged alike on either
 * path.
 */
#include "zapisyradiowe.h"

#include "dmbazy.h"
#include "czasurzadzenia.h"
#include "zapytaniastron.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <cmath>
#include <functional>

namespace {
// Stored as the humidity when a sample carries 0 there. StanAlarmuRadiowego must not see it, since
// it would count as below the minimum.
constexpr double BrakKanalu = -200000;
constexpr double BrakOdczytu = -100000;

// Values at or below -1000 are markers, not temperatures, and pass unconverted so that later
// comparisons still recognise them. 25 becomes 77.
double Fahrenheit(int jednTemp, double t) { return jednTemp == 1 && t > -1000 ? t * 9 / 5 + 32 : t; }
}  // namespace

// Leaves u untouched when it returns false.
bool CzytajUstawieniaZapisuRadiowego(TransakcjaBazy& tr, int nr_czujnika, UstawieniaZapisuRadiowego& u) {
    ZapytanieBazy q(tr, QStringLiteral("select ALARM_T_AKTYWNY, ALARM_H_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, "
                                       "ALARM_H_MIN, ALARM_H_MAX, COILEREJESTRACJA, JEDN_TEMP from CZUJNIKI "
                                       "where nr_czujnika= :nr"));
    q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
    q.otworz();
    if (q.eof()) return false;
    auto i = [&q](const char* n) { return q.pole(QLatin1String(n)).toInt(); };
    auto d = [&q](const char* n) { return q.pole(QLatin1String(n)).toDouble(); };
    u.alarmT = i("ALARM_T_AKTYWNY");
    u.alarmH = i("ALARM_H_AKTYWNY");
    u.tMin = d("ALARM_T_MIN");
    u.tMax = d("ALARM_T_MAX");
    u.hMin = d("ALARM_H_MIN");
    u.hMax = d("ALARM_H_MAX");
    u.coIle = i("COILEREJESTRACJA");
    u.jednTemp = i("JEDN_TEMP");
    q.zamknij();
    return true;
}

int StanAlarmuRadiowego(bool aktywny, double wartosc, double min, double max) {
    if (!aktywny) return 0;
    // Both limits are exclusive. With 2 and 8, a value of 5 gives 0, exactly 2 gives 1 and exactly
    // 8 gives 2.
    if (min < wartosc && wartosc < max) return 0;
    return wartosc > min ? 2 : 1;
}

// The statements are built once and reused for each page. tr_ is a reference, so the caller's
// transaction object must outlive this one.
ZapisStronyRadiowej::ZapisStronyRadiowej(TransakcjaBazy& tr) : tr_(tr) {
    auto q = [this](const char* sql) { return std::make_unique<ZapytanieBazy>(tr_, QString::fromLatin1(sql)); };
    qDodajOdczyt_ = q(ZapytaniaStron::DodajOdczyt);
    qZapiszAlarm_ = q(ZapytaniaStron::DodajAlarmBezDrzwi);
    qPoprzedniOdczyt_ = q("select first 1 czas_odczytu from odczyty where nr_czujnika=:nr_czujnika and "
                          "czas_odczytu<:czas_odczytu order by czas_odczytu desc");
    qUsunStrone_ = q(ZapytaniaStron::UsunStrone);
    qDodajStrone_ = q(ZapytaniaStron::DodajStrone);
}

ZapisStronyRadiowej::~ZapisStronyRadiowej() = default;

// True only for a row inserted now. Zapisz relies on this to note a change for new readings and
// not for those already stored.
bool ZapisStronyRadiowej::wstaw(ZapytanieBazy& q) {
    try {
        q.wykonaj();
        return true;
    } catch (const BladBazy& b) {
        // A row the key refuses is already in the database; anything else ends the store.
        if (!JestBledemDuplikatu(b)) throw;
        return false;
    }
}

// Walks the samples once and decides two things for each: whether it falls on the recording grid,
// and whether the alarm state differs from the sample before. The samples must be in time order,
// as the first and last ones give the page row its span.
void ZapisStronyRadiowej::Zapisz(int nr, qint64 klucz, int nr_strony, const UstawieniaZapisuRadiowego& u,
                                 const TabelaDanych& probki, const std::vector<bool>& pominac) {
    // Without samples there are no front and back times for the page row, so an earlier row of
    // this page stays as it is.
    if (probki.empty()) return;
    QDateTime h0;
    bool zapisany = false;
    int licznik = 0;
    int poprzT = 0, poprzH = 0;
    for (size_t i = 0; i < probki.size(); ++i) {
        const WierszDanych& w = probki[i];
        const double T = Fahrenheit(u.jednTemp, w.temp);
        const double H = w.wilg == 0 ? BrakKanalu : w.wilg;
        if (u.coIle > 0) {
            // The grid continues from the sensor's last reading before the page, so h0 is looked
            // up once, before this page adds rows of its own.
            if (i == 0) {
                auto& q = *qPoprzedniOdczyt_;
                q.zamknij();
                q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
                q.ustawParametr(QStringLiteral("czas_odczytu"), w.czas);
                q.otworz();
                if (!q.eof()) h0 = q.pole(0).toDateTime();
                q.zamknij();
            }
            bool zapisac;
            if (!zapisany) {
                if (!h0.isValid()) {
                    zapisac = true;
                } else {
                    // Rounding to whole minutes absorbs odd seconds. With an interval of 10 and a
                    // last reading at 08:00, samples at 08:03 to 08:09 give 3 to 9 and are passed
                    // over, and 08:10 gives 10 and is stored.
                    const qint64 n = qint64(std::nearbyint(double(h0.msecsTo(w.czas)) / 60000.0));
                    zapisac = n > 0 && n % u.coIle == 0;
                }
            } else {
                // After the first stored sample the grid is counted in samples: the counter is 0
                // at a store, 1 at the next sample and reaches 10 at the tenth one after it.
                zapisac = licznik == u.coIle;
            }
            // Only the reading is held back; the sample still takes part in the alarm evaluation
            // below.
            if (i < pominac.size() && pominac[i]) zapisac = false;
            if (zapisac) {
                auto& q = *qDodajOdczyt_;
                q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
                q.ustawParametr(QStringLiteral("czas_odczytu"), w.czas);
                q.ustawParametr(QStringLiteral("temp"), T);
                q.ustawParametr(QStringLiteral("wilgotnosc"), H);
                if (wstaw(q)) ZmianyOdczytow::Zanotuj(q.transakcja(), nr, w.czas);
                zapisany = true;
                licznik = 0;
            }
            ++licznik;
        }
        const int ts = StanAlarmuRadiowego(u.alarmT > 0, T, u.tMin, u.tMax);
        // Rounded so that the markers can be compared as whole numbers; a marker is no humidity
        // and raises no alarm.
        const long hr = std::lround(H);
        const int hs = hr == long(BrakOdczytu) || hr == long(BrakKanalu)
                           ? 0
                           : StanAlarmuRadiowego(u.alarmH > 0, H, u.hMin, u.hMax);
        // One row carries both channels, so a change in either writes the state of both.
        if (ts != poprzT || hs != poprzH) {
            auto& q = *qZapiszAlarm_;
            q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
            q.ustawParametr(QStringLiteral("CZAS_ALARMU"), w.czas);
            q.ustawParametr(QStringLiteral("TEMP"), ts);
            q.ustawParametr(QStringLiteral("WILGOTNOSC"), hs);
            wstaw(q);
        }
        poprzT = ts;
        poprzH = hs;
    }
    ZapytaniaStron::ZastapStrone(*qUsunStrone_, *qDodajStrone_, klucz, nr_strony, probki.front().czas, probki.back().czas);
}

namespace {
// Gives a null value both when there is no row and when the column is null; callers tell neither
// apart and test isNull.
QVariant Pierwszy(TransakcjaBazy& tr, const char* sql, std::initializer_list<std::pair<const char*, QVariant>> p) {
    ZapytanieBazy q(tr, QString::fromLatin1(sql));
    for (const auto& [n, w] : p) q.ustawParametr(QLatin1String(n), w);
    q.otworz();
    const QVariant v = q.eof() ? QVariant() : q.pole(0);
    q.zamknij();
    return v;
}
void Wykonaj(TransakcjaBazy& tr, const char* sql, std::initializer_list<std::pair<const char*, QVariant>> p) {
    ZapytanieBazy q(tr, QString::fromLatin1(sql));
    for (const auto& [n, w] : p) q.ustawParametr(QLatin1String(n), w);
    q.wykonaj();
}
// The body in an edit transaction of its own on the connection: committed when it ends, rolled back
// when the database fails (false).
bool WTransakcji(PolaczenieBazy& baza, const std::function<void(TransakcjaBazy&)>& cialo) {
    TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Edycja);
    try {
        // Started inside the try, so a transaction that cannot start also ends in false.
        tr.start();
        cialo(tr);
        tr.commit();
        return true;
    } catch (const BladBazy&) {
        tr.wycofajPoBledzie();
        return false;
    }
}
bool WykonajBezDuplikatu(TransakcjaBazy& tr, const char* sql, std::initializer_list<std::pair<const char*, QVariant>> p) {
    try {
        Wykonaj(tr, sql, p);
        return true;
    } catch (const BladBazy& b) {
        if (!JestBledemDuplikatu(b)) throw;
        return false;
    }
}
}  // namespace

// Works in three steps around czas: opens a gap after it, closes an earlier gap it fills, then
// rewrites the gap of the reading before it. With an interval of 10 and readings at 10:00 and
// 11:00, a new one at 10:30 opens a gap at 10:30 and keeps the one at 10:00, while one at 10:10
// removes the gap at 10:00 and opens one at 10:10.
void OznaczSprawdzone(TransakcjaBazy& tr, int nr, int coIle, const QDateTime& czas) {
    // An interval of 10 gives 630000 ms, so a reading up to half a minute late still counts as the
    // next one.
    const qint64 L = qint64(coIle) * 60000 + 30000;
    const QVariant nastepny = Pierwszy(tr,
                                       "select first 1 czas_odczytu from odczyty where nr_czujnika=:nr_czujnika and "
                                       "czas_odczytu>:czas_odczytu order by czas_odczytu",
                                       {{"nr_czujnika", nr}, {"czas_odczytu", czas}});
    // A gap already recorded at this time is left alone, together with its sprawdzone value.
    if (!nastepny.isNull() && czas.msecsTo(nastepny.toDateTime()) > L)
        WykonajBezDuplikatu(tr, "insert into dziury (nr_czujnika,czas_odczytu,sprawdzone) values (:nr,:czas,0)",
                            {{"nr", nr}, {"czas", czas}});
    const QVariant dziura = Pierwszy(tr,
                                     "select first 1 czas_odczytu from dziury where nr_czujnika=:nr_czujnika and "
                                     "czas_odczytu<:czas_odczytu order by czas_odczytu desc",
                                     {{"nr_czujnika", nr}, {"czas_odczytu", czas}});
    if (!dziura.isNull() && dziura.toDateTime().msecsTo(czas) <= L)
        Wykonaj(tr, "delete from dziury where nr_czujnika = :nr and czas_odczytu = :czas",
                {{"nr", nr}, {"czas", dziura}});
    const QVariant poprzedni = Pierwszy(tr,
                                        "select first 1 czas_odczytu from odczyty where nr_czujnika=:nr_czujnika and "
                                        "czas_odczytu<:czas_odczytu order by czas_odczytu desc",
                                        {{"nr_czujnika", nr}, {"czas_odczytu", czas}});
    // The sensor's first reading has nothing before it, so no gap can end here.
    if (poprzedni.isNull()) return;
    // The mark is read before the row is deleted, so that a gap which stays open keeps it. A gap
    // recorded for the first time starts with 0.
    const QVariant s = Pierwszy(tr, "select sprawdzone from dziury where nr_czujnika=:nr and czas_odczytu=:czas",
                                {{"nr", nr}, {"czas", poprzedni}});
    Wykonaj(tr, "delete from dziury where nr_czujnika = :nr and czas_odczytu = :czas", {{"nr", nr}, {"czas", poprzedni}});
    if (poprzedni.toDateTime().msecsTo(czas) > L)
        Wykonaj(tr, "insert into dziury (nr_czujnika,czas_odczytu,sprawdzone) values (:nr,:czas,:s)",
                {{"nr", nr}, {"czas", poprzedni}, {"s", s.isNull() ? 0 : s.toInt()}});
}

bool ZapiszDoBazyOdczytyRejestracji(PolaczenieBazy& baza, const QByteArray& wyn, int nr) {
    auto b = [&wyn](int i) { return uint8_t(wyn[i]); };
    // The header bytes up to 13 are read below without further checks, so this test has to come
    // first. A malformed answer returns true because the database did not fail.
    if (wyn.size() < 14) return true;
    // Big-endian and counting the whole answer: bytes 0 and 22 stand for 22 bytes.
    if (((b(3) << 8) | b(4)) != wyn.size()) return true;
    const auto poczatek = CzasUrzadzenia::z(2000 + b(7), b(8), b(9), b(10), b(11), 0);
    if (!poczatek) return true;
    return WTransakcji(baza, [&](TransakcjaBazy& tr) {
        UstawieniaZapisuRadiowego u;
        // Without a sensor row nothing is written and the empty transaction commits, which gives
        // true.
        if (!CzytajUstawieniaZapisuRadiowego(tr, nr, u)) return;
        auto odczyt = [&](const QDateTime& czas, double t, double h) {
            if (WykonajBezDuplikatu(tr, ZapytaniaStron::DodajOdczyt,
                                    {{"nr_czujnika", nr}, {"czas_odczytu", czas}, {"temp", t}, {"wilgotnosc", h}}))
                ZmianyOdczytow::Zanotuj(tr, nr, czas);
            // Runs for a refused duplicate as well, since a reading stored earlier can still close
            // a gap.
            OznaczSprawdzone(tr, nr, u.coIle, czas);
        };
        if (b(12) == 0) {
            // No samples; the device may still mark the time.
            if (b(13) & 8) odczyt(poczatek->lokalny(), -300000, -300000);
        } else {
            // Starts full, so the first sample is stored; with an interval of 10 the next ones are
            // samples 10, 20 and so on.
            int licznik = u.coIle;
            int poprzT = 0, poprzH = 0;
            CzasUrzadzenia czas = *poczatek;
            // Three bytes a sample from byte 14, with the last two bytes of the answer left out:
            // 22 bytes hold two samples, at 14 and 17.
            for (int i = 14; i + 2 < wyn.size() - 2; i += 3) {
                const QDateTime c = czas.lokalny();
                // A signed 16-bit number of tenths, high byte first: 0x00D7 is 21.5 and 0xFFF6 is
                // -1.0.
                const double T = Fahrenheit(u.jednTemp, int16_t((b(i) << 8) | b(i + 1)) / 10.0);
                const double H = b(i + 2) == 0 ? BrakKanalu : double(b(i + 2));
                if (u.coIle > 0 && licznik == u.coIle) {
                    odczyt(c, T, H);
                    licznik = 0;
                }
                const int ts = StanAlarmuRadiowego(u.alarmT > 0, T, u.tMin, u.tMax);
                const int hs = H == BrakKanalu ? 0 : StanAlarmuRadiowego(u.alarmH > 0, H, u.hMin, u.hMax);
                if (ts != poprzT || hs != poprzH) {
                    bool zapisac = true;
                    if (ts == 0 && hs == 0) {
                        // An all-clear only after a row that was not one.
                        ZapytanieBazy q(tr, QStringLiteral("select first 1 TEMP, WILGOTNOSC, DRZWI, TRANSMISJA from alarmy "
                                                           "where nr_czujnika = :nr and czas_alarmu< :czas order by "
                                                           "czas_alarmu desc"));
                        q.ustawParametr(QStringLiteral("nr"), nr);
                        q.ustawParametr(QStringLiteral("czas"), c);
                        q.otworz();
                        // Without an earlier alarm row zapisac stays true and the all-clear is
                        // stored.
                        if (!q.eof())
                            zapisac = !(q.pole(0).toInt() == 0 && q.pole(1).toInt() == 0 && q.pole(2).toInt() == 0 &&
                                        q.pole(3).toInt() == 0);
                        q.zamknij();
                    }
                    if (zapisac)
                        WykonajBezDuplikatu(tr, ZapytaniaStron::DodajAlarmBezDrzwi,
                                            {{"NR_CZUJNIKA", nr}, {"CZAS_ALARMU", c}, {"TEMP", ts}, {"WILGOTNOSC", hs}});
                }
                poprzT = ts;
                poprzH = hs;
                // Moves on for each sample, stored or not, so that the position in the answer
                // alone gives the time.
                czas = czas.plusMinuty(1);
                ++licznik;
            }
        }
    });
}

// coIle comes from the caller here and is not read from the sensor's row.
bool OznaczSprawdzoneWBazie(PolaczenieBazy& baza, int nr, int coIle, const QDateTime& czas) {
    return WTransakcji(baza, [&](TransakcjaBazy& tr) { OznaczSprawdzone(tr, nr, coIle, czas); });
}
