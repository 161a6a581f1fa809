// The wizards in the assembled program, reached from its menu as a user reaches them, while the recorder
// on the serial line is silent (each try waits its time-out, as on a real line): "Dodaj czujniki" on
// its sensor search page, and "Dodaj rejestrator" walked with the recorder answering up to the choice
// of notification and silent from its network check on. A timer on the main window keeps firing
// through every try, each page keeps saying that nothing came from the recorder, and Escape closes the
// wizard within two seconds with no request after it.

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "granicaprzestoju.h"
#include "kreatorczujnikow.h"
#include "kreatorinstalacji.h"
#include "modelpavonaplus.h"
#include "symulator.h"
#include "taktpetli.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// The longest Escape may take.
int CzasEscape() { return 2000 * SkalaCzasuTestow(); }

class KreatoryCichyRejestrator : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; a silent try waits so long that the three tries of one exchange
        // would stand a loop still for longer than it may.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CiszaProbyPrzestoju(3));
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        sim.ustawModel(rejestrator);
    }
    void TearDown() override {
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }

    // The recorder answers nothing from now on.
    void milknie() {
        sim.dodajRegule({[](const QByteArray&) { return true; }, [](const QByteArray&) {
                             devsim::Odpowiedz o;
                             o.cisza = true;
                             return o;
                         }});
    }
    int wszystkie() const { return int(sim.odebrane().size()); }

    // What the wizard's run left behind.
    struct Przebieg {
        bool dotarl = false;             // the page was reached and the tries waited out
        QString strona, status, link;    // the page, its status and its "Dalej" link when Escape came
        int tagDalej = -1;
        QString lista;                   // the search page's list of sensors
        int zadanPoCiszy = -1;           // requests the silent recorder had got by Escape
        qint64 escape = -1;              // from Escape to the wizard gone
        bool zamkniety = false;
        int zadanPrzyZamknieciu = -1;
    };

    // Runs the menu command; the wizard it opens is handed to `prowadz` on the wizard's own loop, which
    // leads it to its page, waits until `dosc` requests went to the silent recorder, and then Escape
    // is pressed. The main window's timer measures the longest gap over the whole command.
    template <class Okno>
    Przebieg uruchomKreator(const QString& menu, const std::function<bool(Okno&, Przebieg&)>& prowadz, int dosc) {
        Przebieg p;
        QAction* a = polecenie(menu);
        EXPECT_NE(a, nullptr) << menu.toStdString();
        if (!a) return p;
        odpowiedzDialogu = [&](QDialog& d) -> int {
            auto* w = qobject_cast<Okno*>(&d);
            if (!w) return int(QDialog::Rejected);
            QTimer::singleShot(0, w, [&, w] {
                if (!prowadz(*w, p)) {
                    w->reject();
                    return;
                }
                const int przed = wszystkie();
                p.dotarl = czekajAz([&] { return wszystkie() - przed >= dosc; }, 30000);
                p.zadanPoCiszy = wszystkie();
                p.strona = w->strona();
                p.status = w->statusStrony(p.strona);
                if (EtykietaKreatora* l = w->link(p.strona, QStringLiteral("dalej"))) {
                    p.link = l->text();
                    p.tagDalej = l->tag;
                }
                p.lista = w->memoCzujniki->toPlainText();
                odpowiedz = OdpowiedzTak;
                QElapsedTimer t;
                t.start();
                QTest::keyClick(w, Qt::Key_Escape);
                p.escape = t.elapsed();
                p.zamkniety = !w->isVisible();
                p.zadanPrzyZamknieciu = wszystkie();
                if (w->isVisible()) w->reject();
            });
            return d.exec();
        };
        TaktPetli takt(20, o_);
        QCoreApplication::processEvents();
        a->trigger();
        // One more firing: the longest gap then covers the whole command.
        const int ile = takt.ile();
        EXPECT_TRUE(czekajAz([&] { return takt.ile() > ile; }, 10000));
        EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj()) << "the main window's loop stood still";
        EXPECT_GE(takt.ile(), 10);
        return p;
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPavonaPlus> rejestrator = std::make_shared<devsim::ModelPavonaPlus>(1, 222);
};

