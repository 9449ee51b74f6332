#pragma once
// Query criteria: the fields of one query as the user sees them (title, kind
// of value, formats, default value, text conversion, order and filter
// expressions, searchability, footer aggregates). Notepads and grids keep
// their column definitions in a criteria component; a component may take over
// the criteria of a master component under local field aliases.
//
// Ownership: the component owns its criteria collection and lists; a
// criterion owns its get-text and set-text delegates and its value list. The
// notepad, image list and master component are only referenced (free-notified).

#include "framework/HbClasses.h"
#include "framework/data/HbDBUtils.h"
#include <QStringList>
#include <functional>
#include <memory>

enum THbTypPola { tpString, tpInteger, tpDate, tpDateTime, tpBoolean, tpFloat, tpLongString, tpList, tpGraphic };
enum THbStatisticKind { skNone, skSum, skAvg, skMin, skMax };
using THbStatisticKindFunction = THbStatisticKind;
using THbStatisticKindFunctions = TSet<THbStatisticKind>;
enum THbTitleOrientation { toHorizontal, toVertical };
enum THbDataExportKind { dekDefault, dekDisplayText, dekRawData };
enum THbMasterCopyKind { mckBefore, mckAfter };
enum THbAlignmentDecorator { tadDefault, tadLeftJustify, tadRightJustify, tadCenter };

THbStatisticKindFunctions StatisticKindFunctionsFull();
// The aggregates a kind of value allows.
THbStatisticKindFunctions StatisticFunctionValues(THbTypPola typPola);
QString TypPolaName(THbTypPola typPola);
QString StatisticKindName(THbStatisticKind kind);

class THbDaneKryteriow;
class THbDaneKrytColl;

using THbDaneKrytGetWhereValue = std::function<void(TObject* sender, QString& value)>;
using THbDaneKrytGetOrderValue = std::function<void(TObject* sender, QString& value, bool ascending)>;

struct IHbCriterionValuePreparator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbCriterionValuePreparator)
    virtual void Prepare(TObject* sender, QString& value) = 0;
};

struct IHbDaneKryteriowPrepare : virtual IInterface {
    HB_INTERFACE(IHbDaneKryteriowPrepare, "{B0CBE57E-9ED2-4D55-80C9-1AF5AB11FAC1}")
    virtual void Prepare(THbDaneKryteriow* item) = 0;
};

struct IHbDaneKryteriowPrepareGroup : virtual IHbDaneKryteriowPrepare {
    HB_INTERFACE(IHbDaneKryteriowPrepareGroup, "{5D65F74C-E881-4A4E-8FEE-B661CEA99F8B}")
    virtual void Add(const IPtr<IHbDaneKryteriowPrepare>& item) = 0;
};

using THbDaneKryteriowPrepareAction = std::function<void(THbDaneKryteriow* item)>;

class THbDaneKryteriowPrepareGroup : public TInterfacedObject, public virtual IHbDaneKryteriowPrepareGroup {
    HB_CLASS(THbDaneKryteriowPrepareGroup, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The members in the order added.
    void Prepare(THbDaneKryteriow* item) override;
    void Add(const IPtr<IHbDaneKryteriowPrepare>& item) override { FItems.append(item); }

private:
    QList<IPtr<IHbDaneKryteriowPrepare>> FItems;
};

class THbDaneKryteriowPrepareProc : public TInterfacedObject, public virtual IHbDaneKryteriowPrepare {
    HB_CLASS(THbDaneKryteriowPrepareProc, TInterfacedObject)
public:
    explicit THbDaneKryteriowPrepareProc(THbDaneKryteriowPrepareAction proc = nullptr) : FProc(std::move(proc)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Prepare(THbDaneKryteriow* item) override
    {
        if (FProc) FProc(item);
    }

private:
    THbDaneKryteriowPrepareAction FProc;
};

// ---------------------------------------------------------------- one criterion

class THbDaneKryterium : public THbCollectionItem {
    HB_CLASS(THbDaneKryterium, THbCollectionItem)
public:
    THbDaneKryterium();
    ~THbDaneKryterium() override;

