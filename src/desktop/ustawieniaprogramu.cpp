/*
 * Loads the program's settings from its ini files, checks those files at start and writes changed
 * values back. SprawdzPlikiUstawien sets unusable files aside and remembers a moved Kerrowin.ini
 * for the life of the process; CzytajUstawienia uses that memory to tell a first start from a lost
 * file, so the check has to run before it. CzytajWyglad fills the working mode, server name and
 * look, which CzytajUstawienia leaves alone. ZapiszUstawieniaDoPliku writes to Kerrowin.ini alone,
 * so values taken from ustawienia.ini are not saved here.
 */
#include "ustawieniaprogramu.h"

#include "archiwumautomatyczne.h"
#include "folderprogramu.h"
#include "plikini.h"
#include "listyodbiorcow.h"
#include "plikiodlozone.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"
#include "zadanieemail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>


namespace {
// The section both settings files keep their keys in; archivstatus.ini uses another one.
const QString P = QStringLiteral("Parametry");

// The two switch names serve the reading, the start check, its messages and the filter at saving.
// wartosciZamkniecia spells them out again, and the filter works only while both spellings agree.
const QString PrzelacznikPoczty = QStringLiteral("WysylacPocztaAlarmy");
const QString PrzelacznikGSM = QStringLiteral("WysylacGSM");

// What keeps "Kerrowin.ini" from giving an alarm switch (the key missing, empty, not a number); Zaden
// when it gives one.
enum class BrakPrzelacznika { Zaden, Klucz, Wartosc, Liczba };
// The tests run from the outside in: key, text, number. Any integer counts as given, so "0" and
// "7" both yield Zaden, while "tak" yields Liczba.
BrakPrzelacznika brakPrzelacznika(const PlikIni& k, const QString& klucz) {
    if (!k.maKlucz(P, klucz)) return BrakPrzelacznika::Klucz;
    const QString w = k.czytajTekst(P, klucz, QString());
    if (w.isEmpty()) return BrakPrzelacznika::Wartosc;
    bool liczba = false;
    (void)w.toInt(&liczba);
    return liczba ? BrakPrzelacznika::Zaden : BrakPrzelacznika::Liczba;
}

// "Kerrowin.ini" files this process set aside at its start: a new one the close makes is no first
// start's, and gets no alarm switch the user did not set.
QSet<QString>& odlozoneKerrowin() {
    // Created at first use and kept until the process ends. It holds full paths:
    // SprawdzPlikiUstawien inserts the one from FolderProgramu::plik and CzytajUstawienia looks up
    // PlikIni::sciezka(), so the two must give the same text for the same file.
    static QSet<QString> pliki;
    return pliki;
}

uint32_t kolor(const PlikIni& ini, const char* klucz, uint32_t domyslny) {
    // Black cannot be kept: 0 (or a missing key) is read as the default.
    const int v = ini.czytajInt(P, QLatin1String(klucz), 0);
    return v == 0 ? domyslny : static_cast<uint32_t>(v);
}
}  // namespace

QString DomyslnaStronaInternet() { return QStringLiteral("http://www.pavona.pl"); }
QString DomyslnyAdresNadawcy() { return QStringLiteral("alarm@pavona.pl"); }

KontoPoczty UstawieniaProgramu::kontoPoczty() const {
    // The result is a copy, so later changes to the settings do not reach it.
    // StatusOkna::kopiujUstawienia therefore takes a new one at every tick.
    KontoPoczty k;
    k.SerwerPoczty = SerwerPoczty;
    k.UserNadawcy = UserNadawcy;
    k.AdresNadawcy = AdresNadawcy;
    k.HasloNadawcy = HasloNadawcy;
    k.PortPoczty = PortPoczty;
    k.jestSSL = jestSSL;
    return k;
}

QString UstawieniaProgramu::nazwaBazy() const {
    // In mode 2 the server name is used as it stands. Otherwise the two parts are joined with
    // nothing between them, so the prefix has to bring its own colon: "localhost:" and
    // "/dane/DATAnew.gdb" give "localhost:/dane/DATAnew.gdb".
    if (TrybPracy == 2) return nazwaSerwera;
    return Prefix + SciezkaDoPlikuBazy;
}

