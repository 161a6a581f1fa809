// The installation and new-sensor wizards on a 1366 x 768 screen: on every page (taken from the
// wizard's own list) the window keeps 886 x 615 and lies inside the screen, every link and choice lies
// inside it and every caption shows whole; the choice pictures show which one is chosen, in their state
// and in what is drawn; and the installation is walked to its end against a simulated recorder with the
// keyboard alone (Tab, Enter, Escape).

#include "ekrantestowy.h"
#include "sprawdzenieokna.h"
#include "stanowiskokreatora.h"

#include "kreatorczujnikow.h"
#include "kreatorinstalacji.h"
#include "symulator.h"

#include <QLineEdit>
#include <QTest>

using devsim::CzujnikPavonaPlus;
using devsim::ModelPavonaPlus;
using devsim::StanPavonaPlus;

namespace {
constexpr QSize RozmiarKreatora{886, 615};

class EkranKreatora : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
    }

    // Every page of a wizard, each with the longest texts its steps write into it.
    void sprawdzStrony(TFWizardNew& w) {
        w.niezapisaneUstawienia = QStringList{QStringLiteral("numery telefonów i ustawienia SMS"), QStringLiteral("ustawienia sieciowe")};
        w.LabelCzekaj->show();
        w.PanelWilgotnosc->show();
        w.LabelPozycja->setText(QStringLiteral(" (Adres: 65535) 64/64"));
        w.Labelpanid->setText(QStringLiteral("PANID: 65535"));
        w.Labelnazwaczujnika2->setText(QStringLiteral("Konfiguracja sondy czujnika o adresie 65535"));
        w.link(QStringLiteral("USTAWPARAMCZUJNIKI"), QStringLiteral("wstecz"))->setText(QStringLiteral("< Poprzedni czujnik 63/64"));
        w.link(QStringLiteral("USTAWPARAMCZUJNIKI"), QStringLiteral("dalej"))->setText(QStringLiteral("Następny czujnik  64/64"));
        for (const QString& strona : w.strony()) {
            SCOPED_TRACE(strona.toStdString());
            w.otworzStrone(strona);
            ASSERT_EQ(w.strona(), strona);
            EXPECT_EQ(SprawdzOkno(w), QStringList());
            EXPECT_EQ(w.size(), RozmiarKreatora);
        }
    }

    // The colour drawn at a point of a widget.
    static QColor piksel(QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); }
    // Inside the panel, away from its border, picture and caption; and inside the check mark's circle.
    static QPoint panel(QWidget*) { return {12, 60}; }
    static QPoint znacznik(QWidget* w) { return {w->width() - 1 - 34 + 13, 1 + 8 + 5}; }
};

TEST_F(EkranKreatora, EveryPageOfTheInstallationWizardFitsTheScreen) {
    TFWizardNew w;
    EXPECT_EQ(w.strony().size(), 22);
    sprawdzStrony(w);
    // The first page, as the installation begins, and the connection choice.
    w.niezapisaneUstawienia.clear();
    w.otworzStrone(QStringLiteral("START_PLUS"));
    ZapiszZrzutOkna(w, QStringLiteral("kreator"));
    w.otworzStrone(QStringLiteral("PLUS_PODLACZENIA"));
    ZapiszZrzutOkna(w, QStringLiteral("kreator_podlaczenie"));
}

TEST_F(EkranKreatora, EveryPageOfTheNewSensorWizardFitsTheScreen) {
    TfWizardCzujnikiNEW w;
    for (const char* strona : {"START", "KONIEC"}) EXPECT_TRUE(w.strony().contains(QLatin1String(strona))) << strona;
    sprawdzStrony(w);
}

// The chosen picture of a group has tag 1, its panel in the selection colour and the check mark; the
// others are white without it. A click, or Enter or Space on the focused picture, chooses.
TEST_F(EkranKreatora, ChoicePicturesShowWhichIsChosen) {
    TFWizardNew w;
    w.otworzStrone(QStringLiteral("PLUS_PODLACZENIA"));
    ASSERT_EQ(SprawdzOkno(w), QStringList());
    WyborKreatora* usb = w.wybor(QStringLiteral("PLUS_PODLACZENIA"), QStringLiteral("kabelUSB"));
    WyborKreatora* lan = w.wybor(QStringLiteral("PLUS_PODLACZENIA"), QStringLiteral("kabelLAN"));
    ASSERT_TRUE(usb && lan);
    EXPECT_FALSE(w.wybor(QStringLiteral("PLUS_PODLACZENIA"), QStringLiteral("siecWIFI"))->isVisible());
    auto wybrany = [&](WyborKreatora* tak, WyborKreatora* nie) {
        EXPECT_TRUE(tak->property("wybrany").toBool());
        EXPECT_FALSE(nie->property("wybrany").toBool());
        EXPECT_EQ(tak->tag(), 1);
        EXPECT_EQ(nie->tag(), 0);
        EXPECT_EQ(piksel(tak, panel(tak)), KoloryKreatora::Zaznaczenia);
        EXPECT_EQ(piksel(nie, panel(nie)), QColor(Qt::white));
        EXPECT_EQ(piksel(tak, znacznik(tak)), KoloryKreatora::Sukcesu);
        EXPECT_EQ(piksel(nie, znacznik(nie)), QColor(Qt::white));
    };
    // USB at the start, and the keyboard starts on it.
    wybrany(usb, lan);
    EXPECT_EQ(QApplication::focusWidget(), usb);
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lan);
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    wybrany(lan, usb);
    EXPECT_EQ(w.wyborPolaczenia, 1);
    usb->click();
    wybrany(usb, lan);
    EXPECT_EQ(w.wyborPolaczenia, 0);

    w.otworzStrone(QStringLiteral("WYBORABONAMENTU"));
    WyborKreatora* sim = w.wybor(QStringLiteral("WYBORABONAMENTU"), QStringLiteral("kartaSIM"));
    WyborKreatora* brak = w.wybor(QStringLiteral("WYBORABONAMENTU"), QStringLiteral("brakSMS"));
    ASSERT_TRUE(sim && brak);
    wybrany(sim, brak);
    brak->setFocus();
    QTest::keyClick(w.windowHandle(), Qt::Key_Space);
    wybrany(brak, sim);
    EXPECT_EQ(w.wyborSMS, 2);
}

