// The page commands of the sensor dialog: a refresh restarts the download from the page before the
// chosen date under the sensor's page key, a counter step-back moves one page back; pages, counters
// and readings change together in one transaction, or not at all when a statement fails.

#include "stanowiskoczujnika.h"

#include "formatwyswietlania.h"
#include "modelklempos.h"
#include "modelomnibloc.h"
#include "modelpavonaplus.h"
#include "modelradio.h"
#include "modelzigbit.h"
#include "modelzq.h"
#include "ponowklempos.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "ponowradio.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "symulator.h"

#include "fposteprejestracji.h"
#include "kluczstron.h"
#include "wybordatyrejestracji.h"
#include "wykazstron.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

class StronyCzujnika : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        UstawHakDialogow([this](QDialog& d) {
            odpowiedzDaty(d);
            return d.result();
        });
    }
    // The date picker answers with `data`.
    bool odpowiedzDaty(QDialog& d) {
        auto* w = qobject_cast<TFWybor2*>(&d);
        if (!w) return false;
        w->DateEdit1->setDate(data.date());
        w->DateTimePicker1->setTime(data.time());
        w->Button3->click();
        return true;
    }
    void strona(qint64 klucz, int nr, const QDateTime& od) {
        sql("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do, data_sciagniecia) values (:k, :n, :o, :d, :s)",
            {{"k", klucz}, {"n", nr}, {"o", od}, {"d", od.addSecs(3600)}, {"s", od}});
    }
    void odczyt(int nr, const QDateTime& t) {
        sql("insert into odczyty (nr_czujnika, czas_odczytu, temp) values (:n, :t, 4)", {{"n", nr}, {"t", t}});
    }
    QStringList strony() { return wiersze("select nr_czujnika, nr_strony from strony order by 1, 2"); }
    QStringList liczniki() {
        dm_->IBTransactionBrowse().commit();
        return WierszeZapytania(dm_->IBTransactionBrowse(),
                                "select nr_czujnika, nr_strony, aktualna_strona, data_rej_w_centr from czujniki order by 1",
                                "yyyy-MM-dd hh:mm");
    }
    QStringList odczyty() {
        dm_->IBTransactionBrowse().commit();
        return WierszeZapytania(dm_->IBTransactionBrowse(),
                                "select nr_czujnika, czas_odczytu from odczyty order by 1, 2", "yyyy-MM-dd hh:mm");
    }

    QDateTime dzien(int d, int h = 0) const { return QDateTime(QDate(2024, 6, d), QTime(h, 0)); }
    QDateTime data{QDate(2024, 6, 5), QTime(12, 0)};
};

TEST_F(StronyCzujnika, OdswiezenieOmniblocaDzialaNaKluczuCentralkiIKanalu) {
    centralka(3, 12, 1);
    czujnik(5, 25, 3, 5);
    czujnik(6, 25, 3, 6);
    sql("update czujniki set aktualna_strona = 40, nr_strony = 40");
    for (int n = 1; n <= 4; ++n) strona(3000005, n, dzien(2 + n));  // pages from 3 to 6 June
    strona(3000005, -1, dzien(1));
    strona(3000006, 2, dzien(3));
    odczyt(5, dzien(5, 11));
    odczyt(5, dzien(5, 13));
    odczyt(6, dzien(5, 13));

    TFkonfigCzujnik& o = otworz(5);
    o.OdswiezRejestracje();
    EXPECT_EQ(komunikaty_, QStringList{"Rejestracje zostaną odświeżone"});
    // The page begun before 5 June 12:00 is page 3 (5 June 00:00): it is read again, with the later ones.
    EXPECT_EQ(strony(), (QStringList{"3000005/-1", "3000005/1", "3000005/2", "3000006/2"}));
    EXPECT_EQ(wiersze("select czas_od from strony where nr_strony = -1"), QStringList{"00:00:00"});
    // Every attached sensor of an Omnibloc restarts from that page.
    EXPECT_EQ(liczniki(), (QStringList{"5/3/40/2024-06-10 08:30", "6/3/40/2024-06-10 08:30"}));
    EXPECT_EQ(odczyty(), (QStringList{"5/2024-06-05 11:00", "6/2024-06-05 13:00"}));
}

