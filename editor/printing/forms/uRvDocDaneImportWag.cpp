/*
 * Writes the marked weighings into a document's wagon lines and carries on into further documents
 * when a sheet is full. A process is found by document id through the container; Execute settles
 * the starting line, reads a template if one was chosen and hands over to the derived class's
 * WriteData, which can drive the shared WriteRows loop with its own line callback. The navigator
 * decides throughout which document is current, so Current and Info look it up anew on each call.
 * The temporary current field that Execute installs lives on its stack and is withdrawn before it
 * returns.
 */
#include "editor/printing/forms/uRvDocDaneImportWag.h"

#include "editor/app/forms/uListN.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "platform/di/Container.h"

namespace {

// The current field of a form without one: the navigator's document.
class TNoCurrentField : public IDocumentCurrentField {
public:
    explicit TNoCurrentField(TRvDokSkoroszytNawigator* ANavigator) : FNavigator(ANavigator) {}
    int GetCurrentDocIndex() const override { return FNavigator->GetIndeks(); }
    int GetCurrentFieldId() const override { return 0; }
    int GetCurrentFieldIndex() const override { return 0; }
    int GetCurrentFieldPos() const override { return 0; }
    QString GetDocumentId() const override
    {
        return FNavigator->GetSkoroszyt() ? FNavigator->GetSkoroszyt()->DokumentyId() : QString();
    }

private:
    TRvDokSkoroszytNawigator* FNavigator;
};

}  // namespace

// Registration and lookup both build the service name here, so they cannot drift apart; WCIM_2006
// gives RV_DOC_WEIGHT_DATA_IMPORT_WCIM_2006_FACTORY.
QString DocumentWeightImportProcessId(const QString& ADocumentId)
{
    return QStringLiteral("RV_DOC_WEIGHT_DATA_IMPORT_%1_FACTORY").arg(ADocumentId);
}

TRvDocumentImportWeigthDataProcessBase::TRvDocumentImportWeigthDataProcessBase(
    TRvDokSkoroszytNawigator* ANavigator, IPtr<IDocumentTemplateReaderFactory> ATemplateReaderFactory,
    IPtr<IDocumentElements> ADocElements)
    : Navigator(ANavigator), DocElements(std::move(ADocElements)),
      TemplateReaderFactory(std::move(ATemplateReaderFactory))
{
}

TRvDocumentImportWeigthDataProcessBase::~TRvDocumentImportWeigthDataProcessBase() = default;

TRvDokDane& TRvDocumentImportWeigthDataProcessBase::Current() const
{
    TRvDokDane* d = Navigator->GetDokument();
    if (!d)
        throw Exception(QStringLiteral("Brak bieżącego dokumentu"));
    return *d;
}

IPtr<IDocumentDataInfo> TRvDocumentImportWeigthDataProcessBase::Info() const
{
    IPtr<IDocumentDataInfo> info = DocumentDataInfo(Current());
    if (!info)
        throw Exception(QStringLiteral("Brak informacji o wierszach dokumentu %1").arg(
            Navigator->GetSkoroszyt() ? Navigator->GetSkoroszyt()->DokumentyId() : QString()));
    return info;
}

void TRvDocumentImportWeigthDataProcessBase::Execute(TSchenckCol& AData, const TImportWeightParams& AParams)
{
    ProcessAutoEdit = DocElements ? DocElements->ProcessAutoEdit() : nullptr;
    const IDocumentCurrentField* remembered = ProcessAutoEdit ? ProcessAutoEdit->GetDocCurrField() : nullptr;
    TNoCurrentField none(Navigator);
    TNavigatorCurrFieldInfo decorator(Navigator, remembered ? remembered : &none);
    DocCurrentField = &decorator;
    if (ProcessAutoEdit)
        ProcessAutoEdit->SetDocCurrField(&decorator);
    // The remembered current field goes back, also on error.
    struct TRestore {
        TRvDocumentImportWeigthDataProcessBase* P;
        const IDocumentCurrentField* Field;
        // Being declared after the decorator, this guard is destroyed first, so no member still
        // points at the decorator when it goes. The template reader is dropped too, because it was
        // produced with that pointer; the next Execute makes a fresh one.
        ~TRestore()
        {
            if (P->ProcessAutoEdit)
                P->ProcessAutoEdit->SetDocCurrField(Field);
            P->DocCurrentField = nullptr;
            P->TemplateReader = nullptr;
        }
    } restore{this, remembered};

    IPtr<IDocumentDataInfo> info = Info();
    const int f = info->FirstEmptyLine();
    const int c = info->LinesCount();
    int start = 0;
    if (f > 1 && f <= c) {
        const uint32_t answer =
            Pytanie ? Pytanie() : GetAction(RvTekst(3091), {}, 2 | 0x100 | 0x200 | 0x800);
        if (answer == tv::cmYes) {
            start = f - 1;
        } else if (answer == tv::cmNo) {
            InsertTemplate(AParams);
            start = 0;
        } else {
            return;
        }
    } else {
        InsertTemplate(AParams);
    }
    WriteData(AData, AParams, start);
}

