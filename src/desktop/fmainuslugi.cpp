// Services of the main window for the acquisition side: a device's identity stored in its sensor row,
// the internet status of networked recorders in the notification panel, the download progress on the
// tiles, and the tile command that clears a FEROX regulator's alarm. The window's own device commands
// run on its exchange thread (wymienZUrzadzeniem): the window never waits for a device itself.

#include "fmain.h"

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "oknopodglad2.h"
#include "polaczeniebazy.h"
#include "ponowferox.h"
#include "uslugiokna.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zegar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

void TFMain::ZapiszDoBazyInfo(int nr, const QString& data_prod, const QString& nr_urz, const QString& nr_ser,
                              const QString& wer) {
    if (DMbazy) {
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZapiszParametry"));
            q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
            q.ustawParametr(QStringLiteral("NUMER_URZADZENIA"), nr_urz);
            q.ustawParametr(QStringLiteral("NUMER_SERYJNY"), nr_ser);
            q.ustawParametr(QStringLiteral("WERSJA_PROGRAMU"), wer);
            q.ustawParametr(QStringLiteral("DATA_PRODUKCJI"), data_prod);
            std::unique_ptr<BladBazy> blad;
            if (!WykonajZapisZBledem(q, blad))
                LogujSystem(QStringLiteral("Nie zapisano identyfikacji czujnika %1 (numer seryjny %2) w bazie danych: %3")
                                .arg(nr)
                                .arg(nr_ser, blad ? blad->komunikat().simplified() : QString()));
        } catch (const BladBazy& e) {
            LogujSystem(QStringLiteral("Nie zapisano identyfikacji czujnika %1 (numer seryjny %2) w bazie danych: %3")
                            .arg(nr)
                            .arg(nr_ser, e.komunikat().simplified()));
        }
    }
    UslugiOkna::OdswiezListeCzujnikow();
}

void TFMain::ZmienStatusLANCentrali(int nr_centrali, int status, int typ_alarmu) {
    constexpr int TypBrakuInternetu = 16;
    if (status == 1 || typ_alarmu == 0) {
        if (panelPowiadomien) panelPowiadomien->UsunPowiadomienie(nr_centrali, 0, TypBrakuInternetu);
        memStatusyLAN.remove(nr_centrali);
        return;
    }
    const QDateTime teraz = Zegar::teraz();
    const auto it = memStatusyLAN.constFind(nr_centrali);
    if (it == memStatusyLAN.constEnd()) {
        memStatusyLAN.insert(nr_centrali, teraz);
        return;
    }
    if (teraz <= it.value().addSecs(60)) return;
    QString nazwa;
    if (DMbazy) {
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from centralki where nr_centralki= :nr"));
            q.ustawParametr(QStringLiteral("nr"), nr_centrali);
            q.otworz();
            if (!q.eof()) nazwa = q.pole(QStringLiteral("NAZWA")).toString();
            q.zamknij();
        } catch (const BladBazy&) {
        }
    }
    if (panelPowiadomien)
        panelPowiadomien->DodajPowiadomienie(nr_centrali, 0, QStringLiteral("Rejestrator: ") + nazwa,
                                             QString::fromUtf8("Brak dostępu do internetu"), TypBrakuInternetu);
}

void TFMain::OdswiezPostepRejestracji(int nr, int Aktualna, int Ostatnia) {
    // Only a sensor with a tile shows progress: without one the controller is unknown, and every tile
    // without a controller would otherwise show another device's downloads.
    TOknoPodglad2* kafel = nullptr;
    if (!ZnajdzOknoCzujnika(nr, kafel)) return;
    kafel->SetLiczniki(Aktualna, Ostatnia);
    const int centrala = kafel->FNrCentrali;
    if (centrala == 0) return;
    for (TOknoPodglad2* k : listaOkien)
        if (k != kafel && k->FNrCentrali == centrala) k->SetLiczniki(Aktualna, Ostatnia);
}

bool TFMain::wymienZUrzadzeniem(const std::function<void()>& praca) {
    if (wymianaUrzadzenia_.trwa() || wylaczono()) return false;
    // A notice already shown (the close's) stays: only the one opened here is closed.
    const bool swoj = !IstniejeKomunikatNiemodalny();
    if (swoj) PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    const bool calosc = wymianaUrzadzenia_.wykonaj(praca);
    if (swoj && IstniejeKomunikatNiemodalny() && !wylaczono()) ZamknijKomunikatNiemodalny();
    return calosc && !wylaczono();
}

void TFMain::Kasujalarm1Click() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    // A second device command waits for nothing: it is refused.
    if (wymieniaZUrzadzeniem()) return;
    const int nr = k->nr_czujnika;
    // The exchange at hand ends first; the bus is then ours until polling resumes.
    WstrzymaniePrzepytywania wstrzymanie;
    {
        QEventLoop petla;
        QTimer::singleShot(300, &petla, &QEventLoop::quit);
        petla.exec();
    }
    if (!DMbazy) return;
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                    QStringLiteral("select c.* from centralki c,czujniki cz where c.nr_centralki=cz.nr_centralki and "
                                   "cz.nr_czujnika= :NR"));
    q.ustawParametr(QStringLiteral("NR"), nr);
    q.otworz();
    if (q.eof()) {
        q.zamknij();
        PokazInfo(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
        return;
    }
    const int adres = q.pole(QStringLiteral("ADRESRS485")).toInt();
    TParamTrans t;
    t.port = q.pole(QStringLiteral("NR_PORTU")).toInt();
    t.predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
    q.zamknij();
    int wynik = -1;
    if (!wymienZUrzadzeniem([&] { wynik = KasujAlarmFEROXPonow(uint8_t(adres & 0xFF), t); })) return;
    if (wynik != 0) PokazInfo(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
}
