// The KLEMPO sensors' calibration as a user reaches it in the assembled program: the controller list
// from the left panel, a controller's window from its "Konfiguracja rejestratora". A KLEMPOS
// controller's window shows "Kalibracja czujników KLEMPOS" in direct mode and it opens the calibration
// window for that controller and its sensors; another type's window, and a network client's, shows none.

#include "uzytkownikprogramu.h"

#include "kalibracja.h"
#include "konfcentralka.h"
#include "listacentralek.h"

#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int NrCentralkiKalibracji = 9;
constexpr int AdresCentralkiKalibracji = 3;
constexpr int NrCentralkiRadiowej = 1;
const QString PrzyciskKalibracji = QStringLiteral("Kalibracja czujników KLEMPOS");

class KalibracjaKlemposWProgramie : public UzytkownikProgramu {
protected:
    void SetUp() override {
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        for (const QString& t :
             {QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                             "ADRESRS485, AKTYWNY) values (%1, 'Klempos', 2, 0, 6, %2, 1)")
                  .arg(NrCentralkiKalibracji)
                  .arg(AdresCentralkiKalibracji),
              QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                             "PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG) "
                             "values (40, 'Komora KLEMPO', 25, 0, 6, 1, 1, %1, 3, 1, 0, 2)")
                  .arg(NrCentralkiKalibracji)}) {
            ZapytanieBazy q(DMbazy->IBDatabase1.edycja(), t);
            ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
        }
    }

    // What the controller window of row `nr` showed and what its calibration button opened.
    struct Okno {
        bool otwarte = false;
        bool przycisk = false;       // the calibration button is shown
        bool kalibracja = false;     // the calibration window opened
        int adres = -1;              // the calibration window's controller address
        QStringList czujniki;        // and its sensors
    };
    Okno otworz(int nr) {
        Okno w;
        odpowiedzDialogu = [&](QDialog& d) -> int {
            if (auto* l = qobject_cast<Tflistacentralek*>(&d)) {
                QTimer::singleShot(0, l, [l, nr] {
                    l->ustawBiezacyWiersz(l->qryGrid->znajdz("NR_CENTRALKI", nr));
                    QTest::mouseClick(l->SpeedButton1, Qt::LeftButton);
                    if (l->isVisible()) l->reject();
                });
                return d.exec();
            }
            if (auto* o = qobject_cast<TFKonfCentralka*>(&d)) {
                QTimer::singleShot(0, o, [&w, o] {
                    w.otwarte = true;
                    for (QToolButton* b : o->findChildren<QToolButton*>())
                        if (b->toolTip() == PrzyciskKalibracji && b->isVisible()) {
                            w.przycisk = true;
                            QTest::mouseClick(b, Qt::LeftButton);
                        }
                    if (o->isVisible()) o->reject();
                });
                return d.exec();
            }
            if (auto* k = qobject_cast<TfKalibracja*>(&d)) {
                w.kalibracja = true;
                w.adres = k->adresCentr;
                for (int i = 0; i < k->ListaCzujnikow->count(); ++i) w.czujniki << k->ListaCzujnikow->item(i)->text();
            }
            return int(QDialog::Rejected);
        };
        auto* lista = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA REJESTRATORÓW"));
        EXPECT_NE(lista, nullptr);
        if (lista) QTest::mouseClick(lista, Qt::LeftButton);
        odpowiedzDialogu = nullptr;
        return w;
    }
};

TEST_F(KalibracjaKlemposWProgramie, PrzyciskWOknieKlemposOtwieraKalibracjeTejCentralki) {
    const Okno k = otworz(NrCentralkiKalibracji);
    ASSERT_TRUE(k.otwarte);
    EXPECT_TRUE(k.przycisk);
    ASSERT_TRUE(k.kalibracja);
    EXPECT_EQ(k.adres, AdresCentralkiKalibracji);
    ASSERT_EQ(k.czujniki.size(), 1);
    EXPECT_TRUE(k.czujniki[0].contains(QStringLiteral("Komora KLEMPO"))) << k.czujniki[0].toStdString();

    // Another type's window shows none.
    const Okno r = otworz(NrCentralkiRadiowej);
    ASSERT_TRUE(r.otwarte);
    EXPECT_FALSE(r.przycisk);
    EXPECT_FALSE(r.kalibracja);

    // A network client's top bar is hidden: the KLEMPOS window shows none either.
    o_->UstawTrybPracy(2);
    const Okno s = otworz(NrCentralkiKalibracji);
    ASSERT_TRUE(s.otwarte);
    EXPECT_FALSE(s.przycisk);
    EXPECT_FALSE(s.kalibracja);
}

}  // namespace
