#pragma once
// The index file of an older notepad: the names of its entries in order.
// Three forms: a version word 2 then records of 32 bytes, a version word 3
// then records of 33 bytes, or (no version word) records of 31 bytes when the
// file's length is a multiple of 31. Each record holds two 32-bit values
// (not used) and from byte 8 a name with a length byte, in the Mazovia-based
// code of the old files. At most 99 entries; empty names are not listed; any
// other file gives no entries.

#include <QString>
#include <QStringList>

class TNotatnikIndeks {
public:
    static constexpr int MaxPozycji = 99;
    void Init(const QString& AFileName) { FFileName = AFileName; }
    QString FileName() const { return FFileName; }
    // Reads up to ALiczba entries (-1: all). A missing or unreadable file
    // gives none; with AOpenError an unreadable file raises the platform's
    // file error instead.
    void Wczytaj(int ALiczba = -1, bool AOpenError = false);
    // The same from the file's bytes.
    void WczytajZDanych(const QByteArray& AData, int ALiczba = -1);
    int Liczba() const { return int(FNazwy.size()); }
    // The name of entry n (0-based); empty past the end.
    QString NazwaPozycji(int n) const { return n >= 0 && n < FNazwy.size() ? FNazwy[n] : QString(); }
    const QStringList& Nazwy() const { return FNazwy; }

private:
    QString FFileName;
    QStringList FNazwy;
};
