/*
 * Reads and rewrites a settings file as a list of text lines. Each query goes through
 * wczytajLinie, which returns the lines kept in the object or reads the file again when its
 * version changed, and then through a search for the section and key. A write reads the lines,
 * asks wolnoZapisac, alters the list and saves it whole through zapiszLinie. Failed reads are
 * noted in a table shared by all objects of the process, and an entry there blocks later writes of
 * that path, whichever object met the failure.
 */
#include "plikini.h"

#include "folderprogramu.h"
#include "kodowanie.h"
#include "odczytpliku.h"
#include "zapiscalegopliku.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace {
// The files of this process that some read could not read, with why.
QMutex blokadaNieczytelnych;
// Keyed by the resolved path. Entries are added and not taken out, which is what keeps a file
// blocked after it becomes readable again.
QHash<QString, QString> nieczytelne;
}  // namespace

PlikIni::PlikIni(const QString& nazwaPliku) : sciezka_(FolderProgramu::plik(nazwaPliku)) {}

QString PlikIni::nieczytelny(const QString& sciezka) {
    QMutexLocker l(&blokadaNieczytelnych);
    // Resolved as in the constructor, so a relative name finds the entry stored under the full
    // path.
    return nieczytelne.value(FolderProgramu::plik(sciezka));
}

void PlikIni::oznaczNieczytelny(const QString& powod) const {
    // An empty version has size -1, which no real file has, so the next read cannot take the
    // cleared lines for current ones.
    wersja_ = {};
    linie_.clear();
    bladOdczytu_ = powod;
    QMutexLocker l(&blokadaNieczytelnych);
    // The first reason is the one said: later reads of a file that stays unreadable give the same.
    if (!nieczytelne.contains(sciezka_)) nieczytelne.insert(sciezka_, powod);
}

QStringList PlikIni::wczytajLinie() const {
    bladOdczytu_.clear();
    // The reader asks for many keys in a row: the decoded lines are kept while the file stays the
    // same (same inode, size and modification time; a replacing write makes a new inode).
    const OdczytPliku stan = OdczytPliku::sprawdz(sciezka_);
    if (stan.stan == OdczytPliku::Stan::Brak) {
        // Not there: the defaults, and a write creates it.
        wersja_ = {};
        linie_.clear();
        return {};
    }
    if (stan.stan == OdczytPliku::Stan::Odczytany && stan.wersja == wersja_) return linie_;
    // The file may vanish or become unreadable between the look and the read, so the result of
    // czytaj is judged again below.
    const OdczytPliku o = stan.stan == OdczytPliku::Stan::Odczytany ? OdczytPliku::czytaj(sciezka_) : stan;
    if (o.stan == OdczytPliku::Stan::Brak) {
        wersja_ = {};
        linie_.clear();
        return {};
    }
    if (o.stan == OdczytPliku::Stan::Nieczytelny) {
        oznaczNieczytelny(o.powod);
        return {};
    }
    QString tekst = Kodowanie::zPliku(o.bajty);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linie = tekst.split('\n');
    // "a\r\nb\r\n" splits into "a", "b" and an empty text. The last is only the end of line b;
    // since zapiszLinie puts that end back, keeping it would add a blank line with every write.
    if (!linie.isEmpty() && linie.last().isEmpty()) linie.removeLast();
    wersja_ = o.wersja;
    linie_ = linie;
    return linie;
}

PlikIni::Stan PlikIni::stan() const {
    wczytajLinie();
    // Checked first, because an unreadable file leaves the version empty just as a missing one
    // does.
    if (!bladOdczytu_.isEmpty()) return Stan::Nieczytelny;
    return wersja_ == Wersja{} ? Stan::Brak : Stan::Odczytany;
}

