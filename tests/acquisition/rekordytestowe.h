#pragma once
// Records and pages as the devices keep them, built for the tests of the downloads: a page of the
// ZQ-family controllers, a wired sample record of a networked recorder, a radio page answer and a KRD
// channel block.

#include "komendykrd.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <utility>
#include <vector>

// A page as the controller keeps it (the bytes after the answer's header; the first `przesuniecie`
// are not the page's): time of the first set, interval, then four-byte channel entries (channel,
// value in tenths), ended by 63.
inline QByteArray StronaRejestratora(int przesuniecie, const QDateTime& od, int interwal,
                                     const std::vector<std::pair<int, int>>& wpisy) {
    QByteArray d(266, '\0');
    const auto b = [&](int i, int v) { d[przesuniecie + i] = char(uint8_t(v)); };
    b(0, od.date().year() - 2000);
    b(1, od.date().month());
    b(2, od.date().day());
    b(3, od.time().hour());
    b(4, od.time().minute());
    b(5, interwal & 0xFF);
    b(6, interwal >> 8);
    int o = 8;
    for (const auto& [kanal, dziesiate] : wpisy) {
        b(o, kanal);
        b(o + 1, uint16_t(dziesiate) >> 8);
        b(o + 2, uint16_t(dziesiate) & 0xFF);
        b(o + 3, 0);
        o += 4;
    }
    b(o, 63);  // end of the page's entries
    return d;
}

// A networked recorder's wired sample record: time, channel index minus 1, the sensor's serial
// number, no humidity, temperature in tenths (words low byte first).
inline QByteArray ProbkaSieciowa(const QDateTime& c, int indeks, int numerCzujnika, int temp) {
    QByteArray r(64, '\0');
    const int b[] = {1, c.time().second(), c.time().minute(), c.time().hour(), c.date().day(), c.date().month(),
                     c.date().year() - 2000};
    for (int i = 0; i < 7; ++i) r[i] = char(uint8_t(b[i]));
    r[13] = char(indeks - 1);
    r[14] = char(numerCzujnika & 0xFF);
    r[15] = char(numerCzujnika >> 8);
    r[16] = char(uint8_t(-3000 & 0xFF));
    r[17] = char(uint8_t((-3000 >> 8) & 0xFF));
    r[18] = char(temp & 0xFF);
    r[19] = char((temp >> 8) & 0xFF);
    return r;
}

// A radio page answer of `dlugosc` bytes in the older header format with one sample, the page at
// `start`.
inline QByteArray OdpowiedzStronyRadio(int start, int dlugosc, const QDateTime& c, int16_t temp, int nr) {
    QByteArray p(dlugosc, '\0');
    const int b[] = {c.time().hour(), c.date().day(), c.date().month(), c.date().year() - 2000, c.time().minute(),
                     50, uint16_t(temp) & 0xFF, uint16_t(temp) >> 8, nr >> 8, nr & 0xFF};
    for (int i = 0; i < 10; ++i) p[start + i] = char(uint8_t(b[i]));
    return p;
}

// A KRD channel block: a date record, then samples of the given raw values (tenths for input type 0).
inline QByteArray BlokKRD(int rok, int mies, int dzien, int godz, int min, int interwalMin, std::vector<int> wartosci) {
    QByteArray b;
    b.append(char(0x20 | (min / 2)));
    b.append(char(((min & 1) << 7) | (godz << 2) | (dzien >> 3)));
    b.append(char(((dzien & 7) << 5) | mies));
    b.append(char(0x80 | (rok - 2000)));
    b.append(char(interwalMin));
    b.append('\0');
    for (int v : wartosci) {
        const int m = v < 0 ? -v : v;
        b.append(char(0x80 | (v < 0 ? 0x40 : 0) | ((m >> 8) & 0x3F))).append(char(m & 0xFF));
    }
    b.append(QByteArray(KRD::DlugoscBloku - b.size(), '\0'));
    return b;
}

