#include "sterownikgsm.h"

#include "dmbazy.h"
#include "polaczeniebazy.h"
#include "pauzaponowienia.h"
#include "sygnalizatorzewnetrzny.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"
#include "zegar.h"

#include <QRegularExpression>
#include <QTimer>
#include <exception>

namespace {
constexpr char CtrlZ = 0x1A;
constexpr char Esc = 0x1B;

QString etykieta(TTrybGSM t) {
    switch (t) {
    case TTrybGSM::tgSprawdzPIN: return QStringLiteral(" RE Sprawdz PIN: ");
    case TTrybGSM::tgWyslijSMS: return QStringLiteral(" RE WYSLIJ SMS: ");
    case TTrybGSM::tgWyslijSMSTresc: return QStringLiteral(" RE WYSLIJ TRESC: ");
    case TTrybGSM::tgZmienNaTextMode: return QStringLiteral(" RE ZMIEN NA TEKST: ");
    case TTrybGSM::tgZmienNaTextModeOdbior: return QStringLiteral(" RE ZMIEN NA TEKST ODBIOR: ");
    case TTrybGSM::tgZmienPamiecOdbior: return QStringLiteral(" RE ZMIEN PAmiec ODBIOR: ");
    case TTrybGSM::tgOdbierzSMS: return QStringLiteral(" RE ODBIOR SMS: ");
    case TTrybGSM::tgKasujSMS: return QStringLiteral(" RE ZMIEN kasuj sms: ");
    default: return QStringLiteral(" RE: ");
    }
}

// Lines the modem sends on its own (a call, a new message); never a reply to our command.
bool niezamowiona(const QByteArray& P) {
    return P == "RING" || P.startsWith("+CMTI:") || P.startsWith("+CRING:") || P.startsWith("+CLIP:") ||
           P.startsWith("+CDSI:") || P.startsWith("+CMT:") || P == "NO CARRIER";
}

// Control characters shown as "?" so that a refused number cannot break a log into lines.
QString widoczny(QString s) {
    for (QChar& c : s)
        if (c.unicode() < 0x20) c = QLatin1Char('?');
    return s;
}

QByteArray bezTerminatorow(QByteArray b) {
    while (!b.isEmpty() && (b.front() == '\r' || b.front() == '\n' || b.front() == ' ')) b.remove(0, 1);
    while (!b.isEmpty() && (b.back() == '\r' || b.back() == '\n' || b.back() == ' ' || b.back() == CtrlZ)) b.chop(1);
    return b;
}
}  // namespace

int PredkoscGSM(int indeks) { return PredkoscBuczka(indeks); }

bool OdmowaCalegoModemu(const QByteArray& odpowiedz) {
    const QByteArray P = odpowiedz.toUpper();
    static const QRegularExpression numeryczna(QStringLiteral("\\+CM([SE]) ERROR:\\s*(\\d+)"));
    const QRegularExpressionMatch m = numeryczna.match(QString::fromLatin1(P));
    if (m.hasMatch()) {
        const int n = m.captured(2).toInt();
        // 3GPP TS 27.005 (+CMS) and 27.007 (+CME): the ME, the SIM, the network and the service
        // centre, and the network's temporary causes.
        if (m.captured(1) == QLatin1String("S"))
            return n == 300 || (n >= 310 && n <= 318) || (n >= 330 && n <= 332) || n == 38 || n == 41 || n == 42 ||
                   n == 47;
        return n == 0 || n == 3 || (n >= 10 && n <= 18) || (n >= 30 && n <= 32);
    }
    // The same in words, for a modem set to verbose errors.
    return P.contains("SIM") || P.contains("PIN") || P.contains("PUK") || P.contains("NETWORK") ||
           P.contains("NO SERVICE");
}

std::optional<QString> NormalizujNumerGSM(const QString& numer) {
    QString n = numer;
    n.remove(QRegularExpression(QStringLiteral("[ \\t\\-./()]")));
    static const QRegularExpression wzor(QStringLiteral("^\\+?[0-9]+$"));
    if (!wzor.match(n).hasMatch()) return std::nullopt;
    return n;
}