QString PlikIni::brakUstawien() const {
    const QStringList linie = wczytajLinie();
    if (wersja_ == Wersja{}) return QString();  // missing or unreadable
    bool puste = true, zera = true;
    for (const QString& surowa : linie) {
        // Judged as the reader takes the line: a section or key after zero bytes is none to it.
        const QString l = surowa.trimmed();
        QString nazwa;
        if (sekcjaLinii(l, &nazwa) || kluczLinii(l, &nazwa)) {
            // One usable name is enough to settle it. A name that is empty or holds a zero
            // character does not count, and the line goes on to the checks below.
            if (!nazwa.isEmpty() && !nazwa.contains(QChar(0))) return QString();
        }
        if (l.isEmpty()) continue;
        puste = false;
        QString bezZer = l;
        // Zero characters are taken out before trimming, so a line of zeros and blanks still
        // counts as zeros only.
        if (!bezZer.remove(QChar(0)).trimmed().isEmpty()) zera = false;
    }
    if (puste) return QStringLiteral("plik jest pusty");
    if (zera) return QStringLiteral("plik zawiera same bajty zerowe");
    return QStringLiteral("plik nie zawiera żadnej sekcji ani klucza");
}

// Looks in the shared table, not at this object's last read. It has to be called after
// wczytajLinie, so that a failure of that very read already blocks the write.
bool PlikIni::wolnoZapisac() const {
    QString powod;
    {
        QMutexLocker l(&blokadaNieczytelnych);
        powod = nieczytelne.value(sciezka_);
    }
    if (powod.isEmpty()) return true;
    bladZapisu_ = QStringLiteral("plik nie dał się odczytać (%1), więc nie jest zapisywany, by nie zastąpić "
                                 "ustawień, których program nie zna")
                      .arg(powod);
    return false;
}

bool PlikIni::zapiszLinie(const QStringList& linie) const {
    QString tekst = linie.join(QStringLiteral("\r\n"));
    // join puts line ends only between lines; the last line needs its own.
    tekst += QStringLiteral("\r\n");
    bladZapisu_.clear();
    return ZapisCalegoPliku::zapisz(sciezka_, Kodowanie::naCp1250(tekst), &bladZapisu_);
}

// For "[ab]" the bracket is at 3 and mid(1, 2) gives "ab". Without a closing bracket the rest of
// the line is the name.
bool PlikIni::sekcjaLinii(const QString& linia, QString* nazwa) {
    if (!linia.startsWith('[')) return false;
    const int z = linia.indexOf(']');
    *nazwa = linia.mid(1, z < 0 ? -1 : z - 1).trimmed();
    return true;
}

bool PlikIni::kluczLinii(const QString& linia, QString* nazwa) {
    if (linia.startsWith(';') || linia.startsWith('#')) return false;
    // The first "=" parts key from value, so "a=b=c" is key "a" with value "b=c"; czytajTekst cuts
    // at the same place.
    const int rowna = linia.indexOf('=');
    if (rowna < 0) return false;
    *nazwa = linia.left(rowna).trimmed();
    return true;
}

// Works in one pass, moving koniec past each non-empty line of the section. For "[A]", "x=1", "",
// "[B]" and a missing key of A, koniec ends at 2, so a new key goes right after "x=1" and the
// blank line stays in front of "[B]". When the key is found, koniec is only the line after it, not
// the end of the section.
int PlikIni::znajdz(const QStringList& linie, const QString& sekcja, const QString& klucz,
                    int* koniecSekcji) {
    bool wSekcji = false;
    int koniec = -1;
    QString nazwa;
    for (int i = 0; i < linie.size(); ++i) {
        const QString l = linie[i].trimmed();
        if (sekcjaLinii(l, &nazwa)) {
            if (wSekcji) break;  // only the first section of that name counts
            wSekcji = nazwa.compare(sekcja, Qt::CaseInsensitive) == 0;
            if (wSekcji) koniec = i + 1;
            continue;
        }
        if (!wSekcji) continue;
        if (!l.isEmpty()) koniec = i + 1;
        if (!kluczLinii(l, &nazwa)) continue;
        if (nazwa.compare(klucz, Qt::CaseInsensitive) == 0) {
            if (koniecSekcji) *koniecSekcji = koniec;
            return i;
        }
    }
    if (koniecSekcji) *koniecSekcji = koniec;
    return -1;
}

QString PlikIni::czytajTekst(const QString& sekcja, const QString& klucz, const QString& domyslny) const {
    const QStringList linie = wczytajLinie();
    const int i = znajdz(linie, sekcja, klucz, nullptr);
    if (i < 0) return domyslny;
    const QString& l = linie[i];
    return l.mid(l.indexOf('=') + 1).trimmed();
}

