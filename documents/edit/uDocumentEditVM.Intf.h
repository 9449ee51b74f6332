#pragma once
// The view-models of the document editors and the processes their commands
// run: the section that has the focus, the list sections shown in grids,
// the edited document, copy, paste and copy-down.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbMVVM.h"
#include <QStringList>

class TComponent;
class TDataSet;

struct IDocumentEditCurrentSection : virtual IHbStateValue<IPtr<IDocumentSectionEditVM>> {
    HB_INTERFACE(IDocumentEditCurrentSection, "{6864B02D-454A-446B-8251-85113B63E0B9}")
};

struct IDocumentCopyItemsDownProcess;

struct IDocumentDataSetEditVM : virtual IInterface {
    HB_INTERFACE(IDocumentDataSetEditVM, "{AF923F8A-2DD4-46BB-B984-0FBFC918487B}")
    // Copies the named properties of row ARow to every row after it.
    virtual void CopyItemsDown(const QStringList& AFieldNames, int ARow) = 0;
    virtual IPtr<IDocumentCopyItemsDownProcess> CopyItemsDownProcess() = 0;
    virtual int Count() = 0;
    // A new data set over the rows: AOwner frees it, or the view-model
    // when AOwner is nullptr.
    virtual TDataSet* CreateDataSet(TComponent* AOwner) = 0;
    virtual void PostData() = 0;
    virtual IPtr<IDocumentSectionEditVM> Section() = 0;
    virtual void UpdateBegin() = 0;
    virtual void UpdateEnd() = 0;
};

struct IDocumentEditVM : virtual IInterface {
    HB_INTERFACE(IDocumentEditVM, "{786EAA8C-6456-44CC-9096-BB80EBBE27C4}")
    virtual void BeginUpdate() = 0;
    virtual void ClearIndividualData() = 0;
    // A new data object the caller owns.
    virtual TDocumentEditData* CreateNewData(bool AUseDefault) = 0;
    virtual IPtr<IDocumentWorkbookVM> CreateWorkbook() = 0;
    virtual IPtr<IDocumentSectionEditVM> CurrentSection() = 0;
    virtual QString DocumentId() = 0;
    virtual TDocumentEditData* EditDataObject() = 0;
    virtual void EndUpdate() = 0;
    virtual void PostData() = 0;
};

struct IDocumentEditDataFactory : virtual IInterface {
    HB_INTERFACE(IDocumentEditDataFactory, "{8FEF3E40-1D19-45F6-B929-23823EDB88DC}")
    virtual QString DocumentId() = 0;
    // A new data object of the type the caller owns, with the type's saved
    // default data when ALoadDefaultData.
    virtual TDocumentEditData* Produce(bool ALoadDefaultData) = 0;
};

struct IDocumentDataCopyProcess : virtual IHbAsceticDataProcess<IPtr<IDocumentEditVM>> {
    HB_INTERFACE(IDocumentDataCopyProcess, "{C9E124E2-C774-4B35-AB67-BE3CC6011B23}")
};

struct IDocumentDataPasteProcess : virtual IInterface {
    HB_INTERFACE(IDocumentDataPasteProcess, "{43213082-CD54-48FE-BC8D-EC93BB7661C3}")
    virtual bool Execute(const IPtr<IDocumentEditVM>& AViewModel) = 0;
};

struct IDocumentCopyItemsDownProcess : virtual IInterface {
    HB_INTERFACE(IDocumentCopyItemsDownProcess, "{0A862D64-0003-41E0-9E9F-9C928024AE2F}")
    virtual bool Execute(const IPtr<IDocumentDataSetEditVM>& AViewModel, const QStringList& AFieldNames, int ARow) = 0;
};

// One identifier for every structure class: each instance mixes the
// structure's class into it, so two instances never answer for each other.
template <class T>
struct IStructViewModel : virtual IHbMVVM_ViewModel<T> {
    static inline const TGUID IID = HbGenericIntf::GuidFor<T>("{B5024625-EF7A-459F-885C-BD4D5CB20B99}");
    static constexpr const char* InterfaceName = "IStructViewModel";
    virtual IPtr<IDocumentSectionEditVM> Section() = 0;
};
