/*
 * Builds the section forms of the international consignment note, from the consignor to the
 * paying. The constructors create the controls and name the property paths they are bound to,
 * while no data is there yet. SetViewModel later attaches the view-model's data and section, or
 * detaches them on null, and supplies the combos' lists. The stations and the paying also listen
 * to their data so that dependent controls keep in step, and stop listening before that data goes.
 * A choice from a pick-list runs through a handler that passes the chosen row on to the view-model
 * or the data.
 */
#include "enote/cim/widgets/uELPCIMUI.Sections.h"

#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/cim/uELPCIM.Model.h"
#include "framework/HbExcept.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbDateTimeEdit.h"
#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/binding/HbBind.NotepadEdit.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/cxLookupComboBox.h"
#include "framework/ui/grid/DBGridEh.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "framework/ui/notepad/HbNotepadIntf.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The countries' list of a view-model; none while the carrier's dictionary
// is not downloaded yet (the combo then stays without its list).
template <class VM>
TDataSet* CountriesOf(VM* AViewModel)
{
    // A failure to fetch the list must not keep the section from opening. The callers hand the
    // result straight to LookupSet, which gets the same nullptr when a form is detached.
    try {
        return AViewModel->Countries();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The combos store the country's "Kod"; the drop-down shows "Nazwa" beside it.
const QString SCountryKey = QStringLiteral("Kod");
const QString SCountryList = QStringLiteral("Kod;Nazwa");
// In this Delphi-style mask mm is the month, so minutes are written nn: seven minutes past two in
// the afternoon ends in 14:07.
const QString SDateTimeFormat = QStringLiteral("yyyy-mm-dd hh:nn");

// Keeps the key, the listed fields and the size the same for the countries of the consignor, the
// consignee and both stations, so a change here reaches these four combos.
TcxCustomLookupComboBox* CountryCombo(TfELPBoundSectionForm* AForm, int ARow, int ACol, const char* AName,
                                      const QString& ALabel, const QString& APath)
{
    return AForm->AddLookupCombo(ARow, ACol, AName, ALabel, APath, SCountryKey, SCountryList, 36, false);
}

} // namespace

// ================================================================ consignor

TfELPCIMConsignor::TfELPCIMConsignor(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMConsignor", SELPCIMConsignorCaption, "pConsignor", AParent)
{
    SetEntry(true);
    // The sample is an empty consignor that stands in while the edits are set up. It dies with the
    // constructor, so nothing may keep the pointer; the real data comes with AttachData.
    auto sample = std::make_unique<TELPCIMConsignor>();
    TObject* s = sample.get();
    cbbAdministration = CountryCombo(this, 0, 0, "cbbAdministration", QStringLiteral("Kod kraju:"), QStringLiteral("CountryCode"));
    leIdentifier = AddEdit(0, 1, "leIdentifier", QStringLiteral("Regon nadawcy:"), QStringLiteral("Identifier"), s);
    leOrganizationalUnit = AddEdit(0, 2, "leOrganizationalUnit", QStringLiteral("Filia:"), QStringLiteral("OrganizationalUnit"), s);
    leName = AddEdit(1, 0, "leName", QStringLiteral("Nazwa:"), QStringLiteral("Name"), s, 3);
    leStreet = AddEdit(2, 0, "leStreet", QStringLiteral("Ulica:"), QStringLiteral("AddressStreet"), s, 3);
    leCity = AddEdit(3, 0, "leCity", QStringLiteral("Miasto:"), QStringLiteral("AddressCity"), s, 2);
    lePostalCode = AddEdit(3, 2, "lePostalCode", QStringLiteral("Kod pocztowy:"), QStringLiteral("AddressPostalCode"), s);
    leEmail = AddEdit(4, 0, "leEmail", QStringLiteral("E-mail:"), QStringLiteral("ContactEmail"), s, 2);
    leVatMwst = AddEdit(4, 2, "leVatMwst", QStringLiteral("VAT/MWSt nr:"), QStringLiteral("VatMwst"), s);
    leCode = AddEdit(5, 0, "leCode", QStringLiteral("Kod nadawcy:"), QStringLiteral("Code"), s);
    lePayerCode = AddEdit(5, 1, "lePayerCode", QStringLiteral("Kod płatnika należności franko:"), QStringLiteral("PayerCode"), s, 2);
    leInformation = AddEdit(6, 0, "leInformation", QStringLiteral("Informacje dodatkowe:"), QStringLiteral("Information"), s, 3);
    Grid()->setColumnStretch(1, 1);
    Grid()->setColumnStretch(3, 1);
}

// The bindings are undone in the destructor's body, while FViewModel is still held; members are
// released after it.
TfELPCIMConsignor::~TfELPCIMConsignor() { DetachData(); }

HRESULT TfELPCIMConsignor::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMConsignorEditVM>>(this, iid, obj);
}

QWidget* TfELPCIMConsignor::PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator)
{
    // The eleven text edits share the Polish layout. The country combo is left out, as its value
    // is picked from a list.
    PrepareKeyboardGroups(APreparator, {{{leIdentifier, leOrganizationalUnit, leName, leStreet, leCity,
                                          lePostalCode, leEmail, leVatMwst, leCode, lePayerCode, leInformation},
                                         kbPolish}});
    return this;
}

void TfELPCIMConsignor::SetViewModel(const IPtr<IELPCIMConsignorEditVM>& AValue)
{
    // Setting the same view-model again does nothing, so the bindings are not rebuilt under a user
    // who is typing.
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        DetachData();
        // The list came from the view-model, so the combo has to give it up when the form is left
        // without one.
        LookupSet(cbbAdministration, nullptr);
        return;
    }
    // The countries are asked for with each new view-model, since an earlier attempt may have
    // ended without a list.
    LookupSet(cbbAdministration, CountriesOf(FViewModel.get()));
    AttachData(FViewModel->GetData(), FViewModel->Section());
}

// ================================================================ consignee