    // The component that owns the collection; nil outside one.
    THbDaneKryteriow* CritData() const;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }
    bool CanSelect() const { return FCanSelect; }
    void SetCanSelect(bool v) { FCanSelect = v; }
    THbDataExportKind DataExportKind() const { return FDataExportKind; }
    void SetDataExportKind(THbDataExportKind v) { FDataExportKind = v; }
    const Variant& DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const Variant& v) { FDefaultValue = v; }
    int32_t DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int32_t v) { FDefaultWidth = v; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& v) { FEditFormat = v; }
    bool ExistInNotepads() const { return FExistInNotepads; }
    // False also hides the field from notepads.
    void SetExistInNotepads(bool v);

    QString FieldGetTextDelegateClassName() const { return FGetText.ClassName(); }
    void SetFieldGetTextDelegateClassName(const QString& v) { FGetText.SetClassName(v); }
    TClass FieldGetTextDelegateClass() const { return FGetText.Class(); }
    void SetFieldGetTextDelegateClass(TClass v) { FGetText.SetClass(v); }
    THbFieldGetTextDelegate* FieldGetTextDelegate() const { return FGetText.Object(); }
    void SetFieldGetTextDelegate(const THbFieldGetTextDelegate* v) { FGetText.SetObject(v); }
    void SetFieldGetTextDelegateRef(THbFieldGetTextDelegate* v) { FGetText.SetRef(v); }
    QString FieldSetTextDelegateClassName() const { return FSetText.ClassName(); }
    void SetFieldSetTextDelegateClassName(const QString& v) { FSetText.SetClassName(v); }
    TClass FieldSetTextDelegateClass() const { return FSetText.Class(); }
    void SetFieldSetTextDelegateClass(TClass v) { FSetText.SetClass(v); }
    THbFieldSetTextDelegate* FieldSetTextDelegate() const { return FSetText.Object(); }
    void SetFieldSetTextDelegate(const THbFieldSetTextDelegate* v) { FSetText.SetObject(v); }
    void SetFieldSetTextDelegateRef(THbFieldSetTextDelegate* v) { FSetText.SetRef(v); }

    const TGUID& IdGuid() const { return FIdGuid; }
    void SetIdGuid(const TGUID& v) { FIdGuid = v; }
    // The GUID as text; setting parses it (EConvertError on bad text).
    QString Id() const;
    void SetId(const QString& v);
    // Legacy numeric identifier: N > 0 gives the GUID whose first group is N.
    void SetIdKryterium(int32_t v);
    TComponent* ImageList() const { return FImageList; }
    void SetImageList(TComponent* v);
    const QString& Maska() const { return FMaska; }
    void SetMaska(const QString& v) { FMaska = v; }
    const QString& NazwaKlucza() const { return FNazwaKlucza; }
    void SetNazwaKlucza(const QString& v) { FNazwaKlucza = v; }
    const QString& NazwaKryterium() const { return FNazwaKryterium; }
    void SetNazwaKryterium(const QString& v) { FNazwaKryterium = v; }
    const QString& NazwaNrZapisu() const { return FNazwaNrZapisu; }
    void SetNazwaNrZapisu(const QString& v) { FNazwaNrZapisu = v; }
    const QString& NazwaPola() const { return FNazwaPola; }
    void SetNazwaPola(const QString& v) { FNazwaPola = v; }
    const QString& NazwaTabeliSkoj() const { return FNazwaTabeliSkoj; }
    void SetNazwaTabeliSkoj(const QString& v) { FNazwaTabeliSkoj = v; }
    TComponent* Notatnik() const { return FNotatnik; }
    // None also clears PoleZrodla.
    void SetNotatnik(TComponent* v);
    // Reads as NazwaPola when blank; the field name itself clears it.
    QString OrderField() const;
    void SetOrderField(const QString& v);
    bool OrderFieldStored() const { return !FOrderField.trimmed().isEmpty(); }
    const QString& PoleZrodla() const { return FPoleZrodla; }
    void SetPoleZrodla(const QString& v) { FPoleZrodla = v; }
    bool Required() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }
    bool SelectOnly() const { return FSelectOnly; }
    void SetSelectOnly(bool v) { FSelectOnly = v; }
    bool ShowDefault() const { return FShowDefault; }
    void SetShowDefault(bool v) { FShowDefault = v; }
    bool ShowInCritList() const { return FShowInCritList; }
    void SetShowInCritList(bool v) { FShowInCritList = v; }
    bool ShowInDetails() const { return FShowInDetails; }
    void SetShowInDetails(bool v) { FShowInDetails = v; }
    bool ShowInNotepads() const { return FShowInNotepads; }
    // True only while ExistInNotepads.
    void SetShowInNotepads(bool v);
    THbStatisticKindFunctions StatisticFunctions() const { return FStatisticFunctions; }
    // Raises "Nie można udostępnić funkcji %s dla pola: %s typu: %s" for an
    // aggregate the kind of value does not allow (the set unchanged).
    void SetStatisticFunctions(THbStatisticKindFunctions v);
    THbAlignmentDecorator TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(THbAlignmentDecorator v) { FTitleAlignment = v; }
    // Reads as NazwaKryterium when blank.
    QString TitleCaption() const { return FTitleCaption.trimmed().isEmpty() ? FNazwaKryterium : FTitleCaption; }
    void SetTitleCaption(const QString& v) { FTitleCaption = v; }
    bool TitleCaptionStored() const { return TitleCaption() != FNazwaKryterium; }
    // Every word with a capital first letter.
    void SetTitleCaptionFirstUpper(const QString& v);
    THbTitleOrientation TitleOrientation() const { return FTitleOrientation; }
    void SetTitleOrientation(THbTitleOrientation v) { FTitleOrientation = v; }
    THbTypPola TypPola() const { return FTypPola; }
    // A new kind sets the kind's aggregates, alignment and formats.
    void SetTypPola(THbTypPola v);
    // Texts of a tpList value by ordinal.
    const QStringList& ValueList() const { return FValueList; }
    void SetValueList(const QStringList& v) { FValueList = v; }
    // The list as stored: lines joined by line feeds.
    QString ValueListText() const { return FValueList.join(u'\n'); }
    void SetValueListText(const QString& v);
    bool HasValueList() const { return !FValueList.isEmpty(); }
    bool VisibleInGrid() const { return FNazwaTabeliSkoj.isEmpty() && FCanSelect; }
    const QString& WhereField() const { return FWhereField; }
    void SetWhereField(const QString& v) { FWhereField = v; }
    bool Foreign() const { return FForeign; }
    void SetForeign(bool v) { FForeign = v; }
    bool Ignorowane() const;

    THbDaneKrytGetOrderValue OnGetOrderValue;
    THbDaneKrytGetWhereValue OnGetWhereValue;
    TField::TFieldGetTextEvent OnGetText;
    TField::TFieldSetTextEvent OnSetText;
    IPtr<IHbDataItemObjectPreparator> ObjectPreparator;
    IPtr<IHbCriterionValuePreparator> WhereValuePreparator;

    // The handlers installed into fields.
    void FieldGetTextSupport(TField* sender, QString& text, bool displayText);
    void FieldSetTextSupport(TField* sender, const QString& text);
    // Field events calling the two handlers above. A field may outlive its
    // criterion (the component freed, criteria deleted or copied again from a
    // master, the field renamed): the events then give the field's own text.
    TField::TFieldGetTextEvent GetTextEvent() const;
    TField::TFieldSetTextEvent SetTextEvent() const;
    bool HasGetTextSupport() const { return FGetText.Object() || FTypPola == tpList || bool(OnGetText); }
    bool HasSetTextSupport() const { return FSetText.Object() || bool(OnSetText); }
    void PrepareObject(TObject* object);
    void PrepareOrderValue(QString& value, bool ascending);
    void PrepareWhereValue(QString& value);
    int SetIndexRelativeToField(const QString& fieldName, int offset);
    void SetPrefixes(const QString& namePrefix, const QString& titlePrefix, const QString& nameSeparator,
                     const QString& titleSeparator);

    void Notification(TComponent* component, TOperation operation) override;
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool OwnerLoading() const;
    TAlignment FAlignment = taLeftJustify;
    bool FCanSelect = true;
    THbDataExportKind FDataExportKind = dekDefault;
    Variant FDefaultValue;
    int32_t FDefaultWidth = 0;
    QString FDescription, FDisplayFormat, FEditFormat, FMaska, FNazwaKlucza, FNazwaKryterium, FNazwaNrZapisu;
    QString FNazwaPola, FNazwaTabeliSkoj, FOrderField, FPoleZrodla, FTitleCaption, FWhereField;
    bool FExistInNotepads = false;
    THbSelectablePart<THbFieldGetTextDelegate> FGetText;
    THbSelectablePart<THbFieldSetTextDelegate> FSetText;
    TGUID FIdGuid;
    TComponent* FImageList = nullptr;
    TComponent* FNotatnik = nullptr;
    bool FRequired = false, FSelectOnly = false, FShowDefault = true, FShowInCritList = true, FShowInDetails = true,
         FShowInNotepads = true, FForeign = false;
    THbStatisticKindFunctions FStatisticFunctions = {skMin, skMax};
    THbAlignmentDecorator FTitleAlignment = tadDefault;
    THbTitleOrientation FTitleOrientation = toHorizontal;
    THbTypPola FTypPola = tpString;
    QStringList FValueList;
    // Shared with the field events, which hold it weakly; cleared when the criterion goes.
    std::shared_ptr<THbDaneKryterium*> FSelf;
};

