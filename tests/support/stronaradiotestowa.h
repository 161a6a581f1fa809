#pragma once
// A radio flash page answer as the tests write it into page files: the page header in the older
// format (one sample: time, humidity 50, temperature in tenths, page number) at `start` of an answer
// of `dlugosc` bytes, the rest zero (the data area ends at once).

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

inline QByteArray OdpowiedzStronyRadio(int start, int dlugosc, const QDateTime& c, int16_t temp, int nr) {
    QByteArray p(dlugosc, '\0');
    const int b[] = {c.time().hour(), c.date().day(), c.date().month(), c.date().year() - 2000, c.time().minute(),
                     50, uint16_t(temp) & 0xFF, uint16_t(temp) >> 8, nr >> 8, nr & 0xFF};
    for (int i = 0; i < 10; ++i) p[start + i] = char(uint8_t(b[i]));
    return p;
}