// Besides filling u this sets state shared by the whole process: the protocol settings,
// Wspolne::LogGSMWlaczony and Wspolne::SciezkaRaportow. Calling it on a temporary object changes
// the running program as well.
void CzytajUstawienia(UstawieniaProgramu& u) {
    const PlikIni ust(QStringLiteral("ustawienia.ini"));
    WczytajUstawieniaProtokolu(ust);
    u.AktywnyFTP = ust.czytajPrzelacznik(P, QStringLiteral("AktywnyFTP"), false);
    u.ZapisacLogGSM = ust.czytajPrzelacznik(P, QStringLiteral("ZapisacLogGSM"), false);
    Wspolne::LogGSMWlaczony = u.ZapisacLogGSM;
    u.MAXREJESTRACJI = ust.czytajInt(P, QStringLiteral("MAXREJESTRACJI"), 1000);
    u.pokazacLogo = ust.czytajPrzelacznik(P, QStringLiteral("IsLogo"), true);
    u.MoznaDublowacCzujniki = ust.czytajPrzelacznik(P, QStringLiteral("MoznaDublowacCzujniki"), false);
    u.ObslugaNAzwProjektow = ust.czytajPrzelacznik(P, QStringLiteral("ObslugaNAzwProjektow"), false);
    u.TypRaportow = ust.czytajPrzelacznik(P, QStringLiteral("TypRaportow"), false);
    u.SaProcesy = ust.czytajPrzelacznik(P, QStringLiteral("SaProcesy"), false);
    u.SkipAutomaticRepair = ust.czytajPrzelacznik(P, QStringLiteral("SkipAutomaticRepair"), false);
    u.plikLogo = ust.czytajTekst(P, QStringLiteral("LogoFile"), QStringLiteral("TOLVERY"));
    u.FontTimes = ust.czytajPrzelacznik(P, QStringLiteral("FontTimes"), false);
    // Put in capitals after reading, so "tolvery" and "TOLVERY" in the file mean the same logo.
    u.plikLogo = u.plikLogo.toUpper();
    u.QVSA03BARIGNORE = ust.czytajPrzelacznik(P, QStringLiteral("QVSA03BARIGNORE"), false);
    u.WysylacSMSBledyTrans = ust.czytajPrzelacznik(P, QStringLiteral("WysylacSMSBledyTrans"), false);
    u.WysylacMAILBledyTrans = ust.czytajPrzelacznik(P, QStringLiteral("WysylacMAILBledyTrans"), true);
    u.SciezkaDoPlikuBazy = ust.czytajTekst(P, QStringLiteral("SciezkaDoPlikuBazy"), QString());
    u.QVSAAutoREeset = ust.czytajPrzelacznik(P, QStringLiteral("QVSAAutoREeset"), false);
    u.QVSAResetCount = ust.czytajInt(P, QStringLiteral("QVSAResetCount"), 100000);
    u.dopuszczalnaRoznicaCzasu = ust.czytajInt(P, QStringLiteral("dopuszczalnaRoznicaCzasu"), 5);
    u.OnlyOLdCompressionRadio = ust.czytajPrzelacznik(P, QStringLiteral("OnlyOLdCompressionRadio"), false);
    // The read above defaults to an empty text, so a missing key and an empty one both end here
    // and get the database in the program's folder. The home page below is handled the same way.
    if (u.SciezkaDoPlikuBazy.isEmpty()) u.SciezkaDoPlikuBazy = FolderProgramu::sciezka() + QStringLiteral("/DATAnew.gdb");
    u.StronaInternet = ust.czytajTekst(P, QStringLiteral("HomePage"), QString());
    if (u.StronaInternet.isEmpty()) u.StronaInternet = DomyslnaStronaInternet();
    u.WersjaCentralkiRadiowej = ust.czytajInt(P, QStringLiteral("WersjaCentralkiRadiowej"), 1);
    u.Prefix = ust.czytajTekst(P, QStringLiteral("Prefix"), QStringLiteral("localhost:"));
    // Trimming serves the test only: a prefix of blanks is replaced, but one with a host name
    // keeps whatever spaces it has.
    if (u.Prefix.trimmed().isEmpty()) u.Prefix = QStringLiteral("localhost:");

    const PlikIni k(QStringLiteral("Kerrowin.ini"));
    u.MarginTop = k.czytajInt(P, QStringLiteral("MarginTop"), 0);
    u.MarginLeft = k.czytajInt(P, QStringLiteral("MarginLeft"), 0);
    u.MarginRight = k.czytajInt(P, QStringLiteral("MarginRight"), 0);
    u.MarginBottom = k.czytajInt(P, QStringLiteral("MarginBottom"), 0);
    u.PortBuczek = k.czytajInt(P, QStringLiteral("PortBuczek"), 0);
    u.PredkoscBuczek = k.czytajInt(P, QStringLiteral("PredkoscBuczek"), 6);
    u.komunikatBuczek = k.czytajTekst(P, QStringLiteral("komunikatBuczek"), QStringLiteral("TEST"));
    u.CoIleSekundBuczek = k.czytajInt(P, QStringLiteral("CoIleSekundBuczek"), 5);
    u.PoziomWstzrymanieBuczek = k.czytajInt(P, QStringLiteral("PoziomWstzrymanieBuczek"), 2);
    u.BuczekWlaczony = k.czytajInt(P, QStringLiteral("BuczekWlaczony"), 0);
    u.SciezkaDoRaportow =
        k.czytajTekst(P, QStringLiteral("SciezkaDoRaportow"), FolderProgramu::sciezka() + QStringLiteral("/Docs"));
    Wspolne::SciezkaRaportow = u.SciezkaDoRaportow;
    // Kept apart because the read below turns a missing key into the default server, after which
    // it can no longer be told from a key that names one.
    const bool jestSerwer = k.maKlucz(P, QStringLiteral("SerwerPoczty"));
    u.SerwerPoczty = k.czytajTekst(P, QStringLiteral("SerwerPoczty"), DomyslnySerwerPoczty());
    u.AdresNadawcy = k.czytajTekst(P, QStringLiteral("AdresNadawcy"), DomyslnyAdresNadawcy());
    u.UserNadawcy = k.czytajTekst(P, QStringLiteral("UserNadawcy"), DomyslnyUzytkownikPoczty());
    // An empty one stays empty: the built-in password belongs to the maker's account alone, which gets
    // it when a message is sent (KontoPoczty::hasloLogowania). Earlier closes wrote it here with the
    // settings: read so (the built-in one or the installation's in its place), it counts as none stored.
    u.HasloNadawcy = OdkodujHaslo(k.czytajTekst(P, QStringLiteral("HasloNadawcy"), QString()));
    // Compared after OdkodujHaslo, since the text in the file is scrambled.
    if (JestHaslemProducenta(u.HasloNadawcy)) u.HasloNadawcy.clear();
    u.jestSSL = k.czytajPrzelacznik(P, QStringLiteral("SSL"), false);
    u.PingujDzialanie = k.czytajPrzelacznik(P, QStringLiteral("PingujDzialanie"), false);
    u.PingujOdKtorej = k.czytajInt(P, QStringLiteral("PingujOdKtorej"), 1);
    u.PingujCoIle = k.czytajInt(P, QStringLiteral("PingujCoIle"), 1);
    u.PortPoczty = k.czytajTekst(P, QStringLiteral("PortPoczty"), QStringLiteral("25"));
    u.DomyslnyUser = k.czytajInt(P, QStringLiteral("DomyslnyUser"), 1);
    u.WymagaUwierzytelnienia = k.czytajInt(P, QStringLiteral("WymagaUwierzytelnienia"), 0);
    u.ktorypoziomHACCP = k.czytajInt(P, QStringLiteral("ktorypoziomHACCP"), 2);
    u.zapisywacHACCP = k.czytajPrzelacznik(P, QStringLiteral("zapisywacHACCP"), false);
    u.ZapiszSygnal = k.czytajPrzelacznik(P, QStringLiteral("ZapiszSygnal"), false);
    // Reached only when the key is there with no text; a missing key already has the default
    // server. The sender's address then replaces whatever user name was read above.
    if (jestSerwer && u.SerwerPoczty.isEmpty()) {
        // No system mail client keeps a default account here: the maker's account stands in.
        u.SerwerPoczty = DomyslnySerwerPoczty();
        u.UserNadawcy = u.AdresNadawcy;
    }
    u.JestModem = k.czytajPrzelacznik(P, QStringLiteral("JestModem"), false);
    u.NazwaPolaczeniaModemowego = k.czytajTekst(P, QStringLiteral("NazwaPolaczeniaModemowego"), QString());
    u.WysylacPocztaAlarmy = k.czytajPrzelacznik(P, PrzelacznikPoczty, false);
    u.WysylacGSM = k.czytajPrzelacznik(P, PrzelacznikGSM, false);
    // A first start's close writes them; otherwise each only once the file or a settings window gave it.
    const bool pierwszyStart = k.stan() == PlikIni::Stan::Brak && !odlozoneKerrowin().contains(k.sciezka());
    // With no file at all, and none set aside in this process, both flags are true. With a file
    // holding only WysylacGSM=1, the SMS flag is true and the e-mail flag false, so
    // ZapiszUstawieniaDoPliku leaves the e-mail key out. After a file was set aside both are false
    // until something sets them.
    u.zapisacWysylacPocztaAlarmy = pierwszyStart || brakPrzelacznika(k, PrzelacznikPoczty) == BrakPrzelacznika::Zaden;
    u.zapisacWysylacGSM = pierwszyStart || brakPrzelacznika(k, PrzelacznikGSM) == BrakPrzelacznika::Zaden;
    u.IleDzienGSM = k.czytajInt(P, QStringLiteral("IleDzienGSM"), 10);
    u.PINGSM = OdkodujHaslo(k.czytajTekst(P, QStringLiteral("PINGSM"), QString()));
    u.CentrumGSM = k.czytajTekst(P, QStringLiteral("CentrumGSM"), QString());
    u.PortGSM = k.czytajInt(P, QStringLiteral("PortGSM"), 0);
    u.Dodac13GSM = k.czytajInt(P, QStringLiteral("Dodac13GSM"), 0);
    u.GSMPingujDzialanie = k.czytajPrzelacznik(P, QStringLiteral("GSMPingujDzialanie"), false);
    u.GSMPingujOdKtorej = k.czytajInt(P, QStringLiteral("GSMPingujOdKtorej"), 1);
    u.GSMPingujCoIle = k.czytajInt(P, QStringLiteral("GSMPingujCoIle"), 1);
    u.wywylacalarmowa = k.czytajPrzelacznik(P, QStringLiteral("wywylacalarmowa"), false);
    u.numeralarmowej = k.czytajTekst(P, QStringLiteral("numeralarmowej"), QString());
    u.tekstalarmowa = k.czytajTekst(P, QStringLiteral("tekstalarmowa"), QStringLiteral("OUT1"));
    u.czasWystawieniaAlarmu = k.czytajInt(P, QStringLiteral("czasWystawieniaAlarmu"), 60);
    // The key lacks the field's leading M. wartosciZamkniecia writes the same shorter key, and the
    // two have to stay alike for the value to survive a restart.
    u.MFlowControl = k.czytajInt(P, QStringLiteral("FlowControl"), 0);
    u.BaudRateGSM = k.czytajInt(P, QStringLiteral("BaudRateGSM"), 6);
    u.CoIleSekundCzytac = k.czytajInt(P, QStringLiteral("CoIleSekundCzytac"), 5);
    u.COIleCzytacRejestracjeKabel = k.czytajInt(P, QStringLiteral("COIleCzytacRejestracjeKabel"), 15);
    u.COIleCzytacRejestracjeQVSA = k.czytajInt(P, QStringLiteral("COIleCzytacRejestracjeQVSA"), 15);
    u.COIleCzytacRejestracjeKRD = k.czytajInt(P, QStringLiteral("COIleCzytacRejestracjeKRD"), 15);
    u.MaxStaryOdczyt = k.czytajInt(P, QStringLiteral("MaxStaryOdczyt"), 10);
    u.AutomatycznyOdczytKabla = k.czytajPrzelacznik(P, QStringLiteral("AutomatycznyOdczytKabla"), true);
    u.PierwszyStartPoinstalacji = k.czytajInt(P, QStringLiteral("PierwszyStartPoinstalacji"), 1);
    u.SaLuzneCzujniki = k.czytajInt(P, QStringLiteral("SaLuzneCzujniki"), 0);
    u.haslo = k.czytajTekst(P, QStringLiteral("PositionH"), QString());
}

