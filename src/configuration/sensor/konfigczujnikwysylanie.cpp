// The sensor dialog's exchanges that write settings to the device: the steps of its OK, the offsets,
// the temperature unit and the counter settings. Every exchange goes through a retrying entry point
// beside the window; what a step's device took goes into the row at once, so a failure, or a close of
// the window meanwhile, ends the OK with the row as the device has it. A write runs through zapisKod: a
// close lets the try in hand end (its answer or its time-out), so the row learns what the device took;
// the reads before it (wymienKod) are cut by a close as any read is.

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "formatwyswietlania.h"
#include "komendykrd.h"
#include "komunikaty.h"
#include "konfigczujnik.h"
#include "obrazyparametrow.h"
#include "oczekiwanie.h"
#include "polaczeniebazy.h"
#include "przerwaniewymiany.h"
#include "ponowklempos.h"
#include "ponowkrd.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "ponowqvdl.h"
#include "ponowqvt.h"
#include "ponowradio.h"
#include "ponow3kanaly.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "ponowztw.h"
#include "typyurzadzen.h"
#include "wspolne.h"
#include "zakrespola.h"
#include "zegar.h"
#include "fkonfiglicznikradio.h"
#include "fustawlicznik.h"
#include "fzerujlicznik.h"
#include "fzmianajednostki.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVariantHash>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace TypyUrzadzen;

namespace {
// Rounded to the nearest with halves to even, as a signed 16-bit number; a value outside its range
// (only a stored row's, the dialog's own are checked before anything is sent) stops at the range's end.
int16_t calkowite(double v) {
    return int16_t(std::clamp(std::nearbyint(v), double(std::numeric_limits<int16_t>::min()),
                              double(std::numeric_limits<int16_t>::max())));
}
// Tenths, rounded the same way.
int16_t dziesiate(double v) { return calkowite(v * 10); }

// The edit shows the limit as the device keeps it: rounded to the places of its field as the frame
// rounds it (halves to even), so that the edit, the row and the device hold one number.
void jakWUrzadzeniu(QDoubleSpinBox* e, int miejsca) {
    const double skala = std::pow(10.0, miejsca);
    e->setValue(std::nearbyint(e->value() * skala) / skala);
}

// One slot of a PAVONA PLUS two-channel limit set.
struct Slot {
    int16_t tmax = 0, tmin = 0, hmax = 0, hmin = 0;
    int32_t ta = 0, ha = 0, czas = 0;
};

Slot slotZProgow(const TFkonfigCzujnik::Progi& p) {
    Slot s;
    s.ta = p.T->isChecked() ? 1 : 0;
    s.ha = p.H->isChecked() ? 1 : 0;
    s.czas = p.czas->value();
    s.tmin = dziesiate(p.Tmin->value());
    s.tmax = dziesiate(p.Tmax->value());
    s.hmin = calkowite(p.Hmin->value());
    s.hmax = calkowite(p.Hmax->value());
    return s;
}

// The other channel's limits of a two-channel device for one limit page, from its sibling row as read
// before the writes (TFkonfigCzujnik::CzytajRodzenstwo); all zero without one.
Slot slotRodzenstwa(const QVariantHash& wiersz, const char* prefiks, const char* czas) {
    Slot s;
    if (wiersz.isEmpty()) return s;
    const QString x = QLatin1String(prefiks);
    const auto pole = [&](const QString& nazwa) { return wiersz.value(nazwa.toUpper()); };
    s.czas = pole(QLatin1String(czas)).toInt();
    s.ta = pole(x + QStringLiteral("T_AKTYWNY")).toInt();
    s.ha = pole(x + QStringLiteral("H_AKTYWNY")).toInt();
    s.tmin = dziesiate(pole(x + QStringLiteral("T_MIN")).toDouble());
    s.tmax = dziesiate(pole(x + QStringLiteral("T_MAX")).toDouble());
    s.hmin = calkowite(pole(x + QStringLiteral("H_MIN")).toDouble());
    s.hmax = calkowite(pole(x + QStringLiteral("H_MAX")).toDouble());
    return s;
}

}  // namespace

bool TFkonfigCzujnik::zapiszPrzyjete(const QString& sql,
                                     std::initializer_list<std::pair<const char*, QVariant>> parametry) {
    if (NumerWBazie <= 0 || ZapiszWBazie(sql, parametry)) return true;
    bladZapisuPrzyjetych = true;
    return false;
}

bool TFkonfigCzujnik::zapiszPrzyjeteProgi(const Progi& p, const QString& prefiks, const QString& czas,
                                          bool temperatury, int miejscaWilgotnosci) {
    if (temperatury) {
        jakWUrzadzeniu(p.Tmin, 1);
        jakWUrzadzeniu(p.Tmax, 1);
    }
    if (miejscaWilgotnosci >= 0) {
        jakWUrzadzeniu(p.Hmin, miejscaWilgotnosci);
        jakWUrzadzeniu(p.Hmax, miejscaWilgotnosci);
    }
    if (NumerWBazie <= 0 || zapiszProgi(p, prefiks, czas, NumerWBazie)) return true;
    bladZapisuPrzyjetych = true;
    return false;
}

// The controller's interval, which all its attached sensors share.
bool TFkonfigCzujnik::zapiszCzestotliwoscWBazie(int minuty) {
    CoileRej = EditCzest->text();
    return zapiszCzestotliwoscCentralki(minuty);
}

bool TFkonfigCzujnik::zapiszCzestotliwoscCentralki(int minuty) {
    if (ZapiszWBazie(QStringLiteral("update czujniki set COILEREJESTRACJA = :COILEREJESTRACJA where "
                                    "PODLDOCENTRLI = 1 and NR_CENTRALKI = :NR_CENTRALKI"),
                     {{"COILEREJESTRACJA", minuty}, {"NR_CENTRALKI", centralka().nr}}))
        return true;
    bladZapisuPrzyjetych = true;
    return false;
}

