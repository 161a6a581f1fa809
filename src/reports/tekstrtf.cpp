/*
 * Turns plain text into a small RTF document and RTF back into plain text. zapisz walks the text
 * by UTF-16 unit and picks a written form for each; czytaj makes one pass over the bytes, keeping
 * a stack of group states, a buffer of bytes not yet decoded and a count of fallback characters
 * still to drop. Text reaches the result in two ways, through the buffer and by direct appends,
 * and the buffer has to be emptied before a direct append or the characters change order.
 */
#include "tekstrtf.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVector>

namespace TekstRtf {

QByteArray zapisz(const QString& tekst) {
    QByteArray w = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n"
                   "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    QStringEncoder koder("windows-1250", QStringConverter::Flag::Stateless);
    QString t = tekst;
    // After this a lone carriage return is just a character below 0x20 and is dropped with the
    // other control characters.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList akapity = t.split(QLatin1Char('\n'));
    for (int a = 0; a < akapity.size(); ++a) {
        const QString& ak = akapity[a];
        for (int i = 0; i < ak.size(); ++i) {
            const QChar c = ak[i];
            const ushort u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                w += '\\';
                w += char(u);
            } else if (u == '\t') {
                w += "\\tab ";
            } else if (u >= 0x20 && u < 0x80) {
                w += char(u);
            } else if (u < 0x20) {
                continue;
            } else {
                QString z(c);
                int dl = 1;
                if (c.isHighSurrogate() && i + 1 < ak.size()) {
                    z += ak[i + 1];
                    dl = 2;
                }
                const QByteArray b = koder.encode(z);
                if (!koder.hasError() && b.size() == 1 && z.size() == 1) {
                    w += QStringLiteral("\\'%1").arg(uchar(b[0]), 2, 16, QLatin1Char('0')).toLatin1();
                } else {
                    // \uN takes a signed 16-bit number per UTF-16 unit.
                    for (int k = 0; k < dl; ++k) w += "\\u" + QByteArray::number(qint16(z[k].unicode())) + "?";
                    // The loop steps over the first unit itself, so only the second one of a pair
                    // is added here.
                    i += dl - 1;
                }
                koder.resetState();
            }
        }
        if (a + 1 < akapity.size()) w += "\\par\r\n";
    }
    // The last paragraph gets its \par as well, so "a\n" is written with two; czytaj drops one
    // line break at the end and gives "a\n" back.
    w += "\\par\r\n}\r\n";
    return w;
}

namespace {
// Destinations whose text is not part of the body.
bool pomijanaGrupa(const QByteArray& slowo) {
    static const char* const nazwy[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr", "headerf",
        "footerl", "footerr", "footerf", "footnote", "field", "fldinst", "object", "listtable", "listoverridetable",
        "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
        "mmathPr", "filetbl", "revtbl", "pgdsctbl", "author", "operator", "title", "subject", "comment", "keywords",
        "bkmkstart", "bkmkend", "shp", "nonshppict", "private", "fldrslt_skip"};
    for (const char* n : nazwy)
        if (slowo == n) return true;
    return false;
}

// What a brace saves and restores. A nested group starts with a copy, so a skipped destination
// also hides the groups inside it.
struct Stan {
    bool pomijaj = false;  // inside a skipped destination
    int uc = 1;            // fallback characters after \uN
};
}  // namespace

