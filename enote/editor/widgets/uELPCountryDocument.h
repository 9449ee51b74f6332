#pragma once
// The domestic note's document view: the section forms in the collapsible
// layout ("3.-5. Relacja"; "Przesyłka, nadawca, odbiorca"; "Towar
// domyślny"; "12.-14. Wagony"; the footer row of statements, payer,
// attached documents and files), with the wagons movable onto a tab of
// their own ("Podział na zakładki", kept in "DocumentView_ELPCountry.ini"
// as "actDivideToPages_Checked"). TELPCountryDocumentViewFactory puts it
// into the editor host for "ltELPDocCountry".
//
// Ownership: the layout form owns its layout control and the section forms
// (Qt children); the host owns the layout form. The form holds the note's
// edit view-model; the section forms drop theirs before it goes.

#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/model/uELPCountryVM.Intf.h"
#include "enote/editor/widgets/uELPDocumentLayoutForm.h"
#include "framework/HbMVVM.h"
#include <QWidget>

class TfELPAttachmentsFiles;
class TfELPCountryAttachments;
class TfELPCountryCommodity;
class TfELPCountryConsignee;
class TfELPCountryConsignor;
class TfELPCountryPayer;
class TfELPCountryStatements;
class TfELPCountryStatementsNotAplicable;
class TfELPCountryStations;
class TfELPCountryWagonsGrid;
class TfELPShipment;

inline const QString SELPCountryDocumentViewFileName = QStringLiteral("DocumentView_ELPCountry.ini");

class TflcDocument : public TELPDocumentLayoutForm, public virtual IHbMVVMView<IELPCountryEditVM> {
    Q_OBJECT
public:
    explicit TflcDocument(QWidget* AParent = nullptr);
    ~TflcDocument() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // Only kept: the sections take theirs from the factory.
    IPtr<IELPCountryEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryEditVM>& AValue) override;
    // The host asks the same view-model as the note's edit view-model.
    IPtr<IDocumentEditVM> GetDocumentViewModel() override;

    TDocumentLayoutGroup *lgrStations = nullptr, *lgrGroup2 = nullptr, *lgrGroup3 = nullptr, *lgrShipment = nullptr,
                         *lgrConsignor = nullptr, *lgrConsignee = nullptr, *lgrCommodity = nullptr, *lgrWagons = nullptr,
                         *lgrFooterGroup = nullptr, *lgrStatements = nullptr, *lgrGroup5 = nullptr, *lgrPayer = nullptr,
                         *lgrStatementNotApplicable = nullptr, *lgrAttachments = nullptr, *lgrAttachmentDocs = nullptr,
                         *lgrAttachmentFiles = nullptr;
    TDocumentLayoutSplitter* lsWagons = nullptr;

    TfELPCountryWagonsGrid* fWagons = nullptr;
    TfELPCountryStatements* fStatements = nullptr;
    TfELPCountryStatementsNotAplicable* fStatementsNotApplicable = nullptr;
    TfELPCountryAttachments* fAttachments = nullptr;
    TfELPAttachmentsFiles* fAttachmentsFiles = nullptr;
    TfELPCountryPayer* fPayer = nullptr;
    TfELPCountryCommodity* fCommodity = nullptr;
    TfELPCountryStations* fStations = nullptr;
    TfELPCountryConsignor* fConsignor = nullptr;
    TfELPCountryConsignee* fConsignee = nullptr;
    TfELPShipment* fShipment = nullptr;

protected:
    // the footer in thirds and the upper row in halves of the actual width
    void LayoutResized() override;

private:
    friend class TELPCountryDocumentViewFactory;
    IPtr<IELPCountryEditVM> FViewModel;
    IPtr<IHbChangedNotified> FWagonsRepaint;
    TObject* FRepaintSource = nullptr;
};

class TELPCountryDocumentViewFactory : public TInterfacedObject, public virtual IDocumentWorkBookViewFactory {
    HB_CLASS(TELPCountryDocumentViewFactory, TInterfacedObject)
public:
    explicit TELPCountryDocumentViewFactory(const IPtr<IQDDocumentEditKeyboardFactory>& AEditKeyboardFactory);
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) override;
    // The layout with its sections over a new note view-model.
    static TflcDocument* CreateLayout(QWidget* AOwner, const IPtr<IQDDocumentEditKeyboard>& AKeyboard);
    IPtr<IQDDocumentEditKeyboardFactory> EditKeyboardFactory() const { return FEditKeyboardFactory; }

private:
    IPtr<IQDDocumentEditKeyboardFactory> FEditKeyboardFactory;
};
