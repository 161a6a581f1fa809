/*
 * Gives the names of device parameters and turns their raw integer values into display text. Each
 * device type has a list of names, in which a row's position is the parameter index, and a
 * description function that chooses the text by the same index. The lists and the index ranges in
 * those functions have to change together, because a row inserted in a list shifts the meaning of
 * the numbers after it. For FEROX the subtype chooses between two lists and two rule functions,
 * and the lists share their opening and alarm rows.
 */
#include "nazwyparametrow.h"

#include <QLocale>
#include <QStringList>
#include <cstdlib>

namespace {
QString T(const char* s) { return QString::fromUtf8(s); }

// The rows between two numbered texts: prefix + 1 .. prefix + n (and an optional suffix).
void Numerowane(QStringList& l, const char* przed, int n, const char* po = "") {
    // Numbering starts at 1 although list positions start at 0: after seven single rows in
    // NazwyZQ, "Próg górny 1" takes position 7. The space before the number belongs to the prefix.
    for (int i = 1; i <= n; ++i) l << T(przed) + QString::number(i) + T(po);
}
void Puste(QStringList& l, int n, const char* tekst = "...") {
    // Filler rows keep the positions of the rows after them. Dropping one from the middle of a
    // list would put the later names beside the wrong value texts.
    for (int i = 0; i < n; ++i) l << T(tekst);
}

// The value itself is the position, so a list needs a text for each value from 0 up, including
// unused ones. A value outside gives a null string, which OpisWartosciParametruFEROX takes as no
// text.
QString ZListy(const QStringList& l, int wartosc) { return wartosc >= 0 && wartosc < l.size() ? l[wartosc] : QString(); }
QString Nazwa(const QStringList& l, int indeks) { return indeks >= 0 && indeks < l.size() ? l[indeks] : QString(); }
QString Lista(std::initializer_list<const char*> teksty, int wartosc) {
    // The numbers printed in the texts are not read; the order of the arguments alone decides. The
    // list is built anew at each call, unlike the static name lists.
    QStringList l;
    for (const char* t : teksty) l << T(t);
    return ZListy(l, wartosc);
}
bool W(int i, int od, int do_) { return i >= od && i <= do_; }

const QStringList& NazwyZQ() {
    // Built by the lambda at the first call and kept until the program ends, so the returned
    // reference stays valid. C++ runs this initialisation once even when several threads arrive
    // together. The other name lists work the same way.
    static const QStringList l = [] {
        QStringList l;
        l << T("Jednostka temperatury") << T("Częstotliwość rejestracji pomiarów [min]") << T("Dźwięk klawiszy")
          << T("Tryb wyświetlania temperatury") << T("Rozmiar czcionki") << T("Wersja językowa")
          << T("Jednakowe progi alarmowe");
        Numerowane(l, "Próg górny ", 4);
        Numerowane(l, "Próg dolny ", 4);
        Numerowane(l, "Pokazywać alarmy po  ", 4);
        Numerowane(l, "Alarmować stan drzwi ", 4);
        l << T("Dźwięk alarmu");
        Numerowane(l, "Alarm temperatury włączony ", 4);
        Numerowane(l, "Alarm drzwi włączony ", 4);
        Numerowane(l, "Aktywacja wejścia ", 4);
        Numerowane(l, "Aktywacja wyjścia ", 4);
        Numerowane(l, "Warunek wyłączenia wyjścia ", 4);
        l << T("Kod dostępu");
        return l;
    }();
    return l;
}

const QStringList& WyjsciaZQ() {
    static const QStringList l = [] {
        QStringList l;
        l << T("0 - Nieaktywny") << T("1 - Stan wysoki gdy jakikolwiek alarm");
        // n is the printed number and has to stay equal to the row's position, since the lookup
        // uses the position. It goes up once a row: 2..5 for any alarm, 6..9 for TMax, 10..13 for
        // TMin and 14..21 for the doors.
        int n = 2;
        for (int k = 1; k <= 4; ++k) l << QStringLiteral("%1 - Stan wysoki gdy jakikolwiek alarm na T%2").arg(n++).arg(k);
        for (int k = 1; k <= 4; ++k) l << QStringLiteral("%1 - Stan wysoki gdy przekroczona TMax alarm na T%2").arg(n++).arg(k);
        for (int k = 1; k <= 4; ++k) l << QStringLiteral("%1 - Stan wysoki gdy przekroczona TMin alarm na T%2").arg(n++).arg(k);
        // Values 18..21 carry the same door texts as 14..17.
        for (int r = 0; r < 2; ++r)
            for (int k = 1; k <= 4; ++k) l << QStringLiteral("%1 - Stan wysoki gdy otwarte D%2").arg(n++).arg(k);
        l << T("22 - Stan wysoki gdy brak komunikacji z czujnikiem");
        return l;
    }();
    return l;
}

const QStringList& NazwyQVSA() {
    static const QStringList l = [] {
        QStringList l;
        // The list has sixty rows, 0..59, a count that OpisWartosciParametruQVSA repeats in its
        // last line. The "..." entries hold positions 2, 4, 20, 24, 34 and 59.
        l << T("Adres RS-485") << T("Prędkość transmisji") << T("...") << T("Rodzaj sygnału alarmu") << T("...")
          << T("Ustawianie histerezy przez") << T("Histereza załączeń") << T("Dolny Limit temperatury zadanej [C]")
          << T("Górny Limit temperatury zadanej [C]") << T("Korekcja wskazania temperatury komory [C]")
          << T("Korekcja wskazania temperatury parownika [C]") << T("Jednostka temperatury")
          << T("Alarm górny [C]") << T("Alarm dolny [C]") << T("Opóźnienie załączenia alarmu temperatury [min]")
          << T("Opóźnienie załączenia alarmu drzwi [min]")
          << T("Maksymalny czas pracy sprężarki gdy uszkodzony czujnik temperatury [min]")
          << T("Minimalny czas wyłączenia agregatu") << T("Górny zakres czujnika ciśnienia")
          << T("Wyłączenie sprężarki i wentylatorów gdy otwarte drzwi") << T("...")
          << T("Końcowa temperatura odtajania") << T("Minimalna temperatura początku odtajania [C]")
          << T("Maksymalny czas odtajania") << T("...") << T("Czas ociekania [min]")
          << T("Opóźnienie startu wentylatorów po ociekaniu [min]")
          << T("Temperatura chłodnicy ( po ociekaniu ), po której osiągnięciu uruchamiają się wentylatory")
          << T("Załączenie\\Wyłączenie wentylatorów przy odtajaniu")
          << T("Podłączony/nie podłączony czujnik temperatury odtajania")
          << T("Opóźnienie alarmu temperatury po odtajaniu [min]") << T("Opóźnienie wyświetlania temperatury [min]")
          << T("Wyłączenie wentylatorów gdy wyłączona sprężarka")
          << T("Opóźnienie wyłączenia wentylatorów po wyłączeniu sprężarki [min]") << T("...")
          << T("Opóźnienie załączenia sterownika po zaniku zasilania [min]") << T("Załącz/wyłącz czujnik cyfrowy")
          << T("Typ czujnika analogowego") << T("Typ czujnika temperatury komory");
        // These twelve rows take positions 39..50, so the recording interval after them is 51 and
        // the humidity regulator switch is 57.
        Numerowane(l, "Godzina startu Odtajanie ", 12);
        l << T("Częstotliwość rejestracji pomiarów [min]") << T("Częstotliwość rejestracji alarmów [min]")
          << T("Opóźnienie rejestracji pomiarów i alarmów  po zaniku zasilania [min]")
          << T("Hasło dostępu do funkcji serwisowych") << T("Częstotliwość mieszania powietrza w komorze [min]")
          << T("Czas pracy wentylatorów  gdy aktywne mieszanie powietrza w komorze [min]")
          << T("Załącz/wyłącz regulator wilgotności") << T("Histereza regulatora wilgotności") << T("...");
        return l;
    }();
    return l;
}

const QStringList& NazwyKRD() {
    static const QStringList l = [] {
        QStringList l;
        l << T("Adres RS-485") << T("Pierwsza liczba kodu bezpieczeństwa ustawiania ZEGARA")
          << T("Druga liczba kodu bezpieczeństwa ustawienia ZEGARA")
          << T("Pierwsza liczba kodu bezpieczeństwa ustawiania SETUP")
          << T("Druga liczba kodu bezpieczeństwa ustawienia SETUP")
          << T("Częstotliwość wydruku rejestracji na drukarce") << T("Częstotliwość rejestracji (min):");
        // The seven fillers take 7..13, so the channel times below start at 14 and the counter
        // constant is 22.
        Puste(l, 7);
        Numerowane(l, "długość czasu To dla   KANAŁU ", 8);
        l << T("Stała licznika") << T("Protokół transmisji") << T("Jednostka temperatury");
        Puste(l, 5);
        // Lower and upper values alternate channel by channel, unlike in the FEROX lists, which
        // give all the lower ones first. Channel k has positions 28 + 2k and 29 + 2k: channel 1
        // has 30 and 31, channel 8 has 44 and 45.
        for (int k = 1; k <= 8; ++k) {
            l << T("Wielkość histerezy dolnej regulatora  dla KANAŁU ") + QString::number(k);
            l << T("Wielkość histerezy górnej regulatora  dla KANAŁU ") + QString::number(k);
        }
        Numerowane(l, "Definicja wyjścia regulatora dla KANAŁU ", 8);
        Numerowane(l, "Definicja typu wejścia analogowego i zakresu wyświetlania dla KANAŁU ", 8);
        Numerowane(l, "Sposób pracy kanału zdefiniowanego jako licznik czasu KANAŁ ", 8);
        Numerowane(l,
                   "Dopuszczalna różnica pomiędzy wartością zadaną a odczytaną , której przekroczenie "
                   "sygnalizowane jest alarmem KANAŁ ",
                   8);
        Puste(l, 2);
        l << T("zakres pomiaru PT-100") << T("podstawa rejestracji")
          << T("załącz / wyłącz filtr cyfrowy dla przetwornika AC") << T("Prędkość transmisji")
          << T("podstawa wydruku") << T("zegar/licznik");
        // The relays are numbered 9..12 but stand at positions 86..89.
        for (int k = 9; k <= 12; ++k) l << T("stan przekaźnik REL ") + QString::number(k);
        Numerowane(l, "Rodzaj przetwarzania pomiaru dla kanału ", 8);
        l << T("Załącz/wyłącz rejestrację licznika impulsów") << T("Czas końca cyklu pomiarowego");
        return l;
    }();
    return l;
}

// The rows the two FEROX subtypes share at their start (0..19).
void PoczatekFEROX(QStringList& l) {
    l << T("Adres RS-485") << T("Prędkość transmisji");
    Numerowane(l, "Definicja typu wejścia analogowego i zakresu wyświetlania dla KANAŁU ", 3);
    // Twelve rows at 5..16, with the current end changing fastest and the input range slowest. The
    // 20 mA end of channel 2 for 4..20 mA is at 5 + 6 + 2 + 1 = 14.
    for (const char* zakres : {"0..20 mA", "4..20 mA"})
        for (int k = 1; k <= 3; ++k)
            for (const char* mA : {"0", "20"})
                l << QStringLiteral("Wartość odpowiadająca %1 mA dla kanału %2 dla we. %3").arg(mA).arg(k).arg(zakres);
    Numerowane(l, "Korekcja kanału ", 3);
}

void ZadaneFEROX(QStringList& l, int kanaly) {
    // Minimum and maximum alternate. With three channels this fills 20..25 in subtype 2; subtype
    // 50 passes two and fills 23..26.
    for (int k = 1; k <= kanaly; ++k) {
        l << T("Minimalna dopuszczalna wartość zadana dla kanału ") + QString::number(k);
        l << T("Maksymalna dopuszczalna wartość zadana dla kanału ") + QString::number(k);
    }
}

void AlarmyFEROX(QStringList& l) {
    // The 21 rows of this block start at 45 in subtype 2 and at 54 in subtype 50. The rules for
    // them differ by the same 9: the yes/no rows are 51..59 in one and 60..68 in the other.
    Numerowane(l, "Maksymalna dopuszczalna temperatura (alarmowa) dla kanału ", 3);
    Numerowane(l, "Minimalna dopuszczalna temperatura (alarmowa) dla kanału ", 3);
    Numerowane(l, "Aktywacja alarmu uszkodzony czujnik na kanale ", 3);
    Numerowane(l, "Aktywacja alarmu  przekr. Max temp kanał  ", 3);
    Numerowane(l, "Aktywacja alarmu  przekr. Min temp kanał  ", 3);
    l << T("Obsługa wejścia kontrolnego 1") << T("Obsługa wejścia kontrolnego 2")
      << T("Czas opóźnienia sygnalizacji alarmu gdy uszkodzone czujniki [sekundy]")
      << T("Czas opóźnienia sygnalizacji alarmu gdy przekr. dopuszczalne temp. [sekundy]")
      << T("Czas opóźnienia sygnalizacji alarmu gdy alarm na we. kontrolnych [sekundy]") << T("Kod dostępu");
}

const QStringList& NazwyFEROX2() {
    static const QStringList l = [] {
        QStringList l;
        PoczatekFEROX(l);
        ZadaneFEROX(l, 3);
        Numerowane(l, "Rodzaj regulatora na kanale ", 3);
        Numerowane(l, "Histereza dolna dla kanału ", 3);
        Numerowane(l, "Histereza górna dla kanału ", 3);
        Numerowane(l, "Temperatura zadziałania (Tza) regulatora dla kanału ", 3);
        Numerowane(l, "Opóźnienie zadziałania regulatora [sekundy] dla kanału ", 3);
        l << T("Rejestracje") << T("Częstotliwość rejestracji pomiarów [min]")
          << T("Częstotliwość rejestracji alarmów [min]") << T("Jednostka temperatury");
        AlarmyFEROX(l);
        // The text itself names positions 62, 63 and 64, the three delay rows AlarmyFEROX has just
        // added; a row inserted before them would make it wrong.
        l << T("Jednostka czasów opóźnień w komórkach 62,63,64") << T("Czas wznowienia regulacji po zaniku zasilania");
        Numerowane(l, "Przypisanie kanału pomiarowego do wyjścia regulatora ", 3);
        Numerowane(l, "Offset dla regulatora ", 3);
        l << T("Podstawa czasu rejestracji");
        return l;
    }();
    return l;
}

const QStringList& NazwyFEROX50() {
    static const QStringList l = [] {
        QStringList l;
        PoczatekFEROX(l);
        Numerowane(l, "Działanie regulatora w trybie START na kanale  ", 3);
        ZadaneFEROX(l, 2);
        // Keeps 27 and 28 occupied in place of a third channel's limits, so that the regulator
        // kinds stand at 29..31, where RegulaFEROX50 looks for them.
        Puste(l, 2, "");
        Numerowane(l, "Rodzaj regulatora na kanale ", 3);
        Numerowane(l, "Histereza dolna dla kanału ", 3);
        Numerowane(l, "Histereza górna dla kanału ", 3);
        l << T("Temperatura zadana dla kanału 3");
        Numerowane(l, "Temperatura zadziałania (Tza) regulatora dla kanału ", 3);
        Numerowane(l, "Opóźnienie zadziałania regulatora [sekundy] dla kanału ", 3);
        l << T("Warunek zakończenia trybu START") << T("Rejestracje") << T("Format parametrów trybu AUTOSTART")
          << T("Maksymalny czas w godz. po którym sterownik nie wraca do START")
          << T("Częstotliwość rejestracji pomiarów [min]") << T("Częstotliwość rejestracji alarmów [min]")
          << T("Jednostka temperatury") << T("Czas trwania sygnału dźwiękowego") << T("Tryb pracy wyjścia alarmowego ");
        AlarmyFEROX(l);
        l << T("Podstawa czasu dla trybu START ") << T("Zadana liczba pasteryzacyjna")
          << T("Temperatura pasteryzacji (Temperatura procesu Tr)")
          << T("Na którym kanale jest mierzona temp. wewnątrz puszki")
          << T("Co ile sekund naliczać liczbę pasteryzacyjna") << T("Wybór tablicy współczynników letalnych")
          << T("Temperatura od której sterownik ma rozpocząć naliczanie wartości pasteryzacyjnej");
        Numerowane(l, "Nr kanału pomiarowego względem którego prowadzona jest regulacja na regulatorze  ", 3);
        Numerowane(l, "Przesunięcie temperatury zadanej dla regulatora  ", 3);
        l << T("Dźwięk klawiszy");
        return l;
    }();
    return l;
}

QString Predkosc(int w) {
    return Lista({"0 - 9600 [b/s]", "1 - 19200 [b/s]", "2 - 38400 [b/s]", "3 - 57600 [b/s]", "4 - 115200 [b/s]"}, w);
}
QString Jednostka(int w) { return Lista({"0 - Celsjusz", "1 - Fahrenheit"}, w); }
QString Liczba(int w) { return QString::number(w); }

QString WejscieKontrolneFEROX(int wejscie, int w, int podtyp) {
    // An input number other than 1 gets the second pair of terminals; the rule functions pass 1 or
    // 2.
    const QString zaciski = wejscie == 1 ? QStringLiteral("6-8") : QStringLiteral("7-8");
    QStringList l{T("0-Alarm wyłączony"), T("1-Alarm gdy zwarte wejścia "), T("2-Alarm gdy rozwarte wejścia "),
                  T("3-Blokowanie klawiatury gdy zwarte wejścia "), T("4-Blokowanie klawiatury gdy rozwarte wejścia ")};
    // Subtype 50 stops at value 4. A 5 there finds no text, and OpisWartosciParametruFEROX falls
    // back to tenths, 0.5.
    if (podtyp == 2) l << T("5-Kasuj alarmy gdy zwarte wejścia ") << T("6-Kasuj alarmy gdy rozwarte wejścia ");
    // Starts at 1 because text 0 says the alarm is off and names no terminals. Input 1 with value
    // 3 ends in "wejścia 6-8"; the space before the terminals comes from the text.
    for (int i = 1; i < l.size(); ++i) l[i] += zaciski;
    return ZListy(l, w);
}
}  // namespace

