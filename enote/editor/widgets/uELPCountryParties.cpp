/*
 * Builds the panels that show the parties, route and default goods of a domestic note and ties
 * their controls to the note's data. Constructors lay out the edits and give them property paths,
 * so most values travel through bindings and need no code here. SetViewModel stores the view-model
 * and then attaches its data and section, or detaches on null. Values from pick-lists take another
 * path: handlers write the chosen row into the data object or pass it to the view-model, and they
 * have to be assigned before BindNotepadEdit is called. The payer's combo is not bound, so it is
 * filled and read by hand under a flag.
 */
#include "enote/editor/widgets/uELPCountryParties.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/uCommonIntf.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/binding/HbBind.NotepadEdit.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// ================================================================ base

TfELPCountryBoundForm::TfELPCountryBoundForm(const char* AName, const QString& ACaption, const char* APanelName,
                                             QWidget* AParent)
    : TfELPBoundSectionForm(AName, ACaption, APanelName, AParent)
{
    // The base constructor finishes before a derived constructor's body adds its edits, so the
    // look is already settled when the first edit is created.
    SetLabels(TLabels::Above);
    SetReadOnlyLook(TReadOnlyLook::ButtonFaceTabStop);
    SetEntry(true);
    FGrid->setHorizontalSpacing(6);
    FGrid->setVerticalSpacing(1);
}

QWidget* TfELPCountryBoundForm::PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator)
{
    // The list is read at the time of the call. A control that a derived constructor leaves out of
    // FKeyboardControls gets no keyboard menu from here.
    PrepareKeyboardGroups(APreparator, {{FKeyboardControls, kbPolish}});
    return this;
}

// ================================================================ consignor

TfELPCountryConsignor::TfELPCountryConsignor(QWidget* AParent)
    : TfELPCountryBoundForm("fELPCountryConsignor", SELPCountryConsignorCaption, "pConsignor", AParent)
{
    // The sample lives only until the constructor ends, so the plain pointer passed to the helpers
    // must not be kept by anything that outlasts it.
    std::unique_ptr<TELPCountryConsignor> sample(new TELPCountryConsignor);
    TObject* s = sample.get();
    leCountryCode = AddReadOnlyEdit(0, 0, "leCountryCode", QStringLiteral("Kod kraju:"), QStringLiteral("CountryCode"), s);
    // Qt::ClickFocus takes the edit out of the Tab chain but still lets a click enter it, unlike
    // the other read-only edits of this look.
    leCountryCode->setFocusPolicy(Qt::ClickFocus);
    leIdentifier = AddEdit(0, 1, "leIdentifier", QStringLiteral("Regon nadawcy:"), QStringLiteral("Identifier"), s);
    leOrganizationalUnit = AddEdit(0, 2, "leOrganizationalUnit", QStringLiteral("Filia:"), QStringLiteral("OrganizationalUnit"), s);
    leName = AddEdit(1, 0, "leName", QStringLiteral("Nazwa:"), QStringLiteral("Name"), s, 3);
    leStreet = AddEdit(2, 0, "leStreet", QStringLiteral("Ulica:"), QStringLiteral("AddressStreet"), s, 3);
    leCity = AddEdit(3, 0, "leCity", QStringLiteral("Miasto:"), QStringLiteral("AddressCity"), s, 2);
    lePostalCode = AddEdit(3, 2, "lePostalCode", QStringLiteral("Kod pocztowy:"), QStringLiteral("AddressPostalCode"), s);
    leEmail = AddEdit(4, 0, "leEmail", QStringLiteral("E-mail:"), QStringLiteral("ContactEmail"), s, 3);
    FGrid->setColumnStretch(1, 2);
    // Row 10 holds no control and takes the spare height, which keeps the edits together at the
    // top when the panel grows.
    FGrid->setRowStretch(10, 1);
    FKeyboardControls = {leCountryCode, leIdentifier, leOrganizationalUnit, leName, leStreet, leCity, lePostalCode, leEmail};
}

