#pragma once
// Bench of the sensor dialog tests: the wizard bench plus sensor and controller rows, a dialog loaded
// from a row, and the main window (not shown) whose tiles the dialog's changes reach.

#include "stanowiskokreatora.h"

#include "konfigczujnik.h"
#include "symulator.h"
#include "oknopodglad2.h"
#include "urzadzeniaokna.h"
#include "wspolne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <memory>

// A fresh simulated device of model M with one device at address 1 in state stan, for each use.
template <class M, class S>
std::function<std::shared_ptr<devsim::Model>()> rodzina(S stan = {}) {
    return [stan] {
        auto m = std::make_shared<M>();
        m->dodaj(1, stan);
        return m;
    };
}

class StanowiskoCzujnika : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        Wspolne::NrUzytkownika = 3;
        Wspolne::PrawaUzytkownika = 1;
        glowne = std::make_unique<OknoGlowneWTrybie>(1);
    }
    void TearDown() override {
        okno.reset();
        glowne.reset();
        UstawHakDialogow(nullptr);
        Wspolne::PrawaUzytkownika = 0;
        StanowiskoKreatora::TearDown();
    }

    void centralka(int nr, int typ, int adres, int nrSeryjny = 0, int port = 0, int predkosc = 6) {
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny, "
            "nr_seryjny) values (:nr, :n, :t, :p, :s, :a, 1, :ser)",
            {{"nr", nr}, {"n", QStringLiteral("Centralka %1").arg(nr)}, {"t", typ}, {"p", port}, {"s", predkosc},
             {"a", adres}, {"ser", nrSeryjny}});
    }
    // A sensor row; attached when nrCentralki > 0.
    void czujnik(int nr, int typ, int nrCentralki, int kanal, int minuty = 30, const QString& urzadzenie = QString(),
                 const QString& seryjny = QString()) {
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, podldocentrli, "
            "coilerejestracja, aktywny, adresrs485, nr_portu, predkosc_trans, numer_urzadzenia, numer_seryjny, "
            "alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, alarm_h_min, alarm_h_max, czas_trwania_alarmu, "
            "jedn_temp, jedn_wilg, nr_sortowanie) values (:nr, :n, :t, :c, :k, :p, :m, 1, 7, 0, 6, :u, :s, 1, -5, 8, 0, "
            "30, 80, 5, 0, 2, :nr)",
            {{"nr", nr}, {"n", QStringLiteral("Czujnik %1").arg(nr)}, {"t", typ}, {"c", nrCentralki}, {"k", kanal},
             {"p", nrCentralki > 0 ? 1 : 0}, {"m", minuty}, {"u", urzadzenie}, {"s", seryjny}});
    }
    TFkonfigCzujnik& otworz(int nr, int tryb = 1) {
        okno = std::make_unique<TFkonfigCzujnik>();
        okno->Wczytaj(nr, tryb);
        return *okno;
    }
    // Types the text into the interval edit and leaves it.
    void czestotliwosc(const QString& tekst) {
        okno->EditCzest->setText(tekst);
        okno->WyjscieZCzestotliwosci();
    }
    QString pole(int nr, const QString& kolumna) {
        const QStringList w = wiersze(QStringLiteral("select %1 from czujniki where nr_czujnika = %2").arg(kolumna).arg(nr));
        return w.value(0);
    }
    int zdarzenia(int id) {
        return wiersze(QStringLiteral("select count(*) from zdarzenia where id_zdarzenia = %1").arg(id)).value(0).toInt();
    }

    // The main window's tiles of the active sensors stored so far.
    QList<TOknoPodglad2*> kafelki() {
        glowne->okno().UmiescNAPulpicieWszystkieCzujniki();
        return glowne->okno().listaOkien;
    }

    std::unique_ptr<OknoGlowneWTrybie> glowne;
    std::unique_ptr<TFkonfigCzujnik> okno;
};
