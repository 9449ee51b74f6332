#include "documents/import/HbDbfParserSource.h"

THbDbfParserSource::THbDbfParserSource(TDbfStream* ADbfFile, TFieldNotFoundAction AFieldNotFoundAction)
    : FDbfFile(ADbfFile), FFieldNotFoundAction(AFieldNotFoundAction)
{
}

int THbDbfParserSource::GetVarIndex(const QString& AName)
{
    THbField* f = FDbfFile->FindField(AName);
    const int index = f ? FDbfFile->Fields().IndexOf(f) : -1;
    return FFieldNotFoundAction == nfaEmpty ? index + 1 : index;
}

THbField* THbDbfParserSource::FieldAt(int AIndex) const
{
    if (FFieldNotFoundAction == nfaEmpty) {
        if (AIndex == 0)
            return nullptr;
        --AIndex;
    }
    return FDbfFile->Fields().At(AIndex);
}

Variant THbDbfParserSource::GetVarData(int AIndex)
{
    THbField* f = FieldAt(AIndex);
    return f ? Variant::FromAnsiString(f->AsString()) : Variant::FromAnsiString(QByteArray());
}

void THbDbfParserSource::SetVarData(int AIndex, const Variant& AValue)
{
    if (THbField* f = FieldAt(AIndex))
        f->SetAsString(AValue.IsClear() ? QByteArray() : AValue.ToAnsiString());
}
