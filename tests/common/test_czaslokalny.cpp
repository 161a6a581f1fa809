// Wall-clock fields made local times in Warsaw around both changes of 2026 (29 March 02:00 -> 03:00,
// 25 October 03:00 -> 02:00): the skipped hour taken forward (or to its end, for a span's edge), the
// repeated hour always its earlier occurrence whatever was converted before, the second pass and its
// end recognised, hours counted back on the wall clock, and date texts that write the fields.

#include "czaslokalny.h"
#include "formatwyswietlania.h"
#include "strefaczasu.h"
#include "zegar.h"

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
const QDate Wiosna(2026, 3, 29), Jesien(2026, 10, 25);

// A moment given as UTC fields, as a local time.
QDateTime utc(const QDate& d, const QTime& t) {
    return QDateTime::fromMSecsSinceEpoch(QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
}

struct Przypadek {
    const char* opis;
    QDate data;
    QTime pola;
    QDateTime chwila;  // the moment expected, from UTC fields
    bool wLuce;
};

TEST(CzasLokalny, FieldsBecomeOneMomentAtTheGapTheRepeatedHourAndAnOrdinaryHour) {
    StrefaCzasu strefa("Europe/Warsaw");
    const Przypadek przypadki[] = {
        {"zwykla godzina", QDate(2026, 6, 10), QTime(8, 30), utc(QDate(2026, 6, 10), QTime(6, 30)), false},
        {"zima", QDate(2026, 1, 5), QTime(23, 59, 59, 999), utc(QDate(2026, 1, 5), QTime(22, 59, 59, 999)), false},
        {"przed luka", Wiosna, QTime(1, 59, 59, 999), utc(Wiosna, QTime(0, 59, 59, 999)), false},
        {"poczatek luki", Wiosna, QTime(2, 0), utc(Wiosna, QTime(1, 0)), true},
        {"srodek luki", Wiosna, QTime(2, 30), utc(Wiosna, QTime(1, 30)), true},
        {"koniec luki", Wiosna, QTime(2, 59, 59), utc(Wiosna, QTime(1, 59, 59)), true},
        {"po luce", Wiosna, QTime(3, 0), utc(Wiosna, QTime(1, 0)), false},
        {"przed powtorzeniem", Jesien, QTime(1, 59), utc(Jesien.addDays(-1), QTime(23, 59)), false},
        {"poczatek powtorzenia", Jesien, QTime(2, 0), utc(Jesien, QTime(0, 0)), false},
        {"srodek powtorzenia", Jesien, QTime(2, 30), utc(Jesien, QTime(0, 30)), false},
        {"koniec powtorzenia", Jesien, QTime(2, 59, 59), utc(Jesien, QTime(0, 59, 59)), false},
        {"po powtorzeniu", Jesien, QTime(3, 0), utc(Jesien, QTime(2, 0)), false},
        {"dzien zerowy", QDate(1899, 12, 30), QTime(0, 0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false},
        {"przed 1970", QDate(1969, 12, 31), QTime(23, 30), utc(QDate(1969, 12, 31), QTime(22, 30)), false},
    };
    // Each conversion is made after others that push the C library's guess both ways.
    const QDateTime poprzednie[] = {QDateTime(Jesien, QTime(1, 30)), QDateTime(Jesien, QTime(3, 30)),
                                    QDateTime(Wiosna, QTime(1, 30)), QDateTime(QDate(2026, 7, 1), QTime(12, 0))};
    for (const Przypadek& p : przypadki)
        for (const QDateTime& przed : poprzednie) {
            (void)przed.toMSecsSinceEpoch();
            const QDateTime t = CzasLokalnyZPol(p.data, p.pola);
            EXPECT_TRUE(t.isValid()) << p.opis;
            EXPECT_EQ(t.toMSecsSinceEpoch(), p.chwila.toMSecsSinceEpoch()) << p.opis << " after " << przed.toString().toStdString();
            // The same fields counted in wall-clock milliseconds, as a stored timestamp gives them.
            const QDateTime zMs = CzasLokalnyZMsPol(QDateTime(p.data, p.pola, Qt::UTC).toMSecsSinceEpoch());
            EXPECT_EQ(zMs.toMSecsSinceEpoch(), p.chwila.toMSecsSinceEpoch()) << p.opis;
            EXPECT_EQ(zMs.timeSpec(), Qt::LocalTime) << p.opis;
            EXPECT_EQ(PolaWLuce(p.data, p.pola), p.wLuce) << p.opis;
            // As the edge of a span: fields in the gap name the change itself, 03:00.
            const QDateTime poLuce = CzasLokalnyPoLuce(p.data, p.pola);
            EXPECT_EQ(poLuce.toMSecsSinceEpoch(), (p.wLuce ? utc(Wiosna, QTime(1, 0)) : p.chwila).toMSecsSinceEpoch()) << p.opis;
            EXPECT_EQ(poLuce.timeSpec(), Qt::LocalTime) << p.opis;
            if (!p.wLuce) {
                EXPECT_EQ(t.date(), p.data) << p.opis;
                EXPECT_EQ(t.time(), p.pola) << p.opis;
            }
            EXPECT_FALSE(DrugiePrzejscie(t)) << p.opis;
        }
    // The same from a date-time that holds the fields, also one Qt counts invalid.
    EXPECT_EQ(CzasLokalnyZPol(QDateTime(Wiosna, QTime(2, 30))), utc(Wiosna, QTime(1, 30)));
    EXPECT_EQ(CzasLokalnyZPol(QDateTime(Jesien, QTime(2, 30))), utc(Jesien, QTime(0, 30)));
    EXPECT_FALSE(CzasLokalnyZPol(QDate(), QTime(2, 0)).isValid());
}

TEST(CzasLokalny, TheSecondPassIsRecognisedWithTheEndOfTheRepeatedHour) {
    StrefaCzasu strefa("Europe/Warsaw");
    const struct {
        QDateTime chwila;
        bool drugie;
        QDateTime koniec;
    } przypadki[] = {
        {utc(Jesien, QTime(0, 30)), false, utc(Jesien, QTime(0, 30))},  // 02:30 CEST
        {utc(Jesien, QTime(0, 59, 59)), false, utc(Jesien, QTime(0, 59, 59))},
        {utc(Jesien, QTime(1, 0)), true, utc(Jesien, QTime(2, 0))},     // 02:00 CET: the hour ends at 03:00 CET
        {utc(Jesien, QTime(1, 40, 20)), true, utc(Jesien, QTime(2, 0))},
        {utc(Jesien, QTime(1, 59, 59, 999)), true, utc(Jesien, QTime(2, 0))},
        {utc(Jesien, QTime(2, 0)), false, utc(Jesien, QTime(2, 0))},    // 03:00 CET
        {utc(Wiosna, QTime(1, 30)), false, utc(Wiosna, QTime(1, 30))},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(DrugiePrzejscie(p.chwila), p.drugie) << p.chwila.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(KoniecPowtorzonejGodziny(p.chwila), p.koniec) << p.chwila.toString(Qt::ISODateWithMs).toStdString();
    }
    EXPECT_EQ(KoniecPowtorzonejGodziny(utc(Jesien, QTime(1, 40))).time(), QTime(3, 0));
}

// A time read back from its fields: the moment written while the fields are its own; a due time with
// nothing written in memory is the first of its fields' moments not before now, else the latest.
TEST(CzasLokalny, TimesReadBackAreTheMomentWrittenOrTheFirstNotYetPast) {
    StrefaCzasu strefa("Europe/Warsaw");
    const QDateTime cest = utc(Jesien, QTime(0, 30)), cet = utc(Jesien, QTime(1, 30));  // both 02:30
    const QDateTime pola = CzasLokalnyZPol(Jesien, QTime(2, 30));
    EXPECT_EQ(PozniejszeWystapieniePol(Jesien, QTime(2, 30)), cet);
    EXPECT_EQ(PozniejszeWystapieniePol(Jesien, QTime(3, 0)), utc(Jesien, QTime(2, 0)));
    EXPECT_EQ(PozniejszeWystapieniePol(Wiosna, QTime(2, 30)), CzasLokalnyZPol(Wiosna, QTime(2, 30)));

    const struct {
        const char* opis;
        QDateTime odczytany, zapisany, wynik;
    } zapisane[] = {
        {"drugie przejscie", pola, cet, cet},
        {"pierwsze przejscie", pola, cest, cest},
        {"inne pola", pola, cet.addSecs(60), pola},
        {"nic w pamieci", pola, QDateTime(), pola},
        {"milisekundy", CzasLokalnyZPol(Jesien, QTime(2, 30, 0, 7)), cet.addMSecs(7), cet.addMSecs(7)},
        {"zwykla godzina", QDateTime(QDate(2026, 6, 1), QTime(8, 0)), QDateTime(QDate(2026, 6, 1), QTime(8, 0)),
         QDateTime(QDate(2026, 6, 1), QTime(8, 0))},
    };
    for (const auto& p : zapisane) EXPECT_EQ(OdczytanyJakoZapisany(p.odczytany, p.zapisany), p.wynik) << p.opis;

    const struct {
        const char* opis;
        QDateTime teraz, wynik;
    } terminy[] = {
        {"przed pierwszym", utc(Jesien, QTime(0, 10)), cest},
        {"w chwili pierwszego", cest, cest},
        {"miedzy nimi", utc(Jesien, QTime(1, 5)), cet},
        {"po obu", utc(Jesien, QTime(2, 30)), cet},
    };
    for (const auto& p : terminy) EXPECT_EQ(TerminZPol(pola, p.teraz), p.wynik) << p.opis;
    // Fields of one moment stay that moment, past or not.
    const QDateTime zwykly = QDateTime(QDate(2026, 6, 1), QTime(8, 0));
    EXPECT_EQ(TerminZPol(zwykly, zwykly.addDays(1)), zwykly);
    EXPECT_EQ(TerminZPol(QDateTime(Jesien, QTime(3, 5)), utc(Jesien, QTime(2, 30))), utc(Jesien, QTime(2, 5)));
}

TEST(CzasLokalny, HoursCountedBackOnTheWallClockGiveTheSameWallHour) {
    StrefaCzasu strefa("Europe/Warsaw");
    const struct {
        QDate dzien;
        int godzina, wstecz;
        QDateTime od;
    } przypadki[] = {
        {Wiosna, 6, 24, QDateTime(Wiosna.addDays(-1), QTime(6, 0))},
        {Jesien, 6, 24, QDateTime(Jesien.addDays(-1), QTime(6, 0))},
        {Wiosna.addDays(1), 2, 24, utc(Wiosna, QTime(1, 0))},  // 29.03 02:00 taken forward to 03:00
        {Jesien.addDays(1), 2, 24, utc(Jesien, QTime(0, 0))},  // 25.10 02:00, its earlier occurrence
        {Wiosna, 4, 3, QDateTime(Wiosna, QTime(1, 0))},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PrzesunNaZegarze(p.dzien, QTime(p.godzina, 0), -3600LL * p.wstecz), p.od)
            << p.dzien.toString(Qt::ISODate).toStdString() << " " << p.godzina;
}

TEST(CzasLokalny, DateTextsWriteTheWallFields) {
    StrefaCzasu strefa("Europe/Warsaw");
    FormatWyswietlania::ustawJezyk(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(FormatWyswietlania::dataCzas(QDateTime(Wiosna, QTime(2, 30))), "29.03.2026 02:30:00");
    EXPECT_EQ(FormatWyswietlania::dataCzas(QDateTime(Wiosna, QTime(2, 0))), "29.03.2026 02:00:00");
    EXPECT_EQ(FormatWyswietlania::dataCzas(utc(Jesien, QTime(1, 30))), "25.10.2026 02:30:00");  // CET
    EXPECT_EQ(FormatWyswietlania::dataCzas(utc(Jesien, QTime(0, 30))), "25.10.2026 02:30:00");  // CEST
    EXPECT_EQ(FormatWyswietlania::dataCzas(QDateTime()), "");
    FormatWyswietlania::ustawJezyk(std::nullopt);
}

TEST(CzasLokalny, DayCountsOfFilesMakeTheSameMomentsAsStoredFields) {
    StrefaCzasu strefa("Europe/Warsaw");
    EXPECT_EQ(CzasDni::zDni(CzasDni::naDni(QDateTime(Wiosna, QTime(2, 30), Qt::UTC))), utc(Wiosna, QTime(1, 30)));
    EXPECT_EQ(CzasDni::zDni(CzasDni::naDni(QDateTime(Jesien, QTime(2, 30), Qt::UTC))), utc(Jesien, QTime(0, 30)));
}
// A process started without TZ reads the system's zone once: TZ names /etc/localtime by the time
// main() runs; a TZ given, also an empty one (UTC to the C library), is left as it is. The test runs
// in a child started again from this program, which prints the TZ it found.
TEST(CzasLokalny, AProcessStartedWithoutTzNamesTheSystemZoneFileOnce) {
    const char* const dziecko = "PAVONA_DZIECKO_STREFY";
    if (qEnvironmentVariableIsSet(dziecko)) {
        const char* tz = std::getenv("TZ");
        std::printf("[TZ:%s]\n", tz ? tz : "(brak)");
        return;
    }
    const auto strefaDziecka = [dziecko](const char* tz) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TZ"));
        if (tz) env.insert(QStringLiteral("TZ"), QString::fromUtf8(tz));
        env.insert(QString::fromLatin1(dziecko), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=CzasLokalny.AProcessStartedWithoutTzNamesTheSystemZoneFileOnce")});
        if (!p.waitForFinished(120000)) return QByteArray("(no end)");
        const QByteArray wyjscie = p.readAllStandardOutput();
        const qsizetype a = wyjscie.indexOf("[TZ:"), b = wyjscie.indexOf("]\n", a);
        return a < 0 || b < 0 ? QByteArray("(no line)") : wyjscie.mid(a + 4, b - a - 4);
    };
    const bool plik = ::access("/etc/localtime", R_OK) == 0;
    EXPECT_EQ(strefaDziecka(nullptr), plik ? QByteArray(":/etc/localtime") : QByteArray("(brak)"));
    EXPECT_EQ(strefaDziecka("Europe/Warsaw"), QByteArray("Europe/Warsaw"));
    EXPECT_EQ(strefaDziecka(""), QByteArray(""));
}
}  // namespace
