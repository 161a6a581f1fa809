#pragma once
// "Setup": the parameter grids of the XJU, KRD, ZQ and FEROX controllers. Each shows a copy of an
// image as numbered rows (" F00", name, value text), edits one row at a time in the parameter editor,
// sends the whole image to the device, and saves or loads it as an image file. The caller reads the
// image from the device beforehand; the image goes back to the caller only after a successful send.

#include "komunikacja.h"
#include "obrazyparametrow.h"
#include "oknowymiany.h"
#include "plikiparametrow.h"
#include "rekordy.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TFSetupParametrow : public OknoWymiany {
    Q_OBJECT
public:
    QTableWidget* StringGrid1;
    QPushButton* ButtonOtworz;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonWyslij;
    QPushButton* ButtonZamknij;

    int adres = 0;
    TParamTrans trans{};
    bool wynik = false;

    void WypelnijSiatke();
    // Row i through the parameter editor (the grid's double click).
    void EdytujWiersz(int i);
    void WyslijClick();
    void ZapiszClick();
    void OtworzClick();
    void ZamknijClick();

protected:
    // What a family's grid is: its rows, the parameter editor's kind, the width of the value column
    // and the image file's filter and extension.
    struct Rodzina {
        int wiersze;
        int rodzajEdytora;
        int szerokoscOpisu;
        QString filtr;
        QString rozszerzenie;
    };
    TFSetupParametrow(QWidget* rodzic, Rodzina rodzina);
    // The grid and its buttons on the given page (the window itself unless a page is given).
    void zbudujStrone(QWidget* strona);

    virtual int wiersze() const { return rodzina_.wiersze; }
    virtual int rodzajEdytora() const { return rodzina_.rodzajEdytora; }
    virtual QString nazwa(int i) const = 0;
    virtual QString opis(int i) const = 0;
    virtual int16_t& wartosc(int i) = 0;
    // Row i's value through the editor; the default edits the value as stored.
    virtual void edytujWartosc(int i);
    // The image's device text; false with a message for the user when it cannot be sent.
    virtual bool koduj(QByteArray& tekst, QString& blad) const = 0;
    // The send of the image's text, run beside the window: it holds copies of what it needs.
    virtual std::function<int()> wysylka(const QByteArray& tekst) const = 0;
    virtual QString zapiszPlik(const QString& sciezka) const = 0;
    virtual QString wczytajPlik(const QString& sciezka) = 0;
    // Shown while the image is sent (the ZQ window's wait notice).
    virtual void przedWyslaniem() {}
    virtual void poWyslaniu() {}

private:
    Rodzina rodzina_;
};

// A family's image in the grid: its values, kept in and read from its image file.
template <class Obraz>
class TFSetupObrazu : public TFSetupParametrow {
public:
    Obraz dane;

protected:
    using TFSetupParametrow::TFSetupParametrow;
    int16_t& wartosc(int i) override { return dane.F[i]; }
    QString zapiszPlik(const QString& sciezka) const override { return ZapiszPlikParametrow(sciezka, dane); }
    QString wczytajPlik(const QString& sciezka) override { return WczytajPlikParametrow(sciezka, dane); }
};

class TFSetupXju : public TFSetupObrazu<TFunkcjeQVSA> {
    Q_OBJECT
public:
    explicit TFSetupXju(QWidget* rodzic = nullptr);

protected:
    QString nazwa(int i) const override;
    QString opis(int i) const override;
    bool koduj(QByteArray& tekst, QString& blad) const override;
    std::function<int()> wysylka(const QByteArray& tekst) const override;
};

class TFsetupKRD : public TFSetupObrazu<TFunkcjeKRD> {
    Q_OBJECT
public:
    explicit TFsetupKRD(QWidget* rodzic = nullptr);

protected:
    QString nazwa(int i) const override;
    QString opis(int i) const override;
    bool koduj(QByteArray& tekst, QString& blad) const override;
    std::function<int()> wysylka(const QByteArray& tekst) const override;
};

// Its rows and editor follow the subtype.
class TFSetupFEROX : public TFSetupObrazu<TFunkcjeFEROX> {
    Q_OBJECT
public:
    explicit TFSetupFEROX(QWidget* rodzic = nullptr);
    int typ = 2;

protected:
    int wiersze() const override;
    int rodzajEdytora() const override;
    QString nazwa(int i) const override;
    QString opis(int i) const override;
    bool koduj(QByteArray& tekst, QString& blad) const override;
    std::function<int()> wysylka(const QByteArray& tekst) const override;
    void edytujWartosc(int i) override;
};

class TFsetupZQ : public TFSetupObrazu<TFunkcjeZQ> {
    Q_OBJECT
public:
    explicit TFsetupZQ(QWidget* rodzic = nullptr);
    TOpisyZQ opisy;
    int nr_seryjny = 0;

    QTabWidget* PageControl1;
    // Page "Stale napisowe": n[0]..n[4] the header fields, n[5]..n[16] the names T1..T4, D1..D4, O1..O4.
    QLineEdit* Teksty[17];
    QPushButton* ButtonWyslijTeksty;
    QPushButton* ButtonZamknijTeksty;

    // The fields from the texts.
    void WypelnijTeksty();
    void WyslijTekstyClick();

protected:
    QString nazwa(int i) const override;
    QString opis(int i) const override;
    bool koduj(QByteArray& tekst, QString& blad) const override;
    std::function<int()> wysylka(const QByteArray& tekst) const override;
    void przedWyslaniem() override;
    void poWyslaniu() override;
    void edytujWartosc(int i) override;
};

// The show routines: copy the arguments in, fill the grid, show the window modally, copy the image
// back when it was sent, and return whether it was. The window runs through the shared modal entry
// (WykonajModalnie), so tests drive it through the dialog hook.
bool PokazSetupXju(TFunkcjeQVSA& obraz, int adres, TParamTrans trans);
bool PokazSetupKRD(TFunkcjeKRD& obraz, int adres, TParamTrans trans);
bool PokazSetupZQ(TFunkcjeZQ& obraz, TOpisyZQ opisy, int adres, TParamTrans trans, int nr_seryjny);
bool PokazSetupFerox(TFunkcjeFEROX& obraz, int adres, TParamTrans trans, int typ);
