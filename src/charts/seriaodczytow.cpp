/*
 * Keeps points in time order together with levels of block summaries, and answers questions about
 * a range of points from as few blocks as will cover it. zastap is the one way in for changes: it
 * edits p_ and then calls odbuduj, so points and levels agree again when it returns. zestaw and
 * przerzedz both go through dolicz, which climbs the levels and hands the uneven ends to
 * doliczWprost. pierwszyOd and pierwszyPo turn times into the indexes that the half-open ranges
 * i..j-1 take.
 */
#include "seriaodczytow.h"

#include "formatwyswietlania.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Wykresy::Punkt;

namespace {
// A year of one-minute readings, 525600 points, gives levels of 32850, 2053, 128 and 8 blocks; 8
// are too few for another level.
constexpr qsizetype Rozmiar = 16;  // points in a block, blocks in a block of the level above

// A value after those already taken: counted, and the lowest or highest only when strictly beyond
// them, so the first of equal extremes stays.
template <typename Z, typename I>
void Wez(Z& z, double min, double maks, I iMin, I iMaks, qint64 ile, qint64 setne) {
    // The ile test lets the first value set both extremes; the fields start at 0, which would
    // otherwise stay the highest over readings that are all below zero.
    if (z.ile == 0 || maks > z.maks) z.maks = maks, z.iMaks = iMaks;
    if (z.ile == 0 || min < z.min) z.min = min, z.iMin = iMin;
    z.ile += ile;
    z.setne += setne;
}
}  // namespace

qsizetype SeriaOdczytow::pierwszyOd(qint64 ms) const {
    return std::lower_bound(p_.cbegin(), p_.cend(), ms, [](const Punkt& p, qint64 t) { return p.ms < t; }) - p_.cbegin();
}

qsizetype SeriaOdczytow::pierwszyPo(qint64 ms) const {
    return std::upper_bound(p_.cbegin(), p_.cend(), ms, [](qint64 t, const Punkt& p) { return t < p.ms; }) - p_.cbegin();
}

// Moves the tail from j on to its new place, copies the new points into the gap and summarises
// from i on. It expects 0 <= i <= j <= size() and a nowe that does not point into this series,
// since growing may move its storage.
void SeriaOdczytow::zastap(qsizetype i, qsizetype j, const Punkt* nowe, qsizetype n) {
    if (i == j && n == 0) return;
    const qsizetype stary = p_.size();
    const qsizetype roznica = n - (j - i);
    if (roznica > 0) {
        // A sixteenth more room than asked for: readings stored since (a page step after polling went
        // on) are mostly appended without moving the year held, which takes little more than its
        // readings.
        const qsizetype nowy = stary + roznica;
        if (nowy > p_.capacity()) p_.reserve(nowy + nowy / 16);
        p_.resize(stary + roznica);
        std::move_backward(p_.begin() + j, p_.begin() + stary, p_.end());
    } else if (roznica < 0) {
        std::move(p_.begin() + j, p_.end(), p_.begin() + i + n);
        p_.resize(stary + roznica);
        if (p_.size() < p_.capacity() / 2) p_.squeeze();
    }
    std::copy(nowe, nowe + n, p_.begin() + i);
    odbuduj(i);
}

// Rebuilds the blocks from the one holding point od onwards, level by level. With od = 40 it
// starts at block 2 of level 0 and block 0 of level 1. Only full blocks exist: 40 points make 2
// blocks, and points 32..39 are read directly by dolicz.
void SeriaOdczytow::odbuduj(qsizetype od) {
    qsizetype pierwszy = od / Rozmiar;
    for (size_t poziom = 0;; ++poziom) {
        const qsizetype nizej = poziom == 0 ? p_.size() : qsizetype(poziomy_[poziom - 1].size());
        const qsizetype ile = nizej / Rozmiar;
        if (ile == 0) {
            poziomy_.resize(poziom);
            break;
        }
        // Has to precede the reference v below, because growing poziomy_ may move the level
        // vectors.
        if (poziomy_.size() <= poziom) poziomy_.emplace_back();
        std::vector<Blok>& v = poziomy_[poziom];
        if (size_t(ile) > v.capacity()) v.reserve(size_t(ile + ile / 16));
        v.resize(size_t(ile));
        for (qsizetype b = pierwszy; b < ile; ++b) {
            Blok k;
            if (poziom == 0) {
                for (qsizetype q = b * Rozmiar; q < (b + 1) * Rozmiar; ++q) {
                    const double w = p_[q].v;
                    if (!std::isnan(w)) Wez(k, w, w, qint32(q), qint32(q), 1, FormatWyswietlania::setne(w));
                }
            } else {
                for (qsizetype q = b * Rozmiar; q < (b + 1) * Rozmiar; ++q) {
                    const Blok& c = poziomy_[poziom - 1][size_t(q)];
                    if (c.ile > 0) Wez(k, c.min, c.maks, c.iMin, c.iMaks, c.ile, c.setne);
                }
            }
            v[size_t(b)] = k;
        }
        pierwszy /= Rozmiar;
    }
}

