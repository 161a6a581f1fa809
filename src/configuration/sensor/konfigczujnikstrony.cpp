// The sensor dialog's commands on the bookkeeping of recorded pages: read the recordings again from a
// date, step the page counter back, list the pages read. Each command changes the counters, the
// pages and the readings they describe in one transaction, so they change together or not at all.
// Pages are found under the key the page stores write them under (kluczstron.h): a radio, ZigBit or
// networked-recorder sensor's own key of controller and position, the controller's number for the
// families whose pages hold all the controller's sensors; so a command on one sensor never reaches
// the pages of a sensor at the same position of another controller.

#include "dmbazy.h"
#include "kluczstron.h"
#include "komunikaty.h"
#include "konfigczujnik.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "typyurzadzen.h"
#include "wybordatyrejestracji.h"
#include "wykazstron.h"
#include "zakresdat.h"
#include "zapytania.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <QComboBox>
#include <QSpinBox>

using namespace TypyUrzadzen;

namespace {
QDateTime zero() { return QDateTime(ZakresDat::zerowaData(), QTime(0, 0)); }

int aktualnaStrona(int nr) {
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                    QStringLiteral("select aktualna_strona from czujniki where nr_czujnika = :nr"));
    q.ustawParametr(QStringLiteral("nr"), nr);
    q.otworz();
    const int w = q.eof() ? 0 : q.pole(0).toInt();
    q.zamknij();
    return w;
}

void liczniki(ZmianyBazy& z, bool calaCentralka, int nrCentralki, int nrCzujnika, int strona, int aktualna,
          const QDateTime& teraz) {
    z.wykonaj(SqlLicznikaStron(calaCentralka), {{"NR_STRONY", strona == -1 ? 0 : strona},
                                                {"aktualna_strona", aktualna},
                                                {"DATA_REJ_W_CENTR", teraz},
                                                {"nr", calaCentralka ? nrCentralki : nrCzujnika}});
}

void usunStronyOd(ZmianyBazy& z, qint64 klucz, int strona) {
    z.wykonaj(QStringLiteral("delete from strony where nr_czujnika = :NR and nr_strony >= :STRONA and nr_strony <> -1"),
              {{"NR", klucz}, {"STRONA", std::abs(strona)}});
}

void zastapZnacznik(ZmianyBazy& z, qint64 klucz) {
    z.wykonaj(QStringLiteral("delete from strony where nr_czujnika = :NR and nr_strony = -1"), {{"NR", klucz}});
    z.wykonaj(QStringLiteral("insert into strony (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO, DATA_SCIAGNIECIA) "
                             "values (:NR, -1, :Z1, :Z2, :Z3)"),
              {{"NR", klucz}, {"Z1", zero()}, {"Z2", zero()}, {"Z3", zero()}});
}
}  // namespace

bool TFkonfigCzujnik::kluczStronZPozycji() const {
    const int typ = ComboTyp->currentIndex();
    if (TypStronCzujnika(typ)) return true;
    // A type the stores keep no pages for: the key its controller's family gives.
    const int tc = centralka().typ;
    return podlaczony() && !TypStronCentralki(typ) && (tc == Omnibloc || tc == DoziRazav || tc == VivoVJ);
}

qint64 TFkonfigCzujnik::kluczStron() const {
    const Centralka c = centralka();
    return kluczStronZPozycji() ? KluczStronCzujnika(c.nr, kanal()) : c.nr;
}

bool TFkonfigCzujnik::zapiszJesliNowy() {
    if (NumerWBazie <= 0) ZapiszCzujnikDoBazy();
    return NumerWBazie > 0;
}

