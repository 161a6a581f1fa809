// The senders of the notification engine, its confirmations and the end-of-alarm notice.

#include "silnikpowiadomien.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "wspolne.h"
#include "zegar.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {
void logEmail(const QString& tekst, const QString& separator) {
    try {
        LogEmail(LiniaLogu(tekst, separator));
    } catch (const std::exception&) {
    }
}
QStringList linieTresci(const QString& tresc) { return UsunPolskieZnaki(tresc).split(QStringLiteral("\r\n")); }
void przetworzZdarzenia() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
}  // namespace

TKodyAlarmow KodyRozkazuSMS(const RozkazSMS& r) {
    TKodyAlarmow k;
    k.alarm1 = r.a1;
    k.alarm2 = r.a2;
    k.drzwi = r.drz;
    k.trans = r.tr;
    k.pre1 = r.pre1;
    k.pre2 = r.pre2;
    k.alarm3 = r.a3;
    k.alarm4 = r.a4;
    return k;
}

std::map<int, QDateTime> SilnikPowiadomien::startyKodow(const TKodyAlarmow& k, const TDanePowiadomienia& p) {
    // The members in the order of kody(), each with its pair.
    static constexpr int pary[8] = {Para::A1, Para::A2, Para::DRZ, Para::TR, Para::P1, Para::P2, Para::D1, Para::D2};
    std::map<int, QDateTime> w;
    const std::array<int, 8> kody = k.kody();
    for (int i = 0; i < 8; ++i)
        if (kody[i] > 0 && p.pary[pary[i]].start.isValid()) w[kody[i]] = p.pary[pary[i]].start;
    return w;
}

void SilnikPowiadomien::podniesPoziom(const char* nazwa, int nr, const TKodyAlarmow& k, int poziom,
                                      const std::map<int, QDateTime>& starty, const Powiadomione& powiadamia) {
    std::vector<int> kody;
    for (int kod : k.kody())
        if (kod > 0) kody.push_back(kod);
    // The alarm panel's order stands for the pre-alarms of its first notification by their starts
    // alone: the device's command carries no pre-alarm codes.
    for (const auto& [kod, start] : starty)
        if (std::find(kody.begin(), kody.end(), kod) == kody.end()) kody.push_back(kod);
    for (int kod : kody) {
        // Only the row of the alarm the order was made for: a code it carries without a start has
        // no row of its own to raise.
        const auto start = starty.find(kod);
        if (!starty.empty() && start == starty.end()) continue;
        try {
            podniesWiersz(nazwa, nr, kod, starty.empty() ? std::nullopt : std::optional<QDateTime>(start->second), poziom,
                          powiadamia);
        } catch (const BladBazy& e) {
            LogujSystem(QStringLiteral("Powiadomienia, czujnik %1: %2").arg(nr).arg(e.komunikat()));
        }
    }
}

void SilnikPowiadomien::podniesWiersz(const char* zapytanie, int nr, int kod, const std::optional<QDateTime>& start,
                                      int poziom, const Powiadomione& powiadamia) {
    Niezapisane n{zapytanie, start, poziom, powiadamia};
    if (const auto it = niezapisane_.find({nr, kod}); it != niezapisane_.end()) {
        // A kept raise of another start of the code belongs to an alarm that has ended.
        const Niezapisane& k = it->second;
        if (!start || !k.start || TeSameAlarmy({{kod, *start}}, {{kod, *k.start}})) {
            if (!n.start) n.start = k.start;
            n.poziom = std::max(n.poziom, k.poziom);
            n.powiadamia.dodaj(k.powiadamia);
        }
    }
    try {
        // Null keeps the stored record: nothing to add, so nothing to read.
        QVariant zapis;
        if (!n.powiadamia.pusty()) {
            // What the row holds, without what e-mails still held tell for this run only.
            const std::optional<StanWystapienia> w = wystapienie(nr, kod, true);
            if (!w) {
                niezapisane_.erase({nr, kod});
                return;
            }
            Powiadomione suma = w->powiadomione;
            suma.dodaj(n.powiadamia);
            zapis = suma.tekstWiersza();
        }
        ZapytanieBazy& q = dm2_.zapytanie(QLatin1String(n.start ? "qEdytujWystapienieSMSStartu" : n.zapytanie));
        q.ustawParametr(QStringLiteral("POWIADOMIONE"), zapis);
        q.ustawParametr(QStringLiteral("POWIADOMIENIE"), n.poziom);
        q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        q.ustawParametr(QStringLiteral("ALARM"), kod);
        if (n.start) q.ustawParametr(QStringLiteral("DATA_WYSTAPIENIA"), *n.start);
        std::unique_ptr<BladBazy> blad;
        if (!WykonajZapisZBledem(q, blad) && blad) throw *blad;
        niezapisane_.erase({nr, kod});
    } catch (const BladBazy&) {
        niezapisane_[{nr, kod}] = n;
        throw;
    }
}

