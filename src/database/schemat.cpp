/*
 * Builds new database files from the SQL scripts compiled into the program. For each missing file,
 * utworzBrakujaceBazy opens a fresh connection and hands it to utworzBaze, which creates the
 * database first and then runs the pieces cut by podzielSkrypt in script order. No state is kept
 * between calls. An exception passes up through the helpers, and only utworzBrakujaceBazy catches
 * it, to remove the unfinished file before throwing on.
 */
#include "schemat.h"

#include "folderprogramu.h"
#include "polaczeniebazy.h"
#include "skryptybazy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Schemat {
QString skryptBazyGlownej() { return QString::fromUtf8(SkryptyBazy::schemat); }
QString skryptRejestru() { return QString::fromUtf8(SkryptyBazy::datalog); }

QStringList podzielSkrypt(const QString& skrypt) {
    QStringList wynik;
    QString biezacy;
    bool tresc = false;  // the piece holds more than blanks and comments
    const int n = skrypt.size();
    for (int i = 0; i < n;) {
        const QChar c = skrypt[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (skrypt[j] == c) {
                    // A doubled quote is part of the text, so 'a'';b' stays one literal and its
                    // semicolon splits nothing.
                    if (j + 1 < n && skrypt[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j reaches n, mid() stops at the end of the script and the loop
            // ends.
            biezacy += skrypt.mid(i, j - i + 1);
            tresc = true;
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && skrypt[i + 1] == QLatin1Char('-')) {
            int j = skrypt.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            // Stops on the newline, not past it: copied as a blank, it keeps the words of the two
            // lines apart.
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && skrypt[i + 1] == QLatin1Char('*')) {
            const int j = skrypt.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (c == QLatin1Char(';')) {
            if (tresc) wynik << biezacy.trimmed();
            biezacy.clear();
            tresc = false;
            ++i;
        } else {
            biezacy += c;
            if (!c.isSpace()) tresc = true;
            ++i;
        }
    }
    if (tresc) wynik << biezacy.trimmed();
    return wynik;
}

void wykonajSkrypt(PolaczenieBazy& baza, const QString& skrypt) {
    for (const QString& polecenie : podzielSkrypt(skrypt)) baza.wykonajBezposrednio(polecenie);
}

void utworzBaze(PolaczenieBazy& baza, const QString& polaczenie, const QString& skrypt) {
    baza.utworzBaze(polaczenie);
    wykonajSkrypt(baza, skrypt);
}

QStringList utworzBrakujaceBazy(const QString& folder) {
    const QString f = folder.isEmpty() ? FolderProgramu::sciezka() : folder;
    QDir().mkpath(f);
    QStringList utworzone;
    const struct {
        const char* nazwa;
        QString skrypt;
    } bazy[] = {{NazwaBazyGlownej, skryptBazyGlownej()}, {NazwaRejestru, skryptRejestru()}};
    for (const auto& b : bazy) {
        const QString sciezka = QDir(f).absoluteFilePath(QLatin1String(b.nazwa));
        // Only existence is checked, so a rerun after a failure on the second file keeps the
        // finished first one.
        if (QFileInfo::exists(sciezka)) continue;
        PolaczenieBazy baza;
        try {
            utworzBaze(baza, QStringLiteral("embedded:") + sciezka, b.skrypt);
        } catch (...) {
            // A half-made file would pass for a database at the next start.
            baza.zamknij();
            QFile::remove(sciezka);
            throw;
        }
        baza.zamknij();
        utworzone << sciezka;
    }
    return utworzone;
}
}  // namespace Schemat
