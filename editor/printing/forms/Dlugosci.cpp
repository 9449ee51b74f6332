/*
 * Reads the wagon-lengths file into a list of key ranges and frees that list when it owns its
 * entries. LoadFromFile replaces the earlier content first, so a load that fails partway leaves
 * the records read so far.
 */
#include "editor/printing/forms/Dlugosci.h"

#include "framework/HbCrypt.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include "platform/rtl/Streams.h"

#include <cmath>

void TDlugosci::Clear()
{
    if (FOwns)
        for (TDlugosc* d : FItems)
            delete d;
    FItems.clear();
}

int DlugoscZTekstu(const QString& AText)
{
    const QChar sep = FormatSettings().DecimalSeparator;
    const QString t = AText.trimmed();
    QString cyfry;
    // With a decimal comma "-12,50" becomes "12.50" and returns -12; two separators fail the
    // conversion and give 0.
    for (QChar c : t)
        if (c.isDigit() || c == sep)
            cyfry += c == sep ? QChar(u'.') : c;
    bool ok = false;
    const double v = cyfry.toDouble(&ok);
    if (!ok)
        return 0;
    const int n = int(std::trunc(v));
    return t.startsWith(u'-') ? -n : n;
}

void TWagonyDlugosci::LoadFromFile(const QString& AFileName)
{
    FLista.Clear();
    const QByteArray dane = LoadFileBytes(AFileName);
    qsizetype pos = 0;
    while (pos < dane.size()) {
        const int n = uint8_t(dane[pos]);
        ++pos;
        if (pos + n > dane.size())
            throw EReadError(QStringLiteral("Stream read error"));
        const QString tekst = AnsiToString(CaesarRecursiveDecode(dane.mid(pos, n)));
        pos += n;
        auto d = std::make_unique<TDlugosc>();
        // Fixed columns: 0-6, 8-14, 16-20 and from 22 on, with one character skipped between
        // fields.
        d->ZakresOd = tekst.mid(0, 7);
        d->ZakresDo = tekst.mid(8, 7);
        d->Dlugosc = DlugoscZTekstu(tekst.mid(16, 5));
        d->Typ = tekst.mid(22);
        FLista.Add(d.release());
        // May step past the end after the last record, which ends the loop.
        pos += 2;  // line end
    }
}
