/*
 * Lets a user edit a printer character as a grid of toggle buttons and load whole fonts from disk.
 * The buttons themselves hold the dots: the preview reads them through Dot when it paints, and a
 * mediator moves them between the grid and the character definition. The dialog fills the grid
 * when it is built and takes it back only on OK. Two property editors open these dialogs from the
 * inspector and report a modification only when the dialog was confirmed.
 */
#include "editor/printing/fonteditor/uPrintFontEditor.h"
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"
#include "framework/ui/objrepo/HbPropertyInspector.h"
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <mutex>

// A square button that shows a set dot (a black disc) or nothing.
class TDotButton : public QAbstractButton {
public:
    explicit TDotButton(QWidget* AParent) : QAbstractButton(AParent)
    {
        setCheckable(true);
        // Clicking a dot leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xD4, 0xD0, 0xC8));
        p.setPen(QColor(0x80, 0x80, 0x80));
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's size, so
        // the rectangle is shrunk to keep the right and bottom edges visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (isChecked()) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(rect().adjusted(3, 3, -4, -4));
        }
    }
};

namespace {

// The character at one pixel per dot on white.
class TPreview : public QWidget {
public:
    TPreview(QWidget* AParent, const TfPrintFontEditor& AEditor) : QWidget(AParent), FEditor(AEditor) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Nothing is cached here; each paint asks the editor for the current dots, so a repaint is
        // enough after any change.
        for (int r = 0; r < FEditor.Rows(); ++r)
            for (int c = 0; c < FEditor.Columns(); ++c)
                if (FEditor.Dot(r, c))
                    p.fillRect(c, r, 1, 1, Qt::black);
    }

private:
    const TfPrintFontEditor& FEditor;
};

}  // namespace

TfPrintFontEditor::TfPrintFontEditor(QWidget* AParent) : QWidget(AParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FScroll = new QScrollArea(this);
    FPFont = new QWidget;
    FPFont->setObjectName(QStringLiteral("PFont"));
    FScroll->setWidget(FPFont);
    layout->addWidget(FScroll);
    // The preview shares the scrolled panel with the buttons, so both scroll together. It must
    // exist before SetGridSize, which positions it.
    FPreview = new TPreview(FPFont, *this);
}

void TfPrintFontEditor::SetGridSize(int AColumns, int ARows)
{
    // Deleting a button also detaches it from its Qt parent. The list is cleared right after so
    // that Dot and SetDot cannot reach freed buttons. Every dot is lost on a resize, even to the
    // same size.
    for (TDotButton* b : FButtons)
        delete b;
    FButtons.clear();
    FSizeX = AColumns;
    FSizeY = ARows;
    // Buttons are stored row by row, the order on which the index row × FSizeX + column in Dot,
    // SetDot and DotButton depends.
    for (int r = 0; r < FSizeY; ++r)
        for (int c = 0; c < FSizeX; ++c) {
            auto* b = new TDotButton(FPFont);
            b->setGeometry(c * FDotSizeX, r * FDotSizeY, FDotSizeX, FDotSizeY);
            // the tag of the original: row × columns + (columns − 1 − column)
            b->setProperty("Tag", r * FSizeX + (FSizeX - 1 - c));
            connect(b, &QAbstractButton::toggled, this, [this] { RedrawPreview(); });
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            b->show();
            FButtons.push_back(b);
        }
    // With 24 columns the preview starts at 24 × 16 + 10 = 394 and the panel is 384 + 24 + 20 =
    // 428 wide, which leaves 10 pixels to its right.
    FPreview->setGeometry(FSizeX * FDotSizeX + 10, 16, FSizeX, FSizeY);
    FPFont->resize(FSizeX * FDotSizeX + FSizeX + 20, FSizeY * FDotSizeY + 5);
}

bool TfPrintFontEditor::Dot(int ARow, int AColumn) const
{
    // A negative index becomes a huge size_t and fails the bound check, so it reads as no dot.
    // Only the combined index is checked: the caller must keep the column below FSizeX, since with
    // 8 columns (0, 8) is the button of row 1, column 0.
    const size_t i = size_t(ARow * FSizeX + AColumn);
    return i < FButtons.size() && FButtons[i]->isChecked();
}

void TfPrintFontEditor::SetDot(int ARow, int AColumn, bool AOn)
{
    const size_t i = size_t(ARow * FSizeX + AColumn);
    if (i < FButtons.size()) {
        // With signals blocked the toggled handler does not run, so filling a whole character does
        // not ask for a preview repaint per dot. The caller finishes with RedrawPreview.
        const QSignalBlocker quiet(FButtons[i]);
        FButtons[i]->setChecked(AOn);
    }
}

void TfPrintFontEditor::RedrawPreview()
{
    // Only schedules a paint; several calls before the event loop runs are merged into one.
    FPreview->update();
}

