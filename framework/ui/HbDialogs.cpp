/*
 * Turns questions, messages and file-name requests into Qt dialogs and translates the user's
 * answer back into the platform's results. The factories format the text once and hand it to small
 * view or process objects, which end in MessageDlg when executed. There kButtons links the
 * requested set, Qt's flags and the modal results. File getters hold a "text|mask" filter that is
 * converted to Qt's form just before the dialog opens. A process-wide flag, read on each request,
 * replaces waiting for the user.
 */
#include "framework/ui/HbDialogs.h"
#include "framework/ui/HbPlatformTexts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

QString MsgDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return ResText("SMsgDlgWarning");
    case mtError: return ResText("SMsgDlgError");
    case mtInformation: return ResText("SMsgDlgInformation");
    case mtConfirmation: return ResText("SMsgDlgConfirm");
    default: return QApplication::applicationName();
    }
}

namespace {
struct BtnInfo {
    TMsgDlgBtn btn;
    QMessageBox::StandardButton qt;
    TModalResult result;
};
// The platform's order of the buttons.
const BtnInfo kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},           {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},              {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},     {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},  {mbAll, QMessageBox::YesAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll}, {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrHelp},        {mbClose, QMessageBox::Close, mrClose},
};
} // namespace

namespace {
// Shared by message and file dialogs; a change counts from the next request.
bool gDialogsUnattended = false;
} // namespace

void SetDialogsUnattended(bool AValue) { gDialogsUnattended = AValue; }
bool DialogsUnattended() { return gDialogsUnattended; }

TModalResult MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                        QWidget* parent)
{
    // The number of requested buttons decides here: {mbOK} gives count 1, prints the text and
    // returns mrOk, while {mbYes, mbNo} gives 2 and throws. An empty set also prints and returns
    // the initial mrOk.
    if (gDialogsUnattended) {
        int count = 0;
        TModalResult only = mrOk;
        for (const BtnInfo& b : kButtons)
            if (buttons.Contains(b.btn)) {
                ++count;
                only = b.result;
            }
        if (count > 1)
            throw Exception(msg);
        std::fprintf(stderr, "%s\n", msg.toUtf8().constData());
        std::fflush(stderr);
        return only;
    }
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(MsgDlgCaption(type));
    box.setText(msg);
    switch (type) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButtons qtButtons;
    for (const BtnInfo& b : kButtons)
        if (buttons.Contains(b.btn))
            qtButtons |= b.qt;
    // The buttons must be added before the loop below, since button() gives null for a flag the
    // box does not hold.
    box.setStandardButtons(qtButtons);
    for (const BtnInfo& b : kButtons) {
        if (!buttons.Contains(b.btn))
            continue;
        QAbstractButton* button = box.button(b.qt);
        // The button texts of the replaceable table ("&Tak", "&Nie", "Anuluj"...).
        static const struct {
            TMsgDlgBtn btn;
            const char* id;
        } texts[] = {{mbYes, "SMsgDlgYes"},     {mbNo, "SMsgDlgNo"},       {mbCancel, "SMsgDlgCancel"},
                     {mbAbort, "SMsgDlgAbort"}, {mbRetry, "SMsgDlgRetry"}, {mbIgnore, "SMsgDlgIgnore"},
                     {mbHelp, "SMsgDlgHelp"},   {mbNoToAll, "SMsgDlgNoToAll"}, {mbYesToAll, "SMsgDlgYesToAll"},
                     {mbAll, "SAllButton"},     {mbClose, "SCloseButton"}};
        for (const auto& t : texts)
            if (t.btn == b.btn && button)
                button->setText(ResText(t.id));
        // A defaultButton outside the requested set never gets here, which leaves the choice of
        // default to Qt.
        if (b.btn == defaultButton)
            box.setDefaultButton(b.qt);
    }
    // Esc and closing the window then count as pressing Cancel, whatever other buttons are shown.
    if (buttons.Contains(mbCancel))
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The clicked button is matched by pointer; a null one matches no row and ends as mrCancel.
    for (const BtnInfo& b : kButtons)
        if (buttons.Contains(b.btn) && box.button(b.qt) == clicked && clicked)
            return b.result;
    return mrCancel;
}

// ---------------------------------------------------------------- views

bool THbBooleanResultConfirmStaticTextView::Execute()
{
    // Closing the dialog counts as false, just as No does. Because two buttons are requested,
    // unattended mode raises an exception here instead of answering.
    return MessageDlg(FMsgText, FMsgDlgType, {mbYes, mbNo}, FMsgDefaultBtn) == mrYes;
}

IPtr<IHbBooleanResultView> THbBooleanResultConfirmViewFactory::ProduceFmt(const QString& message,
                                                                          const QList<Variant>& params,
                                                                          TMsgDlgType msgDlgType)
{
    // Formatting happens now, so the view keeps finished text and needs no parameters later. With
    // mbNo as default, a hasty Enter declines.
    const QString text = Format(message, params, FormatSettings());
    return IPtr<IHbBooleanResultView>(new THbBooleanResultConfirmStaticTextView(text, msgDlgType, mbNo));
}