TfELPCIMConsignee::TfELPCIMConsignee(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMConsignee", SELPCIMConsigneeCaption, "pnlOdbiorca", AParent)
{
    SetEntry(true);
    // The consignee has its own sample type because this form binds properties that the
    // consignor's does not, among them NIP, ContactPhone and ContactFax.
    auto sample = std::make_unique<TELPCIMConsignee>();
    TObject* s = sample.get();
    cbbAdministration = CountryCombo(this, 0, 0, "cbbAdministration", QStringLiteral("Kraj:"), QStringLiteral("CountryCode"));
    leIdentifier = AddEdit(0, 1, "leIdentifier", QStringLiteral("Regon:"), QStringLiteral("Identifier"), s);
    leNIP = AddEdit(0, 2, "leNIP", QStringLiteral("NIP:"), QStringLiteral("NIP"), s);
    leVatMwst = AddEdit(1, 0, "leVatMwst", QStringLiteral("VAT/MWSt nr:"), QStringLiteral("VatMwst"), s);
    leName = AddEdit(2, 0, "leName", QStringLiteral("Nazwa:"), QStringLiteral("Name"), s, 3);
    leStreet = AddEdit(3, 0, "leStreet", QStringLiteral("Ulica:"), QStringLiteral("AddressStreet"), s, 3);
    leCity = AddEdit(4, 0, "leCity", QStringLiteral("Miasto:"), QStringLiteral("AddressCity"), s, 2);
    lePostalCode = AddEdit(4, 2, "lePostalCode", QStringLiteral("Kod pocztowy:"), QStringLiteral("AddressPostalCode"), s);
    leEmail = AddEdit(5, 0, "leEmail", QStringLiteral("E-mail:"), QStringLiteral("ContactEmail"), s);
    lePhone = AddEdit(5, 1, "lePhone", QStringLiteral("Telefon:"), QStringLiteral("ContactPhone"), s);
    leFax = AddEdit(5, 2, "leFax", QStringLiteral("FAX:"), QStringLiteral("ContactFax"), s);
    leCode = AddEdit(6, 0, "leCode", QStringLiteral("Kod odbiorcy:"), QStringLiteral("Code"), s);
    lePayerCode = AddEdit(6, 1, "lePayerCode", QStringLiteral("Kod płatnika należności unfranko:"), QStringLiteral("PayerCode"), s, 2);
    leInformation = AddEdit(7, 0, "leInformation", QStringLiteral("Informacje dodatkowe:"), QStringLiteral("Information"), s, 3);
    Grid()->setColumnStretch(1, 1);
    Grid()->setColumnStretch(3, 1);
}

TfELPCIMConsignee::~TfELPCIMConsignee() { DetachData(); }

HRESULT TfELPCIMConsignee::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMConsigneeEditVM>>(this, iid, obj);
}

QWidget* TfELPCIMConsignee::PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator)
{
    // The consignee's texts are typed with the German layout, unlike the consignor's. Regon, NIP,
    // telephone and fax are in no group, so this call leaves their keyboards alone.
    PrepareKeyboardGroups(APreparator, {{{leName, leStreet, leCity, lePostalCode, leEmail, leInformation, leVatMwst,
                                          leCode, lePayerCode},
                                         kbGerman}});
    return this;
}

void TfELPCIMConsignee::SetViewModel(const IPtr<IELPCIMConsigneeEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    // On null the data is detached and the combo loses its list; the early return keeps the lines
    // below from using an empty FViewModel.
    if (!FViewModel) {
        DetachData();
        LookupSet(cbbAdministration, nullptr);
        return;
    }
    LookupSet(cbbAdministration, CountriesOf(FViewModel.get()));
    AttachData(FViewModel->GetData(), FViewModel->Section());
}

// ================================================================ kind of shipment

TfELPCIMShipmentKind::TfELPCIMShipmentKind(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMShipmentKind", SELPCIMShipmentKindCaption, "pShipmentKind", AParent)
{
    // The two radio buttons are bound to two separate properties, KindCIM and KindCUV, so the data
    // object has to keep the pair consistent when one of them is set.
    rbCIM = AddRadio(0, 0, "rbCIM", QStringLiteral("CIM"), QStringLiteral("KindCIM"));
    rbCUV = AddRadio(1, 0, "rbCUV", QStringLiteral("CUV"), QStringLiteral("KindCUV"));
    chkExtraOridnary = AddCheck(2, 0, "chkExtraOridnary", QStringLiteral("Przesyłka\nnadzwyczajna"),
                                QStringLiteral("ExtraOrdinaryShipment"));
    // The caption passed to AddCheck has a line break; the check box itself is given the same
    // words on one line.
    chkExtraOridnary->setText(QStringLiteral("Przesyłka nadzwyczajna"));
    // Rows 0 to 2 hold the controls, so the empty row 3 takes the spare height and keeps them
    // together at the top.
    Grid()->setRowStretch(3, 1);
}

TfELPCIMShipmentKind::~TfELPCIMShipmentKind() { DetachData(); }

HRESULT TfELPCIMShipmentKind::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMShipmentKindEditVM>>(this, iid, obj);
}

void TfELPCIMShipmentKind::SetViewModel(const IPtr<IELPCIMShipmentKindEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        DetachData();
        return;
    }
    // This form has no lists to fill, so attaching the data and the section is the whole work.
    AttachData(FViewModel->GetData(), FViewModel->Section());
}

// ================================================================ shipment information

TfELPCIMShipmentInfo::TfELPCIMShipmentInfo(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMShipmentInfo", SELPCIMShipmentInfoCaption, "pControls", AParent)
{
    // As in the forms above, the sample serves the setting up of the edits and is gone when the
    // constructor returns.
    auto sample = std::make_unique<TELPCIMShipment>();
    TObject* s = sample.get();
    leConsignorReference = AddEdit(0, 0, "leConsignorReference", QStringLiteral("8. Powołanie się nadawcy:"),
                                   QStringLiteral("ConsignorReference"), s, 2);
    lePlaceOfIssue = AddEdit(1, 0, "lePlaceOfIssue", QStringLiteral("16. Miejsce wystawienia:"), QStringLiteral("PlaceOfIssue"), s);
    deDateOfIssue = AddDateEdit(1, 1, "deDateOfIssue", QStringLiteral("data wystawienia:"), QStringLiteral("DateOfIssue"));
    // The taking over of the goods is recorded with its time, so this edit gets the date and time
    // mask; the date of issue passes no format.
    deDateOfTaking = AddDateEdit(2, 0, "deDateOfTaking", QStringLiteral("Data przyjęcia towaru:"), QStringLiteral("DateOfTaking"),
                                 true, SDateTimeFormat);
    Grid()->setColumnStretch(1, 1);
    Grid()->setColumnStretch(3, 1);
}

TfELPCIMShipmentInfo::~TfELPCIMShipmentInfo() { DetachData(); }

HRESULT TfELPCIMShipmentInfo::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMShipmentInfoEditVM>>(this, iid, obj);
}

QWidget* TfELPCIMShipmentInfo::PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator)
{
    // The place of issue is typed with the German layout and the consignor's reference with the
    // Polish one. The two date edits belong to no group.
    PrepareKeyboardGroups(APreparator, {{{lePlaceOfIssue}, kbGerman}, {{leConsignorReference}, kbPolish}});
    return this;
}

void TfELPCIMShipmentInfo::SetViewModel(const IPtr<IELPCIMShipmentInfoEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        DetachData();
        return;
    }
    // the layout names this group; the form gives no caption
    AttachData(FViewModel->GetData(), FViewModel->Section(), false);
}