// The body runs before the members are destroyed, so the view-model reference is still held while
// the bindings let go of their object.
TfELPCountryConsignor::~TfELPCountryConsignor() { Detach(); }

// Answers for the view interface of this form's own view-model type. _AddRef and _Release return
// -1 without counting, so a pointer obtained here does not keep the widget alive; its Qt parent
// decides that.
HRESULT TfELPCountryConsignor::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCountryConsignorEditVM>>(this, iid, obj);
}

// Switches the form to another view-model. Going from one to another calls Attach without a Detach
// in between, so attaching has to replace whatever was bound before.
void TfELPCountryConsignor::SetViewModel(const IPtr<IELPCountryConsignorEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    // The former view-model may be released by this assignment, before the bindings have moved.
    // That is acceptable only because the bound object belongs to the note's edit view-model and
    // not to the section's.
    FViewModel = AValue;
    if (FViewModel)
        Attach(FViewModel->GetData(), FViewModel->Section());
    else
        Detach();
}

// ================================================================ consignee

TfELPCountryConsignee::TfELPCountryConsignee(QWidget* AParent)
    : TfELPCountryBoundForm("fELPCountryConsignee", SELPCountryConsigneeCaption, "pnlOdbiorca", AParent)
{
    leIdentifier = AddEdit(0, 0, "leIdentifier", QStringLiteral("Regon:"), QStringLiteral("Identifier"));
    leNIP = AddEdit(0, 1, "leNIP", QStringLiteral("NIP:"), QStringLiteral("NIP"));
    // The nullptr fills the sample argument so that the one after it can be given. The edits of
    // this panel are built without a sample object.
    leName = AddEdit(1, 0, "leName", QStringLiteral("Nazwa:"), QStringLiteral("Name"), nullptr, 3);
    leStreet = AddEdit(2, 0, "leStreet", QStringLiteral("Ulica:"), QStringLiteral("AddressStreet"), nullptr, 2);
    leCity = AddEdit(3, 0, "leCity", QStringLiteral("Miasto:"), QStringLiteral("AddressCity"), nullptr, 2);
    lePostalCode = AddEdit(3, 2, "lePostalCode", QStringLiteral("Kod pocztowy:"), QStringLiteral("AddressPostalCode"));
    leEmail = AddEdit(2, 2, "leEmail", QStringLiteral("E-mail:"), QStringLiteral("ContactEmail"));
    // Created after the e-mail though it sits in the top row. Qt's default Tab order follows
    // creation and not grid position, so reordering these calls changes how the keyboard moves
    // through the panel.
    lePhone = AddEdit(0, 2, "lePhone", QStringLiteral("Telefon:"), QStringLiteral("ContactPhone"));
    leFax = AddEdit(4, 2, "leFax", QStringLiteral("FAX:"), QStringLiteral("ContactFax"));
    leInformation = AddEdit(4, 0, "leInformation", QStringLiteral("Informacje dodatkowe:"), QStringLiteral("Information"),
                            nullptr, 2);
    FGrid->setColumnStretch(1, 2);
    FGrid->setRowStretch(10, 1);
    FKeyboardControls = {leIdentifier, leNIP, leName, leStreet, leCity, lePostalCode, leEmail, leFax, leInformation};
}

TfELPCountryConsignee::~TfELPCountryConsignee() { Detach(); }

HRESULT TfELPCountryConsignee::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCountryConsigneeEditVM>>(this, iid, obj);
}

void TfELPCountryConsignee::SetViewModel(const IPtr<IELPCountryConsigneeEditVM>& AValue)
{
    // A repeated call with the same view-model is no refresh: it leaves the attached data and the
    // bindings as they are.
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (FViewModel)
        Attach(FViewModel->GetData(), FViewModel->Section());
    else
        Detach();
}

// ================================================================ payer

