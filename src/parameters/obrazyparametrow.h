#pragma once
// Parameter images of the XJU (QVSA), KRD, FEROX and ZQ controllers: numbered signed 16-bit values
// ("funkcje" F00, F01, ...) and the byte layouts in which they travel to and from the devices. The
// serialisers and parsers are pure conversions; the commands that carry the texts are the families'
// retrying entry points.

#include "komendykrd.h"
#include "rekordy.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// XJU refrigeration controller: 60 values; 0 bus address, 1 speed code.
struct TFunkcjeQVSA {
    int16_t F[60] = {};
};
// FEROX regulators: 100 values, of which subtype 2 uses 0..74 and subtype 50 uses 0..88; the rest are
// carried untouched.
struct TFunkcjeFEROX {
    int16_t F[100] = {};
};
#pragma pack(pop)
static_assert(sizeof(TFunkcjeQVSA) == 120, "the XJU parameter image is 120 bytes");
static_assert(sizeof(TFunkcjeFEROX) == 200, "the FEROX parameter image is 200 bytes");

// How one value travels:
// B one byte (the low 8 bits; read back as 0..255), W two bytes high first, L two bytes low first,
// M nine yes/no values packed into the bits 0..8 of one W word (a value counts as yes only when it is
// exactly 1), HM a count of minutes as two bytes, hours then minutes.
enum class RodzajPola { B, W, L, M, HM };

// A run of values of one kind, in wire order: values od .. od+ile-1 (an M run is one word of nine).
struct PoleObrazu {
    RodzajPola rodzaj;
    int od;
    int ile;
};

// The lowest and highest value that a field carries unchanged there and back.
struct ZakresPola {
    int min;
    int max;
};

// Wire bodies: XJU 120 bytes, KRD 130, FEROX 120 (subtype 2) or 139 (subtype 50), ZQ 59 (values 0..43
// here, then the six digits of the access code).
const std::vector<PoleObrazu>& UkladQVSA();
const std::vector<PoleObrazu>& UkladKRD();
// Empty for a subtype without a layout.
const std::vector<PoleObrazu>& UkladFEROX(int podtyp);
const std::vector<PoleObrazu>& UkladZQ();
bool ZnanyPodtypFEROX(int podtyp);
// Bytes the layout takes.
int DlugoscUkladu(const std::vector<PoleObrazu>& uklad);
ZakresPola ZakresRodzaju(RodzajPola r);
// The range of value i in a layout; false when the layout does not carry the value.
bool ZakresWartosci(const std::vector<PoleObrazu>& uklad, int i, ZakresPola& zakres);

namespace ObrazyParametrow {
inline constexpr int DlugoscQVSA = 125;       // "11111" and the 120-byte body
inline constexpr int NaglowekQVSA = 5;
inline constexpr int NaglowekKRD = 3;
inline constexpr int NaglowekFEROX = 5;       // then the subtype byte, then the body
inline constexpr int NaglowekZQ = 7;
inline constexpr int DlugoscZQ = 59;
inline constexpr int DlugoscKoduZQ = 6;
inline constexpr int DlugoscTekstuZQ = 16;
inline constexpr int DlugoscBlokuNaglowkowZQ = 195;
inline constexpr int DlugoscBlokuNazwZQ = 245;
}  // namespace ObrazyParametrow

// "11111" and the XJU body, 125 bytes; the write command puts its own header in place of "11111".
QByteArray KodujFunkcjeQVSA(const TFunkcjeQVSA& f);
// From a whole answer (body from byte 5): each value whose two bytes are inside the answer; the
// others keep theirs.
void DekodujFunkcjeQVSA(const QByteArray& odp, TFunkcjeQVSA& f);

// The KRD image uses the KRD commands' codec (KodujFunkcjeKRD, DekodujFunkcjeKRD of komendykrd.h):
// 130 bytes, words 0..29 low byte first, words 30..99 one byte each; the answer's body from byte 3.

// "11111", the subtype byte and the subtype's body. False, with nothing in tekst, for a subtype
// without a layout: such a regulator would be sent a blank configuration.
bool KodujFunkcjeFEROX(const TFunkcjeFEROX& f, int podtyp, QByteArray& tekst);
// From a whole answer (subtype byte at 5, body from 6). False, the image unchanged, for a subtype
// without a layout or an answer that ends before the body does.
bool DekodujFunkcjeFEROX(const QByteArray& odp, int podtyp, TFunkcjeFEROX& f);

// The 59-byte ZQ body. False, with nothing in tekst, when a character of the access code is not a
// decimal digit.
bool KodujFunkcjeZQ(const TFunkcjeZQ& f, QByteArray& tekst);
// From a whole answer (body from byte 7, access code from byte 60). False, the image unchanged, for an
// answer shorter than that.
bool DekodujFunkcjeZQ(const QByteArray& odp, TFunkcjeZQ& f);

// The ZQ texts as their write commands take them: blocks of spaces with each text (one Windows-1250
// byte per character, at most 16) at a multiple of 20. Headers n[0]..n[4] in 195 bytes, names
// n[5]..n[16] in 245 bytes.
QByteArray BlokNaglowkowZQ(const TOpisyZQ& op);
QByteArray BlokNazwZQ(const TOpisyZQ& op);