// ================================================================ stations

class TfELPForeignStations::TListener : public THbChangedNotifiedAbstract {
public:
    explicit TListener(TfELPForeignStations* AForm) : FForm(AForm) {}
    using THbChangedNotifiedAbstract::Notify;
    void Notify(TObject*, const QStringList&) override
    {
        // The names of the changed properties are ignored: whichever station changes, both siding
        // lists are judged again, which costs two questions to the view-model.
        if (FForm)
            FForm->StateRefresh();
    }
    // The guarded pointer becomes null when the form is destroyed, so a late notification ends at
    // the test above.
    QPointer<TfELPForeignStations> FForm;
};

TfELPForeignStations::TfELPForeignStations(QWidget* AParent)
    : TfELPBoundSectionForm("fELPForeignStations", SELPCIMStationsCaption, "pStations", AParent)
{
    SetEntry(true);
    // The notifiers get the bare pointer FListener.get(), so this reference has to keep the
    // listener alive until Unlisten has detached it.
    FListener = IPtr<TListener>(new TListener(this));
    auto sample = std::make_unique<TELPCIMStations>();
    // Both stations are built by one pass each. Dispatch takes rows 0 to 2 and destination rows 3
    // to 5, with the label first, then country, code and name, then the siding.
    for (const bool dispatch : {true, false}) {
        const int row = dispatch ? 0 : 3;
        // The prefix picks the station inside the stations object: with "Administration" added,
        // the dispatch combo is bound to Despatch.Administration.
        const QString path = dispatch ? QStringLiteral("Despatch.") : QStringLiteral("Destination.");
        AddLabel(row, 0, dispatch ? "lblDispatchStation" : "lblDestinationStation",
                 dispatch ? QStringLiteral("Stacja nadania:") : QStringLiteral("Stacja przeznaczenia:"), 2);
        TcxCustomLookupComboBox* country =
            CountryCombo(this, row + 1, 0, dispatch ? "lcbDispatchStationAdministration" : "lcbDestinationStationAdministration",
                         QString(), path + QStringLiteral("Administration"));
        THbDbNotepadEdit* code =
            AddNotepadEdit(row + 1, 1, dispatch ? "edtDispatchStationCode" : "edtDestinationStationCode", QString());
        HbNotepadEditPrepareOrClear(code, QStringLiteral("NCP_STACJE_DIUM"));
        // The code may be typed as well as picked, so the text must not be read-only; it is bound
        // both ways to CodeFmt.
        code->SetNotepadTextReadOnly(false);
        code->SetNotepadSelectNext(true);
        BindNotepadEdit(nullptr, FBindings.get(), code, FBindingSupport->BindScope(), QString(), dirBidirectional,
                        path + QStringLiteral("CodeFmt"), dirBidirectional);
        QLineEdit* name = AddReadOnlyEdit(row + 1, 2, dispatch ? "leDispatchStationName" : "leDestinationStationName",
                                          QStringLiteral("nazwa:"), path + QStringLiteral("Name"));
        THbDbNotepadEdit* siding = AddNotepadEdit(row + 2, 1, dispatch ? "neDispatchSiding" : "neDestinationSiding",
                                                  QStringLiteral("bocznica:"));
        HbNotepadEditPrepareOrClear(siding, QStringLiteral("NCP_ELP_KRAJ_BOCZNICE"));
        siding->SetNotepadTextReadOnly(false);
        siding->SetNotepadCanDelete(true);
        // The siding is bound twice: its technical code as the edit's id and its name as the text.
        // A siding typed by hand has a text but no technical code, and the textEdited handler
        // below keeps the two apart.
        BindNotepadEdit(nullptr, FBindings.get(), siding, FBindingSupport->BindScope(), path + QStringLiteral("SidingCodeTech"),
                        dirBidirectional, path + QStringLiteral("Siding"), dirBidirectional, sample.get());
        // At most 70 characters are let through. A tighter limit, say 35, is kept, while Qt's
        // default of 32767 or a value of zero or less becomes 70.
        if (siding->maxLength() > 70 || siding->maxLength() <= 0)
            siding->setMaxLength(70);
        // the list opens only with a country, titled with its name
        code->OnSetNotepadParamsValues = [this, dispatch](QObject*, THbNotepad* ANotepad, QString&, Variant& AValues, QString&) {
            TELPCIMStations* d = FViewModel ? FViewModel->GetData() : nullptr;
            if (!d)
                return;
            // The two stations are cast to their common base, so that the rest of the handler need
            // not know which one it serves.
            TELPStation* s = dispatch ? static_cast<TELPStation*>(d->Despatch()) : static_cast<TELPStation*>(d->Destination());
            // StationPickListTitle throws when the station has no country, and that exception is
            // what keeps the list from opening.
            if (ANotepad)
                ANotepad->SetWindowTitle(StationPickListTitle(dispatch));
            // With a code already entered the list is opened on it; otherwise AValues stays as the
            // caller set it.
            if (!s->Code().isEmpty())
                AValues = Variant(VariantArray{Variant(s->Code())});
        };
        code->OnSetDataSetParamsIntf = [this, dispatch](TObject*, const IPtr<IHbDataSetParameterizable>& AParams) {
            TELPCIMStations* d = FViewModel ? FViewModel->GetData() : nullptr;
            IPtr<IHbDataSetParam> p;
            // The station list is narrowed by its country parameter, which has to be set before
            // the data is read. A data set without such a parameter is left as it is.
            if (d && AParams && AParams->FindParam(QStringLiteral("p_KrajNumer"), p))
                p->SetValue(Variant((dispatch ? static_cast<TELPStation*>(d->Despatch()) : static_cast<TELPStation*>(d->Destination()))->Administration()));
        };
        code->OnNotepadAfterSetData = [this, dispatch](QObject*, THbNotepad* ANotepad) {
            // StationChosen accepts a null row, so a missing notepad needs no test of its own.
            StationChosen(dispatch, ANotepad ? ANotepad->GetDataSet() : nullptr);
        };
        // typing a siding leaves it without a technical code
        connect(siding, &QLineEdit::textEdited, this, [siding] {
            // textEdited comes from typing and not from setText, and the two tests also leave out
            // moments when the list itself is writing. Without NotepadDataSetting a siding just
            // picked could lose its code again.
            if (siding->hasFocus() && !siding->NotepadDataSetting())
                siding->SetNotepadIdValue(Variant());
        });
        siding->OnNotepadAfterSetData = [this, dispatch](QObject*, THbNotepad* ANotepad) {
            if (!FViewModel || !ANotepad)
                return;
            // The view-model copies the chosen row, so the form needs no knowledge of the sidings'
            // fields.
            if (dispatch)
                FViewModel->DispatchSidingSetValuesFromNotepad(ANotepad->GetDataSet());
            else
                FViewModel->DestinationSidingSetValuesFromNotepad(ANotepad->GetDataSet());
        };
        siding->OnSetNotepadParamsValues = [this, dispatch](QObject*, THbNotepad* ANotepad, QString&, Variant&, QString&) {
            TDataSet* ds = ANotepad ? ANotepad->GetDataSet() : nullptr;
            if (!FViewModel || !ds)
                return;
            // The filter follows the station, which may have changed since the last opening, so
            // text and switch are both set each time the list is prepared.
            ds->SetFilter(dispatch ? FViewModel->DispatchSidingListFilter() : FViewModel->DestinationSidingListFilter());
            ds->SetFiltered(dispatch ? FViewModel->DispatchSidingListFiltered() : FViewModel->DestinationSidingListFiltered());
        };
        (dispatch ? lcbDispatchStationAdministration : lcbDestinationStationAdministration) = country;
        (dispatch ? edtDispatchStationCode : edtDestinationStationCode) = code;
        (dispatch ? leDispatchStationName : leDestinationStationName) = name;
        (dispatch ? neDispatchSiding : neDestinationSiding) = siding;
    }
    // The destination's name takes no focus by Tab or by mouse; the dispatch station's name keeps
    // the policy its helper gave it.
    leDestinationStationName->setFocusPolicy(Qt::NoFocus);
    LabelsHintFromCaption(FPanel);
    Grid()->setColumnStretch(5, 1);
}

