#pragma once
// Windows that the controller window and the controller list open but that are built elsewhere:
// each shows that it is not available and changes nothing.

#include "ramkaurzadzenia.h"
#include "rekordy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One node of a radio network as the controller window reads it for the scheme.
struct WezelCzujnikaR {
    int nr_czujnika = 0;
    bool czujnik = true;  // false: a repeater
    int przodek = 0;
    int zasieg = 0;
    int bateria = 0;
};

namespace Zastepcze {
int PokazWyszukiwanie(QStringList& lista, int& typCzujnika, int trybSzukania, int port, int gora, int nrCentralki,
                      int NowaKablowa);
void PokazOczekiwanie();
void PokazUstawieniaSieciowe(eth_config_t obraz, int adres, TParamTrans t);
void PokazStatusKabla(const QByteArray& odpowiedz);
bool PokazSetupRadia(TSetupRadio& setup, int adres, TParamTrans trans);
void PokazAlarmyWCentralce(const QByteArray& tekst, int nrCentralki, bool ukladVJ);
void PokazUstawieniaRNQ(int adres, int predkosc, int portRS, bool bezCzytania, int nrCentralki);
void PokazZadaneFerox(const QByteArray& blok, TParamTrans trans, int adres);
void PokazSterowanieReczne(int adres, int nr_seryjny, TParamTrans trans);
bool PokazUstawieniaGSMKlempos(const QByteArray& blok, int adres, TParamTrans trans, bool vj);
void PokazSchematPolaczen(const QVector<WezelCzujnikaR>& wezly, int nrCentralki);
void PokazSchematZTablicy(const QString& strona0, const QString& strona1, const QString& strona2, int nrCentralki,
                          const QString& strona3);
void PokazDaneDiagnostyczne(int nrCentralki);
void PokazKalibracje(int nrCentralki, int tryb);
}  // namespace Zastepcze