QString TekstDziesiatych(int wartosc) {
    // The sign is put back by hand because integer division loses it between -1 and 0: -5 gives 0
    // and 5, then "-0,5" where the default locale writes a comma. The value 235 gives 23 and 5.
    const int a = std::abs(wartosc);
    QString t = QString::number(a / 10) + QLocale().decimalPoint() + QString::number(a % 10);
    return wartosc < 0 ? QLatin1Char('-') + t : t;
}

QString NazwaParametruZQ(int indeks) { return Nazwa(NazwyZQ(), indeks); }

QString OpisWartosciParametruZQ(int i, int w) {
    if (i == 0) return Jednostka(w);
    if (i == 1 || i == 4 || W(i, 15, 22) || i == 44) return Liczba(w);
    if (i == 2 || i == 6 || W(i, 23, 35)) return Lista({"0 - Nie", "1 - Tak"}, w);
    if (i == 3)
        return Lista({"0 - Wartość maksymalna", "1 - Wartość minimalna", "2 - Wartość średnia", "3 - Wartość chwilowa"},
                     w);
    if (i == 5) return Lista({"0 - Polski", "1 - English"}, w);
    // The upper and lower thresholds are stored in tenths: 85 is shown as 8.5.
    if (W(i, 7, 14)) return TekstDziesiatych(w);
    if (W(i, 36, 39)) return ZListy(WyjsciaZQ(), w);
    if (W(i, 40, 43))
        return Lista({"0 - Stan wysoki na wyjściu po alarmie aż do zatwierdzenia OK",
                      "1 - Stan wysoki na wyjściu natychmiast. Trwa do ustąpienia przyczyny"},
                     w);
    // A negative index or one past 44 has no rule: the text stays empty, as the name does.
    return {};
}