void SilnikPowiadomien::PotwierdzWyslanieMaila(int nr, const TKodyAlarmow& k, int poziom, const Powiadomione& powiadamia,
                                               const std::map<int, QDateTime>& starty) {
    dm_.DopiszDoRejestruPowiadomien(nr, 0, QString(), poziom, 2);
    podniesPoziom("qEdytujWystapienieMAIL", nr, k, poziom, starty, powiadamia);
}

void SilnikPowiadomien::PotwierdzWyslanieSMSA(int nr_czuj, const TKodyAlarmow& k, int etap, bool udane,
                                              const std::map<int, QDateTime>& starty, const Powiadomione& powiadamia) {
    if (nr_czuj == 0) return;
    dm_.DopiszDoRejestruPowiadomien(nr_czuj, 1, QString(), etap, udane ? 2 : 5);
    // A dropped SMS counts as delivered: its level is not offered again.
    podniesPoziom("qEdytujWystapienieSMS", nr_czuj, k, etap, starty, powiadamia);
}

void SilnikPowiadomien::OdrzucenieSMS(int nr_czuj, const TKodyAlarmow& k, int etap,
                                      const std::map<int, QDateTime>& starty, const Powiadomione& powiadamia) {
    if (nr_czuj == 0) return;
    dm_.DopiszDoRejestruPowiadomien(nr_czuj, 1, QString(), etap, 1);
    podniesPoziom("qEdytujWystapienieSMS", nr_czuj, k, etap, starty, powiadamia);
}

void SilnikPowiadomien::PrzeterminowanieSMS(int nr_czuj, int etap) {
    if (nr_czuj == 0) return;
    dm_.DopiszDoRejestruPowiadomien(nr_czuj, 1, QString(), etap, 1);
}

void SilnikPowiadomien::PotwierdzWyslanieSMSA(const RozkazSMS& r, bool udane) {
    PotwierdzWyslanieSMSA(r.nr_czuj, KodyRozkazuSMS(r), r.etap, udane, r.starty, r.powiadamia);
}

void SilnikPowiadomien::OdrzucenieSMS(const RozkazSMS& r) {
    OdrzucenieSMS(r.nr_czuj, KodyRozkazuSMS(r), r.etap, r.starty, r.powiadamia);
}

void SilnikPowiadomien::przekazMail(const QString& adres, const QString& temat, const QStringList& tresc,
                                    const TKodyAlarmow& k, int poziom, const TDanePowiadomienia& p,
                                    const Powiadomione& powiadamia) {
    const int nr = p.nr;
    if (ustawienia.JestModem) {
        // One entry per address and codes: the bodies carry the time and would differ at every call.
        for (const WpisMaila& w : memMaile)
            if (w.adres == adres && w.nr_czuj == nr && w.a1 == k.alarm1 && w.a2 == k.alarm2 && w.drz == k.drzwi &&
                w.tr == k.trans)
                return;
        memMaile.push_back({temat, adres, tresc.join(QStringLiteral("\r\n")), k.alarm1, k.alarm2, k.drzwi, k.trans, nr, poziom});
        return;
    }
    // Confirmed once written: a kept task confirms the rows of this alarm only (they may have ended,
    // and a newer alarm of the same code begun, by the time it is written).
    const std::map<int, QDateTime> starty = startyKodow(k, p);
    const auto potwierdz = [this, nr, k, poziom, powiadamia, starty] {
        PotwierdzWyslanieMaila(nr, k, poziom, powiadamia, starty);
    };
    // Lost at a close, a held one is offered again by the next start from its register row, while
    // its alarm's row is there.
    const auto wRejestrze = std::make_shared<bool>(false);
    const auto ponowi = [this, nr, starty, wRejestrze] { return *wRejestrze && AlarmOtwarty(nr, starty); };
    switch (maile.przekaz(ustawienia.konto, adres, temat, &tresc, logEmail, nullptr, potwierdz, ponowi)) {
    case WynikPrzekazania::Zapisane:
        dm_.DopiszDoRejestruPowiadomien(nr, 0, adres, poziom, 0);
        PotwierdzWyslanieMaila(nr, k, poziom, powiadamia);
        break;
    case WynikPrzekazania::Wstrzymane:
        // Handed over, told for this run: neither offered again while it waits nor left without its
        // end notice; stored as told only once written.
        *wRejestrze = dm_.DopiszDoRejestruPowiadomien(nr, 0, adres, poziom, 0);
        wstrzymaj(nr, starty, poziom, powiadamia);
        break;
    case WynikPrzekazania::Odrzucone:
        // No task can be made of it: no confirmation, so the level is offered again at the next call.
        dm_.DopiszDoRejestruPowiadomien(nr, 0, adres, poziom, 1);
        break;
    }
}

