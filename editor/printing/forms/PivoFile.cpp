/*
 * Formats weighbridge columns as row text, with masses divided from kilograms to tonnes and an
 * unreadable column mass shown as zero.
 */
#include "editor/printing/forms/PivoFile.h"

#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/forms/ShenckLb.h"

QString TRvPivoFile::GetNumWagText() const
{
    const QString n = Field(1, 1, 12);
    // "123456789012" becomes "12-34-5678901-2".
    return n.mid(0, 2) + u'-' + n.mid(2, 2) + u'-' + n.mid(4, 7) + u'-' + n.mid(11, 1);
}

QString TRvPivoFile::GetTaraSprawdzonaText() const
{
    return FormatL(6, 2, GetTaraSprawdzonaVal() / 1000.0);
}

QString TRvPivoFile::Tonnes(int AStart155, int AStart78) const
{
    return FormatL(6, 2, RvStrToFloatDef(Field(AStart155, AStart78, 5), 0) / 1000.0);
}
