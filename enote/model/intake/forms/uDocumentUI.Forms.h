#pragma once
// The small processes through which the workbook windows and their
// view-models ask the user and find windows without touching dialogs or the
// main window themselves: the yes/no/cancel message, the save-changes
// question, the section confirmation, the workbook file dialogs, the window
// of a file and the active workbook's view-model.
//
// Ownership: all reference counted. A message process lives for one
// question; each dialog process owns its dialog (no Qt parent) and, held as
// a singleton, keeps the last folder and name between uses.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "framework/ui/HbDialogs.h"

#include <memory>

class QFileDialog;

class THbShowMessageModalResultProcess : public TInterfacedObject, public virtual IHbModalResultProcess {
    HB_CLASS(THbShowMessageModalResultProcess, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // AMessageText comes from code; the parameters are put into it at once.
    // A warning with Yes, No and Cancel, Yes the default.
    THbShowMessageModalResultProcess(const QString& AMessageText, const QList<Variant>& AParams);
    // The modal box; the button pressed as a modal result.
    TModalResult Execute() override;

    TMsgDlgBtn DialogBtnDef = mbYes;
    TMsgDlgButtons DialogBtns{mbYes, mbNo, mbCancel};
    TMsgDlgType DialogType = mtWarning;
    int32_t HelpCtx = 0;
    QString MessageText;
};

// "Czy zapisać wprowadzone zmiany do pliku: %s?" when the first parameter
// is a text and the parameters make a non-empty name; else "Czy zapisać
// zmiany wprowadzone w dokumencie?".
class TQDFileSaveWarningProcessFactory : public TInterfacedObject, public virtual IHbModalResultProcessFactory {
    HB_CLASS(TQDFileSaveWarningProcessFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbModalResultProcess> Produce(const QList<Variant>& AParams) override;
};

// The template with the section's caption, as a confirmation of the yes/no
// view factory, unshown.
class TQDDocumentSectionNameBooleanResultFactory : public TInterfacedObject,
                                                   public virtual IDocumentSectionBooleanResultFactory {
    HB_CLASS(TQDDocumentSectionNameBooleanResultFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDDocumentSectionNameBooleanResultFactory(const IPtr<IHbBooleanResultViewFactory>& AFactory, const QString& AMessageTempl);
    IPtr<IHbBooleanResultView> Produce(const IPtr<IDocumentSectionEditVM>& ASection) override;
    IPtr<IHbBooleanResultViewFactory> Factory() const { return FFactory; }
    const QString& MessageTempl() const { return FMessageTempl; }

private:
    IPtr<IHbBooleanResultViewFactory> FFactory;
    QString FMessageTempl;
};

// The template of the section confirmation the composition root registers.
inline const QString QDSectionClearTemplate =
    QStringLiteral("Usunąć wszystkie dane z sekcji: %s z bieżącego listu w aktywnym oknie?");

// Save dialog of workbook files: ".sht", "Pliki dokumentów (*.sht)",
// "Zapis dokumentu do pliku...", an existing file is not questioned.
class TQDSaveFileNameProcess : public TInterfacedObject, public virtual IQDSaveFileNameProcess {
    HB_CLASS(TQDSaveFileNameProcess, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDSaveFileNameProcess();
    ~TQDSaveFileNameProcess() override;
    bool Execute() override;
    QString GetFileName() override;
    void SetFileName(const QString& AValue) override;
    QFileDialog* SaveDialog() const { return FSaveDialog.get(); }

private:
    std::unique_ptr<QFileDialog> FSaveDialog;
};

// Open dialog of workbook files: the same filter, "Wybór dokumentu do
// odczytu...", the file must exist.
class TQDOpenFileNameShtProcess : public TInterfacedObject, public virtual IQDOpenFileNameProcess {
    HB_CLASS(TQDOpenFileNameShtProcess, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDOpenFileNameShtProcess();
    ~TQDOpenFileNameShtProcess() override;
    bool Execute() override;
    QString GetFileName() override;
    void SetFileName(const QString& AValue) override;
    QFileDialog* Dialog() const { return FDialog.get(); }

private:
    std::unique_ptr<QFileDialog> FDialog;
};

// The workbook window of a file among the main window's children, the
// latest first; names compare ignoring ASCII letter case.
class TQDDocumentsInfo : public TInterfacedObject, public virtual IQDDocumentViewsInfo {
    HB_CLASS(TQDDocumentsInfo, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindFileView(const QString& AFileName, IPtr<IDocumentWorkbookView>& AView) override;
};

// The view-model of the main window's active workbook window.
class TQDDocumentELPCurrentWorkbook : public TInterfacedObject,
                                      public virtual IDocumentELPCurrentWorkbook,
                                      public virtual IDocumentCurrentWorkbookVM {
    HB_CLASS(TQDDocumentELPCurrentWorkbook, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool DocumentViewModel(IPtr<IDocumentWorkbookVM>& AViewModel) override;
    bool DocumentELPViewModel(IPtr<IDocumentELPWorkbookVM>& AViewModel) override;
};

// The composition root's registrations of these processes.
void RegisterDocumentUIForms();