TfELPForeignStations::~TfELPForeignStations()
{
    // The listener is taken off first, while FViewModel still holds the stations and the note it
    // is attached to.
    Unlisten();
    DetachData();
}

HRESULT TfELPForeignStations::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMStationsEditVM>>(this, iid, obj);
}

QWidget* TfELPForeignStations::PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator,
                                               TKeyboard ADefaultForeign)
{
    // Dispatch texts are Polish, while the destination's follow the foreign layout chosen by the
    // caller. The station codes are in neither group.
    PrepareKeyboardGroups(APreparator, {{{leDispatchStationName, neDispatchSiding}, kbPolish},
                                        {{leDestinationStationName, neDestinationSiding}, ADefaultForeign}});
    return this;
}

QString TfELPForeignStations::StationPickListTitle(bool ADispatch)
{
    TELPCIMStations* d = FViewModel ? FViewModel->GetData() : nullptr;
    if (!d)
        return QString();
    const QString country = (ADispatch ? static_cast<TELPStation*>(d->Despatch()) : static_cast<TELPStation*>(d->Destination()))->Administration();
    // A missing country is reported by an exception with a message of its own for each direction,
    // so the user learns which of the two countries to fill in first.
    if (country.isEmpty())
        throw HbException(ADispatch ? SELPCIMNoDispatchCountry : SELPCIMNoDestinationCountry);
    QString name;
    // When the dictionary does not know the country or gives an empty name, the title shows the
    // country's code instead.
    if (!FViewModel->CountryName(country, name) || name.isEmpty())
        name = country;
    return SELPCIMStationsTitle.arg(name);
}

void TfELPForeignStations::StationChosen(bool ADispatch, TDataSet* ARow)
{
    TELPCIMStations* d = FViewModel ? FViewModel->GetData() : nullptr;
    if (!d || !ARow)
        return;
    TELPStation* s = ADispatch ? static_cast<TELPStation*>(d->Despatch()) : static_cast<TELPStation*>(d->Destination());
    // Fields are looked up one by one, so a list lacking "Numer" or "Nazwa" leaves that part of
    // the station unchanged. An empty value that is present does overwrite the old one.
    if (TField* f = ARow->FindField(QStringLiteral("Numer")))
        s->SetCodeFmt(f->AsString());
    if (TField* f = ARow->FindField(QStringLiteral("Nazwa")))
        s->SetName(f->AsString());
}

void TfELPForeignStations::StateRefresh()
{
    // The test of FViewModel comes first, so this may be called without one; both siding lists are
    // then switched off.
    neDispatchSiding->SetNotepadActive(FViewModel && FViewModel->DispatchSidingListAvailable());
    neDestinationSiding->SetNotepadActive(FViewModel && FViewModel->DestinationSidingListAvailable());
}

void TfELPForeignStations::Unlisten()
{
    // Every attachment made in SetViewModel is undone here. The pointers are cleared at the end,
    // so a second call, as from the destructor after a null view-model, finds nothing to detach.
    if (FListened) {
        FListened->Despatch()->Notifier()->Detach(FListener.get());
        FListened->Destination()->Notifier()->Detach(FListener.get());
    }
    if (FListenedNote)
        FListenedNote->RouteItemsList().OnChanged.Remove(FRouteHandle);
    FListened = nullptr;
    FListenedNote = nullptr;
}

void TfELPForeignStations::SetViewModel(const IPtr<IELPCIMStationsEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    // Must come before FViewModel changes: the old view-model may hold the last reference to the
    // stations and the note being listened to.
    Unlisten();
    FViewModel = AValue;
    if (!FViewModel) {
        DetachData();
        LookupSet(lcbDispatchStationAdministration, nullptr);
        LookupSet(lcbDestinationStationAdministration, nullptr);
        // With FViewModel empty this switches both siding lists off, so no list can be opened for
        // a station that is gone.
        StateRefresh();
        return;
    }
    TELPCIMStations* d = FViewModel->GetData();
    AttachData(d, FViewModel->Section());
    // The bound paths run through the two station objects, which notify of their own changes, so
    // their notifiers are added to that of the stations as a whole.
    FBindingSupport->AddExtraNotifier(d->Destination());
    FBindingSupport->AddExtraNotifier(d->Despatch());
    LookupSet(lcbDispatchStationAdministration, CountriesOf(FViewModel.get()));
    LookupSet(lcbDestinationStationAdministration, CountriesOf(FViewModel.get()));
    // The stations are remembered by pointer so that Unlisten can detach from the very objects
    // attached to here, whatever FViewModel holds by then.
    FListened = d;
    d->Destination()->Notifier()->Attach(FListener.get());
    d->Despatch()->Notifier()->Attach(FListener.get());
    StateRefresh();
    if (TELPCIMData* note = FViewModel->GetDocumentData()) {
        FListenedNote = note;
        // The note may outlive the form, so the handler captures a guarded pointer and not the
        // form itself.
        QPointer<TfELPForeignStations> self(this);
        // The route decides whether the dispatch country may still be changed, so the combo is
        // switched after each change of the route list. The handle is needed to remove this
        // handler in Unlisten.
        FRouteHandle = note->RouteItemsList().OnChanged.Add([self](TObjectList<TELPCIMRouteItem>&, TELPCIMRouteItem*, TCollectionChangedAction) {
            if (self && self->FViewModel)
                self->lcbDispatchStationAdministration->setEnabled(self->FViewModel->DispatchCountryChangeAvailable());
        });
    }
}

