#pragma once
// "Rejestratory": every controller of CENTRALKI, the way to a controller's configuration window, its
// sensor list, the network settings and internet check of a networked recorder, the remote front
// panel of a ZQ recorder, and the deletion of a controller with all its sensors and their data.

#include "komunikacja.h"
#include "listabazowa.h"
#include "obrazyparametrow.h"
#include "rekordy.h"
#include "watekwymiany.h"

#include <functional>
#include <memory>
#include <optional>

class QToolButton;
class WstrzymaniePrzepytywania;

class Tflistacentralek : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit Tflistacentralek(QWidget* rodzic = nullptr);
    ~Tflistacentralek() override;

    QToolButton* SpeedButton1;  // Konfiguracja rejestratora
    QToolButton* SpeedButton3;  // Wykaz czujników w centralce
    QToolButton* SpeedButton4;  // Ustawienia sieciowe
    QToolButton* SpeedButton5;  // Sprawdź status połączenia sieciowego
    QToolButton* SpeedButton2;  // Sterowanie ręczne
    int typUzytkownika = 1;

    void FormShow() override;
    void UstawUzytkownika(int typ);
    void DSGridDataChange();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void Action1Execute();  // delete

    int nrCentralki() const;

    // The ZQ recorder's settings are being read again after its front panel closed: beside the
    // window, so that the list and the main window behind it go on meanwhile; "Proszę czekać..." is
    // shown and the tool bar is disabled until the answer is taken.
    bool CzytaRejestrator() const { return odczyt_.trwa(); }
    // A close asked while the recorder is read waits for its answer, which is then taken; at the
    // program's end the read gives a silent recorder up instead. A close (Escape, "Zamknij") during a
    // command's own exchange stops it after the try under way and closes then.
    void done(int wynik) override;
    // A command's exchange (network settings, connection status, the settings read before the front
    // panel) is under way beside the window.
    bool WykonujeKomende() const { return komenda_; }

private:
    // The re-read after the panel: its result, written by the reading thread before it ends.
    struct OdczytZQ {
        bool udany = false;
        TFunkcjeZQ funkcje{};
        TKonfigZQ konfig;
    };
    void odczytajPoPanelu(int nr, int adres, int nrSer, const TParamTrans& t);
    void odczytano(int nr, int adres, const TParamTrans& t);
    // Runs a command's exchange beside the window and waits for it with the window's events going on:
    // the tool bar is disabled meanwhile. False when it was stopped (a close was asked: the window is
    // closed on return) or could not start.
    bool wymien(const std::function<void()>& praca);

    bool podwojneKlikniecie_ = true;
    OdczytZQ wynikOdczytu_;
    std::unique_ptr<WstrzymaniePrzepytywania> wstrzymanie_;
    std::optional<int> zamkniecie_;
    bool komenda_ = false;
    WatekWymiany odczyt_{this};
};

// Shows the list modally; the number of the row current at the close, -1 when an exception passed.
int PokazListeCentralek();
