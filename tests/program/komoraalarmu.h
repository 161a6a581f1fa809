#pragma once
// The benches of the assembled program that follow an alarm's notices: its modem on a simulated GSM
// modem (COM2), readings of sensor 1 handed over as the polling thread hands them, and the plant they
// store: controller 1 "Hala A", sensor 1 "Komora 3" in alarm above -15 degrees at once with a reading
// row every minute, and level 0 (no delay) alone, whose shift has an e-mail address and a phone.

#include "stanowiskoprogramu.h"

#include "kodowanie.h"
#include "modemgsmokna.h"
#include "polaczeniebazy.h"
#include "przepytywanieokna.h"
#include "sprawdzeniebazy.h"
#include "symulatorgsm.h"

#include <QTimerEvent>
#include <gtest/gtest.h>
#include <memory>

class StanowiskoKomory : public StanowiskoProgramu {
protected:
    // "ustawienia.ini" of the bench: the embedded engine, the modem's line on COM2, and `dodatek` in
    // section [Parametry].
    QByteArray ustawieniaZModemem(const QByteArray& dodatek = {}) const {
        return "[Parametry]\r\nPrefix=embedded:\r\n" + dodatek + "[Porty]\r\nCOM2=" +
               modem.sciezkaPortu().toLocal8Bit() + "\r\n";
    }
    // The program started as its main starts it, its modem's pump stepping at once.
    void uruchom() {
        o_ = uruchomZModemem();
        ASSERT_NE(o_, nullptr);
        o_->modemGSM->WlaczSprawdzanie();
        nadzor_ = o_->findChild<QTimer*>(QStringLiteral("TimerNadzoruPowiadomien"));
        ASSERT_NE(nadzor_, nullptr);
    }
    // A reading of sensor 1 at this moment, stamped in the same millisecond as the polling thread
    // stamps it and handed over as it hands it; then the clock's tick and the supervisor's tick of the
    // program, fired as their timers would.
    void odczyt(const QDateTime& t, double temperatura) {
        Zegar::ustaw(t);
        TDaneQVT d;
        d.temperatura = temperatura;
        d.czas_odczytu = t;
        program->przepytywanie().ZapiszDoBazyOstatniOdczyt(1, d, 0);
        o_->TimerCzasTimer();
        QTimerEvent e(nadzor_->timerId());
        QCoreApplication::sendEvent(nadzor_, &e);
    }
    // The lines of a text file of the program folder.
    QStringList linie(const QString& nazwa) const {
        QFile f(plik(nazwa));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }

    modemsim::SymulatorGSM modem;
    TFMain* o_ = nullptr;
    QTimer* nadzor_ = nullptr;
};

inline void PrzygotujKomoreAlarmu(const QString& baza, const QString& telefonZmiany) {
    PolaczenieBazy b;
    b.otworz(QStringLiteral("embedded:") + baza);
    SprawdzPoprawnoscBazy(b);
    const auto sql = [&](const QString& t) {
        ZapytanieBazy q(b.edycja(), t);
        std::unique_ptr<BladBazy> blad;
        ASSERT_TRUE(WykonajZapisZBledem(q, blad)) << t.toStdString() << ": " << (blad ? blad->what() : "");
    };
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) values (1, 'Hala A', 0, 0, 0)");
    sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, PODLDOCENTRLI, "
        "AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, CZAS_TRWANIA_ALARMU, COILEREJESTRACJA) values "
        "(1, 'Komora 3', 1, 0, 6, 1, 0, 1, 1, -30, -15, 0, 1)");
    sql("delete from ADRESY_POZIOMY");
    sql("delete from POZIOMY_ALARMOW");
    sql("insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (0, 'Zmiana', 0)");
    sql(QStringLiteral("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
                       "(1, 1, 0, 'zmiana@chlodnia.test', '%1')")
            .arg(telefonZmiany));
    b.zamknij();
}