TfELPCountryPayer::TfELPCountryPayer(QWidget* AParent)
    : TfELPCountryBoundForm("fELPCountryPayer", SELPCountryPayerCaption, "pPlatnik", AParent)
{
    // The combo is placed by hand in raw grid rows: its caption in row 0, the list below it in row
    // 1 across two columns. AddEdit counts rows of caption and edit together, so its row 1 comes
    // below this pair.
    lcbCode = new QComboBox(FPanel);
    lcbCode->setObjectName(QStringLiteral("lcbCode"));
    lblCode = new QLabel(QStringLiteral("Kod:"), FPanel);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lblCode->setBuddy(lcbCode);
    FLabels.insert(lcbCode, lblCode);
    FGrid->addWidget(lblCode, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    FGrid->addWidget(lcbCode, 1, 0, 1, 2);
    // The payer class has no event filter of its own, so it is the base form's filter that gets to
    // see the combo's events.
    lcbCode->installEventFilter(this);
    leIdentifier = AddEdit(1, 0, "leIdentifier", QStringLiteral("Regon płatnika:"), QStringLiteral("PayerIdentifier"));
    leAgreementNumber = AddEdit(1, 1, "leAgreementNumber", QStringLiteral("Numer umowy:"), QStringLiteral("AgreementNumber"));
    FGrid->setRowStretch(10, 1);
    // The combo is left out because it only offers a choice and nothing is typed into it.
    FKeyboardControls = {leIdentifier, leAgreementNumber};
    // the chosen name stores its code number
    connect(lcbCode, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // Filling, clearing and selecting from code also raise this signal. The flag keeps those
        // changes out of the note, and an index of -1 means that nothing is selected and there is
        // no code to store.
        if (FFilling || !FViewModel || AIndex < 0)
            return;
        if (TELPCountryPaying* d = FViewModel->GetData())
            d->SetCode(lcbCode->itemData(AIndex).toInt());
    });
}

TfELPCountryPayer::~TfELPCountryPayer() { Detach(); }

HRESULT TfELPCountryPayer::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCountryPayingEditVM>>(this, iid, obj);
}

// Works in a fixed order: empty the combo, attach the data, load the list of codes, then select
// the note's code. With a null view-model the combo stays empty and the form is detached.
void TfELPCountryPayer::SetViewModel(const IPtr<IELPCountryPayingEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    FFilling = true;
    lcbCode->clear();
    FFilling = false;
    if (!FViewModel) {
        Detach();
        return;
    }
    Attach(FViewModel->GetData(), FViewModel->Section());
    // the payer codes by name, kept in the combo itself
    if (IPtr<IHbDataSetFactory> codes = FViewModel->DataSetFactory()) {
        // The data set is created under this local owner, which ends with the block. That is why
        // the name and the number are copied into the combo's items.
        TComponent owner;
        TDataSet* ds = codes->CreateDataSet(&owner);
        // Adding the first item to an empty combo makes index 0 current. Without the flag the
        // handler would store the first listed code in the note.
        FFilling = true;
        ds->Open();
        for (ds->First(); !ds->Eof(); ds->Next())
            lcbCode->addItem(ds->FieldByName(QStringLiteral("Name"))->AsString(),
                             ds->FieldByName(QStringLiteral("IdValue"))->AsInteger());
        FFilling = false;
    }
    // Comes after the list is loaded, since findData can only find items that are already there.
    CodeRefresh();
}

// Goes one way, from the note to the combo; the way back is the currentIndexChanged handler. If
// the items carry 3, 5 and 8, a code of 5 selects index 1, while 6 gives -1 and shows nothing
// selected. The note keeps its 6, because the flag stops the handler.
void TfELPCountryPayer::CodeRefresh()
{
    FFilling = true;
    const TELPCountryPaying* d = FViewModel ? FViewModel->GetData() : nullptr;
    lcbCode->setCurrentIndex(d ? lcbCode->findData(d->Code()) : -1);
    FFilling = false;
}

// ================================================================ stations

