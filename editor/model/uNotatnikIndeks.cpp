/*
 * Decodes the name list of a notepad index. Wczytaj fetches the file's bytes, and WczytajZDanych
 * picks the record size from the leading word or the total length, then refills FNazwy.
 */
#include "editor/model/uNotatnikIndeks.h"

#include "documents/workbook/HbConvUni.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QFileInfo>

void TNotatnikIndeks::Wczytaj(int ALiczba, bool AOpenError)
{
    // Cleared before the size check, so an early return leaves no names from a previous file.
    FNazwy.clear();
    // an index is small; a large file is no index and is not read whole
    const QFileInfo info(FFileName);
    if (info.isFile() && info.size() > 64 * 1024)
        return;
    if (AOpenError) {
        WczytajZDanych(LoadFileBytes(FFileName), ALiczba);
        return;
    }
    QFile f(FFileName);
    if (f.open(QIODevice::ReadOnly))
        WczytajZDanych(f.readAll(), ALiczba);
}

void TNotatnikIndeks::WczytajZDanych(const QByteArray& AData, int ALiczba)
{
    FNazwy.clear();
    const auto word = [&](int at) { return quint16(quint8(AData[at])) | quint16(quint8(AData[at + 1])) << 8; };
    int start = 0, size = 0;
    if (AData.size() >= 2 && word(0) == 2) {
        start = 2;
        size = 32;
    } else if (AData.size() >= 2 && word(0) == 3) {
        start = 2;
        size = 33;
    } else if (!AData.isEmpty() && AData.size() % 31 == 0) {
        size = 31;
    } else {
        return;
    }
    const int limit = ALiczba < 0 ? MaxPozycji : qMin(ALiczba, MaxPozycji);
    // The limit counts records, not names: with ALiczba 5 and one empty name among them, four are
    // listed. An incomplete last record is skipped.
    for (int at = start, read = 0; at + size <= AData.size() && read < limit; at += size, ++read) {
        // A 32-byte record has room for 23 name bytes, so a length of 40 is cut to 23.
        const int length = quint8(AData[at + 8]);
        // the name never runs past its record
        const QByteArray raw = AData.mid(at + 9, qMin(length, size - 9));
        const QString name = StringToUniString(raw, lgPolish, lgPolish);
        if (!name.isEmpty())
            FNazwy << name;
    }
}
