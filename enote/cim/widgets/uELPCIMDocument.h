#pragma once
// The CIM note's document view: its section forms in the collapsible
// layout, in green frames on a pale green field ("Przesyłka CIM, Relacja";
// "Przesyłka, nadawca, odbiorca"; "Drogi przewozu"; "Towar domyślny";
// "18./21.-25. Wagony"; the footer row of statements, paying, guarantees,
// additional data, acceptance, attached documents and files), with the
// wagons movable onto a tab of their own ("Podział na zakładki", kept in
// "DocumentView_ELPCIM.ini"). TELPCIMDocumentViewFactory puts it into the
// editor host for "ltELPDocCIM"; RegisterELPCIMDocumentWindows registers it.
//
// Ownership: the layout form owns its layout control and the section forms
// (Qt children); the host owns the layout form, the main window the host.
// The form holds the note's edit view-model; the section forms drop theirs
// in the form's destructor, before it goes.

#include "enote/cim/vm/uELPCIMVM.Intf.h"
#include "enote/editor/widgets/uELPDocumentLayoutForm.h"

class TfELPAttachmentsFiles;
class TfELPCIMAdditionalData;
class TfELPCIMCommodity;
class TfELPCIMConsignee;
class TfELPCIMConsignor;
class TfELPCIMFinancialGuarantees;
class TfELPCIMPaying;
class TfELPCIMRouteSections;
class TfELPCIMShipmentInfo;
class TfELPCIMShipmentKind;
class TfELPCIMWagonsGrid;
class TfELPForeignAttachments;
class TfELPForeignStatements;
class TfELPForeignStations;
class TfELPForeignStatementsNotAplicable;
class TfELPShipment;

inline const QString SELPCIMDocumentViewFileName = QStringLiteral("DocumentView_ELPCIM.ini");
inline const QString SELPCIMWagonsCaption = QStringLiteral("18./21.-25. Wagony");
// The frame and grid-line colour of the CIM view and its groups' field.
inline constexpr unsigned SELPCIMBordersColor = 0x008000;
inline constexpr unsigned SELPCIMGroupColor = 0xF4FAF6;

class TflcDocumentELPCIM : public TELPDocumentLayoutForm, public virtual IHbMVVMView<IELPCIMEditVM> {
    Q_OBJECT
public:
    explicit TflcDocumentELPCIM(QWidget* AParent = nullptr);
    ~TflcDocumentELPCIM() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // Only kept: the sections take theirs from the factory.
    IPtr<IELPCIMEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCIMEditVM>& AValue) override;
    IPtr<IDocumentEditVM> GetDocumentViewModel() override;

    TDocumentLayoutGroup *lgrGroup1 = nullptr, *lgrShipmentKind = nullptr, *lgrStations = nullptr,
                         *lgrGroup2 = nullptr, *lgrGroup3 = nullptr, *lgrShipment = nullptr, *lgrConsignor = nullptr,
                         *lgrConsignee = nullptr, *lgrRouteSections = nullptr, *lgrCommodity = nullptr,
                         *lgrWagons = nullptr, *lgrFooterGroup = nullptr, *lgrGroup4 = nullptr,
                         *lgrStatements = nullptr, *lgrStatementNotApplicable = nullptr, *lgrGroup5 = nullptr,
                         *lgrPaying = nullptr, *lgrFinancialGuarantees = nullptr, *lgrAdditionalData = nullptr,
                         *lgrAttachments = nullptr, *lgrShipmentInfo = nullptr, *lgrAttachmentDocs = nullptr,
                         *lgrAttachmentFiles = nullptr;
    TDocumentLayoutSplitter* lsWagons = nullptr;

    TfELPCIMWagonsGrid* fWagons = nullptr;
    TfELPForeignStatements* fStatements = nullptr;
    TfELPForeignStatementsNotAplicable* fStatementsNotApplicable = nullptr;
    TfELPForeignAttachments* fAttachments = nullptr;
    TfELPAttachmentsFiles* fAttachmentsFiles = nullptr;
    TfELPCIMRouteSections* fRouteSections = nullptr;
    TfELPCIMPaying* fPaying = nullptr;
    TfELPCIMCommodity* fCommodity = nullptr;
    TfELPForeignStations* fStations = nullptr;
    TfELPCIMConsignor* fConsignor = nullptr;
    TfELPCIMConsignee* fConsignee = nullptr;
    TfELPCIMShipmentKind* fShipmentKind = nullptr;
    TfELPShipment* fShipment = nullptr;
    TfELPCIMAdditionalData* fAdditionalData = nullptr;
    TfELPCIMFinancialGuarantees* fFinancialGuarantees = nullptr;
    TfELPCIMShipmentInfo* fShipmentInfo = nullptr;

protected:
    // the statements and paying columns in thirds, the upper row's left
    // column in a half of the actual width
    void LayoutResized() override;

private:
    friend class TELPCIMDocumentViewFactory;
    IPtr<IELPCIMEditVM> FViewModel;
    IPtr<IHbChangedNotified> FWagonsRepaint;
    TObject* FRepaintSource = nullptr;
};

class TELPCIMDocumentViewFactory : public TInterfacedObject, public virtual IDocumentWorkBookViewFactory {
    HB_CLASS(TELPCIMDocumentViewFactory, TInterfacedObject)
public:
    explicit TELPCIMDocumentViewFactory(const IPtr<IQDDocumentEditKeyboardFactory>& AEditKeyboardFactory);
    HB_INTERFACED_OBJECT_METHODS
    // A new host with a new layout over a new note view-model, German as the
    // foreign keyboard, switched per field.
    IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) override;
    // The layout with its sixteen sections over a new note view-model.
    static TflcDocumentELPCIM* CreateLayout(QWidget* AOwner, const IPtr<IQDDocumentEditKeyboard>& AKeyboard);
    IPtr<IQDDocumentEditKeyboardFactory> EditKeyboardFactory() const { return FEditKeyboardFactory; }

private:
    IPtr<IQDDocumentEditKeyboardFactory> FEditKeyboardFactory;
};

// The CIM note's editor window in the window repository under
// "ltELPDocCIM". Once, from the program's root, after the document edit
// services (which make the repository).
void RegisterELPCIMDocumentWindows();
