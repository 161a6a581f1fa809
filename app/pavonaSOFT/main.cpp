// The monitoring program. For now it starts the communication object with its settings and shows
// an empty main window; the start-up stages, data modules and desktop grow into it.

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
    QApplication app(argc, argv);
    const QStringList argumenty = app.arguments();
    const QString pierwszy = argumenty.size() > 1 ? argumenty[1].trimmed().toUpper() : QString();
    Wspolne::LogRamek = pierwszy == QLatin1String("/D");
    Wspolne::LogStartu = pierwszy == QLatin1String("/K");

    QDir().mkpath(FolderProgramu::plik(QStringLiteral("data")));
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