// The interval of one channel, or of both channel rows of a PAVONA+ device.
bool TFkonfigCzujnik::zapiszCzestotliwoscCzujnika(int minuty) {
    CoileRej = EditCzest->text();
    if (ComboTyp->currentIndex() == 30)
        return zapiszPrzyjete(QStringLiteral("update czujniki set COILEREJESTRACJA = :MIN where NUMER_SERYJNY = :SER and "
                                             "TYP_CZUJNIKA = 30 and NR_CENTRALKI = :NRC"),
                              {{"MIN", minuty}, {"SER", EditAdres->text()}, {"NRC", centralka().nr}});
    return zapiszPrzyjete(QStringLiteral("update czujniki set COILEREJESTRACJA = :MIN where NR_CZUJNIKA = :NR"),
                          {{"MIN", minuty}, {"NR", NumerWBazie}});
}

// What a QVSA setup write carries of page "Alarmy": the temperature limits while that alarm is on, and
// the delay.
bool TFkonfigCzujnik::zapiszPrzyjetyAlarmQVSA() {
    if (!Alarmy.T->isChecked())
        return zapiszPrzyjete(QStringLiteral("update czujniki set CZAS_TRWANIA_ALARMU = :CZAS where NR_CZUJNIKA = :NR"),
                              {{"CZAS", Alarmy.czas->value()}, {"NR", NumerWBazie}});
    jakWUrzadzeniu(Alarmy.Tmin, 1);
    jakWUrzadzeniu(Alarmy.Tmax, 1);
    return zapiszPrzyjete(QStringLiteral("update czujniki set ALARM_T_MIN = :TMIN, ALARM_T_MAX = :TMAX, "
                                         "CZAS_TRWANIA_ALARMU = :CZAS where NR_CZUJNIKA = :NR"),
                          {{"TMIN", Alarmy.Tmin->value()},
                           {"TMAX", Alarmy.Tmax->value()},
                           {"CZAS", Alarmy.czas->value()},
                           {"NR", NumerWBazie}});
}

bool TFkonfigCzujnik::WyslijCzestotliwosc() {
    const Centralka c = centralka();
    const QString tekst = EditCzest->text();
    if (tekst == QLatin1String("00:00") || tekst == CoileRej || !podlaczony() || c.typ == DoziRazav) return true;
    const int minuty = minutyCzestotliwosci();
    const uint8_t adres = adresCentralki();
    const TParamTrans t = transCentralki();
    const int typ = ComboTyp->currentIndex();
    switch (c.typ) {
    case QVDL: {
        QByteArray obraz;
        if (wymienKod([&] { return OdczytajSetupQVDLPonow(obraz, adres, t); }) != 0) return false;
        const int n = kanal();
        if (obraz.size() > 2 * n + 10) {
            obraz[2 * n + 9] = char((minuty >> 8) & 0xFF);
            obraz[2 * n + 10] = char(minuty & 0xFF);
        }
        if (zapisKod([&] { return ZapiszSetupQVDLPonow(obraz, adres, t); }) != 0) {
            EditCzest->setText(CoileRej);
            return false;
        }
        return zapiszCzestotliwoscCzujnika(minuty);
    }
    case Klempos:
        if (zapisKod([&] { return ZapisCzestotliwosciKlemposPonow(minuty, adres, t); }) != 0) return false;
        return zapiszCzestotliwoscWBazie(minuty);
    case QVSA: {
        QByteArray obraz;
        if (wymienKod([&] { return OdczytajSetupQVSAPonow(obraz, adres, t); }) != 0) return false;
        TFunkcjeQVSA f;
        DekodujFunkcjeQVSA(obraz, f);
        f.F[51] = int16_t(minuty);
        if (bylZmienionyAlarm) {
            if (Alarmy.T->isChecked()) {
                f.F[12] = dziesiate(Alarmy.Tmax->value());
                f.F[13] = dziesiate(Alarmy.Tmin->value());
            }
            f.F[14] = int16_t(Alarmy.czas->value());
            f.F[15] = int16_t(Alarmy.czas->value());
            ZapisanoSetupQVSA = true;
        }
        const QByteArray setup = KodujFunkcjeQVSA(f);
        if (zapisKod([&] { return ZapiszSetupQVSAPonow(setup, adres, t); }) != 0) {
            ZapisanoSetupQVSA = false;
            EditCzest->setText(CoileRej);
            return false;
        }
        if (ZapisanoSetupQVSA && !zapiszPrzyjetyAlarmQVSA()) return false;
        return zapiszCzestotliwoscWBazie(minuty);
    }
    case KRD80: {
        QByteArray obraz;
        if (wymienKod([&] { return OdczytajSetupKRDPonow(obraz, adres, t, true); }) != 0) return false;
        TFunkcjeKRD f;
        DekodujFunkcjeKRD(obraz, f);
        f.F[6] = int16_t(minuty);
        const QByteArray setup = KodujFunkcjeKRD(f);
        // The image goes out in several frames: after a failure what the recorder keeps now is read back,
        // in the same exchange, so that a close waits for it too.
        std::optional<QByteArray> teraz;
        const int w = zapisKod([&] {
            const int z = ZapiszSetupKRDPonow(setup, adres, t, true);
            QByteArray odczyt;
            if (z != 0 && OdczytajSetupKRDPonow(odczyt, adres, t, true) == 0) teraz = odczyt;
            return z;
        });
        if (w != 0) {
            czestotliwoscZRejestratoraKRD(teraz);
            return false;
        }
        return zapiszCzestotliwoscWBazie(minuty);
    }
    case KerrowinZQ:
        if (zapisKod([&] { return ZapisCzestotliwosciZQPonow(minuty, adres, c.nrSeryjny, t); }) != 0) return false;
        return zapiszCzestotliwoscWBazie(minuty);
    case Fendral03:
        if (zapisKod([&] { return ZapisCzestotliwosci3KanalyPonow(minuty, adres, t); }) != 0) return false;
        return zapiszCzestotliwoscWBazie(minuty);
    case ZQTV16: {
        QByteArray tekstVRTS;
        tekstVRTS.append(char(0x03)).append(char(0xE8)).append(char((minuty >> 8) & 0xFF)).append(char(minuty & 0xFF));
        if (zapisKod([&] { return ZapiszCzestVRTSPonow(tekstVRTS, adres, t); }) != 0) return false;
        return zapiszCzestotliwoscWBazie(minuty);
    }
    case Omnibloc: {
        if (typ == 28) return true;
        const int k = kanal() - 1;
        if (zapisKod([&] { return ZapiszFreqOmniblocPonow(minuty, k, adres, t); }) != 0) return false;
        return zapiszCzestotliwoscCzujnika(minuty);
    }
    default:
        return true;
    }
}

