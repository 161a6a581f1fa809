// A radio controller's routes in the assembled program, against the simulated controller on COM1 and
// through the program's own commands: before any read the scheme and the sensor path say how to read
// the routes; the device search of the controller window stores the four routing pages, which the
// textual scheme (pages 0-2), the sensor path (pages 1-3) and the route editor (all four) then show;
// routes written from the editor reach the controller with every route the user left alone, page 3's
// too, and become the stored copy.

#include "uzytkownikprogramu.h"

#include "dmbazy.h"
#include "grafikapolaczenia.h"
#include "konfcentralka.h"
#include "listacentralek.h"
#include "listaczujnikow.h"
#include "modelradio.h"
#include "polaczenie.h"
#include "polaczeniacentr.h"
#include "symulator.h"
#include "szukanieczujnika.h"
#include "ustawieniaprotokolu.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// A routing page from entries {number, hops from the controller side...}.
QByteArray strona(const std::vector<std::vector<int>>& wpisy) {
    QByteArray b(512, char(0xFF));
    for (size_t e = 0; e < wpisy.size(); ++e)
        for (size_t k = 0; k < wpisy[e].size(); ++k) {
            b[int(16 * e + 2 * k)] = char(wpisy[e][k] >> 8);
            b[int(16 * e + 2 * k + 1)] = char(wpisy[e][k] & 0xFF);
        }
    return b;
}

QStringList elementy(const QListWidget* l) {
    QStringList w;
    for (int i = 0; i < l->count(); ++i) w << l->item(i)->text();
    return w;
}

// Repeaters 113 and 115 on the controller, 114 under 113. Pages 1 and 2 full: sensors 0x0101.. under
// 113 or 114 in turn, sensors 0x0201.. under 115. Page 3: sensor 3 (the stored radio sensor 5) under
// 115, sensor 0x0301 under 113 and 114.
constexpr int R1 = 0x71, R2 = 0x72, R3 = 0x73;
std::array<QByteArray, 4> stronyCentralki() {
    std::vector<std::vector<int>> s1, s2;
    for (int i = 0; i < 32; ++i) {
        s1.push_back(i % 2 ? std::vector<int>{0x0101 + i, R1, R2} : std::vector<int>{0x0101 + i, R1});
        s2.push_back({0x0201 + i, R3});
    }
    return {strona({{R1}, {R2, R1}, {R3}}), strona(s1), strona(s2), strona({{3, R3}, {0x0301, R1, R2}})};
}

class TrasyCentralkiRadiowej : public UzytkownikProgramu {
protected:
    void SetUp() override {
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        // The routes are the subject: the program's polling stays off (the device windows hold it
        // anyway while they talk to the controller).
        o_->TimerPierwszyOdczyt->stop();
        o_->Zegarglowny->stop();
        radio_ = std::make_shared<devsim::ModelRadio>();
        devsim::StanRadio s;
        s.obszary = stronyCentralki();
        radio_->dodaj(1, s);
        sim_.ustawModel(radio_);
        UstawUrzadzeniePortu(0, sim_.sciezkaPortu());
        odpowiedz = OdpowiedzTak;
    }
    void TearDown() override {
        WyczyscMapePortow();
        UzytkownikProgramu::TearDown();
    }

    // The sensor path of the main window's tile command for the radio sensor 5 (slot 3): the header and
    // the repeaters, or nothing when no window opened.
    QStringList sciezkaCzujnika5() {
        sciezka_.clear();
        o_->kafelMenu = kafel(5);
        o_->akcjaWymagana(QString::fromUtf8("Połączenie czujnika z centralką"))->trigger();
        return sciezka_;
    }

    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelRadio> radio_;
    QStringList sciezka_;
};

