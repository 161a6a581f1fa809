/*
 * Delivers events through QApplication::notify and turns an escaping exception into a log entry
 * and a false result.
 */
#include "aplikacjaprogramu.h"

#include "wspolne.h"

#include <exception>

AplikacjaProgramu::AplikacjaProgramu(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplikacjaProgramu::notify(QObject* odbiorca, QEvent* zdarzenie) {
    try {
        return QApplication::notify(odbiorca, zdarzenie);
    } catch (const std::exception& e) {
        zglos(QString::fromUtf8(e.what()));
    } catch (...) {
        zglos(QStringLiteral("nieznany błąd"));
    }
    return false;
}

// The hour counts from the last written entry, and only the latest text is remembered, so errors
// A, B, A write three entries.
void AplikacjaProgramu::zglos(const QString& tekst) {
    if (tekst == ostatniBlad_ && odOstatniego_.isValid() && odOstatniego_.elapsed() < 3600 * 1000) return;
    ostatniBlad_ = tekst;
    odOstatniego_.start();
    LogujSystem(QStringLiteral("Błąd obsługi zdarzenia programu: %1").arg(tekst));
}