void TFkonfigCzujnik::czestotliwoscZRejestratoraKRD(const std::optional<QByteArray>& obraz) {
    if (!obraz) {
        krokBledu += QStringLiteral("\r\nNie udało się odczytać, jaką częstotliwość rejestracji ma teraz rejestrator.");
        return;
    }
    TFunkcjeKRD f;
    DekodujFunkcjeKRD(*obraz, f);
    krokBledu += QStringLiteral("\r\nRejestrator ma teraz rejestrację co %1 min.").arg(f.F[6]);
    // The write is not done: the next OK sends the interval again, so the edit stays as typed.
    zapiszCzestotliwoscCentralki(f.F[6]);
}

bool TFkonfigCzujnik::zapiszCzescAlarmowOmnibloc(int ramki) {
    // The write's frames in the order they go out: what each carries, as the message names it.
    const QStringList czesci = {QStringLiteral("włączenie alarmów"), QStringLiteral("czas trwania alarmu"),
                                QStringLiteral("progi temperatury"), QStringLiteral("progi wilgotności")};
    if (ramki <= 0 || ramki >= int(czesci.size())) return true;
    krokBledu += QStringLiteral("\r\n") + TekstCzesciowegoZapisu(czesci.mid(0, ramki), czesci.mid(ramki));
    if (!zapiszPrzyjete(QStringLiteral("update czujniki set ALARM_T_AKTYWNY = :TA, ALARM_H_AKTYWNY = :HA where "
                                       "NR_CZUJNIKA = :NR"),
                        {{"TA", Alarmy.T->isChecked() ? 1 : 0}, {"HA", Alarmy.H->isChecked() ? 1 : 0}, {"NR", NumerWBazie}}))
        return false;
    if (ramki >= 2 &&
        !zapiszPrzyjete(QStringLiteral("update czujniki set CZAS_TRWANIA_ALARMU = :CZAS where NR_CZUJNIKA = :NR"),
                        {{"CZAS", Alarmy.czas->value()}, {"NR", NumerWBazie}}))
        return false;
    if (ramki >= 3) {
        jakWUrzadzeniu(Alarmy.Tmin, 1);
        jakWUrzadzeniu(Alarmy.Tmax, 1);
        return zapiszPrzyjete(QStringLiteral("update czujniki set ALARM_T_MIN = :TMIN, ALARM_T_MAX = :TMAX where "
                                             "NR_CZUJNIKA = :NR"),
                              {{"TMIN", Alarmy.Tmin->value()}, {"TMAX", Alarmy.Tmax->value()}, {"NR", NumerWBazie}});
    }
    return true;
}

bool TFkonfigCzujnik::WyslijAlarmy() {
    const Centralka c = centralka();
    const uint8_t adres = adresCentralki();
    const TParamTrans t = transCentralki();
    const int typ = ComboTyp->currentIndex();
    const int16_t tmax = dziesiate(Alarmy.Tmax->value());
    const int16_t tmin = dziesiate(Alarmy.Tmin->value());
    const int ta = Alarmy.T->isChecked() ? 1 : 0;
    const int ha = Alarmy.H->isChecked() ? 1 : 0;
    const int czas = Alarmy.czas->value();
    const int16_t hmax10 = dziesiate(Alarmy.Hmax->value()), hmin10 = dziesiate(Alarmy.Hmin->value());
    const int16_t hmax = calkowite(Alarmy.Hmax->value()), hmin = calkowite(Alarmy.Hmin->value());
    const int k = kanal();
    KodWynikuKomunikacji wynik = 0;
    // Places of the humidity limits in the family's frame: tenths, or whole per cent.
    int miejscaH = 1;
    switch (c.typ) {
    case Klempos:
        wynik = zapisKod([&] { return WyslijAlarmKlemposPonow(tmax, tmin, hmax10, hmin10, ta, ha, czas, uint8_t(k), adres, t); });
        break;
    case VivoVJ:
        wynik = zapisKod([&] { return WyslijAlarmZigPonow(tmax, tmin, hmax, hmin, ta, ha, czas, k, adres, t); });
        miejscaH = 0;
        break;
    case KerrowinZQ:
        wynik = zapisKod(
            [&] { return WyslijAlarmZQPonow(tmax, tmin, hmax10, hmin10, ta, ha, czas, uint8_t(k), adres, c.nrSeryjny, t); });
        break;
    case Omnibloc:
        if (typ == 28) {
            wynik = zapisKod([&] { return WyslijAlarmOmniblocRadioPonow(tmax, tmin, hmax, hmin, ta, ha, czas, k, adres, t); });
            miejscaH = 0;
        } else {
            // Four frames: the values of those the device took go into the row, the message names them.
            int ramki = 0;
            wynik = zapisKod([&] {
                return ZapiszAlarmyOmniblocPonow(k - 1, ta == 1, ha == 1, czas, tmax, tmin, hmax10, hmin10, adres, t, &ramki);
            });
            if (wynik != 0) zapiszCzescAlarmowOmnibloc(ramki);
        }
        break;
    case PavonaPlus: {
        miejscaH = 0;
        if (WyslijAlarmyKanalow() != 0) {
            // An older device refuses the two-channel write: this row's limits go alone.
            wynik = zapisKod([&] { return WyslijAlarmOmniblocRadioPonow(tmax, tmin, hmax, hmin, ta, ha, czas, k, adres, t); });
            break;
        }
        if (!zapiszPrzyjeteProgi(Alarmy, QStringLiteral("ALARM_"), QStringLiteral("CZAS_TRWANIA_ALARMU"), true, 0))
            return false;
        // Three writes, one per limit page: a failure names the pages the device holds and those it does not.
        const QStringList strony = {QStringLiteral("progi alarmowe"), QStringLiteral("progi prealarmowe"),
                                    QStringLiteral("progi drugiego progu alarmowego")};
        if (!WyslijPreAlarmyKanalow()) {
            krokBledu += QStringLiteral("\r\n") + TekstCzesciowegoZapisu(strony.mid(0, 1), strony.mid(1));
            return false;
        }
        if (!zapiszPrzyjeteProgi(Prealarmy, QStringLiteral("PREALARM_"), QStringLiteral("CZAS_TRWANIA_PREALARMU"), true, 0))
            return false;
        krokBledu = QStringLiteral("Nie wysłano progów drugiego progu alarmowego.\r\n") +
                    TekstCzesciowegoZapisu(strony.mid(0, 2), strony.mid(2));
        if (WyslijDeadAlarmyKanalow() != 0) {
            if (!przerwane) PokazInfo(TekstBrakuKomunikacji());
            return false;
        }
        return zapiszPrzyjeteProgi(DeadAlarmy, QStringLiteral("DEAD_ALARM_"), QStringLiteral("CZAS_TRWANIA_DEADALARMU"),
                                   true, 0);
    }
    default:
        return true;
    }
    if (wynik != 0) {
        if (!przerwane) PokazInfo(TekstBrakuKomunikacji());
        return false;
    }
    return zapiszPrzyjeteProgi(Alarmy, QStringLiteral("ALARM_"), QStringLiteral("CZAS_TRWANIA_ALARMU"), true, miejscaH);
}

