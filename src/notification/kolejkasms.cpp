#include "kolejkasms.h"

#include <algorithm>

int KolejkaSMS::dopisz(RozkazSMS r) {
    r.numer = rozkazy_.empty() ? 1 : rozkazy_.back().numer + 1;
    r.rozkaz = QStringLiteral("1");
    r.telefon = r.telefon.left(30);
    r.tresc.remove(QChar(0x1A)).remove(QChar(0x1B));
    r.tresc = r.tresc.left(ZnakowSMS);
    r.temat = r.temat.left(200);
    rozkazy_.push_back(r);
    return r.numer;
}

bool KolejkaSMS::jest(const QString& temat, const QString& telefon) const {
    return std::any_of(rozkazy_.begin(), rozkazy_.end(),
                       [&](const RozkazSMS& r) { return r.temat == temat.left(200) && r.telefon == telefon.left(30); });
}

bool KolejkaSMS::jestTelefon(const QString& telefon) const {
    return std::any_of(rozkazy_.begin(), rozkazy_.end(), [&](const RozkazSMS& r) { return r.telefon == telefon.left(30); });
}

std::optional<RozkazSMS> KolejkaSMS::pierwszy() const {
    if (rozkazy_.empty()) return std::nullopt;
    return rozkazy_.front();
}

void KolejkaSMS::usun(int numer) {
    rozkazy_.erase(std::remove_if(rozkazy_.begin(), rozkazy_.end(), [numer](const RozkazSMS& r) { return r.numer == numer; }),
                   rozkazy_.end());
}

int KolejkaSMS::naKoniec(int numer) {
    auto it = std::find_if(rozkazy_.begin(), rozkazy_.end(), [numer](const RozkazSMS& r) { return r.numer == numer; });
    if (it == rozkazy_.end()) return 0;
    RozkazSMS r = *it;
    rozkazy_.erase(it);
    r.numer = rozkazy_.empty() ? 1 : rozkazy_.back().numer + 1;
    rozkazy_.push_back(r);
    return r.numer;
}

RozkazSMS* KolejkaSMS::znajdz(int numer) {
    for (RozkazSMS& r : rozkazy_)
        if (r.numer == numer) return &r;
    return nullptr;
}
