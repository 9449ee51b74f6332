/*
 * Loads a template's XML from the notepad table and supplies it, or a data set, to the writers
 * that fill document fields; a separate reader goes the other way, from a document field to a
 * data-set field. TRvTemplateToDocWrite adds a template data object to its custom data, and that
 * object answers a query for ITemplateXMLDocument by loading the template with the current id.
 * Writers fetch their expression source from the custom data, while the reader is given its own
 * data and destination before Read. The register functions offer these classes in the lists of
 * processes, writers and readers.
 */
#include "editor/processes/uRvTemplateToDoc.h"
#include "documents/import/HbADXMLExpressionDataSource.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbADUtils.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <memory>

namespace {

// Ties the life of the parsed document to a reference count. The pointer from GetXML points inside
// this object, so whoever uses it must also hold the interface.
class TTemplateXMLDocument : public TInterfacedObject, public virtual ITemplateXMLDocument {
    HB_CLASS(TTemplateXMLDocument, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    pugi::xml_document* GetXML() override { return &FDoc; }
    pugi::xml_document FDoc;
};

}  // namespace

IPtr<ITemplateXMLDocument> RvLoadTemplate(int AId)
{
    // The table is a copy made for this call, so moving its record disturbs no one else; the
    // unique_ptr frees it on the exceptions below as well.
    std::unique_ptr<TDataSet> table(ServiceLocator::GetService<IDane>()->GetDataSetCopy(QStringLiteral("adqNotatniki")));
    if (!table || !table->Locate(QStringLiteral("n_id"), Variant(AId)))
        throw ETemplateNotFound(Format(QStringLiteral("Nie znaleziono szablonu dla identyfikatora: %d"), {Variant(AId)}));
    QByteArray bytes;
    TField* blob = table->FindField(QStringLiteral("n_dane"));
    // A missing field or one that is not a blob leaves the bytes empty. pugixml reports an empty
    // buffer as having no document element, so this ends in the parse exception below.
    if (blob && IsBlobFieldType(blob->DataType()))
        bytes = blob->AsBytes();
    auto* doc = new TTemplateXMLDocument;
    IPtr<ITemplateXMLDocument> result(doc);
    // load_buffer works on its own copy of the data, so the bytes may go when the function
    // returns.
    const pugi::xml_parse_result r = doc->FDoc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!r)
        throw Exception(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(r.description())).arg(qint64(r.offset)));
    return result;
}

// ---------------------------------------------------------------- template data

TRvTemplateToDocData::TRvTemplateToDocData()
{
    // Prefers the registered id object, so that an id set elsewhere is seen here; without one the
    // data gets an id object of its own, reachable through GetTemplateId.
    FTemplateId = ServiceLocator::TryGetService<ITemplateIdValue>();
    if (!FTemplateId)
        FTemplateId = IPtr<ITemplateIdValue>(new TTemplateIdValue);
}

HRESULT TRvTemplateToDocData::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == ITemplateXMLDocument::IID) {
        IPtr<ITemplateXMLDocument> doc = RvLoadTemplate(FTemplateId->GetId());
        // The id is read at query time, not when the object is built. A template that is missing
        // or does not parse leaves here as an exception, not as a result code.
        doc->_AddRef();
        *obj = doc.get();
        return S_OK;
    }
    if (iid == ITemplateToDocumentData::IID) {
        _AddRef();
        *obj = static_cast<ITemplateToDocumentData*>(this);
        return S_OK;
    }
    return TRvDataToDocWriteProcessData::QueryInterface(iid, obj);
}

void TRvTemplateToDocWrite::CreateCustomData()
{
    TRvDataToDocWriteProcess::CreateCustomData();
    IPtr<IHbInterfaceContainer> c = CustomDataSupports<IHbInterfaceContainer>(FCustomData.get(), true);
    auto* data = new TRvTemplateToDocData;
    // Keeps the new object alive until the container has taken its own reference.
    IPtr<ITemplateToDocumentData> ref(data);
    IPtr<IDocumentsListProcessData> list;
    // Shares the list the base class has already put in the custom data, so the template data and
    // the write process work on the same documents. That is why the base call comes first.
    if (CustomDataSupports<IDocumentsListProcessData>(FCustomData, &list))
        data->SetDocumentData(list);
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<ITemplateToDocumentData*>(data))));
}

// ---------------------------------------------------------------- writers

