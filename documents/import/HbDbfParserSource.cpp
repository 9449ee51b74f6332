/*
 * Gives an expression evaluator indexed access to the fields of the current DBF record.
 * GetVarIndex and FieldAt share one index shift that depends on FFieldNotFoundAction, so they must
 * change together.
 */
#include "documents/import/HbDbfParserSource.h"

THbDbfParserSource::THbDbfParserSource(TDbfStream* ADbfFile, TFieldNotFoundAction AFieldNotFoundAction,
                                       TDbfTextDecoder ADecoder)
    : FDbfFile(ADbfFile), FFieldNotFoundAction(AFieldNotFoundAction), FDecoder(std::move(ADecoder))
{
}

int THbDbfParserSource::GetVarIndex(const QString& AName)
{
    THbField* f = FDbfFile->FindField(AName);
    const int index = f ? FDbfFile->Fields().IndexOf(f) : -1;
    // A field at position 2 gives 2 with nfaError and 3 with nfaEmpty; an unknown name gives -1 or
    // 0.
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
    if (!FDecoder)
        return Variant::FromAnsiString(f ? f->AsString() : QByteArray());
    // the decoder reads the bytes where they stand in the record and keeps none
    const QByteArrayView raw = f ? f->View() : QByteArrayView();
    // The decoder is also called for the empty variable, with no bytes.
    return Variant(FDecoder(QByteArray::fromRawData(raw.data(), raw.size())));
}

void THbDbfParserSource::SetVarData(int AIndex, const Variant& AValue)
{
    if (FDecoder)
        throw EADExprEvalError(QStringLiteral("Pola pliku DBF są tylko do odczytu."));
    // Writing to the empty variable is silently ignored; a clear value empties the field.
    if (THbField* f = FieldAt(AIndex))
        f->SetAsString(AValue.IsClear() ? QByteArray() : AValue.ToAnsiString());
}
