// A settings file that is there but cannot be taken for one, met by the assembled program's start (the
// kinds of damage: tests/desktop/test_ustawieniaprogramu.cpp): an empty "ustawienia.ini", a
// "Kerrowin.ini" cut to the bookkeeping of the hourly status. The file is set aside under a new name with its bytes, one line
// in the system log and one panel entry (kept until acknowledged) say so, the start goes on with the
// defaults, and the close writes a new file beside the one set aside. A database that does not open
// after "ustawienia.ini" was set aside names that file in its box, not only the server.
#include "stanowiskoprogramu.h"

#include "awariazapisu.h"
#include "kodowanie.h"
#include "plikini.h"
#include "plikiodlozone.h"
#include "powiadomieniaokna.h"
#include "sygnalizacjaalarmow.h"

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(7, 30, 15));
const char* const Odlozony = ".uszkodzony-20260302-073015";

struct Uszkodzony {
    const char* nazwa;
    const char* plik;
    QByteArray tresc;
    const char* powod;
};

class PlikUstawienOdlozony : public StanowiskoProgramu, public ::testing::WithParamInterface<Uszkodzony> {
protected:
    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        PlikiOdlozone::odbierz();
        Zegar::ustaw(T0);
        // Kerrowin.ini as a close leaves it, with alarm e-mail on.
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszKlucze("Parametry", {{"TrybPracy", "1"}, {"WysylacPocztaAlarmy", "1"}}));
    }
    QStringList log() const {
        QFile f(plik("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
};

TEST_P(PlikUstawienOdlozony, OdlozonyPowiedzianyRazStartIdzieDalej) {
    const Uszkodzony u = GetParam();
    const QString sciezka = plik(u.plik);
    {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(u.tresc);
    }
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();

    const QString aside = sciezka + Odlozony;
    {
        QFile f(aside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << aside.toStdString();
        EXPECT_EQ(f.readAll(), u.tresc);
    }
    const QStringList l = log().filter("uszkodzony");
    ASSERT_EQ(l.size(), 1) << log().join('\n').toStdString();
    EXPECT_TRUE(l[0].contains(QString("Plik %1 uszkodzony (%2").arg(sciezka, QString::fromUtf8(u.powod)))) << l[0].toStdString();

    // The panel keeps it until a double click acknowledges it.
    SygnalizacjaAlarmow& panel = program->powiadomienia().sygnalizacja();
    int wpis = -1;
    for (int i = 0; i < panel.wpisy().size(); ++i)
        if (panel.wpisy()[i].komunikat1 == QString("Uszkodzony plik %1").arg(u.plik)) wpis = i;
    ASSERT_GE(wpis, 0);
    EXPECT_EQ(panel.wpisy()[wpis].komunikat2, QString::fromUtf8("odłożony jako %1%2").arg(u.plik, Odlozony));
    EXPECT_TRUE(panel.wpisy()[wpis].doPotwierdzenia);
    const qsizetype ile = panel.wpisy().size();
    panel.PotwierdzWpis(wpis);
    EXPECT_EQ(panel.wpisy().size(), ile - 1);

    if (QString(u.plik) == "ustawienia.ini") {
        // The database's place fell back to the defaults: the box says which file to look at.
        ASSERT_FALSE(informacje.isEmpty());
        EXPECT_TRUE(informacje.last().contains(QString::fromUtf8("Plik ustawienia.ini był uszkodzony")))
            << informacje.last().toStdString();
        return;
    }
    // The start went on with the defaults; the close writes a new file beside the one set aside.
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    EXPECT_FALSE(o.BazaNieOtwarta);
    o.ZapiszUstawienia();
    EXPECT_TRUE(PlikIni(sciezka).maKlucz("Parametry", "TrybPracy"));
    QFile f(aside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), u.tresc);
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, PlikUstawienOdlozony,
    ::testing::Values(Uszkodzony{"ustawienia_pusty", "ustawienia.ini", QByteArray(""), "plik jest pusty"},
                      Uszkodzony{"kerrowin_sam_status", "Kerrowin.ini", QByteArray("[Parametry]\r\nLastPingHourGSM=13\r\n"),
                                 "brak ustawień zapisywanych przy zamknięciu programu"}),
    [](const auto& i) { return std::string(i.param.nazwa); });

}  // namespace
