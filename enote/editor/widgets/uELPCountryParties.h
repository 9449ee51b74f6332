#pragma once
// The small section forms of a domestic note, each showing one object of
// the note through bindings: "9. Nadawca", "10. Odbiorca", "17. Płatnik",
// "3.-5. Relacja" and "Towar domyślny". Their pick-lists (WOT stations,
// sidings filtered by the station, NHM, RID) hand the chosen row to the
// section view-model, which turns it into values of the note.
//
// Ownership: widgets of the document layout. Each form holds its section
// view-model by reference count; the bound object belongs to the note's
// edit view-model, which outlives the form's SetViewModel(nullptr) (the
// destructor detaches too). The bindings belong to the form.

#include "enote/model/uELPCountryVM.Intf.h"
#include "enote/editor/widgets/uELPUI.BoundForm.h"
#include "framework/HbMVVM.h"
#include <QWidget>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TBindingsList;
class THbBindingSupport;
class THbDbNotepadEdit;
struct IQDEditControlsPrepareContextMenu;
struct IHbRefreshable;

// The domestic look of the bound section form: captions above their
// controls, read-only edits in the button face (reached by Tab unless a form
// says otherwise), every entry into the panel making the section current,
// and the form's text controls on the Polish keyboard.
class TfELPCountryBoundForm : public TfELPBoundSectionForm {
    Q_OBJECT
public:
    TfELPCountryBoundForm(const char* AName, const QString& ACaption, const char* APanelName, QWidget* AParent);
    // Its text controls get the keyboard menu, Polish by default.
    QWidget* PrepareKeyboard(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator);

protected:
    void Attach(TObject* AData, const IPtr<IDocumentSectionEditVM>& ASection) { AttachData(AData, ASection); }
    void Detach() { DetachData(); }

    QList<QWidget*> FKeyboardControls;
};

inline const QString SELPCountryConsignorCaption = QStringLiteral("9. Nadawca");
inline const QString SELPCountryConsigneeCaption = QStringLiteral("10. Odbiorca");
inline const QString SELPCountryPayerCaption = QStringLiteral("17. Płatnik");
inline const QString SELPCountryStationsCaption = QStringLiteral("3.-5. Relacja");
inline const QString SELPCountryCommodityCaption = QStringLiteral("Towar domyślny");

class TfELPCountryConsignor : public TfELPCountryBoundForm, public virtual IHbMVVMView<IELPCountryConsignorEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryConsignor(QWidget* AParent = nullptr);
    ~TfELPCountryConsignor() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCountryConsignorEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryConsignorEditVM>& AValue) override;
    QLineEdit *leCountryCode, *leIdentifier, *leOrganizationalUnit, *leName, *leStreet, *leCity, *lePostalCode, *leEmail;

private:
    IPtr<IELPCountryConsignorEditVM> FViewModel;
};

class TfELPCountryConsignee : public TfELPCountryBoundForm, public virtual IHbMVVMView<IELPCountryConsigneeEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryConsignee(QWidget* AParent = nullptr);
    ~TfELPCountryConsignee() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCountryConsigneeEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryConsigneeEditVM>& AValue) override;
    QLineEdit *leIdentifier, *leNIP, *leName, *leStreet, *leCity, *lePostalCode, *leEmail, *lePhone, *leFax,
        *leInformation;

private:
    IPtr<IELPCountryConsigneeEditVM> FViewModel;
};

class TfELPCountryPayer : public TfELPCountryBoundForm, public virtual IHbMVVMView<IELPCountryPayingEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryPayer(QWidget* AParent = nullptr);
    ~TfELPCountryPayer() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCountryPayingEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryPayingEditVM>& AValue) override;
    // The combo from the note's code, and back.
    void CodeRefresh();
    QComboBox* lcbCode = nullptr;
    QLabel* lblCode = nullptr;
    QLineEdit *leIdentifier, *leAgreementNumber;

private:
    IPtr<IELPCountryPayingEditVM> FViewModel;
    bool FFilling = false;
};

class TfELPCountryStations : public TfELPCountryBoundForm, public virtual IHbMVVMView<IELPCountryStationsEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryStations(QWidget* AParent = nullptr);
    ~TfELPCountryStations() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCountryStationsEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryStationsEditVM>& AValue) override;
    QLineEdit* leDispatchStationAdministration = nullptr;
    THbDbNotepadEdit* edtDispatchStationCode = nullptr;
    QLineEdit* leDispatchStationName = nullptr;
    THbDbNotepadEdit* neDispatchSiding = nullptr;
    QLineEdit* leDestinationStationAdministration = nullptr;
    THbDbNotepadEdit* edtDestinationStationCode = nullptr;
    QLineEdit* leDestinationStationName = nullptr;
    THbDbNotepadEdit* neDestinationSiding = nullptr;

private:
    void PrepareStation(bool ADispatch);
    IPtr<IELPCountryStationsEditVM> FViewModel;
};

class TfELPCountryCommodity : public TfELPCountryBoundForm, public virtual IHbMVVMView<IELPCountryCommodityEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryCommodity(QWidget* AParent = nullptr);
    ~TfELPCountryCommodity() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCountryCommodityEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryCommodityEditVM>& AValue) override;
    THbDbNotepadEdit* leNHM = nullptr;
    QLineEdit* leNHMName = nullptr;
    THbDbNotepadEdit* neRIDId = nullptr;
    QLineEdit *leRIDCode, *leRIDName, *leDescriptionNhmRid;

private:
    IPtr<IELPCountryCommodityEditVM> FViewModel;
};
