/*
 * Copies field texts from a data source into a document through interchangeable copy rules, which
 * a list runs in order. The source's GetText returns false only for a field its structure lacks,
 * and the rules then leave the target alone; a field that exists but is empty is still copied.
 */
#include "editor/printing/forms/uRvDocDaneCopy.h"

#include "editor/model/uRvBufElem.h"
#include "framework/HbStrUtils.h"

namespace {

// A field written shorter than before keeps code-0 fill after its text.
QString BezWypelnienia(QString AText)
{
    qsizetype n = AText.size();
    while (n > 0 && AText[n - 1] == QChar(0))
        --n;
    AText.truncate(n);
    return AText;
}

}  // namespace

bool TRvDocumentDataSource::GetText(int AGrupa, int ANrWGrupie, QString& AText)
{
    AText.clear();
    const TBufElemList* s = FData->GetStructInfo();
    const int i = s ? s->IndexOfElem(AGrupa, ANrWGrupie) : 0;
    if (i <= 0)
        return false;
    AText = BezWypelnienia(FData->GetStr(i));
    return true;
}

bool TRvDocumentDataSource::GetText(const QString& AFieldName, QString& AText)
{
    AText.clear();
    const TBufElemList* s = FData->GetStructInfo();
    // An unnamed field is never looked up, so it cannot match some other field without a name.
    const int i = s && !AFieldName.isEmpty() ? s->IndexOfFieldName(AFieldName) : -1;
    if (i <= 0)
        return false;
    AText = BezWypelnienia(FData->GetStr(i));
    return true;
}

QString TRvDocumentDataSource::GetGroupFlowText(int AGrupa, const QString& ASeparator)
{
    return FData->GetGroupFlowText(AGrupa, ASeparator);
}

void TRvDocumentCopyList::Copy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    // List order counts: a later rule can overwrite a field an earlier one filled.
    for (const IPtr<IDocumentCopy>& item : FList)
        item->Copy(ASource, ADestination);
}

namespace {

// A same-field copy of a text longer than its target field keeps what fits:
// skipping it would leave the new document's field empty.
QString CutToField(const QString& AText, const TBuforElemInfo* AField)
{
    return AText.size() > AField->Len ? AText.left(AField->Len) : AText;
}

}  // namespace

void TRvDocumentSameFieldsCopy::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    const TBufElemList* s = ADestination.GetStructInfo();
    for (int i = 1; s && i <= s->Count(); ++i) {
        const TBuforElemInfo* e = s->GetEl(i);
        // Virtual fields and fields without length are not written.
        if (e->HasVirtual() || e->Len <= 0)
            continue;
        QString t;
        if (ASource->GetText(e->Numer, e->NrWGr, t))
            ADestination.SetStr(i, CutToField(t, e));
    }
}

void TRvDocumentSameFieldsByNameCopy::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    const TBufElemList* s = ADestination.GetStructInfo();
    for (int i = 1; s && i <= s->Count(); ++i) {
        const TBuforElemInfo* e = s->GetEl(i);
        if (e->Pole.isEmpty() || e->Len <= 0)
            continue;
        QString t;
        if (ASource->GetText(e->Pole, t))
            ADestination.SetStr(i, CutToField(t, e));
    }
}

void TRvDocumentFieldFromToCopy::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    QString t;
    if (ASource->GetText(FFromNumber, FFromIndex, t))
        ADestination.SetStr(FToNumber, FToIndex, 0, t);
}

void TRvDocumentFieldsGroupFromToCopy::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    int count = FCount;
    // A count of 0 means up to the end of the target group: with 10 fields and a first index of 3,
    // 8 are copied.
    if (count == 0)
        count = ADestination.GetStructInfo()->GetGroupCount(FToNumber) - FToFirstIndex + 1;
    for (int n = 0; n < count; ++n) {
        QString t;
        // The source index is derived from the target's: first index 3 and offset 2 copy source
        // field 5 to target field 3.
        if (ASource->GetText(FFromNumber, FToFirstIndex + FOffset + n, t))
            ADestination.SetStr(FToNumber, FToFirstIndex + n, kSetStrClear, t);
    }
}

void TRvDocumentFieldsGroupFlowTextCopy::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    const QString text = ASource->GetGroupFlowText(FFromNumber, FLineSeparator);
    const TBufElemList* s = ADestination.GetStructInfo();
    const int lines = s->GetGroupCount(FToNumber);
    // Index 0 means append, starting at the group's first free line.
    const int start = FToIndex != 0 ? FToIndex : ADestination.GroupFirstFreeLine(FToNumber, -1);
    // Leaving here when the group is full keeps the lookup below from asking for a field past its
    // end.
    if (start > lines || text.isEmpty())
        return;
    const int first = s->IndexOfElem(FToNumber, start);
    const int need = CompMinLinesCount(text, s->GetEl(first)->Len, QStringLiteral(" "), false);
    ADestination.WriteText(text, first, -1, -1, 1, lines >= need ? srPrzelejWyrazy : srPrzelej);
}

void TRvDocumentFieldValueOffsetCopy::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    QString t;
    if (!ASource->GetText(FFromNumber, FFromIndex, t))
        return;
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    // "12" with offset 1 becomes "13", and "007" becomes "8" as leading zeros are lost; text that
    // is no number is copied as it is.
    ADestination.SetStr(FToNumber, FToIndex, kSetStrClear, ok ? QString::number(v + FOffset) : t);
}
