/*
 * Runs a list of writers, each putting one computed text into a field of the current document.
 * Execute passes the process's custom data to the collection, which hands it to the writer of
 * every active item and then calls Write. Write prepares the condition and, in the expression
 * writer, the evaluator, then resolves group and number to a layout index, asks the condition, and
 * only after that computes and stores the text. Documents list, current field and condition all
 * come from that custom data, so it has to be set before Write.
 */
#include "editor/processes/uRvDataToDocWriter.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

void TRvDataToDocWriteOptions::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDataToDocWriteOptions*>(ADest)) {
        d->FLineCount = FLineCount;
        d->FTextFlow = FTextFlow;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

// ---------------------------------------------------------------- writer base

TRvDataToDocWriterBase::TRvDataToDocWriterBase() : FWriteOptions(new TRvDataToDocWriteOptions) {}

TRvDataToDocWriterBase::~TRvDataToDocWriterBase()
{
    delete FWriteOptions;
}

void TRvDataToDocWriterBase::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDataToDocWriterBase*>(ADest)) {
        // The destination gets a condition object of its own, of the same class, or none if the
        // source has none. The custom data is not copied, since it belongs to a run and not to the
        // settings.
        d->FCondition.Assign(FCondition.Get(), d);
        d->FDocumentFieldId = FDocumentFieldId;
        d->FDocumentFieldIndex = FDocumentFieldIndex;
        d->FDocumentFieldIndexKind = FDocumentFieldIndexKind;
        d->FWriteOptions->Assign(FWriteOptions);
        return;
    }
    TRvDataToDocWriter::AssignTo(ADest);
}

QString TRvDataToDocWriterBase::IndexText() const
{
    const QString n = QString::number(FDocumentFieldIndex);
    return FDocumentFieldIndexKind == dfikOffset ? u'+' + n : n;
}

void TRvDataToDocWriterBase::Prepare()
{
    if (FCondition)
        FCondition->Prepare(CustomData());
}

void TRvDataToDocWriterBase::Write()
{
    Prepare();
    try {
        IPtr<IDocumentsListProcessData> data =
            CustomDataSupports<IDocumentsListProcessData>(CustomData().get(), true);
        const IDocumentCurrentField* current = data->GetDocCurrField();
        // A current field is needed to stand in for group 0 or as the base of an offset. With a
        // fixed group and a direct number the write goes on without one.
        if (!current && (FDocumentFieldId == 0 || FDocumentFieldIndexKind == dfikOffset))
            throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentCurrentField."));
        TAbstractDocumentsList* docs = data->GetDocuments();
        const TBufElemList* layout = docs ? docs->GetStructInfo() : nullptr;
        const int group = FDocumentFieldId != 0 ? FDocumentFieldId : current->GetCurrentFieldId();
        int number = FDocumentFieldIndex;
        bool write = true;
        // With the current field at number 3 and an offset of 2 the target is number 5; in a group
        // of 4 fields the write is quietly skipped. A direct number beyond the group is not caught
        // here and ends in EFieldNotFound below.
        if (FDocumentFieldIndexKind == dfikOffset) {
            number = current->GetCurrentFieldIndex() + FDocumentFieldIndex;
            // the group written, which is the current field's when the id is 0
            write = layout && number <= layout->GetGroupCount(group);
        }
        // The condition sees the resolved number (5 in the example above), not the stored offset.
        if (write && FCondition && !FCondition->Check(number))
            write = false;
        if (write) {
            // Index 0 means the layout has no such field; a missing layout is treated the same
            // way.
            const int field = layout ? layout->IndexOfElem(group, number) : 0;
            if (field == 0)
                throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"),
                                            {Variant(group), Variant(number)}));
            // The value is computed after the target is settled, so a refused or missing field
            // costs no evaluation.
            const QString text = GetValue();
            TRvDokDane* doc = RvCurrentDocument(data.get());
            if (doc)
                doc->WriteText(text, field, -1, FWriteOptions->LineCount(), 1, FWriteOptions->TextFlow());
        }
    } catch (...) {
        // UnPrepare has to run on this path too, or the expression writer would keep its evaluator
        // for the next write. The exception then goes on to the caller.
        UnPrepare();
        throw;
    }
    UnPrepare();
}

// ---------------------------------------------------------------- expression writer

void TRvDataToDocWriterExpression::AssignTo(TPersistent* ADest) const
{
    // There is no return here: the base call below must still copy condition, target and write
    // options.
    if (auto* d = dynamic_cast<TRvDataToDocWriterExpression*>(ADest))
        d->FExpression = FExpression;
    TRvDataToDocWriterBase::AssignTo(ADest);
}

QString TRvDataToDocWriterExpression::GetDisplayText() const
{
    // Expression A+B with group 12 and offset 2 shows as "A+B => 12:+2".
    return Format(QStringLiteral("%s => %d:%s"), {Variant(FExpression), Variant(DocumentFieldId()), Variant(IndexText())});
}

void TRvDataToDocWriterExpression::Prepare()
{
    // The evaluator is bound to the expression and data source of this moment. UnPrepare drops it,
    // so a changed expression takes effect at the next write.
    if (!FEvaluator)
        FEvaluator = CreateExpressionParser()->Prepare(GetDataSource(), FExpression, {}, {poDefaultExpr}, QString());
    TRvDataToDocWriterBase::Prepare();
}

QString TRvDataToDocWriterExpression::GetValue()
{
    return FEvaluator ? FEvaluator->Evaluate().ToString() : QString();
}

void TRvDataToDocWriterExpression::UnPrepare()
{
    TRvDataToDocWriterBase::UnPrepare();
    FEvaluator = nullptr;
}

