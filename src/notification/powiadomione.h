#pragma once
// Who has been told of one open alarm (one row of WYSTAPIENIA_ALARMOW): the notification levels whose
// addresses were told, and the system list 0 (the transmission track), by e-mail and by SMS. The
// confirmations mark it, as they raise the reached level; the escalation tells each level once, at
// its own delay, whatever level the alarm reached meanwhile through other levels or the general lists.
//
// Each general list ("EmailA.txt" by e-mail, "SMSn.txt" by SMS) is marked by itself: a list that could
// not be told (its file unreadable) is not told because another list or a level was.
//
// Stored with the row as text: level numbers and runs of them, then "Lm" / "Ls" for the general
// e-mail / SMS list, "Sm" / "Ss" for the system list told by e-mail / by SMS, comma separated
// ("0-2,5,Lm,Sm"); a row's record names neither general list by "L". A row without a record (written
// before the record was kept) reads as every level up to its reached one told, and a record without
// any "L" piece (written before the lists were marked) as both general lists told once the row is
// above -1: as the reached level alone meant then.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class Powiadomione {
public:
    // The stored field of a row at reached level `osiagniety`.
    static Powiadomione zPola(const QVariant& pole, int osiagniety);
    // The stored text; unknown pieces are skipped.
    static Powiadomione zTekstu(const QString& tekst);
    QString tekst() const;
    // The text a row stores: it always says the general lists.
    QString tekstWiersza() const;

    bool poziom(int poziom) const;
    void dodajPoziom(int poziom);
    // Everything the other record holds, added to this one.
    void dodaj(const Powiadomione& inne);
    bool zawiera(const Powiadomione& inne) const;
    bool pusty() const { return przedzialy_.empty() && !listaMail && !listaSMS && !systemowaMail && !systemowaSMS; }
    bool operator==(const Powiadomione&) const = default;

    bool listaMail = false;      // the general list "EmailA.txt" told
    bool listaSMS = false;       // the general list "SMSn.txt" told
    bool systemowaMail = false;  // the system list 0 told by e-mail
    bool systemowaSMS = false;   // and by SMS

private:
    QString tekst(bool wiersza) const;
    void dodajPrzedzial(int od, int doPoziomu);
    std::vector<std::pair<int, int>> przedzialy_;  // sorted, disjoint, not adjacent
};
