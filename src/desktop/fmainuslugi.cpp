// Services of the main window for the acquisition side: a device's identity stored in its sensor row,
// the internet status of networked recorders in the notification panel, the download progress on the
// tiles, and the tile command that clears a FEROX regulator's alarm. The window's own device commands
// run on its exchange thread (wymienZUrzadzeniem), their later steps taken by the window's loop as
// their waits end: the window never waits for a device itself, nor does a command wait for a window.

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

bool TFMain::zacznijPolecenieUrzadzenia(bool wstrzymaj, std::function<void()> start) {
    if (polecenieUrzadzenia_ != 0 || wylaczono()) return false;
    const int nr = polecenieUrzadzenia_ = ++polecenieUrzadzeniaLicznik_;
    if (!wstrzymaj) {
        krokPoleceniaUrzadzenia(nr, start);
        return true;
    }
    // The exchange at hand ends first; the line is then the command's until its exchange has ended.
    auto wstrzymanie = std::make_unique<WstrzymaniePrzepytywania>();
    // The close may have ended the command while the hold waited for the polling thread.
    if (polecenieUrzadzenia_ != nr) return true;
    wstrzymanieUrzadzenia_ = std::move(wstrzymanie);
    QTimer::singleShot(300, this, [this, nr, start = std::move(start)] {
        // Ended meanwhile by the close.
        if (polecenieUrzadzenia_ == nr) krokPoleceniaUrzadzenia(nr, start);
    });
    return true;
}

void TFMain::krokPoleceniaUrzadzenia(int nr, const std::function<void()>& krok) {
    // The command ends before the box of an error that ended the step. A box of the step itself may
    // stand long after the step ended its command: another command started meanwhile is not ended here.
    ChronPolecenie([&] {
        struct Koniec {
            TFMain& o;
            int nr;
            ~Koniec() {
                if (o.polecenieUrzadzenia_ == nr && !o.wymianaUrzadzenia_.trwa()) o.zakonczPolecenieUrzadzenia();
            }
        } koniec{*this, nr};
        if (!wylaczono()) krok();
    });
}

void TFMain::zakonczPolecenieUrzadzenia() {
    polecenieUrzadzenia_ = 0;
    wstrzymanieUrzadzenia_.reset();
}

void TFMain::wymienZUrzadzeniem(std::function<void()> praca, std::function<void()> dalej) {
    // A notice already shown (the close's) stays: only the one opened here is closed.
    const bool swoj = !IstniejeKomunikatNiemodalny();
    if (swoj) PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    const bool uruchomiona = wymianaUrzadzenia_.uruchom(std::move(praca), [this, swoj, dalej = std::move(dalej)] {
        if (swoj && IstniejeKomunikatNiemodalny() && !wylaczono()) ZamknijKomunikatNiemodalny();
        const bool calosc = !wymianaUrzadzenia_.przerwany() && !wylaczono();
        zakonczPolecenieUrzadzenia();
        if (calosc && dalej) ChronPolecenie(dalej);
    });
    // Only one command runs at a time, so its exchange always starts; were it not to, the step that
    // asked for it ends the command.
    if (!uruchomiona && swoj && IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
}

void TFMain::Kasujalarm1Click() {
    TOknoPodglad2* k = kafelPolecenia();
    if (!k) return;
    const int nr = k->nr_czujnika;
    // A second device command waits for nothing: it is refused.
    zacznijPolecenieUrzadzenia(true, [this, nr] {
        if (!DMbazy) return;
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select c.* from centralki c,czujniki cz where c.nr_centralki=cz.nr_centralki "
                                       "and cz.nr_czujnika= :NR"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        if (q.eof()) {
            q.zamknij();
            // Polling runs again before the box: nobody may come to close it.
            zakonczPolecenieUrzadzenia();
            PokazInfo(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
            return;
        }
        const int adres = q.pole(QStringLiteral("ADRESRS485")).toInt();
        TParamTrans t;
        t.port = q.pole(QStringLiteral("NR_PORTU")).toInt();
        t.predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
        q.zamknij();
        auto wynik = std::make_shared<int>(-1);
        wymienZUrzadzeniem([wynik, adres, t] { *wynik = KasujAlarmFEROXPonow(uint8_t(adres & 0xFF), t); },
                           [wynik] {
                               if (*wynik != 0) PokazInfo(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
                           });
    });
}
