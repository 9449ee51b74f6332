#pragma once
// The print program's settings dialog "Ustawienia programu": a tree of
// categories over a stack of pages, each page editing a group of fields of
// the options row (the options data module's one-row table). Nothing reaches
// the options object or its files before "&OK".
//
// Ownership: the dialog owns its options data module and every page (Qt
// children of the stack). Page factories are resolved per page and dropped
// once their page is made; a produced page belongs to the widget given as
// its owner.

#include "platform/rtti/Interfaces.h"
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TdmOpcje;
class TQDOpcje;

inline constexpr const char* SSetupCaption = "Ustawienia programu";
inline constexpr const char* SSetupFactoryPrefix = "Setup.Form.";

// Makes one settings page bound to the options row.
struct IQDOptionsPageFactory : virtual IInterface {
    HB_INTERFACE(IQDOptionsPageFactory, "{6E0B3A52-1F5C-4C1D-9A0E-7A3D1B5C2E41}")
    // The page, a child of AOwner, its controls bound to AOpcje; freed
    // again when anything fails before it is returned.
    virtual QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) = 0;
};

// Binds plain Qt controls to fields of a one-row data set: check boxes
// store 1/0, text boxes text, number boxes integers. A control writes its
// field only when the user changes it; Load fills every control from the row.
class TQDFieldBinder : public QObject {
public:
    explicit TQDFieldBinder(QObject* parent, TDataSet* ADataSet);
    void Bind(QCheckBox* ABox, const QString& AField);
    void Bind(QLineEdit* AEdit, const QString& AField);
    void Bind(QSpinBox* ASpin, const QString& AField);
    void Bind(QComboBox* ACombo, const QString& AField); // stores the item's index
    // Radio buttons by their ids in the group: a click writes the id.
    void Bind(QButtonGroup* AGroup, const QString& AField);
    void Load();
    QStringList Fields() const;

private:
    struct TBinding {
        QWidget* Control;
        QString Field;
    };
    void Write(const QString& AField, const QVariant& AValue);
    TDataSet* FDataSet;
    QList<TBinding> FBindings;
    bool FLoading = false;
};

// A page of check boxes, text and number boxes described by a table; the
// pages designed into the dialog and the factory families are made of these.
struct TQDSetupFieldSpec {
    enum TKind { Check, Text, Number, Group } Kind;
    QString Caption;
    QString Field;
    int Minimum = 0;
    int Maximum = 0;
};
QWidget* QDSetupFieldsPage(QWidget* AOwner, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs);

class TFSetup : public QDialog {
public:
    // AOpcje: the options to edit (the main data module's when null); not owned.
    explicit TFSetup(QWidget* AOwner = nullptr, TQDOpcje* AOpcje = nullptr);
    ~TFSetup() override;

    QTreeWidget* PLTOpcje() const { return FTree; }
    QStackedWidget* PLStrony() const { return FPages; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* DefaultsButton() const { return FDefaults; }
    TdmOpcje* dmOpcje() const { return FDm.get(); }
    // The page a tree node shows.
    QWidget* PageOf(QTreeWidgetItem* AItem) const;
    // Selects the node with this caption (as shown) and its page.
    bool SelectNode(const QString& ACaption);
    // The dialog's action-update rules, run on every idle turn.
    void UpdateActions();

    // Asks the user wagon-pattern question (a warning, Yes/No); true for Yes.
    std::function<bool(const QString&)> AskContinue;
    QLineEdit* WagonPatternBox() const { return FWagonPattern; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void done(int AResult) override;

private:
    void CreatePages();
    void NumberTree();
    void OkClicked();
    void DefaultsClicked();
    void RestorePlacement();
    void SavePlacement() const;
    void Reload();

    TQDOpcje* FOpcje;
    std::unique_ptr<TdmOpcje> FDm;
    QTreeWidget* FTree;
    QStackedWidget* FPages;
    QWidget* FEmpty = nullptr;
    QPushButton* FOk;
    QPushButton* FCancel;
    QPushButton* FHelp;
    QPushButton* FDefaults;
    QComboBox* FUstawienia = nullptr;
    QLineEdit* FWagonPattern = nullptr;
    QList<TQDFieldBinder*> FBinders;
    QHash<QTreeWidgetItem*, QWidget*> FNodePages;
    bool FPlacementRestored = false;
};

// Registers the page factories under their "Setup.Form.<name>" keys.
void RegisterSetupPageFactories();
