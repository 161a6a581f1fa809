// The monitoring program. For now it starts the communication object with its settings and shows
// an empty main window; the start-up stages, data modules and desktop grow into it.

#include "blokstartowy.h"
#include "folderprogramu.h"
#include "komunikacja.h"
#include "plikini.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QStringList argumenty;
    for (int i = 0; i < argc; ++i) argumenty << QString::fromLocal8Bit(argv[i]);
    UstawPrzelacznikiStartu(argumenty);
    JedynaInstancja instancja;
    if (instancja.zajeta()) return 0;
    QApplication app(argc, argv);
    SladStartu(QStringLiteral("create FMAIN"));

    QDir().mkpath(FolderProgramu::plik(QStringLiteral("data")));
    SladStartu(QStringLiteral("create KOMUNIKACJA"));
    TFkomunikacja komunikacja;
    WczytajUstawieniaProtokolu(PlikIni(QStringLiteral("ustawienia.ini")));
    komunikacja.UstawParametry();

    QMainWindow okno;
    okno.setWindowTitle(QStringLiteral("pavonaSOFT"));
    okno.setCentralWidget(new QLabel(FolderProgramu::sciezka()));
    okno.resize(800, 600);
    okno.show();
    const int wynik = app.exec();
    komunikacja.KoniecPracy = true;
    return wynik;
}