int PlikIni::czytajInt(const QString& sekcja, const QString& klucz, int domyslny) const {
    // The empty default does not parse as a number, so a missing key, an empty value and a bad
    // number all end in domyslny.
    const QString t = czytajTekst(sekcja, klucz, QString());
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : domyslny;
}

double PlikIni::czytajDouble(const QString& sekcja, const QString& klucz, double domyslny) const {
    QString t = czytajTekst(sekcja, klucz, QString());
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : domyslny;
}

bool PlikIni::czytajPrzelacznik(const QString& sekcja, const QString& klucz, bool domyslny) const {
    // The default decides only when the key is missing or no number: a value of 2 is off even with
    // domyslny true.
    return czytajInt(sekcja, klucz, domyslny ? 1 : 0) == 1;
}

bool PlikIni::maKlucz(const QString& sekcja, const QString& klucz) const {
    return znajdz(wczytajLinie(), sekcja, klucz, nullptr) >= 0;
}

QStringList PlikIni::klucze(const QString& sekcja) const {
    QStringList wynik;
    bool wSekcji = false;
    for (const QString& surowa : wczytajLinie()) {
        const QString l = surowa.trimmed();
        if (l.startsWith('[')) {
            if (wSekcji) break;
            const int z = l.indexOf(']');
            wSekcji = l.mid(1, z < 0 ? -1 : z - 1).trimmed().compare(sekcja, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int rowna = l.indexOf('=');
        // An "=" at position 0 has no name in front of it, so such a line is left out.
        if (wSekcji && rowna > 0 && !l.startsWith(';')) wynik << l.left(rowna).trimmed();
    }
    return wynik;
}

namespace {
// Handles three cases: the key is there and its line is replaced, the section is there and the
// line goes in at koniec, or neither is and both are added at the end. PlikIni::znajdz comes in as
// a pointer because it is private and this function is not a member.
void ustawWLiniach(QStringList& linie, const QString& sekcja, const QString& klucz, const QString& wartosc,
                   int (*znajdz)(const QStringList&, const QString&, const QString&, int*)) {
    int koniec = -1;
    const int i = znajdz(linie, sekcja, klucz, &koniec);
    const QString nowa = klucz + '=' + wartosc;
    if (i >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling and blanks around "="
        // go.
        linie[i] = nowa;
    } else if (koniec >= 0) {
        linie.insert(koniec, nowa);
    } else {
        // Sets a new section off with one blank line, unless the file is empty or already ends
        // with one.
        if (!linie.isEmpty() && !linie.last().trimmed().isEmpty()) linie << QString();
        linie << '[' + sekcja + ']' << nowa;
    }
}
}  // namespace

bool PlikIni::zapiszTekst(const QString& sekcja, const QString& klucz, const QString& wartosc) {
    QStringList linie = wczytajLinie();
    // Must follow the read above: an unreadable file gives no lines, and saving them would replace
    // its contents with this one key.
    if (!wolnoZapisac()) return false;
    ustawWLiniach(linie, sekcja, klucz, wartosc, &PlikIni::znajdz);
    return zapiszLinie(linie);
}

bool PlikIni::zapiszKlucze(const QString& sekcja, const QList<QPair<QString, QString>>& wartosci) {
    QStringList linie = wczytajLinie();
    if (!wolnoZapisac()) return false;
    // Each key is searched for in the list as the previous one left it: if the section is missing,
    // the first key creates it and the next ones are inserted after that key, in the given order.
    for (const auto& [klucz, wartosc] : wartosci) ustawWLiniach(linie, sekcja, klucz, wartosc, &PlikIni::znajdz);
    return zapiszLinie(linie);
}

bool PlikIni::zapiszInt(const QString& sekcja, const QString& klucz, int wartosc) {
    return zapiszTekst(sekcja, klucz, QString::number(wartosc));
}

bool PlikIni::usunKlucz(const QString& sekcja, const QString& klucz) {
    QStringList linie = wczytajLinie();
    if (!wolnoZapisac()) return false;
    const int i = znajdz(linie, sekcja, klucz, nullptr);
    // Nothing to remove counts as success, and the file is not rewritten.
    if (i < 0) return true;
    linie.removeAt(i);
    return zapiszLinie(linie);
}