TEST_F(StronyCzujnika, DataPrzedWszystkimiStronamiZaczynaOdZeraAlboOdNajmniejszejStronyRadiowej) {
    centralka(3, 8, 1);
    centralka(4, 1, 2);
    czujnik(5, 18, 3, 7);
    czujnik(6, 5, 4, 9);
    strona(KluczStronCzujnika(3, 7), 3, dzien(8));
    strona(KluczStronCzujnika(4, 9), 4, dzien(8));
    strona(KluczStronCzujnika(4, 9), 6, dzien(9));
    data = dzien(2);
    otworz(5).OdswiezRejestracje();
    otworz(6).OdswiezRejestracje();
    EXPECT_EQ(liczniki(), (QStringList{"5/0/0/2024-06-10 08:30", "6/4/0/2024-06-10 08:30"}));
    EXPECT_EQ(strony(), (QStringList{"3000007/-1", "4000009/-1"}));
}

TEST_F(StronyCzujnika, KasowanieLicznikaCofaOJednaStrone) {
    centralka(3, 2, 1);
    czujnik(5, 7, 3, 1);
    czujnik(6, 7, 3, 2);
    czujnik(7, 7, 0, 0);
    for (int n = 0; n <= 3; ++n) strona(3, n, dzien(2 + n));
    sql("update czujniki set aktualna_strona = 3 where nr_czujnika = 5");
    odczyt(5, dzien(9, 8));
    odczyt(5, dzien(10, 8));

    TFkonfigCzujnik& o = otworz(5);
    o.KasujLicznikRejestracji();
    EXPECT_EQ(komunikaty_.last(), "OK");
    EXPECT_EQ(strony(), (QStringList{"3/-1", "3/0", "3/1"}));
    // A Klempos controller's pages are all its sensors'.
    EXPECT_EQ(liczniki().mid(0, 2), (QStringList{"5/2/3/2024-06-10 08:30", "6/2/3/2024-06-10 08:30"}));
    EXPECT_EQ(odczyty(), QStringList{"5/2024-06-09 08:00"});

    // At page 0 the counter stays at 0 and every page of the key but the marker goes.
    sql("update czujniki set aktualna_strona = 0");
    o.KasujLicznikRejestracji();
    EXPECT_EQ(strony(), QStringList{"3/-1"});
    EXPECT_EQ(liczniki().value(0), "5/0/0/2024-06-10 08:30");
}

TEST_F(StronyCzujnika, NieudanaInstrukcjaNieZmieniaNiczego) {
    centralka(3, 12, 1);
    czujnik(5, 25, 3, 5);
    sql("update czujniki set aktualna_strona = 40, nr_strony = 40");
    for (int n = 1; n <= 4; ++n) strona(3000005, n, dzien(2 + n));
    odczyt(5, dzien(5, 13));
    // The last statement, the new marker row, fails.
    dm_->IBDatabase1.wykonajBezposrednio(
        "create trigger blokada_znacznika for strony before insert as begin "
        "if (new.nr_strony = -1) then new.czas_od = cast('nie data' as timestamp); end");
    const QStringList przed = strony() + liczniki() + odczyty();
    otworz(5).OdswiezRejestracje();
    EXPECT_EQ(komunikaty_, QStringList{"Nie udało się zapisać zmian w bazie danych"});
    EXPECT_EQ(strony() + liczniki() + odczyty(), przed);
}

