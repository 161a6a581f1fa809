#include "sygnalizatorzewnetrzny.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"
#include "zegar.h"

#include <QTimer>

#include <array>
#include <chrono>

int PredkoscBuczka(int indeks) {
    static constexpr std::array<int, 15> predkosci = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                       19200, 38400, 56000, 57600, 115200, 128000, 256000};
    if (indeks < 0 || indeks >= static_cast<int>(predkosci.size())) return 9600;
    return predkosci[static_cast<size_t>(indeks)];
}

namespace {
bool wlaczone(const std::function<bool()>& f) { return f && f(); }
}

SygnalizatorZewnetrzny::SygnalizatorZewnetrzny(TDMbazy& dm, Tdmbazy2& dm2, QObject* rodzic)
    : QObject(rodzic), dm_(dm), dm2_(dm2), TimerBuczek_(new QTimer(this)), przerwa_(QStringLiteral("Sygnalizator")) {
    fabrykaPortu = [] { return std::make_unique<PortPosix>(); };
    connect(TimerBuczek_, &QTimer::timeout, this, &SygnalizatorZewnetrzny::TimerBuczekTimer);
}

SygnalizatorZewnetrzny::~SygnalizatorZewnetrzny() {
    TimerBuczek_->stop();
    czekajNaImpuls();
}

void SygnalizatorZewnetrzny::uruchom() {
    TimerBuczek_->stop();
    if (ustawienia.CoIleSekundBuczek <= 0 || ustawienia.BuczekWlaczony != 1) return;
    TimerBuczek_->setInterval(ustawienia.CoIleSekundBuczek * 1000);
    TimerBuczek_->start();
}

void SygnalizatorZewnetrzny::ustawTimer(QTimer* t) {
    if (TimerBuczek_->parent() == this) delete TimerBuczek_;
    TimerBuczek_ = t;
}

bool SygnalizatorZewnetrzny::timerAktywny() const { return TimerBuczek_->isActive(); }

void SygnalizatorZewnetrzny::TimerBuczekTimer() {
    if (wlaczone(zamykanie)) return;
    TimerBuczek_->stop();
    if (wlaczone(trybArchiwum)) return;
    // A network client waiting for an optimisation pulses without reading the database.
    const bool bezBazy = wlaczone(jestOptymalizacja);
    try {
        WyslijImpulsBuczka();
        if (!bezBazy) przerwa_.odpowiedz();
    } catch (const BladBazy& e) {
        // One pulse is lost; the next step tries again.
        przerwa_.odmowa(e.komunikat());
    }
    if (ustawienia.CoIleSekundBuczek > 0 && ustawienia.BuczekWlaczony == 1) {
        TimerBuczek_->setInterval(ustawienia.CoIleSekundBuczek * 1000);
        TimerBuczek_->start();
    }
}

bool SygnalizatorZewnetrzny::czyImpuls() {
    if (ustawienia.BuczekWlaczony != 1 || ustawienia.CoIleSekundBuczek <= 0) return false;
    if (wlaczone(jestOptymalizacja)) return true;
    // The newest open start by moment: the stored fields order the two passes through the hour the
    // clock repeats in autumn wrongly, so each start is taken as the moment the engine wrote. An open
    // alarm of a sensor no longer stored holds nothing.
    ZapytanieBazy q(dm_.IBTransactionBrowse(),
                    QStringLiteral("select w.NR_CZUJNIKA, w.ALARM, w.DATA_WYSTAPIENIA from WYSTAPIENIA_ALARMOW w where "
                                   "w.NR_CZUJNIKA <> 0 and exists (select 1 from CZUJNIKI c where c.NR_CZUJNIKA = "
                                   "w.NR_CZUJNIKA)"));
    QDateTime najnowszy;
    for (q.otworz(); !q.eof(); q.nastepny()) {
        const QVariant v = q.pole(QStringLiteral("DATA_WYSTAPIENIA"));
        if (v.isNull()) continue;
        QDateTime t = v.toDateTime();
        if (chwilaStartu)
            t = chwilaStartu(q.pole(QStringLiteral("NR_CZUJNIKA")).toInt(), q.pole(QStringLiteral("ALARM")).toInt(), t);
        if (!najnowszy.isValid() || najnowszy < t) najnowszy = t;
    }
    q.zamknij();
    if (!najnowszy.isValid()) return true;  // no open alarm
    ZapytanieBazy& p = dm2_.zapytanie(QStringLiteral("qDanePoziomuAl"));
    p.zamknij();
    p.ustawParametr(QStringLiteral("NR"), ustawienia.PoziomWstzrymanieBuczek);
    p.otworz();
    if (p.eof()) {
        p.zamknij();
        return false;  // a missing level stops the pulses while alarms are open
    }
    const int opoznienie = p.pole(QStringLiteral("OPOZNIENIE")).toInt();
    p.zamknij();
    return !(Zegar::teraz() > najnowszy.addSecs(static_cast<qint64>(opoznienie) * 60));
}

bool SygnalizatorZewnetrzny::WyslijImpulsBuczka() {
    if (!czyImpuls()) return false;
    bool wolny = false;
    if (!zajety_.compare_exchange_strong(wolny, true)) return false;  // the previous pulse still works
    if (watek_.joinable()) watek_.join();
    // One byte per character: the low byte.
    QByteArray tekst;
    for (QChar c : ustawienia.komunikatBuczek) tekst.append(static_cast<char>(c.unicode() & 0xFF));
    watek_ = std::thread(&SygnalizatorZewnetrzny::impuls, this, UrzadzeniePortu(ustawienia.PortBuczek),
                         PredkoscBuczka(ustawienia.PredkoscBuczek), tekst);
    return true;
}

void SygnalizatorZewnetrzny::impuls(QString urzadzenie, int bodow, QByteArray tekst) {
    std::unique_ptr<PortSzeregowy> port = fabrykaPortu();
    UstawieniaPortu u;
    u.bityStopu = 2;
    u.bityDanych = 8;
    u.parzystosc = Parzystosc::Brak;
    u.rtsToggle = false;
    // The system raises both modem lines when it opens a port: both are held off for the whole pulse,
    // and dropped again before the close, so a device that reads the lines meets them off.
    u.dtrWylaczony = true;
    if (port && port->otworz(urzadzenie, bodow, u)) {
        port->ustawRTS(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        port->zapisz(tekst);
        port->czekajNaWyslanie();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        port->ustawDTR(false);
        port->ustawRTS(false);
        port->zamknij();
    }
    zajety_ = false;
}

void SygnalizatorZewnetrzny::czekajNaImpuls() {
    if (watek_.joinable()) watek_.join();
}
