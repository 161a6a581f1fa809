#pragma once
// The range of the field a device keeps a value in, and the texts with which the windows refuse a
// value outside it before anything is sent or stored, or report a write that the device took only in
// part.

#include <QString>
#include <QStringList>

struct ZakresPolaUrzadzenia {
    double od, doWart;
    int miejsca;  // decimal places the field keeps
};

// A value outside its field: the field as the window names it, the value and the field's range.
struct PolePozaZakresem {
    QString pole;
    double wartosc;
    ZakresPolaUrzadzenia zakres;
    int miejscaWartosci = 2;  // places the value is written with
};

// "<field>: wartość <value> poza zakresem od <from> do <to>." followed by skutek; the value with
// miejscaWartosci places, the range with the field's own, both in the display format.
QString TekstPozaZakresem(const QString& pole, double wartosc, const ZakresPolaUrzadzenia& zakres,
                          const QString& skutek = QStringLiteral("Nic nie wysłano."), int miejscaWartosci = 2);
QString TekstPozaZakresem(const PolePozaZakresem& p, const QString& skutek);

// The settings a write of several frames left in the device, and those it did not.
QString TekstCzesciowegoZapisu(const QStringList& zapisane, const QStringList& niezapisane);
