#pragma once
// The CIM note's small section forms, each bound to one section object of
// the edited note: consignor, consignee, kind of shipment, shipment
// information, stations, paying with its additional charges, financial
// guarantees, default commodity and additional data. Each edit takes the
// declared length of its property; entering a form with an entry handler
// makes its section the editor's current one; the text controls switch the
// keyboard to Polish or to the note's foreign layout.
//
// Ownership: widgets of the CIM document layout. Each holds its section
// view-model by reference count; the bound object belongs to the note's
// edit view-model and outlives the form's SetViewModel(nullptr) (the
// destructor detaches too). Data sets the forms take from view-models for
// their grids belong to the forms.

#include "enote/cim/vm/uELPCIMVM.Intf.h"
#include "enote/editor/widgets/uELPUI.BoundForm.h"

class QAction;
class QCheckBox;
class QLabel;
class QRadioButton;
class TcxCurrencyEdit;
class TDataSource;
class TDBGridEh;
class TDBGridEhBands;

inline const QString SELPCIMConsignorCaption = QStringLiteral("1.-3. Nadawca");
inline const QString SELPCIMConsigneeCaption = QStringLiteral("4.-6. Odbiorca");
inline const QString SELPCIMShipmentKindCaption = QStringLiteral("CIM/CUV");
inline const QString SELPCIMShipmentInfoCaption = QStringLiteral("Przesyłka - informacje:");
inline const QString SELPCIMStationsCaption = QStringLiteral("3.-5. Relacja");
inline const QString SELPCIMPayingCaption = QStringLiteral("20. Opłacanie należności");
inline const QString SELPCIMGuaranteesCaption = QStringLiteral("26.- 28. Zabezpieczenia finansowe");
inline const QString SELPCIMCommodityCaption = QStringLiteral("Towar domyślny");
inline const QString SELPCIMAdditionalDataCaption = QStringLiteral("Dane dodatkowe");
inline const QString SELPCIMStationsTitle = QStringLiteral("Stacje DIUM: %1");
inline const QString SELPCIMNoDispatchCountry = QStringLiteral("Wybierz kraj nadania przed wyborem stacji nadania.");
inline const QString SELPCIMNoDestinationCountry =
    QStringLiteral("Wybierz kraj przeznaczenia przed wyborem stacji przeznaczenia.");
inline const QString SELPCIMPointMarked = QStringLiteral("Oznaczone miejsce:");
inline const QString SELPCIMPointTariff = QStringLiteral("Taryfowy punkt styczny:");

#define ELP_CIM_VIEW(V)                                                                                            \
public:                                                                                                            \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;                                                 \
    int32_t _AddRef() override { return -1; }                                                                      \
    int32_t _Release() override { return -1; }                                                                     \
    IPtr<V> GetViewModel() override { return FViewModel; }                                                         \
    void SetViewModel(const IPtr<V>& AValue) override;                                                             \
                                                                                                                   \
private:                                                                                                           \
    IPtr<V> FViewModel;                                                                                            \
                                                                                                                   \
public:

class TfELPCIMConsignor : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPCIMConsignorEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMConsignorEditVM)
    explicit TfELPCIMConsignor(QWidget* AParent = nullptr);
    ~TfELPCIMConsignor() override;
    QWidget* PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator);
    TcxCustomLookupComboBox* cbbAdministration;
    QLineEdit *leIdentifier, *leOrganizationalUnit, *leName, *leStreet, *leCity, *lePostalCode, *leEmail, *leVatMwst,
        *leCode, *lePayerCode, *leInformation;
};

class TfELPCIMConsignee : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPCIMConsigneeEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMConsigneeEditVM)
    explicit TfELPCIMConsignee(QWidget* AParent = nullptr);
    ~TfELPCIMConsignee() override;
    QWidget* PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator);
    TcxCustomLookupComboBox* cbbAdministration;
    QLineEdit *leIdentifier, *leNIP, *leVatMwst, *leName, *leStreet, *leCity, *lePostalCode, *leEmail, *lePhone,
        *leFax, *leCode, *lePayerCode, *leInformation;
};

class TfELPCIMShipmentKind : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPCIMShipmentKindEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMShipmentKindEditVM)
    explicit TfELPCIMShipmentKind(QWidget* AParent = nullptr);
    ~TfELPCIMShipmentKind() override;
    QRadioButton *rbCIM, *rbCUV;
    QCheckBox* chkExtraOridnary;
};

class TfELPCIMShipmentInfo : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPCIMShipmentInfoEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMShipmentInfoEditVM)
    explicit TfELPCIMShipmentInfo(QWidget* AParent = nullptr);
    ~TfELPCIMShipmentInfo() override;
    QWidget* PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator);
    QLineEdit *leConsignorReference, *lePlaceOfIssue;
    THbDateTimeEdit *deDateOfIssue, *deDateOfTaking;
};