TEST_F(StronyCzujnika, NowyCzujnikBezTypuNieZmieniaNiczego) {
    centralka(3, 12, 1);
    strona(3000005, 1, dzien(3));
    TFkonfigCzujnik& o = otworz(-1);
    o.OdswiezRejestracje();
    o.KasujLicznikRejestracji();
    EXPECT_EQ(komunikaty_, (QStringList{"Proszę wybrać typ urządzenia", "Proszę wybrać typ urządzenia"}));
    EXPECT_EQ(strony(), QStringList{"3000005/1"});
    EXPECT_TRUE(liczniki().isEmpty());
}

// ---- one sensor's commands reach only its own pages ----

// Two controllers of one family, each with a sensor at position 3, and a ZQ controller whose number
// is that position (the key the radio and ZigBit pages had before they moved under controller and
// position). Controller A's number is past 2147: its sensors' keys need 64 bits.
struct Rodzina {
    const char* nazwa;
    int typCentralki;
    int typCzujnika;
    bool postep;  // the progress window is offered for the type
};
const Rodzina rodziny[] = {
    {"radio", 1, 5, true},           {"radio with humidity", 1, 6, true}, {"ZigBit", 8, 18, true},
    {"VJ counter", 8, 21, true},     {"VJ door", 8, 23, true},            {"VJ open door", 8, 31, true},
    {"ZQ", 6, 12, true},             {"Klempos", 2, 7, true},             {"data logger", 9, 19, true},
    {"ZQTV", 11, 22, false},         {"Omnibloc", 12, 25, false},         {"Omnibloc VJ-T", 12, 28, true},
    {"PAVONA PLUS", 14, 30, true},
};
constexpr int CentralkaA = 2148, CentralkaB = 4, CentralkaZQ = 3;

class StronyJednegoCzujnika : public StronyCzujnika {
protected:
    // One hook for every window the commands open: the date picker answers with `data`, the page
    // list and the progress window are read and closed, anything else is refused.
    void SetUp() override {
        StronyCzujnika::SetUp();
        if (HasFatalFailure()) return;
        UstawHakDialogow([this](QDialog& d) {
            if (auto* w = qobject_cast<TFWykazstron*>(&d)) {
                for (int r = 0; r < w->DBGrid1->rowCount(); ++r)
                    pokazane << w->DBGrid1->item(r, 0)->text() + "/" + w->DBGrid1->item(r, 1)->text();
                w->ButtonZamknij->click();
            } else if (auto* w = qobject_cast<TFPostepRejestracje*>(&d)) {
                w->show();  // the window fills itself in when shown
                pokazane << w->windowTitle() << w->Label2->text() << w->Label6->text();
                w->BitBtn1->click();
            } else if (!odpowiedzDaty(d)) {
                return int(QDialog::Rejected);
            }
            return d.result();
        });
    }
    // Sensor 1 on controller A, sensor 2 on controller B, sensor 3 on the ZQ controller; pages 1 to
    // 4 and the marker of each key, each key's dates its own (offset by `przesuniecie` days), a
    // page file per key, readings of each sensor.
    void przygotuj(const Rodzina& r) {
        centralka(CentralkaA, r.typCentralki, 1);
        centralka(CentralkaB, r.typCentralki, 2);
        centralka(CentralkaZQ, 6, 3);
        czujnik(1, r.typCzujnika, CentralkaA, 3);
        czujnik(2, r.typCzujnika, CentralkaB, 3);
        czujnik(3, 12, CentralkaZQ, 1);
        sql("update czujniki set aktualna_strona = 40, nr_strony = 40");
        klucze = {KluczStron(r.typCzujnika, CentralkaA, 3), KluczStron(r.typCzujnika, CentralkaB, 3), CentralkaZQ};
        QDir(sciezka(".")).mkpath("data");
        for (int k = 0; k < 3; ++k) {
            const int przesuniecie = 10 * k;
            for (int n = 1; n <= 4; ++n) strona(klucze[k], n, dzien(2 + n).addDays(przesuniecie));
            sql("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do, data_sciagniecia, data_konca_flash) "
                "values (:k, -1, :o, :d, :o, :f)",
                {{"k", klucze[k]}, {"o", dzien(7).addDays(przesuniecie)}, {"d", dzien(8).addDays(przesuniecie)},
                 {"f", dzien(9).addDays(przesuniecie)}});
            QFile f(sciezka("data/" + PlikStronDanych(klucze[k])));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("strony ") + QByteArray::number(klucze[k]));
            odczyt(k + 1, dzien(5, 11));
            odczyt(k + 1, dzien(5, 13));
            odczyt(k + 1, dzien(10, 8));
        }
    }
    // Everything that is not sensor 1's: other keys' pages, other sensors' counters and readings,
    // every page file.
    QStringList cudze() {
        dm_->IBTransactionBrowse().commit();
        QStringList w = WierszeZapytania(dm_->IBTransactionBrowse(),
                                         QStringLiteral("select nr_czujnika, nr_strony, czas_od, czas_do from strony "
                                                        "where nr_czujnika <> %1 order by 1, 2").arg(klucze[0]),
                                         "yyyy-MM-dd hh:mm");
        w += WierszeZapytania(dm_->IBTransactionBrowse(),
                              "select nr_czujnika, nr_strony, aktualna_strona, data_rej_w_centr from czujniki where "
                              "nr_czujnika <> 1 order by 1", "yyyy-MM-dd hh:mm");
        w += WierszeZapytania(dm_->IBTransactionBrowse(),
                              "select nr_czujnika, czas_odczytu from odczyty where nr_czujnika <> 1 order by 1, 2",
                              "yyyy-MM-dd hh:mm");
        for (qint64 k : klucze) {
            QFile f(sciezka("data/" + PlikStronDanych(k)));
            w << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("brak %1").arg(k));
        }
        return w;
    }
    QStringList wlasne() {
        return wiersze(QStringLiteral("select nr_czujnika, nr_strony from strony where nr_czujnika = %1 order by 2")
                           .arg(klucze[0]));
    }
    // The rows the page list shows for sensor 1, as key/page.
    QStringList wykaz() {
        pokazane.clear();
        otworz(1).WykazStron();
        return pokazane;
    }
    // The progress window's caption and dates for a sensor, as the main window's command opens it.
    QStringList postep(int nr) {
        pokazane.clear();
        PokazPosteprejestracji(dm_->IBDatabase1, nr);
        return pokazane;
    }
    std::vector<qint64> klucze;
    QStringList pokazane;
};

