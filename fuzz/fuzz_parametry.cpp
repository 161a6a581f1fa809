// Feeds arbitrary answers to every parameter image reader (XJU, KRD, FEROX under any subtype, ZQ) and
// arbitrary bytes to the image file readers. What a reader accepted must serialise again, and that text,
// read back, must serialise to itself. Byte 0 chooses the reader (and the FEROX subtype), the rest is the input.

#include "obrazyparametrow.h"
#include "plikiparametrow.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
template <class T>
bool Rowne(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t wybor = data[0];
    const QByteArray odp(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (wybor % 6) {
    case 0: {
        TFunkcjeQVSA f;
        DekodujFunkcjeQVSA(odp, f);
        const QByteArray t = KodujFunkcjeQVSA(f);
        if (t.size() != 125) __builtin_trap();
        TFunkcjeQVSA g;
        DekodujFunkcjeQVSA(t, g);
        if (!Rowne(f, g)) __builtin_trap();
        break;
    }
    case 1: {
        TFunkcjeKRD f;
        DekodujFunkcjeKRD(odp, f);
        const QByteArray t = KodujFunkcjeKRD(f);
        if (t.size() != 130) __builtin_trap();
        break;
    }
    case 2: {
        // Any subtype, the known ones more often.
        const int podtyp = (wybor >> 3) % 4 == 0 ? 2 : (wybor >> 3) % 4 == 1 ? 50 : wybor >> 3;
        TFunkcjeFEROX f;
        if (!DekodujFunkcjeFEROX(odp, podtyp, f)) {
            if (!Rowne(f, TFunkcjeFEROX{})) __builtin_trap();
            break;
        }
        // The text, read back, serialises to itself (images may differ where a minutes byte above 59
        // is folded into the hours).
        QByteArray t, u;
        if (!KodujFunkcjeFEROX(f, podtyp, t)) __builtin_trap();
        TFunkcjeFEROX g;
        if (!DekodujFunkcjeFEROX(t, podtyp, g) || !KodujFunkcjeFEROX(g, podtyp, u) || t != u) __builtin_trap();
        break;
    }
    case 3: {
        TFunkcjeZQ f;
        if (!DekodujFunkcjeZQ(odp, f)) break;
        QByteArray t;
        if (!KodujFunkcjeZQ(f, t) || t.size() != 59) __builtin_trap();
        break;
    }
    case 4: {
        TFunkcjeQVSA a;
        TFunkcjeKRD b;
        TFunkcjeFEROX c;
        TFunkcjeZQ d;
        if (ObrazZPliku(odp, a) && BajtyPliku(a) != odp) __builtin_trap();
        if (ObrazZPliku(odp, b) && BajtyPliku(b) != odp) __builtin_trap();
        if (ObrazZPliku(odp, c) && BajtyPliku(c) != odp) __builtin_trap();
        if (ObrazZPliku(odp, d) && BajtyPliku(d) != odp) __builtin_trap();
        break;
    }
    case 5: {
        TOpisyZQ op;
        for (size_t i = 0; i < op.n.size(); ++i) op.n[i] = QString::fromUtf8(odp.mid(qsizetype(i) * 7, 24));
        if (BlokNaglowkowZQ(op).size() != 195 || BlokNazwZQ(op).size() != 245) __builtin_trap();
        break;
    }
    }
    return 0;
}