// ---------------------------------------------------------------- items

QString TRvDataToDocWriterItem::DisplayName() const
{
    // A writer class that does not override GetDisplayText returns an empty text, and the item
    // falls back to the collection's default name.
    const QString text = FWriter ? FWriter->GetDisplayText() : QString();
    return text.isEmpty() ? TCollectionItem::DisplayName() : text;
}

void TRvDataToDocWriterItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDataToDocWriterItem*>(ADest)) {
        d->FActive = FActive;
        d->FWriter.Assign(FWriter.Get(), d);
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

void TRvDataToDocWriterColl::Write(const IPtr<IInterface>& ACustomData)
{
    // An exception from one writer ends the loop: later items are not run, and texts already
    // written are not taken back here.
    for (int k = 0; k < Count(); ++k) {
        TRvDataToDocWriterItem* i = GetItems(k);
        if (!i->Active() || !i->Writer())
            continue;
        // Must precede Write, which reads the custom data for both the condition and the documents
        // list.
        i->Writer()->SetCustomData(ACustomData);
        i->Writer()->Write();
    }
}

// ---------------------------------------------------------------- write process

TRvDataToDocWriteProcess::TRvDataToDocWriteProcess() : FWriteColl(new TRvDataToDocWriterColl(this)) {}

TRvDataToDocWriteProcess::~TRvDataToDocWriteProcess()
{
    delete FWriteColl;
}

void TRvDataToDocWriteProcess::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDataToDocWriteProcess*>(ADest)) {
        // The items are copied into the destination's existing collection, so the two processes
        // never share one that both would delete.
        d->FWriteColl->Assign(FWriteColl);
        d->FDocumentId = FDocumentId;
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvDataToDocWriteProcess::CreateCustomData()
{
    // The base has to run first, because the container tested below is the data it leaves in
    // FCustomData. Data of another kind is kept as it is.
    TRvProces::CreateCustomData();
    IPtr<IHbInterfaceContainer> c;
    if (!Supports<IHbInterfaceContainer>(FCustomData.get(), &c))
        return;
    IPtr<IDocumentsListProcessData> data = ServiceLocator::TryGetService<IDocumentsListProcessData>();
    if (data)
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(data.get())));
}

void TRvDataToDocWriteProcess::Execute()
{
    FWriteColl->Write(GetCustomData());
}

// ---------------------------------------------------------------- registration

void RegisterRvDataToDocWriterTypes()
{
    RegisterEnumType<TRozlozenieTekstu>(QStringLiteral("TRozlozenieTekstu"),
                                        {QStringLiteral("srPrzelej"), QStringLiteral("srPrzelejWyrazy")});
    // The defaults repeat the member initialisers (-1 and srPrzelej); change both places together.
    // The same holds for the registrations below.
    ClassRegistrar<TRvDataToDocWriteOptions>()
        .Property<int32_t>("LineCount", &TRvDataToDocWriteOptions::LineCount, &TRvDataToDocWriteOptions::SetLineCount)
        .Default(-1)
        .Property<TRozlozenieTekstu>("TextFlow", &TRvDataToDocWriteOptions::TextFlow,
                                     &TRvDataToDocWriteOptions::SetTextFlow)
        .Default(int(srPrzelej));
    // The writer classes registered with false are abstract, so WriterClassName has to name a
    // concrete descendant.
    ClassRegistrar<TRvDataToDocWriter>(false);
    using B = TRvDataToDocWriterBase;
    // Setting the class name creates the condition object, whose own properties can then be filled
    // through Condition.
    ClassRegistrar<B>(false)
        .Property<QString>("ConditionClassName", &B::ConditionClassName, &B::SetConditionClassName)
        .Property<TRvDokProcesWarunek*>("Condition", &B::Condition, &B::SetCondition)
        .Property<int32_t>("DocumentFieldId", &B::DocumentFieldId, &B::SetDocumentFieldId)
        .Default(0)
        .Property<int32_t>("DocumentFieldIndex", &B::DocumentFieldIndex, &B::SetDocumentFieldIndex)
        .Default(0)
        .Property<TRvDocumentFieldIndexKind>("DocumentFieldIndexKind", &B::DocumentFieldIndexKind,
                                             &B::SetDocumentFieldIndexKind)
        .Default(int(dfikDirect))
        .Property<TRvDataToDocWriteOptions*>("WriteOptions", &B::WriteOptions, &B::SetWriteOptions);
    ClassRegistrar<TRvDataToDocWriterExpression>(false).Property<QString>(
        "Expression", &TRvDataToDocWriterExpression::Expression, &TRvDataToDocWriterExpression::SetExpression);
    using I = TRvDataToDocWriterItem;
    ClassRegistrar<I>()
        .Property<bool>("Active", &I::Active, &I::SetActive)
        .Default(true)
        .Property<QString>("WriterClassName", &I::WriterClassName, &I::SetWriterClassName)
        .Property<TRvDataToDocWriter*>("Writer", &I::Writer, &I::SetWriter);
    ClassRegistrar<TRvDataToDocWriterColl>();
    using P = TRvDataToDocWriteProcess;
    ClassRegistrar<P>()
        .Property<TRvDataToDocWriterColl*>("WriteColl", &P::WriteColl, &P::SetWriteColl)
        .Property<QString>("DocumentId", &P::DocumentId, &P::SetDocumentId);
    RegisterClassList(RV_DATA_TO_DOC_WRITER_ID);
}

void UnregisterRvDataToDocWriterTypes()
{
    UnregisterClassList(RV_DATA_TO_DOC_WRITER_ID);
}
