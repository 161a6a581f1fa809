#include "komunikacja.h"

// Network exchange over UDP broadcast. Until the network path exists every network exchange fails as
// a network failure does.
KodWynikuKomunikacji TFkomunikacja::wyslijSiecia(const QByteArray&, QByteArray& odpowiedz, int, int& odebrano,
                                                 const TParamTrans&, bool) {
    odpowiedz.clear();
    odebrano = 0;
    return Kod::Zamykanie;
}