TForm3::TForm3(TDMbazy& dm, KolejkaSMS& kolejka, QObject* rodzic) : QObject(rodzic), dm_(dm), kolejka_(kolejka) {
    auto jednorazowy = [this](auto slot) {
        auto* t = new QTimer(this);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, slot);
        return t;
    };
    TimerSprawdzanie = jednorazowy(&TForm3::TimerSprawdzanieTimer);
    TimerWatchDog = jednorazowy(&TForm3::TimerWatchDogTimer);
    TimerZakonczProces = jednorazowy([this] {
        TimerOdczyt->stop();
        if (port_ && port_->otwarty()) port_->zamknij();
    });
    Timerproblem = jednorazowy([this] {
        if (ProblemGSM) ProblemGSM();
    });
    TimerOdczyt = new QTimer(this);
    connect(TimerOdczyt, &QTimer::timeout, this, &TForm3::czytajPort);
    fabrykaPortu = [] { return std::make_unique<PortPosix>(); };
    // The queue is its owner's: read from its file at the start, never emptied here.
    TimerZakonczProces->start(interwaly.zakonczProces);
}

TForm3::~TForm3() {
    if (port_ && port_->otwarty()) port_->zamknij();
}

void TForm3::uruchom() {
    zatrzymany_ = false;
    awarie_ = 0;
    nastepnaProba_ = QDateTime();
    TimerSprawdzanie->start(interwaly.pompa);
    // An hourly check that fell due while the driver was stopped; the pump waits for its dialogue.
    if (pinOdlozony_) {
        pinOdlozony_ = false;
        SprawdzPin();
    }
}

void TForm3::zatrzymaj() {
    zatrzymany_ = true;
    TimerSprawdzanie->stop();
    TimerWatchDog->stop();
    TimerZakonczProces->stop();
    Timerproblem->stop();
    TimerOdczyt->stop();
    // A check deferred to the end of the dialogue cut here is made at the next start.
    trybPracy = TTrybGSM::tgStop;
    if (port_ && port_->otwarty()) port_->zamknij();
}

bool TForm3::pompaAktywna() const { return TimerSprawdzanie->isActive(); }

void TForm3::log(const QString& tekst) {
    // The PIN never reaches a log, whatever line carried it.
    static const QRegularExpression pin(QStringLiteral("AT\\+CPIN=[^\\r\\n]*"), QRegularExpression::CaseInsensitiveOption);
    QString t = tekst;
    t.replace(pin, QStringLiteral("AT+CPIN=****"));
    try {
        LogGSM(LiniaLogu(t, QString()));
    } catch (const std::exception&) {
        // A log that cannot be written must not stop the modem.
    }
}

void TForm3::startWatchdog(int ms) { TimerWatchDog->start(ms); }

void TForm3::logUsuniecia(const QString& linia) {
    try {
        LogSystem(LiniaLogu(linia));
    } catch (const std::exception&) {
    }
    log(QStringLiteral("  ") + linia);
}

void TForm3::TimerSprawdzanieTimer() {
    TimerSprawdzanie->stop();
    if (trybPracy != TTrybGSM::tgStop) {
        // A SIM check holds the modem: the next step waits for it.
        TimerSprawdzanie->start(interwaly.pompa);
        return;
    }
    // After failed dialogues the modem rests for the pause; a due time further ahead than any pause
    // comes from a clock set back and is due now.
    if (ustawienia.WysylacGSM && nastepnaProba_.isValid()) {
        const QDateTime teraz = Zegar::teraz();
        if (teraz < nastepnaProba_ && teraz.msecsTo(nastepnaProba_) <= PauzaPonowieniaMaksMs()) {
            TimerSprawdzanie->start(interwaly.pompa);
            return;
        }
    }
    if (!kolejka_.rozkazy().empty() && ustawienia.WysylacGSM) WyslijPierwszyRozkaz();
    else if (ustawienia.WysylacGSM) SprawdzCzyNieMaZapytania();
    else TimerSprawdzanie->start(interwaly.pompa);
}