TEST_F(StronyJednegoCzujnika, KazdePolecenieDialoguDotykaTylkoStronCzujnika) {
    for (const Rodzina& r : rodziny) {
        SCOPED_TRACE(r.nazwa);
        sql("delete from strony");
        sql("delete from odczyty");
        sql("delete from czujniki");
        sql("delete from centralki");
        przygotuj(r);
        if (HasFatalFailure()) return;
        // The sensor's own pages (for a PAVONA PLUS every key of its controller) are listed, no other.
        const QString a = QString::number(klucze[0]);
        EXPECT_EQ(wykaz(), (QStringList{a + "/-1", a + "/1", a + "/2", a + "/3", a + "/4"}));

        if (r.postep) {
            // Each sensor's window shows its own key's dates: the header row's end (a controller's
            // pages) or the end of the sensor's flash, and the end of its last page.
            const bool centralki = TypStronCentralki(r.typCzujnika);
            sql("update czujniki set aktualna_strona = 41");
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(k);
                const QDateTime koniec = (centralki ? dzien(8) : dzien(9)).addDays(10 * k);
                const QStringList okno = postep(k + 1);
                ASSERT_EQ(okno.size(), 3);
                EXPECT_TRUE(okno[0].endsWith(QStringLiteral(" Czujnik %1").arg(centralki ? (k ? CentralkaB : CentralkaA) : 3)))
                    << okno[0].toStdString();
                EXPECT_EQ(okno[1], QLocale().toString(koniec.date(), QLocale::ShortFormat) + " " +
                                       koniec.time().toString("hh:mm:ss"));
                const QDateTime ostatnia = dzien(6, 1).addDays(10 * k);
                EXPECT_EQ(okno[2], QLocale().toString(ostatnia.date(), QLocale::ShortFormat) + " " +
                                       ostatnia.time().toString("hh:mm:ss"));
            }
            sql("update czujniki set aktualna_strona = 40");
        }

        const QStringList przed = cudze();
        // Refresh from 5 June 12:00: the page begun before it is page 3.
        otworz(1).OdswiezRejestracje();
        EXPECT_EQ(wlasne(), (QStringList{a + "/-1", a + "/1", a + "/2"}));
        EXPECT_EQ(pole(1, "nr_strony"), "3");
        // Step the counter back: from page 39 on, nothing left to delete; the marker is written anew.
        sql("update strony set czas_do = '2024-06-01 07:00' where nr_czujnika = :k and nr_strony = -1", {{"k", klucze[0]}});
        otworz(1).KasujLicznikRejestracji();
        EXPECT_EQ(wiersze(QStringLiteral("select czas_do from strony where nr_czujnika = %1 and nr_strony = -1")
                              .arg(klucze[0])),
                  QStringList{"00:00:00"});
        EXPECT_EQ(wiersze("select count(*) from odczyty where nr_czujnika = 1"), QStringList{"1"});
        // Also where all the controller's sensors share the counter (Klempos, data logger, Omnibloc,
        // PAVONA PLUS), the other controller's sensor keeps its own.
        EXPECT_EQ(cudze(), przed);
    }
}