IPtr<IADStanExpressionDataSource> TRvDataToDocWriterXMLExpr::GetDataSource()
{
    // The old document is released first, because the query below loads the template anew and may
    // throw; a failure then leaves no earlier template behind.
    FXml = nullptr;
    if (!CustomDataSupports<ITemplateXMLDocument>(CustomData(), &FXml))
        throw Exception(QStringLiteral("Źródło danych nie obsługuje interfejsu: IXMLDocument"));
    auto* source = new THbADXmlDocExprDataSource;
    IPtr<IHbXmlDocExprDataSource> hold(source);
    // Passes a bare pointer into the document. FXml must therefore stay set for as long as the
    // source is evaluated.
    source->SetXML(FXml->GetXML());
    source->SetNoFieldAsEmpty(true);
    IPtr<IADStanExpressionDataSource> result;
    Supports<IADStanExpressionDataSource>(static_cast<IInterface*>(hold.get()), &result);
    return result;
}

void TRvDataToDocWriterXMLExpr::UnPrepare()
{
    // The base goes first so that it can finish with the expressions while the XML they read still
    // exists; only then is the document released.
    TRvDataToDocWriterExpression::UnPrepare();
    FXml = nullptr;
}

IPtr<IADStanExpressionDataSource> TRvDataToDocWriterDataSetExpr::GetDataSource()
{
    IPtr<IHbProcessDataDataSet> data;
    if (!CustomDataSupports<IHbProcessDataDataSet>(CustomData(), &data))
        throw Exception(QStringLiteral("Źródło danych nie obsługuje interfejsu: IHbProcessDataDataSet"));
    // Custom data can offer the interface and still hold no data set, which gets a message of its
    // own.
    if (!data->GetDataSet())
        throw Exception(Format(QStringLiteral("Brak referencji do obiektu klasy: %s"), {Variant(QStringLiteral("TDataSet"))}));
    IPtr<IADStanExpressionDataSource> source;
    PrepareADExpressionDataSource(data->GetDataSet(), source);
    return source;
}

// ---------------------------------------------------------------- reader

void TRvDataFromDocReaderDataSet::AssignTo(TPersistent* ADest) const
{
    // Copies the four settings but not FDest, which Prepare looks up for the read at hand.
    if (auto* d = dynamic_cast<TRvDataFromDocReaderDataSet*>(ADest)) {
        d->FDocumentFieldId = FDocumentFieldId;
        d->FDocumentFieldIndex = FDocumentFieldIndex;
        d->FDocumentFieldIndexKind = FDocumentFieldIndexKind;
        d->FFieldName = FFieldName;
        return;
    }
    TRvDataFromDocReader::AssignTo(ADest);
}

QString TRvDataFromDocReaderDataSet::GetDescription() const
{
    QString index = QString::number(FDocumentFieldIndex);
    // The plus sign tells an offset from a direct number: group 12, index 3 and field "X" give
    // "12:3 => X" when direct and "12:+3 => X" as an offset.
    if (FDocumentFieldIndexKind == dfikOffset)
        index.prepend(u'+');
    return Format(QStringLiteral("%d:%s => %s"), {Variant(FDocumentFieldId), Variant(index), Variant(FFieldName)});
}

void TRvDataFromDocReaderDataSet::Prepare()
{
    // Cleared before the check, so a failed Prepare leaves no pointer to an earlier data set. A
    // destination without a data set passes here, and Read then writes nothing.
    FDest = nullptr;
    IPtr<IHbProcessDataDataSet> dest;
    if (!DataDest() || !Supports<IHbProcessDataDataSet>(DataDest().get(), &dest))
        throw Exception(QStringLiteral("Własność DataDest nie obsługuje interfejsu: IHbProcessDataDataSet"));
    FDest = dest->GetDataSet();
}