void TForm3::WyslijPierwszyRozkaz() {
    int ile = 0;
    try {
        dm_.IBTransactionBrowse().commit();
        ZapytanieBazy q(dm_.IBTransactionBrowse(), QStringLiteral("select ILESMS_SMS, DZIEN_SMS from KONFIGURACJA"));
        q.otworz();
        const QDate dzis = Zegar::teraz().date();
        const QVariant dzien = q.eof() ? QVariant() : q.pole(1);
        const int zapisane = q.eof() ? 0 : q.pole(0).toInt();
        q.zamknij();
        if (dzien.isNull() || dzis > dzien.toDateTime().date()) {
            ZapytanieBazy u(dm_.IBTransactionEdit(),
                            QStringLiteral("update KONFIGURACJA set ILESMS_SMS = :ILE, DZIEN_SMS = :DZIEN"));
            u.ustawParametr(QStringLiteral("ILE"), 0);
            u.ustawParametr(QStringLiteral("DZIEN"), QDateTime(dzis, QTime(0, 0)));
            dm_.WykonajZapis(u);
            ile = 0;
        } else {
            ile = zapisane;
        }
        przerwaBazy_.odpowiedz();
    } catch (const std::exception& e) {
        // Without the day's count nothing is sent now; the pump tries again (an outage is logged once).
        przerwaBazy_.odmowa(QString::fromUtf8(e.what()));
        TimerSprawdzanie->start(interwaly.pompa);
        return;
    }

    const RozkazSMS r = *kolejka_.pierwszy();
    aktualnyRozkaz = r.numer;
    tel = r.telefon;
    wiad = r.tresc;
    if (ile >= ustawienia.IleDzienGSM) {
        try {
            LogSystem(LiniaLogu(QStringLiteral("GSM: SMS do ") + widoczny(r.telefon) +
                                QStringLiteral(" usuniety z kolejki: dzienny limit SMS")));
        } catch (const std::exception&) {
        }
        kolejka_.porzuc(r.numer, QStringLiteral("dzienny limit SMS"));
        if (PotwierdzWyslanieSMSA) PotwierdzWyslanieSMSA(r, false);
        TimerSprawdzanie->start(interwaly.pompa);
        return;
    }
    const std::optional<QString> numer = NormalizujNumerGSM(r.telefon);
    if (r.rozkaz != QLatin1String("1") || !numer) {
        logUsuniecia(QStringLiteral("GSM: odrzucony numer \"") + widoczny(r.telefon) + QStringLiteral("\""));
        kolejka_.porzuc(r.numer, QStringLiteral("niepoprawny numer"));
        if (OdrzucenieSMS) OdrzucenieSMS(r);
        TimerSprawdzanie->start(interwaly.pompa);
        return;
    }
    tel = *numer;
    wiad.remove(QChar(CtrlZ)).remove(QChar(Esc));
    log(QStringLiteral("  ") + r.telefon + QStringLiteral("....  ") + r.tresc);
    if (!OtworzPortGSM()) {
        TimerSprawdzanie->start(interwaly.pompa);
        niepowodzenie();
        return;
    }
    ustawPodzial(Podzial::Linie);
    TimerWatchDog->setInterval(interwaly.trybTekstowy);
    trybPracy = TTrybGSM::tgZmienNaTextMode;
    log(QStringLiteral(" : PORT OK"));
    WyslijKomende("AT+CMGF=1\r");
}

void TForm3::SprawdzCzyNieMaZapytania() {
    if (!OtworzPortGSM()) {
        TimerSprawdzanie->start(interwaly.pompa);
        niepowodzenie();
        return;
    }
    ustawPodzial(Podzial::Linie);
    TimerWatchDog->setInterval(interwaly.trybTekstowy);
    trybPracy = TTrybGSM::tgZmienNaTextModeOdbior;
    log(QStringLiteral(" : PORT OK"));
    WyslijKomende("AT+CMGF=1\r");
}

void TForm3::SprawdzPin() {
    if (trybPracy != TTrybGSM::tgStop || zatrzymany_) {
        // Deferred, never skipped: it runs when the dialogue at hand ends, or at the driver's next start
        // (the settings window has the port meanwhile).
        pinOdlozony_ = true;
        return;
    }
    if (!OtworzPortGSM()) return;
    TimerWatchDog->setInterval(interwaly.krok);
    ustawPodzial(Podzial::Linie);
    trybPracy = TTrybGSM::tgSprawdzPIN;
    WyslijKomende("AT+CPIN?\r");
}

