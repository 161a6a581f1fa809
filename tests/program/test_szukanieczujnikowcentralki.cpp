// The device search of a VIVO - VJ controller in the assembled program, as a user reaches it: the
// controller list from the left panel, the controller's configuration, "Dodawanie czujników". The count
// beside the found sensors is of every number the controller's node table listed, the known sensor's
// too; empty entries and a sensor that does not answer are not counted.

#include "uzytkownikprogramu.h"

#include "konfcentralka.h"
#include "listacentralek.h"
#include "modelzigbit.h"
#include "symulator.h"
#include "szukanieczujnika.h"
#include "ustawieniaprotokolu.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
constexpr int NrVJ = 9, AdresVJ = 3;

class SzukanieCzujnikowCentralki : public UzytkownikProgramu {
protected:
    void SetUp() override {
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        // The search is the subject: the program's own polling stays off.
        o_->TimerPierwszyOdczyt->stop();
        o_->Zegarglowny->stop();
        sql(QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                           "ADRESRS485, AKTYWNY, NR_SERYJNY) values (%1, 'Mroznia VJ', 8, 0, 6, %2, 1, 0)")
                .arg(NrVJ)
                .arg(AdresVJ));
        sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                           "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG) "
                           "values (40, 'Komora 19', 18, 0, 6, 0, 1, %1, 19, 0, 0, 2)")
                .arg(NrVJ));
        devsim::StanZigBit z;
        // Two new sensors, an empty entry of each kind, the known sensor and one that does not answer.
        z.tablica = devsim::TablicaZigBit({700, 0, 701, 0xFFFF, 19, 703});
        z.czujniki[700];
        z.czujniki[701];
        vj_->dodaj(AdresVJ, z);
        sim_.ustawModel(vj_);
        UstawUrzadzeniePortu(0, sim_.sciezkaPortu());
    }
    void TearDown() override {
        WyczyscMapePortow();
        UzytkownikProgramu::TearDown();
    }
    void sql(const QString& t) {
        PolaczenieBazy& b = DMbazy->IBDatabase1;
        ZapytanieBazy q(b.edycja(), t);
        ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
    }
    QStringList wiersze(const QString& t) {
        ZapytanieBazy q(DMbazy->IBDatabase1.przegladanie(), t);
        q.otworz();
        QStringList w;
        for (; !q.eof(); q.nastepny()) w << q.pole(0).toString() + '/' + q.pole(1).toString();
        return w;
    }

    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelZigBit> vj_ = std::make_shared<devsim::ModelZigBit>();
};

TEST_F(SzukanieCzujnikowCentralki, LiczbaZnalezionychToNumeryWymienioneZTabeliCentralki) {
    QString etykieta, memo;
    QStringList znalezione;
    bool szukano = false;
    odpowiedzDialogu = [&](QDialog& d) {
        if (auto* l = qobject_cast<Tflistacentralek*>(&d)) {
            l->FormShow();
            l->FormActivate();
            l->ustawBiezacyWiersz(l->qryGrid->znajdz("NR_CENTRALKI", NrVJ));
            l->SpeedButton1->click();
        } else if (auto* k = qobject_cast<TFKonfCentralka*>(&d)) {
            k->show();
            k->btnszczegoly->click();
            memo = k->Memo1->toPlainText();
        } else if (auto* s = qobject_cast<TFszukanieCzujnika*>(&d)) {
            szukano = true;
            s->show();
            EXPECT_TRUE(czekajAz([&] { return s->licznikOdczytowCentralki >= 1 && !s->jestObsluga; }, 120000));
            etykieta = s->LabelIlosc->text();
            for (int i = 0; i < s->ListaZnalezione->count(); ++i) znalezione << s->ListaZnalezione->item(i)->text();
            s->Button1->click();
            EXPECT_TRUE(czekajAz([&] { return !s->isVisible(); }, 120000));
            return s->result();
        }
        return int(QDialog::Rejected);
    };
    auto* b = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA REJESTRATORÓW"));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);

    ASSERT_TRUE(szukano) << "the search window opened from the controller's configuration";
    EXPECT_EQ(etykieta, QString::fromUtf8("Liczba znalezionych czujników: 3"));
    EXPECT_EQ(znalezione, (QStringList{"700", "701", "19"}));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_W_CENTRALCE, AKTYWNY from CZUJNIKI where NR_CENTRALKI = %1 "
                                     "order by NR_W_CENTRALCE")
                          .arg(NrVJ)),
              (QStringList{"19/1", "700/1", "701/1"}));
    // The configuration window lists the sensors the search stored.
    EXPECT_EQ(memo.split('\n').size(), 2) << memo.toStdString();
}
}  // namespace