// "Dodaj czujniki" with the program's one recorder silent: the wizard takes it without a link test and
// its search page, "Dodaj czujniki do rejestratora PAVONA", waits out the start and the first pass
// beside the program; the list stays empty, "Dalej >" inactive, no box; Escape closes it at once.
TEST_F(KreatoryCichyRejestrator, SzukanieCzujnikowZMenu) {
    ZapytanieBazy q(DMbazy->IBDatabase1.edycja(),
                    QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                                   "ADRESRS485, AKTYWNY, NR_SERYJNY) values (8, 'Magazyn', 14, 0, 12, 1, 1, 222)"));
    ASSERT_TRUE(WykonajZapis(q));
    milknie();
    const Przebieg p = uruchomKreator<TfWizardCzujnikiNEW>(
        QStringLiteral("Dodaj czujniki"),
        [](TfWizardCzujnikiNEW& w, Przebieg&) {
            EXPECT_EQ(w.strona(), "WLACZCZUJNIKI");
            if (w.strona() != QLatin1String("WLACZCZUJNIKI")) return false;
            w.link("WLACZCZUJNIKI", "dalej")->kliknij();
            return true;
        },
        // The search start's first two exchanges, three tries each: far longer than the loop may stand still.
        6);
    EXPECT_TRUE(p.dotarl) << p.zadanPoCiszy;
    EXPECT_EQ(p.strona, "DODAJCZUJNIKI");
    EXPECT_TRUE(p.lista.isEmpty());
    EXPECT_EQ(p.tagDalej, 0);
    EXPECT_TRUE(p.zamkniety);
    EXPECT_GE(p.escape, 0);
    EXPECT_LT(p.escape, CzasEscape());
    EXPECT_EQ(wszystkie(), p.zadanPrzyZamknieciu) << "no request after the close";
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('|').toStdString();
    EXPECT_EQ(dialogi, QStringList{"TfWizardCzujnikiNEW"});
}

// "Dodaj rejestrator" walked with the recorder answering (found on COM1, named, no sensors to add);
// it falls silent before "Pavona SMS Alarm": the network check page waits out the image read and the
// status reads beside the program and keeps saying there is no connection; Escape asks and, on "Tak",
// closes the wizard, the unfinished installation undone.
TEST_F(KreatoryCichyRejestrator, SprawdzenieSieciZMenu) {
    const Przebieg p = uruchomKreator<TFWizardNew>(
        QStringLiteral("Dodaj rejestrator"),
        [this](TFWizardNew& w, Przebieg&) {
            w.link("START_PLUS", "dalej")->kliknij();
            w.link("PLUS_PODLACZENIA", "dalej")->kliknij();
            EXPECT_EQ(w.link("USB", "dalej")->tag, 1) << informacje.join('|').toStdString();
            if (w.link("USB", "dalej")->tag != 1) return false;
            w.link("USB", "dalej")->kliknij();
            EXPECT_EQ(w.strona(), "NAZWACENTRALKI");
            w.link("NAZWACENTRALKI", "dalej")->kliknij();
            EXPECT_EQ(w.strona(), "WLACZCZUJNIKI");
            w.link("WLACZCZUJNIKI", "dalej")->kliknij();
            EXPECT_EQ(w.strona(), "DODAJCZUJNIKI");
            // No sensor to add: F10 lets the installation go on.
            QTest::keyClick(&w, Qt::Key_F10);
            w.link("DODAJCZUJNIKI", "dalej")->kliknij();
            EXPECT_EQ(w.strona(), "WYBORABONAMENTU");
            if (w.strona() != QLatin1String("WYBORABONAMENTU")) return false;
            milknie();
            w.wybor("WYBORABONAMENTU", "pavonaSMS")->click();
            w.link("WYBORABONAMENTU", "dalej")->kliknij();
            EXPECT_EQ(w.strona(), "SPRAWDZDHCP");
            return w.strona() == QLatin1String("SPRAWDZDHCP");
        },
        // The network image read (three tries), one status check (three tries), then the next begins.
        7);
    EXPECT_TRUE(p.dotarl) << p.zadanPoCiszy;
    EXPECT_EQ(p.strona, "SPRAWDZDHCP");
    EXPECT_EQ(p.status, "UWAGA! Brak połączenia z internetem!");
    EXPECT_EQ(p.link, "Ustaw parametry sieciowe ręcznie >");
    EXPECT_EQ(pytania, QStringList{"Instalacja nie została zakończona. \r\nZakończyć instalację?"});
    EXPECT_TRUE(p.zamkniety);
    EXPECT_GE(p.escape, 0);
    EXPECT_LT(p.escape, CzasEscape());
    EXPECT_EQ(wszystkie(), p.zadanPrzyZamknieciu) << "no request after the close";
    EXPECT_EQ(rejestrator->stan().ileRestartow, 0) << "nothing was written to a recorder that was not read";
    DMbazy->IBTransactionBrowse().commit();
    EXPECT_EQ(WierszeZapytania(DMbazy->IBTransactionBrowse(), QStringLiteral("select count(*) from centralki")),
              QStringList{"2"})
        << "the unfinished installation is undone";
    EXPECT_EQ(dialogi, QStringList{"TFWizardNew"});
}

}  // namespace