// ================================================================ financial guarantees

TfELPCIMFinancialGuarantees::TfELPCIMFinancialGuarantees(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMFinancialGuarantees", SELPCIMGuaranteesCaption, "pControls", AParent)
{
    // Amount and currency stand side by side in one row and are bound to separate properties, so
    // either of them can be present without the other.
    ceCargoValueAmount = AddAmount(0, "ceCargoValueAmount", QStringLiteral("26. Wartość towaru:"),
                                   QStringLiteral("Deklaracja wartości towaru - kwota"), QStringLiteral("CargoValueAmount"));
    lcbCargoValueCode = AddLookupCombo(0, 1, "lcbCargoValueCode", QString(), QStringLiteral("CargoValueCode"),
                                       QStringLiteral("Kod"), QStringLiteral("Kod;Nazwa"), 24);
    lcbCargoValueCode->setToolTip(QStringLiteral("Deklaracja wartości towaru - waluta"));
    ceDeliveryValueAmount = AddAmount(1, "ceDeliveryValueAmount", QStringLiteral("27. Wartość dostawy:"),
                                      QStringLiteral("Deklaracja wartości dostawy - kwota"), QStringLiteral("DeliveryValueAmount"));
    lcbDeliveryValueCode = AddLookupCombo(1, 1, "lcbDeliveryValueCode", QString(), QStringLiteral("DeliveryValueCode"),
                                          QStringLiteral("Kod"), QStringLiteral("Kod;Nazwa"), 24);
    lcbDeliveryValueCode->setToolTip(QStringLiteral("Deklaracja wartości dostawy - waluta"));
    ceCreditAmount = AddAmount(2, "ceCreditAmount", QStringLiteral("28. Zaliczenie CIM:"),
                               QStringLiteral("Zaliczenie CIM - kwota"), QStringLiteral("CreditAmount"));
    lcbCreditCode = AddLookupCombo(2, 1, "lcbCreditCode", QString(), QStringLiteral("CreditCode"), QStringLiteral("Kod"),
                                   QStringLiteral("Kod;Nazwa"), 24);
    lcbCreditCode->setToolTip(QStringLiteral("Zaliczenie CIM - waluta"));
    LabelsHintFromCaption(FPanel);
    Grid()->setColumnStretch(1, 1);
}

// The amount edits share one alignment, format and two-way binding. The edit belongs to FPanel as
// its Qt parent, so the caller must not delete it.
TcxCurrencyEdit* TfELPCIMFinancialGuarantees::AddAmount(int ARow, const char* AName, const QString& ALabel,
                                                        const QString& AHint, const QString& APath)
{
    auto* e = new TcxCurrencyEdit(FPanel);
    e->setObjectName(QString::fromLatin1(AName));
    e->setAlignment(Qt::AlignRight);
    // The part after the semicolon is for negative amounts. With a comma for thousands and a point
    // for decimals, 1234.5 shows as 1,234.50 and -1234.5 as -1,234.50.
    e->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    e->setToolTip(AHint);
    AddControl(ARow, 0, e, ALabel, 1);
    BindcxCurrencyEditValue(FBindingSupport.get(), e, APath, dirBidirectional);
    return e;
}

TfELPCIMFinancialGuarantees::~TfELPCIMFinancialGuarantees() { DetachData(); }

HRESULT TfELPCIMFinancialGuarantees::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMFinancialGuaranteesEditVM>>(this, iid, obj);
}

void TfELPCIMFinancialGuarantees::SetViewModel(const IPtr<IELPCIMFinancialGuaranteesEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        DetachData();
        return;
    }
    AttachData(FViewModel->GetData(), FViewModel->Section(), false);
    // The currency lists come from the view-model, so they can be set up no earlier than here; the
    // constructor has given the combos their field names alone.
    for (TcxCustomLookupComboBox* c : {lcbCargoValueCode, lcbDeliveryValueCode, lcbCreditCode})
        LookupPrepare(c, FViewModel->DSFactoryCurrencies(), QStringLiteral("Kod"), QStringLiteral("Kod;Nazwa"));
}

// ================================================================ default commodity

