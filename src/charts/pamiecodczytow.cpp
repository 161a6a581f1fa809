#include "pamiecodczytow.h"

#include <algorithm>
#include <cmath>

using Wykresy::Punkt;

namespace {
// The points of a series from od to do_ (both included) give way to `nowe`.
void Zastap(SeriaOdczytow& s, qint64 od, qint64 do_, const QVector<Punkt>& nowe) {
    s.zastap(s.pierwszyOd(od), s.pierwszyPo(do_), nowe.constData(), nowe.size());
}

void Zastap(QVector<qint64>& v, qint64 od, qint64 do_, const QVector<qint64>& nowe) {
    const auto a = std::lower_bound(v.cbegin(), v.cend(), od);
    const auto b = std::upper_bound(a, v.cend(), do_);
    QVector<qint64> w(v.cbegin(), a);
    w += nowe;
    w += QVector<qint64>(b, v.cend());
    v = std::move(w);
}

// The points of `z` newer than `po`, appended.
void DopiszPo(SeriaOdczytow& s, const QVector<Punkt>& z, qint64 po) {
    const auto a = std::find_if(z.cbegin(), z.cend(), [&](const Punkt& p) { return p.ms > po; });
    s.zastap(s.size(), s.size(), z.constData() + (a - z.cbegin()), z.cend() - a);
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
    for (const Zakres& n : nieaktualne_)
        if (n.od <= do_ && n.do_ >= od) b.append({n.od, n.do_ + 1, true, false, false, true});
    // After the newest row read, up to the period's end (or, for a period that ends earlier, nothing:
    // a reading stored since into held time is in the log of changes).
    if (do_ > zakres_->do_) b.append({zakres_->do_, do_, false, true, false});
    return b;
}

void PamiecOdczytow::dodaj(const Brak& b, Porcja&& p) {
    if (!zakres_) {
        const qint64 od = b.odWlacznie ? b.od : b.od + 1;
        zakres_ = Zakres{od, p.ostatni.value_or(od - 1)};
        temp_.zastap(0, temp_.size(), p.temp.constData(), p.temp.size());
        wilg_.zastap(0, wilg_.size(), p.wilg.constData(), p.wilg.size());
        wilg200_ = std::move(p.wilg200);
        nieaktualne_.clear();
        return;
    }
    if (b.przed) {
        temp_.zastap(0, 0, p.temp.constData(), p.temp.size());
        wilg_.zastap(0, 0, p.wilg.constData(), p.wilg.size());
        p.wilg200.append(wilg200_);
        wilg200_ = std::move(p.wilg200);
        zakres_->od = std::min(zakres_->od, b.od);
        return;
    }
    if (b.ponownie) {
        // Read with the end excluded: the rows of whole milliseconds od..do_ - 1.
        const qint64 od = b.od, do_ = b.do_ - 1;
        Zastap(temp_, od, do_, p.temp);
        Zastap(wilg_, od, do_, p.wilg);
        Zastap(wilg200_, od, do_, p.wilg200);
        QVector<Zakres> reszta;
        for (const Zakres& n : nieaktualne_) {
            if (n.od < od) reszta.append({n.od, std::min(n.do_, od - 1)});
            if (n.do_ > do_) reszta.append({std::max(n.od, do_ + 1), n.do_});
        }
        nieaktualne_ = reszta;
        return;
    }
    // A reading read before is never taken twice (a stored time finer than a millisecond is read
    // again by "after the newest").
    const qint64 po = zakres_->do_;
    DopiszPo(temp_, p.temp, po);
    DopiszPo(wilg_, p.wilg, po);
    for (qint64 t : std::as_const(p.wilg200))
        if (t > po) wilg200_.append(t);
    if (p.ostatni) zakres_->do_ = std::max(zakres_->do_, *p.ostatni);
}

void PamiecOdczytow::zmiana(qint64 od, qint64 do_) {
    if (!zakres_) return;
    Zakres z{std::max(od, zakres_->od), std::min(do_, zakres_->do_)};
    if (z.od > z.do_) return;
    QVector<Zakres> wynik;
    bool wstawiony = false;
    for (const Zakres& n : nieaktualne_) {
        if (n.do_ + 1 < z.od) {
            wynik.append(n);
        } else if (n.od > z.do_ + 1) {
            if (!wstawiony) wynik.append(z), wstawiony = true;
            wynik.append(n);
        } else {
            z = {std::min(z.od, n.od), std::max(z.do_, n.do_)};
        }
    }
    if (!wstawiony) wynik.append(z);
    nieaktualne_ = wynik;
}

void PamiecOdczytow::zapomnij() {
    zakres_.reset();
    temp_ = SeriaOdczytow();
    wilg_ = SeriaOdczytow();
    wilg200_ = {};
    nieaktualne_.clear();
}

PamiecOdczytow::Okres PamiecOdczytow::okres(qint64 od, qint64 do_) const {
    const auto a = std::lower_bound(wilg200_.cbegin(), wilg200_.cend(), od);
    return {temp_, temp_.pierwszyOd(od), temp_.pierwszyPo(do_), wilg_, wilg_.pierwszyOd(od), wilg_.pierwszyPo(do_),
            a != wilg200_.cend() && *a <= do_};
}

void PamiecOdczytow::przytnij(qint64 od, qint64 do_) {
    if (!zakres_ || od > do_) return;
    for (SeriaOdczytow* s : {&temp_, &wilg_}) {
        s->zastap(s->pierwszyPo(do_), s->size(), nullptr, 0);
        s->zastap(0, s->pierwszyOd(od), nullptr, 0);
    }
    const auto a = std::lower_bound(wilg200_.begin(), wilg200_.end(), od);
    const auto b = std::upper_bound(a, wilg200_.end(), do_);
    wilg200_ = QVector<qint64>(a, b);
    // What is held stays one unbroken span: from od on, and up to do_ at most.
    zakres_->od = std::max(zakres_->od, od);
    zakres_->do_ = std::min(zakres_->do_, do_);
    if (zakres_->do_ < zakres_->od) zakres_->do_ = zakres_->od - 1;
    QVector<Zakres> reszta;
    for (const Zakres& n : nieaktualne_) {
        const Zakres z{std::max(n.od, zakres_->od), std::min(n.do_, zakres_->do_)};
        if (z.od <= z.do_) reszta.append(z);
    }
    nieaktualne_ = reszta;
}

qsizetype PamiecOdczytow::bajty() const {
    return temp_.bajty() + wilg_.bajty() + wilg200_.capacity() * qsizetype(sizeof(qint64));
}
