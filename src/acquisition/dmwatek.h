#pragma once
// TDMwatek: the reading store of a worker that reads devices (the polling thread, the manual
// download window). Each worker creates its own instance with a connection of its own, so it never
// writes through the GUI thread's main data module; an instance is used on one thread only.
//
// Held here: the connection with its browse and edit transactions, the named statements the polling
// thread uses, the write routine WykonajZapis, the planned alarm switch-off check, the reader of a
// sensor's stored last values for the entry points' fall-back, and the orderly close.

#include "polaczeniebazy.h"
#include "uslugiakwizycji.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class TDMwatek : public ZrodloOstatnichWartosci {
public:
    TDMwatek();
    ~TDMwatek() override;
    TDMwatek(const TDMwatek&) = delete;
    TDMwatek& operator=(const TDMwatek&) = delete;

    // Opens the connection on the connection string of the main data module. Throws BladBazy.
    void Otworz(const QString& nazwaBazy);

    // Runs a writing statement and commits its transaction; false after any error (rolled back).
    static bool WykonajZapis(ZapytanieBazy& q);

    // Whether a planned alarm switch-off covers sensor id_czuj at the moment cz: the sensor's own
    // window (logged once in WYLACZENIA_PLAN_LOG), a window logged earlier, or an active weekly plan
    // of a group holding the sensor. An error ends the check with the result reached so far.
    bool SprawdzPlanowaneWylaczeniaCzuj(int id_czuj, const QDateTime& cz);

    // The planned switch-offs of one sensor that can cover a moment of od..do, read at once: its own
    // window, the logged windows reaching into the period and the weekly plans of its groups. Many
    // samples of a page are then checked in memory with the result of the check above.
    struct WylaczeniaCzujnika {
        int nr = 0;
        QDateTime od, do_;
        bool wczytane = false;  // false: the read failed, each moment is checked in the database
        QDateTime wlasnyStart, wlasnyKoniec;
        QString wlasnyOpis;
        bool wlasnyZalogowany = false;
        std::vector<std::pair<QDateTime, QDateTime>> zalogowane;
        struct Plan {
            int dzienS, dzienE;
            int msS, msE;
        };
        std::vector<Plan> plany;
    };
    WylaczeniaCzujnika WczytajWylaczenia(int id_czuj, const QDateTime& od, const QDateTime& do_);
    // The check of SprawdzPlanowaneWylaczeniaCzuj from what WczytajWylaczenia read (a moment outside
    // its period, or after a failed read, goes to the database); the sensor's own window is logged
    // once, as there.
    bool SprawdzPlanowaneWylaczeniaCzuj(WylaczeniaCzujnika& w, const QDateTime& cz);

    // Commits and closes every open statement and transaction and disconnects; errors per
    // transaction are passed over.
    void ZamknijBaze();

    // The stored last values of a sensor (IBQuery1 on the browse transaction); used by the entry
    // points' fall-back when called from the polling thread.
    std::optional<OstatnieWartosciCzujnika> czytaj(int32_t nr_czujnika) override;

    PolaczenieBazy IBDatabase1;
    TransakcjaBazy& IBTransactionBrowse;
    TransakcjaBazy& IBTransactionEdit;

    // Statements of the polling thread (browse transaction unless noted).
    ZapytanieBazy qAktywne;
    ZapytanieBazy qCentralka;
    ZapytanieBazy qDaneCzujnika;
    ZapytanieBazy qDaneCzujnika2;
    ZapytanieBazy qJestStronaFlash;
    ZapytanieBazy qZapisztmp2;  // edit transaction; the caller sets the text
    ZapytanieBazy IBQuery1;     // scratch

    // Statements of the planned switch-off check.
    ZapytanieBazy qWylaczeniaCzuj;
    ZapytanieBazy qJestLogWyl;
    ZapytanieBazy qDopiszDoLoguWyl;  // edit transaction
    ZapytanieBazy qBylLogWyl;
    ZapytanieBazy qWylDlaCzuj;

private:
    // Logs the sensor's own window once (the first sample that falls into it).
    void zalogujWlasneWylaczenie(int id_czuj, const QDateTime& start, const QDateTime& koniec, const QString& opis);
    ZapytanieBazy qLogWylOkresu;
    ZapytanieBazy qPlanyWyl;
};
