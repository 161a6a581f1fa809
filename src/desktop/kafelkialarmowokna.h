#pragma once
// The desktop's side of the on-site alarm signalling: the tiles' alarm events go to the signalling's
// counter and blinking, a destroyed tile takes its counted states with it, and the signalling's blink
// steps, page requests and alarm count come back to the tiles and the main window. The main window's
// tiles reach it while it exists (TFMain::kafelkiAlarmow). GUI thread only.

#include "sygnalizacjaalarmow.h"

#include <QColor>
#include <QObject>
#include <map>

class TFMain;
class TOknoPodglad2;

class KafelkiAlarmowOkna : public KafelkiAlarmow {
public:
    KafelkiAlarmowOkna(TFMain& okno, SygnalizacjaAlarmow& sygnalizacja);
    ~KafelkiAlarmowOkna() override;
    KafelkiAlarmowOkna(const KafelkiAlarmowOkna&) = delete;
    KafelkiAlarmowOkna& operator=(const KafelkiAlarmowOkna&) = delete;

    // The tile's alarm events: an alarm flag changed (the alarm counter), and the tile has something to
    // signal (blinking).
    void ZmienLiczbeAlarmow(TOknoPodglad2& k, bool alarm);
    void WlaczMiganieAlarmow(TOknoPodglad2& k);

    void migajKafelki(int nr_czujnika, bool widoczne, uint32_t kolor, int faza) override;
    void zatrzymajMiganie(int nr_czujnika) override;
    void pokazStroneCzujnika(int nr_czujnika) override;
    void liczbaAlarmow(int ile) override;

    // The tile shows something that blinks (alarm, pre-alarm frame, stale reading, door, transmission,
    // battery or signal).
    static bool sygnalizuje(const TOknoPodglad2& k);

private:
    void sledz(TOknoPodglad2& k);
    void przywroc(TOknoPodglad2& k);

    TFMain& okno_;
    SygnalizacjaAlarmow& sygnalizacja_;
    // Holds the destroyed-signal connections; goes before the tiles it watches can outlive it.
    QObject straznik_;
    // Tiles whose destruction is reported.
    std::map<const TOknoPodglad2*, bool> sledzone_;
    // Tiles changed by blinking, with the channel-2 value colour they had before.
    std::map<TOknoPodglad2*, QColor> migajace_;
};
