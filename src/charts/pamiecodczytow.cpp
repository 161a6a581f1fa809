#include "pamiecodczytow.h"

#include <algorithm>
#include <cmath>

using Wykresy::Punkt;

namespace {
qint64 Czas(const Punkt& p) { return p.ms; }
qint64 Czas(qint64 t) { return t; }

// The readings of od..do_ of a vector in time order; the whole vector shared when it all lies inside.
template <typename T>
QVector<T> Czesc(const QVector<T>& v, qint64 od, qint64 do_) {
    const auto a = std::lower_bound(v.cbegin(), v.cend(), od, [](const T& e, qint64 t) { return Czas(e) < t; });
    const auto b = std::upper_bound(a, v.cend(), do_, [](qint64 t, const T& e) { return t < Czas(e); });
    if (a == v.cbegin() && b == v.cend()) return v;
    return QVector<T>(a, b);
}

// Appends the rows of `z` newer than `po` to `do_`. The vector grows by a sixteenth when full rather
// than doubling: a year held takes little more than its readings.
template <typename T>
void DopiszPo(QVector<T>& do_, const QVector<T>& z, qint64 po) {
    auto a = std::find_if(z.cbegin(), z.cend(), [&](const T& e) { return Czas(e) > po; });
    const qsizetype n = z.cend() - a;
    if (do_.size() + n > do_.capacity()) do_.reserve(do_.size() + n + do_.size() / 16);
    do_.append(QVector<T>(a, z.cend()));
}

void Scisnij(PamiecOdczytow::Porcja& p) {
    p.temp.squeeze();
    p.wilg.squeeze();
    p.wilg200.squeeze();
}
}  // namespace

void PamiecOdczytow::Porcja::dodaj(qint64 ms, bool wTemp, double t, double h, bool jest200) {
    if (wTemp) temp.append({ms, t});
    if (!std::isnan(h)) wilg.append({ms, h});
    if (jest200) wilg200.append(ms);
    if (!ostatni || ms > *ostatni) ostatni = ms;
}

QVector<PamiecOdczytow::Brak> PamiecOdczytow::braki(qint64 od, qint64 do_) const {
    if (!zakres_) return {{od, do_, true, true, false}};
    QVector<Brak> b;
    if (od < zakres_->od) b.append({od, zakres_->od, true, false, true});
    // After the newest row read, up to the period's end (or, for a period that ends earlier, nothing:
    // a reading stored since can only be newer than the newest one read).
    if (do_ > zakres_->do_) b.append({zakres_->do_, do_, false, true, false});
    return b;
}

void PamiecOdczytow::dodaj(const Brak& b, Porcja&& p) {
    if (!zakres_) {
        const qint64 od = b.odWlacznie ? b.od : b.od + 1;
        zakres_ = Zakres{od, p.ostatni.value_or(od - 1)};
        dane_ = std::move(p);
        Scisnij(dane_);
        return;
    }
    if (b.przed) {
        p.temp.append(dane_.temp);
        p.wilg.append(dane_.wilg);
        p.wilg200.append(dane_.wilg200);
        dane_.temp = std::move(p.temp);
        dane_.wilg = std::move(p.wilg);
        dane_.wilg200 = std::move(p.wilg200);
        zakres_->od = std::min(zakres_->od, b.od);
        Scisnij(dane_);
        return;
    }
    // A reading read before is never taken twice (a stored time finer than a millisecond is read
    // again by "after the newest").
    const qint64 po = zakres_->do_;
    DopiszPo(dane_.temp, p.temp, po);
    DopiszPo(dane_.wilg, p.wilg, po);
    DopiszPo(dane_.wilg200, p.wilg200, po);
    if (p.ostatni) zakres_->do_ = std::max(zakres_->do_, *p.ostatni);
}

PamiecOdczytow::Wycinek PamiecOdczytow::wycinek(qint64 od, qint64 do_) const {
    Wycinek w;
    w.temp = Czesc(dane_.temp, od, do_);
    w.wilg = Czesc(dane_.wilg, od, do_);
    const auto a = std::lower_bound(dane_.wilg200.cbegin(), dane_.wilg200.cend(), od);
    w.jest200 = a != dane_.wilg200.cend() && *a <= do_;
    return w;
}

void PamiecOdczytow::przytnij(qint64 od, qint64 do_) {
    if (!zakres_ || od > do_) return;
    dane_.temp = Czesc(dane_.temp, od, do_);
    dane_.wilg = Czesc(dane_.wilg, od, do_);
    dane_.wilg200 = Czesc(dane_.wilg200, od, do_);
    // What is held stays one unbroken span: from od on, and up to do_ at most.
    zakres_->od = std::max(zakres_->od, od);
    zakres_->do_ = std::min(zakres_->do_, do_);
    if (zakres_->do_ < zakres_->od) zakres_->do_ = zakres_->od - 1;
}

qsizetype PamiecOdczytow::bajty() const {
    return (dane_.temp.capacity() + dane_.wilg.capacity()) * qsizetype(sizeof(Punkt)) +
           dane_.wilg200.capacity() * qsizetype(sizeof(qint64));
}
