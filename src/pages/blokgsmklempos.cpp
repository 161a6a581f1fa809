/*
 * Decodes the controller's GSM block into a settings record, builds that block from an edit, and
 * does the same for the block of SMS texts. An edit is checked first, and an accepted one is laid
 * over a copy of the block read earlier, of which only bytes 0 and 1 survive. Checking and storing
 * put a number into the same form, so the two must be changed together. Fields sit at fixed
 * offsets, so what is written must have its slot's exact width.
 */
#include "blokgsmklempos.h"

#include "wspolne.h"

#include <algorithm>

using namespace BlokGSMKlempos;

namespace {
// The cast keeps bytes from 0x80 up positive where char is signed: 0xC8 gives 200, not -56.
int bajt(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }

QString latin(const QByteArray& b, int od, int ile) { return QString::fromLatin1(b.mid(od, ile)); }

// One byte per character: the low 8 bits.
QByteArray bajty(const QString& s) {
    QByteArray b;
    b.reserve(s.size());
    for (QChar c : s) b.append(char(c.unicode() & 0xFF));
    return b;
}

// Exactly n bytes come back, so replacing a slot with them never shifts the fields behind it.
QByteArray dopelnij(const QByteArray& b, int n) {
    QByteArray w = b.left(n);
    if (w.size() < n) w.append(QByteArray(n - w.size(), ' '));
    return w;
}
}  // namespace

void DekodujDaneGSMCentralki(const QByteArray& blok, TDaneGSMKLEMPOS& d) {
    if (blok.size() < 140) return;
    d.typ = latin(blok, 0, 1);
    d.ilosc_czujnikow = bajt(blok, 1);
    d.wysylacGSM = bajt(blok, Wysylac);
    d.PIN = latin(blok, Pin, DlugoscPin);
    d.centrum = latin(blok, Centrum, DlugoscNumeru);
    // High byte first: bytes 1 and 44 give 300.
    d.maxSMS = bajt(blok, MaxSMS) << 8 | bajt(blok, MaxSMS + 1);
    for (int k = 0; k < IleTelefonow; ++k) {
        const int o = Telefony + DlugoscNumeru * k;
        // The tenth slot ends at byte 140, which a 140-byte block lacks.
        const QString n = latin(blok, o, std::min<int>(DlugoscNumeru, int(blok.size()) - o));
        // A slot of zeros has no plus sign and so reads as empty. A stored number keeps its
        // padding blanks here.
        d.telefony[size_t(k)] = n.startsWith(QLatin1Char('+')) ? n : QString();
    }
    d.tryb_powiadomien = std::min(bajt(blok, TrybPowiadomien), 2);
    // An hour above 23, such as 0xFF, becomes 0.
    const auto godzina = [&](int i) { return bajt(blok, i) > 23 ? 0 : bajt(blok, i); };
    d.godzina_wyslania = godzina(GodzinaWyslania);
    d.poczatek_zakresu = godzina(PoczatekZakresu);
    d.koniec_zakresu = godzina(KoniecZakresu);
    d.co_ile_godzin = bajt(blok, CoIleGodzin);
    d.power_off_info = bajt(blok, PowerOffInfo);
}

QByteArray NumerGSMKlempos(const QString& numer) {
    QString n = numer.trimmed();
    if (!n.startsWith(QLatin1Char('+'))) n.prepend(QStringLiteral("+48"));
    return dopelnij(bajty(n), DlugoscNumeru);
}

OcenaNumeruGSM OcenNumerGSMKlempos(const QString& numer) {
    QString n = numer.trimmed();
    if (!n.startsWith(QLatin1Char('+'))) n.prepend(QStringLiteral("+48"));
    // Catches a lone "+". Empty input has become "+48" by now and passes, so callers test for
    // blank lines themselves.
    if (n.size() < 2) return OcenaNumeruGSM::Znaki;
    for (qsizetype i = 1; i < n.size(); ++i)
        if (n[i] < QLatin1Char('0') || n[i] > QLatin1Char('9')) return OcenaNumeruGSM::Znaki;
    return n.size() > DlugoscNumeru ? OcenaNumeruGSM::ZaDlugi : OcenaNumeruGSM::Dobry;
}

