#pragma once
// The main window's maintenance: the hourly check (backup, night optimisation, monthly archive) on the
// scheduler's hourly duty, the optimisation prompt, a network client's wait for the server, and the
// menu commands of the archive, the configuration backup and the remote-access settings.

#include <QObject>
#include <memory>

class TFMain;
class TDMbazy;
class TFormInfo;
class PrzepytywanieOkna;
class Konserwacja;

class KonserwacjaOkna : public QObject {
    Q_OBJECT
public:
    // Installs itself on the window's menu and the scheduler's duties.
    KonserwacjaOkna(TFMain& okno, TDMbazy& dm, PrzepytywanieOkna& przepytywanie);
    ~KonserwacjaOkna() override;

    bool ObslugaKopiiIArchiwum();
    void PokazPytanieOptymalizacji(int rodzaj, bool pokaz);
    // Menu commands.
    void Archiwum();
    void ZapiszKonfiguracje();
    void PrzywrocKonfiguracje();

private:
    TFMain& okno_;
    TDMbazy& dm_;
    PrzepytywanieOkna& przepytywanie_;
    std::unique_ptr<TFormInfo> info_;
    std::unique_ptr<Konserwacja> konserwacja_;
    bool argumentyStartu_ = false;
};