// A sensor's position travels in a field of its controller's frames: one byte (Klempos, ZQ), two
// bytes (ZigBit, the radio controller, PAVONA PLUS, Omnibloc, whose wired frames carry the position
// minus one) or a remote recorder's image slot (1 to 64, a word for its radio sensors). Cut to that
// field it would name another sensor, so the dialog takes only the positions the field carries: at
// the field's end the frames carry the position whole and the row takes it; one step past either end
// the message names the position and its range, nothing goes on the line and nothing is stored, in
// both work modes, and "Wyślij ofsety" sends nothing either. A sensor whose pages are keyed by
// controller and position (controller * 1000000 + position) and whose frames carry no position keeps
// it below 1000000, or its keys would be the next controller's; the page commands refuse to touch
// the pages under such a key. Families whose frames and pages carry no position take any.
struct PrzypadekPozycji {
    const char* nazwa;
    int typCentralki, typCzujnika;
    bool kluczZPozycji;
    // The positions the dialog stores; doWart -1: any.
    int od, doWart;
    std::function<std::shared_ptr<devsim::Model>()> model = {};
    // The requests of the alarm write at that position once the upper temperature limit became 8.2,
    // where the family's device keeps its limits.
    std::function<void(TParamTrans, int)> ramki = {};
    // The slot of a remote recorder's image that takes the position.
    int slotObrazu = -1;
    bool podlaczony = true;
};
void PrintTo(const PrzypadekPozycji& p, std::ostream* os) { *os << p.nazwa; }

std::shared_ptr<devsim::Model> omnibloc() { return std::make_shared<devsim::ModelOmnibloc>(1); }
std::shared_ptr<devsim::Model> pavona() { return std::make_shared<devsim::ModelPavonaPlus>(1, 333); }

