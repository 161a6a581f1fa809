/*
 * Writes the configuration tables to one ini-like text file and puts them back from it. Saving
 * reads the columns of each listed table from the catalogue, turns each row into a numbered
 * section and replaces the file only after everything was read. Restoring parses the file into
 * SekcjeKopii, refuses an unusable one before touching the database, then updates or inserts row
 * by row, one transaction per table. The two directions mirror each other: tekstWartosci with
 * wartoscParametru, TekstCzasu with CzasZTekstu, ZamienKonceLinii with PrzywrocKonceLinii, so a
 * change to one side needs the same change to the other.
 */
#include "kopiakonfiguracji.h"

#include "folderprogramu.h"
#include "haslauzytkownikow.h"
#include "kodowanie.h"
#include "numeracja.h"
#include "polaczeniebazy.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <stdexcept>
#include <sys/stat.h>

// The parsed backup file: sections and keys found without regard to case; the first of a repeated
// key counts.
class SekcjeKopii {
public:
    explicit SekcjeKopii(const QString& tekst) {
        // Points at the section being filled, and is null before the first header and inside a
        // repeated section, whose keys are thereby ignored. It is set anew at each header because
        // adding a section may move the entries of the hash.
        QHash<QString, QString>* biezaca = nullptr;
        for (QString linia : tekst.split(QLatin1Char('\n'))) {
            if (linia.endsWith(QLatin1Char('\r'))) linia.chop(1);
            const QString t = linia.trimmed();
            if (t.startsWith(QLatin1Char('['))) {
                const int z = t.indexOf(QLatin1Char(']'));
                // For [opcje] the bracket is at 6, so five characters from position 1 are taken;
                // without a closing bracket the rest of the line is the name.
                const QString nazwa = t.mid(1, z < 0 ? -1 : z - 1).trimmed().toUpper();
                biezaca = sekcje_.contains(nazwa) ? nullptr : &sekcje_[nazwa];
                continue;
            }
            const int r = linia.indexOf(QLatin1Char('='));
            // Lines without an equals sign, or with nothing before it, are passed over; the UTF-8
            // marker line would be one of them.
            if (!biezaca || r <= 0) continue;
            const QString klucz = linia.left(r).trimmed().toUpper();
            // The value is kept as it stands after the first equals sign, with its spaces and any
            // further equals signs; only the key is trimmed.
            if (!biezaca->contains(klucz)) biezaca->insert(klucz, linia.mid(r + 1));
        }
    }
    bool maSekcje(const QString& s) const { return sekcje_.contains(s.toUpper()); }
    // Tells a key that is absent from one with an empty value, which tekst cannot do with its
    // default of an empty string. The restore of passwords depends on this.
    bool maKlucz(const QString& s, const QString& k) const {
        const auto it = sekcje_.constFind(s.toUpper());
        return it != sekcje_.cend() && it->contains(k.toUpper());
    }
    QString tekst(const QString& s, const QString& k, const QString& domyslny = QString()) const {
        const auto it = sekcje_.constFind(s.toUpper());
        if (it == sekcje_.cend()) return domyslny;
        return it->value(k.toUpper(), domyslny);
    }
    int liczba(const QString& s, const QString& k, int domyslny) const {
        bool ok = false;
        // A missing key and a text that is no whole number both end in the default.
        const int n = tekst(s, k).trimmed().toInt(&ok);
        return ok ? n : domyslny;
    }

private:
    QHash<QString, QHash<QString, QString>> sekcje_;
};

