#pragma once
// One line of the readings the sensor chart holds (points in time order, NaN for an empty value) with
// a summary of them at several resolutions: for every block of 16 points, of 16 such blocks, of 16 of
// those and so on, the count of values, their sum in hundredths and the first lowest and first highest
// value. The statistics of a period and its thinning to the screen are read from the summary: a
// bucket costs a few blocks and at most the points of its two ragged ends, so a zoom or a page step
// costs about as much as the points it draws, however many readings are held. The results are those
// of a pass over the points (Przerzedz, Statystyka): the same extremes, ties going to the earlier point,
// and the same sums.

#include "obliczeniawykresu.h"

#include <QVector>
#include <vector>

class SeriaOdczytow {
public:
    // The values of points i..j-1: their count, their sum in hundredths and the first lowest and first
    // highest of them (indexes -1 when there is no value).
    struct Zestawienie {
        qint64 ile = 0;
        qint64 setne = 0;
        qsizetype iMin = -1, iMaks = -1;
        double min = 0, maks = 0;
    };

    const QVector<Wykresy::Punkt>& punkty() const { return p_; }
    qsizetype size() const { return p_.size(); }
    // The first point at or after ms, and the first one after it.
    qsizetype pierwszyOd(qint64 ms) const;
    qsizetype pierwszyPo(qint64 ms) const;

    // Points i..j-1 give way to n new ones (in time order, fitting between their neighbours). The
    // summary is made again from i on: appending costs what is appended, a change further back what
    // lies after it.
    void zastap(qsizetype i, qsizetype j, const Wykresy::Punkt* nowe, qsizetype n);

    Zestawienie zestaw(qsizetype i, qsizetype j) const;
    // Przerzedz of points i..j-1 with buckets of r.
    QVector<Wykresy::Punkt> przerzedz(qsizetype i, qsizetype j, int r) const;

    qsizetype bajty() const;

private:
    struct Blok {
        double min = 0, maks = 0;
        qint64 setne = 0;
        qint32 ile = 0;
        qint32 iMin = -1, iMaks = -1;
    };
    template <bool Sumy>
    void dolicz(Zestawienie& z, int poziom, qsizetype i, qsizetype j) const;
    template <bool Sumy>
    void doliczWprost(Zestawienie& z, int poziom, qsizetype i, qsizetype j) const;
    void odbuduj(qsizetype od);

    QVector<Wykresy::Punkt> p_;
    // poziomy_[0]: the full blocks of 16 points; poziomy_[k]: the full blocks of 16 of level k - 1.
    std::vector<std::vector<Blok>> poziomy_;
};
