#pragma once
// What the small bound section forms of the e-note editors share: a
// borderless form whose main panel holds labelled controls, each bound to a
// property path of the section's object (edits take the declared length of
// the path), the section entry when the focus comes into the panel, the
// keyboard groups and the lookup combos over data sets or their factories.
//
// Ownership: a widget of its document layout. The bindings belong to the
// form; the bound object belongs to the note's edit view-model and must
// outlive its attaching (DetachData, or the destructor, before it goes).
// Data sets made for lookup combos belong to the combos.
// The CIM forms take it as it is; the domestic forms (TfELPCountryBoundForm)
// set captions above their controls and read-only edits in the button face.

#include "framework/HbGenerics.Utils.h"
#include "framework/HbMVVM.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/HbWideStrings.Intf.h"
#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class TBindingsList;
class TcxCustomLookupComboBox;
class TDataSet;
class THbBindingSupport;
class THbDateTimeEdit;
class THbDbNotepadEdit;
class TObject;
struct IDocumentSectionEditVM;
struct IHbDataSetFactory;
struct IHbRefreshable;
struct IQDEditControlsPrepareContextMenu;

class TfELPBoundSectionForm : public QWidget {
    Q_OBJECT
public:
    TfELPBoundSectionForm(const char* AName, const QString& ACaption, const char* APanelName, QWidget* AParent);
    ~TfELPBoundSectionForm() override;
    QWidget* Panel() const { return FPanel; }
    // The label of a control (nullptr for none).
    QLabel* LabelOf(QWidget* AControl) const { return FLabels.value(AControl); }
    THbBindingSupport* BindingSupport() const { return FBindingSupport.get(); }
    // Bindings made over the support so far (each made once, at creation).
    int BindingCount() const;
    // The keyboard groups' refreshable (nullptr before PrepareKeyboard).
    IHbRefreshable* KeyboardRefreshable() const { return FControlsPrepareRefreshable.get(); }
    // The objects the bindings listen to (0 while detached).
    int BindingNotifiedCount() const;

    // Where a control's caption stands: left of it in the next grid column
    // (its name "lbl" and the control's), or above it in the row before
    // (its name "lbl" and the control's without its lower-case prefix).
    enum class TLabels { Beside, Above };
    // How a read-only edit looks: reached by a click only, or in the button
    // face and on the Tab order.
    enum class TReadOnlyLook { ClickOnly, ButtonFaceTabStop };
    // The user-visible look of a text the user cannot type.
    static void ButtonFace(QLineEdit* AEdit);

    // The caption in the grid layout: each control at (row, column pair).
    QLineEdit* AddEdit(int ARow, int ACol, const char* AName, const QString& ALabel, const QString& APath,
                       TObject* ASample = nullptr, int ASpan = 1);
    QLineEdit* AddReadOnlyEdit(int ARow, int ACol, const char* AName, const QString& ALabel, const QString& APath,
                               TObject* ASample = nullptr, int ASpan = 1);
    // A date (or date-and-time with AFormat) edit, "Value" both ways.
    THbDateTimeEdit* AddDateEdit(int ARow, int ACol, const char* AName, const QString& ALabel, const QString& APath,
                                 bool ADateTime = false, const QString& AFormat = QString());
    // A lookup combo over key AKey and the list fields AList, "EditValue" both
    // ways; fixed list, sizeable drop-down of ARows rows, no tab stop when asked.
    TcxCustomLookupComboBox* AddLookupCombo(int ARow, int ACol, const char* AName, const QString& ALabel,
                                            const QString& APath, const QString& AKey, const QString& AList,
                                            int ARows, bool ATabStop = true);
    // A pick-list edit (its notepad set by its preparator or the caller).
    THbDbNotepadEdit* AddNotepadEdit(int ARow, int ACol, const char* AName, const QString& ALabel);
    QCheckBox* AddCheck(int ARow, int ACol, const char* AName, const QString& ACaption, const QString& APath);
    QRadioButton* AddRadio(int ARow, int ACol, const char* AName, const QString& ACaption, const QString& APath);
    // A label of its own over the layout cell.
    QLabel* AddLabel(int ARow, int ACol, const char* AName, const QString& ACaption, int ASpan = 1);
    QGridLayout* Grid() const { return FGrid; }

    // The combo's list from a data set (not owned) or from a new data set of
    // a factory (owned by the combo); both refresh the list and the value.
    static void LookupSet(TcxCustomLookupComboBox* ACombo, TDataSet* AList);
    static void LookupPrepare(TcxCustomLookupComboBox* ACombo, const IPtr<IHbDataSetFactory>& AFactory,
                              const QString& AKey, const QString& AList);

    // Groups of text controls with their default keyboards; the results join
    // one refreshable group, refreshed when the window is made again.
    void PrepareKeyboardGroups(const IPtr<IQDEditControlsPrepareContextMenu>& APreparator,
                               const QList<QPair<QList<QWidget*>, TKeyboard>>& AGroups);

protected:
    // Attaches the bindings to the object (the controls show its values) and
    // gives the section the form's caption when asked.
    void AttachData(TObject* AData, const IPtr<IDocumentSectionEditVM>& ASection, bool ACaption = true);
    void DetachData();
    // The focus coming into the panel calls Enter of the attached section
    // when the form has an entry handler.
    void SetEntry(bool AValue) { FEntry = AValue; }
    // Both before the first control is added.
    void SetLabels(TLabels AValue) { FLabelsPlace = AValue; }
    void SetReadOnlyLook(TReadOnlyLook AValue) { FReadOnlyLook = AValue; }
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    void AddControl(int ARow, int ACol, QWidget* AControl, const QString& ALabel, int ASpan);

    QWidget* FPanel = nullptr;
    QGridLayout* FGrid = nullptr;
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FBindingSupport;
    IPtr<IDocumentSectionEditVM> FSection;
    IPtr<IHbRefreshable> FControlsPrepareRefreshable;
    QMap<QWidget*, QLabel*> FLabels;
    bool FEntry = false;
    TLabels FLabelsPlace = TLabels::Beside;
    TReadOnlyLook FReadOnlyLook = TReadOnlyLook::ClickOnly;
};

// A widget is not counted: it answers the interfaces it implements itself.
template <class First, class... Rest, class Self>
HRESULT ELPWidgetAnswerFor(Self* self, const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IInterface::IID)
        p = static_cast<IInterface*>(static_cast<First*>(self));
    else if (iid == First::IID)
        p = static_cast<First*>(self);
    else
        ((iid == Rest::IID ? (p = static_cast<Rest*>(self), true) : false) || ...);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}