class THbDaneKrytColl : public TCollection {
    HB_CLASS(THbDaneKrytColl, TCollection)
public:
    explicit THbDaneKrytColl(TClass itemClass = THbDaneKryterium::StaticClass(), THbDaneKryteriow* owner = nullptr);
    TPersistent* GetOwner() const override;
    THbDaneKryteriow* Owner() const { return FOwner; }

    THbDaneKryterium* Items(int index) const { return static_cast<THbDaneKryterium*>(GetItem(index)); }
    THbDaneKryterium* Add() { return static_cast<THbDaneKryterium*>(TCollection::Add()); }
    // NazwaPola, NazwaKryterium, Id (GUID text) and TypPola in this order;
    // the item goes again when a step fails.
    THbDaneKryterium* Add(const QString& fieldName, const QString& name, const QString& guid, THbTypPola typPola);
    // Copies the criteria of a master whose GUID is not here (foreign).
    void CopyValues(const THbDaneKrytColl* from, THbMasterCopyKind kind);
    void DeleteForeign();
    // Case-insensitive; the last of equal names wins; nil when none.
    THbDaneKryterium* FindByFieldName(const QString& name) const;
    THbDaneKryterium* FindById(const TGUID& id) const;
    // Exact comparison of NazwaKryterium, from the last.
    THbDaneKryterium* FindByKrytName(const QString& name) const;
    void ShowDefaultClear();
    void ShowDefaultSetByFieldName(const QString& fieldName, bool value);
    void ShowDefaultSetByFieldNames(const QStringList& fieldNames, bool value);
    // Names present and identifiers unique (here and in the masters).
    void TestCrits() const;
    // Foreign criteria are not stored: preparing copies them from the master again.
    bool IsItemStored(const TCollectionItem* item) const override;

private:
    THbDaneKryteriow* FOwner;
};