TfELPCountryStations::TfELPCountryStations(QWidget* AParent)
    : TfELPCountryBoundForm("fELPCountryStations", SELPCountryStationsCaption, "pStations", AParent)
{
    // Both calls must come first: they assign the control members that the keyboard list and the
    // Tab order below read.
    PrepareStation(true);
    PrepareStation(false);
    // The stretched columns are the name and the siding of each half: 0 + 2 and 0 + 3 for the
    // dispatch, 4 + 2 and 4 + 3 for the destination.
    FGrid->setColumnStretch(2, 2);
    FGrid->setColumnStretch(3, 2);
    FGrid->setColumnStretch(6, 2);
    FGrid->setColumnStretch(7, 2);
    FKeyboardControls = {leDispatchStationName, neDispatchSiding, leDestinationStationName, neDestinationSiding};
    // Each call puts its second control right after its first, so the calls have to follow the
    // chain in order: code, name and siding of the dispatch, then the same for the destination.
    setTabOrder(edtDispatchStationCode, leDispatchStationName);
    setTabOrder(leDispatchStationName, neDispatchSiding);
    setTabOrder(neDispatchSiding, edtDestinationStationCode);
    setTabOrder(edtDestinationStationCode, leDestinationStationName);
    setTabOrder(leDestinationStationName, neDestinationSiding);
}