QString NazwaParametruQVSA(int indeks) { return Nazwa(NazwyQVSA(), indeks); }

QString OpisWartosciParametruQVSA(int i, int w) {
    switch (i) {
    case 1: return Predkosc(w);
    case 3: return Lista({"0 - Sygnał ciągły", "1 - Sygnał przerywany"}, w);
    case 5: return Lista({"0 - Serwis", "1 - Użytkownik (podczas edycji zadanych)"}, w);
    // These rows are stored in tenths; -180 reads as -18.0. A temperature row missing from this
    // line would come out ten times too large through the plain number at the end.
    case 6: case 7: case 8: case 9: case 10: case 12: case 13: case 21: case 22: case 27: return TekstDziesiatych(w);
    case 11: return Jednostka(w);
    case 19:
        return Lista({"0 - sprężarka ZAŁĄCZONA gdy otwarte drzwi", "1 - sprężarka WYŁĄCZONA gdy otwarte drzwi"}, w);
    case 28:
        return Lista({"0 - wentylatory przy odtajaniu WYŁĄCZONE", "1 - wentylatory przy odtajaniu ZAŁĄCZONE"}, w);
    case 29:
        return Lista({"0 - czujnik temperatury odtajania nie podłączony",
                      "1 - czujnik temperatury odtajania podłączony"},
                     w);
    case 32:
        return Lista({"0 - wentylatory ZAŁĄCZONE gdy wyłączona sprężarka",
                      "1 - wentylatory WYŁĄCZONE gdy wyłączona sprężarka"},
                     w);
    // A delay in minutes like its neighbours: shown as a whole number.
    case 33: return Liczba(w);
    case 36:
        return Lista({"0 - czujnik cyfrowy wyłączony", "1 - czujnik cyfrowy załączony QVTH",
                      "2 - czujnik cyfrowy załączony QVT"},
                     w);
    case 37: return Lista({"0 - PT-100", "1 - PT-1000"}, w);
    case 38: return Lista({"0 - analogowy", "1 - cyfrowy"}, w);
    case 57: return Lista({"0 - regulator WYŁĄCZONY", "1 - regulator ZAŁĄCZONY"}, w);
    default: break;
    }
    // Rows without a case, the fillers included, show the plain number. The bound is the length of
    // NazwyQVSA and has to grow with it; beyond it the text is empty.
    return i >= 0 && i < 60 ? Liczba(w) : QString();
}