namespace {
const QString opcje = QStringLiteral("opcje");
// The first line of a file that carries its text in UTF-8: a comment, which ini readers pass over.
const QByteArray znacznikUtf8 = QByteArrayLiteral("; UTF-8\r\n");
const QString kolumnaHasla = QStringLiteral("HASLO");

// Makes a quoted SQL identifier; a quote inside the name is doubled, so a"b becomes "a""b" and
// cannot end the identifier early.
QString cudzyslow(const QString& nazwa) {
    QString n = nazwa;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString formatDaty() {
    // Four-digit years, so that a date reads back the same in any century.
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // The test comes first because replacing inside yyyy would double it to eight letters. A
    // format d.M.yy becomes d.M.yyyy.
    if (!f.contains(QStringLiteral("yyyy"))) f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

QString formatCzasu() {
    // The long time without the zone name.
    QString f = QLocale().timeFormat(QLocale::LongFormat);
    // HH:mm:ss tttt becomes HH:mm:ss. TekstCzasu writes with this format and CzasZTekstu reads
    // with it, so both follow the same rule.
    f.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return f.trimmed();
}

// The plain text of a rich-text memo: paragraphs become lines, control words and the header groups
// are dropped.
QString ZwyklyTekstRtf(const QString& rtf) {
    QString wynik;
    int glebokosc = 0;
    int pominGlebokosc = -1;  // depth of a group whose text is not shown
    // Tracks the brace depth and skips from a header word to the brace that closes its group. In
    // {\rtf1{\fonttbl x}a\par} the skip starts at depth 2 and ends with the first closing brace,
    // so the result is the letter a and a line break.
    for (int i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            ++glebokosc;
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (glebokosc == pominGlebokosc) pominGlebokosc = -1;
            --glebokosc;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        const bool pomin = pominGlebokosc >= 0;
        if (c != QLatin1Char('\\')) {
            if (!pomin) wynik += c;
            continue;
        }
        if (i + 1 >= rtf.size()) break;
        const QChar n = rtf[i + 1];
        if (n == QLatin1Char('\\') || n == QLatin1Char('{') || n == QLatin1Char('}')) {
            if (!pomin) wynik += n;
            ++i;
            continue;
        }
        if (n == QLatin1Char('\'')) {
            // Two hex digits name one Windows-1250 byte: \'b9 gives ą. The step of 3 and the
            // loop's own step pass all four characters.
            const QByteArray b = QByteArray::fromHex(rtf.mid(i + 2, 2).toLatin1());
            if (!pomin) wynik += Kodowanie::zCp1250(b);
            i += 3;
            continue;
        }
        if (n == QLatin1Char('*')) {
            // The mark \* opens a group that a reader may ignore, so the whole group is skipped.
            // An outer skip already running keeps its own depth; otherwise it would end too early,
            // at the inner brace.
            if (pominGlebokosc < 0) pominGlebokosc = glebokosc;
            ++i;
            continue;
        }
        // A control word is its letters, an optional signed number and at most one space that
        // belongs to it. In \fs20 abc the word is fs, the number 20, and the text goes on at abc
        // without the space.
        int j = i + 1;
        while (j < rtf.size() && rtf[j].isLetter()) ++j;
        const QString slowo = rtf.mid(i + 1, j - i - 1);
        int k = j;
        if (k < rtf.size() && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit())) {
            ++k;
            while (k < rtf.size() && rtf[k].isDigit()) ++k;
        }
        const QString parametr = rtf.mid(j, k - j);
        if (k < rtf.size() && rtf[k] == QLatin1Char(' ')) ++k;
        // The loop adds one, which lands on the first character after the control word.
        i = k - 1;
        if (slowo.isEmpty()) continue;
        static const QStringList naglowki = {QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
                                             QStringLiteral("stylesheet"), QStringLiteral("info"),
                                             QStringLiteral("pict"), QStringLiteral("generator")};
        if (naglowki.contains(slowo)) {
            if (pominGlebokosc < 0) pominGlebokosc = glebokosc;
        } else if (pomin) {
        } else if (slowo == QLatin1String("par") || slowo == QLatin1String("line")) {
            wynik += QStringLiteral("\r\n");
        } else if (slowo == QLatin1String("tab")) {
            wynik += QLatin1Char('\t');
        } else if (slowo == QLatin1String("u")) {
            // The number may be negative for codes above 32767; the cast wraps it modulo 65536, so
            // -1 becomes 65535.
            wynik += QChar(static_cast<char16_t>(parametr.toInt()));
            if (i + 1 < rtf.size() && rtf[i + 1] != QLatin1Char('\\') && rtf[i + 1] != QLatin1Char('{')) ++i;
        }
    }
    return wynik;
}

// Brings a memo to one form in which each line ends in CR LF. One final break is dropped first, so
// a text already in this form comes out unchanged instead of growing by a line at each save: a,
// LF, b becomes a, CR LF, b, CR LF. An empty memo stays empty.
QString TekstMemo(QString tekst) {
    if (tekst.startsWith(QLatin1String("{\\rtf"))) tekst = ZwyklyTekstRtf(tekst);
    if (tekst.isEmpty()) return tekst;
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (tekst.endsWith(QLatin1Char('\n'))) tekst.chop(1);
    QString wynik;
    for (const QString& linia : tekst.split(QLatin1Char('\n'))) wynik += linia + QStringLiteral("\r\n");
    return wynik;
}

// A password for a new user row without one: no typed password matches it.
QString HasloZablokowane() {
    // The random text is dropped on return and only its hash is handed on.
    QByteArray los(32, Qt::Uninitialized);
    for (char& c : los) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return HaslaUzytkownikow::Skrot(QString::fromLatin1(los.toHex()));
}
}  // namespace

// The number beside each name says how many leading columns, in catalogue order, identify a row.
// The restore builds its look-up from it, so it must agree with the order of the columns in the
// table. The copy written to the file as ile_klucz is not read back.
const QVector<TKopiaKonfiguracji::Tabela>& TKopiaKonfiguracji::ListaTabel() {
    static const QVector<Tabela> lista = {
        {QStringLiteral("CZUJNIKI"), 1},        {QStringLiteral("CENTRALKI"), 1},
        {QStringLiteral("ADRESY_POZIOMY"), 1},  {QStringLiteral("CZUJNIKIWGRUPIE"), 2},
        {QStringLiteral("DOKUMENTY"), 2},       {QStringLiteral("DOKUMENTY_NRROK"), 2},
        {QStringLiteral("GRUPY_CZUJNIKOW"), 1}, {QStringLiteral("KONFIGURACJA"), 1},
        {QStringLiteral("POZIOMY_ALARMOW"), 1}, {QStringLiteral("UZYTKOWNICY"), 1},
        {QStringLiteral("WYDRUKI"), 1},
    };
    return lista;
}

QString TKopiaKonfiguracji::SciezkaPliku() {
    return FolderProgramu::plik(QStringLiteral("data/lastGoodConfiguration.txt"));
}

TKopiaKonfiguracji::TKopiaKonfiguracji(PolaczenieBazy& baza) : baza_(baza) {}

QString TKopiaKonfiguracji::ZamienKonceLinii(const QString& tekst) {
    QString wynik;
    wynik.reserve(tekst.size());
    for (int i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c == QLatin1Char('\r')) {
            // CR LF is taken as one break, so it gives one ## and not two. Without the replacement
            // a value with several lines would be cut at the first one, since the parser works
            // line by line.
            if (i + 1 < tekst.size() && tekst[i + 1] == QLatin1Char('\n')) ++i;
            wynik += QStringLiteral("##");
        } else if (c == QLatin1Char('\n')) {
            wynik += QStringLiteral("##");
        } else {
            wynik += c;
        }
    }
    return wynik;
}

