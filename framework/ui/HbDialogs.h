#pragma once
// Questions, messages and file choices as small interface objects, so that
// processes and view models ask a yes/no question, show a message or obtain a
// file name without touching a window themselves; and the message dialog they
// show. Every object here is reference-counted through its interface.

#include "framework/HbCoreIntf.h"
#include "framework/HbProcesses.h"
#include "platform/rtl/UiTypes.h"
#include "platform/rtl/Variant.h"
#include <QList>
#include <QString>
#include <functional>

class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;


// The platform's message dialog: caption after the type ("Ostrzeżenie",
// "Błąd", "Informacja", "Potwierdzenie" once the Polish texts are in place),
// the buttons in the platform's order, defaultButton focused. Returns the
// modal result of the button chosen (mrCancel when closed otherwise).
TModalResult MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                        QWidget* parent = nullptr);
// The caption text of a dialog type (through the replaceable texts).
QString MsgDlgCaption(TMsgDlgType type);

// For a program that runs where nobody can answer (no display): a message
// dialog with a choice raises Exception with its text, one with a single
// button writes the text to standard error and answers with that button, a
// file dialog raises Exception with its title. Nothing waits. Off unless the
// program sets it.
void SetDialogsUnattended(bool AValue);
bool DialogsUnattended();

struct IHbBooleanResultView : virtual IInterface {
    HB_INTERFACE_NAMED(IHbBooleanResultView)
    virtual bool Execute() = 0;
};

struct IHbBooleanResultViewFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbBooleanResultViewFactory)
    virtual IPtr<IHbBooleanResultView> ProduceFmt(const QString& message, const QList<Variant>& params,
                                                  TMsgDlgType msgDlgType) = 0;
};

struct IHbMessageViewFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbMessageViewFactory)
    virtual IPtr<IHbAsceticProcess> ProduceFmt(const QString& message, const QList<Variant>& params,
                                               TMsgDlgType kind) = 0;
};

class THbBooleanResultConfirmStaticTextView : public TInterfacedObject, public virtual IHbBooleanResultView {
    HB_CLASS(THbBooleanResultConfirmStaticTextView, TInterfacedObject)
public:
    THbBooleanResultConfirmStaticTextView(const QString& msgText, TMsgDlgType msgDlgType, TMsgDlgBtn defaultBtn)
        : FMsgDefaultBtn(defaultBtn), FMsgDlgType(msgDlgType), FMsgText(msgText) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Yes and No; True exactly when the user chose Yes.
    bool Execute() override;
    TMsgDlgBtn MsgDefaultBtn() const { return FMsgDefaultBtn; }
    TMsgDlgType MsgDlgType() const { return FMsgDlgType; }
    const QString& MsgText() const { return FMsgText; }

private:
    TMsgDlgBtn FMsgDefaultBtn;
    TMsgDlgType FMsgDlgType;
    QString FMsgText;
};

class THbBooleanResultConfirmViewFactory : public TInterfacedObject, public virtual IHbBooleanResultViewFactory {
    HB_CLASS(THbBooleanResultConfirmViewFactory, TInterfacedObject)
public:
    THbBooleanResultConfirmViewFactory() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The formatted text, the type and No as the default button.
    IPtr<IHbBooleanResultView> ProduceFmt(const QString& message, const QList<Variant>& params,
                                          TMsgDlgType msgDlgType) override;
};

class THbShowMessageProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(THbShowMessageProcess, TInterfacedObject)
public:
    THbShowMessageProcess(const QString& msgText, TMsgDlgType msgType) : FMsgText(msgText), FMsgType(msgType) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;
    const QString& MsgText() const { return FMsgText; }
    TMsgDlgType MsgType() const { return FMsgType; }

private:
    QString FMsgText;
    TMsgDlgType FMsgType;
};

class THbMessageViewFactory : public TInterfacedObject, public virtual IHbMessageViewFactory {
    HB_CLASS(THbMessageViewFactory, TInterfacedObject)
public:
    THbMessageViewFactory() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbAsceticProcess> ProduceFmt(const QString& message, const QList<Variant>& params, TMsgDlgType kind) override;
};

