/*
 * Installs the calls that open the controller windows: two in the main window's hook table, one on
 * the scheduler object, one for the SMS notification window and one on a menu action.
 * PodlaczCentralke needs both objects to exist already.
 */
#include "centralka.h"

#include "dostepurzadzen.h"
#include "fmain.h"
#include "gsmcentralki2.h"
#include "konfcentralka.h"
#include "listacentralek.h"
#include "oknainnychczesci.h"
#include "przepytywanieokna.h"
#include "roznicaczasu.h"
#include "uslugipowiadomien.h"

#include <QAction>

void PodlaczCentralke(TFMain& okno, PrzepytywanieOkna& przepytywanie) {
    TFMain* o = &okno;
    // The main window holds polling around the list itself.
    OknaInnychCzesci::PokazListeCentralek = [] { PokazListeCentralek(); };
    // The main window holds polling around the chooser and the downloads it opens.
    OknaInnychCzesci::PokazWyborCentralkiKablowej = [] { PokazWyborCentralkiKablowej(); };
    przepytywanie.pokazRozniceCzasu = [](int nr, int typ, int adres, TParamTrans t, const QDateTime& czas) {
        PokazRozniceCzasu(nr, typ, adres, t, czas);
    };
    UslugiPowiadomien::PokazPowiadomieniaSMSBezposrednio = [](int nr, const QByteArray& odp, TParamTrans& t, bool plus,
                                                              uint8_t adres) {
        PokazPowiadomieniaSMSBezposrednio(nr, odp, t, plus, adres);
    };
    // The action may be absent, and then nothing is connected. With okno as context, Qt drops the
    // connection when the window is destroyed, so o is not used afterwards.
    if (QAction* nowa = okno.akcja(QStringLiteral("Nowa centralka")))
        QObject::connect(nowa, &QAction::triggered, &okno, [o] {
            // w lives to the end of the handler, so it also spans the two calls after the dialog.
            WstrzymaniePrzepytywania w;
            PokazKonfiguracjeCentralki(-1, static_cast<uint8_t>(o->TrybPracy.load()));
            o->UstawAktywnosc();
            o->SprawdzSystemKablowy();
        });
}