void THbShowMessageProcess::Execute() { MessageDlg(FMsgText, FMsgType, {mbOK}, mbOK); }

IPtr<IHbAsceticProcess> THbMessageViewFactory::ProduceFmt(const QString& message, const QList<Variant>& params,
                                                          TMsgDlgType kind)
{
    const QString text = Format(message, params, FormatSettings());
    return IPtr<IHbAsceticProcess>(new THbShowMessageProcess(text, kind));
}

// ---------------------------------------------------------------- file names

QString HbDialogsOpenVerb() { return QStringLiteral("Otwórz"); }

THbFileDialogBase::THbFileDialogBase(const QString& title, const QString& defaultExt, const QString& formatDesc,
                                     const QString& initialDir, bool withPreview)
    : FDefaultExt(defaultExt), FFormatDesc(formatDesc), FInitialDir(initialDir), FTitle(title), FWithPreview(withPreview)
{
}

// A caller's title is used unchanged; an empty one is built from format, so "%s plik raportu..."
// becomes "Otwórz plik raportu...".
QString THbFileDialogBase::Title(const QString& title, const char* format)
{
    if (!title.isEmpty())
        return title;
    return Format(QString::fromUtf8(format), {Variant(HbDialogsOpenVerb())});
}

// Both placeholders take the same ext, as %0:s goes back to argument 0: "Plik tekstowy
// (*%s)|*%0:s" with ".txt" gives "Plik tekstowy (*.txt)|*.txt". The dot belongs in either format
// or ext, not in both.
QString THbFileDialogBase::Filter1(const char* format, const char* ext)
{
    return Format(QString::fromUtf8(format), {Variant(QString::fromLatin1(ext))});
}

QString THbFileDialogBase::ExcelFilter(THbExcelFileTypes types)
{
    QStringList parts;
    if (types.Contains(eftXlsx))
        parts << Filter1("Plik arkusza Microsoft Excel (*%s)|*%0:s", ".xlsx");
    if (types.Contains(eftXls))
        parts << Filter1("Plik arkusza Microsoft Excel 97-2003 (*.%s)|*.%0:s", "xls");
    // Each part is already a "text|mask" pair, so joining with a bar keeps the alternation; an
    // empty set gives an empty string.
    return parts.join(QLatin1Char('|'));
}

QString THbFileDialogBase::GraphicFilter(THbGraphicFileTypes types)
{
    QStringList parts;
    int n = 0;
    for (THbGraphicFileType t : {gftPNG, gftJPG, gftBmp})
        n += types.Contains(t) ? 1 : 0;
    // The combined entry needs at least two requested types and goes in first, which makes it the
    // filter the dialog starts with.
    if (n > 1)
        parts << Format(QStringLiteral("Wszystkie pliki graficzne|*%s;*.%s;*.%s"),
                        {Variant(QStringLiteral(".png")), Variant(QStringLiteral("jpg")), Variant(QStringLiteral("bmp"))});
    if (types.Contains(gftPNG))
        parts << Filter1("Plik graficzny PNG (*%s)|*%0:s", ".png");
    if (types.Contains(gftJPG))
        parts << Filter1("Plik graficzny JPG (*.%s)|*.%0:s", "jpg");
    if (types.Contains(gftBmp))
        parts << Filter1("Plik graficzny BMP (*.%s)|*.%0:s", "bmp");
    return parts.join(QLatin1Char('|'));
}

// Walks the pairs and drops a trailing text without a mask, so an empty description gives an empty
// list. Qt reads masks from the brackets: "Pliki|*.png;*.jpg" becomes "Pliki (*.png *.jpg)", while
// a text already ending in a bracket is kept and its mask part ignored.
QStringList FileDialogNameFilters(const QString& formatDesc)
{
    QStringList out;
    const QStringList parts = formatDesc.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i];
        const QString masks = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (text.trimmed().endsWith(QLatin1Char(')')) ? text : text + QStringLiteral(" (") + masks + QLatin1Char(')'));
    }
    return out;
}

QString THbOpenDialogFileNameGetter::GetFileName()
{
    QWidget* parent = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isModal()) {
            parent = w;
            break;
        }
    if (gDialogsUnattended)
        throw Exception(FTitle);
    QFileDialog dialog(parent, FTitle, FInitialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QString ext = FDefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    dialog.setNameFilters(FileDialogNameFilters(FFormatDesc));
    // Preselects the name given through SetFileName or accepted in an earlier call.
    if (!FFileName.isEmpty())
        dialog.selectFile(FFileName);
    // Throwing before FFileName is assigned keeps the earlier name after a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        throw EAbort(QStringLiteral("Operation aborted"));
    FFileName = dialog.selectedFiles().first();
    return FFileName;
}