OdmowaGSMKlempos SprawdzEdycjeGSMKlempos(const EdycjaGSMKlempos& e) {
    OdmowaGSMKlempos o;
    for (int k = 1; k <= IleTelefonow && k <= e.telefony.size(); ++k) {
        const QString& t = e.telefony[k - 1];
        // A blank line is skipped before the slot 9 test, so an empty ninth line is accepted.
        if (t.trimmed().isEmpty()) continue;
        if (k == TelefonPodUstawieniami) {
            o.powod = OdmowaGSMKlempos::TelefonPodUstawieniami;
            o.telefon = k;
            return o;
        }
        o.ocena = OcenNumerGSMKlempos(t);
        if (o.ocena != OcenaNumeruGSM::Dobry) {
            o.powod = OdmowaGSMKlempos::Numer;
            o.telefon = k;
            return o;
        }
    }
    // Reached only when the phones passed, so telefon is still 0, which marks the centre.
    if (!e.centrum.trimmed().isEmpty()) {
        o.ocena = OcenNumerGSMKlempos(e.centrum);
        if (o.ocena != OcenaNumeruGSM::Dobry) o.powod = OdmowaGSMKlempos::Numer;
    }
    return o;
}

bool ZbudujBlokGSMKlempos(QByteArray& blok, const EdycjaGSMKlempos& e) {
    if (SprawdzEdycjeGSMKlempos(e).powod != OdmowaGSMKlempos::Brak) return false;
    // Work goes on in a copy, and blok is assigned only at the end.
    QByteArray b = blok.left(Rozmiar);
    if (b.size() < Rozmiar) b.append(QByteArray(Rozmiar - b.size(), '\0'));
    b[Wysylac] = char(e.wysylac ? 1 : 0);
    b.replace(Pin, DlugoscPin, dopelnij(bajty(e.pin), DlugoscPin));
    b.replace(Centrum, DlugoscNumeru, NumerGSMKlempos(e.centrum));
    b[MaxSMS] = char((e.maxSMS >> 8) & 0xFF);
    b[MaxSMS + 1] = char(e.maxSMS & 0xFF);
    // The order matters from here: clearing wipes old numbers, then the phones go in, then the
    // settings, which lie in the cleared range too.
    for (int i = Telefony; i < Rozmiar; ++i) b[i] = '\0';
    for (int k = 0; k < IleTelefonow && k < e.telefony.size(); ++k)
        if (!e.telefony[k].trimmed().isEmpty()) b.replace(Telefony + DlugoscNumeru * k, DlugoscNumeru, NumerGSMKlempos(e.telefony[k]));
    b[TrybPowiadomien] = char(e.raporty ? e.tryb : 2);
    b[GodzinaWyslania] = char(e.godzina);
    b[PoczatekZakresu] = char(e.poczatek);
    b[KoniecZakresu] = char(e.koniec);
    b[CoIleGodzin] = char(e.coIle);
    b[PowerOffInfo] = char(e.powerOff ? 1 : 0);
    blok = b;
    return true;
}

QStringList DekodujTekstySMSKlempos(const QByteArray& blok) {
    QStringList l;
    for (int i = 0; i < IleTekstow; ++i) {
        QByteArray t = blok.mid(DlugoscTekstu * i, DlugoscTekstu);
        // A text that fills all 30 bytes has no zero and is taken whole.
        const int zero = int(t.indexOf('\0'));
        if (zero >= 0) t.truncate(zero);
        l << QString::fromLatin1(t);
    }
    return l;
}

QByteArray ZbudujTekstySMSKlempos(const QStringList& teksty) {
    QByteArray b(RozmiarTekstow, '\0');
    for (int i = 0; i < IleTekstow && i < teksty.size(); ++i) {
        // Polish letters must go before bajty keeps only low bytes: U+0142 would turn into 0x42,
        // the letter B.
        const QByteArray t = bajty(UsunPolskieZnaki(teksty[i])).left(DlugoscTekstu);
        b.replace(DlugoscTekstu * i, int(t.size()), t);
    }
    return b;
}