bool TForm3::OtworzPortGSM() {
    TimerZakonczProces->stop();
    TimerOdczyt->stop();
    if (port_ && port_->otwarty()) port_->zamknij();
    port_ = fabrykaPortu();
    UstawieniaPortu u;
    // The reader takes what has arrived and returns at once; packets are cut here, not by time.
    u.interwalOdczytu = 1;
    u.mnoznikOdczytu = 0;
    u.stalaOdczytu = 2;  // whole milliseconds: 1 could round to no wait at all
    u.bityStopu = 0;
    u.bityDanych = 8;
    u.rtsToggle = false;
    u.przeplyw = ustawienia.FlowControl;
    u.dtrWylaczony = true;
    if (!port_->otworz(UrzadzeniePortu(ustawienia.PortGSM), PredkoscGSM(ustawienia.BaudRateGSM), u)) return false;
    // RTS held off; a pseudo-terminal ignores it.
    port_->ustawRTS(false);
    podzial_ = Podzial::Linie;
    bufor_.clear();
    blok_.clear();
    TimerOdczyt->start(interwaly.odczyt);
    return true;
}

void TForm3::WyslijKomende(QByteArray tekst) {
    if (ustawienia.Dodac13GSM == 1 && trybPracy != TTrybGSM::tgWyslijSMSTresc) tekst += '\n';
    wyslanyRozkaz = tekst;
    poCMGS_ = false;
    if (!port_ || !port_->otwarty() || port_->zapisz(tekst) != tekst.size()) {
        const bool sprawdzeniePin = trybPracy == TTrybGSM::tgSprawdzPIN;
        ZakonczProces();
        if (!sprawdzeniePin) niepowodzenie();
        return;
    }
    TimerWatchDog->start();
}

void TForm3::WyslijTrescSMS() {
    trybPracy = TTrybGSM::tgWyslijSMSTresc;
    ustawPodzial(Podzial::Linie);
    TimerWatchDog->setInterval(interwaly.tresc);
    QByteArray b;
    for (QChar c : wiad) b += static_cast<char>(c.unicode() & 0xFF);
    WyslijKomende(b + CtrlZ);
}

void TForm3::ustawPodzial(Podzial p) {
    if (p != podzial_) {
        bufor_.clear();
        blok_.clear();
        pustaLinia_ = true;
    }
    podzial_ = p;
}

void TForm3::czytajPort() {
    if (!port_ || !port_->otwarty()) {
        TimerOdczyt->stop();
        return;
    }
    try {
        const QByteArray b = port_->czytaj(4096);
        if (b.isEmpty()) return;
        bufor_ += b;
    } catch (const std::exception&) {
        const bool sprawdzeniePin = trybPracy == TTrybGSM::tgSprawdzPIN;
        ZakonczProces();
        if (!sprawdzeniePin) niepowodzenie();
        return;
    }
    rozdziel();
}

void TForm3::rozdziel() {
    while (!bufor_.isEmpty()) {
        if (podzial_ == Podzial::Znaki) {
            const QByteArray z = bufor_.left(1);
            bufor_.remove(0, 1);
            AnalizujOdpowiedzGSM(z);
            continue;
        }
        const int i = bufor_.indexOf("\r\n");
        if (i < 0) return;
        QByteArray linia = bufor_.left(i);
        bufor_.remove(0, i + 2);
        linia = bezTerminatorow(linia);
        if (linia.startsWith("> ")) linia = bezTerminatorow(linia.mid(2));
        if (podzial_ == Podzial::DoWyniku) {
            // A message read from the SIM is handled whole, up to the result that follows its text
            // after an empty line: a text with a line "OK" or "ERROR" cannot cut it short.
            const bool poPustej = pustaLinia_ || blok_.isEmpty();
            pustaLinia_ = linia.isEmpty();
            if (linia.isEmpty() || echo(linia)) continue;
            const QByteArray P = linia.toUpper();
            if (blok_.isEmpty() && niezamowiona(P)) continue;
            blok_ += (blok_.isEmpty() ? QByteArray() : QByteArray("\r\n")) + linia;
            if (poPustej && (P == "OK" || P.contains("ERROR"))) {
                const QByteArray caly = blok_;
                blok_.clear();
                AnalizujOdpowiedzGSM(caly);
            }
            continue;
        }
        if (linia.isEmpty() || echo(linia)) continue;
        AnalizujOdpowiedzGSM(linia);
    }
}

bool TForm3::echo(const QByteArray& linia) const {
    // Once "+CMGS:" came the echo is over: a text that is just "OK" must not hide the result.
    if (trybPracy == TTrybGSM::tgWyslijSMSTresc && poCMGS_) return false;
    if (linia == bezTerminatorow(wyslanyRozkaz)) return true;
    if (trybPracy != TTrybGSM::tgWyslijSMSTresc) return false;
    // The modem echoes the text as typed, line by line when it holds line breaks.
    const QByteArray tekst = bezTerminatorow(wyslanyRozkaz);
    for (const QByteArray& l : tekst.split('\n'))
        if (linia == bezTerminatorow(l)) return true;
    return false;
}

