#pragma once
// The document view of a domestic note while its full layout is still to
// come: the sections "Przesyłka" and "Pliki załączone", one below the other,
// each in a frame that collapses to its title. It is the document view the
// editor host (TfDocumentEdit) embeds for "ltELPDocCountry"; the full note
// layout replaces it and plugs into the host the same way.
//
// Ownership: a widget owned by the host (through its scroll area). It holds
// its edit view-model; the section forms are its children and let go of
// their view-models before the edit view-model goes.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "framework/HbMVVM.h"
#include <QWidget>

class QGroupBox;
class QMenu;
class TfELPAttachmentsFiles;
class TfELPShipment;

inline const QString SELPCountryViewStoreFileName = QStringLiteral("DocumentView_ELPCountry.ini");
inline const QString SELPCountryViewKind = QStringLiteral("ELPCountry");

class TfELPCountrySectionsView : public QWidget,
                                 public virtual IEditableDocumentView,
                                 public virtual IHbMVVMView<IDocumentEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountrySectionsView(QWidget* AParent = nullptr);
    ~TfELPCountrySectionsView() override;
    // A widget: not counted.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IPtr<IDocumentEditVM> GetViewModel() override { return FViewModel; }
    // The sections get their view-models from it (an IELPDocumentEditVM).
    void SetViewModel(const IPtr<IDocumentEditVM>& AViewModel) override;

    void DataLoaded() override;
    void SectionsCollapse() override;
    void SectionsExpand() override;
    void ViewChanged() override;
    void ViewRestore(const QString& AFileName) override;
    void ViewSave(const QString& AFileName) override;

    QWidget* lcMain = nullptr;  // the layout control: the first child
    QGroupBox* grpShipment = nullptr;
    QGroupBox* grpAttachmentsFiles = nullptr;
    TfELPShipment* Shipment = nullptr;
    TfELPAttachmentsFiles* AttachmentsFiles = nullptr;
    QMenu* pmView = nullptr;

    void SetSectionExpanded(QGroupBox* ASection, bool AExpanded);

private:
    IPtr<IDocumentEditVM> FViewModel;
};

// The window of a domestic workbook: the editor host with this view, the
// system keyboard mode and Polish as the default foreign keyboard, and the
// view's layout file read back.
class TELPCountryEditViewFactory : public TInterfacedObject, public virtual IDocumentWorkBookViewFactory {
    HB_CLASS(TELPCountryEditViewFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) override;
};