namespace {
using WysylkaKanalow = KodWynikuKomunikacji (*)(int16_t, int16_t, int16_t, int16_t, int32_t, int32_t, int32_t,
                                                int16_t, int16_t, int16_t, int16_t, int32_t, int32_t, int32_t,
                                                int32_t, uint8_t, TParamTrans);

// The two-channel write of one limit page, with everything it carries read before: the exchange.
std::function<int()> wysylkaKanalow(const TFkonfigCzujnik& o, const TFkonfigCzujnik::Progi& p, const char* prefiks,
                                    const char* czas, WysylkaKanalow wysylka) {
    const TFkonfigCzujnik::Centralka c = o.centralka();
    const Slot ten = slotZProgow(p);
    const Slot inny = slotRodzenstwa(o.wierszRodzenstwa, prefiks, czas);
    const Slot s1 = o.FDrugi ? inny : ten;
    const Slot s2 = o.FDrugi ? ten : inny;
    TParamTrans t;
    t.port = c.port;
    t.predkosc = c.predkosc;
    const int k = o.kanal();
    const uint8_t adres = uint8_t(c.adres & 0xFF);
    return [=] {
        return wysylka(s1.tmax, s1.tmin, s1.hmax, s1.hmin, s1.ta, s1.ha, s1.czas, s2.tmax, s2.tmin, s2.hmax, s2.hmin, s2.ta,
                       s2.ha, s2.czas, k, adres, t);
    };
}
}  // namespace

QString TekstDrugiegoKanaluNieodczytanego(const QString& powod) {
    return QStringLiteral("Nie można odczytać z bazy danych progów drugiego kanału urządzenia (%1). Progi nie zostały "
                          "wysłane do urządzenia.")
        .arg(powod);
}

bool TFkonfigCzujnik::CzytajRodzenstwo() {
    wierszRodzenstwa.clear();
    QString powod = QStringLiteral("brak połączenia z bazą danych");
    if (DMbazy) {
        const Centralka c = centralka();
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select * from czujniki where PODLDOCENTRLI = 1 and NR_CENTRALKI = :NRC and "
                                           "NR_W_CENTRALCE = :KANAL and NUMER_URZADZENIA = :NR"));
            q.ustawParametr(QStringLiteral("NRC"), c.nr);
            q.ustawParametr(QStringLiteral("KANAL"), kanal());
            q.ustawParametr(QStringLiteral("NR"), FDrugi ? QStringLiteral("1") : QStringLiteral("2"));
            q.otworz();
            if (!q.eof())
                for (int i = 0; i < q.liczbaPol(); ++i) wierszRodzenstwa.insert(q.nazwaPola(i).toUpper(), q.pole(i));
            q.zamknij();
            return true;
        } catch (const BladBazy& e) {
            wierszRodzenstwa.clear();
            powod = e.komunikat();
        }
    }
    PokazInfo(TekstDrugiegoKanaluNieodczytanego(powod));
    return false;
}

int TFkonfigCzujnik::WyslijAlarmyKanalow() {
    return zapisKod(wysylkaKanalow(*this, Alarmy, "ALARM_", "CZAS_TRWANIA_ALARMU", &WyslijAlarmPavonaPonow));
}

bool TFkonfigCzujnik::WyslijPreAlarmyKanalow() {
    krokBledu = QStringLiteral("Nie wysłano progów prealarmowych.");
    if (zapisKod(wysylkaKanalow(*this, Prealarmy, "PREALARM_", "CZAS_TRWANIA_PREALARMU", &WyslijPreAlarmPavonaPonow)) != 0) {
        if (!przerwane) PokazInfo(TekstBrakuKomunikacji());
        return false;
    }
    return true;
}

int TFkonfigCzujnik::WyslijDeadAlarmyKanalow() {
    return zapisKod(wysylkaKanalow(*this, DeadAlarmy, "DEAD_ALARM_", "CZAS_TRWANIA_DEADALARMU", &WyslijDeadAlarmPavonaPonow));
}

bool TFkonfigCzujnik::ustawRadioKonfig(QByteArray& tekst, bool zigbit) const {
    const int16_t progi[] = {dziesiate(Alarmy.Tmax->value()), dziesiate(Alarmy.Tmin->value()),
                             dziesiate(Alarmy.Hmax->value()), dziesiate(Alarmy.Hmin->value())};
    tekst.clear();
    for (int16_t p : progi) tekst.append(char((uint16_t(p) >> 8) & 0xFF)).append(char(uint16_t(p) & 0xFF));
    // The interval was checked against the form's field before anything was sent.
    const int minuty = minutyCzestotliwosci();
    if (zigbit)
        tekst.append(char(minuty & 0xFF)).append(char(0x01));
    else
        tekst.append(char(minuty & 0xFF)).append(char((minuty >> 8) & 0xFF));
    return true;
}