// Opens Kerrowin.ini on its own and does not depend on CzytajUstawienia having run. nazwaBazy
// needs both functions, though: the mode and server name come from here, the prefix and path from
// there.
void CzytajWyglad(UstawieniaProgramu& u) {
    const PlikIni k(QStringLiteral("Kerrowin.ini"));
    u.TrybPracy = k.czytajInt(P, QStringLiteral("TrybPracy"), 1);
    // The default is taken from a freshly made object, not from u, so a name already held in u
    // cannot pass for the default.
    u.nazwaSerwera = k.czytajTekst(P, QStringLiteral("NazwaSerwera"), UstawieniaProgramu{}.nazwaSerwera);
    u.Tlo = k.czytajTekst(P, QStringLiteral("Tlo"), QString());
    u.Wygladczujnika = k.czytajInt(P, QStringLiteral("wygladczujnika"), 3);
    // Only 3, 4 and 5 are accepted; 2 or 9 becomes 3, the same as a missing key.
    if (u.Wygladczujnika < 3 || u.Wygladczujnika > 5) u.Wygladczujnika = 3;
    u.kolortemp = kolor(k, "kolortemp", KoloryDomyslne::Zolty);
    u.KolortempbezTla = kolor(k, "KolortempbezTla", KoloryDomyslne::Zolty);
    u.KolorWilg = kolor(k, "KolorWilg", KoloryDomyslne::Limonkowy);
    u.KolorWilgBezTla = kolor(k, "KolorWilgBezTla", KoloryDomyslne::Limonkowy);
    u.KolorPodpisu = kolor(k, "KolorPodpisu", KoloryDomyslne::Bialy);
    u.KolorTlaPodpisu = kolor(k, "KolorTlaPodpisu", KoloryDomyslne::Niebieski);
    u.PrzezroczysteNapisy = k.czytajPrzelacznik(P, QStringLiteral("PrzezroczysteNapisy"), true);
    u.JestSiatka = k.czytajInt(P, QStringLiteral("JestSiatka"), 1);
}

