#pragma once
// The QApplication of the window tests (offscreen under CTest), created once per test program, and
// readable values in their failure messages.

#include "srodowiskookien.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

// Readable values in failure messages.
inline std::ostream& operator<<(std::ostream& s, const QString& t) { return s << '"' << t.toStdString() << '"'; }
inline void PrintTo(const QString& t, std::ostream* s) { *s << t; }
inline void PrintTo(const QDateTime& t, std::ostream* s) { *s << t.toString(Qt::ISODateWithMs).toStdString(); }