namespace {
// Ranges of the fields the devices take: a signed 16-bit number of tenths or of whole units, one byte;
// the interval of an Omnibloc or PAVONA PLUS device, whose minutes count to 4 hours.
constexpr ZakresPolaUrzadzenia dziesiateZakres{-3276.8, 3276.7, 1};
constexpr ZakresPolaUrzadzenia calkowiteZakres{-32768, 32767, 0};
constexpr ZakresPolaUrzadzenia bajtZakres{0, 255, 0};
constexpr ZakresPolaUrzadzenia czestotliwoscOmniblocZakres{0, 240, 0};
}  // namespace

bool TFkonfigCzujnik::SprawdzZakresy() {
    const Centralka c = centralka();
    const int typ = ComboTyp->currentIndex();
    struct Pole {
        QString nazwa;
        double wartosc;
        ZakresPolaUrzadzenia zakres;
    };
    std::vector<Pole> pola;
    const auto strona = [this](const Progi& p) { return Notebook->tabText(Notebook->indexOf(p.strona)); };
    // A limit page as the family's alarm write carries it: temperatures in tenths, humidity in the
    // given field, the delay in one byte where the family keeps it so. Humidity already taken in whole
    // per cent by the alarm write goes on so into a later radio configuration.
    const auto progi = [&](const Progi& p, bool temperatury, const ZakresPolaUrzadzenia* wilgotnosc, bool opoznienieBajt,
                           bool wilgotnoscCala = false) {
        const QString s = strona(p);
        if (temperatury) {
            pola.push_back({s + QStringLiteral(", alarm temperatury, próg dolny"), p.Tmin->value(), dziesiateZakres});
            pola.push_back({s + QStringLiteral(", alarm temperatury, próg górny"), p.Tmax->value(), dziesiateZakres});
        }
        const auto h = [&](const QDoubleSpinBox* e) { return wilgotnoscCala ? std::nearbyint(e->value()) : e->value(); };
        if (wilgotnosc) {
            pola.push_back({s + QStringLiteral(", alarm wilgotności, próg dolny"), h(p.Hmin), *wilgotnosc});
            pola.push_back({s + QStringLiteral(", alarm wilgotności, próg górny"), h(p.Hmax), *wilgotnosc});
        }
        if (opoznienieBajt) pola.push_back({s + QStringLiteral(", czas trwania [min]"), double(p.czas->value()), bajtZakres});
    };
    if (bylZmienionyAlarm && podlaczony()) {
        switch (c.typ) {
        case DoziRazav:
            // The controller's table holds the switched-on limits only, humidity in one byte.
            progi(Alarmy, Alarmy.T->isChecked(), Alarmy.H->isChecked() ? &bajtZakres : nullptr,
                  Alarmy.T->isChecked() || Alarmy.H->isChecked());
            break;
        case Klempos:
        case KerrowinZQ:
            progi(Alarmy, true, &dziesiateZakres, false);
            break;
        case VivoVJ:
            progi(Alarmy, true, &calkowiteZakres, true);
            break;
        case Omnibloc:
            progi(Alarmy, true, typ == 28 ? &calkowiteZakres : &dziesiateZakres, true);
            break;
        case PavonaPlus:
            // The two-channel writes carry humidity in one byte; the older single write in a word.
            for (const Progi* p : {&Alarmy, &Prealarmy, &DeadAlarmy}) progi(*p, true, &bajtZakres, true);
            break;
        default:
            break;
        }
    }
    // The QVSA setup carries the temperature limits while that alarm is on.
    if (typ == 9 && bylZmienionyAlarm && Alarmy.T->isChecked()) progi(Alarmy, true, nullptr, false);
    // The radio configurations carry all four limits in tenths; the ZigBit form the interval in one byte.
    const bool zigbit = typ == 18 && (bylaZmienionyCzest || bylZmienionyAlarm);
    const bool radiowaOmnibloc = bylaZmienionyCzest && konfiguracjaRadiowaOmnibloc();
    const bool wilgotnoscCala = bylZmienionyAlarm && podlaczony() &&
                                (c.typ == VivoVJ || c.typ == PavonaPlus || (c.typ == Omnibloc && typ == 28));
    if (zigbit || radiowaOmnibloc) progi(Alarmy, true, &dziesiateZakres, false, wilgotnoscCala);
    const QString czestotliwosc = QStringLiteral("Rejestracja co [min]");
    if (zigbit) pola.push_back({czestotliwosc, double(minutyCzestotliwosci()), bajtZakres});
    // An Omnibloc or PAVONA PLUS device counts its interval to 4 hours, in the wired write and in
    // the radio configuration alike.
    const QString tekst = EditCzest->text();
    const bool przewodowaOmnibloc = podlaczony() && c.typ == Omnibloc && typ != 28 &&
                                    tekst != QLatin1String("00:00") && tekst != CoileRej;
    if (przewodowaOmnibloc || radiowaOmnibloc)
        pola.push_back({czestotliwosc, double(minutyCzestotliwosci()), czestotliwoscOmniblocZakres});

    for (const Pole& p : pola) {
        // Compared as the device would get it: rounded to the field's unit.
        const double skala = std::pow(10.0, p.zakres.miejsca);
        const double wartosc = std::nearbyint(p.wartosc * skala) / skala;
        if (wartosc >= p.zakres.od && wartosc <= p.zakres.doWart) continue;
        PokazInfo(TekstPozaZakresem(p.nazwa, p.wartosc, p.zakres));
        return false;
    }
    return true;
}

bool TFkonfigCzujnik::konfiguracjaRadiowaOmnibloc() const {
    const int tc = centralka().typ;
    const int typ = ComboTyp->currentIndex();
    return podlaczony() && (tc == PavonaPlus || (tc == Omnibloc && (typ == 28 || typ == 31)));
}