QString TKopiaKonfiguracji::PrzywrocKonceLinii(const QString& tekst) {
    QString wynik = tekst;
    wynik.replace(QStringLiteral("##"), QStringLiteral("\r\n"));
    return wynik;
}

QString TKopiaKonfiguracji::TekstLiczby(double x) {
    QLocale l;
    // LiczbaZTekstu can read a decimal comma but no group separators, so they are left out: 1234.5
    // is written as 1234,5 in a locale with a comma, never as 1 234,5.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(x, 'f', QLocale::FloatingPointShortest);
}

QString TKopiaKonfiguracji::TekstCzasu(const QDateTime& chwila) {
    QLocale l;
    const QString data = l.toString(chwila.date(), formatDaty());
    // Midnight is written as the date alone; CzasZTekstu reads such a text in its second attempt
    // and gives the start of that day.
    if (chwila.time() == QTime(0, 0)) return data;
    return data + QLatin1Char(' ') + l.toString(chwila.time(), formatCzasu());
}

// Accepts a comma or a point as the decimal sign whatever the locale, so 12,5 and 12.5 both give
// 12.5. Text that is no number gives 0, and ok, which may be null, tells the two cases apart.
double TKopiaKonfiguracji::LiczbaZTekstu(const QString& tekst, bool* ok) {
    QString t = tekst.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool dobra = false;
    const double x = QLocale::c().toDouble(t, &dobra);
    if (ok) *ok = dobra;
    return dobra ? x : 0;
}