void TFkonfigCzujnik::OdswiezRejestracje() {
    if (!DMbazy) return;
    QDateTime data = Zegar::teraz().addDays(-1);
    if (!zapiszJesliNowy()) return;
    // A sensor on its own line has no controller whose pages it could share: nothing to restart.
    if (!podlaczony() || !PozycjaWKluczuStron(QStringLiteral("Nic nie zmieniono."))) return;
    if (!PokazWyborDatyRejestracji(data)) return;
    const Centralka c = centralka();
    const qint64 klucz = kluczStron();
    const QDateTime teraz = Zegar::teraz();
    try {
        const bool staraRadiowa =
            PlikIni(QStringLiteral("ustawienia.ini")).czytajInt(QStringLiteral("Parametry"),
                                                                QStringLiteral("WersjaCentralkiRadiowej"), 1) == 0;
        if (staraRadiowa && c.typ == DoziRazav) {
            // An old radio controller is asked again through a gap row.
            ZmianyBazy z(DMbazy->IBTransactionEdit());
            z.wykonaj(QStringLiteral("insert into dziury (nr_czujnika, czas_odczytu, sprawdzone) values (:NR, :CZAS, 0)"),
                      {{"NR", NumerWBazie}, {"CZAS", data}});
            z.wykonaj(QStringLiteral("delete from odczyty where nr_czujnika = :NR and czas_odczytu > :CZAS"),
                      {{"NR", NumerWBazie}, {"CZAS", data}});
            ZmianyOdczytow::ZanotujOd(DMbazy->IBTransactionEdit(), NumerWBazie, data);
            zastapZnacznik(z, klucz);
            z.zatwierdz();
            PokazInfo(QStringLiteral("Rejestracje zostaną odświeżone"));
            return;
        }
        const int aktualna = aktualnaStrona(NumerWBazie);
        int strona = 0;
        {
            const bool pavona = c.typ == PavonaPlus;
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            pavona ? QStringLiteral("select nr_strony from strony where nr_czujnika >= :OD and "
                                                    "nr_czujnika <= :DO_ and czas_od < :czas order by czas_od desc")
                                   : QStringLiteral("select nr_strony from strony where nr_czujnika = :nr_czujnika and "
                                                    "czas_od < :czas order by czas_od desc"));
            if (pavona) {
                q.ustawParametr(QStringLiteral("OD"), PierwszyKluczCentralki(c.nr));
                q.ustawParametr(QStringLiteral("DO_"), OstatniKluczCentralki(c.nr));
            } else {
                q.ustawParametr(QStringLiteral("nr_czujnika"), klucz);
            }
            q.ustawParametr(QStringLiteral("czas"), data);
            q.otworz();
            if (!q.eof()) strona = q.pole(0).toInt();
            q.zamknij();
        }
        if (strona == 0 && c.typ == DoziRazav) {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select min(nr_strony) as nr_strony from strony where nr_czujnika = :nr and "
                                           "nr_strony > 0"));
            q.ustawParametr(QStringLiteral("nr"), klucz);
            q.otworz();
            if (!q.eof() && !q.pole(0).isNull()) strona = q.pole(0).toInt();
            q.zamknij();
        }
        DMbazy->IBTransactionBrowse().commit();
        ZmianyBazy z(DMbazy->IBTransactionEdit());
        const bool cala = c.typ == Klempos || c.typ == Fendral03 || c.typ == Omnibloc || c.typ == PavonaPlus;
        liczniki(z, cala, c.nr, NumerWBazie, strona, aktualna, teraz);
        usunStronyOd(z, klucz, strona);
        z.wykonaj(QStringLiteral("delete from odczyty where nr_czujnika = :NR and czas_odczytu > :CZAS"),
                  {{"NR", NumerWBazie}, {"CZAS", data}});
        ZmianyOdczytow::ZanotujOd(DMbazy->IBTransactionEdit(), NumerWBazie, data);
        zastapZnacznik(z, klucz);
        z.zatwierdz();
    } catch (const BladBazy&) {
        PokazInfo(TekstBleduZapisuCzujnika());
        return;
    }
    PokazInfo(QStringLiteral("Rejestracje zostaną odświeżone"));
}

void TFkonfigCzujnik::KasujLicznikRejestracji() {
    if (!DMbazy) return;
    const QDateTime teraz = Zegar::teraz();
    if (!zapiszJesliNowy()) return;
    if (!podlaczony() || !PozycjaWKluczuStron(QStringLiteral("Nic nie zmieniono."))) return;
    const Centralka c = centralka();
    const qint64 klucz = kluczStron();
    try {
        const int aktualna = aktualnaStrona(NumerWBazie);
        const int nowa = std::max(0, aktualna - 1);
        DMbazy->IBTransactionBrowse().commit();
        ZmianyBazy z(DMbazy->IBTransactionEdit());
        const bool cala = c.typ == Klempos || c.typ == Fendral03 || c.typ == Omnibloc;
        liczniki(z, cala, c.nr, NumerWBazie, nowa, aktualna, teraz);
        usunStronyOd(z, klucz, nowa);
        z.wykonaj(QStringLiteral("delete from odczyty where nr_czujnika = :NR and czas_odczytu > :CZAS"),
                  {{"NR", NumerWBazie}, {"CZAS", teraz.addDays(-1)}});
        ZmianyOdczytow::ZanotujOd(DMbazy->IBTransactionEdit(), NumerWBazie, teraz.addDays(-1));
        zastapZnacznik(z, klucz);
        z.zatwierdz();
    } catch (const BladBazy&) {
        PokazInfo(TekstBleduZapisuCzujnika());
        return;
    }
    PokazInfo(QStringLiteral("OK"));
}

void TFkonfigCzujnik::WykazStron() {
    // A sensor on its own line keeps no pages.
    if (!podlaczony()) return;
    const Centralka c = centralka();
    if (c.typ == PavonaPlus) return PokazWykazStronZakresu(c.nr);
    if (c.typ == Omnibloc || KluczStron(ComboTyp->currentIndex(), c.nr, kanal()) != 0) PokazWykazStron(kluczStron());
}
