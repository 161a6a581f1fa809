#pragma once
// Settings file reader and writer. Section and key names are compared without case; a missing key or
// a bad number gives the caller's default; a write changes one key in place, keeps every other line
// (comments and unknown keys included) and replaces the file atomically. Files are Windows-1250.
//
// A missing file reads as no lines and a write creates it. A file that is there but cannot be read (no
// right, an I/O error, a link whose target is missing, a folder in its place) also reads as no lines,
// so its reader runs on defaults; such a file is never rewritten from them: once any reader of this
// process has failed to read it, every write of it in this process fails, with the reason, and the
// file stays as it is, also when it becomes readable later (what was read of it meanwhile was
// defaults).

#include "odczytpliku.h"

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

class PlikIni {
public:
    // The name is resolved in the program folder when it is relative (see FolderProgramu::plik).
    explicit PlikIni(const QString& nazwaPliku);

    QString sciezka() const { return sciezka_; }

    enum class Stan { Brak, Odczytany, Nieczytelny };
    // Reads the file: missing, read, or there but unreadable (bladOdczytu() then says why).
    Stan stan() const;
    // Why the last read failed (the system's text); empty after a read that succeeded or found no file.
    QString bladOdczytu() const { return bladOdczytu_; }
    // Why the reader can take nothing from a file that was read: empty, only zero bytes and blanks, or
    // no section or key line at all, judged as the reader takes each line (a line that starts with zero
    // bytes opens no section). Empty when it holds a section or a key (stray bytes after them do not
    // count), or when the file is missing or unreadable.
    QString brakUstawien() const;
    // Why a file of this process could not be read, when it could not; empty otherwise. Its writes
    // fail for the rest of the process.
    static QString nieczytelny(const QString& sciezka);

    QString czytajTekst(const QString& sekcja, const QString& klucz, const QString& domyslny) const;
    int czytajInt(const QString& sekcja, const QString& klucz, int domyslny) const;
    double czytajDouble(const QString& sekcja, const QString& klucz, double domyslny) const;
    // A switch counts as on only when it equals 1.
    bool czytajPrzelacznik(const QString& sekcja, const QString& klucz, bool domyslny) const;
    bool maKlucz(const QString& sekcja, const QString& klucz) const;
    QStringList klucze(const QString& sekcja) const;

    // Each write re-reads the file, changes one key and saves at once; returns false when the file
    // cannot be written.
    bool zapiszTekst(const QString& sekcja, const QString& klucz, const QString& wartosc);
    bool zapiszInt(const QString& sekcja, const QString& klucz, int wartosc);
    bool usunKlucz(const QString& sekcja, const QString& klucz);
    // Several keys of one section in one rewrite, each changed in place or appended in this order.
    bool zapiszKlucze(const QString& sekcja, const QList<QPair<QString, QString>>& wartosci);
    // Why the last write failed (the system's text); empty after a write that succeeded.
    QString bladZapisu() const { return bladZapisu_; }

private:
    QStringList wczytajLinie() const;
    void oznaczNieczytelny(const QString& powod) const;
    // False (with bladZapisu set) when the file may not be written: some read of it failed.
    bool wolnoZapisac() const;
    bool zapiszLinie(const QStringList& linie) const;
    // How the reader takes a line (trimmed of blanks): the section it opens, or the key it sets (a
    // comment sets none); false when it is neither.
    static bool sekcjaLinii(const QString& linia, QString* nazwa);
    static bool kluczLinii(const QString& linia, QString* nazwa);
    // Index of the key line within the section, or -1; sets koniecSekcji to the line after the
    // section's last non-empty line (or -1 when the section is missing).
    static int znajdz(const QStringList& linie, const QString& sekcja, const QString& klucz,
                      int* koniecSekcji);

    QString sciezka_;
    using Wersja = OdczytPliku::Wersja;
    mutable Wersja wersja_;
    mutable QStringList linie_;
    mutable QString bladZapisu_;
    mutable QString bladOdczytu_;
};