TfELPCIMCommodity::TfELPCIMCommodity(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMCommodity", SELPCIMCommodityCaption, "pCommodity", AParent)
{
    SetEntry(true);
    // The sample is handed to the edits during the setting up and does not survive the
    // constructor.
    auto sample = std::make_unique<TELPCIMCommodity>();
    TObject* s = sample.get();
    leNHM = AddNotepadEdit(0, 0, "leNHM", QStringLiteral("NHM - kod:"));
    HbNotepadEditPrepareOrClear(leNHM, QStringLiteral("NCP_TOWARY_NHM"));
    leNHM->SetNotepadTextReadOnly(false);
    leNHM->SetNotepadSelectNext(true);
    // The plain NHM code flows from the data to the edit, not back; what the user types returns
    // through the formatted NHMFmt, which makes one way in for the code.
    BindNotepadEdit(nullptr, FBindings.get(), leNHM, FBindingSupport->BindScope(), QStringLiteral("NHM"), dirSourceToControl,
                    QStringLiteral("NHMFmt"), dirBidirectional, s);
    leNHMName = AddEdit(0, 1, "leNHMName", QStringLiteral("nazwa:"), QStringLiteral("NHMName"), s);
    // Tab passes over the names, which a choice of code fills in, but a click still lets the user
    // change them.
    leNHMName->setFocusPolicy(Qt::ClickFocus);
    leNHMNameForeign = AddEdit(1, 1, "leNHMNameForeign", QStringLiteral("nazwa w języku obcym:"), QStringLiteral("NHMNameForeign"), s);
    leNHMNameForeign->setFocusPolicy(Qt::ClickFocus);
    leSensitiveNumber = AddEdit(1, 0, "leSensitiveNumber", QStringLiteral("Towar wrażliwy nr:"), QStringLiteral("SensitiveNumber"), s);
    leSensitiveNumber->setToolTip(QStringLiteral("Numer towaru wrażliwego"));
    neRIDId = AddNotepadEdit(2, 0, "neRIDId", QStringLiteral("RID id:"));
    neRIDId->SetNotepadFieldKey(QStringLiteral("Id"));
    neRIDId->SetNotepadFieldValue(QStringLiteral("Id"));
    neRIDId->SetNotepadCanSelect(true);
    neRIDId->SetNotepadCanDelete(true);
    neRIDId->SetNotepadSelectNext(true);
    // Here the directions are the other way round: the id is written back, while the text shown
    // just mirrors RID_Id from the data.
    BindNotepadEdit(nullptr, FBindings.get(), neRIDId, FBindingSupport->BindScope(), QStringLiteral("RID_Id"),
                    dirBidirectional, QStringLiteral("RID_Id"), dirSourceToControl);
    leRIDCode = AddReadOnlyEdit(2, 1, "leRIDCode", QStringLiteral("kod:"), QStringLiteral("RIDCode"), s);
    leRIDName = AddReadOnlyEdit(3, 1, "leRIDName", QStringLiteral("nazwa:"), QStringLiteral("RIDName"), s);
    leRIDNameForeign = AddReadOnlyEdit(4, 1, "leRIDNameForeign", QStringLiteral("nazwa w języku obcym:"),
                                       QStringLiteral("RIDNameForeign"), s);
    leDescriptionNhmRid = AddEdit(5, 0, "leDescriptionNhmRid", QStringLiteral("Dodatkowy opis towaru dla NHM/RID:"),
                                  QStringLiteral("DescriptionNHMRID"), s, 2);
    leDescriptionNhmRidForeign = AddEdit(6, 0, "leDescriptionNhmRidForeign", QStringLiteral("opis towaru w języku obcym:"),
                                         QStringLiteral("DescriptionNHMRIDForeign"), s, 2);
    Grid()->setColumnStretch(3, 1);
    // After a choice the view-model takes over the fields of the row, so that the code and its
    // names change together.
    leNHM->OnNotepadAfterSetData = [this](QObject*, THbNotepad* ANotepad) {
        if (FViewModel && ANotepad)
            FViewModel->NHMValuesSet(ANotepad->GetDataSet());
    };
    neRIDId->OnNotepadAfterSetData = [this](QObject*, THbNotepad* ANotepad) {
        if (FViewModel && ANotepad)
            FViewModel->RIDValuesSet(ANotepad->GetDataSet());
    };
    // Deleting the id has to empty what belongs to it too, so the whole RID set is cleared through
    // the view-model.
    neRIDId->OnDeleteData = [this](QObject*) {
        if (FViewModel)
            FViewModel->RIDValuesClear();
    };
}

TfELPCIMCommodity::~TfELPCIMCommodity() { DetachData(); }

HRESULT TfELPCIMCommodity::QueryInterface(const TGUID& iid, void** obj)
{
    // The form answers for the foreign commodity's view-model interface, so a caller asking for a
    // view has to use that type.
    return ELPWidgetAnswerFor<IHbMVVMView<IELPForeignCommodityEditVM>>(this, iid, obj);
}

QWidget* TfELPCIMCommodity::PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator)
{
    // The foreign names, the foreign description and the sensitive goods number use the German
    // layout; codes and Polish texts use the Polish one.
    PrepareKeyboardGroups(APreparator,
                          {{{leNHM, neRIDId, leRIDCode, leNHMName, leRIDName, leDescriptionNhmRid}, kbPolish},
                           {{leNHMNameForeign, leRIDNameForeign, leDescriptionNhmRidForeign, leSensitiveNumber}, kbGerman}});
    return this;
}

void TfELPCIMCommodity::SetViewModel(const IPtr<IELPForeignCommodityEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        DetachData();
        return;
    }
    AttachData(FViewModel->GetData(), FViewModel->Section());
    try {
        // The RID list is chosen by the view-model, which is why it is set here and not in the
        // constructor. The data is attached before, so the section shows its values even if the
        // dictionary fails.
        if (IPtr<IHbNotepads> notepads = GlobalContainer().TryResolve<IHbNotepads>())
            neRIDId->SetNotepad(notepads->GetNotatnik(FViewModel->RIDNotepadId()));
    } catch (const std::exception&) {
        // no dictionary: the RID edit stays without its list
    }
}

// ================================================================ additional data

TfELPCIMAdditionalData::TfELPCIMAdditionalData(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMAdditionalData", SELPCIMAdditionalDataCaption, "pControls", AParent)
{
    auto sample = std::make_unique<TELPCIMAdditionalData>();
    TObject* s = sample.get();
    // Five texts come in pairs, Polish in the first column and German in the second. Row 2 breaks
    // the pattern with the transit procedure and the loading time.
    leFlowOfLoad = AddEdit(0, 0, "leFlowOfLoad", QStringLiteral("Potok ładunków:"), QStringLiteral("FlowOfLoad"), s);
    leFlowOfLoadDe = AddEdit(0, 1, "leFlowOfLoadDe", QStringLiteral("Potok ładunków j. niemiecki:"), QStringLiteral("FlowOfLoadForeign"), s);
    leCustomNotes = AddEdit(1, 0, "leCustomNotes", QStringLiteral("Adnotacje urzędu celnego:"), QStringLiteral("CustomNotes"), s);
    leCustomNotesDe = AddEdit(1, 1, "leCustomNotesDe", QStringLiteral("Adnotacje urzędu celnego j. niem:"),
                              QStringLiteral("CustomNotesForeign"), s);
    // The combo stores the key "Kod" in Code but shows "Nazwa", so the user reads a name and the
    // document keeps the code.
    leTransitProcedureCode = AddLookupCombo(2, 0, "leTransitProcedureCode", QStringLiteral("Kod procedury tranzytowej:"),
                                            QStringLiteral("Code"), QStringLiteral("Kod"), QStringLiteral("Nazwa"), 12);
    deLoadDate = AddDateEdit(2, 1, "deLoadDate", QStringLiteral("Data/godzina załadunku:"), QStringLiteral("LoadDate"), true,
                             SDateTimeFormat);
    lePortName = AddEdit(3, 0, "lePortName", QStringLiteral("Port - nazwa:"), QStringLiteral("PortName"), s);
    lePortNameDe = AddEdit(3, 1, "lePortNameDe", QStringLiteral("Port - nazwa j. niemiecki:"), QStringLiteral("PortNameForeign"), s);
    leShipName = AddEdit(4, 0, "leShipName", QStringLiteral("Statek - nazwa:"), QStringLiteral("ShipName"), s);
    leShipNameDe = AddEdit(4, 1, "leShipNameDe", QStringLiteral("Statek - nazwa j. niemiecki:"), QStringLiteral("ShipNameForeign"), s);
    leShipOwnerName = AddEdit(5, 0, "leShipOwnerName", QStringLiteral("Właściciel statku:"), QStringLiteral("OwnerName"), s);
    leShipOwnerNameDe = AddEdit(5, 1, "leShipOwnerNameDe", QStringLiteral("Właściciel statku j. niemiecki:"),
                                QStringLiteral("OwnerNameForeign"), s);
    LabelsHintFromCaption(FPanel);
    Grid()->setColumnStretch(1, 1);
    Grid()->setColumnStretch(3, 1);
}

TfELPCIMAdditionalData::~TfELPCIMAdditionalData() { DetachData(); }

HRESULT TfELPCIMAdditionalData::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMAdditionalDataEditVM>>(this, iid, obj);
}

