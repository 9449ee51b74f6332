#pragma once
// The section form "Przesyłka": a note's identity at the carrier — the
// shipment identifier, the sending date and number and the status, all
// read-only, with the button that reads the status from the carrier (only
// for a sent note), and the switches "UTI" and "Grupowa", which write the
// note at once. "Grupowa" of a sent group note shows bold: red until the
// carrier gave the group an id, green after.
//
// The controls follow the shipment information itself: the form listens to
// the data object's change notices, so the carrier's answers show at once.
//
// Ownership: a widget of its document view. The view-model is counted and
// held; its data object (the edited note's shipment information) belongs
// to the note kind's edit view-model and must outlive its being set here
// (SetViewModel(nullptr) before it goes; the destructor does it too).

#include "enote/model/uELPCommonVM.Intf.h"
#include "framework/HbMVVM.h"
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class TELPShipmentInfo;

inline const QString SELPShipmentCaption = QStringLiteral("Przesyłka");

class TfELPShipment : public QWidget, public virtual IHbMVVMView<IELPShipmentEditVM> {
    Q_OBJECT
public:
    explicit TfELPShipment(QWidget* AParent = nullptr);
    ~TfELPShipment() override;
    // A widget: not counted.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IPtr<IELPShipmentEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPShipmentEditVM>& AValue) override;

    // The controls from the data; empty without a view-model.
    void Refresh();
    // The look of "Grupowa" from the group flag and ids.
    void GroupDataAssigned();

    QWidget* pControls = nullptr;
    QLineEdit* leShipmentId = nullptr;
    QLineEdit* leSendDate = nullptr;
    QLineEdit* leSendNumber = nullptr;
    QCheckBox* chkUTI = nullptr;
    QCheckBox* chkGrupowa = nullptr;
    QLabel* lblStatus = nullptr;
    QLineEdit* leStatus = nullptr;
    QAction* actStatus = nullptr;  // the status edit's button

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TListener;
    TELPShipmentInfo* Data() const;
    void Detach();
    void StatusWidthPrepare();

    IPtr<IELPShipmentEditVM> FViewModel;
    IPtr<TListener> FListener;
    TELPShipmentInfo* FAttached = nullptr;
    bool FRefreshing = false;
};