class THbDaneKryteriow : public TComponent {
    HB_CLASS(THbDaneKryteriow, TComponent)
public:
    explicit THbDaneKryteriow(TComponent* owner = nullptr);
    ~THbDaneKryteriow() override;

    int32_t IdOkna() const { return FIdOkna; }
    void SetIdOkna(int32_t v) { FIdOkna = v; }
    THbDaneKrytColl* ListaKryteriow() const { return FListaKryteriow; }
    void SetListaKryteriow(const THbDaneKrytColl* v) { FListaKryteriow->Assign(v); }
    // Lines "name=alias".
    const QStringList& KryteriaAliasyPol() const { return FKryteriaAliasyPol; }
    void SetKryteriaAliasyPol(const QStringList& v) { FKryteriaAliasyPol = v; }
    const QStringList& KryteriaIgnorowane() const { return FKryteriaIgnorowane; }
    void SetKryteriaIgnorowane(const QStringList& v) { FKryteriaIgnorowane = v; }
    // The two lists as stored: lines joined by line feeds.
    QString KryteriaAliasyPolText() const { return FKryteriaAliasyPol.join(u'\n'); }
    void SetKryteriaAliasyPolText(const QString& v);
    QString KryteriaIgnorowaneText() const { return FKryteriaIgnorowane.join(u'\n'); }
    void SetKryteriaIgnorowaneText(const QString& v);
    THbMasterCopyKind MasterCopyKind() const { return FMasterCopyKind; }
    void SetMasterCopyKind(THbMasterCopyKind v) { FMasterCopyKind = v; }
    THbDaneKryteriow* MasterData() const { return FMasterData; }
    void SetMasterData(THbDaneKryteriow* v);
    // The master as stored: its name ("Owner.Name" under another owner). A
    // name not found among the owner's components is looked up again on Loaded.
    QString MasterDataName() const;
    void SetMasterDataName(const QString& v);
    const QString& NazwaTabeli() const { return FNazwaTabeli; }
    void SetNazwaTabeli(const QString& v) { FNazwaTabeli = v; }
    bool Prepared() const { return FPrepared; }
    void SetPrepared(bool v);
    int32_t ZakresIdOd() const { return FZakresIdOd; }
    void SetZakresIdOd(int32_t v) { FZakresIdOd = v; }
    int32_t ZakresIdDo() const { return FZakresIdDo; }
    void SetZakresIdDo(int32_t v) { FZakresIdDo = v; }
    TComponent* Kryteria() const { return FKryteria; }
    void SetKryteria(TComponent* v);
    const IPtr<IHbDaneKryteriowPrepare>& Preparator() const { return FPreparator; }
    void SetPreparator(const IPtr<IHbDaneKryteriowPrepare>& v) { FPreparator = v; }

