#include "plikini.h"

#include "folderprogramu.h"
#include "kodowanie.h"
#include "zapiscalegopliku.h"

#include <QFile>
#include <sys/stat.h>

PlikIni::PlikIni(const QString& nazwaPliku) : sciezka_(FolderProgramu::plik(nazwaPliku)) {}

QStringList PlikIni::wczytajLinie() const {
    // The reader asks for many keys in a row: the decoded lines are kept while the file stays the
    // same (same inode, size and modification time; a replacing write makes a new inode).
    struct stat st {};
    if (::stat(QFile::encodeName(sciezka_).constData(), &st) != 0) {
        wersja_ = {};
        linie_.clear();
        return {};
    }
    const Wersja w{static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                   static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    if (w == wersja_) return linie_;
    QFile f(sciezka_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString tekst = Kodowanie::zPliku(f.readAll());
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linie = tekst.split('\n');
    if (!linie.isEmpty() && linie.last().isEmpty()) linie.removeLast();
    wersja_ = w;
    linie_ = linie;
    return linie;
}

bool PlikIni::zapiszLinie(const QStringList& linie) const {
    bladZapisu_.clear();
    QString tekst = linie.join(QStringLiteral("\r\n"));
    tekst += QStringLiteral("\r\n");
    return ZapisCalegoPliku::zapisz(sciezka_, Kodowanie::naCp1250(tekst), &bladZapisu_);
}

int PlikIni::znajdz(const QStringList& linie, const QString& sekcja, const QString& klucz,
                    int* koniecSekcji) {
    bool wSekcji = false;
    int koniec = -1;
    for (int i = 0; i < linie.size(); ++i) {
        const QString l = linie[i].trimmed();
        if (l.startsWith('[')) {
            const int z = l.indexOf(']');
            const QString nazwa = l.mid(1, z < 0 ? -1 : z - 1).trimmed();
            if (wSekcji) break;  // only the first section of that name counts
            wSekcji = nazwa.compare(sekcja, Qt::CaseInsensitive) == 0;
            if (wSekcji) koniec = i + 1;
            continue;
        }
        if (!wSekcji) continue;
        if (!l.isEmpty()) koniec = i + 1;
        if (l.startsWith(';') || l.startsWith('#')) continue;
        const int rowna = l.indexOf('=');
        if (rowna < 0) continue;
        if (l.left(rowna).trimmed().compare(klucz, Qt::CaseInsensitive) == 0) {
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
        if (wSekcji && rowna > 0 && !l.startsWith(';')) wynik << l.left(rowna).trimmed();
    }
    return wynik;
}

namespace {
void ustawWLiniach(QStringList& linie, const QString& sekcja, const QString& klucz, const QString& wartosc,
                   int (*znajdz)(const QStringList&, const QString&, const QString&, int*)) {
    int koniec = -1;
    const int i = znajdz(linie, sekcja, klucz, &koniec);
    const QString nowa = klucz + '=' + wartosc;
    if (i >= 0) {
        linie[i] = nowa;
    } else if (koniec >= 0) {
        linie.insert(koniec, nowa);
    } else {
        if (!linie.isEmpty() && !linie.last().trimmed().isEmpty()) linie << QString();
        linie << '[' + sekcja + ']' << nowa;
    }
}
}  // namespace

bool PlikIni::zapiszTekst(const QString& sekcja, const QString& klucz, const QString& wartosc) {
    QStringList linie = wczytajLinie();
    ustawWLiniach(linie, sekcja, klucz, wartosc, &PlikIni::znajdz);
    return zapiszLinie(linie);
}

bool PlikIni::zapiszKlucze(const QString& sekcja, const QList<QPair<QString, QString>>& wartosci) {
    QStringList linie = wczytajLinie();
    for (const auto& [klucz, wartosc] : wartosci) ustawWLiniach(linie, sekcja, klucz, wartosc, &PlikIni::znajdz);
    return zapiszLinie(linie);
}

bool PlikIni::zapiszInt(const QString& sekcja, const QString& klucz, int wartosc) {
    return zapiszTekst(sekcja, klucz, QString::number(wartosc));
}

bool PlikIni::usunKlucz(const QString& sekcja, const QString& klucz) {
    QStringList linie = wczytajLinie();
    const int i = znajdz(linie, sekcja, klucz, nullptr);
    if (i < 0) return true;
    linie.removeAt(i);
    return zapiszLinie(linie);
}