namespace {
// One key a close writes: its text, and whether a line of the file already reads as its value (the
// reader's way for its type, before any default or correction the reader applies).
struct WartoscZamkniecia {
    QString klucz, tekst;
    std::function<bool(const QString& wPliku)> czytanyJako;
};

// What every close writes to "Kerrowin.ini", in the writer's order.
QList<WartoscZamkniecia> wartosciZamkniecia(const UstawieniaProgramu& u) {
    QList<WartoscZamkniecia> w;
    // The value is captured by copy, so the test stays valid after this function returns. Numbers
    // are compared, not texts: a line "015" equals 15 and is left as written. qint64 takes the int
    // fields and the uint32_t colours alike without changing a sign.
    auto i = [&](const char* klucz, qint64 v) {
        w.append({QLatin1String(klucz), QString::number(v), [v](const QString& t) {
                      bool ok = false;
                      const qint64 wPliku = t.toLongLong(&ok);
                      return ok && wPliku == v;
                  }});
    };
    // Only 1 means on. A line "5" therefore matches a switch that is off and stays, while "tak" is
    // no number, matches neither state and is replaced.
    auto b = [&](const char* klucz, bool v) {
        w.append({QLatin1String(klucz), QString::number(v ? 1 : 0), [v](const QString& t) {
                      bool ok = false;
                      const int wPliku = t.toInt(&ok);
                      return ok && (wPliku == 1) == v;
                  }});
    };
    // Texts have to match exactly, so a difference in case or spaces alone is enough to rewrite
    // the line.
    auto t = [&](const char* klucz, const QString& v) {
        w.append({QLatin1String(klucz), v, [v](const QString& wPliku) { return wPliku == v; }});
    };
    // Scrambled: the same secret is scrambled differently each time.
    auto h = [&](const char* klucz, const QString& v) {
        // The scrambled text is made in any case, but it reaches the file only when the stored one
        // unscrambles to something else. Comparing the scrambled forms would rewrite the line at
        // every close.
        w.append({QLatin1String(klucz), ZakodujHaslo(v),
                  [v](const QString& wPliku) { return OdkodujHaslo(wPliku) == v; }});
    };
    // A setting that is to last needs an entry here as well as a read in CzytajUstawienia or
    // CzytajWyglad, under the same key. Without the entry a change held in u is dropped by
    // ZapiszUstawieniaDoPliku with no error.
    i("MaxStaryOdczyt", u.MaxStaryOdczyt);
    i("CoIleSekundCzytac", u.CoIleSekundCzytac);
    i("COIleCzytacRejestracjeKabel", u.COIleCzytacRejestracjeKabel);
    i("COIleCzytacRejestracjeQVSA", u.COIleCzytacRejestracjeQVSA);
    i("COIleCzytacRejestracjeKRD", u.COIleCzytacRejestracjeKRD);
    b("AutomatycznyOdczytKabla", u.AutomatycznyOdczytKabla);
    i("PierwszyStartPoinstalacji", u.PierwszyStartPoinstalacji);
    i("WymagaUwierzytelnienia", u.WymagaUwierzytelnienia);
    i("SaLuzneCzujniki", u.SaLuzneCzujniki);
    // A constant that does not come from u. Once the file holds it, later closes find it equal and
    // skip it.
    i("poprawnoscBazy3.10.1", 1);
    i("DomyslnyUser", u.DomyslnyUser);
    i("MarginTop", u.MarginTop);
    i("MarginLeft", u.MarginLeft);
    i("MarginRight", u.MarginRight);
    i("MarginBottom", u.MarginBottom);
    b("ZapiszSygnal", u.ZapiszSygnal);
    t("AdresNadawcy", u.AdresNadawcy);
    t("UserNadawcy", u.UserNadawcy);
    b("SSL", u.jestSSL);
    // Mirrors the read in CzytajUstawienia, which clears the same password, so a save and a load
    // agree on what counts as none stored.
    h("HasloNadawcy", JestHaslemProducenta(u.HasloNadawcy) ? QString() : u.HasloNadawcy);
    b("JestModem", u.JestModem);
    i("ktorypoziomHACCP", u.ktorypoziomHACCP);
    b("zapisywacHACCP", u.zapisywacHACCP);
    t("SerwerPoczty", u.SerwerPoczty);
    t("NazwaPolaczeniaModemowego", u.NazwaPolaczeniaModemowego);
    t("PortPoczty", u.PortPoczty);
    // Both alarm switches are listed whatever their flags say; ZapiszUstawieniaDoPliku decides
    // whether they may be written.
    b("WysylacPocztaAlarmy", u.WysylacPocztaAlarmy);
    b("PingujDzialanie", u.PingujDzialanie);
    i("PingujOdKtorej", u.PingujOdKtorej);
    i("PingujCoIle", u.PingujCoIle);
    h("PINGSM", u.PINGSM);
    i("IleDzienGSM", u.IleDzienGSM);
    t("CentrumGSM", u.CentrumGSM);
    i("PortGSM", u.PortGSM);
    i("BaudRateGSM", u.BaudRateGSM);
    i("Dodac13GSM", u.Dodac13GSM);
    b("GSMPingujDzialanie", u.GSMPingujDzialanie);
    i("GSMPingujOdKtorej", u.GSMPingujOdKtorej);
    i("GSMPingujCoIle", u.GSMPingujCoIle);
    b("wywylacalarmowa", u.wywylacalarmowa);
    t("numeralarmowej", u.numeralarmowej);
    t("tekstalarmowa", u.tekstalarmowa);
    i("czasWystawieniaAlarmu", u.czasWystawieniaAlarmu);
    i("FlowControl", u.MFlowControl);
    b("WysylacGSM", u.WysylacGSM);
    i("TrybPracy", u.TrybPracy);
    t("NazwaSerwera", u.nazwaSerwera);
    t("PositionH", u.haslo);
    t("Tlo", u.Tlo);
    i("WygladCzujnika", u.Wygladczujnika);
    i("kolortemp", u.kolortemp);
    i("KolortempbezTla", u.KolortempbezTla);
    i("KolorWilg", u.KolorWilg);
    i("KolorWilgBezTla", u.KolorWilgBezTla);
    i("KolorPodpisu", u.KolorPodpisu);
    i("KolorTlaPodpisu", u.KolorTlaPodpisu);
    i("JestSiatka", u.JestSiatka);
    t("SciezkaDoRaportow", u.SciezkaDoRaportow);
    b("PrzezroczysteNapisy", u.PrzezroczysteNapisy);
    i("PortBuczek", u.PortBuczek);
    i("PredkoscBuczek", u.PredkoscBuczek);
    t("komunikatBuczek", u.komunikatBuczek);
    i("CoIleSekundBuczek", u.CoIleSekundBuczek);
    i("PoziomWstzrymanieBuczek", u.PoziomWstzrymanieBuczek);
    i("BuczekWlaczony", u.BuczekWlaczony);
    return w;
}
}  // namespace