// Builds one half of the panel, the dispatch in columns 0 to 3 or the destination in columns 4 to
// 7. The flag also picks the path prefix, so the same code binds either station object. Handlers
// are assigned before the bindings, and the members are set last.
void TfELPCountryStations::PrepareStation(bool ADispatch)
{
    const int col = ADispatch ? 0 : 4;
    const QString path = ADispatch ? QStringLiteral("Despatch.") : QStringLiteral("Destination.");
    std::unique_ptr<TELPCountryStations> sample(new TELPCountryStations);
    QLineEdit* admin = AddReadOnlyEdit(0, col, ADispatch ? "leDispatchStationAdministration" : "leDestinationStationAdministration",
                                       ADispatch ? QStringLiteral("Stacja nadania:") : QStringLiteral("Stacja przeznaczenia:"),
                                       path + QStringLiteral("Administration"));
    // The administration takes focus neither by Tab nor by click, which overrides the Tab stop of
    // the read-only look.
    admin->setFocusPolicy(Qt::NoFocus);
    admin->setMaximumWidth(40);
    THbDbNotepadEdit* code = AddNotepadEdit(0, col + 1, ADispatch ? "edtDispatchStationCode" : "edtDestinationStationCode",
                                            QString());
    code->setMinimumWidth(80);
    HbNotepadEditPrepareOrClear(code, QStringLiteral("NCP_STACJE_WOT"));
    // The number can be typed as well as picked. The two need different treatment of the station
    // name, and the typedByHand property on the edit tells them apart.
    code->SetNotepadTextReadOnly(false);
    code->SetNotepadSelectNext(true);
    QLineEdit* name = AddReadOnlyEdit(0, col + 2, ADispatch ? "leDispatchStationName" : "leDestinationStationName",
                                      QStringLiteral("nazwa:"), path + QStringLiteral("Name"));
    THbDbNotepadEdit* siding = AddNotepadEdit(0, col + 3, ADispatch ? "neDispatchSiding" : "neDestinationSiding",
                                              QStringLiteral("bocznica:"));
    HbNotepadEditPrepareOrClear(siding, QStringLiteral("NCP_ELP_KRAJ_BOCZNICE"));
    siding->SetNotepadTextReadOnly(false);
    siding->SetNotepadCanDelete(true);

    // The unary plus turns each lambda into a plain function pointer, giving both branches one
    // type. The handlers keep this accessor and not a station pointer, so they reach the station
    // of whichever view-model is set when they run.
    TELPStation* (*station)(TELPCountryStations*) =
        ADispatch ? +[](TELPCountryStations* s) -> TELPStation* { return s->Despatch(); }
                  : +[](TELPCountryStations* s) -> TELPStation* { return s->Destination(); };
    // a chosen WOT station brings its name
    code->OnNotepadAfterSetData = [this, code, station](QObject*, THbNotepad* ANotepad) {
        // Marks the number as chosen, so the editingFinished handler will not look it up and
        // replace the name set here.
        code->setProperty("typedByHand", false);
        TELPCountryStations* d = FViewModel ? FViewModel->GetData() : nullptr;
        if (d && ANotepad && ANotepad->GetDataSet())
            station(d)->SetName(ANotepad->GetDataSet()->FieldByName(QStringLiteral("st_nazwa"))->AsString());
        // the list's number (a number column drops the leading zero) shows
        // as the note keeps it: five digits, "-" and the check digit
        if (d && code->text() != station(d)->CodeFmt())
            code->setText(station(d)->CodeFmt());
    };
    // the list opens on the station already entered
    code->OnSetNotepadParamsValues = [this, station](QObject*, THbNotepad*, QString&, Variant& AValues, QString&) {
        TELPCountryStations* d = FViewModel ? FViewModel->GetData() : nullptr;
        // The list gets the plain code and not the formatted one shown in the edit. With no code
        // entered AValues stays as it came.
        if (d && !station(d)->Code().isEmpty())
            AValues = Variant(VariantArray{Variant(station(d)->Code())});
    };
    // A number typed by hand names its station from the WOT list (none when
    // the list does not know it), so that no other station's name stays.
    // Only a number typed since the last choice is looked up: leaving the
    // edit after a choice keeps the chosen name. A list that cannot be read
    // knows no name either.
    connect(code, &QLineEdit::textEdited, this, [code] {
        if (!code->NotepadDataSetting())
            code->setProperty("typedByHand", true);
    });
    connect(code, &QLineEdit::editingFinished, this, [this, code, station] {
        TELPCountryStations* d = FViewModel ? FViewModel->GetData() : nullptr;
        // Until the first typing the property does not exist, and an invalid QVariant converts to
        // false, so merely passing through the edit looks nothing up.
        if (!d || code->NotepadDataSetting() || !code->property("typedByHand").toBool())
            return;
        // QLineEdit can report editingFinished on Return and again on losing focus. Clearing the
        // flag before the lookup makes the second report do nothing.
        code->setProperty("typedByHand", false);
        TELPStation* s = station(d);
        QString found;
        try {
            IPtr<IWOTStationNameFinder> finder = GlobalContainer().TryResolve<IWOTStationNameFinder>();
            if (s->Code().isEmpty() || !finder || !finder->FindNameByNumber(s->Code(), found))
                found.clear();
        } catch (const std::exception&) {
            found.clear();
        }
        // Reached in every outcome, so an unknown number overwrites the former name with an empty
        // one. The lookup used the station's Code and not the edit's text, so it depends on the
        // binding having stored the number by now.
        s->SetName(found);
    });
    // typing a siding keeps the name without a technical code
    connect(siding, &QLineEdit::textEdited, this, [this, siding, station] {
        if (!siding->hasFocus() || siding->NotepadDataSetting())
            return;
        // The key and the technical code belong to a siding picked earlier and no longer fit the
        // typed name, so both are dropped while the text itself stays.
        siding->SetNotepadIdValue(Variant());
        if (TELPCountryStations* d = FViewModel ? FViewModel->GetData() : nullptr)
            station(d)->SetSidingCodeTech(QString());
    });
    siding->OnNotepadAfterSetData = [this, ADispatch](QObject*, THbNotepad* ANotepad) {
        if (!FViewModel || !ANotepad)
            return;
        if (ADispatch)
            FViewModel->DispatchSidingSetValuesFromNotepad(ANotepad->GetDataSet());
        else
            FViewModel->DestinationSidingSetValuesFromNotepad(ANotepad->GetDataSet());
    };
    // only the sidings of the station entered, when there is one
    siding->OnSetNotepadParamsValues = [this, ADispatch](QObject*, THbNotepad* ANotepad, QString&, Variant&, QString&) {
        TDataSet* ds = ANotepad ? ANotepad->GetDataSet() : nullptr;
        if (!FViewModel || !ds)
            return;
        // Asked anew whenever the list needs its parameters, so a station changed since the last
        // time is taken into account.
        ds->SetFilter(ADispatch ? FViewModel->DispatchSidingListFilter() : FViewModel->DestinationSidingListFilter());
        ds->SetFiltered(ADispatch ? FViewModel->DispatchSidingListFiltered() : FViewModel->DestinationSidingListFiltered());
    };
    // the bindings chain after the handlers above
    BindNotepadEdit(nullptr, FBindings.get(), code, FBindingSupport->BindScope(), QString(), dirBidirectional,
                    path + QStringLiteral("CodeFmt"), dirBidirectional);
    // Two values travel here: the technical code as the list's key and the siding's name as the
    // shown text, both in either direction.
    BindNotepadEdit(nullptr, FBindings.get(), siding, FBindingSupport->BindScope(), path + QStringLiteral("SidingCodeTech"),
                    dirBidirectional, path + QStringLiteral("Siding"), dirBidirectional, sample.get());
    // Caps the length at 70 but keeps a shorter positive one: QLineEdit's default of 32767 becomes
    // 70, while 40 would stay 40.
    if (siding->maxLength() > 70 || siding->maxLength() <= 0)
        siding->setMaxLength(70);
    // The handlers above captured the local pointers, so they do not depend on these members being
    // set.
    if (ADispatch) {
        leDispatchStationAdministration = admin;
        edtDispatchStationCode = code;
        leDispatchStationName = name;
        neDispatchSiding = siding;
    } else {
        leDestinationStationAdministration = admin;
        edtDestinationStationCode = code;
        leDestinationStationName = name;
        neDestinationSiding = siding;
    }
}

