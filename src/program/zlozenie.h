#pragma once
// The monitoring program's assembly: the long-lived objects in their fixed order (the rule that keeps
// every window it shows within its screen, then the main window, the communication object before the
// main data module, which takes its speed texts from it) and the one function that connects the
// entries of the hook tables (haczyk.h) that no object of the assembly installs itself. The main
// window's timers fire only in the message loop, when every object exists. The program's main builds
// it; tests build it to check that no entry is left on the stand-in and to drive the program as it
// ships.

#include <memory>

class KonserwacjaOkna;
class ModemGSMOkna;
class OknaNaEkranie;
class PowiadomieniaOkna;
class PrzepytywanieOkna;
class StatusOkna;
class TDMbazy;
class TFMain;
class TFkomunikacja;
class Tdmbazy2;

class Zlozenie {
public:
    // okno: the main window to use (a test's window reaches its database its own way); by default the
    // program's own.
    explicit Zlozenie(std::unique_ptr<TFMain> okno = {});
    // Disconnects the entries and frees the objects in the order their dependencies need.
    ~Zlozenie();
    Zlozenie(const Zlozenie&) = delete;
    Zlozenie& operator=(const Zlozenie&) = delete;

    TFMain& okno() const { return *okno_; }
    PrzepytywanieOkna& przepytywanie() const { return *przepytywanie_; }
    PowiadomieniaOkna& powiadomienia() const { return *powiadomienia_; }

private:
    // Every window the program opens is kept within its screen.
    std::unique_ptr<OknaNaEkranie> naEkranie_;
    std::unique_ptr<TFMain> okno_;
    std::unique_ptr<TFkomunikacja> komunikacja_;
    std::unique_ptr<TDMbazy> bazy_;
    std::unique_ptr<Tdmbazy2> bazy2_;
    std::unique_ptr<PrzepytywanieOkna> przepytywanie_;
    std::unique_ptr<KonserwacjaOkna> konserwacja_;
    std::unique_ptr<PowiadomieniaOkna> powiadomienia_;
    std::unique_ptr<ModemGSMOkna> modem_;
    std::unique_ptr<StatusOkna> status_;
};

// Connects every entry that no object of the assembly installs: the lists, the charts, the
// notification windows, the downloads, the archive, the configuration windows, help and the sibling
// programs.
void PodlaczCzesci(TFMain& okno, PrzepytywanieOkna& przepytywanie);