// ---- the keyboard alone ----------------------------------------------------------------------------

class KlawiaturaKreatora : public EkranKreatora {
protected:
    void SetUp() override {
        EkranKreatora::SetUp();
        if (HasFatalFailure()) return;
        rejestrator = std::make_shared<ModelPavonaPlus>(1, 222);
        sim.ustawModel(rejestrator);
        porty({"COM1=" + sim.sciezkaPortu()});
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        w = std::make_unique<TFWizardNew>();
    }
    void TearDown() override {
        w.reset();
        StanowiskoKreatora::TearDown();
    }

    void klawisz(Qt::Key k) { QTest::keyClick(w->windowHandle(), k); }
    // Tab until the control has the focus.
    bool tabDo(QWidget* cel) {
        for (int i = 0; i < 40 && QApplication::focusWidget() != cel; ++i) klawisz(Qt::Key_Tab);
        return cel && QApplication::focusWidget() == cel;
    }
    // Tab to a link of the open page and Enter.
    void naprzod(const QString& nazwa) {
        const QString strona = w->strona();
        ASSERT_TRUE(tabDo(w->link(strona, nazwa))) << strona.toStdString() << " " << nazwa.toStdString();
        klawisz(Qt::Key_Return);
    }

    devsim::Symulator sim;
    std::shared_ptr<ModelPavonaPlus> rejestrator;
    std::unique_ptr<TFWizardNew> w;
};

TEST_F(KlawiaturaKreatora, KeyboardAloneWalksTheInstallationToItsEnd) {
    rejestrator->zmien([](StanPavonaPlus& s) {
        CzujnikPavonaPlus c;
        c.wlaczony = true;
        s.czujniki[500] = c;
    });
    ASSERT_EQ(SprawdzOkno(*w), QStringList());
    // The welcome page starts on its "Dalej >".
    EXPECT_EQ(QApplication::focusWidget(), w->link("START_PLUS", "dalej"));
    naprzod("dalej");
    ASSERT_EQ(w->strona(), "PLUS_PODLACZENIA");
    // USB is chosen; the search runs on Enter (and repeats until the recorder answers).
    naprzod("dalej");
    ASSERT_EQ(w->strona(), "USB");
    ASSERT_TRUE(czekaj([&] { return w->link("USB", "dalej")->tag == 1; }));
    naprzod("dalej");
    ASSERT_EQ(w->strona(), "NAZWACENTRALKI");
    ASSERT_EQ(QApplication::focusWidget(), w->EditNazwa);
    QTest::keyClicks(QApplication::focusWidget(), "Komora 1");
    EXPECT_EQ(w->EditNazwa->text(), "Komora 1");

    // Escape asks whether to end the unfinished installation; "Nie" keeps the page.
    odpowiedz_ = OdpowiedzNie;
    klawisz(Qt::Key_Escape);
    EXPECT_EQ(komunikaty_, QStringList{"Instalacja nie została zakończona. \r\nZakończyć instalację?"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->strona(), "NAZWACENTRALKI");
    odpowiedz_ = OdpowiedzTak;

    naprzod("dalej");
    ASSERT_EQ(w->strona(), "WLACZCZUJNIKI");
    naprzod("dalej");
    ASSERT_EQ(w->strona(), "DODAJCZUJNIKI");
    ASSERT_TRUE(czekaj([&] { return w->link("DODAJCZUJNIKI", "dalej")->tag == 1; }));
    naprzod("dalej");
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    ASSERT_EQ(QApplication::focusWidget(), w->EditnazwaCzujnika);
    QTest::keyClicks(QApplication::focusWidget(), "Komora A");
    // The check box "Alarm " is toggled from its caption.
    ASSERT_FALSE(w->CheckBox25->isChecked());
    naprzod("alarm");
    EXPECT_TRUE(w->CheckBox25->isChecked());
    EXPECT_EQ(w->link("USTAWPARAMCZUJNIKI", "dalej")->text(), "Dalej >");
    naprzod("dalej");
    ASSERT_EQ(w->strona(), "WYBORABONAMENTU");
    ASSERT_TRUE(tabDo(w->wybor("WYBORABONAMENTU", "brakSMS")));
    klawisz(Qt::Key_Return);
    naprzod("dalej");
    ASSERT_EQ(w->strona(), "PYTANIEOXLOUD");
    naprzod("nie");
    ASSERT_EQ(w->strona(), "EKRANKONCOWY");
    naprzod("koniecInstalacji");

    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->koniec, 1);
    EXPECT_EQ(komunikaty_.size(), 1);
    EXPECT_EQ(rejestrator->stan().ileRestartow, 1);
    EXPECT_EQ(wiersze("select nazwa, nr_seryjny from centralki"), QStringList{"Komora 1/222"});
    EXPECT_EQ(wiersze("select nazwa, nr_w_centralce, alarm_t_aktywny from czujniki"), QStringList{"Komora A/500/1"});
}

}  // namespace