QWidget* TfELPCIMAdditionalData::PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator)
{
    // The grouping follows the pairs: the five edits ending in De get the German layout and their
    // five counterparts the Polish one.
    PrepareKeyboardGroups(APreparator,
                          {{{leFlowOfLoadDe, lePortNameDe, leShipNameDe, leShipOwnerNameDe, leCustomNotesDe}, kbGerman},
                           {{leFlowOfLoad, lePortName, leShipName, leShipOwnerName, leCustomNotes}, kbPolish}});
    return this;
}

void TfELPCIMAdditionalData::SetViewModel(const IPtr<IELPCIMAdditionalDataEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        DetachData();
        return;
    }
    AttachData(FViewModel->GetData(), FViewModel->Section(), false);
    // The same key and display fields as in the constructor are given again with the list, so a
    // change has to be made in both places.
    LookupPrepare(leTransitProcedureCode, FViewModel->DSFactoryTransitProcCodes(), QStringLiteral("Kod"), QStringLiteral("Nazwa"));
}

// ================================================================ paying

class TfELPCIMPaying::TListener : public THbChangedNotifiedAbstract {
public:
    explicit TListener(TfELPCIMPaying* AForm) : FForm(AForm) {}
    using THbChangedNotifiedAbstract::Notify;
    void Notify(TObject*, const QStringList& ANames) override
    {
        if (!FForm)
            return;
        // A changed "Code" passes both tests, so the controls are refreshed first and the points
        // after. "AllAdditionalCharges" leads to the first alone, "StationCode" to the second
        // alone.
        if (ANames.contains(QStringLiteral("Code")) || ANames.contains(QStringLiteral("AllAdditionalCharges")) ||
            ANames.contains(QStringLiteral("IncotermsCode")))
            FForm->StateRefresh();
        // the points follow the paying; the combo reads its list and value again
        if (ANames.contains(QStringLiteral("StationCode")) || ANames.contains(QStringLiteral("StationNameView")) ||
            ANames.contains(QStringLiteral("Code")) || ANames.contains(QStringLiteral("IncotermsCode")))
            FForm->PointsReload();
    }
    // Null once the form is destroyed, which Notify tests before doing anything.
    QPointer<TfELPCIMPaying> FForm;
};

TfELPCIMPaying::TfELPCIMPaying(QWidget* AParent)
    : TfELPBoundSectionForm("fELPCIMPaying", SELPCIMPayingCaption, "pPaying", AParent)
{
    // The listener is attached later, by bare pointer, so the form has to hold it for as long as
    // the paying may notify.
    FListener = IPtr<TListener>(new TListener(this));
    AddLabel(0, 0, "lblCode", QStringLiteral("Kod deklaracji opłacania:"));
    rbFranco = AddRadio(1, 0, "rbFranco", QStringLiteral("Franco"), QStringLiteral("CodeFranco"));
    rbIncoterms = AddRadio(1, 1, "rbIncoterms", QStringLiteral("Incoterms"), QStringLiteral("CodeIncoterms"));
    AddLabel(2, 0, "lblIncotermsCode", QStringLiteral("Kod deklaracji incoterms:"));
    lcbIncotermsCode = AddLookupCombo(2, 1, "lcbIncotermsCode", QString(), QStringLiteral("IncotermsCode"),
                                      QStringLiteral("Kod"), QStringLiteral("Kod;Nazwa"), 12);
    lcbIncotermsCode->setToolTip(QStringLiteral("Kod Incoterms"));
    lblPointCode = AddLabel(3, 0, "lblPointCode", SELPCIMPointTariff);
    // The point is stored as StationCode, with "Code" as the key of the list. The points offered
    // depend on the paying, hence PointsReload.
    lcbPointCode = AddLookupCombo(3, 1, "lcbPointCode", QString(), QStringLiteral("StationCode"), QStringLiteral("Code"),
                                  QStringLiteral("Code;Name"), 12);
    lePointName = new QLineEdit(FPanel);
    lePointName->setObjectName(QStringLiteral("lePointName"));
    lePointName->setReadOnly(true);
    Grid()->addWidget(lePointName, 3, 4);
    // Bound one way: the name follows the chosen point and cannot be written back from this edit.
    BindEditText(nullptr, FBindings.get(), lePointName, FBindingSupport->BindScope(), QStringLiteral("StationNameView"),
                 dirSourceToControl);
    // The check box sits in a panel of its own, so that StateRefresh can hide the whole row when
    // the paying is not Franco.
    pAllAdditionalCharges = new QWidget(FPanel);
    pAllAdditionalCharges->setObjectName(QStringLiteral("pAllAdditionalCharges"));
    auto* pl = new QVBoxLayout(pAllAdditionalCharges);
    pl->setContentsMargins(0, 0, 0, 0);
    chkAllAdditionalCharges = new QCheckBox(QStringLiteral("Wszystkie opłaty dodatkowe"), pAllAdditionalCharges);
    chkAllAdditionalCharges->setObjectName(QStringLiteral("chkAllAdditionalCharges"));
    pl->addWidget(chkAllAdditionalCharges);
    BindControlChecked(nullptr, FBindings.get(), chkAllAdditionalCharges, FBindingSupport->BindScope(),
                       QStringLiteral("AllAdditionalCharges"), dirBidirectional);
    Grid()->addWidget(pAllAdditionalCharges, 4, 0, 1, 5);
    cxGrid = new TDBGridEh(FPanel);
    cxGrid->setObjectName(QStringLiteral("gtbvAdditionalCharges"));
    // The charges stay hidden until StateRefresh has asked the view-model whether they can be
    // edited.
    cxGrid->setVisible(false);
    Grid()->addWidget(cxGrid, 5, 0, 1, 5);
    Grid()->setColumnStretch(4, 1);
    TColumnEh* recNo = cxGrid->Columns().Add();
    recNo->TitleCaption = QStringLiteral("Lp.");
    recNo->ShowRecNo = true;
    recNo->Persistent = true;
    TColumnEh* code = cxGrid->Columns().Add();
    code->FieldName = QStringLiteral("Code");
    code->TitleCaption = QStringLiteral("Kod");
    code->Persistent = true;
    TColumnEh* name = cxGrid->Columns().Add();
    name->FieldName = QStringLiteral("Name");
    name->TitleCaption = QStringLiteral("Opis");
    name->Persistent = true;
    GridViewsPrepare(cxGrid);
    recNo->Width = 40;
    code->Width = 48;
    name->Width = 400;
    FChargesOwner = std::make_unique<TComponent>();
    // dsData belongs to FChargesOwner, while the data set behind it is made in SetViewModel and
    // deleted in FreeCharges.
    dsData = new TDataSource(FChargesOwner.get());
    cxGrid->SetDataSource(dsData);
    // entering the grid makes the paying the current section
    SetEntry(false);
    cxGrid->OnColEnter = [this](TDBGridEh*) {
        if (FViewModel && FViewModel->Section())
            FViewModel->Section()->Enter();
    };
}