QString NazwaParametruKRD(int indeks) { return Nazwa(NazwyKRD(), indeks); }

QString OpisWartosciParametruKRD(int i, int w) {
    if (i == 23) return Lista({"0 - TOLVERYBUS", "1 - MODBUS"}, w);
    if (i == 24) return Jednostka(w);
    if (W(i, 46, 53))
        return Lista({"0 - Styk normalnie zwarty (Algorytm 2)", "1 - Styk normalnie rozwarty (Algorytm 1)",
                      "2 - Regulator 3-stawny (Algorytm 3)"},
                     w);
    // The n/w entries hold their positions, so that value 11 still finds the time counter in
    // seconds.
    if (W(i, 54, 61))
        return Lista({"0 - PT-100 zakres -99..400", "1 - Psychometr zakres 0.99", "2 - n/w",
                      "3 - 0..20 mA zakres 0,00..9,99", "4 - 0..20 mA zakres 00,0..99,9", "5 - 0..20 mA zakres 000..999",
                      "6 - 4..20 mA zakres 0,00..9,99", "7 - 4..20 mA zakres 00,0..99,9", "8 - 4..20 mA zakres 000..999",
                      "9 - n/w", "10 - n/w", "11 - licznik czasu \"w przód\" zakres 0.999 sek",
                      "12 - licznik czasu \"w przód\" zakres 0.999 min",
                      "13 - licznik czasu \"w przód\" zakres 0.999 godz", "14 - n/w", "15 - n/w"},
                     w);
    // Three texts: the second is made of adjacent literals that the compiler joins. A comma put
    // between them would split it and move the text of value 2.
    if (W(i, 62, 69))
        return Lista({"0 - inicjacja klawiszem PROG (2 sekundy)",
                      "1 - gdy licznik w trakcie liczenia i nastąpi rozwarcie styku Tini następuje zatrzymanie "
                      "liczenia.Ponowne zwarcie powoduje kontynuację liczenia czasu .            W przypadku gdy "
                      "licznik osiągnął wartość zadaną rozwarcie styku Tini  powoduje wyzerowanie licznika i po "
                      "ponownym zawarciu styku następuje liczenie",
                      "2 - rozwarcie styku Tini powoduje wyzerowanie licznika i po ponownym zwarciu liczenie"},
                     w);
    if (i == 80) return Lista({"0 - 400 stopni C", "1 - 600 stopni C"}, w);
    if (i == 81 || i == 84) return Lista({"0 - sekundy", "1 - minuty"}, w);
    if (i == 82) return Lista({"0 - Wyłączony", "1 - Załączony"}, w);
    if (i == 83) return Lista({"0 - 9600 [b/s]", "1 - 19200 [b/s]"}, w);
    if (i == 85) return Lista({"0 - Wyświetlany ZEGAR", "1 - Wyświetlany licznik impulsów"}, w);
    // The channel in the text follows from the row: relay 9 at row 86 gives channel 1, relay 12 at
    // row 89 gives channel 4.
    if (W(i, 86, 89)) {
        if (w == 0) return T("0 - przekaźnik sygnalizuje alarm");
        if (w == 1) return T("1 - przekaźnik jako 3 stan w algorytmie 3 stawnym dla KANAŁU ") + QString::number(i - 85);
        return {};
    }
    if (W(i, 90, 97))
        return Lista({"0 - wartość chwilowa w momencie rejestracji",
                      "1 - wartość średnia z okresu próbkowania (pomiar co 2 sekundy)", "2 - Wartość maksymalna",
                      "3 - Wartość minimalna"},
                     w);
    if (i == 98)
        return Lista({"0 - WYŁĄCZONA", "1 - ZAŁĄCZONA - kasowanie ręczne",
                      "2 - ZAŁĄCZONA - kasowanie po zadanym czasie braku impulsów"},
                     w);
    // No KRD row is shown in tenths: hysteresis and permitted differences appear as the stored
    // whole number. The bound 100 is the length of NazwyKRD.
    return i >= 0 && i < 100 ? Liczba(w) : QString();
}

