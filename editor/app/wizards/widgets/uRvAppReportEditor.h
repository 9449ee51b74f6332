#pragma once
// The repository editor of report templates: the template stream of the
// selected node shown as text (the report engine's XML) and written back
// when the user saves it or leaves the text, but only when the engine can
// load it. A template the engine rejects is refused with the engine's
// reason and the stream keeps its bytes. There is no graphical designer:
// the text is the template.
//
// Ownership: the editor owns its form (made without owner, freed with the
// editor); the editor is freed by its last interface reference. The stream
// is the repository's: the form keeps only its path.

#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TMemoryStream;

class TfReportEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfReportEditor(QWidget* AParent = nullptr);
    QPlainTextEdit* mmSzablon = nullptr;
    QLabel* lblBlad = nullptr;
    QPushButton* btnZapisz = nullptr;

    // Shows the stream's text (nil: nothing to edit); APath is where the
    // repository keeps it.
    void Wczytaj(TMemoryStream* AStream, const QString& APath);
    // Writes a changed text back when the engine loads it; false (with the
    // reason shown) when it does not, the stream then unchanged.
    bool Zapisz();
    // The stream at the edited path, looked up anew: the node may have gone
    // from the repository since it was selected.
    TMemoryStream* Stream() const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QString FSciezka;
};

class TReportEditor : public TInterfacedObject, public virtual IHbObjRepoEditor {
    HB_CLASS(TReportEditor, TInterfacedObject)
public:
    TReportEditor();
    ~TReportEditor() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QWidget* GetControl() override;
    // A stream node's bytes are edited; any other object leaves the form empty.
    void SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>& AInfo) override;
    TfReportEditor* Form() const { return FForm; }

private:
    TfReportEditor* FForm;
};

// The report editor for the report template paths of the repository (the
// shipped report's template among them), in the registry of the repository
// editor's editors when the program has one; once per program.
void RegisterRvAppReportEditor();