TfELPCountryStations::~TfELPCountryStations() { Detach(); }

HRESULT TfELPCountryStations::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCountryStationsEditVM>>(this, iid, obj);
}

void TfELPCountryStations::SetViewModel(const IPtr<IELPCountryStationsEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        Detach();
        return;
    }
    Attach(FViewModel->GetData(), FViewModel->Section());
    // The bound object is the pair of stations, while codes and names live in its two inner
    // objects. Both are registered for each new view-model, so that a change such as SetName
    // inside a station can reach the bindings.
    if (TELPCountryStations* d = FViewModel->GetData()) {
        FBindingSupport->AddExtraNotifier(d->Destination());
        FBindingSupport->AddExtraNotifier(d->Despatch());
    }
}

// ================================================================ commodity

TfELPCountryCommodity::TfELPCountryCommodity(QWidget* AParent)
    : TfELPCountryBoundForm("fELPCountryCommodity", SELPCountryCommodityCaption, "pCommodity", AParent)
{
    std::unique_ptr<TELPCommodity> sample(new TELPCommodity);
    leNHM = AddNotepadEdit(0, 0, "leNHM", QStringLiteral("NHM - kod:"));
    if (QLabel* l = LabelOf(leNHM))
        l->setObjectName(QStringLiteral("lblNHMCode"));
    HbNotepadEditPrepareOrClear(leNHM, QStringLiteral("NCP_TOWARY_NHM"));
    leNHM->SetNotepadTextReadOnly(false);
    // the NHM number's shown form has no declared length: the code's ten
    if (leNHM->maxLength() <= 0 || leNHM->maxLength() > 10)
        leNHM->setMaxLength(10);
    leNHMName = AddEdit(0, 1, "leNHMName", QStringLiteral("nazwa:"), QStringLiteral("NHMName"), sample.get(), 3);
    // The name can be edited, but Tab passes it by, since it normally comes with the chosen
    // number.
    leNHMName->setFocusPolicy(Qt::ClickFocus);
    neRIDId = AddNotepadEdit(1, 0, "neRIDId", QStringLiteral("RID id:"));
    if (QLabel* l = LabelOf(neRIDId))
        l->setObjectName(QStringLiteral("lblRIDId"));
    // Key and shown text are both the id, so the edit displays only a number. The code and the
    // name of the entry appear in the two read-only edits beside it.
    neRIDId->SetNotepadFieldKey(QStringLiteral("Id"));
    neRIDId->SetNotepadFieldValue(QStringLiteral("Id"));
    neRIDId->SetNotepadCanSelect(true);
    neRIDId->SetNotepadCanDelete(true);
    leRIDCode = AddReadOnlyEdit(1, 1, "leRIDCode", QStringLiteral("kod:"), QStringLiteral("RIDCode"), sample.get());
    leRIDCode->setFocusPolicy(Qt::ClickFocus);
    leRIDName = AddReadOnlyEdit(1, 2, "leRIDName", QStringLiteral("nazwa:"), QStringLiteral("RIDName"), sample.get());
    leRIDName->setFocusPolicy(Qt::ClickFocus);
    leDescriptionNhmRid = AddEdit(1, 3, "leDescriptionNhmRid", QStringLiteral("Dodatkowy opis towaru dla NHM/RID:"),
                                  QStringLiteral("DescriptionNHMRID"), sample.get());
    FGrid->setColumnStretch(2, 2);
    FGrid->setColumnStretch(3, 3);
    FGrid->setRowStretch(10, 1);
    FKeyboardControls = {leNHM, neRIDId, leRIDCode, leNHMName, leRIDName, leDescriptionNhmRid};
    // The order matters: the view-model first turns the row into values of the note, and only then
    // is NHMFmt read back for display.
    leNHM->OnNotepadAfterSetData = [this](QObject*, THbNotepad* ANotepad) {
        if (FViewModel && ANotepad)
            FViewModel->NHMValuesSet(ANotepad->GetDataSet());
        // the chosen number shows in the number's format, as the note keeps it
        if (TELPCommodity* d = FViewModel ? FViewModel->GetData() : nullptr)
            if (leNHM->text() != d->NHMFmt())
                leNHM->setText(d->NHMFmt());
    };
    neRIDId->OnNotepadAfterSetData = [this](QObject*, THbNotepad* ANotepad) {
        if (FViewModel && ANotepad)
            FViewModel->RIDValuesSet(ANotepad->GetDataSet());
    };
    // Deletion goes through the view-model because this edit's binding carries RID_Id alone.
    neRIDId->OnDeleteData = [this](QObject*) {
        if (FViewModel)
            FViewModel->RIDValuesClear();
    };
    // the bindings chain after the handlers above
    BindNotepadEdit(nullptr, FBindings.get(), leNHM, FBindingSupport->BindScope(), QStringLiteral("NHM"), dirSourceToControl,
                    QStringLiteral("NHMFmt"), dirBidirectional, sample.get());
    // The directions are the reverse of those for the NHM number. There the typed text is written
    // to the note and the key only shown; here the key is written and the text only shown.
    BindNotepadEdit(nullptr, FBindings.get(), neRIDId, FBindingSupport->BindScope(), QStringLiteral("RID_Id"),
                    dirBidirectional, QStringLiteral("RID_Id"), dirSourceToControl);
}

TfELPCountryCommodity::~TfELPCountryCommodity() { Detach(); }

HRESULT TfELPCountryCommodity::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCountryCommodityEditVM>>(this, iid, obj);
}

void TfELPCountryCommodity::SetViewModel(const IPtr<IELPCountryCommodityEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    if (!FViewModel) {
        Detach();
        return;
    }
    Attach(FViewModel->GetData(), FViewModel->Section());
    // The view-model names the RID list to use, so it cannot be set in the constructor as the NHM
    // list is. A failure here must not keep the rest of the panel from working.
    try {
        if (IPtr<IHbNotepads> notepads = GlobalContainer().TryResolve<IHbNotepads>())
            neRIDId->SetNotepad(notepads->GetNotatnik(FViewModel->RIDNotepadId()));
    } catch (const std::exception&) {
        // no dictionary: the RID edit stays without its list
    }
}
