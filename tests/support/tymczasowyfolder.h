#pragma once
// A temporary program folder for one test: PAVONA_HOME-like override, removed afterwards.

#include "folderprogramu.h"

#include <QTemporaryDir>

class TymczasowyFolder {
public:
    TymczasowyFolder() { FolderProgramu::ustaw(dir_.path()); }
    ~TymczasowyFolder() { FolderProgramu::ustaw(QString()); }
    QString sciezka() const { return dir_.path(); }
    QString plik(const QString& nazwa) const { return dir_.path() + '/' + nazwa; }

private:
    QTemporaryDir dir_;
};
