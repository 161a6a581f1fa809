// The tile refresh after a reading (from the intake, from a network client's polling thread, from the
// fill of a new tile), the fill of a new tile from the sensor's stored last state, and the radio status
// step. All on the GUI thread, inside the polling thread's hand-over when it calls: no window messages
// are let through here, and the caption's red flash ends by a timer of the tile's own. The radio
// controller's registers (Ctrl+R, asked by the user only) are read on the window's exchange thread.

#include "fmain.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "oknopodglad2.h"
#include "ponowidentyfikacja.h"
#include "polaczeniebazy.h"
#include "pulpitwiersze.h"
#include "rekordy.h"
#include "uslugiokna.h"
#include "sygnalizacjaalarmow.h"
#include "wartoscikafelka.h"
#include "wspolne.h"
#include "zegar.h"

#include <cmath>

namespace {
// The moment a delayed state shows: its change time with the seconds at 11; now for a time that
// cannot be built.
QDateTime podstawaWyswietlania(const QDateTime& t, const QDateTime& teraz) {
    if (!t.isValid()) return teraz;
    // Moved within its minute, so that a change in the repeated autumn hour keeps its own occurrence.
    const QTime g = t.time();
    return t.addMSecs(11000 - (g.second() * 1000 + g.msec()));
}

bool minelo(const QDateTime& teraz, const QDateTime& od, int minuty) { return teraz >= od.addSecs(qint64(minuty) * 60); }

// Now is later than the last good transmission plus the minutes; a sensor that never had one (its
// time is empty, the zero date) is past any such moment.
bool poTransmisji(const QDateTime& teraz, const QDateTime& ttr, int minuty) {
    return !ttr.isValid() || teraz > ttr.addSecs(qint64(minuty) * 60);
}

bool naLiscie(int t, std::initializer_list<int> typy) { return std::find(typy.begin(), typy.end(), t) != typy.end(); }

QString tekstCzasu(const QDateTime& t) { return FormatWyswietlania::dataCzas(t); }
}  // namespace

