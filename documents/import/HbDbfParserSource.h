#pragma once
// An expression data source over the current record of a DBF stream: every
// field of the stream is a variable holding its raw 8-bit text, or, with a
// decoder, its text already read in the file's code page (the evaluator's
// own string handling then never re-encodes the letters).

#include "documents/workbook/HbDbf.h"
#include "platform/db/ADExpression.h"

#include <functional>

enum TFieldNotFoundAction { nfaError, nfaEmpty };

// Reads a field's raw 8-bit text as Unicode. The bytes stand in the stream's
// record buffer: valid during the call only, never to be kept.
using TDbfTextDecoder = std::function<QString(const QByteArray&)>;

// The stream is not owned and must outlive the source.
class THbDbfParserSource : public TInterfacedObject, public virtual IADStanExpressionDataSource {
    HB_CLASS(THbDbfParserSource, TInterfacedObject)
public:
    THbDbfParserSource(TDbfStream* ADbfFile, TFieldNotFoundAction AFieldNotFoundAction,
                       TDbfTextDecoder ADecoder = {});
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // The field's position in the stream's field list, -1 when unknown. With
    // nfaEmpty every index is one higher and an unknown name gives 0 (empty).
    int GetVarIndex(const QString& AName) override;
    // Ansi text raw, wide text decoded.
    TADDataType GetVarType(int) override { return FDecoder ? dtWideString : dtAnsiString; }
    TADExpressionScopeKind GetVarScope(int) override { return ckField; }
    Variant GetVarData(int AIndex) override;
    // Raw: the value's 8-bit text into the field. A decoding source is read
    // only (there is no way back to the file's code page): EADExprEvalError.
    void SetVarData(int AIndex, const Variant& AValue) override;
    Variant GetSubAggregateValue(int) override { return Variant(); }
    void* GetPosition() override { return nullptr; }
    void SetPosition(void*) override {}
    int GetRowNum() override { return int(FDbfFile->GetRecNum()); }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

private:
    THbField* FieldAt(int AIndex) const;  // nullptr: the empty variable
    TDbfStream* FDbfFile;
    TFieldNotFoundAction FFieldNotFoundAction;
    TDbfTextDecoder FDecoder;
};