const PrzypadekPozycji pozycje[] = {
    {"OmniblocPrzewodowy", 12, 25, true, 1, 65536, omnibloc,
     [](TParamTrans t, int p) { ZapiszAlarmyOmniblocPonow(p - 1, true, false, 5, 82, -50, 800, 300, 1, t); }},
    {"OmniblocRadiowy", 12, 28, true, 0, 65535, omnibloc,
     [](TParamTrans t, int p) { WyslijAlarmOmniblocRadioPonow(82, -50, 80, 30, 1, 0, 5, p, 1, t); }},
    // Read by radio with the position, written through the wired frames with the position minus one.
    {"OmniblocPavonaPlus", 12, 30, true, 1, 65535, omnibloc,
     [](TParamTrans t, int p) { ZapiszAlarmyOmniblocPonow(p - 1, true, false, 5, 82, -50, 800, 300, 1, t); }},
    {"PavonaPlus", 14, 30, true, 0, 65535, pavona,
     [](TParamTrans t, int p) {
         WyslijAlarmPavonaPonow(82, -50, 80, 30, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, p, 1, t);
         WyslijPreAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, p, 1, t);
         WyslijDeadAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, p, 1, t);
     }},
    {"ZigBit", 8, 18, true, 0, 65535, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(),
     [](TParamTrans t, int p) {
         WyslijAlarmZigPonow(82, -50, 80, 30, 1, 0, 5, p, 1, t);
         ZapiszKonfigZIGBEEPonow(p, QByteArray::fromHex("0052ffce0320012c1e01"), 1, t);
     }},
    {"CentralkaRadiowa", 1, 5, true, 0, 65535, rodzina<devsim::ModelRadio, devsim::StanRadio>(),
     [](TParamTrans t, int p) {
         QByteArray wpis;
         wpis.append(char(p >> 8)).append(char(p & 0xFF)).append(QByteArray::fromHex("0052" "ffce" "c8" "c8" "05"));
         ZapiszAlarmyCentralkiRadiowejPonow(wpis + QByteArray(512 - wpis.size(), char(0xFF)), 1, t);
     }},
    {"Klempos", 2, 7, false, 0, 255, rodzina<devsim::ModelKlempos, devsim::StanKlempos>(),
     [](TParamTrans t, int p) { WyslijAlarmKlemposPonow(82, -50, 800, 300, 1, 0, 5, uint8_t(p), 1, t); }},
    {"KerrowinZQ", 6, 12, false, 0, 255, rodzina<devsim::ModelZQ, devsim::StanZQ>(),
     [](TParamTrans t, int p) { WyslijAlarmZQPonow(82, -50, 800, 300, 1, 0, 5, uint8_t(p), 1, 0, t); }},
    {"ZdalnyPrzewodowy", 13, 25, true, 1, 64, {}, {}, 63},
    {"ZdalnyRadiowy", 13, 28, true, 0, 65535, {}, {}, 64},
    {"ZQTV16", 11, 22, false, 0, -1},
    // On its own line a radio sensor's pages still take the key of controller and position.
    {"RadiowyBezCentralki", 12, 28, true, 0, 999999, {}, {}, -1, false},
};

QStringList hexRamek(const std::vector<QByteArray>& ramki) {
    QStringList w;
    for (const QByteArray& r : ramki) w << QString::fromLatin1(r.toHex(' '));
    return w;
}

