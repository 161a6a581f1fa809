#pragma once
// The link to a serial device: one small interface with the real POSIX port behind it. Tests put a
// pseudo-terminal behind the same port, or wrap it to inject failures.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

enum class Parzystosc { Brak, Mark };

struct UstawieniaPortu {
    int interwalOdczytu = 500;   // ms allowed between two received bytes
    int mnoznikOdczytu = 1;      // ms per requested byte of the whole read
    int stalaOdczytu = 2500;     // ms added to the whole read
    Parzystosc parzystosc = Parzystosc::Brak;
    int bityStopu = 2;           // 0 one, 1 one and a half, 2 two
    int bityDanych = 8;
    bool rtsToggle = true;       // the driver raises RTS while it transmits
    int przeplyw = 0;            // flow control: 0 none, 1 RTS/CTS, 2 XON/XOFF
    bool dtrWylaczony = false;   // DTR dropped after opening
};

class PortSzeregowy {
public:
    virtual ~PortSzeregowy() = default;
    // Opens the device exclusively; false (with bladOtwarcia set) when it is missing or held by
    // another exchange or program.
    virtual bool otworz(const QString& urzadzenie, int bodow, const UstawieniaPortu& u) = 0;
    virtual bool otwarty() const = 0;
    virtual void zamknij() = 0;
    virtual void wyczyscBufory() = 0;
    // Whole-frame write: number of bytes written, or -1 on error.
    virtual int zapisz(const QByteArray& dane) = 0;
    // Immediate transmission of one byte: it is handed to the driver, not yet on the line.
    virtual bool wyslijZnak(char znak) = 0;
    // Returns once every byte handed over has left the UART (the line may then be released).
    virtual void czekajNaWyslanie() = 0;
    virtual void ustawRTS(bool stan) = 0;
    virtual void ustawDTR(bool stan) = 0;
    virtual void ustawParzystosc(Parzystosc p) = 0;
    // Reads up to ile bytes: ends when they arrived, when the gap between two bytes exceeds the
    // interval, or when the whole read exceeds multiplier x ile + constant. Throws on an I/O error.
    virtual QByteArray czytaj(int ile) = 0;
    QString bladOtwarcia;
};

using FabrykaPortow = std::function<std::unique_ptr<PortSzeregowy>()>;

// The real port on a POSIX terminal device: raw mode, TIOCEXCL plus flock so that a port held by
// another exchange or program (root included) fails to open.
class PortPosix : public PortSzeregowy {
public:
    PortPosix() = default;
    ~PortPosix() override;
    bool otworz(const QString& urzadzenie, int bodow, const UstawieniaPortu& u) override;
    bool otwarty() const override { return fd_ >= 0; }
    void zamknij() override;
    void wyczyscBufory() override;
    int zapisz(const QByteArray& dane) override;
    bool wyslijZnak(char znak) override;
    void czekajNaWyslanie() override;
    void ustawRTS(bool stan) override;
    void ustawDTR(bool stan) override;
    void ustawParzystosc(Parzystosc p) override;
    QByteArray czytaj(int ile) override;

private:
    bool ustawTermios(int bodow);
    int fd_ = -1;
    UstawieniaPortu u_;
};