void SilnikPowiadomien::wstrzymaj(int nr, const std::map<int, QDateTime>& starty, int poziom,
                                  const Powiadomione& powiadamia) {
    for (const auto& [kod, start] : starty) {
        Wstrzymane& w = wstrzymane_[{nr, kod}];
        if (w.start.isValid() && !TeSameAlarmy({{kod, w.start}}, {{kod, start}})) w = Wstrzymane();
        w.start = start;
        w.poziom = std::max(w.poziom, poziom);
        w.powiadamia.dodaj(powiadamia);
    }
}

QString SilnikPowiadomien::numerCentrali(int nr) {
    if (!qGrupaCentrali_)
        qGrupaCentrali_ = std::make_unique<ZapytanieBazy>(
            dm_.IBTransactionBrowse(),
            QStringLiteral("select g.NR_CENTR_ALARM from GRUPY_ADRESOW g, czujniki c where c.NR_CZUJNIKA= :NR "
                           "and g.NR_GRUPY = c.UZYWA_GRUPY_ADR"));
    QString numer = ustawienia.numeralarmowej;
    qGrupaCentrali_->zamknij();
    qGrupaCentrali_->ustawParametr(QStringLiteral("NR"), nr);
    qGrupaCentrali_->otworz();
    if (!qGrupaCentrali_->eof()) {
        const QString grupowy = qGrupaCentrali_->pole(0).toString().trimmed();
        if (!grupowy.isEmpty()) numer = grupowy;
    }
    qGrupaCentrali_->zamknij();
    return numer;
}

void SilnikPowiadomien::zapiszMailZLogiem(const QString& adres, const QString& temat, const QStringList& tresc) {
    maile.przekaz(ustawienia.konto, adres, temat, &tresc, logEmail);
}

void SilnikPowiadomien::WyslijMailDoListy(const TKodyAlarmow& k, const TDanePowiadomienia& p) {
    if (!ustawienia.WysylacPocztaAlarmy) return;
    // A list that cannot be read tells nobody and confirms nothing: offered again at the next call.
    const ListaOdbiorcow lista = CzytajListeOdbiorcow(ListyOdbiorcow::Email);
    if (!lista.odczytana()) return;
    const QDateTime teraz = Zegar::teraz();
    const QString temat = UsunPolskieZnaki(teksty.tematMailaListy(p, teraz));
    const QStringList tresc = linieTresci(teksty.trescMailaListy(k, p, teraz));
    Powiadomione powiadamia;
    powiadamia.listaMail = true;
    for (const QString& adres : lista.linie) {
        przetworzZdarzenia();
        przekazMail(adres, temat, tresc, k, 0, p, powiadamia);
        czekaj(pauzaMailaMs);
    }
}

void SilnikPowiadomien::WyslijMailDoPoziomu(const TKodyAlarmow& k, const QString& adres, int poziom,
                                            const TDanePowiadomienia& p, bool systemowa) {
    if (!ustawienia.WysylacPocztaAlarmy) return;
    Powiadomione powiadamia;
    if (systemowa) powiadamia.systemowaMail = true;
    else powiadamia.dodajPoziom(poziom);
    przekazMailPoziomu(k, adres, poziom, p, powiadamia, Zegar::teraz());
}