class PozycjaCzujnika : public StronyCzujnika, public ::testing::WithParamInterface<PrzypadekPozycji> {
protected:
    void SetUp() override {
        StronyCzujnika::SetUp();
        if (HasFatalFailure()) return;
        const PrzypadekPozycji& p = GetParam();
        // Without a model no device answers: every request is only recorded.
        if (p.model) sim.ustawModel(p.model());
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(3, p.typCentralki, 1);
        centralka(4, p.typCentralki, 2);
        czujnik(5, p.typCzujnika, p.podlaczony ? 3 : 0, 3);
    }
    // The OK after the position changed and, when asked, the upper temperature limit.
    bool ok(int pozycja, int tryb, bool alarm) {
        komunikaty_.clear();
        TFkonfigCzujnik& o = otworz(5, tryb);
        o.SpinWCentralce->setValue(pozycja);
        if (alarm) o.Alarmy.Tmax->setValue(8.2);
        o.Button2Click();
        return o.result() == QDialog::Accepted;
    }
    QByteArray slotObrazu(int slot) {
        QFile f(sciezka("SENDBUF/00000000_CONFIG.roz"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().mid(4 + slot * 64, 2) : QByteArray();
    }
    devsim::Symulator sim;
};

TEST_P(PozycjaCzujnika, PozycjaPozaPolemRamkiNieJestWysylanaAniZapisywana) {
    const PrzypadekPozycji& p = GetParam();
    const int koniec = p.doWart < 0 ? 1000000 : p.doWart;
    ASSERT_TRUE(ok(koniec, 1, true)) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(pole(5, "nr_w_centralce"), QString::number(koniec));
    EXPECT_EQ(pole(5, "alarm_t_max"), "8.2");
    const QStringList wyslane = hexRamek(sim.odebrane());
    sim.wyczyscOdebrane();
    TParamTrans t;
    t.port = 0;
    t.predkosc = 6;
    if (p.ramki) {
        p.ramki(t, koniec);
        EXPECT_FALSE(wyslane.isEmpty());
    }
    EXPECT_EQ(wyslane, hexRamek(sim.odebrane()));
    if (p.slotObrazu >= 0)
        EXPECT_EQ(slotObrazu(p.slotObrazu), QByteArray(1, char(koniec & 0xFF)) + char((koniec >> 8) & 0xFF));

    if (p.doWart >= 0) {
        using FormatWyswietlania::liczba;
        const QString zakres = QStringLiteral(" poza zakresem od %1 do %2. ").arg(liczba(p.od, 0), liczba(p.doWart, 0));
        for (int pozycja : {p.od - 1, p.doWart + 1}) {
            if (pozycja < 0) continue;
            const QString odmowa = "Pozycja w centralce: wartość " + QString::number(pozycja) + zakres;
            sql("update czujniki set alarm_t_max = 8");
            QDir(sciezka("SENDBUF")).removeRecursively();
            for (int tryb : {1, 2}) {
                SCOPED_TRACE(QStringLiteral("%1, tryb %2").arg(pozycja).arg(tryb).toStdString());
                const QStringList przed = wiersze("select * from czujniki");
                sim.wyczyscOdebrane();
                EXPECT_FALSE(ok(pozycja, tryb, true));
                EXPECT_EQ(komunikaty_, QStringList{odmowa + "Nic nie zapisano."});
                EXPECT_TRUE(sim.odebrane().empty());
                EXPECT_EQ(wiersze("select * from czujniki"), przed);
                EXPECT_FALSE(QDir(sciezka("SENDBUF")).exists());
            }
            if (!p.podlaczony) continue;
            komunikaty_.clear();
            TFkonfigCzujnik& o = otworz(5);
            o.SpinWCentralce->setValue(pozycja);
            o.WyslijOfsety();
            EXPECT_EQ(komunikaty_, QStringList{odmowa + "Nic nie wysłano."});
            EXPECT_TRUE(sim.odebrane().empty());
        }
    }
    if (!p.kluczZPozycji || !p.podlaczony) return;

    // A row that holds a position past the page key already: the page commands leave the next
    // controller's pages (its position 0) alone.
    sql("update czujniki set nr_w_centralce = 1000000, aktualna_strona = 3");
    strona(KluczStronCzujnika(4, 0), 1, dzien(3));
    strona(KluczStronCzujnika(4, 0), 2, dzien(4));
    const QStringList przed = strony();
    for (auto polecenie : {&TFkonfigCzujnik::KasujLicznikRejestracji, &TFkonfigCzujnik::OdswiezRejestracje}) {
        komunikaty_.clear();
        (otworz(5).*polecenie)();
        EXPECT_EQ(komunikaty_,
                  QStringList{"Pozycja w centralce: wartość 1000000 poza zakresem od 0 do 999999. Nic nie zmieniono."});
        EXPECT_EQ(strony(), przed);
    }
}

INSTANTIATE_TEST_SUITE_P(Rodziny, PozycjaCzujnika, ::testing::ValuesIn(pozycje),
                         [](const ::testing::TestParamInfo<PrzypadekPozycji>& i) { return std::string(i.param.nazwa); });

}  // namespace
