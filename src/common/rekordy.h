#pragma once
// Plain value records passed between the device protocol, the polling thread, the reading intake,
// the configuration windows and the data modules. Device operations fill them through references and
// leave the fields they do not know as the caller passed them.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

// One decoded reading and state of a sensor.
struct TDaneQVT {
    QString nazwa;
    double temperatura = 0;  // channel 1 value or a reading sentinel (see Wartosci below)
    double wilg = 0;         // channel 2 value or a sentinel
    double pom3 = 0;
    uint8_t status = 0;
    uint8_t tryb_pracy = 0;
    bool Drzwi2 = false;  // door input 2 comes before door input 1, as the devices report them
    bool Drzwi = false;
    uint8_t typ_jednostki = 0;
    uint8_t typ_jednostki2 = 0;
    QDateTime czas_odczytu;
    uint8_t sygnal_bateria = 0;
    int32_t czas_trwania_alarmu = 0;
    int32_t podzielnik1 = 0;  // decimal places of channel 1; a device 0 is stored as 1 by the decoders
    int32_t podzielnik2 = 0;
    bool ZamienioneJednostki = false;
    bool alarm1 = false;
    bool alarm2 = false;
    bool zmianaDrzwi = false;
    bool PokazacDrzwi = false;
    bool PokazacDrzwi2 = false;
    int32_t Diody = -1;
    int32_t ile_rej = 0;
    int32_t AlarmRNQ = 0;
    int32_t strona_rej = 0;  // -1: do not download pages after this reading
    uint8_t sygnal = 0;
    uint8_t bateria = 0;
    int32_t nadrzedny = 0;
    bool jestWrej = false;
    int32_t czas_zwloki_prealarm = 0;
    int32_t czas_zwloki_deadalarm = 0;
    bool wilgotnosc1 = false;
    bool wilgotnosc2 = false;
    int32_t flagaBledu = 0;
};

// Reading sentinels used instead of NULL in readings, rows and tiles.
namespace Wartosci {
inline constexpr double BrakKomunikacji = -100000;   // no communication or no data
inline constexpr double BrakKanalu = -200000;        // channel absent or invalid value
inline constexpr double ZnacznikProbki = -300000;    // marker sample
inline constexpr double BrakWilgotnosci = -400000;   // humidity not measured
inline constexpr double BrakSwiezejWartosci = -500000;  // radio device has no fresh value
}  // namespace Wartosci

// Result of one sensor read, handed by the polling thread to the main window.
struct TWynikWatek {
    int32_t nr = 0;
    TDaneQVT d;
    int32_t blad = 0;
};

// Change times of a sensor's alarm states.
struct TCzasyAlarmow {
    QDateTime t1, t2, tdrz, ttr, pre1, pre2, t3, t4;
};

// A sensor's configuration row in memory (table CZUJNIKI); nr_czujnika -1 asks for a new row.
struct TDaneCzujnika {
    int32_t nr_czujnika = -1;
    QString nazwa;
    int32_t typ_czujnika = 0;
    int32_t port = 0;
    int32_t trans = 0;
    int32_t coilerej = 0;
    int32_t adresRS = 0;
    int32_t DoCentrli = 0;
    int32_t Nr_centr = 0;
    int32_t aktywny = 0;
    int32_t AlarmTA = 0;
    int32_t AlarmHA = 0;
    double AlarmTmin = 0;
    double AlarmTmax = 0;
    double AlarmHmin = 0;
    double AlarmHmax = 0;
    int32_t jedn1 = 0;
    int32_t jedn2 = 0;
    int32_t NR_W_CENTRALCE = 0;
    int32_t czas_trwania_alarmu = 0;
    int32_t alarmDrzwiAkt = 0;
};

// A controller's row in memory (table CENTRALKI); nr_centralki -1 asks for a new row.
struct TDaneCentralka {
    int32_t nr_centralki = -1;
    QString nazwa;
    int32_t typ_centralki = 0;
    int32_t port = 0;
    int32_t trans = 0;
    int32_t adresRS = 0;
    int32_t aktywny = 0;
    int32_t nr_seryjny = 0;
};

// Live state of a QVSA refrigeration controller.
struct TDaneQVSA {
    double temp = 0, wilg = 0, tempPar = 0, cisnienie = 0;
    double ZadTempKomory = 0, ZadTempParownika = 0, ZadWilgotnosc = 0;
    QDateTime DataCzas;
    int32_t Wersja = 0;
    bool Dioda_sprezarka = false, Dioda_odtajanie = false, Dioda_wentylator = false, Dioda_R4 = false,
         Dioda_T = false, Dioda_Wilgoc = false, Dioda_Klucz = false, Dioda_alarm = false;
    bool WE_sprezarka = false, WE_odtajanie = false, WE_wentylator = false, WE_R4 = false,
         WE_Alarm = false;
    bool drzwi = false;
    bool wejscieKontr2 = false;
    int32_t Reg_adres = 0;  // record bytes waiting in the controller, 11 bytes a record
    int32_t AlarmAdres = 0;
    int32_t AlarmStatus = 0;
    int32_t ControlMode = 0;
};

// Where a recording device stands in its memory.
struct TStronaKlempos {
    int32_t nr_strony = 0;
    int32_t nrprobki = 0;
};