// Returns one entry for each thing the user should be told, in the order found. The files go
// through sprawdz one by one, then the recipient lists and the archive settings are tried. Last
// comes Kerrowin.ini, where the cause of alarm switches running on their default is gathered in
// dlaczego and, if there is one, logged and added as a further entry.
std::vector<PlikiOdlozone::Odlozony> SprawdzPlikiUstawien() {
    std::vector<PlikiOdlozone::Odlozony> moje;
    // A file the reader can take nothing from is set aside; one that cannot be read stays where it is
    // (the ini class keeps every writer from rewriting it from defaults).
    auto sprawdz = [&moje](const QString& nazwa, QString* odlozonyJako) {
        // The two outcomes come back by different ways: the returned text is the read error of an
        // unreadable file, and odlozonyJako gets the new name of a file that was moved. Both stay
        // empty for a file that can be used.
        const QString sciezka = FolderProgramu::plik(nazwa);
        const PlikIni plik(sciezka);
        // Tested before brakUstawien, so that a file which merely cannot be read now is reported
        // and not moved.
        if (plik.stan() == PlikIni::Stan::Nieczytelny) {
            moje.push_back(PlikiOdlozone::nieczytelny(sciezka, plik.bladOdczytu()));
            return plik.bladOdczytu();
        }
        const QString brak = plik.brakUstawien();
        if (!brak.isEmpty()) {
            PlikiOdlozone::Odlozony wpis;
            const QString nowa = PlikiOdlozone::odloz(sciezka, brak, &wpis);
            moje.push_back(wpis);
            // If no new name comes back, the text stays empty and the code below does not count
            // the file as set aside but looks into the one still in place.
            if (odlozonyJako) *odlozonyJako = nowa.isEmpty() ? QString() : QFileInfo(nowa).fileName();
        }
        return QString();
    };
    sprawdz(QStringLiteral("ustawienia.ini"), nullptr);
    // The daily jobs' marks: one the reader cannot take would have them run again at every check.
    sprawdz(QStringLiteral("naprawa.ini"), nullptr);
    // A general recipient list that cannot be read is said now, not at the first alarm.
    ListyOdbiorcow::Sprawdz();
    // The automatic archive's settings: a file that cannot be read leaves the archive off (its reader
    // takes the defaults), which is said now rather than never.
    const ArchiwumAutomatyczne::Ustawienia archiwum = ArchiwumAutomatyczne::Ustawienia::czytaj();
    if (!archiwum.nieczytelny.isEmpty()) {
        const QString hoardkit = ArchiwumAutomatyczne::Ustawienia::sciezka();
        LogujSystem(QStringLiteral("Automatyczne archiwum wyłączone: nie można odczytać pliku %1 (%2); plik "
                                   "pozostaje bez zmian")
                        .arg(QDir::toNativeSeparators(hoardkit), archiwum.nieczytelny));
        moje.push_back(PlikiOdlozone::uwaga(hoardkit, QStringLiteral("Automatyczne archiwum wyłączone"),
                                            QStringLiteral("plik hoardkit.ini nieczytelny (%1)").arg(archiwum.nieczytelny)));
    }

    QString odlozonyJako;
    const QString kerrowin = FolderProgramu::plik(QStringLiteral("Kerrowin.ini"));
    const QString nieczytelny = sprawdz(QStringLiteral("Kerrowin.ini"), &odlozonyJako);
    // The original path is remembered, not the new name. After the move CzytajUstawienia finds no
    // file there, which without this mark would look like a first start.
    if (!odlozonyJako.isEmpty()) odlozoneKerrowin().insert(kerrowin);

    // An alarm switch that comes from no file runs on its default, off. A missing file is a first start
    // (its close writes them); anything else is said until acknowledged, naming the channel. The
    // panel's lines hold 100 characters: the entry says it briefly, the log in full.
    QString dlaczego;
    // Both start as true because an unreadable or moved file takes both channels with it. Only a
    // file that can be looked into below clears them one by one.
    bool bezPoczty = true, bezGSM = true;  // the channels said off
    if (!nieczytelny.isEmpty()) {
        dlaczego = QStringLiteral("plik Kerrowin.ini nieczytelny (%1)").arg(nieczytelny);
    } else if (!odlozonyJako.isEmpty()) {
        dlaczego = QStringLiteral("plik Kerrowin.ini odłożony jako %1").arg(odlozonyJako);
    } else if (QFileInfo(kerrowin).exists()) {
        // A file that does not exist and was not set aside gets into none of the branches, so
        // dlaczego stays empty and nothing is said about a first start.
        const PlikIni k(kerrowin);
        const BrakPrzelacznika bp = brakPrzelacznika(k, PrzelacznikPoczty);
        const BrakPrzelacznika bg = brakPrzelacznika(k, PrzelacznikGSM);
        bezPoczty = bp != BrakPrzelacznika::Zaden;
        bezGSM = bg != BrakPrzelacznika::Zaden;
        const auto jeden = [](BrakPrzelacznika b, const QString& klucz) {
            switch (b) {
            case BrakPrzelacznika::Klucz: return QStringLiteral("brak klucza %1").arg(klucz);
            case BrakPrzelacznika::Wartosc: return QStringLiteral("pusty klucz %1").arg(klucz);
            case BrakPrzelacznika::Liczba: return QStringLiteral("niepoprawna wartość klucza %1").arg(klucz);
            case BrakPrzelacznika::Zaden: break;
            }
            return QString();
        };
        if (bezPoczty && bezGSM && bp == bg) {
            // Indexed by the enum's value, so the order here has to follow BrakPrzelacznika: Klucz
            // is 1 and picks "brak kluczy", Wartosc is 2, Liczba is 3. Entry 0 only fills the
            // place of Zaden, which cannot occur here as both switches lack a value.
            static const QString oba[] = {QString(), QStringLiteral("brak kluczy"), QStringLiteral("puste klucze"),
                                          QStringLiteral("niepoprawne wartości kluczy")};
            dlaczego = QStringLiteral("w pliku Kerrowin.ini %1 %2 i %3")
                           .arg(oba[static_cast<int>(bp)], PrzelacznikPoczty, PrzelacznikGSM);
        } else if (bezPoczty || bezGSM) {
            // Different causes are listed side by side: a missing e-mail key and an empty SMS key
            // give "brak klucza WysylacPocztaAlarmy, pusty klucz WysylacGSM". If only one switch
            // is affected, the list has a single part.
            QStringList czesci;
            if (bezPoczty) czesci << jeden(bp, PrzelacznikPoczty);
            if (bezGSM) czesci << jeden(bg, PrzelacznikGSM);
            dlaczego = QStringLiteral("w pliku Kerrowin.ini ") + czesci.join(QStringLiteral(", "));
        }
    }
    if (dlaczego.isEmpty()) return moje;
    // With a cause set at least one channel is off, so the last choice can only mean SMS alone.
    const QString kanaly = bezPoczty && bezGSM ? QStringLiteral("e-mail i SMS")
                           : bezPoczty         ? QStringLiteral("e-mail")
                                               : QStringLiteral("SMS");
    // arg() with several texts fills all places in one pass, so a percent sign in the path or the
    // cause is not taken for another placeholder.
    LogujSystem(QStringLiteral("Powiadamianie o alarmach przez %1 wyłączone do czasu przywrócenia ustawień lub "
                               "ponownego ich ustawienia: program działa bez ustawień powiadamiania z pliku %2 (%3)")
                    .arg(kanaly, QDir::toNativeSeparators(kerrowin), dlaczego));
    moje.push_back(PlikiOdlozone::uwaga(
        kerrowin,
        QStringLiteral("Powiadamianie o alarmach %1 wyłączone do przywrócenia lub ponownego ustawienia").arg(kanaly),
        dlaczego));
    return moje;
}