void TFMain::AktualizujPoOdczycie(int nr, const TDaneQVT& dane, int alarm1, int alarm2, int prealarm1, int prealarm2,
                                  int alarm3, int alarm4, const TCzasyAlarmow& cz, int kod_bledu,
                                  bool pierwszyodczyt) {
    TDaneQVT d = dane;
    // 1.
    if (kod_bledu != 0) {
        d.Drzwi = false;
        d.Drzwi2 = false;
        d.temperatura = -200000;
        if (d.wilg > 0) d.wilg = -200000;
    }
    const QDateTime teraz = Zegar::teraz();
    const auto B = [&](const QDateTime& t) { return podstawaWyswietlania(t, teraz); };
    // 2. Nothing here lets window messages through; the list is indexed afresh each time, so an entry
    // that a panel hook removed is never reached.
    for (int indeks = 0; indeks < listaOkien.size(); ++indeks) {
        TOknoPodglad2* k = listaOkien[indeks];
        if (k->nr_czujnika != nr) continue;
        // 3.
        std::optional<WierszCzujnikaPulpitu> w;
        std::optional<WierszCentralkiPulpitu> c;
        try {
            w = CzytajCzujnikPulpitu(*this, nr);
        } catch (const BladBazy&) {
        }
        bool wylaczony = false;
        int typCentralki = -1;
        int kluczCentralki = 0;
        QString nazwaCentralki;
        if (w) {
            d.nazwa = w->nazwa;
            wylaczony = w->wylaczenieStart.isValid() && w->wylaczenieKoniec.isValid() &&
                        w->wylaczenieStart <= d.czas_odczytu && d.czas_odczytu <= w->wylaczenieKoniec;
            try {
                if (!wylaczony) wylaczony = PlanowaneWylaczenieCzujnika(*this, nr, teraz);
                if (w->podlDoCentrali == 1) c = CzytajCentralkePulpitu(*this, w->nrCentralki);
            } catch (const BladBazy&) {
            }
            if (c) {
                typCentralki = c->typ;
                nazwaCentralki = c->nazwa;
                kluczCentralki = c->nr;
            }
        }
        // 4.
        k->Blysnij(100);
        // 5.
        const int t0 = k->TyCzujnika();
        int nowyTyp = t0;
        if (naLiscie(t0, {30, 23, 28, 18, 5, 19, 7}) && std::nearbyint(d.wilg) == -400000) {
            if (t0 == 5) nowyTyp = 6;
        } else if (naLiscie(t0, {30, 28, 18, 6, 19, 7}) && d.wilg > 0) {
            if (t0 == 6) nowyTyp = 5;
        }
        if (nowyTyp != t0) {
            k->setTyCzujnika(nowyTyp);
            if (dmbazy2) {
                try {
                    ZapytanieBazy& q = dmbazy2->zapytanie(QStringLiteral("qZmienTypCzujnika"));
                    q.ustawParametr(QStringLiteral("TYP_CZUJNIKA"), nowyTyp);
                    q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
                    if (DMbazy) DMbazy->WykonajZapis(q);
                } catch (const BladBazy&) {
                }
            }
        }
        const int typ = k->TyCzujnika();
        // 6.
        k->JednostkaTemp = d.typ_jednostki;
        k->JednostkaWilg = d.typ_jednostki2;
        k->setTemperatura(d.temperatura);
        k->setWilgotnosc(d.wilg);
        // 7.
        if (typ == 15 && d.tryb_pracy != 2) d.Diody = -1;
        k->setDiody(d.Diody);
        // 8.
        if (alarm1 > 0) {
            k->setAlarm1(!wylaczony && minelo(teraz, B(cz.t1), d.czas_trwania_alarmu));
            k->setRamka1(true);
        } else {
            k->setRamka1(false);
            k->setAlarm1(false);
        }
        if (alarm2 > 0) {
            k->setAlarm2(!wylaczony && minelo(teraz, B(cz.t2), d.czas_trwania_alarmu));
            k->setRamka2(true);
        } else {
            k->setRamka2(false);
            k->setAlarm2(false);
        }
        if (alarm3 > 0) {
            if (!wylaczony && minelo(teraz, B(cz.t3), d.czas_zwloki_deadalarm)) k->setAlarm1(true);
            k->setRamka1(true);
        }
        if (alarm4 > 0) {
            if (!wylaczony && minelo(teraz, B(cz.t4), d.czas_zwloki_deadalarm)) k->setAlarm2(true);
            k->setRamka2(true);
        }
        if (prealarm1 > 0) {
            if (!wylaczony && minelo(teraz, B(cz.pre1), d.czas_zwloki_prealarm)) k->setAlarm1(true);
            k->setRamka1(true);
        }
        if (prealarm2 > 0) {
            if (!wylaczony && minelo(teraz, B(cz.pre2), d.czas_zwloki_prealarm)) k->setAlarm2(true);
            k->setRamka2(true);
        }
        // 9.
        k->setAlarmTrans(!wylaczony && kod_bledu != 0 && poTransmisji(teraz, cz.ttr, 5));
        // 10.
        k->FPokazywacDrzwi = d.PokazacDrzwi;
        k->FPokazywacDrzwi2 = d.PokazacDrzwi2;
        k->setDrzwi(d.Drzwi && !wylaczony && minelo(teraz, B(cz.tdrz), d.czas_trwania_alarmu));
        k->setDrzwi2(d.Drzwi2 && !wylaczony && minelo(teraz, B(cz.tdrz), d.czas_trwania_alarmu));
        if (typ == 15 && alarm2 > 2) {
            k->FPokazywacDrzwi = true;
            k->setDrzwi(true);
        }
        // 11.
        if (typ == 5 || typ == 6) {
            k->setBateria(d.sygnal_bateria & 31);
            k->setZasieg(d.sygnal_bateria >> 5);
        } else if (WartosciKafelka::TypSieciowy(typ)) {
            k->setBateria(d.bateria);
            k->setZasieg(d.sygnal);
        } else {
            k->setBateria(-200000);
            k->setZasieg(-200000);
        }
        // 12.
        if (!wylaczony)
            k->setDataOdczytu(d.czas_odczytu);
        else
            k->setDataOdczytu(d.czas_odczytu.isValid() && d.czas_odczytu.secsTo(teraz) <= qint64(ustawienia.MaxStaryOdczyt) * 60
                                  ? d.czas_odczytu
                                  : teraz);
        // 13.
        if (naLiscie(typ, {5, 6, 7, 12, 13, 14, 18, 19, 21, 23, 24, 25, 26, 27, 28, 30, 31})) UstawKolorRadia(indeks);
        // 14.
        if (typCentralki == 7)
            k->setKolorRadio(d.tryb_pracy == 0 ? 4 : d.tryb_pracy == 1 ? 3 : 1);
        else if (typCentralki == 0 || typCentralki == 3 || typCentralki == 5)
            k->setKolorRadio(d.ile_rej > ustawienia.MAXREJESTRACJI ? 4 : 10);
        // 15. The caption's colour comes back when the flash's timer ends.
        // 16.
        if (kod_bledu == 0 && w) k->SetLiczniki(w->aktualnaStrona, w->nrStrony);
        k->SprawdzStstusAlarmowy();
        // 17.
        if (typ != 29 && !pierwszyodczyt) {
            const QString N = QStringLiteral("Czujnik: ") + d.nazwa;
            const QString R = QStringLiteral("Rejestrator: ") + nazwaCentralki;
            const int K = kluczCentralki;
            const bool dobry = kod_bledu == 0;
            const bool jestCzas = d.czas_odczytu.isValid();
            const auto dodaj = [this](int c, int cz, const QString& k1, const QString& k2, int typ) {
                if (panelPowiadomien) panelPowiadomien->DodajPowiadomienie(c, cz, k1, k2, typ);
            };
            const auto usun = [this](int c, int cz, int typ) {
                if (panelPowiadomien) panelPowiadomien->UsunPowiadomienie(c, cz, typ);
            };
            const QString T = FormatWyswietlania::liczba(d.temperatura, 1);
            if (dobry && jestCzas) {
                if (alarm1 > 0)
                    dodaj(0, nr, N, d.temperatura >= -100 ? QStringLiteral("Przekroczenie temperatury ") + T
                                                         : QStringLiteral("Brak pomiaru temperatury"), 2);
                else
                    usun(0, nr, 2);
                if (alarm3 > 0)
                    dodaj(0, nr, N, d.temperatura >= -100 ? QStringLiteral("Przekroczenie temperatury [2] ") + T
                                                         : QStringLiteral("Brak pomiaru temperatury"), 14);
                else
                    usun(0, nr, 14);
                const QString H = QString::number(FormatWyswietlania::zaokraglona(d.wilg));
                if (alarm2 > 0)
                    dodaj(0, nr, N, d.wilg > 0 ? QString::fromUtf8("Przekroczenie wilgotności ") + H
                                               : QString::fromUtf8("Brak pomiaru wilgotności"), 3);
                else
                    usun(0, nr, 3);
                if (alarm4 > 0)
                    dodaj(0, nr, N, d.wilg > 0 ? QString::fromUtf8("Przekroczenie wilgotności [2] ") + H
                                               : QString::fromUtf8("Brak pomiaru wilgotności"), 15);
                else
                    usun(0, nr, 15);
            }
            if (!wylaczony && !dobry && poTransmisji(teraz, cz.ttr, 1)) {
                if (K > 0)
                    dodaj(K, 0, R, QStringLiteral("Brak komunikacji "), 4);
                else
                    dodaj(K, nr, N, QStringLiteral("Brak komunikacji "), 4);
            } else {
                usun(K, nr, 4);
            }
            if (dobry) {
                if ((d.flagaBledu & 1) && K > 0)
                    dodaj(K, 0, R, QStringLiteral("Brak komunikacji "), 1);
                else if (!(d.flagaBledu & 1))
                    usun(K, 0, 1);
            }
            if (dobry && jestCzas) {
                if (d.Drzwi)
                    dodaj(0, nr, N, QStringLiteral("Drzwi "), 5);
                else
                    usun(0, nr, 5);
            }
            if (dobry) {
                if (!jestCzas || d.czas_odczytu.secsTo(teraz) > qint64(ustawienia.MaxStaryOdczyt) * 60)
                    dodaj(0, nr, N,
                          jestCzas ? QStringLiteral("Brak danych od ") + tekstCzasu(d.czas_odczytu)
                                   : QStringLiteral(" Brak odczytów"),
                          6);
                else
                    usun(0, nr, 6);
            }
        }
        if (!ustawienia.MoznaDublowacCzujniki) break;
    }
    // 18.
    if (TrybPracy == 2) UslugiOkna::OdswiezListeCzujnikow();
}