QString czytaj(const QByteArray& rtf) {
    // Trimming serves this test only: plain text is returned with its surrounding whitespace, read
    // as UTF-8.
    if (!rtf.trimmed().startsWith("{\\rtf")) return QString::fromUtf8(rtf);
    QString wynik;
    QByteArray kodStrony = "windows-1250";
    QByteArray bajty;  // \'xx bytes waiting for decoding (multi-byte runs)
    QVector<Stan> stos;
    Stan stan;
    int doPominiecia = 0;  // fallback characters still to skip after \uN
    // Decodes the waiting bytes as one run, so a character made of two \'xx bytes comes out whole.
    // A code page the converter does not know falls back to Windows-1250.
    const auto oproznij = [&] {
        if (bajty.isEmpty()) return;
        QStringDecoder dekoder(kodStrony.constData());
        if (!dekoder.isValid()) dekoder = QStringDecoder("windows-1250");
        wynik += dekoder.decode(bajty);
        bajty.clear();
    };
    const auto dopisz = [&](const QString& t) {
        // Skipped text is not buffered either, so leaving before the flush cannot change the order
        // of the kept text.
        if (stan.pomijaj) return;
        oproznij();
        wynik += t;
    };
    const int n = rtf.size();
    int i = 0;
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            stos.append(stan);
            // Fallback characters are not counted across a brace; a count carried over would eat
            // body text.
            doPominiecia = 0;
            ++i;
        } else if (c == '}') {
            // A surplus closing brace leaves the current state as it is.
            if (!stos.isEmpty()) stan = stos.takeLast();
            doPominiecia = 0;
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= n) break;
            const char d = rtf[i];
            if (d == '\\' || d == '{' || d == '}') {
                if (doPominiecia > 0)
                    --doPominiecia;
                else
                    dopisz(QString(QLatin1Char(d)));
                ++i;
            } else if (d == '\'') {
                const QByteArray hex = rtf.mid(i + 1, 2);
                // Moves past the apostrophe and both digits, also when they are not hexadecimal
                // and the byte is dropped.
                i += 3;
                bool ok = false;
                const int b = hex.toInt(&ok, 16);
                if (!ok) continue;
                if (doPominiecia > 0) {
                    --doPominiecia;
                    continue;
                }
                if (!stan.pomijaj) bajty.append(char(b));
            } else if (d == '*') {
                // An ignorable destination: skipped when its word is unknown, which here means always.
                stan.pomijaj = true;
                ++i;
            } else if (d == '\r' || d == '\n') {
                dopisz(QStringLiteral("\n"));
                ++i;
            } else if (d == '~') {
                dopisz(QString(QChar(0xA0)));
                ++i;
            } else if (d == '-' || d == '_') {
                if (d == '_') dopisz(QStringLiteral("-"));
                ++i;
            } else if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const int start = i;
                while (i < n && ((rtf[i] >= 'a' && rtf[i] <= 'z') || (rtf[i] >= 'A' && rtf[i] <= 'Z'))) ++i;
                const QByteArray slowo = rtf.mid(start, i - start);
                bool maLiczbe = false;
                int liczba = 0;
                if (i < n && (rtf[i] == '-' || (rtf[i] >= '0' && rtf[i] <= '9'))) {
                    const int s = i;
                    ++i;
                    while (i < n && rtf[i] >= '0' && rtf[i] <= '9') ++i;
                    // A lone "-" does not convert, so the word then counts as having no number.
                    liczba = rtf.mid(s, i - s).toInt(&maLiczbe);
                }
                if (i < n && rtf[i] == ' ') ++i;  // the delimiter belongs to the word
                if (slowo == "par" || slowo == "line" || slowo == "sect" || slowo == "page") {
                    dopisz(QStringLiteral("\n"));
                } else if (slowo == "tab") {
                    dopisz(QStringLiteral("\t"));
                } else if (slowo == "u" && maLiczbe) {
                    if (!stan.pomijaj) {
                        oproznij();
                        wynik += QChar(ushort(liczba < 0 ? liczba + 65536 : liczba));
                    }
                    doPominiecia = stan.uc;
                } else if (slowo == "uc" && maLiczbe) {
                    stan.uc = liczba;
                } else if (slowo == "ansicpg" && maLiczbe) {
                    // Bytes read so far belong to the previous code page and must be decoded
                    // before it changes.
                    oproznij();
                    kodStrony = "windows-" + QByteArray::number(liczba);
                } else if (slowo == "emdash") {
                    dopisz(QString(QChar(0x2014)));
                } else if (slowo == "endash") {
                    dopisz(QString(QChar(0x2013)));
                } else if (slowo == "bullet") {
                    dopisz(QString(QChar(0x2022)));
                } else if (slowo == "lquote" || slowo == "rquote") {
                    dopisz(QString(QChar(slowo == "lquote" ? 0x2018 : 0x2019)));
                } else if (slowo == "ldblquote" || slowo == "rdblquote") {
                    dopisz(QString(QChar(slowo == "ldblquote" ? 0x201C : 0x201D)));
                } else if (slowo == "bin" && maLiczbe) {
                    // Raw data may contain braces and backslashes that must not be parsed. A
                    // length reaching past the end finishes the loop.
                    i += qMax(0, liczba);
                } else if (pomijanaGrupa(slowo)) {
                    // Holds until the closing brace of this group restores the saved state.
                    stan.pomijaj = true;
                }
                // Any other control word only formats and is ignored.
            } else {
                ++i;  // an unknown control symbol
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            if (doPominiecia > 0) {
                --doPominiecia;
            } else if (!stan.pomijaj) {
                // Goes through the same buffer as \'xx, so raw bytes above 0x7F are decoded by the
                // code page too.
                bajty.append(c);
            }
            ++i;
        }
    }
    // Text after the last direct append is still waiting in the buffer.
    oproznij();
    // The last paragraph's own \par ends the text.
    if (wynik.endsWith(QLatin1Char('\n'))) wynik.chop(1);
    return wynik;
}
}  // namespace TekstRtf