void TForm3::AnalizujOdpowiedzGSM(const QByteArray& pakiet) {
    if (pakiet.isEmpty()) return;
    if (podzial_ == Podzial::Znaki) {
        if (trybPracy != TTrybGSM::tgWyslijSMS) return;
        if (pakiet.contains('>')) {
            log(etykieta(trybPracy) + QStringLiteral(">"));
            TimerWatchDog->stop();
            WyslijTrescSMS();
            return;
        }
        // Characters are kept as lines only to notice a rejection of the command.
        blok_ += pakiet;
        if (!blok_.endsWith("\r\n")) return;
        const QByteArray linia = bezTerminatorow(blok_).toUpper();
        blok_.clear();
        if (linia.contains("ERROR") && !echo(linia)) {
            log(etykieta(trybPracy) + QString::fromLatin1(linia));
            odrzucony(linia);
        }
        return;
    }
    const QByteArray P = pakiet.toUpper();
    if (niezamowiona(P)) return;
    log(etykieta(trybPracy) + QString::fromLatin1(P));
    switch (trybPracy) {
    case TTrybGSM::tgSprawdzPIN:
        ZakonczProces();
        if (!P.contains("READY")) {
            Timerproblem->start(interwaly.problem);
        } else {
            // A ready SIM: whatever waits is tried at the next step.
            awarie_ = 0;
            nastepnaProba_ = QDateTime();
            if (ModemSprawny) ModemSprawny();
        }
        break;
    case TTrybGSM::tgZmienNaTextMode:
        ustawPodzial(Podzial::Znaki);
        TimerWatchDog->setInterval(interwaly.monit);
        trybPracy = TTrybGSM::tgWyslijSMS;
        WyslijKomende("AT+CMGS=\"" + tel.toLatin1() + "\"\r");
        break;
    case TTrybGSM::tgWyslijSMSTresc:
        if (P.startsWith("+CMGS:")) {
            poCMGS_ = true;
            startWatchdog(interwaly.poCMGS);
        } else if (P == "OK" && poCMGS_) {
            ZakonczProces();
            if (const RozkazSMS* r = kolejka_.znajdz(aktualnyRozkaz)) {
                const RozkazSMS kopia = *r;
                // Out of the queue's file first: a sent order is never sent again, whatever follows.
                for (const RozkazSMS& inny : kolejka_.rozkazy())
                    if (inny.odrzucenia > 0 && inny.numer != kopia.numer) kolejka_.znajdz(inny.numer)->inneWyslane = true;
                kolejka_.usun(kopia.numer);
                if (PotwierdzWyslanieSMSA) PotwierdzWyslanieSMSA(kopia, true);
                log(QStringLiteral(".... OK"));
            }
            ZapytanieBazy q(dm_.IBTransactionEdit(), QStringLiteral("update KONFIGURACJA set ILESMS_SMS = ILESMS_SMS+1"));
            dm_.WykonajZapis(q);
            powodzenie();
        } else if (P.contains("ERROR")) {
            odrzucony(P);
        } else {
            ZakonczProces();
            niepowodzenie();
        }
        break;
    case TTrybGSM::tgZmienNaTextModeOdbior:
        ustawPodzial(Podzial::Linie);
        TimerWatchDog->setInterval(interwaly.krok);
        trybPracy = TTrybGSM::tgZmienPamiecOdbior;
        WyslijKomende("AT+CPMS=\"SM\"\r");
        break;
    case TTrybGSM::tgZmienPamiecOdbior:
        // "+CPMS: ..." comes before the result; only the result moves on. A modem without that
        // memory is no failure of the modem.
        if (P.contains("ERROR")) {
            ZakonczProces();
            if (OdmowaCalegoModemu(P)) niepowodzenie();
        } else if (P == "OK") {
            ustawPodzial(Podzial::DoWyniku);
            TimerWatchDog->setInterval(interwaly.krok);
            trybPracy = TTrybGSM::tgOdbierzSMS;
            WyslijKomende("AT+CMGR=1\r");
        }
        break;
    case TTrybGSM::tgOdbierzSMS: {
        const QByteArray naglowek = P.left(P.indexOf("\r\n"));
        if (P.contains("ERROR") && !naglowek.startsWith("+CMGR:")) {
            // Many modems answer an empty slot with an error of their memory: only a SIM or network
            // that cannot work counts.
            ZakonczProces();
            if (OdmowaCalegoModemu(P)) niepowodzenie();
        } else if (naglowek.startsWith("+CMGR:") && naglowek.contains("REC")) {
            if (AnalizujPytaniePrzezSMS) AnalizujPytaniePrzezSMS(QString::fromLatin1(pakiet));
            ustawPodzial(Podzial::Linie);
            TimerWatchDog->setInterval(interwaly.krok);
            trybPracy = TTrybGSM::tgKasujSMS;
            WyslijKomende("AT+CMGD=1\r");
        } else {
            ZakonczProces();
            powodzenie();
        }
        break;
    }
    case TTrybGSM::tgKasujSMS:
        ZakonczProces();
        powodzenie();
        break;
    default:
        break;
    }
}