void TRvDocumentImportWeigthDataProcessBase::InsertTemplate(const TImportWeightParams& AParams)
{
    if (AParams.TemplateId <= 0)
        return;
    if (!TemplateReader) {
        // The factory may have been null at construction; it is looked up only when a template is
        // really wanted, so an import without one does not need it.
        if (!TemplateReaderFactory)
            TemplateReaderFactory = ServiceLocator::GetService<IDocumentTemplateReaderFactory>();
        TemplateReader = TemplateReaderFactory->Produce(Navigator, DocCurrentField);
    }
    TemplateReader->Read(AParams.TemplateId, -1);
}

void TRvDocumentImportWeigthDataProcessBase::AutoEdit()
{
    if (ProcessAutoEdit)
        ProcessAutoEdit->Execute(true);
}

void TRvDocumentImportWeigthDataProcessBase::WriteRows(
    TSchenckCol& AData, const TImportWeightParams& AParams, int AStartLine,
    const std::function<void(TRvDokDane&)>& ANewSheet,
    const std::function<void(TRvDokDane&, int, const TRvWeightDataRec&)>& ALine)
{
    // k counts the lines used on the current sheet; unmarked and null rows leave it unchanged.
    int k = AStartLine;
    IPtr<IDocumentDataInfo> info = Info();
    for (int32_t i = 0; i < AData.GetCount(); ++i) {
        if (!AData.Selected(i))
            continue;
        const TRvWeightDataRec* row = AData.Row(i);
        if (!row)
            continue;
        // The sheet is turned only when another row is waiting: ten rows on a ten-line sheet open
        // no second document, the eleventh does. The automatic edit must come before the move,
        // while the filled sheet is still current, and the line information is fetched again
        // because it belongs to one document.
        if (k >= info->LinesCount()) {
            AutoEdit();
            // Past the last document the navigator adds one.
            Navigator->DokumentNastepny();
            InsertTemplate(AParams);
            ANewSheet(Current());
            info = Info();
            k = 0;
        }
        ++k;
        ALine(Current(), k, *row);
    }
    AutoEdit();
}

void TRvDocumentImportWeigthDataProcessBase::WriteNumber(TRvDokDane& ADoc, int AGrupa, int ALine, int64_t AValue)
{
    // The field's own length is the format width, so the group and line must exist in the
    // document's structure.
    const TBuforElemInfo* e = ADoc.GetStructInfo()->GetElem(AGrupa, ALine);
    ADoc.SetStr(AGrupa, ALine, 0, FormatL(e->Len, 0, double(AValue)));
}

IPtr<IDocumentImportWeightData> TRvDocumentImportWeightDataDocFactory::Produce(
    TRvDokSkoroszytNawigator* ANavigator, const IPtr<IDocumentElements>& ADocElements)
{
    return FMaker(ANavigator, ServiceLocator::TryGetService<IDocumentTemplateReaderFactory>(), ADocElements);
}

bool TRvDocumentImportWeightDataFactory::Produce(const QString& ADocumentId, TRvDokSkoroszytNawigator* ANavigator,
                                                 const IPtr<IDocumentElements>& ADocElements,
                                                 IPtr<IDocumentImportWeightData>& AProcess)
{
    // Cleared first, so a caller's earlier process does not survive a failed lookup; a maker that
    // returns null also counts as false.
    AProcess = nullptr;
    IPtr<IDocumentImportWeightDataDocFactory> f =
        ServiceLocator::TryGetService<IDocumentImportWeightDataDocFactory>(DocumentWeightImportProcessId(ADocumentId));
    if (!f)
        return false;
    AProcess = f->Produce(ANavigator, ADocElements);
    return bool(AProcess);
}

void RegisterDocumentImportWeightDataFactory(const QString& ADocumentId,
                                             IPtr<IDocumentImportWeightDataDocFactory> AFactory)
{
    GlobalContainer().RegisterInstance<IDocumentImportWeightDataDocFactory>(std::move(AFactory),
                                                                            DocumentWeightImportProcessId(ADocumentId));
}
