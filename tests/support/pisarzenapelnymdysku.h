#pragma once
// A table of whole-file writers run on a real full file system: each runs in a forked child on a
// full tmpfs holding a copy of the folder, and the test sees afterwards what the full disk left. Every
// writer must say it failed, with the system's reason (no space left); every file of the folder must
// hold exactly the bytes it held before, and no temporary may be left.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace PisarzeNaPelnymDysku {

struct Pisarz {
    QString nazwa;
    // The file the writer rewrites, relative to the folder.
    QString plik;
    // Runs in the child with the folder; returns the writer's reason of a failure, empty when the
    // writer said it succeeded.
    std::function<QString(const QString& folder)> zapisz;
};

// Runs the writers one after another on the full tmpfs on `folder` and checks each with gtest
// expectations. Skips (returns false) where the system allows no namespace: the caller then
// GTEST_SKIPs with PelnyDysk::niedostepny().
bool sprawdz(const QString& folder, const QList<Pisarz>& pisarze);

}  // namespace PisarzeNaPelnymDysku
