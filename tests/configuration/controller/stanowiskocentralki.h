#pragma once
// Bench of the controller window tests: the wizard bench (a checked database, the data module, boxes
// answered and recorded) with every controller family the window talks to played by the simulator
// on one pseudo-terminal mapped to COM1 (noting the polling holds in force at each request), and the
// window's outside windows recorded.

#include "stanowiskokreatora.h"

#include "dostepurzadzen.h"
#include "fodczytqvdl.h"
#include "komunikaty.h"
#include "konfcentralka.h"
#include "listaczujnikow.h"
#include "modelklempos.h"
#include "modelkrd.h"
#include "modelomnibloc.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "modelrejestratory.h"
#include "modelzigbit.h"
#include "modelzq.h"
#include "symulator.h"
#include "urzadzeniaokna.h"
#include "uslugilist.h"
#include "wspolne.h"

#include <QDialog>
#include <QFileDialog>

#include <functional>
#include <memory>

namespace {

class StanowiskoCentralki : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        radio = std::make_shared<devsim::ModelRadio>();
        klempos = std::make_shared<devsim::ModelKlempos>();
        rej = std::make_shared<devsim::ModelRejestratory>();
        krd = std::make_shared<devsim::ModelKRD>();
        zq = std::make_shared<devsim::ModelZQ>();
        zigbit = std::make_shared<devsim::ModelZigBit>();
        przew = std::make_shared<devsim::ModelPrzewodowe>();
        model = std::make_shared<ModelPodWstrzymaniem>(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{radio, klempos, rej, krd, zq, zigbit, przew}));
        sim.ustawModel(model);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        Wspolne::NrUzytkownika = 3;
        UslugiList::PrzywrocDomyslne();
        UslugiKonfCentralki::PrzywrocDomyslne();
        UstawHakDialogow([this](QDialog& d) { return zapiszOkno(d); });
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        UslugiKonfCentralki::PrzywrocDomyslne();
        UslugiList::PrzywrocDomyslne();
        DostepDoUrzadzen::UstawTrybPracyBezOkna(1);
        Wspolne::NrUzytkownika = 0;
        StanowiskoKreatora::TearDown();
    }

    // A stored controller row.
    void centralka(int nr, int typ, int adres, const QString& nazwa = QStringLiteral("C"), int port = 0,
                   int predkosc = 6, int aktywny = 1, int nrSeryjny = 0) {
        sql(QStringLiteral("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, "
                           "adresrs485, aktywny, nr_seryjny, roznica_czasu) values (:n, :na, :t, :p, :s, :a, :ak, :ns, 0)"),
            {{"n", nr}, {"na", nazwa}, {"t", typ}, {"p", port}, {"s", predkosc}, {"a", adres}, {"ak", aktywny},
             {"ns", nrSeryjny}});
    }
    // A sensor row attached to a controller.
    void czujnik(int nr, int centralka, int slot, int typ = 7, int aktywny = 1) {
        sql(QStringLiteral("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, podldocentrli, "
                           "nr_w_centralce, aktywny) values (:n, :na, :t, :c, 1, :s, :a)"),
            {{"n", nr}, {"na", QStringLiteral("S%1").arg(nr)}, {"t", typ}, {"c", centralka}, {"s", slot}, {"a", aktywny}});
    }
    // The window on a stored controller (or a new one with -1), as its show routine prepares it.
    std::unique_ptr<TFKonfCentralka> okno(int nr, uint8_t tryb = 1) {
        auto o = std::make_unique<TFKonfCentralka>();
        o->Wczytaj(nr, tryb);
        o->FormShow();
        return o;
    }
    // The window as its show routine opens it (the dialog hook stands for the modal loop), shown
    // offscreen; polling is resumed when it closes.
    void wOknie(int nr, const std::function<void(TFKonfCentralka&)>& dzialaj) {
        bool bylo = false;
        UstawHakDialogow([&](QDialog& d) {
            auto* o = qobject_cast<TFKonfCentralka*>(&d);
            if (!o) return zapiszOkno(d);
            o->show();
            dzialaj(*o);
            bylo = true;
            return int(QDialog::Rejected);
        });
        PokazKonfiguracjeCentralki(nr, 1);
        UstawHakDialogow([this](QDialog& d) { return zapiszOkno(d); });
        EXPECT_TRUE(bylo);
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    }
    // The memory image's file dialogs are answered with the file.
    void wybieranyPlik(const QString& plik) {
        UstawHakDialogow([plik](QDialog& d) {
            auto* okno = dynamic_cast<QFileDialog*>(&d);
            if (!okno) return int(QDialog::Rejected);
            okno->selectFile(plik);
            return int(QDialog::Accepted);
        });
    }
    QStringList zdarzenia() { return wiersze(QStringLiteral("select id_zdarzenia, opis, nr_usera from zdarzenia order by id_zdarzenia")); }
    void milczy() {
        Ustawienia().timeoutStand = 40;
        sim.nastepneOdpowiedzi(1000, [](devsim::Odpowiedz& o) { o.cisza = true; });
    }

public:
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelRadio> radio;
    std::shared_ptr<devsim::ModelKlempos> klempos;
    std::shared_ptr<devsim::ModelRejestratory> rej;
    std::shared_ptr<devsim::ModelKRD> krd;
    std::shared_ptr<devsim::ModelZQ> zq;
    std::shared_ptr<devsim::ModelZigBit> zigbit;
    std::shared_ptr<devsim::ModelPrzewodowe> przew;
    std::shared_ptr<ModelPodWstrzymaniem> model;
    // The sensor lists (their controller) and the download windows (controller/start/type/all) the
    // controller windows opened: recorded and closed before they show, so no download starts.
    QList<int> listyCzujnikow;
    QStringList pobrania;
    int zapiszOkno(QDialog& d) {
        if (auto* l = qobject_cast<TFListaCzujnikow*>(&d)) listyCzujnikow << l->centr;
        if (auto* o = qobject_cast<TFOdczytQVDL*>(&d)) {
            for (int nr : o->centralki())
                pobrania << QStringLiteral("%1/%2/%3/%4").arg(nr).arg(o->startOdRazu()).arg(o->typ()).arg(o->wszystkie());
        }
        return int(QDialog::Rejected);
    }
};

}  // namespace