void TFMain::WypelnijOknoZBazy(int nr) {
    if (JestWatek || trybwychodzenia) return;
    try {
        const auto w = CzytajCzujnikPulpitu(*this, nr);
        if (!w) return;
        // Without a stored reading the tile keeps its empty look: a 0 read from an empty column would
        // show as a measured value. It has no reading time either, so it is stale until a fresh
        // reading comes, as a tile whose last reading is old.
        if (!w->maOdczyt) {
            for (TOknoPodglad2* k : listaOkien)
                if (k->nr_czujnika == nr) k->setDataOdczytu(QDateTime());
            return;
        }
        TDaneQVT d;
        d.temperatura = w->ostatniaT;
        d.wilg = w->ostatniaH;
        d.typ_jednostki = static_cast<uint8_t>(w->jednTemp);
        d.typ_jednostki2 = static_cast<uint8_t>(w->jednWilg);
        // The stored value keeps its own time: an old value must not look fresh.
        d.czas_odczytu = w->dataOstOdczytu;
        d.sygnal_bateria = static_cast<uint8_t>(w->sygnalBateria & 0xFF);
        d.sygnal = static_cast<uint8_t>((w->sygnalBateria >> 8) & 0xFF);
        d.bateria = static_cast<uint8_t>(w->sygnalBateria & 0xFF);
        d.Diody = w->sygnalBateria;
        d.czas_trwania_alarmu = w->czasAlarmu;
        d.czas_zwloki_prealarm = w->czasPrealarmu;
        d.czas_zwloki_deadalarm = w->czasDeadalarmu;
        AktualizujPoOdczycie(nr, d, 0, 0, 0, 0, 0, 0, TCzasyAlarmow{}, 0, false);
    } catch (const BladBazy&) {
        // The tile keeps its empty look until the first reading.
    }
}

