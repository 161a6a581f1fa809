/*
 * Defines the table of hooks through which desktop code opens windows that it cannot link to. Each
 * object gets the shared group name and its own name as strings, and its template argument fixes
 * the signature that callers and connected functions agree on. PrzywrocDomyslne resets by group
 * name alone, so the first string of every entry has to stay the same as the one passed there.
 */
#include "oknainnychczesci.h"

namespace OknaInnychCzesci {
// The -1 matches the header's result for no chosen sensor; name and type come back through the two
// references.
Haczyk<int(QString&, int&, bool, int)> PokazListeCzujnikow{"OknaInnychCzesci", "PokazListeCzujnikow", -1};
Haczyk<int(bool)> PokazGrupyCzujnikow{"OknaInnychCzesci", "PokazGrupyCzujnikow", -1};
Haczyk<int(bool)> PokazGrupyGodzin{"OknaInnychCzesci", "PokazGrupyGodzin", -1};
Haczyk<void()> PokazUstawieniaWydruku{"OknaInnychCzesci", "PokazUstawieniaWydruku"};
Haczyk<void(const QDateTime&, const QDateTime&)> PokazPodgladZdarzen{"OknaInnychCzesci", "PokazPodgladZdarzen"};
Haczyk<void(const QDateTime&, const QDateTime&)> PokazKsiegeHACCP{"OknaInnychCzesci", "PokazKsiegeHACCP"};
Haczyk<void()> PokazListeDokumentow{"OknaInnychCzesci", "PokazListeDokumentow"};
// PokazListeAlarmow and PokazObszaryAlarmowe have this same signature, so the compiler cannot
// notice a function connected to the wrong one of the three.
Haczyk<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazRejestracje{"OknaInnychCzesci",
                                                                                                 "PokazRejestracje"};
Haczyk<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazListeAlarmow{"OknaInnychCzesci",
                                                                                                  "PokazListeAlarmow"};
Haczyk<void(int, int, const QDateTime&, const QDateTime&)> PokazListeDostaw{"OknaInnychCzesci", "PokazListeDostaw"};
Haczyk<bool(QDateTime&, QDateTime&, int&)> PokazWyborZakresuRaportu{"OknaInnychCzesci", "PokazWyborZakresuRaportu"};
Haczyk<bool(const QList<int>&, QDateTime&, QDateTime&)> WybierzProces{"OknaInnychCzesci", "WybierzProces"};
// The header only forward-declares TFMain, which is enough for a reference; the main window's
// definition is not needed here.
Haczyk<void(TFMain&)> WydrukTabeli{"OknaInnychCzesci", "WydrukTabeli"};
Haczyk<void(TFMain&)> EksportXML{"OknaInnychCzesci", "EksportXML"};
Haczyk<void(TFMain&)> DrukujRaportZPulpitu{"OknaInnychCzesci", "DrukujRaportZPulpitu"};
Haczyk<void(TFMain&)> WykresWspolnyZPulpitu{"OknaInnychCzesci", "WykresWspolnyZPulpitu"};
Haczyk<QString()> TekstNaglowkaWydruku{"OknaInnychCzesci", "TekstNaglowkaWydruku"};
Haczyk<void(int, int, int, bool, const QDateTime&, const QDateTime&)> PokazOknoWykresu{"OknaInnychCzesci",
                                                                                       "PokazOknoWykresu"};
Haczyk<void(int, const QDateTime&, const QDateTime&)> PokazPoziomySygnalu{"OknaInnychCzesci", "PokazPoziomySygnalu"};
Haczyk<void()> PokazListeCentralek{"OknaInnychCzesci", "PokazListeCentralek"};
Haczyk<void()> PokazWyborCentralkiKablowej{"OknaInnychCzesci", "PokazWyborCentralkiKablowej"};
Haczyk<bool()> PokazKreatorCzujnikow{"OknaInnychCzesci", "PokazKreatorCzujnikow"};
// No -1 here, unlike the other entries that return int: by the header this result becomes the
// value of a setting and is not a choice from a list.
Haczyk<int(int&)> PokazKreatorInstalacji{"OknaInnychCzesci", "PokazKreatorInstalacji"};
Haczyk<void(int, int, int)> PokazKonfiguracjeCzujnika{"OknaInnychCzesci", "PokazKonfiguracjeCzujnika"};
// By the header 0 and -1 differ here: 0 means that no sensor was stored, -1 that the search was
// cancelled, so callers must keep them apart.
Haczyk<int(QStringList&, int&, int, int, int, int, int)> PokazWyszukiwanie{"OknaInnychCzesci", "PokazWyszukiwanie", -1};
Haczyk<void(int, int, int, bool, int)> PokazUstawieniaRNQ{"OknaInnychCzesci", "PokazUstawieniaRNQ"};
Haczyk<void(const QString&, const QString&, const QString&, int)> PokazPolaczenieCzujnika{"OknaInnychCzesci",
                                                                                          "PokazPolaczenieCzujnika"};
Haczyk<void()> PokazListePoziomow{"OknaInnychCzesci", "PokazListePoziomow"};
Haczyk<void(bool)> PokazGrupyAdresow{"OknaInnychCzesci", "PokazGrupyAdresow"};
Haczyk<bool(QDateTime&, QDateTime&, const QString&, QString&)> PokazPlanowaneWylaczenie{"OknaInnychCzesci",
                                                                                        "PokazPlanowaneWylaczenie"};
Haczyk<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazObszaryAlarmowe{
    "OknaInnychCzesci", "PokazObszaryAlarmowe"};

void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("OknaInnychCzesci")); }
}  // namespace OknaInnychCzesci
