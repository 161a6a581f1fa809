// "Odczyt rejestracji centralek kablowych" of the assembled program's "Narzędzia" menu, over simulated
// wired recorders on a pseudo-terminal: with "Wszystkie" the chooser downloads every listed active
// wired controller in turn with polling held, passing the ZQ controller over; the command shows while
// an active wired controller is stored (also after the controller list changed), is offered in direct
// mode to users of types 1 to 3, and is hidden in an archive installation.

#include "stanowiskoprogramu.h"

#include "czasodpowiedzi.h"
#include "dostepurzadzen.h"
#include "fodczytqvdl.h"
#include "kreatorinstalacji.h"
#include "listacentralek.h"
#include "modelrejestratory.h"
#include "polaczeniebazy.h"
#include "roznicaczasu.h"
#include "symulator.h"
#include "sprawdzeniebazy.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>

using devsim::ModelRejestratory;
using devsim::Rejestrator;
using devsim::RodzajRejestratora;

namespace {
constexpr int QVDL = 20, QVSA = 21, ZQ = 22;
const QString Polecenie = QStringLiteral("Odczyt rejestracji centralek kablowych");

class CentralkiKablowe : public StanowiskoProgramu {
protected:
    void SetUp() override {
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CzasOdpowiedzi());
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        rej = std::make_shared<ModelRejestratory>();
        sim.ustawModel(rej);
        rej->dodaj(QVDL, RodzajRejestratora::QVDL);
        rej->zmien(QVDL, [](Rejestrator& r) {
            r.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(2026, 3, 9, 10, 0, 200, 0));
            r.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(2026, 3, 9, 10, 5, 210, 0));
        });
        rej->dodaj(QVSA, RodzajRejestratora::QVSA);
        rej->zmien(QVSA, [](Rejestrator& r) {
            for (int i = 0; i < 3; ++i)
                r.rekordy.push_back(ModelRejestratory::RekordQVSA(2026, 3, 9, 11, i, int16_t(30 + i), 10, 50, 10));
        });
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        SprawdzPoprawnoscBazy(b);
        const auto sql = [&](const QString& t) {
            ZapytanieBazy q(b.edycja(), t);
            ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
        };
        const auto centralka = [&](int nr, const char* nazwa, int typ, int adres, int aktywny) {
            sql(QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                               "ADRESRS485, AKTYWNY, NR_SERYJNY) values (%1, '%2', %3, 0, 6, %4, %5, 1000)")
                    .arg(nr)
                    .arg(QLatin1String(nazwa))
                    .arg(typ)
                    .arg(adres)
                    .arg(aktywny));
        };
        centralka(1, "Kabel", 0, QVDL, 1);
        centralka(2, "Magazyn", 3, QVSA, 1);
        centralka(3, "ZQ", 6, ZQ, 1);
        centralka(4, "Radio", 1, 1, 1);
        centralka(5, "Stara", 0, 30, 0);
        for (const auto& [nr, typ, c] : {std::tuple{1, 1, 1}, std::tuple{3, 9, 2}, std::tuple{4, 9, 2}})
            sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                               "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, "
                               "JEDN_WILG) values (%1, 'c%1', %2, 0, 6, 0, 1, %3, %4, 1, 0, 2)")
                    .arg(nr)
                    .arg(typ)
                    .arg(c)
                    .arg(nr == 4 ? 2 : 1));
        b.zamknij();
        o_ = &zloz().okno();
        o_->Timer1Timer();
        o_->TimerstartTimer();
    }
    void TearDown() override {
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
    }
    QStringList wiersze(const QString& zapytanie) {
        return WierszeZapytania(DMbazy->IBTransactionBrowse(), zapytanie, QStringLiteral("dd hh:mm"));
    }
    // The command as the menu bar offers it now: null when the user cannot see it.
    QAction* wMenu() const {
        for (QAction* m : o_->menuBar()->actions())
            if (m->menu() && m->text() == QString::fromUtf8("Narzędzia"))
                for (QAction* a : m->menu()->actions())
                    if (a->text() == Polecenie && a->isVisible()) return a;
        return nullptr;
    }

    devsim::Symulator sim;
    std::shared_ptr<ModelRejestratory> rej;
    TFMain* o_ = nullptr;
};

