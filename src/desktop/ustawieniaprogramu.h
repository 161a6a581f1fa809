#pragma once
// The monitoring program's settings files: what the main window reads at start-up from
// "ustawienia.ini" (installation switches, never written) and "Kerrowin.ini" (work mode, server,
// look, mail, modem, signaller and user switches, written back at every orderly close), the archive
// mark of "archivstatus.ini" and the shared keys of "naprawa.ini".

#include "plikiodlozone.h"
#include "zadanieemail.h"

#include <QString>
#include <cstdint>
#include <vector>

// Colours are $00BBGGRR integers.
namespace KoloryDomyslne {
inline constexpr uint32_t Zolty = 0x0000FFFF;
inline constexpr uint32_t Limonkowy = 0x0000FF00;
inline constexpr uint32_t Bialy = 0x00FFFFFF;
inline constexpr uint32_t Niebieski = 0x00FF0000;
}  // namespace KoloryDomyslne

struct UstawieniaProgramu {
    // "ustawienia.ini", section "Parametry"
    bool AktywnyFTP = false;
    bool ZapisacLogGSM = false;
    int MAXREJESTRACJI = 1000;
    bool pokazacLogo = true;
    bool MoznaDublowacCzujniki = false;
    bool ObslugaNAzwProjektow = false;
    bool TypRaportow = false;
    bool SaProcesy = false;
    bool SkipAutomaticRepair = false;
    QString plikLogo = QStringLiteral("TOLVERY");
    bool FontTimes = false;
    bool QVSA03BARIGNORE = false;
    bool WysylacSMSBledyTrans = false;
    bool WysylacMAILBledyTrans = true;
    QString SciezkaDoPlikuBazy;  // empty in the file: the program folder + "DATAnew.gdb"
    bool QVSAAutoREeset = false;
    int QVSAResetCount = 100000;
    int dopuszczalnaRoznicaCzasu = 5;
    bool OnlyOLdCompressionRadio = false;
    QString StronaInternet;
    int WersjaCentralkiRadiowej = 1;
    QString Prefix = QStringLiteral("localhost:");

    // "Kerrowin.ini", section "Parametry", read by the settings reader
    int MarginTop = 0, MarginLeft = 0, MarginRight = 0, MarginBottom = 0;
    int PortBuczek = 0;
    int PredkoscBuczek = 6;
    QString komunikatBuczek = QStringLiteral("TEST");
    int CoIleSekundBuczek = 5;
    int PoziomWstzrymanieBuczek = 2;
    int BuczekWlaczony = 0;
    QString SciezkaDoRaportow;
    QString SerwerPoczty;
    QString AdresNadawcy;
    QString UserNadawcy = DomyslnyUzytkownikPoczty();
    QString HasloNadawcy;  // as stored: empty when none is set
    bool jestSSL = false;
    bool PingujDzialanie = false;
    int PingujOdKtorej = 1;
    int PingujCoIle = 1;
    QString PortPoczty = QStringLiteral("25");
    int DomyslnyUser = 1;
    int WymagaUwierzytelnienia = 0;
    int ktorypoziomHACCP = 2;
    bool zapisywacHACCP = false;
    bool ZapiszSygnal = false;
    bool JestModem = false;
    QString NazwaPolaczeniaModemowego;
    bool WysylacPocztaAlarmy = false;
    bool WysylacGSM = false;
    // Whether the close writes each alarm switch: one "Kerrowin.ini" gave as a number, both at a first
    // start (no file, none set aside), and one a settings window stored. A switch the file did not give
    // stays as the file has it, so that every start says its channel is off until someone sets it.
    bool zapisacWysylacPocztaAlarmy = true;
    bool zapisacWysylacGSM = true;
    int IleDzienGSM = 10;
    QString PINGSM;
    QString CentrumGSM;
    int PortGSM = 0;
    int Dodac13GSM = 0;
    bool GSMPingujDzialanie = false;
    int GSMPingujOdKtorej = 1;
    int GSMPingujCoIle = 1;
    bool wywylacalarmowa = false;
    QString numeralarmowej;
    QString tekstalarmowa = QStringLiteral("OUT1");
    int czasWystawieniaAlarmu = 60;
    int MFlowControl = 0;
    int BaudRateGSM = 6;
    int CoIleSekundCzytac = 5;
    int COIleCzytacRejestracjeKabel = 15;
    int COIleCzytacRejestracjeQVSA = 15;
    int COIleCzytacRejestracjeKRD = 15;
    int MaxStaryOdczyt = 10;
    bool AutomatycznyOdczytKabla = true;
    int PierwszyStartPoinstalacji = 1;
    int SaLuzneCzujniki = 0;
    QString haslo;  // "PositionH", kept and written back unchanged

    // "Kerrowin.ini", read by the look reader
    int TrybPracy = 1;
    QString nazwaSerwera = QStringLiteral("serwer:c:\\program files\\tolvery\\sundrel2\\datanew.gdb");
    QString Tlo;
    int Wygladczujnika = 3;
    uint32_t kolortemp = KoloryDomyslne::Zolty;
    uint32_t KolortempbezTla = KoloryDomyslne::Zolty;
    uint32_t KolorWilg = KoloryDomyslne::Limonkowy;
    uint32_t KolorWilgBezTla = KoloryDomyslne::Limonkowy;
    uint32_t KolorPodpisu = KoloryDomyslne::Bialy;
    uint32_t KolorTlaPodpisu = KoloryDomyslne::Niebieski;
    bool PrzezroczysteNapisy = true;
    int JestSiatka = 1;

    // Connection string of direct mode (prefix and database path) or of network-client mode.
    QString nazwaBazy() const;
    // The mail account of the messages the program sends (alarms, status, reports).
    KontoPoczty kontoPoczty() const;
};

// Defaults of the maker's addresses, used when the settings name none (the mail server, login and
// password of the maker's account: zadanieemail.h).
QString DomyslnaStronaInternet();
QString DomyslnyAdresNadawcy();

// At the start, before the settings are read (each said once, in the system log and by a notice for
// the panel, plikiodlozone.h): "ustawienia.ini" or "Kerrowin.ini" that the reader can take nothing
// from (empty, only zero bytes and blanks, no section or key line) is set aside under a new name, so
// the start goes on with the defaults and nothing writes over it unseen; one that is there but cannot
// be read is left in place, and no write of this process touches it (plikini.h). When the alarm
// switches come from no "Kerrowin.ini" for one of these reasons, or it lacks either of them or gives
// it empty or not as a number, a notice says in words which channel, e-mail or SMS, is off.
// Returns the notices this check made.
std::vector<PlikiOdlozone::Odlozony> SprawdzPlikiUstawien();
// Reads "ustawienia.ini" (including the protocol's keys), then the first part of "Kerrowin.ini".
void CzytajUstawienia(UstawieniaProgramu& u);
// Reads the work mode, server and look from "Kerrowin.ini".
void CzytajWyglad(UstawieniaProgramu& u);
// Writes "Kerrowin.ini" key by key in the writer's order, keeping keys other parts own. A key whose
// line the reader already takes for the value keeps its line as it stands; an alarm switch the file
// did not give is written only as UstawieniaProgramu says. When the file cannot be written, false,
// and `blad` (when given) gets the file's path and the reason.
bool ZapiszUstawieniaDoPliku(const UstawieniaProgramu& u, QString* blad = nullptr);

// "archivstatus.ini": true when the installation only browses an archive.
bool CzytajTrybArchiwum();
