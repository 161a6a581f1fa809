#pragma once
// The radio network of a radio controller without a screen: its routing pages (page 0 the repeaters,
// pages 1-3 the sensors; 32 entries of 16 bytes each: the node's number, then up to 7 hops from the
// repeater next to the controller to the node's own repeater, numbers high byte first, FFFF ends),
// the nodes and path lines of the textual scheme, the repeaters no counted sensor needs, one sensor's
// path, and the editable tree of the graphic scheme with the pages it writes back.
//
// A page travels as a text of 512 characters, one character per byte (Latin-1).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

inline constexpr int DlugoscStronyTras = 512;
inline constexpr int DlugoscWpisuTrasy = 16;
inline constexpr int WpisowNaStronie = 32;
inline constexpr int MaksSkokowTrasy = 7;
inline constexpr int MaksRepeaterow = 32;
inline constexpr int MaksCzujnikowRadiowych = 96;
// Room for every entry of the four pages, so that the route editor gets them all.
inline constexpr int IleWezlowSieci = MaksRepeaterow + MaksCzujnikowRadiowych;
// The controller type whose routing pages the route editor writes (the radio controller).
inline constexpr int TypCentralkiRadiowej = 1;

// One node of a scheme; a node with nr 0 and every node after it are unused.
struct TWezelSieci {
    // The route: repeater numbers, 0 in unused slots; slot 0 next to the controller, the last
    // non-zero slot the node's own repeater (7 used at most).
    std::array<int, 8> przodek{};
    int nr = 0;
    bool czujnik = false;
    int nr_centr = 0;
    int zasieg = 0;
    bool nowe = false;
};
using TWezlySieci = std::array<TWezelSieci, IleWezlowSieci>;

// One row of the node table that the controller window reads from a ZigBit (VIVO - VJ) controller.
struct WezelCzujnikaR {
    int nr_czujnika = 0;
    bool czujnik = true;
    int przodek = 0;  // the node's parent; 0 or FFFF for the controller
    int zasieg = 0;
    int bateria = 0;
};
using TTablicaCzujnikowR = QVector<WezelCzujnikaR>;

namespace SiecRadiowa {

// Byte i of a page text (FF beyond its end, as erased memory reads).
int BajtStrony(const QString& strona, int i);
QString StronaZBajtow(const QByteArray& b);
QByteArray BajtyStrony(const QString& strona);

// "123 <--- 5 <--- 7 <----Centralka": the node, its own repeater first, the controller last.
QString LiniaTrasy(int nr, const QVector<int>& trasaOdCentralki);

// The textual scheme's content.
struct SchematSieci {
    TWezlySieci wezly{};
    QStringList czujniki;   // path lines of the sensors
    QStringList repeatery;  // path lines of the repeaters
};

// Nodes from the routing pages: pages 1 and 2 (sensors) then page 0 (repeaters), each with its path
// line, then the sensors of page 3, which are not listed but go with the others to the route editor,
// so that writing the routes back keeps them.
SchematSieci SchematZeStron(const QString& strona0, const QString& strona1, const QString& strona2,
                            const QString& strona3, int nrCentralki);
// Nodes from the node table: each route followed through the table, the parent next to the node
// first in the line, stopped at the controller, at a number not in the table or after 7 parents.
// The node's route is stored from the controller side, as the pages store it.
SchematSieci SchematZTablicy(const TTablicaCzujnikowR& tablica, int nrCentralki);

// Numbers of the repeater nodes that no counted sensor node passes through.
QStringList NieuzywaneRepeatery(const TWezlySieci& wezly, const std::function<bool(const TWezelSieci&)>& liczySie);

// The repeaters of one sensor's entry on pages 1, 2 and 3, in stored order ("Repeater " and the
// number); empty when the sensor is on none of them.
QStringList TrasaCzujnika(const QString& strona1, const QString& strona2, const QString& strona3, int nrCzujnika);

// The editable tree of the graphic scheme: one node per used scheme node, each hanging on a
// repeater or (rodzic -1) on the controller.
class DrzewoSieci {
public:
    struct Wezel {
        int nr = 0;
        bool czujnik = false;
        int nr_centr = 0;
        int zasieg = 0;
        bool nowe = false;
        int rodzic = -1;
    };

    // Nodes up to the first with number 0; each hangs on the first node numbered as the last
    // non-zero slot of its route, or on the controller when there is none.
    static DrzewoSieci ZWezlow(const TWezlySieci& wezly);

    const QVector<Wezel>& wezly() const { return wezly_; }
    QVector<Wezel>& wezly() { return wezly_; }

    // Hangs node i under repeater r. False (nothing changes) when r is no repeater, i already hangs
    // there, i is r, or i is an ancestor of r.
    bool Zawies(int i, int r);
    // Hangs node i straight on the controller; false when it already hangs there.
    bool NaCentralke(int i);
    bool JestPrzodkiem(int przodek, int i) const;

    // The repeaters from the controller's side down to node i's parent; false on a loop.
    bool Trasa(int i, QVector<int>& numery) const;

    // Page 0 (repeaters) and pages 1-3 (sensors) in node order, FF-filled. False with the reason
    // when the pages cannot hold the tree: too many repeaters or sensors, a route longer than 7
    // hops, a loop of parents, or a number that does not fit two bytes.
    bool ZbudujTabliceTras(std::array<QByteArray, 4>& strony, QString& blad) const;

private:
    QVector<Wezel> wezly_;
};

}  // namespace SiecRadiowa
