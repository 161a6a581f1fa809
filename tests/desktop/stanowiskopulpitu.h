#pragma once
// The main window with its desktop after start-up, on a database with sensors of the test's own:
// the window's notification panel is a signalling object of the test's own, whose entries the test
// reads, and the window is laid out at a known size.

#include "oknoglownetestowe.h"

#include "framepod.h"
#include "oknopodglad2.h"
#include "sygnalizacjaalarmow.h"
#include "wierszebazy.h"

#include <QScrollArea>
#include <QTest>

class StanowiskoPulpitu : public OknoGlowne {
protected:
    void SetUp() override {
        OknoGlowne::SetUp();
        if (HasFatalFailure()) return;
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
        otworzBaze();
    }
    void TearDown() override {
        OknoGlowne::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    // The window, with the test's notification panel.
    OknoTestowe& okno(const QStringList& parametry = {}) {
        OknoTestowe& o = OknoGlowne::okno(parametry);
        o.panelPowiadomien = &sygnalizacja;
        return o;
    }

    // The panel's entries by controller, sensor and type, with their second text.
    std::map<std::tuple<int, int, int>, QString> panel() const {
        std::map<std::tuple<int, int, int>, QString> m;
        for (const WpisPowiadomienia& w : sygnalizacja.wpisy())
            m[{w.id_centralki, w.id_czujnika, w.typ_alarmu}] = w.komunikat2;
        return m;
    }
    void wyczyscPanel() {
        while (!sygnalizacja.wpisy().isEmpty()) {
            const WpisPowiadomienia w = sygnalizacja.wpisy().first();
            sygnalizacja.UsunPowiadomienie(w.id_centralki, w.id_czujnika, w.typ_alarmu);
        }
    }

    // A sensor row; `dodatki` sets more columns ("COLUMN=value, ...").
    void czujnik(int nr, const QString& nazwa, int typ = 1, const QString& dodatki = QString()) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                       "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, AKTYWNY, JEDN_TEMP, JEDN_WILG) values "
                                       "(:NR, :NAZWA, :TYP, 0, 6, :NR, 0, 0, 1, 0, 2)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.ustawParametr(QStringLiteral("NAZWA"), nazwa);
        q.ustawParametr(QStringLiteral("TYP"), typ);
        ASSERT_TRUE(WykonajZapis(q));
        if (!dodatki.isEmpty()) sql(QStringLiteral("update CZUJNIKI set %1 where NR_CZUJNIKA = %2").arg(dodatki).arg(nr));
    }
    void sql(const QString& tekst) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), tekst);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QVariant wartosc(const QString& tekst) {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), tekst);
        q.otworz();
        const QVariant v = q.eof() ? QVariant() : q.pole(0);
        q.zamknij();
        return v;
    }

    // Start-up to the end of the third stage; the window 800 px wide with a 180 px button panel.
    TFMain& uruchom(int szerokosc = 800) {
        TFMain& o = okno();
        doTrzeciegoEtapu(o);
        o.setWindowState(Qt::WindowNoState);
        o.PanelPrzyciski->setFixedWidth(180);
        o.resize(szerokosc, 700);
        return o;
    }
    TOknoPodglad2* kafel(TFMain& o, int nr) {
        TOknoPodglad2* k = nullptr;
        o.ZnajdzOknoCzujnika(nr, k);
        return k;
    }
    // Sensor numbers in flow order.
    static QList<int> kolejnosc(const TFMain& o) {
        QList<TOknoPodglad2*> l = o.listaOkien;
        std::stable_sort(l.begin(), l.end(), [](auto* a, auto* b) { return a->nrSortowanie < b->nrSortowanie; });
        QList<int> n;
        for (auto* k : l) n << k->nr_czujnika;
        return n;
    }
    static QList<QPoint> miejsca(const TFMain& o) {
        QList<QPoint> p;
        for (auto* k : o.listaOkien) p << k->pos();
        return p;
    }

    SygnalizacjaAlarmow sygnalizacja;
};