void SilnikPowiadomien::przekazMailPoziomu(const TKodyAlarmow& k, const QString& adres, int poziom,
                                           const TDanePowiadomienia& p, const Powiadomione& powiadamia,
                                           const QDateTime& czas) {
    const QString temat = UsunPolskieZnaki(teksty.tematMailaPoziomu(p, czas));
    przekazMail(adres, temat, linieTresci(teksty.trescMailaPoziomu(k, p)), k, poziom, p, powiadamia);
}

void SilnikPowiadomien::zlecCentrali(const TKodyAlarmow& k, const TDanePowiadomienia& p, const QString& numer) {
    if (kolejka_.jestTelefon(numer)) return;
    const QString komenda =
        TekstyPowiadomien::komendaCentraliAlarmowej(ustawienia.tekstalarmowa, ustawienia.czasWystawieniaAlarmu);
    RozkazSMS r;
    r.temat = r.tresc = komenda;
    r.telefon = numer;
    r.a1 = k.alarm1, r.a2 = k.alarm2, r.a3 = k.alarm3, r.a4 = k.alarm4, r.drz = k.drzwi, r.tr = k.trans;
    r.nr_czuj = p.nr;
    r.etap = 0;
    // The command carries no pre-alarm codes; the order still stands for the pre-alarms by their
    // starts, so its confirmation tells them as it tells the alarms.
    r.starty = startyKodow(k, p);
    kolejka_.dopisz(r);
    dm_.DopiszDoRejestruPowiadomien(p.nr, 1, numer, 0, 0);
}

bool SilnikPowiadomien::zlecSMS(const TKodyAlarmow& k, const QString& numer, int poziom, const TDanePowiadomienia& p,
                                const Powiadomione& powiadamia, const QString& tresc) {
    if (numer.trimmed().isEmpty()) return false;
    const QString klucz = UsunPolskieZnaki(TekstyPowiadomien::kluczSMS(k, p));
    const std::map<int, QDateTime> starty = startyKodow(k, p);
    if (RozkazSMS* czeka = kolejka_.oczekujacy(klucz, numer, starty)) {
        // The same alarm's SMS to the same number waits already (the general lists', another level's):
        // it tells these recipients too, and its confirmation says so and raises the alarm as far.
        if (!czeka->powiadamia.zawiera(powiadamia) || czeka->etap < poziom) {
            czeka->powiadamia.dodaj(powiadamia);
            czeka->etap = std::max(czeka->etap, poziom);
            kolejka_.zachowaj();
        }
        return false;
    }
    dm_.DopiszDoRejestruPowiadomien(p.nr, 1, numer, poziom, 0);
    RozkazSMS r;
    r.temat = klucz;
    r.tresc = UsunPolskieZnaki(tresc);
    r.telefon = numer;
    r.a1 = k.alarm1, r.a2 = k.alarm2, r.a3 = k.alarm3, r.a4 = k.alarm4, r.drz = k.drzwi, r.tr = k.trans;
    r.pre1 = k.pre1, r.pre2 = k.pre2;
    r.nr_czuj = p.nr;
    r.etap = poziom;
    r.starty = starty;
    r.powiadamia = powiadamia;
    kolejka_.dopisz(r);
    return true;
}

void SilnikPowiadomien::WyslijSMSAlarmu(const TKodyAlarmow& wszystkie, const TDanePowiadomienia& p) {
    if (!ustawienia.WysylacGSM) return;
    const QDateTime teraz = Zegar::teraz();
    // The members in the order of kody(), each with its pair.
    static constexpr int pary[8] = {Para::A1, Para::A2, Para::DRZ, Para::TR, Para::P1, Para::P2, Para::D1, Para::D2};
    const auto wybierz = [&](const std::function<bool(const StanWystapienia&)>& bierze) {
        TKodyAlarmow k = wszystkie;
        int* czlonki[8] = {&k.alarm1, &k.alarm2, &k.drzwi, &k.trans, &k.pre1, &k.pre2, &k.alarm3, &k.alarm4};
        for (int i = 0; i < 8; ++i)
            if (!bierze(p.pary[pary[i]])) *czlonki[i] = 0;
        return k;
    };
    if (const TKodyAlarmow k = wybierz([](const StanWystapienia& s) { return s.poziom == -1; });
        ustawienia.wywylacalarmowa && k.cokolwiek())
        zlecCentrali(k, p, numerCentrali(p.nr));
    const TKodyAlarmow k = wybierz([](const StanWystapienia& s) { return !s.powiadomione.listaSMS; });
    if (!k.cokolwiek()) return;
    // A list that cannot be read tells nobody and confirms nothing: offered again at the next call.
    const ListaOdbiorcow lista = CzytajListeOdbiorcow(ListyOdbiorcow::SMS);
    if (!lista.odczytana()) return;
    const QString tresc = teksty.trescSMSListy(k, p, teraz);
    Powiadomione powiadamia;
    powiadamia.listaSMS = true;
    for (const QString& numer : lista.linie)
        if (zlecSMS(k, numer, 0, p, powiadamia, tresc)) przetworzZdarzenia();
}