QString NazwaParametruFEROX(int indeks, int podtyp) {
    // The known subtypes are 2 and 50; another one has no list and gives a null string.
    if (podtyp == 2) return Nazwa(NazwyFEROX2(), indeks);
    if (podtyp == 50) return Nazwa(NazwyFEROX50(), indeks);
    return {};
}

namespace {
// The text of a rule, or null when the value keeps its tenths text.
QString RegulaFEROX2(int i, int w) {
    // The rows without a rule, shown in tenths by OpisWartosciParametruFEROX, are 5..25, 29..37,
    // 45..50 and 71..73. Rows 2..4 never get here.
    if (i == 0 || W(i, 38, 40) || W(i, 62, 65) || W(i, 67, 70)) return Liczba(w);
    // The stored interval is sixty times the minutes named in the row: 600 gives 10. A remainder
    // is lost, so 90 gives 1.
    if (i == 42 || i == 43) return Liczba(w / 60);
    if (i == 1) return Predkosc(w);
    if (W(i, 26, 28))
        return Lista({"0-Histereza prosta", "1-Histereza odwrócona",
                      "2-Histereza prosta algorytm \"dochodzenia temperatury\"", "3-PID"},
                     w);
    if (i == 41) return Lista({"0-Ciągła", "1-Tylko gdy włączony regulator"}, w);
    if (i == 44) return Jednostka(w);
    if (W(i, 51, 59)) return Lista({"0 - Nie", "1 - Tak"}, w);
    if (i == 60) return WejscieKontrolneFEROX(1, w, 2);
    if (i == 61) return WejscieKontrolneFEROX(2, w, 2);
    if (i == 66) return Lista({"0-sekundy", "1-minuty"}, w);
    if (i == 74) return Lista({"0-minuty", "1-sekundy"}, w);
    return {};
}

QString RegulaFEROX50(int i, int w) {
    // Rows without a rule here are 5..19, 23..28, 32..41, 54..59, 76, 77, 81 and 85..87; they keep
    // the tenths text.
    if (i == 0 || W(i, 42, 45) || i == 48 || i == 52 || W(i, 71, 74) || i == 79 || i == 88) return Liczba(w);
    if (i == 49 || i == 50) return Liczba(w / 60);
    if (i == 1) return Predkosc(w);
    if (W(i, 29, 31))
        return Lista({"0-Histereza prosta", "1-Histereza odwrócona",
                      "2-Histereza prosta algorytm \"dochodzenia temperatury\"", "3-PID"},
                     w);
    if (i == 46) return Lista({"0-Ciągła", "1-Tylko gdy włączony regulator"}, w);
    if (i == 51) return Jednostka(w);
    if (W(i, 60, 68)) return Lista({"0 - Nie", "1 - Tak"}, w);
    if (i == 69) return WejscieKontrolneFEROX(1, w, 50);
    if (i == 70) return WejscieKontrolneFEROX(2, w, 50);
    if (W(i, 20, 22)) return Lista({"0-Zawsze", "1-Tylko w START"}, w);
    if (i == 47) return Lista({"0- HMd", "1- HM"}, w);
    if (i == 53) return Lista({"0- Przerywany", "1- Ciągły"}, w);
    if (i == 75) return Lista({"0- godzin:minut", "1- minut:sekundy"}, w);
    if (i == 78 || W(i, 82, 84)) return Lista({"0- Kanał 1", "1- Kanał 2", "2- Kanał 3"}, w);
    if (i == 80)
        return Lista({"0- Współczynnik z=4,8 K", "1- Współczynnik z=7,78 K", "2- Współczynnik z=10 K",
                      "3- Współczynnik z=15 K", "4- Współczynnik z=25 K", "5- Współczynnik z=33,34 K"},
                     w);
    return {};
}

QString WejscieAnalogoweFEROX(int w) {
    // Values 0..12. From 5 on the texts carry no number, so their order here is the sole link to
    // the stored value.
    return Lista({"0-PT-500", "1-PT-100", "2-PT1000", "3-0..20 mA", "4-4..20 mA", " s", " b", " r", " t", " j", " e",
                  " k", " n"},
                 w);
}
}  // namespace

QString OpisWartosciParametruFEROX(int i, int w, int podtyp) {
    QString t;
    if (podtyp == 2 || podtyp == 50) {
        // Rows 2..4 mean the same in both subtypes because PoczatekFEROX writes them, so the rule
        // functions leave them out.
        t = W(i, 2, 4) ? WejscieAnalogoweFEROX(w) : podtyp == 2 ? RegulaFEROX2(i, w) : RegulaFEROX50(i, w);
    }
    // An empty text has two sources: a row without a rule and a value outside its list. Both give
    // tenths, so the unit row 44 of subtype 2 with value 5 shows 0.5, and an index past the list
    // gets a text as well.
    return t.isEmpty() ? TekstDziesiatych(w) : t;
}
