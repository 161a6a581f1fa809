#pragma once
// The range of the field a device keeps a value in, and the texts with which the sensor dialog and its
// service windows refuse a value outside it or report a write that the device took only in part.

#include <QString>
#include <QStringList>

struct ZakresPolaUrzadzenia {
    double od, doWart;
    int miejsca;  // decimal places the field keeps
};

// "<field>: wartość <value> poza zakresem od <from> do <to>." followed by skutek; the value with
// miejscaWartosci places, the range with the field's own, both in the display format.
QString TekstPozaZakresem(const QString& pole, double wartosc, const ZakresPolaUrzadzenia& zakres,
                          const QString& skutek = QStringLiteral("Nic nie wysłano."), int miejscaWartosci = 2);

// The settings a write of several frames left in the device, and those it did not.
QString TekstCzesciowegoZapisu(const QStringList& zapisane, const QStringList& niezapisane);