bool TFkonfigCzujnik::czestotliwoscDoCzterechGodzin() const {
    const int tc = centralka().typ;
    return podlaczony() && (tc == Omnibloc || tc == PavonaPlus || tc == OmniblocRemote);
}

bool TFkonfigCzujnik::KrokiUrzadzenia() {
    const Centralka c = centralka();
    const uint8_t adres = adresCentralki();
    const TParamTrans t = transCentralki();
    const int typ = ComboTyp->currentIndex();
    // Each failure names the step that the device did not take, or the database that did not take
    // what the device took.
    bladZapisuPrzyjetych = false;
    const auto blad = [this] {
        // Closed meanwhile: nothing more is shown.
        if (przerwane) return false;
        if (bladZapisuPrzyjetych)
            PokazInfo(TekstBleduZapisuCzujnika());
        else
            PokazWiadomosc(TekstBrakuKomunikacji() + QStringLiteral("\r\n") + krokBledu);
        return false;
    };
    // 1. Interval.
    krokBledu = QStringLiteral("Nie wysłano częstotliwości rejestracji.");
    if (podlaczony() && !WyslijCzestotliwosc()) return blad();
    // 2. Name.
    if (bylazmianaNazwy && podlaczony()) {
        krokBledu = QStringLiteral("Nie wysłano nazwy czujnika.");
        KodWynikuKomunikacji w = 0;
        bool wyslana = true;
        const QString nazwa = EditNazwa->text();
        const int k = kanal();
        if (c.typ == VivoVJ)
            w = zapisKod([&] { return WyslijNazweCzujnikaRadioPonow(nazwa, k, adres, t); });
        else if (c.typ == Omnibloc && typ != 28 && typ != 31)
            w = zapisKod([&] { return WyslijNazweCzujnikaOmniblocPonow(nazwa, k - 1, adres, t); });
        else if (c.typ == Omnibloc || c.typ == PavonaPlus)
            w = zapisKod([&] { return WyslijNazweCzujnikaRadioOmniblocPonow(nazwa, k, adres, t); });
        else
            wyslana = false;  // no device of this family keeps a name
        if (w != 0) return blad();
        if (wyslana && !zapiszPrzyjete(QStringLiteral("update czujniki set NAZWA = :NAZWA where NR_CZUJNIKA = :NR"),
                                      {{"NAZWA", nazwa}, {"NR", NumerWBazie}}))
            return blad();
    }
    // 3. Alarm limits.
    if (bylZmienionyAlarm && podlaczony()) {
        krokBledu = QStringLiteral("Nie wysłano progów alarmowych.");
        if (c.typ == DoziRazav) {
            // The radio controller keeps one alarm table for all its sensors.
            QString powod;
            const std::optional<QByteArray> tabela =
                TabelaAlarmowCentralkiRadiowej(c.nr, {NumerWBazie, kanal(), Alarmy.T->isChecked(), Alarmy.H->isChecked(),
                                                      Alarmy.Tmin->value(), Alarmy.Tmax->value(), Alarmy.Hmin->value(),
                                                      Alarmy.Hmax->value(), Alarmy.czas->value()},
                                               &powod);
            // Without the other sensors' stored rows the table would wipe their limits in the
            // controller: nothing is sent, and the window keeps what the user entered.
            if (!tabela) {
                PokazInfo(TekstTabeliAlarmowNieodczytanej(powod));
                return false;
            }
            if (zapisKod([&] { return ZapiszAlarmyCentralkiRadiowejPonow(*tabela, adres, t); }) != 0) {
                if (!przerwane) PokazInfo(TekstBrakuKomunikacji());
                return blad();
            }
            // The table carries the switched-on limits only: temperature in tenths, humidity in whole per cent.
            if (!zapiszPrzyjeteProgi(Alarmy, QStringLiteral("ALARM_"), QStringLiteral("CZAS_TRWANIA_ALARMU"),
                                     Alarmy.T->isChecked(), Alarmy.H->isChecked() ? 0 : -1))
                return blad();
        } else if (c.typ == Klempos || c.typ == KerrowinZQ || c.typ == VivoVJ || c.typ == Omnibloc ||
                   c.typ == PavonaPlus) {
            // Each write of a PAVONA PLUS device carries both channels: without the other channel's row
            // it would wipe that channel's limits in the device, so nothing is sent and the window keeps
            // what the user entered.
            if (c.typ == PavonaPlus && !CzytajRodzenstwo()) return false;
            if (!WyslijAlarmy()) return blad();
        }
    }
    // 4. QVSA setup with the alarm limits, unless the interval step already wrote it.
    if (typ == 9 && bylZmienionyAlarm && kanal() == 1 && !ZapisanoSetupQVSA) {
        krokBledu = QStringLiteral("Nie wysłano ustawień centralki QVSA.");
        QByteArray obraz;
        if (wymienKod([&] { return OdczytajSetupQVSAPonow(obraz, adres, t); }) != 0) return blad();
        TFunkcjeQVSA f;
        DekodujFunkcjeQVSA(obraz, f);
        if (Alarmy.T->isChecked()) {
            f.F[12] = dziesiate(Alarmy.Tmax->value());
            f.F[13] = dziesiate(Alarmy.Tmin->value());
        }
        f.F[14] = int16_t(Alarmy.czas->value());
        f.F[15] = int16_t(Alarmy.czas->value());
        const QByteArray setup = KodujFunkcjeQVSA(f);
        if (zapisKod([&] { return ZapiszSetupQVSAPonow(setup, adres, t); }) != 0) return blad();
        ZapisanoSetupQVSA = true;
        if (!zapiszPrzyjetyAlarmQVSA()) return blad();
    }
    // 5. ZigBit radio sensor.
    krokBledu = QStringLiteral("Nie wysłano konfiguracji czujnika radiowego.");
    if (typ == 18 && (bylaZmienionyCzest || bylZmienionyAlarm)) {
        QByteArray tekst;
        ustawRadioKonfig(tekst, true);
        const int k = kanal();
        if (zapisKod([&] { return ZapiszKonfigZIGBEEPonow(k, tekst, adres, t); }) != 0) return blad();
        if (!zapiszKonfiguracjeRadiowa()) return blad();
    }
    // 6. Omnibloc and PAVONA radio sensors.
    if (bylaZmienionyCzest && konfiguracjaRadiowaOmnibloc()) {
        QByteArray tekst;
        ustawRadioKonfig(tekst, false);
        const int k = kanal();
        if (zapisKod([&] { return ZapiszKonfigRadioOmniblocPonow(k, tekst, adres, t); }) != 0) return blad();
        if (!zapiszKonfiguracjeRadiowa()) return blad();
    }
    return true;
}