QDateTime TKopiaKonfiguracji::CzasZTekstu(const QString& tekst) {
    const QString t = tekst.trimmed();
    if (t.isEmpty()) return {};
    QLocale l;
    // Tries the locale's date with time, then the date alone, then ISO. The first two depend on
    // the locale of the running program, so a file written under another one may be read only by
    // the last or not at all; the result is then invalid.
    QDateTime c = l.toDateTime(t, formatDaty() + QLatin1Char(' ') + formatCzasu());
    if (c.isValid()) return c;
    const QDate d = l.toDate(t, formatDaty());
    if (d.isValid()) return d.startOfDay();
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

// Reads the columns from the catalogue in field order. ZapiszKonfiguracje pairs them by position
// with the fields of a select *, and przywrocTabele takes the first ones as the key, so the order
// by must stay. An unknown table gives an empty list, which both callers turn into an exception.
// The trim removes the blanks that pad catalogue names.
QVector<TKopiaKonfiguracji::Kolumna> TKopiaKonfiguracji::kolumny(const QString& tabela) {
    QVector<Kolumna> wynik;
    // Reads run on transactions of their own: the connection's shared browse transaction may carry
    // the open cursors of other windows.
    TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
    ZapytanieBazy q(odczyt,
                    QStringLiteral("select trim(rf.rdb$field_name) as kolumna, f.rdb$field_type as typ, "
                                   "coalesce(f.rdb$field_scale, 0) as skala, coalesce(f.rdb$field_sub_type, 0) as podtyp "
                                   "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                   "where rf.rdb$relation_name = :tabela order by rf.rdb$field_position"));
    q.ustawParametr(QStringLiteral("tabela"), tabela);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        const int typ = q.pole(QStringLiteral("typ")).toInt();
        const int skala = q.pole(QStringLiteral("skala")).toInt();
        // Types not matched below stay Tekst. A negative scale marks a whole-number type that
        // holds decimals, so such a column goes to Liczba and not to Calkowita, where its fraction
        // would be lost.
        Typ t = Typ::Tekst;
        if (typ == 8 && skala == 0)
            t = Typ::Calkowita;
        else if (((typ == 7 || typ == 8 || typ == 16) && skala < 0) || typ == 10 || typ == 11 || typ == 27)
            t = Typ::Liczba;
        else if (typ == 35 || typ == 12)
            t = Typ::Czas;
        else if (typ == 261 && q.pole(QStringLiteral("podtyp")).toInt() == 1)
            t = Typ::Memo;
        wynik.push_back({q.pole(QStringLiteral("kolumna")).toString(), t});
    }
    q.zamknij();
    odczyt.commit();
    return wynik;
}

QString TKopiaKonfiguracji::tekstWartosci(const Kolumna& k, const QVariant& v) const {
    QString t;
    if (!v.isNull()) {
        switch (k.typ) {
        case Typ::Calkowita: t = QString::number(v.toLongLong()); break;
        case Typ::Liczba: t = TekstLiczby(v.toDouble()); break;
        case Typ::Czas: t = TekstCzasu(v.toDateTime()); break;
        case Typ::Memo: t = TekstMemo(v.toString()); break;
        case Typ::Tekst: t = v.toString(); break;
        }
    }
    // A hash is written as it is; any other value of the HASLO column is encoded first.
    // przywrocTabele makes the same test to know which values to decode, so the two must change
    // together.
    if (k.nazwa == kolumnaHasla && !HaslaUzytkownikow::JestSkrotem(t)) t = ZakodujHaslo(t);
    return ZamienKonceLinii(t);
}

// An empty or unreadable text never becomes NULL here: it gives 0 for numbers and 30 December
// 1899, midnight, for a time. Text and memo values pass through unchanged.
QVariant TKopiaKonfiguracji::wartoscParametru(const Kolumna& k, const QString& tekst) const {
    switch (k.typ) {
    case Typ::Calkowita: {
        bool ok = false;
        const int n = tekst.trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    case Typ::Liczba: return LiczbaZTekstu(tekst, nullptr);
    case Typ::Czas: {
        const QDateTime c = CzasZTekstu(tekst);
        return c.isValid() ? c : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    }
    case Typ::Memo:
    case Typ::Tekst: break;
    }
    return tekst;
}

void TKopiaKonfiguracji::ZapiszKonfiguracje() {
    QString tekst;
    QStringList linieOpcji;
    int tabele = 0;
    TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
    for (const Tabela& t : ListaTabel()) {
        const QVector<Kolumna> k = kolumny(t.nazwa);
        if (k.isEmpty()) throw std::runtime_error(("no table " + t.nazwa).toStdString());
        int ilosc = 0;
        {
            ZapytanieBazy licz(odczyt, QStringLiteral("select count(*) as ile from ") + cudzyslow(t.nazwa));
            licz.otworz();
            // The count serves only the progress display; the file gets r, the number of rows
            // really read.
            ilosc = licz.pole(0).toInt();
        }
        ZapytanieBazy q(odczyt, QStringLiteral("select * from ") + cudzyslow(t.nazwa));
        int r = 0;
        for (q.otworz(); !q.eof(); q.nastepny()) {
            ++r;
            // Sections are numbered from 1 in each table, as CZUJNIKI1, CZUJNIKI2; przywrocTabele
            // rebuilds the same names from the table name and the counter.
            tekst += QLatin1Char('[') + t.nazwa.toUpper() + QString::number(r) + QStringLiteral("]\r\n");
            for (int j = 0; j < k.size() && j < q.liczbaPol(); ++j)
                tekst += k[j].nazwa + QLatin1Char('=') + tekstWartosci(k[j], q.pole(j)) + QStringLiteral("\r\n");
            // The total is raised to the row number when more rows arrive than were counted, so
            // progress never passes its end.
            if (postep) postep(t.nazwa, r, std::max(r, ilosc));
        }
        q.zamknij();
        ++tabele;
        linieOpcji << QStringLiteral("NAZWA%1=%2").arg(tabele).arg(t.nazwa)
                   << QStringLiteral("ilosc%1=%2").arg(tabele).arg(r)
                   << QStringLiteral("ile_klucz%1=%2").arg(tabele).arg(t.klucze);
    }
    // The list of tables stands first in the file but is put together last, because its row counts
    // are known only after the rows were read.
    QString calosc = QStringLiteral("[opcje]\r\nileTabel=") + QString::number(tabele) + QStringLiteral("\r\n");
    for (const QString& l : linieOpcji) calosc += l + QStringLiteral("\r\n");
    calosc += tekst;

    const QString sciezka = SciezkaPliku();
    QDir().mkpath(QFileInfo(sciezka).path());
    // Windows-1250 as ever while it holds every character; otherwise UTF-8 behind its marker, so that
    // no character of the database is lost.
    const QByteArray bajty =
        Kodowanie::mozliwyWCp1250(calosc) ? Kodowanie::naCp1250(calosc) : znacznikUtf8 + calosc.toUtf8();
    // Asked before the write, so that the message speaks of a kept earlier copy only when there
    // was one.
    const bool bylaKopia = QFileInfo::exists(sciezka);
    QString powod;
    // The backup holds the mail password and the password hashes: the owner's only.
    if (!ZapisCalegoPliku::zapisz(sciezka, bajty, &powod, S_IRUSR | S_IWUSR)) {
        QString tekst = QStringLiteral("Nie udało się zapisać kopii konfiguracji do pliku %1: %2")
                            .arg(QDir::toNativeSeparators(sciezka), powod);
        if (bylaKopia) tekst += QStringLiteral("\r\nPoprzednia kopia konfiguracji została zachowana.");
        throw std::runtime_error(tekst.toStdString());
    }
}

namespace {
// The message says that nothing was restored, so this may be called only while no table has been
// changed yet.
[[noreturn]] void odmowPrzywrocenia(const QString& powod) {
    throw std::runtime_error(QStringLiteral("Nie przywrócono konfiguracji: %1").arg(powod).toStdString());
}
}  // namespace

QStringList TKopiaKonfiguracji::PrzywrocKonfiguracje() {
    QStringList nieudane;
    const QString sciezka = QDir::toNativeSeparators(SciezkaPliku());
    QFile f(SciezkaPliku());
    if (!f.open(QIODevice::ReadOnly))
        odmowPrzywrocenia(QStringLiteral("nie można odczytać pliku %1: %2").arg(sciezka, f.errorString()));
    const QByteArray bajty = f.readAll();
    // readAll returns what it got up to an error, so a partly read file is told from a whole one
    // only by this check.
    if (f.error() != QFileDevice::NoError)
        odmowPrzywrocenia(QStringLiteral("nie można odczytać pliku %1: %2").arg(sciezka, f.errorString()));
    f.close();
    if (bajty.trimmed().isEmpty()) odmowPrzywrocenia(QStringLiteral("plik %1 jest pusty").arg(sciezka));
    const SekcjeKopii plik(bajty.startsWith(znacznikUtf8) ? QString::fromUtf8(bajty.mid(znacznikUtf8.size()))
                                                          : Kodowanie::zPliku(bajty));
    // Without its list of tables the file is not a backup: nothing is touched.
    const int ile = plik.liczba(opcje, QStringLiteral("ileTabel"), 0);
    if (ile < 1) odmowPrzywrocenia(QStringLiteral("plik %1 jest uszkodzony (brak listy tabel)").arg(sciezka));
    // Called after the checks of the file, so a refused file does not set off the preparations.
    // From here on errors of single tables are collected in the result and no longer stop the
    // restore.
    if (przedPrzywroceniem) przedPrzywroceniem();
    for (int i = 1; i <= ile; ++i) {
        const QString nazwa = plik.tekst(opcje, QStringLiteral("NAZWA%1").arg(i)).trimmed();
        // A missing or unreadable count is 0, and the table is then left as it is.
        const int ilosc = plik.liczba(opcje, QStringLiteral("ilosc%1").arg(i), 0);
        // Only the tables of the list, with their own key columns.
        const Tabela* znana = nullptr;
        for (const Tabela& t : ListaTabel())
            if (t.nazwa.compare(nazwa, Qt::CaseInsensitive) == 0) znana = &t;
        if (!znana) {
            // A name outside the list is reported back and never reaches an SQL text.
            nieudane << nazwa;
            continue;
        }
        try {
            przywrocTabele(znana->nazwa, ilosc, znana->klucze, plik);
        } catch (const std::exception&) {
            nieudane << znana->nazwa;
        }
    }
    // The restored rows carry their numbers: a sensor, controller, user or group added later takes one
    // above them.
    UstawNumeryPonadNajwieksze(baza_);
    if (poPrzywroceniu) poPrzywroceniu();
    return nieudane;
}

// Restores one table in a single transaction, looking up each row by its key and then updating or
// inserting it. Rows of the database that the file does not have are not deleted. An error in any
// row undoes the whole table and goes on to the caller, which notes the table's name and continues
// with the next.
void TKopiaKonfiguracji::przywrocTabele(const QString& tabela, int ilosc, int klucze, const SekcjeKopii& plik) {
    const QVector<Kolumna> k = kolumny(tabela);
    if (k.isEmpty() || k.size() < klucze) throw std::runtime_error("no such table");
    QStringList nazwy, parametry, ustawienia, warunki;
    for (int j = 0; j < k.size(); ++j) {
        const QString p = QStringLiteral(":PAR%1").arg(j);
        nazwy << cudzyslow(k[j].nazwa);
        parametry << p;
        ustawienia << cudzyslow(k[j].nazwa) + QStringLiteral(" = ") + p;
        // With klucze 2 the condition is built from columns 0 and 1 with :PAR0 and :PAR1. The
        // update uses these names in both its set and its where part, so one loop can bind the
        // parameters of either statement.
        if (j < klucze) warunki << cudzyslow(k[j].nazwa) + QStringLiteral(" = ") + p;
    }
    const QString t = cudzyslow(tabela);
    TransakcjaBazy tr(baza_, TransakcjaBazy::Rodzaj::Edycja);
    ZapytanieBazy wstaw(tr, QStringLiteral("insert into ") + t + QStringLiteral(" (") + nazwy.join(',') +
                                QStringLiteral(") values (") + parametry.join(',') + ')');
    ZapytanieBazy zmien(tr, QStringLiteral("update ") + t + QStringLiteral(" set ") + ustawienia.join(',') +
                                QStringLiteral(" where ") + warunki.join(QStringLiteral(" and ")));
    ZapytanieBazy szukaj(tr, QStringLiteral("select * from ") + t + QStringLiteral(" where ") +
                                 warunki.join(QStringLiteral(" and ")));
    try {
        tr.start();
        for (int r = 1; r <= ilosc; ++r) {
            if (postep) postep(tabela, r, ilosc);
            const QString sekcja = tabela + QString::number(r);
            // A count above the sections present: the missing rows are skipped.
            if (!plik.maSekcje(sekcja)) continue;
            // Undoes the steps of tekstWartosci in reverse order: line ends first, then the
            // encoding of a password, then the conversion to the column's type.
            auto wartosc = [&](int j) {
                QString w = PrzywrocKonceLinii(plik.tekst(sekcja, k[j].nazwa));
                if (k[j].nazwa == kolumnaHasla && !HaslaUzytkownikow::JestSkrotem(w)) w = OdkodujHaslo(w);
                return wartoscParametru(k[j], w);
            };
            for (int j = 0; j < klucze; ++j) szukaj.ustawParametr(QStringLiteral("PAR%1").arg(j), wartosc(j));
            szukaj.otworz();
            const bool jest = !szukaj.eof();
            QVariant zapisaneHaslo;
            // The present password has to be taken before the cursor closes; it is needed when the
            // file has no HASLO key for this row.
            for (int j = 0; j < k.size(); ++j)
                if (jest && k[j].nazwa == kolumnaHasla) zapisaneHaslo = szukaj.pole(j);
            szukaj.zamknij();
            ZapytanieBazy& q = jest ? zmien : wstaw;
            for (int j = 0; j < k.size(); ++j) {
                QVariant v;
                // A file without the key leaves an existing user's password alone and gives a new
                // row one that cannot be typed. An empty value is a different case: the key is
                // there, so the value from the file is used.
                if (k[j].nazwa == kolumnaHasla && !plik.maKlucz(sekcja, k[j].nazwa))
                    v = jest ? zapisaneHaslo : QVariant(HasloZablokowane());
                else
                    v = wartosc(j);
                q.ustawParametr(QStringLiteral("PAR%1").arg(j), v);
            }
            q.wykonaj();
        }
        tr.commit();
    } catch (...) {
        tr.wycofajPoBledzie();
        throw;
    }
}