TEST_F(TrasyCentralkiRadiowej, SzukanieZapamietujeTrasyKtoreOknaPokazujaAEdytorZapisujeBezStrat) {
    const std::array<QByteArray, 4> przed = stronyCentralki();
    QStringList schematy, czujnikiSchematu, repeateryEdytora, wezlyStrony3;
    int wezlowEdytora = 0;
    QStringList przedOdczytem;
    odpowiedzDialogu = [&](QDialog& d) {
        if (auto* lista = qobject_cast<Tflistacentralek*>(&d)) {
            lista->FormShow();
            lista->FormActivate();
            lista->ustawBiezacyWiersz(0);
            lista->SpeedButton1->click();
        } else if (auto* k = qobject_cast<TFKonfCentralka*>(&d)) {
            k->show();
            // Nothing read yet: the scheme says how to read the routes.
            k->SpeedButton7->click();
            przedOdczytem = informacje;
            k->btnszczegoly->click();
            k->SpeedButton7->click();
        } else if (auto* s = qobject_cast<TFszukanieCzujnika*>(&d)) {
            s->show();
            const auto lista = [s] {
                QStringList l;
                for (int i = 0; i < s->ListaZnalezione->count(); ++i) l << s->ListaZnalezione->item(i)->text();
                return l;
            };
            EXPECT_TRUE(czekajAz([&] { return lista().contains(QStringLiteral("Repeater 115")); }, 120000));
            s->Button1->click();
            EXPECT_TRUE(czekajAz([&] { return !s->isVisible(); }, 120000));
            return s->result();
        } else if (auto* c = qobject_cast<TFListaCzujnikow*>(&d)) {
            // The controller's sensor list after the search: the path of the radio sensor 5.
            c->FormShow();
            c->FormActivate();
            for (int w = 0; w < c->qryGrid->rowCount(); ++w) {
                c->ustawBiezacyWiersz(w);
                if (c->pole(QStringLiteral("NR_CZUJNIKA")).toInt() == 5) break;
            }
            EXPECT_TRUE(c->btnPolaczenie->isVisibleTo(c));
            c->btnPolaczenie->click();
        } else if (auto* p = qobject_cast<TFpolaczenie*>(&d)) {
            sciezka_ = QStringList{p->Naglowek->text()} + elementy(p->ListaRepeaterow);
        } else if (auto* t = qobject_cast<Tfpolaczeniacentr*>(&d)) {
            schematy << elementy(t->ListaRepeaterow);
            czujnikiSchematu = elementy(t->ListaCzujnikow);
            t->ButtonGraficzna->click();
        } else if (auto* g = qobject_cast<TFgrafikapolaczenia*>(&d)) {
            wezlowEdytora = int(g->listaOkien.size());
            for (TOkna* w : g->listaOkien) {
                if (!w->czujnik) repeateryEdytora << w->opis->text();
                else if (w->indeks >= 67) wezlyStrony3 << QString::number(w->nr_czujnika);
            }
            // Sensor 0x0101 (under 113) goes under repeater 115.
            g->PrzycisnietoPrzycisk(0);
            g->PrzycisnietoPrzycisk(66);
            g->ButtonWprowadz->click();
        }
        return int(QDialog::Rejected);
    };

    // Before any read the tile command says how to read the routes and opens nothing.
    informacje.clear();
    EXPECT_TRUE(sciezkaCzujnika5().isEmpty());
    EXPECT_EQ(informacje, QStringList{TekstTrasNieOdczytanych()});

    informacje.clear();
    o_->akcjaWymagana(QStringLiteral("Lista centralek"))->trigger();
    EXPECT_EQ(przedOdczytem, QStringList{TekstTrasNieOdczytanych()});
    // The search's sensor list showed page 3's route of sensor 5.
    EXPECT_EQ(sciezka_, (QStringList{"3", "Repeater 115"}));
    // The textual scheme: pages 1 and 2 (64 sensors) and page 0; the editor: all four pages.
    ASSERT_EQ(czujnikiSchematu.size(), 64);
    EXPECT_EQ(czujnikiSchematu[1], "258 <--- 114 <--- 113 <----Centralka");
    EXPECT_EQ(czujnikiSchematu[63], "544 <--- 115 <----Centralka");
    EXPECT_EQ(schematy, (QStringList{"113 <----Centralka", "114 <--- 113 <----Centralka", "115 <----Centralka"}));
    EXPECT_EQ(wezlowEdytora, 69);
    EXPECT_EQ(repeateryEdytora, (QStringList{"R: 113", "R: 114", "R: 115"}));
    EXPECT_EQ(wezlyStrony3, (QStringList{"3", "769"}));
    EXPECT_EQ(informacje.last(), "Konfiguracja została wprowadzona do centralki");

    // The controller holds every route as before but the one changed; the stored copy is the same.
    std::array<QByteArray, 4> oczekiwane = przed;
    oczekiwane[1].replace(0, 6, QByteArray::fromHex("01010073ffff"));
    const devsim::StanRadio s = radio_->stan(1);
    QString z[4];
    ASSERT_TRUE(DMbazy->OdczytajBazyDaneCentr(1, z[0], z[1], z[2], z[3]));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.obszary[size_t(i)].toHex(), oczekiwane[size_t(i)].toHex()) << "page " << i;
        EXPECT_EQ(z[i], QString::fromLatin1(oczekiwane[size_t(i)])) << "page " << i;
    }
    // The main window's command shows the page-3 route of sensor 5 after the write too.
    EXPECT_EQ(sciezkaCzujnika5(), (QStringList{"3", "Repeater 115"}));
}

}  // namespace