void SilnikPowiadomien::WyslijSMSDoPoziomu(const TKodyAlarmow& k, const QString& numer, int poziom,
                                           const TDanePowiadomienia& p, bool systemowa) {
    if (!ustawienia.WysylacGSM) return;
    Powiadomione powiadamia;
    if (systemowa) powiadamia.systemowaSMS = true;
    else powiadamia.dodajPoziom(poziom);
    if (zlecSMS(k, numer, poziom, p, powiadamia, teksty.trescSMSPoziomu(k, p, Zegar::teraz()))) przetworzZdarzenia();
}

void SilnikPowiadomien::WyslijKoniecAlarmu(int nr_cz, int alarm_nr, const TDaneQVT& d) {
    const std::optional<StanWystapienia> w = wystapienie(nr_cz, alarm_nr);
    if (!w || !ustawienia.WysylacPocztaAlarmy) return;
    const TDanePowiadomienia p = czytajKontekst(nr_cz, d);
    const QDateTime teraz = Zegar::teraz();
    const QString temat = UsunPolskieZnaki(teksty.tematKoncaAlarmu(p, teraz));
    QStringList tresc;
    for (const QString& l : teksty.trescKoncaAlarmu(alarm_nr, p, w->start, teraz)) tresc << UsunPolskieZnaki(l);
    if (w->poziom == -1) return;  // nobody was told of it
    // One end notice per person, whichever lists name the address.
    QSet<QString> wyslane;
    const auto nowy = [&wyslane](const QString& adres) {
        const QString klucz = adres.trimmed().toLower();
        if (wyslane.contains(klucz)) return false;
        wyslane.insert(klucz);
        return true;
    };
    if (const ListaOdbiorcow lista = CzytajListeOdbiorcow(ListyOdbiorcow::Email); lista.odczytana()) {
        for (const QString& adres : lista.linie) {
            if (!nowy(adres)) continue;
            przetworzZdarzenia();
            zapiszMailZLogiem(adres, temat, tresc);
            czekaj(pauzaMailaMs);
        }
    }
    const bool grupy = p.uzywaGrupyAdr >= 1;
    std::vector<WierszAdresu> odbiorcy = adresy(grupy, grupy ? p.uzywaGrupyAdr : nr_cz, w->poziom);
    if (alarm_nr == 6 && (w->powiadomione.systemowaMail || w->powiadomione.systemowaSMS)) {
        // The system list 0 told of the transmission alarm hears of its end too, by e-mail as every
        // end notice goes: the addresses told by e-mail, and the e-mail of those told by SMS.
        for (const WierszAdresu& a : adresy(grupy, 0, 0))
            if (a.poziom == 0 && (w->powiadomione.systemowaMail || !a.numergsm.trimmed().isEmpty())) odbiorcy.push_back(a);
    }
    for (const WierszAdresu& a : odbiorcy) {
        if (a.adresmail.trimmed().isEmpty() || !nowy(a.adresmail)) continue;
        zapiszMailZLogiem(a.adresmail, temat, tresc);
        czekaj(pauzaMailaMs);
    }
}

void SilnikPowiadomien::wyslijMailaBladOgolny(const QString& temat, const QString& wiadomosc) {
    const ListaOdbiorcow lista = CzytajListeOdbiorcow(ListyOdbiorcow::Email);
    if (!lista.odczytana()) return;
    const QString t = UsunPolskieZnaki(temat);
    const QStringList tresc = linieTresci(wiadomosc);
    for (const QString& adres : lista.linie) {
        przetworzZdarzenia();
        zapiszMailZLogiem(adres, t, tresc);
        czekaj(pauzaMailaMs);
    }
}
