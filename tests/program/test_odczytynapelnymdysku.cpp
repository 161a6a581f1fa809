// Readings the database refuses for lack of space, in the assembled program: a Firebird server on
// loopback serves the database from a small tmpfs of its own (a user and mount namespace), which the
// test fills to the last byte. The readings handed to the program's intake as the polling thread hands
// them are refused: the status bar and the notification panel say so while it lasts, the system log
// has one line at the first refusal and one when the readings are stored again, not one per poll.
#include "stanowiskoprogramu.h"

#include "awariazapisu.h"
#include "dmbazy.h"
#include "kodowanie.h"
#include "pelnydysk.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "serwerfirebird.h"
#include "sygnalizacjaalarmow.h"

#include <cerrno>
#include <cstring>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(10, 0, 0));

void wykonaj(PolaczenieBazy& b, const QString& sql) {
    ZapytanieBazy q(b.edycja(), sql);
    q.wykonaj();
    b.edycja().commit();
}

class OdczytyNaPelnymDysku : public StanowiskoProgramu {
protected:
    void SetUp() override {
        const QString brak = PelnyDysk::niedostepny();
        if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QDir().mkpath(plik("dane")));
        baza_ = plik("dane/DATAnew.gdb");
        ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(Schemat::NazwaBazyGlownej), Schemat::skryptBazyGlownej(), true, baza_));
        {
            PolaczenieBazy b;
            b.otworz(QStringLiteral("embedded:") + baza_);
            // One sensor on its own line, a reading row due every minute.
            wykonaj(b, "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, AKTYWNY, PODLDOCENTRLI, NR_CENTRALKI, "
                       "COILEREJESTRACJA, OSTATNIA_T, ALARM1, ALARM2, BLEDNY_ZAPIS) values (1, 'K', 1, 1, 0, 0, 1, -20, 0, 0, 0)");
        }
        // Room for the database and a little more; the test takes the rest.
        const qint64 rozmiar = QFileInfo(baza_).size() + 4 * 1024 * 1024;
        const QString blad = serwer_.przygotuj(plik("serwer"));
        ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
        serwer_.naTmpfs(plik("dane"), rozmiar);
        const QString start = serwer_.uruchom();
        ASSERT_TRUE(start.isEmpty()) << start.toStdString();
    }
    void TearDown() override {
        StanowiskoProgramu::TearDown();
        serwer_.zatrzymaj();
    }

    // A good reading of sensor 1 at minute m, handed over as the polling thread does.
    void odczyt(int m) {
        const QDateTime t = T0.addSecs(m * 60);
        Zegar::ustaw(t);
        TDaneQVT d;
        d.temperatura = -20 + m * 0.1;
        d.czas_odczytu = t;
        program->przepytywanie().ZapiszDoBazyOstatniOdczyt(1, d, 0);
    }
    QStringList log() const {
        QFile f(plik("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
    QString dziennikSerwera() const {
        QFile f(plik("serwer/firebird.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    QStringList wpisy() const {
        QStringList w;
        for (const WpisPowiadomienia& e : program->powiadomienia().sygnalizacja().wpisy())
            w << QString("%1|%2").arg(e.typ_alarmu).arg(e.komunikat1);
        return w;
    }
    // Takes every free page of the file system under the database and then of the database file:
    // rows of another sensor, in ever smaller batches, until not even one more is taken.
    void zapelnijBaze() {
        PelnyDysk::zapelnij(serwer_.widokTmpfs());
        PolaczenieBazy b;
        b.otworz(serwer_.nazwaBazy(baza_));
        int nastepny = 0;
        for (int partia : {5000, 500, 50, 5, 1}) {
            for (int i = 0;; ++i) {
                ASSERT_LT(i, 10000) << "the database never filled";
                try {
                    wykonaj(b, QString("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) select 2, "
                                       "dateadd(%1 + row_number() over () minute to timestamp '2020-01-01 00:00'), 1, 1 "
                                       "from RDB$FIELDS a cross join RDB$FIELDS b rows %2")
                                   .arg(nastepny)
                                   .arg(partia));
                    nastepny += partia;
                } catch (const BladBazy&) {
                    b.edycja().wycofajPoBledzie();
                    break;
                }
            }
        }
    }

    SerwerFirebird serwer_;
    QString baza_;
};

TEST_F(OdczytyNaPelnymDysku, OdmowaWidocznaNaEkranieIJednaLiniaNaKazdymKoncu) {
    zloz();
    TFMain& okno = program->okno();
    ASSERT_TRUE(program->przepytywanie().UstawBaze(serwer_.nazwaBazy(baza_))) << DMbazy->OstatniBladOtwarcia().toStdString() << dziennikSerwera().toStdString();
    odczyt(0);
    // Only what the refusals write counts (the start writes its own lines).
    const qsizetype przed = log().size();

    zapelnijBaze();
    if (HasFatalFailure()) return;
    for (int m = 1; m <= 5; ++m) odczyt(m);
    QStringList l = log().mid(przed);
    ASSERT_EQ(l.size(), 1) << l.join('\n').toStdString();
    EXPECT_TRUE(l[0].startsWith("2026-03-02 10:01:00: Nie zapisano ")) << l[0].toStdString();
    EXPECT_TRUE(l[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << l[0].toStdString();
    EXPECT_EQ(okno.panelStatusu(2), PrzepytywanieOkna::TekstBrakuZapisu());
    EXPECT_EQ(wpisy(), QStringList({QString("%1|Nie zapisano odczytów w bazie danych").arg(WpisyAwarii::ZapisOdczytow)}));
    // The polling cycle's start clears the thread's messages, not this one.
    program->przepytywanie().WyczyscStatusWatku();
    EXPECT_EQ(okno.panelStatusu(2), PrzepytywanieOkna::TekstBrakuZapisu());

    // Space again: the next reading is stored, one line gives the failure's length.
    ASSERT_TRUE(QFile::remove(serwer_.widokTmpfs() + "/" + PelnyDysk::kPlikZapelnienia));
    odczyt(6);
    odczyt(7);
    l = log().mid(przed);
    ASSERT_EQ(l.size(), 2) << l.join('\n').toStdString();
    EXPECT_EQ(l[1], QString::fromUtf8("2026-03-02 10:06:00: Zapis odczytów w bazie danych przywrócony po 5 min 0 s"));
    EXPECT_TRUE(okno.panelStatusu(2).isEmpty()) << okno.panelStatusu(2).toStdString();
    EXPECT_TRUE(wpisy().isEmpty()) << wpisy().join('\n').toStdString();
    PolaczenieBazy b;
    b.otworz(serwer_.nazwaBazy(baza_));
    ZapytanieBazy q(b.przegladanie(), "select count(*) from ODCZYTY where NR_CZUJNIKA = 1");
    q.otworz();
    EXPECT_EQ(q.pole(0).toInt(), 3);  // minutes 0, 6 and 7
}

}  // namespace
