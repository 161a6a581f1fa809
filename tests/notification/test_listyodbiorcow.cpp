// The general recipient lists when one cannot be read, on the real engine and database: mode 000 for
// its user, a folder in its place, a link to nothing, against a missing file. The other list and a
// level-0 address are told in the same call; the unreadable list is said once in the system log and by
// one panel entry while it lasts, is not confirmed, and goes to its people once as soon as it can be
// read while the alarm lasts; their end notice follows once. A missing list is skipped without a word.

#include "stanowiskopowiadomien.h"

#include "awariazapisu.h"
#include "innyuzytkownikbazy.h"
#include "listyodbiorcow.h"
#include "sygnalizacjaalarmow.h"
#include "wzorzecbazy.h"

#include <QDir>
#include <sys/stat.h>

namespace {
enum class Rodzaj { BezPrawa, Folder, Dowiazanie, Brak };

struct Przypadek {
    const char* opis;
    const char* plik;
    Rodzaj rodzaj;
};
void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.opis; }

class ListaNieczytelna : public StanowiskoPowiadomien, public ::testing::WithParamInterface<Przypadek> {
protected:
    QStringList log() const {
        QFile f(sciezka("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
    int wpisow(const SygnalizacjaAlarmow& panel, int typ) const {
        return int(std::count_if(panel.wpisy().begin(), panel.wpisy().end(),
                                 [typ](const WpisPowiadomienia& w) { return w.typ_alarmu == typ; }));
    }
    // The modem sends every waiting order; "telefon|etap" of each.
    QStringList wyslijSMS() {
        QStringList w;
        for (const RozkazSMS& r : kolejka.rozkazy()) {
            w << QString("%1|%2").arg(r.telefon).arg(r.etap);
            silnik->PotwierdzWyslanieSMSA(r, true);
        }
        kolejka.wyczysc();
        return w;
    }
    // Task files as "to | lista/poziom/koniec", taken away.
    QStringList rodzaje() { return zadaniafolderu::Pobierz(sciezka("EMAIL_SENDER"), true); }
};

TEST_P(ListaNieczytelna, PowiedzianaRazIPowiadomionaRazGdyCzytelna) {
    const Przypadek c = GetParam();
    if (c.rodzaj == Rodzaj::BezPrawa && InnyUzytkownik::jestRoot()) {
        POWTORZ_JAKO_INNY_UZYTKOWNIK_Z_BAZAMI();
    }
    const bool email = QString(c.plik) == ListyOdbiorcow::Email;
    SygnalizacjaAlarmow panel;
    ListyOdbiorcow::UstawPanel(&panel);
    const int typ = email ? WpisyAwarii::ListaEmailNieczytelna : WpisyAwarii::ListaSMSNieczytelna;
    plik("EmailA.txt", {"lista@x.test"});
    plik("SMSn.txt", {"500100200"});
    adres(1, 1, 0, "zero@x.test", "500100300");
    const QString sciezkaListy = sciezka(c.plik);
    switch (c.rodzaj) {
    case Rodzaj::BezPrawa:
        ASSERT_EQ(::chmod(QFile::encodeName(sciezkaListy).constData(), 0), 0);
        break;
    case Rodzaj::Folder:
        ASSERT_TRUE(QFile::remove(sciezkaListy));
        ASSERT_TRUE(QDir().mkdir(sciezkaListy));
        break;
    case Rodzaj::Dowiazanie:
        ASSERT_TRUE(QFile::remove(sciezkaListy));
        ASSERT_TRUE(QFile::link(sciezka("udzial/lista.txt"), sciezkaListy));
        break;
    case Rodzaj::Brak:
        ASSERT_TRUE(QFile::remove(sciezkaListy));
        break;
    }
    const auto przywroc = [&] {
        if (c.rodzaj == Rodzaj::BezPrawa) ASSERT_EQ(::chmod(QFile::encodeName(sciezkaListy).constData(), 0644), 0);
        if (c.rodzaj == Rodzaj::Folder) ASSERT_TRUE(QDir().rmdir(sciezkaListy));
        if (c.rodzaj == Rodzaj::Dowiazanie) ASSERT_TRUE(QFile::remove(sciezkaListy));
        plik(c.plik, {email ? "lista@x.test" : "500100200"});
    };
    const QString linia = QString("Lista odbiorców %1 nieczytelna (").arg(sciezkaListy);
    const bool nieczytelna = c.rodzaj != Rodzaj::Brak;

    // The alarm: the other list and level 0 told in the same call, the row above -1.
    wywolaj(0, 2);
    EXPECT_EQ(rodzaje(), email ? QStringList({"zero@x.test | poziom"})
                               : QStringList({"lista@x.test | lista", "zero@x.test | poziom"}));
    EXPECT_EQ(wyslijSMS(), email ? QStringList({"500100200|0", "500100300|0"}) : QStringList({"500100300|0"}));
    EXPECT_EQ(wystapienia(), QStringList({"2/0"}));
    // Offered at every call, said once.
    for (int m = 1; m <= 3; ++m) wywolaj(m, 2);
    EXPECT_EQ(rodzaje(), QStringList());
    EXPECT_EQ(wyslijSMS(), QStringList());
    EXPECT_EQ(log().filter(linia).size(), nieczytelna ? 1 : 0) << log().join('\n').toStdString();
    EXPECT_EQ(wpisow(panel, typ), nieczytelna ? 1 : 0);
    if (nieczytelna) {
        const WpisPowiadomienia& w = *std::find_if(panel.wpisy().begin(), panel.wpisy().end(),
                                                   [typ](const WpisPowiadomienia& x) { return x.typ_alarmu == typ; });
        EXPECT_EQ(w.komunikat1, QString("Nieczytelna lista odbiorców %1").arg(c.plik));
        EXPECT_TRUE(w.komunikat2.startsWith(QString::fromUtf8("jej odbiorcy nie są powiadamiani o alarmach: ")))
            << w.komunikat2.toStdString();
        EXPECT_FALSE(w.doPotwierdzenia);
    } else {
        EXPECT_TRUE(log().filter("Lista odbiorców").isEmpty()) << log().join('\n').toStdString();
    }

    // Readable while the alarm lasts: its people get the alarm notice, once; the entry goes.
    przywroc();
    ASSERT_FALSE(HasFatalFailure());
    wywolaj(4, 2);
    wywolaj(5, 2);
    if (email) {
        EXPECT_EQ(rodzaje(), QStringList({"lista@x.test | lista"}));
        EXPECT_EQ(wyslijSMS(), QStringList());
    } else {
        EXPECT_EQ(rodzaje(), QStringList());
        EXPECT_EQ(wyslijSMS(), QStringList({"500100200|0"}));
    }
    wywolaj(6, 2);
    EXPECT_EQ(rodzaje(), QStringList());
    EXPECT_EQ(wyslijSMS(), QStringList());
    EXPECT_EQ(wpisow(panel, typ), 0);
    EXPECT_EQ(log().filter(linia).size(), nieczytelna ? 1 : 0);
    EXPECT_EQ(log().filter(QString("Lista odbiorców %1 znów czytelna").arg(sciezkaListy)).size(), nieczytelna ? 1 : 0)
        << log().join('\n').toStdString();

    // The end: each e-mail person once.
    wywolaj(7, 0);
    EXPECT_EQ(rodzaje(), QStringList({"lista@x.test | koniec", "zero@x.test | koniec"}));
    EXPECT_EQ(wystapienia(), QStringList());
    ListyOdbiorcow::UstawPanel(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Listy, ListaNieczytelna,
    ::testing::Values(Przypadek{"EmailA_bez_prawa_odczytu", "EmailA.txt", Rodzaj::BezPrawa},
                      Przypadek{"EmailA_folder", "EmailA.txt", Rodzaj::Folder},
                      Przypadek{"EmailA_dowiazanie_do_niczego", "EmailA.txt", Rodzaj::Dowiazanie},
                      Przypadek{"EmailA_brak", "EmailA.txt", Rodzaj::Brak},
                      Przypadek{"SMSn_bez_prawa_odczytu", "SMSn.txt", Rodzaj::BezPrawa},
                      Przypadek{"SMSn_folder", "SMSn.txt", Rodzaj::Folder},
                      Przypadek{"SMSn_dowiazanie_do_niczego", "SMSn.txt", Rodzaj::Dowiazanie},
                      Przypadek{"SMSn_brak", "SMSn.txt", Rodzaj::Brak}),
    [](const auto& i) { return std::string(i.param.opis); });

// The readers beside the engine: a list that cannot be read is told from a missing one, said once
// whoever meets it first (the start's check), and the status messages, the numbers allowed to ask by
// SMS and the general notices take nobody from it.
TEST_F(StanowiskoPowiadomien, CzytnikListyOdrozniaBrakOdNieczytelnej) {
    SygnalizacjaAlarmow panel;
    ListyOdbiorcow::UstawPanel(&panel);
    EXPECT_EQ(CzytajListeOdbiorcow("EmailA.txt").stan, ListaOdbiorcow::Stan::Brak);
    plik("EmailA.txt", {"a@x.test", "", "b@x.test"});
    const ListaOdbiorcow l = CzytajListeOdbiorcow("EmailA.txt");
    EXPECT_EQ(l.stan, ListaOdbiorcow::Stan::Odczytana);
    EXPECT_EQ(l.linie, QStringList({"a@x.test", "", "b@x.test"}));
    ASSERT_TRUE(QDir().mkdir(sciezka("SMSn.txt")));
    ListyOdbiorcow::Sprawdz();
    const ListaOdbiorcow s = CzytajListeOdbiorcow("SMSn.txt");
    EXPECT_EQ(s.stan, ListaOdbiorcow::Stan::Nieczytelna);
    EXPECT_TRUE(s.linie.isEmpty());
    EXPECT_EQ(s.powod, QString::fromLocal8Bit(std::strerror(EISDIR)));
    ListyOdbiorcow::Sprawdz();
    QFile f(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(Kodowanie::zPliku(f.readAll()).count(QString::fromUtf8("Lista odbiorców")), 1);
    ASSERT_EQ(panel.wpisy().size(), 1);
    EXPECT_EQ(panel.wpisy()[0].komunikat1, "Nieczytelna lista odbiorców SMSn.txt");
    // A panel given later shows what lasts.
    SygnalizacjaAlarmow pozniejszy;
    ListyOdbiorcow::UstawPanel(&pozniejszy);
    EXPECT_EQ(pozniejszy.wpisy().size(), 1);
    ListyOdbiorcow::UstawPanel(nullptr);
}
}  // namespace