void TForm3::odrzucony(const QByteArray& odpowiedz) {
    ZakonczProces();
    RozkazSMS* r = kolejka_.znajdz(aktualnyRozkaz);
    // A modem that cannot send at all says nothing of the text: the order keeps its place.
    if (r && !OdmowaCalegoModemu(odpowiedz)) {
        // Refusals count only while other texts go out: those of a spell in which the modem refused
        // every text, whatever it said, are one refusal, not three.
        r->odrzucenia = r->inneWyslane ? r->odrzucenia + 1 : 1;
        if (r->odrzucenia < 3 || !r->inneWyslane) {
            kolejka_.naKoniec(r->numer);
        } else {
            const RozkazSMS kopia = *r;
            logUsuniecia(QStringLiteral("GSM: SMS do ") + widoczny(kopia.telefon) +
                         QStringLiteral(" odrzucony trzykrotnie, usuniety z kolejki"));
            kolejka_.porzuc(kopia.numer, QStringLiteral("odrzucony przez sieć: ") + QString::fromLatin1(odpowiedz));
            if (OdrzucenieSMS) OdrzucenieSMS(kopia);
        }
    }
    niepowodzenie();
}

void TForm3::powodzenie() {
    awarie_ = 0;
    nastepnaProba_ = QDateTime();
    awariaOd_ = QDateTime();
    if (ModemSprawny) ModemSprawny();
}

void TForm3::niepowodzenie() {
    const QDateTime teraz = Zegar::teraz();
    if (awarie_++ == 0) awariaOd_ = teraz;
    nastepnaProba_ = teraz.addMSecs(awarie_ <= 1 ? 0 : PauzaPonowieniaMs(awarie_));
    // Orders that waited a day, through a failure that lasted that day, are given up.
    std::vector<RozkazSMS> stare;
    for (const RozkazSMS& r : kolejka_.rozkazy()) {
        const QDateTime od = r.dodano.isValid() && r.dodano > awariaOd_ ? r.dodano : awariaOd_;
        if (od.msecsTo(teraz) >= CzasPonawianiaMs()) stare.push_back(r);
    }
    for (const RozkazSMS& r : stare) {
        logUsuniecia(QStringLiteral("GSM: SMS do ") + widoczny(r.telefon) +
                     QStringLiteral(" nie wyslany przez dobe, usuniety z kolejki"));
        kolejka_.porzuc(r.numer, QStringLiteral("nie wysłany przez dobę"));
        if (PrzeterminowanieSMS) PrzeterminowanieSMS(r);
    }
}

void TForm3::ZakonczProces() {
    trybPracy = TTrybGSM::tgStop;
    TimerWatchDog->stop();
    TimerSprawdzanie->start(interwaly.pompa);
    TimerZakonczProces->start(interwaly.zakonczProces);
    poCMGS_ = false;
    if (pinOdlozony_) {
        pinOdlozony_ = false;
        SprawdzPin();
    }
}

void TForm3::TimerWatchDogTimer() {
    TimerWatchDog->stop();
    const bool sprawdzeniePin = trybPracy == TTrybGSM::tgSprawdzPIN;
    if (sprawdzeniePin && ProblemGSM) ProblemGSM();
    // ESC cancels a prompt the modem may still be holding.
    if (port_ && port_->otwarty()) port_->zapisz(QByteArray(1, Esc));
    ZakonczProces();
    if (!sprawdzeniePin) niepowodzenie();
}