enum THbExcelFileType { eftXlsx, eftXls };
using THbExcelFileTypes = TSet<THbExcelFileType>;
enum THbGraphicFileType { gftPNG, gftJPG, gftBmp };
using THbGraphicFileTypes = TSet<THbGraphicFileType>;

// The verb of the default titles ("Otwórz").
QString HbDialogsOpenVerb();

class THbFileDialogBase : public TInterfacedObject, public virtual IHbFileNameGetter {
    HB_CLASS(THbFileDialogBase, TInterfacedObject)
public:
    THbFileDialogBase(const QString& title, const QString& defaultExt, const QString& formatDesc,
                      const QString& initialDir, bool withPreview);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void SetFileName(const QString& value) override { FFileName = value; }
    const QString& DefaultExt() const { return FDefaultExt; }
    // The filter as the platform's file dialogs take it: "text|mask|text|mask".
    const QString& FormatDesc() const { return FFormatDesc; }
    const QString& InitialDir() const { return FInitialDir; }
    const QString& Title() const { return FTitle; }
    bool WithPreview() const { return FWithPreview; }
    const QString& FileName() const { return FFileName; }

    // Makes a getter of class G (a THbFileDialogBase with this constructor).
    template <class G>
    static IPtr<IHbFileNameGetter> CreateForBPL(const QString& title, const QString& initialDir)
    {
        return Make<G>(Title(title, "%s plik pakietu..."), ".bpl", Filter1("Plik pakietu BPL (*%s)|*%0:s", ".bpl"),
                       initialDir, false);
    }
    template <class G>
    static IPtr<IHbFileNameGetter> CreateForPDF(const QString& title)
    {
        return Make<G>(Title(title, "%s plik raportu..."), ".pdf", Filter1("Plik Adobe Acrobat PDF (*%s)|*%0:s", ".pdf"),
                       QString(), false);
    }
    template <class G>
    static IPtr<IHbFileNameGetter> CreateForTxt(const QString& title)
    {
        return Make<G>(Title(title, "%s plik raportu..."), ".txt", Filter1("Plik tekstowy (*%s)|*%0:s", ".txt"),
                       QString(), false);
    }
    template <class G>
    static IPtr<IHbFileNameGetter> CreateForExcel(const QString& title, THbExcelFileTypes types)
    {
        return Make<G>(Title(title, "%s plik skoroszytu Excel..."), ".xlsx", ExcelFilter(types), QString(), false);
    }
    template <class G>
    static IPtr<IHbFileNameGetter> CreateForGraphicFiles(const QString& title, THbGraphicFileTypes types, bool withPreview)
    {
        return Make<G>(Title(title, "%s plik graficzny..."), ".png", GraphicFilter(types), QString(), withPreview);
    }
    template <class G>
    static IPtr<IHbFileNameGetter> CreateForXml(const QString& title)
    {
        return Make<G>(Title(title, "%s plik..."), ".xml", Filter1("Plik XML (*%s)|*%0:s", ".xml"), QString(), false);
    }

    static QString ExcelFilter(THbExcelFileTypes types);
    static QString GraphicFilter(THbGraphicFileTypes types);

protected:
    QString FDefaultExt;
    QString FFormatDesc;
    QString FInitialDir;
    QString FTitle;
    bool FWithPreview;
    QString FFileName;

private:
    template <class G>
    static IPtr<IHbFileNameGetter> Make(const QString& title, const char* ext, const QString& filter,
                                        const QString& initialDir, bool preview)
    {
        return IPtr<IHbFileNameGetter>(new G(title, QString::fromLatin1(ext), filter, initialDir, preview));
    }
    static QString Title(const QString& title, const char* format);
    static QString Filter1(const char* format, const char* ext);
};

// Opens the platform's open dialog (with a picture preview when asked);
// cancelling raises the silent EAbort. The chosen name is remembered for the
// next call.
class THbOpenDialogFileNameGetter : public THbFileDialogBase {
    HB_CLASS(THbOpenDialogFileNameGetter, THbFileDialogBase)
public:
    using THbFileDialogBase::THbFileDialogBase;
    QString GetFileName() override;
};

// The Qt form of a "text|mask|text|mask" filter ("text (masks);;...").
QStringList FileDialogNameFilters(const QString& formatDesc);