// A radio configuration carries the interval and the four limits of page "Alarmy" in tenths.
bool TFkonfigCzujnik::zapiszKonfiguracjeRadiowa() {
    if (!zapiszCzestotliwoscCzujnika(minutyCzestotliwosci())) return false;
    for (QDoubleSpinBox* e : {Alarmy.Tmin, Alarmy.Tmax, Alarmy.Hmin, Alarmy.Hmax}) jakWUrzadzeniu(e, 1);
    return zapiszPrzyjete(QStringLiteral("update czujniki set ALARM_T_MIN = :TMIN, ALARM_T_MAX = :TMAX, "
                                         "ALARM_H_MIN = :HMIN, ALARM_H_MAX = :HMAX where NR_CZUJNIKA = :NR"),
                          {{"TMIN", Alarmy.Tmin->value()},
                           {"TMAX", Alarmy.Tmax->value()},
                           {"HMIN", Alarmy.Hmin->value()},
                           {"HMAX", Alarmy.Hmax->value()},
                           {"NR", NumerWBazie}});
}

// ---- commands that talk to the device on their own ----

void TFkonfigCzujnik::WyslijOfsety() {
    if (!bezposredni() || !PozycjaNaLinii(QStringLiteral("Nic nie wysłano."))) return;
    const Polecenie polecenie(*this);
    if (!polecenie) return;
    const int typ = ComboTyp->currentIndex();
    const double limitT = (typ == 5 || typ == 6) ? 120 : 20;
    const double ofT = qBound(-limitT, EditOfsetT->value(), limitT);
    const double ofH = qBound(-20.0, EditOfsetH->value(), 20.0);
    const Centralka c = centralka();
    KodWynikuKomunikacji w = 0;
    bool obslugiwane = true;
    if (!podlaczony()) {
        if (typ >= 1 && typ <= 4) {
            const uint8_t a = uint8_t(adresRS485);
            const TParamTrans t = transWlasna();
            w = zapisKod([&] { return WyslijOfsetyKlemposPonow(dziesiate(ofT), dziesiate(ofH), a, a, t); });
        } else {
            obslugiwane = false;
        }
    } else {
        const uint8_t adres = adresCentralki();
        const TParamTrans t = transCentralki();
        const int kan = kanal();
        switch (c.typ) {
        case QVDL: {
            if (wymienKod([&] { return TrybPrzezroczystyQVDLPonow(adres, t); }) != 0) {
                if (!przerwane) PokazInfo(QStringLiteral("Czujnik nie obsługuje zmiany jednostki"));
                return;
            }
            const uint8_t k = uint8_t(kan);
            const KodWynikuKomunikacji wq = wymienKod([&] {
                // The controller needs its time to open the way to the sensor; a close cuts that wait,
                // never the write once it has gone out.
                if (!PrzerwanieWymiany::Czekaj(2000)) return -1;
                const ProbyDoKonca doKonca;
                return int(WyslijOfsetyKlemposPonow(dziesiate(ofT), dziesiate(ofH), k, k, t));
            });
            // Closed meanwhile: offsets the sensor took are stored below, nothing is shown.
            if (!przerwane) {
                if (wq != 0) PokazInfo(QStringLiteral("Czujnik nie obsługuje zmiany jednostki"));
                PokazOczekiwanie();
            }
            if (wq != 0) return;
            break;
        }
        case Klempos:
            w = zapisKod([&] { return WyslijOfsetyKlemposPonow(dziesiate(ofT), dziesiate(ofH), uint8_t(kan), adres, t); });
            break;
        case VivoVJ:
            w = zapisKod([&] { return WyslijOfsetyZigBitPonow(dziesiate(ofT), calkowite(ofH), kan, adres, t); });
            break;
        case Omnibloc:
            if (typ == 28) {
                w = zapisKod([&] { return WyslijOfsetyRadioOmniblocPonow(dziesiate(ofT), calkowite(ofH), kan, adres, t); });
            } else {
                // Two frames: a temperature offset the device took goes into the row, and the message says
                // which offset the device holds.
                int ramki = 0;
                w = zapisKod(
                    [&] { return WyslijOfsetyOmniblocPonow(dziesiate(ofT), calkowite(ofH), kan - 1, adres, t, &ramki); });
                if (w != 0 && ramki == 1) {
                    if (NumerWBazie > 0)
                        ZapiszWBazie(QStringLiteral("update czujniki set OFSETTEMP = :OFSETTEMP where nr_czujnika = :NR"),
                                     {{"OFSETTEMP", int(std::lround(ofT * 10))}, {"NR", NumerWBazie}});
                    if (przerwane) return;
                    PokazInfo(TekstBrakuKomunikacji() + QStringLiteral("\r\n") +
                              TekstCzesciowegoZapisu({QStringLiteral("ofset temperatury")},
                                                     {QStringLiteral("ofset wilgotności")}));
                    return;
                }
            }
            break;
        case DoziRazav:
        case OmniblocRemote:
            // The program applies these offsets to the readings itself, or the remote recorder's
            // image carries them: they are stored, nothing is sent.
            break;
        default:
            obslugiwane = false;
            break;
        }
    }
    if (!obslugiwane) {
        PokazInfo(QStringLiteral("Czujnik nie obsługuje zmiany ofsetów"));
        return;
    }
    if (w != 0) {
        if (!przerwane) PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    zapiszZdarzenie(12, EditNazwa->text() + QStringLiteral(": T: ") + FormatWyswietlania::liczba(ofT, 1) +
                            QStringLiteral(" H: ") + FormatWyswietlania::liczba(ofH, 1));
    if (NumerWBazie > 0)
        ZapiszWBazie(QStringLiteral("update czujniki set OFSETTEMP = :OFSETTEMP, OFSETWILG = :OFSETWILG where "
                                    "nr_czujnika = :NR"),
                     {{"OFSETTEMP", int(std::lround(ofT * 10))}, {"OFSETWILG", int(std::lround(ofH * 10))},
                      {"NR", NumerWBazie}});
    // Closed meanwhile: the offsets the device took are stored, nothing more is shown.
    if (przerwane) return;
    if (NumerWBazie > 0 && c.typ == OmniblocRemote && podlaczony() && DMbazy) {
        const QString odmowa = DMbazy->WystawRemoteKonfig(c.nr);
        if (!odmowa.isEmpty()) {
            PokazInfo(odmowa);
            return;
        }
    }
    PokazInfo(QStringLiteral("OK"));
}

bool TFkonfigCzujnik::odmowaKlienta() const {
    return DostepDoUrzadzen::Odmowa(TrybPr);
}

void TFkonfigCzujnik::UstawJednostke() {
    if (odmowaKlienta()) return;
    // The unit window talks to the device: no live read meanwhile.
    const Polecenie polecenie(*this);
    if (!polecenie) return;
    const int typ = ComboTyp->currentIndex();
    const Centralka c = centralka();
    int32_t jednostka = int32_t(jedn1);
    TParamTrans t;
    if (typ == 7 || typ == 9 || typ == 12 || typ == 13 || typ == 14) {
        t = transCentralki();
        PokazZmianeJednostki(jednostka, adresCentralki(), t, 0, typ == 9 ? 1 : 0, c.typ,
                                        typ == 9 ? 0 : c.nrSeryjny);
        jedn1 = uint32_t(jednostka);
        ZapiszWBazie(QStringLiteral("update czujniki set JEDN_TEMP = :JEDN_TEMP where PODLDOCENTRLI = 1 and "
                                    "NR_CENTRALKI = :NR_CENTRALKI"),
                     {{"JEDN_TEMP", int(jedn1)}, {"NR_CENTRALKI", c.nr}});
        return;
    }
    if (podlaczony()) {
        t = transCentralki();
        PokazZmianeJednostki(jednostka, adresCentralki(), t, kanal(), 1, c.typ, 0);
        jedn1 = uint32_t(jednostka);
        if (c.typ == Omnibloc || c.typ == PavonaPlus)
            ZapiszWBazie(QStringLiteral("update czujniki set JEDN_TEMP = :JEDN_TEMP where PODLDOCENTRLI = 1 and "
                                        "TYP_CZUJNIKA <> 28 and NR_CENTRALKI = :NR_CENTRALKI"),
                         {{"JEDN_TEMP", int(jedn1)}, {"NR_CENTRALKI", c.nr}});
        else
            ZapiszWBazie(QStringLiteral("update czujniki set JEDN_TEMP = :JEDN where NR_CZUJNIKA = :NR"),
                         {{"JEDN", int(jedn1)}, {"NR", NumerWBazie}});
        return;
    }
    PokazZmianeJednostki(jednostka, uint8_t(adresRS485), transWlasna(), 0, 0, 0, 0);
    jedn1 = uint32_t(jednostka);
    ZapiszWBazie(QStringLiteral("update czujniki set JEDN_TEMP = :JEDN where NR_CZUJNIKA = :NR"),
                 {{"JEDN", int(jedn1)}, {"NR", NumerWBazie}});
}

void TFkonfigCzujnik::KonfigurujLicznik() {
    if (odmowaKlienta()) return;
    const Polecenie polecenie(*this);
    if (!polecenie) return;
    const int typ = ComboTyp->currentIndex();
    if (typ == 16) {
        QByteArray dane;
        const uint8_t a = uint8_t(adresRS485);
        const TParamTrans t = transWlasna();
        if (wymienKod([&] { return CzytajDaneLicznikQVTPonow(dane, a, t); }) != 0) {
            if (przerwane) return;
            PokazWiadomosc(QStringLiteral("Brak komunikacji"));
            return;
        }
        PokazKonfiguracjeLicznika(transWlasna(), uint8_t(adresRS485), dane);
    } else if (typ == 21) {
        if (!PozycjaNaLinii(QStringLiteral("Nic nie wysłano."))) return;
        FdaneLicznika.jedn1 = jedn1;
        FdaneLicznika.jedn2 = jedn2;
        // The settings the device refused change nothing, here or in the row.
        if (PokazKonfiguracjeLicznikaRadio(transWlasna(), adresCentralki(), kanal(), FdaneLicznika)) {
            jedn1 = FdaneLicznika.jedn1;
            jedn2 = FdaneLicznika.jedn2;
            if (NumerWBazie > 0 && !zamienKonfiguracjeLicznika(NumerWBazie)) PokazInfo(TekstBleduZapisuCzujnika());
        }
    }
}

void TFkonfigCzujnik::UstawStanLicznika() {
    if (odmowaKlienta()) return;
    const Polecenie polecenie(*this);
    if (!polecenie) return;
    PokazUstawienieLicznika(transWlasna(), uint8_t(adresRS485));
}

void TFkonfigCzujnik::CzytajOfsetyKlempo() {
    // A position its frame cannot carry would read another sensor's offsets.
    if (!bezposredni() || !pozycjaMiesciSie()) return;
    const Polecenie polecenie(*this);
    if (!polecenie) return;
    QByteArray d;
    const uint8_t adres = adresCentralki();
    const uint8_t k = uint8_t(kanal());
    const TParamTrans t = transCentralki();
    if (wymienKod([&] { return CzytajOfsetKlemposPonow(d, adres, k, t); }) != 0 || d.size() < 4) return;
    EditOfsetT->setValue(int16_t((uint8_t(d[0]) << 8) | uint8_t(d[1])) / 10.0);
    EditOfsetH->setValue(int16_t((uint8_t(d[2]) << 8) | uint8_t(d[3])) / 10.0);
}