template <bool Sumy>
void SeriaOdczytow::doliczWprost(Zestawienie& z, int poziom, qsizetype i, qsizetype j) const {
    if (poziom < 0) {
        for (qsizetype q = i; q < j; ++q) {
            const double w = p_[q].v;
            if (std::isnan(w)) continue;
            Wez(z, w, w, q, q, 1, Sumy ? FormatWyswietlania::setne(w) : 0);
        }
        return;
    }
    const std::vector<Blok>& v = poziomy_[size_t(poziom)];
    for (qsizetype q = i; q < j; ++q) {
        const Blok& k = v[size_t(q)];
        if (k.ile > 0) Wez(z, k.min, k.maks, qsizetype(k.iMin), qsizetype(k.iMaks), k.ile, Sumy ? k.setne : 0);
    }
}

// For points 5..99 (i = 5, j = 100) a is 1 and b is 6: points 5..15 are read singly, then blocks
// 1..5, then points 96..99. The parts go left to right, so that an earlier point wins a tie.
template <bool Sumy>
void SeriaOdczytow::dolicz(Zestawienie& z, int poziom, qsizetype i, qsizetype j) const {
    // Elements i..j-1 of a level (-1: the points), in order: the ragged ends one by one, the whole
    // blocks of the level above between them.
    if (i >= j) return;
    const size_t wyzej = size_t(poziom + 1);
    const qsizetype n = wyzej < poziomy_.size() ? qsizetype(poziomy_[wyzej].size()) : 0;
    const qsizetype a = (i + Rozmiar - 1) / Rozmiar, b = std::min(j / Rozmiar, n);
    if (a >= b) {
        doliczWprost<Sumy>(z, poziom, i, j);
        return;
    }
    doliczWprost<Sumy>(z, poziom, i, a * Rozmiar);
    dolicz<Sumy>(z, poziom + 1, a, b);
    doliczWprost<Sumy>(z, poziom, b * Rozmiar, j);
}

SeriaOdczytow::Zestawienie SeriaOdczytow::zestaw(qsizetype i, qsizetype j) const {
    Zestawienie z;
    dolicz<true>(z, -1, i, j);
    return z;
}

QVector<Punkt> SeriaOdczytow::przerzedz(qsizetype i, qsizetype j, int r) const {
    if (r < 2) return QVector<Punkt>(p_.cbegin() + i, p_.cbegin() + j);
    QVector<Punkt> wynik;
    wynik.reserve(2 * ((j - i) / r) + 2);
    for (qsizetype s = i; s < j; s += r) {
        Zestawienie z;
        dolicz<false>(z, -1, s, std::min(s + r, j));
        // An all-empty bucket gives one NaN at its first time, which keeps the break in the line.
        // Other buckets give two points, the same one twice when the lowest and the highest are
        // one point.
        if (z.ile == 0) {
            wynik.append({p_[s].ms, std::numeric_limits<double>::quiet_NaN()});
            continue;
        }
        const Punkt& maks = p_[z.iMaks];
        const Punkt& min = p_[z.iMin];
        if (maks.ms < min.ms) {
            wynik.append(maks);
            wynik.append(min);
        } else {
            wynik.append(min);
            wynik.append(maks);
        }
    }
    return wynik;
}

qsizetype SeriaOdczytow::bajty() const {
    qsizetype b = p_.capacity() * qsizetype(sizeof(Punkt));
    for (const auto& v : poziomy_) b += qsizetype(v.capacity() * sizeof(Blok));
    return b;
}