class TfELPForeignStations : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPCIMStationsEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMStationsEditVM)
    explicit TfELPForeignStations(QWidget* AParent = nullptr);
    ~TfELPForeignStations() override;
    QWidget* PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator, TKeyboard ADefaultForeign);
    // What the station pick-list does before it opens: raises without a
    // country, otherwise gives the window title.
    QString StationPickListTitle(bool ADispatch);
    // The chosen row of the DIUM stations' list: its number and name.
    void StationChosen(bool ADispatch, TDataSet* ARow);
    // The sidings' pick-lists and the dispatch country, from the view-model.
    void StateRefresh();
    TcxCustomLookupComboBox *lcbDispatchStationAdministration, *lcbDestinationStationAdministration;
    THbDbNotepadEdit *edtDispatchStationCode, *edtDestinationStationCode, *neDispatchSiding, *neDestinationSiding;
    QLineEdit *leDispatchStationName, *leDestinationStationName;

private:
    void Unlisten();
    class TListener;
    IPtr<TListener> FListener;
    TELPCIMStations* FListened = nullptr;
    TELPCIMData* FListenedNote = nullptr;
    int FRouteHandle = 0;
};

class TfELPCIMFinancialGuarantees : public TfELPBoundSectionForm,
                                    public virtual IHbMVVMView<IELPCIMFinancialGuaranteesEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMFinancialGuaranteesEditVM)
    explicit TfELPCIMFinancialGuarantees(QWidget* AParent = nullptr);
    ~TfELPCIMFinancialGuarantees() override;
    TcxCurrencyEdit *ceCargoValueAmount, *ceDeliveryValueAmount, *ceCreditAmount;
    TcxCustomLookupComboBox *lcbCargoValueCode, *lcbDeliveryValueCode, *lcbCreditCode;

private:
    TcxCurrencyEdit* AddAmount(int ARow, const char* AName, const QString& ALabel, const QString& AHint,
                               const QString& APath);
};

class TfELPCIMCommodity : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPForeignCommodityEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPForeignCommodityEditVM)
    explicit TfELPCIMCommodity(QWidget* AParent = nullptr);
    ~TfELPCIMCommodity() override;
    QWidget* PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator);
    THbDbNotepadEdit *leNHM, *neRIDId;
    QLineEdit *leNHMName, *leNHMNameForeign, *leSensitiveNumber, *leRIDCode, *leRIDName, *leRIDNameForeign,
        *leDescriptionNhmRid, *leDescriptionNhmRidForeign;
};

class TfELPCIMAdditionalData : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPCIMAdditionalDataEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMAdditionalDataEditVM)
    explicit TfELPCIMAdditionalData(QWidget* AParent = nullptr);
    ~TfELPCIMAdditionalData() override;
    QWidget* PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator);
    QLineEdit *leFlowOfLoad, *leFlowOfLoadDe, *leCustomNotes, *leCustomNotesDe, *lePortName, *lePortNameDe,
        *leShipName, *leShipNameDe, *leShipOwnerName, *leShipOwnerNameDe;
    TcxCustomLookupComboBox* leTransitProcedureCode;
    THbDateTimeEdit* deLoadDate;
};

// The paying: franco or Incoterms, the payment point and, for franco
// without all additional charges, the charges the consignor takes over.
class TfELPCIMPaying : public TfELPBoundSectionForm, public virtual IHbMVVMView<IELPCIMPayingEditVM> {
    Q_OBJECT
    ELP_CIM_VIEW(IELPCIMPayingEditVM)
    explicit TfELPCIMPaying(QWidget* AParent = nullptr);
    ~TfELPCIMPaying() override;
    // The controls' states from the paying.
    void StateRefresh();
    // The charges pick-list on the current row; whether one was chosen. A
    // new row left without a charge is cancelled.
    bool ChargeSelect(const QString& AText);
    // The point combo's list and value read again.
    void PointsReload();
    // The text the point combo shows for its value.
    QString PointDisplayText() const;
    TDataSet* ChargesDataSet() const { return FCharges; }
    QRadioButton *rbFranco, *rbIncoterms;
    TcxCustomLookupComboBox *lcbIncotermsCode, *lcbPointCode;
    QLabel* lblPointCode;
    QLineEdit* lePointName;
    QCheckBox* chkAllAdditionalCharges;
    QWidget* pAllAdditionalCharges;
    TDBGridEh* cxGrid;

private:
    void Unlisten();
    void FreeCharges();
    class TListener;
    IPtr<TListener> FListener;
    TELPCIMPaying* FListened = nullptr;
    TDataSet* FCharges = nullptr;
    TDataSource* dsData = nullptr;
    std::unique_ptr<TComponent> FChargesOwner;
};
