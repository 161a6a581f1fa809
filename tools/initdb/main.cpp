// Installation step: creates the shipped empty databases "DATAnew.gdb" and "datalog.gdb" in the
// program folder (or the folder given as the only argument) when they are missing.
#include "polaczeniebazy.h"
#include "schemat.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumenty = app.arguments().mid(1);
    QTextStream wyj(stdout);
    QTextStream err(stderr);
    if (argumenty.size() > 1) {
        err << "usage: pavona-initdb [folder]\n";
        return 2;
    }
    try {
        const QStringList utworzone = Schemat::utworzBrakujaceBazy(argumenty.value(0));
        for (const QString& p : utworzone) wyj << "created " << p << "\n";
        if (utworzone.isEmpty()) wyj << "databases present\n";
        return 0;
    } catch (const BladBazy& e) {
        err << "database creation failed: " << e.komunikat() << "\n";
        return 1;
    }
}
