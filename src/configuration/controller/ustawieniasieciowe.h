#pragma once
// "Ustawienia sieciowe" of a networked recorder: an address obtained by DHCP or a fixed IPv4 address,
// mask and gateway, written back to the recorder as its whole 220-byte network image, after which the
// recorder restarts. Every field the window does not show travels back as it was read.

#include "ramkaurzadzenia.h"
#include "rekordy.h"
#include "watekwymiany.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TIntEdit;

class TFustawieniasieciowe : public QDialog {
    Q_OBJECT
public:
    explicit TFustawieniasieciowe(QWidget* rodzic = nullptr);

    void PrzygotujDane();
    void UstawWidocznoscLAN();
    // Controls to image, write, restart; false (the window stays open) when the write failed. The
    // write and the restart run beside the window, which shows that it waits meanwhile; false also
    // when the window was closed meanwhile.
    bool ZapiszUstawieniaSieciowe();
    // The write (with its restart) is under way.
    bool Zapisuje() const { return wymiana_.trwa(); }
    // "Anuluj", Escape or the X during the write: no further try of the write; a restart after a write
    // the recorder took is still sent; the window closes once that has ended.
    void done(int wynik) override;

    void rbDHCP1Click();
    void rbDHCP2Click();
    void Label117Click();
    void Label128Click();
    void BitBtn1Click();
    void BitBtn2Click();

    eth_config_t FUstawieniaLAN{};
    int32_t adresRS = 0;
    TParamTrans Ft;

    QRadioButton* rbDHCP1;
    QRadioButton* rbDHCP2;
    QLabel* Label117;  // "Uzyskaj adres IP automatycznie"
    QLabel* Label128;  // "Użyj następującego adresu IP"
    QWidget* GrupaAdresu;
    QLabel* EtykietyAdresu[3];
    TIntEdit* EditIP[4];
    TIntEdit* EditMaska[4];
    TIntEdit* EditBrama[4];
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    WatekWymiany wymiana_{this};
    std::optional<int> zamkniecie_;
};

// Opens the window over an image read from the recorder at bus address `adresRS` with the
// transmission parameters `t` (port -100 and the serial number for a recorder on the network).
// Refused with a message at a network-client workstation.
void PokazUstawieniaSieciowe(eth_config_t ustawienia, int32_t adresRS, TParamTrans t);