void TRvDataFromDocReaderDataSet::Read()
{
    try {
        Prepare();
        IPtr<IDocumentsListProcessData> data = CustomData() ? CustomData()->GetDocumentData() : nullptr;
        const IDocumentCurrentField* current = data ? data->GetDocCurrField() : nullptr;
        // The current field is needed to supply the group when the id is 0, or the starting number
        // for an offset. A fixed group with a direct number works without it, and the uses of
        // current below rely on this test.
        if (!current && (FDocumentFieldId == 0 || FDocumentFieldIndexKind == dfikOffset))
            throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentCurrentField."));
        TAbstractDocumentsList* docs = data ? data->GetDocuments() : nullptr;
        const TBufElemList* layout = docs ? docs->GetStructInfo() : nullptr;
        const int group = FDocumentFieldId != 0 ? FDocumentFieldId : current->GetCurrentFieldId();
        int number = FDocumentFieldIndex;
        bool read = true;
        if (FDocumentFieldIndexKind == dfikOffset) {
            number = current->GetCurrentFieldIndex() + FDocumentFieldIndex;
            // An offset past the end of the group is skipped quietly: from number 2 with offset 1
            // the target is 3, and in a group of two nothing is read. A direct number that is not
            // found raises EFieldNotFound instead.
            read = layout && number <= layout->GetGroupCount(group);
        }
        TRvDokDane* doc = data ? RvCurrentDocument(data.get()) : nullptr;
        if (read && doc && FDest) {
            // IndexOfElem turns group and number into the document's field index, where 0 stands
            // for not found. A missing layout gives 0 too and so raises the same exception.
            const int field = layout ? layout->IndexOfElem(group, number) : 0;
            if (field == 0)
                throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"),
                                            {Variant(group), Variant(number)}));
            FDest->FieldByName(FFieldName)->SetText(doc->GetStr(field));
        }
    } catch (...) {
        // UnPrepare runs on failure as well as on success, also when Prepare itself threw, so an
        // override must cope with a half-prepared reader.
        UnPrepare();
        throw;
    }
    UnPrepare();
}

// ---------------------------------------------------------------- registration

void RegisterRvTemplateToDocTypes()
{
    ClassRegistrar<TRvTemplateToDocWrite>()
        .Property<TRvDataToDocWriterColl*>("WriteColl", &TRvTemplateToDocWrite::WriteColl,
                                           &TRvTemplateToDocWrite::SetWriteColl)
        .Property<QString>("DocumentId", &TRvTemplateToDocWrite::DocumentId, &TRvTemplateToDocWrite::SetDocumentId);
    ClassRegistrar<TRvDataToDocWriterXMLExpr>();
    ClassRegistrar<TRvDataToDocWriterDataSetExpr>();
    // This base is abstract, since its Read is pure virtual; the data-set reader registered next
    // is the one that can be created.
    ClassRegistrar<TRvDataFromDocReader>(false);
    using R = TRvDataFromDocReaderDataSet;
    // The defaults repeat the initial values of the fields in the class; change them together.
    ClassRegistrar<R>()
        .Property<int32_t>("DocumentFieldId", &R::DocumentFieldId, &R::SetDocumentFieldId)
        .Default(0)
        .Property<int32_t>("DocumentFieldIndex", &R::DocumentFieldIndex, &R::SetDocumentFieldIndex)
        .Default(0)
        .Property<TRvDocumentFieldIndexKind>("DocumentFieldIndexKind", &R::DocumentFieldIndexKind,
                                             &R::SetDocumentFieldIndexKind)
        .Default(int(dfikDirect))
        .Property<QString>("FieldName", &R::FieldName, &R::SetFieldName);
    RegisterKindClass(RV_KIND_RAILVANTIS, TRvTemplateToDocWrite::StaticClass(), QString());
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvTemplateToDocWrite::StaticClass(),
                          QStringLiteral("DataSet - wpisanie danych do pól dokumentu"));
    RegisterSelectedClass(RV_DATA_TO_DOC_WRITER_ID, TRvDataToDocWriterXMLExpr::StaticClass());
    RegisterSelectedClass(RV_DATA_TO_DOC_WRITER_ID, TRvDataToDocWriterDataSetExpr::StaticClass());
    // The reader list is created here and must exist before a class is added to it. The process
    // and writer lists are merely added to.
    RegisterClassList(RV_DATA_FROM_DOC_READER_ID);
    RegisterSelectedClass(RV_DATA_FROM_DOC_READER_ID, TRvDataFromDocReaderDataSet::StaticClass());
}

void UnregisterRvTemplateToDocTypes()
{
    // Drops the whole reader list with its entry, as it was created here. The process and writer
    // lists are not this code's own, so its classes are taken out one by one, in the reverse order
    // of registration.
    UnregisterClassList(RV_DATA_FROM_DOC_READER_ID);
    UnRegisterSelectedClass(RV_DATA_TO_DOC_WRITER_ID, TRvDataToDocWriterDataSetExpr::StaticClass());
    UnRegisterSelectedClass(RV_DATA_TO_DOC_WRITER_ID, TRvDataToDocWriterXMLExpr::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvTemplateToDocWrite::StaticClass());
    UnregisterKindClass(RV_KIND_RAILVANTIS, TRvTemplateToDocWrite::StaticClass(), false);
}
