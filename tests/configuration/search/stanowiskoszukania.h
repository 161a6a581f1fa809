#pragma once
// Bench of the device search tests: the wizard bench with a simulator on COM1, short read time-outs
// (silent addresses are part of every search), the main window's port chooser answered with COM1,
// identities recorded,
// and the search window opened through its show routine with a hook that lets it run until a
// condition holds, then closes it as the user would.

#include "stanowiskokreatora.h"

#include "konfiguracjaprogramu.h"
#include "symulator.h"
#include "szukanieczujnika.h"
#include "uslugiakwizycji.h"

#include <QComboBox>
#include <QPushButton>

class StanowiskoSzukania : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        // A search probes one address over and over while nobody is in service mode: silence is what
        // it mostly waits out, and a late answer only makes it probe once more.
        Ustawienia().timeoutStand = CzasCiszy(150);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        UstawZapisDoBazyInfo([this](int32_t nr, const QString& data, const QString& wersja, const QString&,
                                    const QString& numer) { identyfikacje << QStringLiteral("%1/%2/%3/%4").arg(nr).arg(data, wersja, numer); });
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        UstawZapisDoBazyInfo(nullptr);
        StanowiskoKreatora::TearDown();
    }

    // Runs the show routine; the window works until `gotowe` holds between two steps, then (unless it
    // closed itself) "Zamknij" is pressed. The result is the routine's.
    int szukaj(int tryb, int nrCentralki, int nowaKablowa, const std::function<bool(TFszukanieCzujnika&)>& gotowe,
               int msMax = 120000) {
        UstawHakDialogow([&](QDialog& d) {
            if (wybierzCOM1(d)) return int(QDialog::Accepted);
            auto& okno = dynamic_cast<TFszukanieCzujnika&>(d);
            okno.show();
            widocznePrzyStarcie = okno.isVisible();
            EXPECT_TRUE(czekaj([&] { return !okno.isVisible() || (!okno.jestObsluga && gotowe(okno)); }, msMax));
            if (okno.isVisible()) okno.Button1->click();
            EXPECT_TRUE(czekaj([&] { return !okno.isVisible(); }, msMax));
            return okno.result();
        });
        lista.clear();
        typ = -2;
        return PokazWyszukiwanie(lista, typ, tryb, 0, 0, nrCentralki, nowaKablowa);
    }

    // The port chooser of a direct search: COM1 is picked (true), another window is not the chooser.
    static bool wybierzCOM1(QDialog& d) {
        auto* wybor = dynamic_cast<TFSetupKom*>(&d);
        if (!wybor) return false;
        wybor->ComboPort->setCurrentIndex(wybor->ComboPort->findText(QStringLiteral("COM1")));
        return true;
    }

    void centralka(int nr, int typCentralki, int adres) {
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny, "
            "nr_seryjny) values (:nr, :nazwa, :typ, 0, 6, :adres, 1, 0)",
            {{"nr", nr}, {"nazwa", QStringLiteral("Centralka %1").arg(nr)}, {"typ", typCentralki}, {"adres", adres}});
    }
    // A sensor row of a controller; its number.
    int czujnik(int nrCentralki, int typCzujnika, int nrWCentralce, int aktywny, const QString& nazwa = {}) {
        TDaneCzujnika d;
        d.nazwa = nazwa.isEmpty() ? QStringLiteral("Stary %1").arg(nrWCentralce) : nazwa;
        d.typ_czujnika = typCzujnika;
        d.DoCentrli = 1;
        d.Nr_centr = nrCentralki;
        d.NR_W_CENTRALCE = nrWCentralce;
        d.aktywny = aktywny;
        d.coilerej = 15;
        return dm_->zapiszCzujnik(d);
    }

    devsim::Symulator sim;
    QStringList lista;
    int typ = -2;
    bool widocznePrzyStarcie = false;
    QStringList identyfikacje;
};
