#pragma once
// The setting every database benchmark starts from: the number of runs (first argument), the program
// folder (second argument, a temporary one when none is given) and a fresh main database in it.

#include "folderprogramu.h"
#include "korzenfirebird.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

struct BazaBenchmarku {
    BazaBenchmarku(const QStringList& argumenty, int domyslniePrzebiegi, const QString& nazwaPliku)
        : przebiegi(argumenty.size() > 1 ? argumenty[1].toInt() : domyslniePrzebiegi),
          folder(argumenty.size() > 2 && !argumenty[2].isEmpty() ? argumenty[2] : tymczasowy.path()),
          plik(QDir(folder).absoluteFilePath(nazwaPliku)) {
        FolderProgramu::ustaw(folder);
        KorzenFirebird::przygotuj();
        QFile::remove(plik);
    }
    // Creates the database at the current schema and opens it on `b`.
    void utworz(PolaczenieBazy& b) const {
        Schemat::utworzBaze(b, "embedded:" + plik, Schemat::skryptBazyGlownej());
        SprawdzPoprawnoscBazy(b);
    }

    QTemporaryDir tymczasowy;  // declared first: the folder below may be its path
    const int przebiegi;
    const QString folder;
    const QString plik;
};