TEST_F(CentralkiKablowe, WszystkiePobieraKazdaKablowaPoKoleiZWstrzymanymPrzepytywaniem) {
    // In the menu after the controllers' commands.
    QStringList narzedzia;
    for (QAction* m : o_->menuBar()->actions())
        if (m->menu() && m->text() == QString::fromUtf8("Narzędzia"))
            for (QAction* a : m->menu()->actions()) narzedzia << a->text();
    ASSERT_GE(narzedzia.size(), 3);
    EXPECT_EQ(narzedzia.mid(narzedzia.indexOf(QString::fromUtf8("Lista rejestratorów"))),
              (QStringList{QString::fromUtf8("Lista rejestratorów"), QStringLiteral("Dodaj rejestrator"), Polecenie}));
    QAction* a = wMenu();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());

    QStringList przebieg;
    odpowiedzDialogu = [&](QDialog& d) {
        if (auto* w = qobject_cast<TFWyborCentralkiKablowej*>(&d)) {
            QStringList lista;
            for (int i = 0; i < w->RxDBLookupCombo1->count(); ++i) lista << w->RxDBLookupCombo1->itemText(i);
            przebieg << QStringLiteral("wybór %1, wstrzymane %2").arg(lista.join(','), QString::number(DostepDoUrzadzen::Wstrzymania()));
            w->CheckBox1->setChecked(true);
            w->Button1->click();
            return w->result();
        }
        if (auto* o = qobject_cast<TFOdczytQVDL*>(&d)) {
            // Where the earlier downloads stand when this one opens.
            przebieg << QStringLiteral("odczyt %1 typu %2, potwierdzone %3/%4, wstrzymane %5")
                            .arg(o->centralki().value(0))
                            .arg(o->typ())
                            .arg(rej->stan(QVDL).potwierdzenia)
                            .arg(rej->stan(QVSA).potwierdzenia)
                            .arg(DostepDoUrzadzen::Wstrzymania());
            d.show();
            EXPECT_TRUE(czekajAz([&] { return !d.isVisible(); }, 60000)) << "the download ends and closes";
            return d.result();
        }
        return int(QDialog::Rejected);
    };
    a->trigger();
    EXPECT_EQ(przebieg, (QStringList{"wybór Kabel,Magazyn,ZQ, wstrzymane 1", "odczyt 1 typu 0, potwierdzone 0/0, wstrzymane 1",
                                     "odczyt 2 typu 3, potwierdzone 1/0, wstrzymane 1"}));
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0) << "polling resumes";
    EXPECT_GT(rej->stan(QVSA).potwierdzenia, 0);
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP from ODCZYTY order by 1, 2")),
              (QStringList{"1/09 10:00/20", "1/09 10:05/21", "3/09 11:00/3", "3/09 11:01/3.1", "3/09 11:02/3.2",
                           "4/09 11:00/1", "4/09 11:01/1", "4/09 11:02/1"}));
    // A run over all of them says nothing on success; nothing went to the ZQ controller's address.
    EXPECT_EQ(informacje, QStringList());
    for (const QByteArray& z : sim.odebrane()) EXPECT_NE(z.isEmpty() ? 0 : int(uint8_t(z[0])), ZQ) << z.toHex().toStdString();
}

// Shown while an active wired controller is stored, read again after the controller list and the
// installation wizard; offered in direct mode to users of types 1 to 3; hidden in an archive
// installation.
TEST_F(CentralkiKablowe, PolecenieIdzieZaCentralkamiUzytkownikiemITrybem) {
    ASSERT_NE(wMenu(), nullptr);
    EXPECT_TRUE(o_->jestSystemKablowy);
    const auto zmienCentralki = [&](const QString& sql) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), sql);
        ASSERT_TRUE(WykonajZapis(q));
    };
    // The controller list: the user switches the wired controllers off there.
    odpowiedzDialogu = [&](QDialog& d) {
        if (qobject_cast<Tflistacentralek*>(&d))
            zmienCentralki(QStringLiteral("update CENTRALKI set AKTYWNY = 0 where TYP_CENTRALKI in (0, 3, 6)"));
        return int(QDialog::Rejected);
    };
    o_->akcjaWymagana(QString::fromUtf8("Lista centralek"))->trigger();
    EXPECT_FALSE(o_->jestSystemKablowy);
    EXPECT_EQ(wMenu(), nullptr);
    // The installation wizard: a wired controller is added.
    odpowiedzDialogu = [&](QDialog& d) {
        if (qobject_cast<TFWizardNew*>(&d))
            zmienCentralki(QStringLiteral("update CENTRALKI set AKTYWNY = 1 where NR_CENTRALKI = 2"));
        return int(QDialog::Rejected);
    };
    o_->akcjaWymagana(QStringLiteral("Dodaj rejestrator"))->trigger();
    ASSERT_NE(wMenu(), nullptr);
    EXPECT_TRUE(wMenu()->isEnabled());

    // A user without a role, then the stored user again; network mode, then direct mode again.
    struct Przypadek {
        const char* opis;
        std::function<void()> ustaw;
        bool wlaczone;
    };
    const Przypadek przypadki[] = {
        {"user of type 0", [&] { o_->ZmianaUzytkownika(999); }, false},
        {"user 1", [&] { o_->ZmianaUzytkownika(1); }, true},
        {"network mode", [&] { o_->UstawTrybPracy(2); }, false},
        {"direct mode", [&] { o_->UstawTrybPracy(1); }, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.ustaw();
        ASSERT_NE(wMenu(), nullptr);
        EXPECT_EQ(wMenu()->isEnabled(), p.wlaczone);
    }
    Wspolne::TrybArchiwum = true;
    o_->UkryjPoleceniaArchiwum();
    EXPECT_EQ(wMenu(), nullptr);
    o_->SprawdzSystemKablowy();
    EXPECT_EQ(wMenu(), nullptr) << "hidden in an archive installation whatever the controllers";
}
}  // namespace
