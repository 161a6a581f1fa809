/*
 * Carries alarm events from the tiles to the signalling and applies its blink steps to the tiles.
 * An event enters through ZmienLiczbeAlarmow or WlaczMiganieAlarmow, which first register the tile
 * with sledz; tiles not registered are skipped when blinking. The first blink step saves the
 * tile's channel-2 colour, and przywroc puts it back when the states end. The constructor links
 * this object to the window and the signalling, and the destructor unlinks it.
 */
#include "kafelkialarmowokna.h"

#include "fmain.h"
#include "framepod.h"
#include "kolorytcolor.h"
#include "oknopodglad2.h"

#include <QToolButton>

KafelkiAlarmowOkna::KafelkiAlarmowOkna(TFMain& okno, SygnalizacjaAlarmow& sygnalizacja)
    : okno_(okno), sygnalizacja_(sygnalizacja) {
    sygnalizacja_.ustawKafelki(this);
    okno_.kafelkiAlarmow = this;
}

void KafelkiAlarmowOkna::ZmienLiczbeAlarmow(TOknoPodglad2& k, bool alarm) {
    sledz(k);
    sygnalizacja_.ZmienLiczbeAlarmow(&k, k.nr_czujnika, alarm);
    // The tile raises no event when its last state ends; without this its sensor would stay among the
    // blinking ones.
    if (!alarm && !sygnalizuje(k)) sygnalizacja_.WlaczMiganieAlarmow(&k, k.nr_czujnika, false);
}

void KafelkiAlarmowOkna::WlaczMiganieAlarmow(TOknoPodglad2& k) {
    sledz(k);
    sygnalizacja_.WlaczMiganieAlarmow(&k, k.nr_czujnika, true);
}

KafelkiAlarmowOkna::~KafelkiAlarmowOkna() {
    // Cleared only while it still points here, so another object's link is kept.
    if (okno_.kafelkiAlarmow == this) okno_.kafelkiAlarmow = nullptr;
    sygnalizacja_.ustawKafelki(nullptr);
    // Nothing blinks them any more: leave the values in sight.
    for (auto& [k, kolor] : migajace_) {
        k->FLabelWilg.kolor = kolor;
        k->FLabelTemp.widoczny = true;
        if (k->FAlarm2 || k->Ramka2()) k->FLabelWilg.widoczny = true;
        k->update();
    }
}

bool KafelkiAlarmowOkna::sygnalizuje(const TOknoPodglad2& k) {
    return k.FZasiegAlarm || k.Ramka1() || k.Ramka2() || k.Fstaryodczyt || k.FPokazywacDrzwi || k.FAlarm1 ||
           k.FAlarm2 || k.FBateriaAlarm || k.FalarmTrans || k.FPokazywacDrzwi2;
}

void KafelkiAlarmowOkna::sledz(TOknoPodglad2& k) {
    // A tile already known is not connected a second time.
    if (!sledzone_.emplace(&k, true).second) return;
    TOknoPodglad2* p = &k;
    // When destroyed arrives the tile is already being torn down, so its pointer serves only as a
    // key and is not followed.
    QObject::connect(&k, &QObject::destroyed, &straznik_, [this, p] {
        sledzone_.erase(p);
        migajace_.erase(p);
        sygnalizacja_.KafelekUsuniety(p);
    });
}

// Applies one blink step to the sensor's tiles: value labels follow widoczne, error pictures show
// only in phase 1.
void KafelkiAlarmowOkna::migajKafelki(int nr_czujnika, bool widoczne, uint32_t kolor, int faza) {
    for (TOknoPodglad2* k : okno_.listaOkien) {
        if (k->nr_czujnika != nr_czujnika || !sledzone_.count(k)) continue;
        const bool kanal1 = k->FAlarm1 || k->Ramka1() || k->Fstaryodczyt;
        const bool kanal2 = k->FAlarm2 || k->Ramka2();
        if (!k->FAktywny || !(kanal1 || kanal2 || k->FBateriaAlarm || k->FZasiegAlarm)) {
            // Its states ended: once more as the tile shows itself without blinking.
            if (migajace_.count(k)) przywroc(*k);
            continue;
        }
        // An existing entry is not overwritten, so from the second step on the saved colour stays
        // the original, not the blink colour.
        migajace_.emplace(k, k->FLabelWilg.kolor);
        if (kanal1) k->FLabelTemp.widoczny = widoczne;
        if (kanal2) {
            k->FLabelWilg.kolor = KolorDoMalowania(int32_t(kolor));
            k->FLabelWilg.widoczny = widoczne;
        }
        if (k->FBateriaAlarm) k->FBateriaErrImg.widoczny = faza == 1;
        if (k->FZasiegAlarm) k->FZasiegErrImg.widoczny = faza == 1;
        k->update();
    }
}

// Undoes the blinking of one tile; a tile without a saved colour is left untouched.
void KafelkiAlarmowOkna::przywroc(TOknoPodglad2& k) {
    const auto it = migajace_.find(&k);
    if (it == migajace_.end()) return;
    k.FLabelWilg.kolor = it->second;
    migajace_.erase(it);
    // Labels of channels out of alarm in sight again, error pictures as the states stand.
    k.SprawdzStstusAlarmowy();
    if (!k.FAlarm1 && !k.Ramka1()) k.FLabelTemp.widoczny = true;
    k.FBateriaErrImg.widoczny = k.FBateriaAlarm;
    k.FZasiegErrImg.widoczny = k.FZasiegAlarm;
    k.update();
}

void KafelkiAlarmowOkna::zatrzymajMiganie(int nr_czujnika) {
    for (TOknoPodglad2* k : okno_.listaOkien)
        if (k->nr_czujnika == nr_czujnika && sledzone_.count(k)) przywroc(*k);
}

// Brings forward the page holding the sensor's first tile that lies on a page, then stops.
void KafelkiAlarmowOkna::pokazStroneCzujnika(int nr_czujnika) {
    for (TOknoPodglad2* k : okno_.listaOkien) {
        if (k->nr_czujnika != nr_czujnika) continue;
        for (int n = 1; n < int(okno_.podklady.size()); ++n) {
            TFramepod* strona = okno_.podklady[size_t(n)];
            if (!strona || !strona->isAncestorOf(k)) continue;
            okno_.AktywnyPodklad = n;
            strona->raise();
            // Raised after the page, which would otherwise cover it.
            if (okno_.PanelPowiadomienia) okno_.PanelPowiadomienia->raise();
            if (n <= okno_.PrzyciskiStron.size()) {
                // Pages count from 1 and buttons from 0: page 3 has button 2.
                QToolButton* b = okno_.PrzyciskiStron[n - 1];
                if (b->isCheckable()) b->setChecked(true);
            }
            return;
        }
    }
}

void KafelkiAlarmowOkna::liczbaAlarmow(int ile) { okno_.iloscAlarmow = ile; }
