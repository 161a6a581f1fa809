/*
 * Turns a controller's routing pages or node table into an array of nodes with printable path
 * lines, and an edited tree of those nodes back into page bytes. Data comes in through
 * SchematZeStron or SchematZTablicy; their node array feeds NieuzywaneRepeatery and
 * DrzewoSieci::ZWezlow. The tree is changed with Zawies and NaCentralke and leaves through
 * ZbudujTabliceTras. Readers of the node array stop at the first nr 0, so the nodes have to be
 * packed from index 0.
 */
#include "siecradiowa.h"

#include <QSet>

namespace SiecRadiowa {

namespace {
constexpr int Pusty = 0xFFFF;

// High byte first: bytes 01 and 2C give 0x012C = 300. Past the end of the text both bytes read FF,
// so the word comes out as Pusty.
int slowo(const QString& s, int i) { return BajtStrony(s, i) << 8 | BajtStrony(s, i + 1); }

// Nodes of one page appended from position n on, with their path lines when `linie`; stops at the
// first empty entry or the page's end.
void dodajStrone(SchematSieci& sch, int& n, const QString& strona, bool czujnik, int nrCentralki, bool linie = true) {
    for (int e = 0; e < WpisowNaStronie && n < IleWezlowSieci; ++e) {
        // Entry 2, for example, starts at byte 32: its number is in bytes 32-33 and its hops in
        // bytes 34-47.
        const int p = e * DlugoscWpisuTrasy;
        if (strona.size() < p + 2) return;
        const int nr = slowo(strona, p);
        if (nr == Pusty) return;
        TWezelSieci& w = sch.wezly[size_t(n++)];
        w.nr = nr;
        w.czujnik = czujnik;
        w.nr_centr = nrCentralki;
        QVector<int> trasa;
        for (int h = 0; h < MaksSkokowTrasy; ++h) {
            const int r = slowo(strona, p + 2 + 2 * h);
            if (r == Pusty) break;
            w.przodek[size_t(h)] = r;
            trasa << r;
        }
        if (linie) (czujnik ? sch.czujniki : sch.repeatery) << LiniaTrasy(nr, trasa);
    }
}

// Writes in place, so the caller sizes b beforehand; 300 goes out as 01 2C, the order in which
// slowo reads it.
void dopiszSlowo(QByteArray& b, int pozycja, int w) {
    b[pozycja] = char((w >> 8) & 0xFF);
    b[pozycja + 1] = char(w & 0xFF);
}
}  // namespace

int BajtStrony(const QString& strona, int i) {
    return i >= 0 && i < strona.size() ? strona.at(i).unicode() & 0xFF : 0xFF;
}

QString StronaZBajtow(const QByteArray& b) { return QString::fromLatin1(b); }

QByteArray BajtyStrony(const QString& strona) {
    QByteArray b(strona.size(), '\0');
    for (int i = 0; i < strona.size(); ++i) b[i] = char(strona.at(i).unicode() & 0xFF);
    return b;
}

QString LiniaTrasy(int nr, const QVector<int>& trasaOdCentralki) {
    QString l = QString::number(nr);
    for (int i = trasaOdCentralki.size() - 1; i >= 0; --i) l += QStringLiteral(" <--- ") + QString::number(trasaOdCentralki[i]);
    return l + QStringLiteral(" <----") + QStringLiteral("Centralka");
}

SchematSieci SchematZeStron(const QString& strona0, const QString& strona1, const QString& strona2,
                            const QString& strona3, int nrCentralki) {
    SchematSieci sch;
    int n = 0;
    // n runs on through the four calls, so the nodes stay packed when pages are only partly
    // filled: with 3, 0, 2 and 1 entries they take slots 0-2, 3-4 and 5.
    dodajStrone(sch, n, strona1, true, nrCentralki);
    dodajStrone(sch, n, strona2, true, nrCentralki);
    dodajStrone(sch, n, strona0, false, nrCentralki);
    dodajStrone(sch, n, strona3, true, nrCentralki, false);
    return sch;
}

SchematSieci SchematZTablicy(const TTablicaCzujnikowR& tablica, int nrCentralki) {
    SchematSieci sch;
    // Rows past the limit get no node of their own, but the parent search below still goes through
    // the whole table.
    const int ile = std::min(int(tablica.size()), IleWezlowSieci);
    for (int i = 0; i < ile; ++i) {
        const WezelCzujnikaR& wiersz = tablica[i];
        TWezelSieci& w = sch.wezly[size_t(i)];
        w.nr = wiersz.nr_czujnika;
        w.czujnik = wiersz.czujnik;
        w.nr_centr = nrCentralki;
        w.zasieg = wiersz.zasieg;
        w.nowe = true;
        // Nearest parent first; a loop ends after seven parents.
        QVector<int> odWezla;
        int p = wiersz.przodek;
        while (odWezla.size() < MaksSkokowTrasy && p != 0 && p != Pusty) {
            odWezla << p;
            auto rodzic = std::find_if(tablica.begin(), tablica.end(),
                                       [p](const WezelCzujnikaR& r) { return r.nr_czujnika == p; });
            // A parent without a row of its own stays on the route, since it was appended before
            // the lookup; only the hops above it are unknown.
            if (rodzic == tablica.end()) break;
            p = rodzic->przodek;
        }
        // Turned round so that slot 0 is next to the controller: a node under 5, which is under 7,
        // collects 5, 7 and stores 7, 5.
        QVector<int> trasa;
        for (int k = odWezla.size() - 1; k >= 0; --k) trasa << odWezla[k];
        for (int k = 0; k < trasa.size(); ++k) w.przodek[size_t(k)] = trasa[k];
        QVector<int> wyswietlana;
        // The top bit is cleared for the text only: 0x8005 is shown as 5 but stays 32773 in the
        // node.
        for (int r : trasa) wyswietlana << (r & 0x7FFF);
        (w.czujnik ? sch.czujniki : sch.repeatery) << LiniaTrasy(w.nr & 0x7FFF, wyswietlana);
    }
    return sch;
}

// The first pass gathers the whole route of each sensor that liczySie accepts, so a repeater in
// the middle counts as much as the sensor's own. The second lists the repeaters outside that set,
// including those that serve only other repeaters or uncounted sensors.
QStringList NieuzywaneRepeatery(const TWezlySieci& wezly, const std::function<bool(const TWezelSieci&)>& liczySie) {
    QSet<int> uzywane;
    for (const TWezelSieci& w : wezly) {
        if (w.nr == 0) break;
        if (!w.czujnik || !liczySie(w)) continue;
        for (int r : w.przodek) {
            if (r == 0) break;
            uzywane.insert(r);
        }
    }
    QStringList wynik;
    for (const TWezelSieci& w : wezly) {
        if (w.nr == 0) break;
        if (!w.czujnik && !uzywane.contains(w.nr)) wynik << QString::number(w.nr);
    }
    return wynik;
}

QStringList TrasaCzujnika(const QString& strona1, const QString& strona2, const QString& strona3, int nrCzujnika) {
    for (const QString* s : {&strona1, &strona2, &strona3}) {
        for (int e = 0; e < WpisowNaStronie; ++e) {
            const int p = e * DlugoscWpisuTrasy;
            if (s->size() < p + 2) break;
            const int nr = slowo(*s, p);
            // Ends this page only; the search goes on with the next one.
            if (nr == Pusty) break;
            if (nr != nrCzujnika) continue;
            QStringList lista;
            for (int h = 0; h < MaksSkokowTrasy; ++h) {
                const int r = slowo(*s, p + 2 + 2 * h);
                if (r == Pusty) break;
                lista << QStringLiteral("Repeater ") + QString::number(r);
            }
            // The first match wins. A sensor with no hops gives an empty list too, so the caller
            // cannot tell it from a sensor that was not found.
            return lista;
        }
    }
    return {};
}

DrzewoSieci DrzewoSieci::ZWezlow(const TWezlySieci& wezly) {
    DrzewoSieci d;
    for (const TWezelSieci& w : wezly) {
        if (w.nr == 0) break;
        d.wezly_.append(Wezel{w.nr, w.czujnik, w.nr_centr, w.zasieg, w.nowe, -1});
    }
    // Parents are linked once all nodes are in, because SchematZeStron puts sensors ahead of the
    // repeaters they hang on. Index i means the same node in both arrays, as the copy above leaves
    // no gaps.
    for (int i = 0; i < d.wezly_.size(); ++i) {
        const TWezelSieci& w = wezly[size_t(i)];
        int ostatni = 0;
        for (int r : w.przodek)
            if (r != 0) ostatni = r;
        // Earlier hops are not kept: a route 7, 5 only says "under 5", and whether 7 comes above
        // depends on the entry of 5 itself.
        if (ostatni == 0) continue;
        for (int j = 0; j < d.wezly_.size(); ++j)
            if (d.wezly_[j].nr == ostatni) {
                d.wezly_[i].rodzic = j;
                break;
            }
    }
    return d;
}

bool DrzewoSieci::JestPrzodkiem(int przodek, int i) const {
    QSet<int> odwiedzone;
    // value() gives a default node with rodzic -1 for an index out of range, so the answer is then
    // false. The visited set ends the walk when loaded routes already form a loop.
    for (int p = wezly_.value(i).rodzic; p >= 0 && !odwiedzone.contains(p); p = wezly_[p].rodzic) {
        if (p == przodek) return true;
        odwiedzone.insert(p);
    }
    return false;
}

bool DrzewoSieci::Zawies(int i, int r) {
    if (i < 0 || r < 0 || i >= wezly_.size() || r >= wezly_.size() || i == r) return false;
    // Refusing an ancestor of r keeps an edit from closing a loop: while 5 hangs under 7, 7 cannot
    // be hung under 5.
    if (wezly_[r].czujnik || wezly_[i].rodzic == r || JestPrzodkiem(i, r)) return false;
    wezly_[i].rodzic = r;
    return true;
}

bool DrzewoSieci::NaCentralke(int i) {
    if (i < 0 || i >= wezly_.size() || wezly_[i].rodzic < 0) return false;
    wezly_[i].rodzic = -1;
    return true;
}

bool DrzewoSieci::Trasa(int i, QVector<int>& numery) const {
    numery.clear();
    // Node i goes in first, so a loop through the node itself is caught as well as one further up.
    // i must be a valid index; it is not checked here.
    QSet<int> odwiedzone{i};
    for (int p = wezly_[i].rodzic; p >= 0; p = wezly_[p].rodzic) {
        if (odwiedzone.contains(p)) return false;
        odwiedzone.insert(p);
        numery.prepend(wezly_[p].nr);
    }
    return true;
}

// Fills local buffers and assigns strony only after the last node has passed, so a refusal leaves
// the caller's pages untouched.
bool DrzewoSieci::ZbudujTabliceTras(std::array<QByteArray, 4>& strony, QString& blad) const {
    QByteArray repeatery(DlugoscStronyTras, char(0xFF));
    // The three sensor pages are filled as one run and cut at the end: the 33rd sensor lands at
    // byte 32 * 16 = 512, the start of page 2.
    QByteArray czujniki(3 * DlugoscStronyTras, char(0xFF));
    int ileR = 0, ileC = 0;
    for (int i = 0; i < wezly_.size(); ++i) {
        const Wezel& w = wezly_[i];
        QVector<int> trasa;
        if (!Trasa(i, trasa)) {
            blad = QStringLiteral("Trasa węzła %1 zapętla się.").arg(w.nr);
            return false;
        }
        if (trasa.size() > MaksSkokowTrasy) {
            blad = QStringLiteral("Trasa węzła %1 ma więcej niż %2 repeaterów.").arg(w.nr).arg(MaksSkokowTrasy);
            return false;
        }
        // 0 marks an unused node and FFFF an empty entry, so neither can be a node's number; 65534
        // is the highest accepted.
        if (w.nr <= 0 || w.nr >= Pusty) {
            blad = QStringLiteral("Numer węzła %1 nie mieści się w tablicy tras.").arg(w.nr);
            return false;
        }
        // Tested before the counter moves, which keeps poz inside its buffer: the last repeater
        // entry starts at 31 * 16 = 496.
        if (w.czujnik ? ileC >= MaksCzujnikowRadiowych : ileR >= MaksRepeaterow) {
            blad = w.czujnik ? QStringLiteral("Centralka pomieści najwyżej %1 czujników.").arg(MaksCzujnikowRadiowych)
                             : QStringLiteral("Centralka pomieści najwyżej %1 repeaterów.").arg(MaksRepeaterow);
            return false;
        }
        QByteArray& cel = w.czujnik ? czujniki : repeatery;
        const int poz = (w.czujnik ? ileC++ : ileR++) * DlugoscWpisuTrasy;
        dopiszSlowo(cel, poz, w.nr);
        // Hop slots left unwritten keep their FF fill and so end the route; seven hops fill the
        // entry exactly.
        for (int h = 0; h < trasa.size(); ++h) dopiszSlowo(cel, poz + 2 + 2 * h, trasa[h]);
    }
    strony[0] = repeatery;
    for (int k = 0; k < 3; ++k) strony[size_t(k + 1)] = czujniki.mid(k * DlugoscStronyTras, DlugoscStronyTras);
    return true;
}

}  // namespace SiecRadiowa