struct TKonfigZQ {
    QString wersja;
    bool jestDataFlash = false;
    int32_t ileczuj = 0, maksCzuj = 0, iloscCzujTemp = 0, iloscCzujDrzwi = 0, iloscCzujOut = 0;
    int32_t nr_seryjny = 0;
};

struct TKonfigKLEMPOS {
    QString wersja;
    uint8_t testRTC = 0;
    uint8_t DetekcjaFLASH = 0;
    uint8_t ILeKlempos = 0;
};

struct TOpisyZQ {
    std::array<QString, 50> n;
};

// Identification of a device.
struct TInfo {
    int32_t typ = 0;
    int32_t podtyp = 0;
    int32_t numer = 0;
    QString data_produkcji;
    QString wersja_programu;
    QString numer_seryjny;
};

struct TParametryCzujnika {
    int32_t predkosc = 0;
    int32_t parzystosc = 0;
    int32_t adres = 0;
};

// Setup of a radio controller; the eight bytes travel to and from the device as one run.
struct TSetupRadio {
    QDateTime Czas_OstatniejModyfikacji;
    uint16_t nr_seryjny = 0;
    uint8_t nr_sieci = 0;
    uint8_t Nr_modbus = 0;
    uint8_t Predkosc = 0;
    uint8_t refresh_rate = 0;
    uint8_t Time_out_Sensor = 0;
    uint8_t Numb_Stored_page = 0;
    uint8_t Max_Time_Out_com = 0;
    uint8_t Time_Of_Sensor = 0;
    QString WersjaProg;
};

struct TDaneGSMKLEMPOS {
    QString typ;
    int32_t ilosc_czujnikow = 0;
    int32_t wysylacGSM = 0;
    QString PIN;
    QString centrum;
    int32_t maxSMS = 0;
    std::array<QString, 10> telefony;
    int32_t tryb_powiadomien = 0;
    int32_t godzina_wyslania = 0;
    int32_t poczatek_zakresu = 0;
    int32_t koniec_zakresu = 0;
    int32_t co_ile_godzin = 0;
    int32_t power_off_info = 0;
};

// Status of a FEROX regulator.
struct TDaneFerox {
    int32_t typ_sterownika = 0;
    int32_t wskaznik_rej = 0;
    QDateTime czas;  // invalid when the device's date is invalid
    QString wersja;
    std::array<double, 3> odczyty{};
    uint16_t alarmy = 0;
    int32_t podstawa_czasu = 0;
    int32_t ZadanaGodzina = 0;
    int32_t ZadanaMinuta = 0;
    int32_t czasWsek = 0;
    int32_t planowanyczasEndsek = 0;
    std::array<double, 3> zadane{};
    int32_t tryb_pracy = 0;
    int32_t autoStartsek = 0;
};

// One alarm interval of a sensor.
struct TDaneObszaru {
    QDateTime start;
    QDateTime koniec;
    bool jestKoniec = false;
};

// One HACCP book entry.
struct TDaneKsiegaHACCP {
    QString wprowadzil;
    QDateTime data;
    QDateTime datastart;
    QString opis;
    QString usterka;
    int32_t nr_wew = 0;
    int32_t typ = 0;
};

// Network settings image of a networked recorder, 220 bytes packed, byte for byte as the recorder
// holds it (multi-byte numbers low byte first). The protocol moves it whole.
#pragma pack(push, 1)
struct eth_config_t {
    uint8_t ip[4];
    uint8_t gateway[4];
    uint8_t subnet[4];
    uint8_t ftp_addr[4];
    char ftp_user[32];
    char ftp_pass[32];
    uint16_t vostrum_pin;
    uint8_t ftp;
    uint8_t ip_from_dhcp;
    uint8_t ftp_with_dns;
    uint8_t ftp_tolvery_ip[4];
    char ftp_tolvery_user[32];
    char ftp_tolvery_pass[32];
    uint8_t adres_rs_centrali;
    uint8_t pan_id_radio;
    char wifi_user[32];
    char wifi_pass[32];
    uint8_t res;
};
#pragma pack(pop)
static_assert(sizeof(eth_config_t) == 220, "the recorder's image is 220 bytes");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "eth_config_t keeps the recorder's byte order");

// Parameter image of a ZQ recorder, 212 bytes: 100 signed 16-bit words and a 6-character access code.
// Words the data modules read: 0 unit of the temperature channels, 1 recording interval, 6 common
// limits, 7 to 10 upper limits, 11 to 14 lower limits (tenths), 15 to 18 alarm delays, 19 to 22 door
// alarm delays, 24 to 27 temperature alarm switches, 28 to 31 door alarm switches, 32 to 35 door
// channel switches, 36 to 39 output channel switches.
#pragma pack(push, 1)
struct TFunkcjeZQ {
    int16_t F[100] = {};
    char16_t kod[6] = {};
};
#pragma pack(pop)
static_assert(sizeof(TFunkcjeZQ) == 212, "the ZQ parameter image is 212 bytes");

// Parameter image of a KRD recorder: 100 words; on the device words 0 to 29 take two bytes each (low
// byte first) and words 30 to 99 one byte each.
#pragma pack(push, 1)
struct TFunkcjeKRD {
    int16_t F[100] = {};
};
#pragma pack(pop)
static_assert(sizeof(TFunkcjeKRD) == 200, "the KRD parameter image is 200 bytes");
