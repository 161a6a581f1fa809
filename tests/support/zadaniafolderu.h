#pragma once
// The e-mail task files a folder holds (the sender's "EMAIL_SENDER"), read as the sender reads them:
// as "to | subject" or "to | kind" (the alarm e-mail's kind by its subject), in name order or in the
// order the sender takes them (their stamps), and taken away when the test asks.

#include "zadanieemail.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace zadaniafolderu {
enum class Kolejnosc { Nazw, Stempli };

struct Zadanie {
    std::optional<ZadanieEmail> tresc;  // nothing: the file is no task
    qint64 stempelNs = 0;
};

inline std::vector<Zadanie> Zadania(const QString& folder, Kolejnosc kolejnosc = Kolejnosc::Nazw, bool usun = false) {
    std::vector<Zadanie> w;
    for (const QString& n : QDir(folder).entryList({QStringLiteral("*.emt")}, QDir::Files, QDir::Name)) {
        const QString sciezka = folder + QLatin1Char('/') + n;
        struct stat st {};
        QFile f(sciezka);
        if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0 || !f.open(QIODevice::ReadOnly)) continue;
        w.push_back({CzytajZadanieEmail(f.readAll()), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        if (usun) f.remove();
    }
    if (kolejnosc == Kolejnosc::Stempli)
        std::stable_sort(w.begin(), w.end(), [](const Zadanie& a, const Zadanie& b) { return a.stempelNs < b.stempelNs; });
    return w;
}

// "poziom" (a level's alarm e-mail), "lista" (the general list's), "koniec" (an end notice), or the
// subject itself.
inline QString RodzajTematu(const QString& temat) {
    return temat.startsWith(QLatin1String("PAVONASoft ALARM!: "))          ? QStringLiteral("poziom")
           : temat.startsWith(QLatin1String("PAVONASoft ALARM! "))         ? QStringLiteral("lista")
           : temat.startsWith(QLatin1String("PavonaSOFT Koniec alarmu ")) ? QStringLiteral("koniec")
                                                                          : temat;
}

// "to | subject" per task ("?" for a file that is no task), or "to | kind" with `rodzaj`.
inline QStringList Opisy(const std::vector<Zadanie>& z, bool rodzaj = false) {
    QStringList w;
    for (const Zadanie& x : z)
        w << (x.tresc ? x.tresc->to + QStringLiteral(" | ") + (rodzaj ? RodzajTematu(x.tresc->subject) : x.tresc->subject)
                      : QStringLiteral("?"));
    return w;
}

// The usual reading: sorted "to | subject" (or kind), taken away.
inline QStringList Pobierz(const QString& folder, bool rodzaj = false, bool usun = true) {
    QStringList w = Opisy(Zadania(folder, Kolejnosc::Nazw, usun), rodzaj);
    w.sort();
    return w;
}

// In the order the sender takes them, left in place.
inline QStringList PoKolei(const QString& folder) { return Opisy(Zadania(folder, Kolejnosc::Stempli)); }
}  // namespace zadaniafolderu
