#include "kluczstron.h"

#include "folderprogramu.h"

#include <QFile>
#include <QSaveFile>

namespace {
QString PlikDanychStron(const QString& nazwa) { return FolderProgramu::plik(QStringLiteral("data/") + nazwa); }

QString Opis(const QString& stary, const QString& nowy, const QString& co) {
    return QStringLiteral("data/%1 -> data/%2: %3").arg(stary, nowy, co);
}

// The old data page file in front of the new one, through a temporary file, so that a failure
// leaves both as they were.
bool Scal(const QString& stary, const QString& nowy) {
    QFile s(stary), n(nowy);
    if (!s.open(QIODevice::ReadOnly) || !n.open(QIODevice::ReadOnly)) return false;
    QByteArray tresc = s.readAll();
    if (!tresc.isEmpty() && !tresc.endsWith('\n')) tresc += "\r\n";
    tresc += n.readAll();
    s.close();
    n.close();
    QSaveFile w(nowy);
    if (!w.open(QIODevice::WriteOnly) || w.write(tresc) != tresc.size() || !w.commit()) return false;
    return QFile::remove(stary);
}
}  // namespace

QStringList PrzeniesPlikiStron(int pozycja, qint64 klucz) {
    QStringList wynik;
    if (klucz == pozycja) return wynik;
    const struct {
        QString stary, nowy;
        bool dopisywany;
    } pliki[] = {{PlikStronDanych(pozycja), PlikStronDanych(klucz), true},
                 {PlikStronyFlash(pozycja), PlikStronyFlash(klucz), false},
                 {PlikProcesow(pozycja), PlikProcesow(klucz), false}};
    for (const auto& p : pliki) {
        const QString stary = PlikDanychStron(p.stary), nowy = PlikDanychStron(p.nowy);
        if (!QFile::exists(stary)) continue;
        if (!QFile::exists(nowy)) {
            wynik << Opis(p.stary, p.nowy, QFile::rename(stary, nowy) ? QStringLiteral("przeniesiony")
                                                                      : QStringLiteral("nie przeniesiony"));
        } else if (p.dopisywany) {
            wynik << Opis(p.stary, p.nowy, Scal(stary, nowy) ? QStringLiteral("dołączony na początku")
                                                             : QStringLiteral("nie dołączony"));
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