TfELPCIMPaying::~TfELPCIMPaying()
{
    // The listener goes first, so that taking the bindings apart cannot call back into
    // StateRefresh or PointsReload.
    Unlisten();
    DetachData();
    FreeCharges();
}

HRESULT TfELPCIMPaying::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMPayingEditVM>>(this, iid, obj);
}

void TfELPCIMPaying::Unlisten()
{
    if (FListened)
        FListened->Notifier()->Detach(FListener.get());
    FListened = nullptr;
}

void TfELPCIMPaying::FreeCharges()
{
    // The grid and the source let go of the charges before these are deleted. Reconnecting the
    // source at the end leaves the grid ready for the next data set; calling this with no charges
    // does no harm, as deleting null does nothing.
    cxGrid->SetDataSource(nullptr);
    dsData->SetDataSet(nullptr);
    delete FCharges;
    FCharges = nullptr;
    cxGrid->SetDataSource(dsData);
}

void TfELPCIMPaying::SetViewModel(const IPtr<IELPCIMPayingEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    // Listener, bindings and charges are let go before the assignment releases the old view-model
    // that their data comes from.
    if (!AValue) {
        Unlisten();
        DetachData();
        FreeCharges();
        FViewModel = AValue;
        return;
    }
    Unlisten();
    // The old charges are freed while the view-model that made them is still held.
    FreeCharges();
    FViewModel = AValue;
    AttachData(FViewModel->GetData(), FViewModel->Section());
    FListened = FViewModel->GetData();
    // The listener is attached after the data, so it reacts to later changes; the first state is
    // set by the StateRefresh at the end.
    FListened->Notifier()->Attach(FListener.get());
    // A paying without a view-model for additional charges leaves FCharges null, and ChargeSelect
    // has to cope with that.
    if (IPtr<IELPCIMPayingAdditionalChargesEditVM> charges = FViewModel->AdditionalChargesVM()) {
        FCharges = charges->CreateDataSet(nullptr);
        // The handler the data set came with is kept and runs first.
        auto afterInsert = FCharges->AfterInsert;
        FCharges->AfterInsert = [this, afterInsert](TDataSet* ADataSet) {
            if (afterInsert)
                afterInsert(ADataSet);
            // a new row asks for its charge once the insert is done
            QPointer<TfELPCIMPaying> self(this);
            QTimer::singleShot(0, this, [self] {
                // By the time the delayed call runs the charges may have been freed or the row
                // cancelled, so form, data set and state are tested once more.
                if (self && self->FCharges && self->FCharges->State() == dsInsert)
                    self->ChargeSelect(QString());
            });
        };
        dsData->SetDataSet(FCharges);
        GridViewSectionColumnsSet(cxGrid, charges->Section(), true);
    }
    LookupPrepare(lcbIncotermsCode, FViewModel->DSFactoryIncotermsCodes(), QStringLiteral("Kod"), QStringLiteral("Kod;Nazwa"));
    LookupPrepare(lcbPointCode, FViewModel->DSFactoryPoints(), QStringLiteral("Code"), QStringLiteral("Code;Name"));
    // Comes last, since it reads the paying through the new FViewModel and switches the combos
    // prepared just above.
    StateRefresh();
}

void TfELPCIMPaying::StateRefresh()
{
    // Without a view-model the controls keep their last state.
    if (!FViewModel)
        return;
    TELPCIMPaying* p = FViewModel->GetData();
    // Whether the charges show is the view-model's decision, not worked out here from the radio
    // buttons.
    cxGrid->setVisible(FViewModel->AdditionalChargesEditable());
    lcbIncotermsCode->setEnabled(p->CodeIncoterms());
    pAllAdditionalCharges->setVisible(p->CodeFranco());
    // A point can be chosen for Franco or once an Incoterms code is set. Incoterms with no code
    // yet leaves it disabled, and the name beside it follows.
    lcbPointCode->setEnabled(p->CodeFranco() || !p->IncotermsCode().isEmpty());
    lePointName->setEnabled(lcbPointCode->isEnabled());
    const QString code = p->IncotermsCode();
    // The label tells what kind of point is meant. Franco, DAP and DAF give the tariff point;
    // another Incoterms code such as FCA gives the marked one.
    lblPointCode->setText(!p->CodeFranco() && code != QLatin1String("DAP") && code != QLatin1String("DAF")
                              ? SELPCIMPointMarked
                              : SELPCIMPointTariff);
}

void TfELPCIMPaying::PointsReload()
{
    // The value is saved before the list is refreshed, because it has to be put back afterwards.
    const Variant v = lcbPointCode->EditValue();
    lcbPointCode->RefreshList();
    // Passing through null makes the next call a real change of value; the same value set twice
    // might not be looked up in the new list.
    lcbPointCode->SetEditValue(Variant::Null());
    lcbPointCode->SetEditValue(v);
}

// Gives the text shown in the combo, which depends on the loaded list, and not the stored code.
QString TfELPCIMPaying::PointDisplayText() const { return lcbPointCode->currentText(); }

// Opens the charges' list on AText and writes the choice to the current row. The result is false
// when the user cancels, and also when the view-model, the notepad or the data set is absent.
bool TfELPCIMPaying::ChargeSelect(const QString& AText)
{
    IPtr<IELPCIMPayingAdditionalChargesEditVM> charges = FViewModel ? FViewModel->AdditionalChargesVM() : nullptr;
    IPtr<IHbNotepads> notepads = GlobalContainer().TryResolve<IHbNotepads>();
    // The list's id comes from the charges' view-model, so both it and the notepad service are
    // needed before the list can be looked up.
    THbNotepad* notepad = charges && notepads ? notepads->GetNotatnik(charges->NotepadId()) : nullptr;
    bool chosen = false;
    if (notepad && FCharges) {
        chosen = notepad->ExecuteModal(Variant(AText)) == mrOk;
        if (chosen)
            charges->ItemCodeSet(FCharges, notepad->GetDataSet());
    }
    // a new row without its charge goes
    if (!chosen && FCharges && (FCharges->State() == dsInsert) && FCharges->FieldByName(QStringLiteral("Code"))->AsString().isEmpty())
        FCharges->Cancel();
    // Runs after a choice and after a cancel alike, so the controls match the paying whichever way
    // the dialog ended.
    StateRefresh();
    return chosen;
}
