/*
 * Moves the page files of a sensor in the folder "data" from names built on its position to names
 * built on its page key, and removes the files of a key. PrzeniesPlikiStron goes through a table
 * of three name pairs and picks a rename, a merge or a removal for each old file it finds. Scal
 * does the merge; success and failure alike come back as text, which Opis puts into the line for
 * the log.
 */
#include "kluczstron.h"

#include "folderprogramu.h"
#include "zapiscalegopliku.h"

#include <QFile>

namespace {
QString PlikDanychStron(const QString& nazwa) { return FolderProgramu::plik(QStringLiteral("data/") + nazwa); }

QString Opis(const QString& stary, const QString& nowy, const QString& co) {
    return QStringLiteral("data/%1 -> data/%2: %3").arg(stary, nowy, co);
}

// The old data page file in front of the new one, through a temporary file, so that a failure
// leaves both as they were: the old file goes only once the merged one is whole.
// Returns what was done, with the reason of a failure.
QString Scal(const QString& stary, const QString& nowy) {
    const QString nieDolaczony = QStringLiteral("nie dołączony: ");
    QFile s(stary), n(nowy);
    if (!s.open(QIODevice::ReadOnly)) return nieDolaczony + s.errorString();
    if (!n.open(QIODevice::ReadOnly)) return nieDolaczony + n.errorString();
    QByteArray tresc = s.readAll();
    // An old file cut off without its line end would run into the first new line: "a" before "b"
    // must give "a\r\nb". An empty old file adds no blank line.
    if (!tresc.isEmpty() && !tresc.endsWith('\n')) tresc += "\r\n";
    tresc += n.readAll();
    s.close();
    n.close();
    QString powod;
    if (!ZapisCalegoPliku::zapisz(nowy, tresc, &powod)) return nieDolaczony + powod;
    if (!s.remove()) return QStringLiteral("dołączony na początku, nie usunięty: ") + s.errorString();
    return QStringLiteral("dołączony na początku");
}
}  // namespace

QStringList PrzeniesPlikiStron(int pozycja, qint64 klucz) {
    QStringList wynik;
    // With controller number 0 a sensor key equals the position (0 * 1000000 + 5 = 5): both names
    // are then one file, and the branches below would take it for an old copy and delete it.
    if (klucz == pozycja) return wynik;
    const struct {
        QString stary, nowy;
        bool dopisywany;
    } pliki[] = {{PlikStronDanych(pozycja), PlikStronDanych(klucz), true},
                 {PlikStronyFlash(pozycja), PlikStronyFlash(klucz), false},
                 {PlikProcesow(pozycja), PlikProcesow(klucz), false}};
    for (const auto& p : pliki) {
        const QString stary = PlikDanychStron(p.stary), nowy = PlikDanychStron(p.nowy);
        // No old file gives no line, so a call after everything has moved returns an empty list.
        if (!QFile::exists(stary)) continue;
        if (!QFile::exists(nowy)) {
            wynik << Opis(p.stary, p.nowy, QFile::rename(stary, nowy) ? QStringLiteral("przeniesiony")
                                                                      : QStringLiteral("nie przeniesiony"));
        } else if (p.dopisywany) {
            wynik << Opis(p.stary, p.nowy, Scal(stary, nowy));
        } else {
            wynik << Opis(p.stary, p.nowy, QFile::remove(stary) ? QStringLiteral("usunięty, nowszy zostaje")
                                                                : QStringLiteral("nie usunięty"));
        }
    }
    return wynik;
}

void UsunPlikiStron(qint64 klucz) {
    for (const QString& nazwa : {PlikStronDanych(klucz), PlikStronyFlash(klucz), PlikProcesow(klucz)})
        QFile::remove(PlikDanychStron(nazwa));
}