// Returns true also when there was nothing to write. On failure blad, if given, gets the file's
// path and the write error; on success it is left untouched.
bool ZapiszUstawieniaDoPliku(const UstawieniaProgramu& u, QString* blad) {
    PlikIni plik(QStringLiteral("Kerrowin.ini"));
    // Only what differs from the file: a line the user wrote his way stays as it is, and an alarm switch
    // the file lacks or cannot give is not made 0 behind the user's back.
    QList<QPair<QString, QString>> zmienione;
    for (const WartoscZamkniecia& w : wartosciZamkniecia(u)) {
        // The flag rules even if the switch in u has changed meanwhile, so code that lets the user
        // set a switch has to set its flag too, or the choice is not saved.
        if ((w.klucz == PrzelacznikPoczty && !u.zapisacWysylacPocztaAlarmy) ||
            (w.klucz == PrzelacznikGSM && !u.zapisacWysylacGSM))
            continue;
        // The key's presence is tested first because a missing one reads as an empty text. An
        // empty Tlo would then count as equal and its key would never be created.
        if (plik.maKlucz(P, w.klucz) && w.czytanyJako(plik.czytajTekst(P, w.klucz, QString()))) continue;
        zmienione.append({w.klucz, w.tekst});
    }
    if (zmienione.isEmpty()) return true;
    // All changed keys go in one call, so there is a single result to report for the whole save.
    if (plik.zapiszKlucze(P, zmienione)) return true;
    if (blad) *blad = QDir::toNativeSeparators(plik.sciezka()) + QStringLiteral(": ") + plik.bladZapisu();
    return false;
}

bool CzytajTrybArchiwum() {
    // The file is opened anew at each call; a missing file, section or key means this is no
    // archive installation.
    return PlikIni(QStringLiteral("archivstatus.ini")).czytajPrzelacznik(QStringLiteral("Opcje"), QStringLiteral("IsArchive"), false);
}
