/*
 * Builds the subjects, bodies and keys of alarm mails and SMS messages, and a command text, from
 * alarm codes and sensor data; nothing is sent from here. Numbered phrases come from an ini file
 * with built-in Polish fallbacks, while other words are literals that the ini file cannot change.
 * DodajTekst writes one mail block, and the two alarm mail bodies chain such blocks, one for each
 * measurement code that is set. The "Listy" texts are dated with the moment passed in, whereas the
 * "Poziomu" bodies date each measurement alarm with the start kept in `pary`. The object's state
 * is the loaded ini file, replaced by wczytaj and read by the numbered lookups.
 */
#include "tekstypowiadomien.h"

#include "plikini.h"

using namespace FormatPowiadomien;

namespace {
// The position is the text number, so entries must not be reordered: DodajTekst and the others ask
// for them by literal number. The empty entry 0 only shifts the list so that numbering starts at
// 1. The upper bound 21 in podajTekstDoMaila has to follow the last index here.
const char* const wbudowane[] = {"",
                                 "ALARM!",
                                 "Koniec alarmu",
                                 "Centrala - brak zasilania",
                                 "Data",
                                 "Czas",
                                 "Czujnik - brak pomiaru temperatury",
                                 "Czujnik - brak pomiaru wilgotności",
                                 "Temperatura - przekroczenie",
                                 "Wilgotność - przekroczenie",
                                 "ALARM TEMPERATURY",
                                 "ALARM WILGOTNOSCI",
                                 "PREALARM TEMPERATURY",
                                 "PREALARM WILGOTNOSCI",
                                 "Lokalizacja",
                                 "Czujnik",
                                 "Adres",
                                 "Aktualna temperatura",
                                 "Aktualna wilgotność",
                                 "Próg alarmowy",
                                 "Przekroczony prog gorny",
                                 "Przekroczony prog dolny"};
const QString CRLF = QStringLiteral("\r\n");
// Needed for literals with Polish letters: the bytes are read as UTF-8, so the source must stay
// saved in that encoding.
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Loading here guarantees that `ini_` is set before any lookup, which uses it without a check.
TekstyPowiadomien::TekstyPowiadomien() { wczytaj(); }
// Defined in this file because destroying the owned PlikIni needs its complete type, which
// plikini.h provides.
TekstyPowiadomien::~TekstyPowiadomien() = default;

// Calling it again replaces the earlier PlikIni object with a new one for the same file name.
void TekstyPowiadomien::wczytaj() { ini_ = std::make_unique<PlikIni>(QStringLiteral("emailTranslate.ini")); }

// The file's entry wins, for example key T8 for number 8. A missing or blank entry falls back to
// the built-in text, so a phrase cannot be silenced by leaving it empty in the file. A number
// outside 1 to 21 has no fallback and gives whatever the file holds, possibly an empty string.
QString TekstyPowiadomien::podajTekstDoMaila(int nr) const {
    const QString w = ini_->czytajTekst(QStringLiteral("Ustawienia"), QStringLiteral("T%1").arg(nr), QString()).trimmed();
    if (!w.isEmpty() || nr < 1 || nr > 21) return w;
    return u(wbudowane[nr]);
}

// `kanal` picks the quantity and label: 1 and 5 temperature alarm, 2 and 6 humidity alarm, 3 and 4
// the prealarms, 7 the power failure. `alarm` is the direction: 1 below the lower limit, 2 above
// the upper. For example kanal 2, alarm 1, prog 30, pomiar 25 gives heading 9, label 11, the
// reading under 18, the limit under 19 and closing text 21.
QString TekstyPowiadomien::DodajTekst(int kanal, int alarm, double prog, double pomiar, const QString& nazwa,
                                      const QString& lokalizacja, const QDateTime& dataalarmu,
                                      const QString& adres) const {
    const bool temperatura = kanal == 1 || kanal == 3 || kanal == 5;
    QString s = QStringLiteral("ALARM!") + CRLF;
    // Channel 7 must be tested first: its caller passes a reading of 0, which would otherwise
    // produce a humidity heading.
    if (kanal == 7)
        s += podajTekstDoMaila(3);
    else if (pomiar >= -100)
        s += podajTekstDoMaila(temperatura ? 8 : 9);
    else
        s += podajTekstDoMaila(temperatura ? 6 : 7);
    s += CRLF;
    // Channel 7 matches no branch, so its label line stays empty.
    if (kanal == 1 || kanal == 5)
        s += podajTekstDoMaila(10) + QStringLiteral(" : ");
    else if (kanal == 2 || kanal == 6)
        s += podajTekstDoMaila(11) + QStringLiteral(" : ");
    else if (kanal == 3)
        s += podajTekstDoMaila(12) + QStringLiteral(" : ");
    else if (kanal == 4)
        s += podajTekstDoMaila(13) + QStringLiteral(" : ");
    s += CRLF;
    s += podajTekstDoMaila(14) + QStringLiteral(": ") + lokalizacja + CRLF;
    s += podajTekstDoMaila(4) + QStringLiteral(": ") + data(dataalarmu) + CRLF;
    s += podajTekstDoMaila(5) + QStringLiteral(": ") + czas(dataalarmu) + CRLF;
    if (kanal >= 1 && kanal <= 6) {
        s += podajTekstDoMaila(15) + QStringLiteral(": ") + nazwa + QStringLiteral(" (") + podajTekstDoMaila(16) +
             QStringLiteral(":") + adres + QStringLiteral(")") + CRLF;
        // Without a reading the value, limit and direction lines are all left out, and the block
        // then ends with the sensor line and its break.
        if (pomiar > -100) {
            if (temperatura)
                s += podajTekstDoMaila(17) + QStringLiteral(": ") + liczba(pomiar) + CRLF;
            else
                s += podajTekstDoMaila(18) + QStringLiteral(": ") + calkowita(pomiar) + CRLF;
            s += podajTekstDoMaila(19) + QStringLiteral(": ") + liczba(prog) + CRLF;
            // The block's last line has no break: a following block continues on it.
            if (alarm == 1)
                s += podajTekstDoMaila(21);
            else if (alarm == 2)
                s += podajTekstDoMaila(20);
        }
    }
    return s;
}

QString TekstyPowiadomien::tematMailaListy(const TDanePowiadomienia& p, const QDateTime& teraz) const {
    return QStringLiteral("PAVONASoft ") + podajTekstDoMaila(1) + QLatin1Char(' ') + p.nazwa + QStringLiteral("  ") +
           dataCzas(teraz);
}

// Several codes may be set at once; each adds its own block, in this fixed order, and the result
// is empty when none is set. In each pair of limits code 1 selects the lower one and another
// positive code the upper one.
QString TekstyPowiadomien::trescMailaListy(const TKodyAlarmow& k, const TDanePowiadomienia& p,
                                           const QDateTime& teraz) const {
    const double t = p.d.temperatura, h = p.d.wilg;
    auto blok = [&](int kanal, int alarm, double prog, double pomiar) {
        return DodajTekst(kanal, alarm, prog, pomiar, p.nazwa, p.lokalizacja, teraz, p.nrWCentralce);
    };
    QString s;
    if (k.alarm1 > 0) s += blok(1, k.alarm1, k.alarm1 == 1 ? p.alarmTMin : p.alarmTMax, t);
    // `alarm2` uses 3 for low and 4 for high, while DodajTekst expects 1 and 2. Code 4 therefore
    // takes `alarmHMax` and is passed on as 2, which prints text 20; unshifted, the direction line
    // would be missing.
    if (k.alarm2 > 0) s += blok(2, k.alarm2 - 2, k.alarm2 == 3 ? p.alarmHMin : p.alarmHMax, h);
    if (k.pre1 > 0) s += blok(3, k.pre1, k.pre1 == 1 ? p.prealarmTMin : p.prealarmTMax, t);
    if (k.pre2 > 0) s += blok(4, k.pre2, k.pre2 == 1 ? p.prealarmHMin : p.prealarmHMax, h);
    if (k.alarm3 > 0) s += blok(5, k.alarm3, k.alarm3 == 1 ? p.deadTMin : p.deadTMax, t);
    if (k.alarm4 > 0) s += blok(6, k.alarm4, k.alarm4 == 1 ? p.deadHMin : p.deadHMax, h);
    if (k.drzwi > 0) s += QStringLiteral("Drzwi");
    // The zeros are fillers: channel 7 prints neither a limit nor a reading.
    if (k.trans > 0) s += blok(7, 0, 0, 0);
    return s;
}

QString TekstyPowiadomien::tematMailaPoziomu(const TDanePowiadomienia& p, const QDateTime& teraz) const {
    return QStringLiteral("PAVONASoft ") + podajTekstDoMaila(1) + QStringLiteral(": ") + p.nazwa +
           QStringLiteral("  ") + dataCzas(teraz);
}

// Unlike trescMailaListy, this puts `alarm3` and `alarm4` first, and dates each block with the
// start of its own pair, so `para` must match the code being reported.
QString TekstyPowiadomien::trescMailaPoziomu(const TKodyAlarmow& k, const TDanePowiadomienia& p) const {
    const double t = p.d.temperatura, h = p.d.wilg;
    auto blok = [&](int kanal, int alarm, double prog, double pomiar, int para) {
        return DodajTekst(kanal, alarm, prog, pomiar, p.nazwa, p.lokalizacja, p.pary[para].start, p.nrWCentralce);
    };
    // One-line replacement for a temperature block when there is no reading. It still names the
    // limit, [-] with the minimum for `stan` 1 and [+] with the maximum otherwise, together with
    // the alarm's start.
    auto brak = [&](int stan, double min, double max, int para) {
        const QString granica = stan == 1 ? QStringLiteral(" [-][%1] ").arg(liczba(min))
                                          : QStringLiteral(" [+][%1] ").arg(liczba(max));
        return QStringLiteral("Temperatura Brak  ") + granica + QLatin1Char(' ') + dataCzas(p.pary[para].start) +
               QStringLiteral(" ,");
    };
    QString s;
    if (k.alarm3 > 0)
        s += t > -100 ? blok(5, k.alarm3, k.alarm3 == 1 ? p.deadTMin : p.deadTMax, t, Para::D1)
                      : brak(k.alarm3, p.deadTMin, p.deadTMax, Para::D1);
    if (k.alarm4 > 0) s += blok(6, k.alarm4, k.alarm4 == 1 ? p.deadHMin : p.deadHMax, h, Para::D2);
    if (k.alarm1 > 0)
        s += t > -100 ? blok(1, k.alarm1, k.alarm1 == 1 ? p.alarmTMin : p.alarmTMax, t, Para::A1)
                      : brak(k.alarm1, p.alarmTMin, p.alarmTMax, Para::A1);
    if (k.alarm2 > 0) s += blok(2, k.alarm2 - 2, k.alarm2 == 3 ? p.alarmHMin : p.alarmHMax, h, Para::A2);
    if (k.drzwi > 0) s += QStringLiteral("Drzwi  ") + dataCzas(p.pary[Para::DRZ].start);
    if (k.trans > 0) s += QStringLiteral("Transmisja");
    if (k.pre1 > 0) s += blok(3, k.pre1, k.pre1 == 1 ? p.prealarmTMin : p.prealarmTMax, t, Para::P1);
    if (k.pre2 > 0) s += blok(4, k.pre2, k.pre2 == 1 ? p.prealarmHMin : p.prealarmHMax, h, Para::P2);
    return s;
}

QString TekstyPowiadomien::tematKoncaAlarmu(const TDanePowiadomienia& p, const QDateTime& teraz) const {
    return QStringLiteral("PavonaSOFT ") + podajTekstDoMaila(2) + QLatin1Char(' ') + p.nazwa + QLatin1Char(' ') +
           dataCzas(teraz);
}

// Returns separate lines without breaks, leaving the joining to the caller. `teraz` fills the date
// and time near the top, and `start` the two closing lines about when the alarm began.
QStringList TekstyPowiadomien::trescKoncaAlarmu(int kod, const TDanePowiadomienia& p, const QDateTime& start,
                                                const QDateTime& teraz) const {
    QString rodzaj;
    // An unlisted code leaves `rodzaj` empty, but its line stays in the list, so the positions of
    // the following lines do not move.
    switch (kod) {
    case 1: case 2: case 21: case 22: rodzaj = QStringLiteral("ALARM TEMPERATURY  "); break;
    case 3: case 4: case 23: case 24: rodzaj = QStringLiteral("ALARM WILGOTNOSCI  "); break;
    case 5: rodzaj = QStringLiteral("DRZWI  "); break;
    case 6: rodzaj = QStringLiteral("TRANSMISJA  "); break;
    case 9: case 10: rodzaj = QStringLiteral("PREALARM TEMPERATURY "); break;
    case 11: case 12: rodzaj = QStringLiteral("PREALARM WILGOTNOSCI  "); break;
    default: break;
    }
    QStringList l{podajTekstDoMaila(2), rodzaj, QString(), QStringLiteral("Lokalizacja: ") + p.lokalizacja,
                  QStringLiteral("Data: ") + data(teraz), QStringLiteral("Czas: ") + czas(teraz)};
    // Code 6, the transmission alarm, gets no sensor name, address or readings.
    if (kod != 6) {
        l << QStringLiteral("Czujnik: ") + p.nazwa + QStringLiteral(" (Adres:") + p.nrWCentralce + QLatin1Char(')');
        if (p.d.temperatura > -100) l << podajTekstDoMaila(17) + QStringLiteral(": ") + liczba(p.d.temperatura);
        // Humidity is shown only above 0 and up to 100, so a reading of exactly 0 is left out too.
        if (p.d.wilg > 0 && p.d.wilg <= 100) l << podajTekstDoMaila(18) + QStringLiteral(": ") + calkowita(p.d.wilg);
    }
    l << u("Data wystąpienia alarmu: ") + data(start) << u("Czas wystąpienia alarmu: ") + czas(start);
    return l;
}

// Joins the name and four codes: name "A" with only `alarm1` = 1 gives "A1+0+0+0". The prealarm
// codes, `alarm3` and `alarm4` do not take part, so a change in those alone leaves the key the
// same. The name stays outside the arg() calls, so a "%1" in it is not replaced.
QString TekstyPowiadomien::kluczSMS(const TKodyAlarmow& k, const TDanePowiadomienia& p) {
    return p.nazwa + QStringLiteral("%1+%2+%3+%4").arg(k.alarm1).arg(k.alarm2).arg(k.drzwi).arg(k.trans);
}

// One message covers all set codes, with the single date `teraz` in its head. Humidity is
// formatted by liczba here, where the mails use calkowita.
QString TekstyPowiadomien::trescSMSListy(const TKodyAlarmow& k, const TDanePowiadomienia& p,
                                         const QDateTime& teraz) const {
    const double t = p.d.temperatura, h = p.d.wilg;
    QString s = QStringLiteral("ALARM!!! ") + p.nazwa + QStringLiteral("  ") + dataCzas(teraz) + QStringLiteral(" : ");
    if (k.alarm1 > 0) s += QStringLiteral("Temperatura ") + (t > -100 ? liczba(t) : QStringLiteral("Brak")) + QStringLiteral(" ,");
    if (k.pre1 > 0) s += QStringLiteral("Prealarm temperatury ") + liczba(t) + QStringLiteral(" ,");
    if (k.pre2 > 0) s += u("Prealarm wilgotności ") + liczba(h) + QStringLiteral(" ,");
    if (k.alarm3 > 0) s += QStringLiteral("Temperatura [2] ") + liczba(t) + QStringLiteral(" ,");
    if (k.alarm4 > 0) s += u("Wilgotność [2] ") + liczba(h) + QStringLiteral(" ,");
    if (k.alarm2 > 0) s += u("Wilgotność ") + liczba(h) + QStringLiteral(" ,");
    if (k.drzwi > 0) s += QStringLiteral("Drzwi");
    if (k.trans > 0) s += QStringLiteral("Transmisja");
    return s;
}

// Same head as trescSMSListy, but each measurement part also carries the limit and the start of
// its own alarm, taken from the pair given as `para`.
QString TekstyPowiadomien::trescSMSPoziomu(const TKodyAlarmow& k, const TDanePowiadomienia& p,
                                           const QDateTime& teraz) const {
    const double t = p.d.temperatura, h = p.d.wilg;
    QString s = QStringLiteral("ALARM!!! ") + p.nazwa + QStringLiteral("  ") + dataCzas(teraz) + QStringLiteral(" : ");
    auto czesc = [&](const QString& etykieta, const QString& wartosc, const QString& granica, int para) {
        s += etykieta + wartosc + QStringLiteral("  ") + granica + QLatin1Char(' ') + dataCzas(p.pary[para].start) +
             QStringLiteral(" ,");
    };
    // Marks the temperature limit with its direction, [-] and the minimum for state 1, [+] and the
    // maximum otherwise. `spacja` only adds a leading space, used for the prealarm.
    auto znak = [](int stan, double min, double max, bool spacja) {
        return (spacja ? QStringLiteral(" ") : QString()) +
               (stan == 1 ? QStringLiteral("[-][%1] ").arg(liczba(min)) : QStringLiteral("[+][%1] ").arg(liczba(max)));
    };
    // Humidity parts show the limit without a direction sign; the caller has already chosen the
    // minimum or maximum.
    auto prosta = [](double v) { return QStringLiteral(" [%1] ").arg(liczba(v)); };
    if (k.alarm1 > 0)
        czesc(QStringLiteral("Temperatura "), t > -100 ? liczba(t) : QStringLiteral("Brak"),
              znak(k.alarm1, p.alarmTMin, p.alarmTMax, false), Para::A1);
    if (k.alarm2 > 0) czesc(u("Wilgotność "), liczba(h), prosta(k.alarm2 == 3 ? p.alarmHMin : p.alarmHMax), Para::A2);
    if (k.pre1 > 0)
        czesc(QStringLiteral("Prealarm temperatury "), liczba(t), znak(k.pre1, p.prealarmTMin, p.prealarmTMax, true), Para::P1);
    if (k.pre2 > 0)
        czesc(u("Prealarm wilgotności "), liczba(h), prosta(k.pre2 == 1 ? p.prealarmHMin : p.prealarmHMax), Para::P2);
    if (k.alarm3 > 0) czesc(QStringLiteral("Temperatura [2] "), liczba(t), znak(k.alarm3, p.deadTMin, p.deadTMax, false), Para::D1);
    if (k.alarm4 > 0) czesc(u("Wilgotność [2] "), liczba(h), prosta(k.alarm4 == 1 ? p.deadHMin : p.deadHMax), Para::D2);
    if (k.drzwi > 0) s += QStringLiteral("Drzwi");
    if (k.trans > 0) s += QStringLiteral("Transmisja");
    return s;
}

// Appends the time as minutes and two-digit seconds: 65 gives " 1:05". Minutes do not roll over
// into hours, so 3600 gives " 60:00". Below 1 second the text is returned unchanged.
QString TekstyPowiadomien::komendaCentraliAlarmowej(const QString& tekst, int sekundy) {
    if (sekundy < 1) return tekst;
    return tekst + QStringLiteral(" %1:%2").arg(sekundy / 60).arg(sekundy % 60, 2, 10, QLatin1Char('0'));
}
