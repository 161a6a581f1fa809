// Every window of the assembled program on a 1366 x 768 screen (ekranprogramu.h). The entries no
// command went through are called through their tables with the stored rows; an entry that opens no
// window is named below with the reason. An entry of none of these kinds fails the test, so a new window
// cannot be left out. A second test opens the windows that only a button inside another window opens
// (controller and sensor windows of every type, device dialogs).

#include "ekrantestowy.h"
#include "ekranprogramu.h"

namespace {
// Entries that open no window of the program, with the reason.
const std::pair<const char*, const char*> BezOkna[] = {
    {"UslugiSieci::OtworzAdres",
     "hands a link to the user's own program (the mail program), no window of this program"},
    {"UslugiKonfCentralki::ListaPortow", "the serial ports' names"},
    {"UslugiOkna::OdswiezListeCzujnikow", "re-reads an open list"},
    {"UslugiOkna::OdswiezListeAlarmow", "re-reads an open list"},
    {"UslugiOkna::CzytajDanePaneluRNQ", "re-reads the open pump-station panel"},
    {"OknaInnychCzesci::TekstNaglowkaWydruku", "the print header's text"},
};

TEST_F(EkranProgramu, KazdeOknoProgramuMiesciSieNaEkranieIPokazujeCalyTekst) {
    zanotuj(*o_, SprawdzOkno(*o_));
    // Every command opens a window or a box, which is checked, or has an effect of its own on the main
    // window (the tiles' look, the page re-import).
    QStringList bezOknaISkutku;
    int poprzednio = sprawdzonych_;
    przejdzPolecenia([&](const QString& polecenie, const Slad& s) {
        if (sprawdzonych_ == poprzednio && s.efekty.isEmpty()) bezOknaISkutku << polecenie;
        poprzednio = sprawdzonych_;
    });
    EXPECT_EQ(bezOknaISkutku, QStringList());
    // Both wizards were reached, and walked page by page.
    for (const char* kreator : {"TFWizardNew", "TfWizardCzujnikiNEW"})
        EXPECT_TRUE(sprawdzone_.contains(QLatin1String(kreator))) << kreator;
    const QSet<QString> przezPolecenia = przez_;
    // The radio controller's areas, which the sensor's connection window draws.
    {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into MOZGCENTRALKI (NR_CENTRALKI) values (1)"));
        ASSERT_TRUE(WykonajZapis(q));
    }

    QSet<QString> wpisy;
    for (HaczykBazowy* h : Haczyki::wpisy()) wpisy.insert(h->nazwa());
    QMap<QString, QString> bezOkna;
    for (const auto& [w, powod] : BezOkna) {
        EXPECT_TRUE(wpisy.contains(QLatin1String(w))) << "no such entry: " << w;
        bezOkna.insert(QLatin1String(w), QLatin1String(powod));
    }
    // Each entry called through its table opens at least one window, which is checked.
    QSet<QString> wywolane;
    QStringList nicNieOtwiera;
    for (const Wywolanie& w : wywolania(Teraz)) {
        const QString wpis = QLatin1String(w.wpis);
        EXPECT_TRUE(wpisy.contains(wpis)) << "no such entry: " << w.wpis;
        wywolane.insert(wpis);
        const int przed = sprawdzonych_;
        const Slad s = uruchom(w.wywolaj);
        if (sprawdzonych_ == przed) nicNieOtwiera << wpis + QStringLiteral(" => ") + s.opis();
    }
    EXPECT_EQ(nicNieOtwiera, QStringList());

    QStringList nieobjete;
    for (HaczykBazowy* h : Haczyki::wpisy())
        if (!przezPolecenia.contains(h->nazwa()) && !wywolane.contains(h->nazwa()) && !bezOkna.contains(h->nazwa()))
            nieobjete << h->nazwa();
    EXPECT_EQ(nieobjete, QStringList())
        << "entries neither reached by a command, called, nor named as opening no window";
    EXPECT_EQ(usterki_, QStringList());
}

// The windows that no command and no entry opens, only a button inside another window.
TEST_F(EkranProgramu, OknaOtwieraneZInnychOkienMieszczaSieNaEkranie) {
    std::vector<std::pair<QString, std::function<void()>>> okna;
    oknaZInnychOkien(okna);
    if (HasFatalFailure()) return;
    EXPECT_EQ(uruchomOkna(okna), QStringList());
    EXPECT_EQ(usterki_, QStringList());
}
// A window that fits the screen keeps its own size under the program's rule of windows on the screen:
// the installation wizard opened by its menu command stays 886 x 615, and neither it nor the sensor
// dialog gets a scrolled content.
TEST_F(EkranProgramu, KreatorIDialogCzujnikaZachowujaRozmiar) {
    QSize kreator;
    bool kreatorPrzewija = true, dialogPrzewija = true, dialog = false;
    odpowiedzDialogu = [&](QDialog& d) -> int {
        d.show();
        czekajAz([&] { return d.windowHandle() && d.windowHandle()->isExposed(); }, 2000);
        if (auto* w = qobject_cast<TFWizardNew*>(&d)) {
            kreator = w->size();
            kreatorPrzewija = PrzewijaTresc(*w);
        } else if (qobject_cast<TFkonfigCzujnik*>(&d)) {
            dialog = true;
            dialogPrzewija = PrzewijaTresc(d);
        }
        d.hide();
        return int(QDialog::Rejected);
    };
    QAction* dodaj = polecenie(QStringLiteral("Dodaj rejestrator"));
    ASSERT_NE(dodaj, nullptr);
    dodaj->trigger();
    EXPECT_EQ(kreator, QSize(886, 615));
    EXPECT_FALSE(kreatorPrzewija);
    PokazKonfiguracjeCzujnika(1, 1, 1);
    EXPECT_TRUE(dialog);
    EXPECT_FALSE(dialogPrzewija);
}
}  // namespace