void TfPrintFontEditor::EnsureClientHeight(int AHeight)
{
    // The top-level window is resized, not this widget, and it is only ever made taller.
    QWidget* host = window();
    if (host->height() < AHeight)
        host->resize(host->width(), AHeight);
}

QWidget* TfPrintFontEditor::DotButton(int ARow, int AColumn) const
{
    const size_t i = size_t(ARow * FSizeX + AColumn);
    return i < FButtons.size() ? FButtons[i] : nullptr;
}

// ---------------------------------------------------------------- dialog

TCharDefinitionEditDialog::TCharDefinitionEditDialog(TCharInfoItem& AItem, QWidget* AParent) : QDialog(AParent)
{
    // The definition may be absent or of another kind; def is then null and the mediator is looked
    // up for a null class.
    auto* def = dynamic_cast<TCharDefinitionAsList*>(AItem.CharDefinition());
    const QString cls = AItem.CharDefinition() ? AItem.CharDefinition()->ClassName() : QString();
    setWindowTitle(QStringLiteral("%1 edytor znaku: %2: %3").arg(cls).arg(AItem.CharCode).arg(AItem.Char()));
    FMediator.reset(CreateCharDefinitionEditMediator(def ? def->ClassType() : nullptr));
    auto* layout = new QVBoxLayout(this);
    FEditor = new TfPrintFontEditor(this);
    layout->addWidget(FEditor);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(FEditor->sizeHint().width() + 260, 300);
    // The mediator must know the editor and the definition before it prepares the grid, and the
    // grid must be ready before the data is put into it.
    FMediator->Init(FEditor, def);
    FMediator->Prepare();
    FMediator->SetData();
}

TCharDefinitionEditDialog::~TCharDefinitionEditDialog() = default;

void TCharDefinitionEditDialog::accept()
{
    // The dots are taken before the dialog closes, so the definition is up to date when exec
    // returns Accepted. Rejecting does not pass through here.
    FMediator->GetData();
    QDialog::accept();
}

bool EditCharDefinition(TCharInfoItem& AItem, QWidget* AParent)
{
    TCharDefinitionEditDialog d(AItem, AParent);
    return d.exec() == QDialog::Accepted;
}

bool LoadCharInfoFontFile(TCharInfo& AFont, QWidget* AParent)
{
    // Checked before the file dialog opens, so the user is not asked for a file that could not be
    // loaded.
    if (!AFont.DefinitionClass())
        throw HbException(QStringLiteral("Obiekt nie ma przypisanej klasy definicji fontu."));
    QFileDialog d(AParent, QStringLiteral("Wybór pliku fontów"), QString(), QStringLiteral("Pliki fontów (*.ftb)"));
    d.setDefaultSuffix(QStringLiteral("ftb"));
    d.setFileMode(QFileDialog::ExistingFile);
    // A cancelled choice returns before the font is touched.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    TFileStream in(d.selectedFiles().first(), fmOpenRead);
    LoadCharInfoFromStream(AFont, in);
    return true;
}

// ---------------------------------------------------------------- property editors

namespace {

// The matrix of a character: its own properties below, the dot editor on
// the button.
class TcxCharDefinitionEditor : public TcxClassProperty {
public:
    using TcxClassProperty::TcxClassProperty;
    TcxPropertyAttributes GetAttributes() const override
    {
        TcxPropertyAttributes a = TcxClassProperty::GetAttributes();
        a.Include(ipaDialog);
        return a;
    }
    void Edit() override
    {
        // An instance of another type makes the button do nothing.
        auto* item = dynamic_cast<TCharInfoItem*>(Instance());
        if (item && EditCharDefinition(*item, Inspector()))
            Modified();
    }
};

class TcxCharDefinitionLoader : public TcxPropertyEditor {
public:
    using TcxPropertyEditor::TcxPropertyEditor;
    TcxPropertyAttributes GetAttributes() const override { return {ipaDialog, ipaReadOnly}; }
    QString GetValue() const override { return QStringLiteral("Press button to load font."); }
    // The shown text is a prompt, not a value, so anything written back is dropped.
    void SetValue(const QString&) override {}
    void Edit() override
    {
        auto* font = dynamic_cast<TCharInfo*>(Instance());
        if (font && LoadCharInfoFontFile(*font, Inspector()))
            Modified();
    }
};

}  // namespace

void RegisterPrintFontEditors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Each property is looked up by name, and one that is not found simply gets no editor.
        const PropertyInfo* definition = TCharInfoItem::StaticClass()->FindProperty(QStringLiteral("CharDefinition"));
        const PropertyInfo* loader = TCharInfo::StaticClass()->FindProperty(QStringLiteral("Loader"));
        if (definition)
            cxRegisterPropertyEditor(definition->Type, nullptr, QString(), cxEditorFactory<TcxCharDefinitionEditor>());
        if (loader)
            cxRegisterPropertyEditor(loader->Type, TCharInfo::StaticClass(), QStringLiteral("Loader"),
                                     cxEditorFactory<TcxCharDefinitionLoader>());
    });
}