void TFMain::UstawKolorRadia(int indeks) {
    if (indeks >= 0 && indeks < listaOkien.size()) listaOkien[indeks]->setKolorRadio(0);
}

void TFMain::acterrorstatuscentralkiradioExecute() {
    // Keys held or pressed again while the controller is asked pile nothing up.
    if (!DMbazy || wymieniaZUrzadzeniem()) return;
    int adres = 0;
    TParamTrans trans;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCentralkiRadiowe"));
        q.otworz();
        while (!q.eof() && q.pole(QStringLiteral("AKTYWNY")).toInt() == 0) q.nastepny();
        // Without an active radio controller there is nothing to ask.
        if (!q.eof()) {
            adres = q.pole(QStringLiteral("ADRESRS485")).toInt();
            trans.port = q.pole(QStringLiteral("NR_PORTU")).toInt();
            trans.predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
        }
        q.zamknij();
    } catch (const BladBazy&) {
        return;
    }
    if (adres != 1) return;
    // It holds no polling.
    zacznijPolecenieUrzadzenia(false, [this, trans] {
        struct Wynik {
            QByteArray odpowiedz;
            int kod = -1;
        };
        auto w = std::make_shared<Wynik>();
        wymienZUrzadzeniem([w, trans] { w->kod = RejestryErrorStatusPonow(w->odpowiedz, 1, trans); },
                           [w] {
                               if (w->kod != 0 || w->odpowiedz.size() < 7) return;
                               // Without the five header bytes and the two check bytes.
                               PokazInfo(BajtyNaHex(w->odpowiedz.mid(5, w->odpowiedz.size() - 7), true));
                           });
    });
}