    // After the stored state was read: prepares when Prepared.
    void Loaded();

    THbDaneKryterium* FindByFieldName(const QString& name) const { return FListaKryteriow->FindByFieldName(name); }
    bool FindByFieldName(const QString& name, THbDaneKryterium*& crit) const;
    THbDaneKryterium* FindById(const TGUID& id) const { return FListaKryteriow->FindById(id); }
    THbDaneKryterium* FindByKrytName(const QString& name) const { return FListaKryteriow->FindByKrytName(name); }
    int FindFirstForCrits() const;
    int FindFirstSelected() const;
    bool IndexOfByFieldName(const QString& fieldName, int& index) const;
    int KryteriaIlosc() const;
    bool KryteriumIgnorowane(const QString& nazwaPola) const;
    QString KryteriaAliasPola(const QString& nazwaPola) const;
    // Names of the criteria for a list (objects: the criteria, when asked).
    void GetKryteriaList(QStringList& list, QList<THbDaneKryterium*>* objects, bool doSort, bool pominIgnorowane,
                         bool nazwyKomponentow) const;
    void CritsSetShowDefault(const QStringList& fieldNames, bool value);
    void DeleteCrits(const QStringList& fieldNames, bool fieldNamesSkip);
    void DeleteCrits(const std::function<bool(THbDaneKryterium*)>& predicate, bool negation);
    void OrderCrits(const QStringList& fieldNames, int index);
    void ChangeFieldName(const QString& oldFieldName, const QString& newFieldName);
    void SetDataSetFieldsDefaultValues(TDataSet* dataSet);
    void SetDataSetFieldsProperties(TDataSet* dataSet, bool clearGetText, bool clearSetText);
    void PreparatorAdd(const IPtr<IHbDaneKryteriowPrepare>& preparator);
    void PreparatorAdd(THbDaneKryteriowPrepareAction proc);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Prepare();
    IPtr<IHbDaneKryteriowPrepare> FPreparator;
    bool FPrepared = true;
    int32_t FIdOkna = 0;
    TComponent* FKryteria = nullptr;
    QStringList FKryteriaAliasyPol;
    QStringList FKryteriaIgnorowane;
    THbDaneKrytColl* FListaKryteriow;
    THbMasterCopyKind FMasterCopyKind = mckAfter;
    THbDaneKryteriow* FMasterData = nullptr;
    QString FMasterDataPending;  // a stored master name not resolved yet
    QString FNazwaTabeli;
    int32_t FZakresIdOd = 0, FZakresIdDo = 0;
};

void RegisterHbDaneKrytTypes();
