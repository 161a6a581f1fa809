// Automatic tile groups: "Grupuj" binds the selected tiles into a sensor group of their own,
// "Rozgrupuj" dissolves the groups of the selected tiles, and a click on a member selects its group.

#include "fmain.h"

#include "dmbazy.h"
#include "folderprogramu.h"
#include "grupyautomatyczne.h"
#include "numeracja.h"
#include "plikini.h"
#include "oknopodglad2.h"
#include "polaczeniebazy.h"

#include <QSet>

namespace GrupyAutomatyczne {
namespace {
// Upper bound on attempts at a free group number; when each of them meets a duplicate, Zapisz
// gives up and returns 0.
constexpr int ProbyNumeru = 20;
}

// Returns the number of the stored group, or 0 when nothing was stored. The callback runs inside
// the transaction, after the number is drawn and before the inserts, so it can run once per
// attempt, with a number that is then rolled back.
int Zapisz(PolaczenieBazy& baza, const QList<int>& czujniki, const std::function<void(int)>& przedWstawieniem) {
    for (int proba = 0; proba < ProbyNumeru; ++proba) {
        // Declared inside the loop so that each attempt has a fresh transaction and draws its
        // number anew.
        TransakcjaBazy t(baza, TransakcjaBazy::Rodzaj::Edycja);
        try {
            t.start();
            const int n = NowyNumer(t, Numeracja::GrupyCzujnikow);
            if (przedWstawieniem) przedWstawieniem(n);
            ZapytanieBazy grupa(t, QStringLiteral("insert into GRUPY_CZUJNIKOW (NR_GRUPY, NAZWAGR, ROBIC_RAP, OD_KTOREJ, "
                                                  "ILE_GODZIN, AUTOMAT) values ( :NR_GRUPY, :NAZWAGR, 0, 0, 0, 1)"));
            grupa.ustawParametr(QStringLiteral("NR_GRUPY"), n);
            grupa.ustawParametr(QStringLiteral("NAZWAGR"), QStringLiteral("Grupa ") + QString::number(n));
            grupa.wykonaj();
            ZapytanieBazy czlonek(t, QStringLiteral("insert into CZUJNIKIWGRUPIE (NR_GRUPY, NR_CZUJNIKA) values ( "
                                                    ":NR_GRUPY, :NR_CZUJNIKA)"));
            for (int nr : czujniki) {
                czlonek.ustawParametr(QStringLiteral("NR_GRUPY"), n);
                czlonek.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
                czlonek.wykonaj();
            }
            t.commit();
            return n;
        } catch (const BladBazy& e) {
            t.wycofajPoBledzie();
            // Only a duplicate is worth another number; a different database error would come
            // back, so it ends the attempts at once.
            if (!JestBledemDuplikatu(e)) return 0;
        }
    }
    return 0;
}

// All three deletes take effect together or not at all; false means that the group still stands
// and its key in the ini file was not touched.
bool Usun(PolaczenieBazy& baza, int nr) {
    TransakcjaBazy t(baza, TransakcjaBazy::Rodzaj::Edycja);
    try {
        t.start();
        // Rows that refer to the group go first and its own row last, so no step leaves them
        // pointing at a missing group.
        for (const char* sql : {"delete from PLAN_WYL_AL where ID_GRUPY = :NR", "delete from CZUJNIKIWGRUPIE where NR_GRUPY = :NR",
                                "delete from GRUPY_CZUJNIKOW where NR_GRUPY = :NR"}) {
            ZapytanieBazy q(t, QString::fromLatin1(sql));
            q.ustawParametr(QStringLiteral("NR"), nr);
            q.wykonaj();
        }
        t.commit();
    } catch (const BladBazy&) {
        t.wycofajPoBledzie();
        return false;
    }
    // Done only after the commit, because a rollback could not bring the key back into the file.
    UsunZnacznikRaportuCSV(nr);
    return true;
}

// The key carries the group number: group 12 has LastCSV12.
void UsunZnacznikRaportuCSV(int nr) {
    PlikIni naprawa(FolderProgramu::plik(QStringLiteral("naprawa.ini")));
    naprawa.usunKlucz(QStringLiteral("Opcje"), QStringLiteral("LastCSV") + QString::number(nr));
}
}  // namespace GrupyAutomatyczne

bool TFMain::CzyMoznaRobicGrupe() const {
    int wybrane = 0;
    for (const TOknoPodglad2* k : listaOkien) {
        if (!k->FWybrany) continue;
        if (k->FNalezyDoGrupy > 0) return false;
        ++wybrane;
    }
    return wybrane >= 2;
}

// One selected tile that is already in a group hides "Grupuj" and shows "Rozgrupuj". The buttons
// are tested for null because zbudujPolecenia creates them.
void TFMain::UstawOpcjeGrupowania() {
    bool czlonek = false;
    for (const TOknoPodglad2* k : listaOkien) czlonek = czlonek || (k->FWybrany && k->FNalezyDoGrupy > 0);
    if (btnGrupuj) btnGrupuj->setVisible(CzyMoznaRobicGrupe());
    if (btnRozgrupuj) btnRozgrupuj->setVisible(czlonek);
}

void TFMain::btnGrupujClick() { DodajGrupe(); }

void TFMain::btnRozgrupujClick() { Rozgrupuj(); }

void TFMain::DodajGrupe() {
    QList<TOknoPodglad2*> wybrane;
    QList<int> czujniki;
    for (TOknoPodglad2* k : listaOkien)
        if (k->FWybrany) {
            wybrane << k;
            // Several tiles can show one sensor: tiles of sensors 5, 5 and 8 store members 5 and
            // 8, yet all three tiles get the mark.
            if (!czujniki.contains(k->nr_czujnika)) czujniki << k->nr_czujnika;
        }
    if (wybrane.isEmpty() || !DMbazy) return;
    // A group that was not stored is not shown as one.
    const int n = GrupyAutomatyczne::Zapisz(DMbazy->IBDatabase1, czujniki);
    if (n > 0)
        for (TOknoPodglad2* k : wybrane) k->FNalezyDoGrupy = n;
    UstawOpcjeGrupowania();
}

void TFMain::Rozgrupuj() {
    // Every group that a selected tile belongs to goes, and with it the mark of each of its tiles.
    QSet<int> grupy;
    // The set keeps each group once, so three selected tiles of group 4 cause one delete.
    for (TOknoPodglad2* k : listaOkien)
        if (k->FWybrany && k->FNalezyDoGrupy > 0) grupy.insert(k->FNalezyDoGrupy);
    for (int g : grupy) {
        // A group that could not be deleted keeps its marks, in step with the database, and the
        // remaining groups are still tried.
        if (DMbazy && !GrupyAutomatyczne::Usun(DMbazy->IBDatabase1, g)) continue;
        for (TOknoPodglad2* k : listaOkien)
            if (k->FNalezyDoGrupy == g) k->FNalezyDoGrupy = 0;
    }
    UstawOpcjeGrupowania();
}

// Replaces the whole selection, since tiles outside the group are deselected. Ungrouped tiles
// carry 0, so g must be above 0 to mean a group.
void TFMain::ZaznaczGrupe(int g) {
    for (TOknoPodglad2* k : listaOkien) k->setWybrany(k->FNalezyDoGrupy == g);
}
