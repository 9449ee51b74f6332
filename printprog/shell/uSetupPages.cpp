// The settings pages whose factories need more than a table: the attached
// documents, the weighing import; the dialog's file choosing and showing.

#include "printprog/shell/uSetupPages.h"

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/HbDialogs.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/shell/uQDEnums.h"
#include "printprog/shell/uSetup.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QFormLayout>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStyle>
#include <QUrl>

// ---------------------------------------------------------------- choosing and showing files

TQDSetupUi& QDSetupUi()
{
    // Made at the first call and handed out by reference, so a function replaced in it takes
    // effect for all later callers. The three functions stand in the order of the structure's
    // members: choose, open, message.
    static TQDSetupUi ui{
        [](const QString& ATitle, const QString& AFilter, const QString& ACurrent) {
            const QStringList filters = FileDialogNameFilters(AFilter);
            // A cancelled dialog gives an empty string; the callers take that as "keep the present
            // text". Qt expects several name filters in one string, parted by ";;".
            return QFileDialog::getOpenFileName(QApplication::activeWindow(), ATitle, ACurrent, filters.join(QStringLiteral(";;")));
        },
        [](const QString& AFileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName)); },
        [](const QString& AMessage) { QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), AMessage); },
    };
    return ui;
}

void QDSetupShowError(const std::exception& AError)
{
    // EAbort is the silent exception: it ends an action without telling the user anything.
    if (dynamic_cast<const EAbort*>(&AError))
        return;
    QString text = QString::fromUtf8(AError.what());
    // The program's own exceptions carry their text as a QString, which is preferred to what();
    // other standard exceptions show what() read as UTF-8.
    if (auto* e = dynamic_cast<const Exception*>(&AError))
        text = e->Message();
    QDSetupUi().Message(text);
}

// Asks merely whether a name is given, which is cheap enough to run at every keystroke. Whether
// the file exists and can be read is checked by Execute.
bool THbShowFileProcess::Available() { return FFileNameGetter && !FFileNameGetter->GetFileName().isEmpty(); }

void THbShowFileProcess::Execute()
{
    // A missing getter counts as an empty name and ends in the same exception as a missing file.
    const QString name = FFileNameGetter ? FFileNameGetter->GetFileName() : QString();
    const QFileInfo info(name);
    // isFile is false for a folder too, so a path to a folder is refused with this message instead
    // of being opened.
    if (name.isEmpty() || !info.isFile() || !info.isReadable())
        throw HbException(QStringLiteral("Podany plik: %1 nie istnieje lub brak uprawnień do jego odczytu.").arg(name));
    // A relative name is resolved against the current directory here, since the opener builds a
    // file URL from it.
    QDSetupUi().Open(info.absoluteFilePath());
}

namespace {

// The text of a box as a file name.
class TQDLineEditText : public TInterfacedObject, public virtual IHbGetText {
    HB_CLASS(TQDLineEditText, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TQDLineEditText(QLineEdit* AEdit) : FEdit(AEdit) {}
    QString GetText() override { return FEdit ? FEdit->text() : QString(); }

private:
    // Becomes null when the box is destroyed, while the process holding this object may live on;
    // the text then reads as empty and Available answers false.
    QPointer<QLineEdit> FEdit;
};

} // namespace

// Adds two buttons inside the box, one to choose a file and one to show it. The box must already
// have its object name, as the names of both actions are made from it: a box "A.B" gets
// "A.B.Wybierz" and "A.B.Pokaz".
void QDSetupAddDescriptionFileButtons(QLineEdit* AEdit, const QString& ATitle)
{
    QAction* choose = AEdit->addAction(AEdit->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    choose->setObjectName(AEdit->objectName() + QStringLiteral(".Wybierz"));
    choose->setToolTip(QStringLiteral("Wybór pliku"));
    // The box is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards.
    QObject::connect(choose, &QAction::triggered, AEdit, [AEdit, ATitle] {
        const QString chosen = QDSetupUi().Choose(ATitle, QStringLiteral("Pliki tekstowe (*.txt)|*.txt"), AEdit->text());
        if (!chosen.isEmpty())
            AEdit->setText(chosen);
    });
    QAction* show = AEdit->addAction(AEdit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    show->setObjectName(AEdit->objectName() + QStringLiteral(".Pokaz"));
    show->setToolTip(QStringLiteral("Pokaż plik"));
    // The process reads the box through a chain of getters at every call, so it works with the
    // text of the moment and not with the one present here. Both handlers below hold a reference
    // to it, which keeps it alive as long as their connections.
    IPtr<IHbProcess> process(new THbShowFileProcess(
        IPtr<IHbFileNameGetter>(new THbFileNameGetterFromTextReadOnly(IPtr<IHbGetText>(new TQDLineEditText(AEdit))))));
    auto update = [show, process] { show->setEnabled(process->Available()); };
    update();
    // textChanged also fires when the text is set by code, such as by the choose button above, so
    // the show button follows that as well as typing.
    QObject::connect(AEdit, &QLineEdit::textChanged, show, update);
    QObject::connect(show, &QAction::triggered, AEdit, [process] {
        // An exception must not leave a slot and pass through Qt's event loop, so it ends here as
        // a message.
        try {
            process->Execute();
        } catch (const std::exception& e) {
            QDSetupShowError(e);
        }
    });
}

// ---------------------------------------------------------------- factories

namespace {

// Gives the names of an enumeration as look-up items. AService selects the registration of the
// names, and the values become int keys, the form in which the drop-down list carries them.
template <class T>
QList<QPair<QVariant, QString>> EnumChoices(const char* AService)
{
    QList<QPair<QVariant, QString>> items;
    IPtr<IHbDbEnumerationNames<T>> names = GlobalContainer().Resolve<IHbDbEnumerationNames<T>>(QString::fromLatin1(AService));
    for (const THbIdNameRec<T>& r : names->ToArray())
        items.append({int(r.Id), r.Name});
    return items;
}

// Fills the first three members and leaves the rest at their defaults. A Number made here has the
// range 0 to 0, so its caller must set Minimum and Maximum. The captions hold Polish letters,
// hence UTF-8.
TQDSetupFieldSpec Field(TQDSetupFieldSpec::TKind AKind, const char* ACaption, const char* AField)
{
    return {AKind, QString::fromUtf8(ACaption), QString::fromUtf8(AField)};
}

// "Dokumenty załączone": what follows from handling attachments at all and
// from opening PDF files outside.
class TQDOpcjeDokumentyZalaczoneFabryka : public TInterfacedObject, public virtual IQDOptionsPageFactory {
    HB_CLASS(TQDOpcjeDokumentyZalaczoneFabryka, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The names are read when the factory is made, so both enumeration services have to be
    // registered by then; pages it produces later share these lists.
    TQDOpcjeDokumentyZalaczoneFabryka()
        : EnumNamesPdfPageFormat(EnumChoices<TQDAttachmentPdfPageFormat>(QD_DOKUMENTY_ZALACZONE_PDF_FORMAT_ENUM_NAMES)),
          EnumNamesPdfPngKind(EnumChoices<TQDAttachmentPNGKind>(QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES))
    {
    }
    QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) override
    {
        using S = TQDSetupFieldSpec;
        // From one second to one day (24 * 3600 = 86400).
        S timeout = Field(S::Number, "Limit czasu preparacji [s]:", "DocumentsAttachments.PrepareTimeout");
        timeout.Minimum = 1;
        timeout.Maximum = 86400;
        S format = Field(S::Lookup, "Format:", "DocumentsAttachments.PdfOptions.PageFormat");
        format.Choices = EnumNamesPdfPageFormat;
        // The arrows take 30 steps of 50 from the lowest to the highest value, 1500 / 50.
        S resolution = Field(S::Number, "Rozdzielczość:", "DocumentsAttachments.PdfOptions.Resolution");
        resolution.Minimum = 100;
        resolution.Maximum = 1600;
        resolution.Step = 50;
        S jpeg = Field(S::Number, "Jakość JPEG:", "DocumentsAttachments.PdfOptions.JPEGQuality");
        jpeg.Minimum = 1;
        jpeg.Maximum = 100;
        S png = Field(S::Lookup, "PNG rodzaj:", "DocumentsAttachments.PdfOptions.PNGKind");
        png.Choices = EnumNamesPdfPngKind;
        // The order of the table is the order on the page. The rows after the Group entry belong
        // to its box, and the code below counts on that when it takes the parent of the external
        // viewer box as the group.
        QWidget* page = QDSetupFieldsPage(
            AOwner, AOpcje,
            {Field(S::Check, "Obsługa dokumentów załączonych", "DocumentsAttachments.Show"),
             Field(S::Check, "Odczytuj dokumenty załączone w MS Office", "DocumentsAttachments.ShowWithShell"),
             Field(S::Check, "Podgląd bitmap wysokiej jakości", "DocumentsAttachments.PreviewBitmapHQ"), timeout,
             Field(S::Text, "Rozszerzenia plików podgl zewn:", "DocumentsAttachments.ShowWithShellExtensions"),
             Field(S::Group, "Załączniki w formacie pdf: ", ""),
             Field(S::Check, "Otwórz plik PDF w zewnętrznej przeglądarce", "DocumentsAttachments.PdfOptions.ShowWithShell"), format,
             resolution, jpeg, png, Field(S::Check, "Przetwarzanie wielowątkowe", "DocumentsAttachments.PdfOptions.MultiThreaded")});
        // Controls are found by object name, which is their field name, so a field renamed in the
        // table above must be renamed in these look-ups too.
        auto find = [page](const char* f) { return page->findChild<QWidget*>(QString::fromLatin1(f)); };
        auto* show = qobject_cast<QCheckBox*>(find("DocumentsAttachments.Show"));
        auto* external = qobject_cast<QCheckBox*>(find("DocumentsAttachments.PdfOptions.ShowWithShell"));
        // These depend on the main box alone, those in the next list on the external viewer box as
        // well. The external viewer box is in neither: it is switched through its group, and stays
        // usable while it is ticked.
        const QList<QWidget*> general{find("DocumentsAttachments.ShowWithShell"), find("DocumentsAttachments.PreviewBitmapHQ"),
                                      find("DocumentsAttachments.PrepareTimeout"),
                                      find("DocumentsAttachments.ShowWithShellExtensions")};
        const QList<QWidget*> pdf{find("DocumentsAttachments.PdfOptions.PageFormat"), find("DocumentsAttachments.PdfOptions.Resolution"),
                                  find("DocumentsAttachments.PdfOptions.JPEGQuality"), find("DocumentsAttachments.PdfOptions.PNGKind"),
                                  find("DocumentsAttachments.PdfOptions.MultiThreaded")};
        QGroupBox* pdfGroup = external ? qobject_cast<QGroupBox*>(external->parentWidget()) : nullptr;
        // Checked once here so that the handler below can use the pointers without asking. A
        // missing control stops the page from being made instead of leaving a rule that does
        // nothing.
        if (!show || !external || general.contains(nullptr) || pdf.contains(nullptr))
            throw Exception(QStringLiteral("Niepełna strona dokumentów załączonych."));
        // Captures copies of the pointers and lists, because it outlives this call as a handler of
        // both boxes.
        auto follow = [=] {
            const bool on = show->isChecked();
            for (QWidget* w : general) {
                w->setEnabled(on);
                // the label of a row follows its box
                if (auto* form = qobject_cast<QFormLayout*>(w->parentWidget()->layout()))
                    if (QWidget* label = form->labelForField(w))
                        label->setEnabled(on);
            }
            // Disabling a group disables its children with it, the external viewer box among them.
            if (pdfGroup)
                pdfGroup->setEnabled(on);
            // With attachments on and the external viewer ticked, the group is enabled but these
            // are not; unticking the viewer enables them again. With attachments off they are
            // disabled either way.
            for (QWidget* w : pdf)
                w->setEnabled(on && !external->isChecked());
        };
        // Sets the state for the boxes as they stand now, as toggled reports later changes only.
        follow();
        QObject::connect(show, &QCheckBox::toggled, page, follow);
        QObject::connect(external, &QCheckBox::toggled, page, follow);
        return page;
    }

    QList<QPair<QVariant, QString>> EnumNamesPdfPageFormat;
    QList<QPair<QVariant, QString>> EnumNamesPdfPngKind;
};

// "Import danych ważenia": the weighbridge system and where its data lie.
class TQDOptionsWeightImportDataFactory : public TInterfacedObject, public virtual IQDOptionsPageFactory {
    HB_CLASS(TQDOptionsWeightImportDataFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TQDOptionsWeightImportDataFactory(IPtr<IWeightDataSystemsRegistry> ARegistry) : FRegistry(std::move(ARegistry)) {}
    QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) override
    {
        using S = TQDSetupFieldSpec;
        S system = Field(S::Lookup, "System wagowy:", "WeightImportData.SystemId");
        // The registry may be null, since it is asked for with TryGetService; the page is then
        // made with an empty list of systems.
        if (FRegistry) {
            QList<THbIdNameRec<QString>> systems = FRegistry->EnumList()->ToArray();
            // Sorted by the caption in the user's language. A plain comparison goes by character
            // codes and would put "Ł" after "Z".
            std::sort(systems.begin(), systems.end(),
                      [](const auto& a, const auto& b) { return a.Name.localeAwareCompare(b.Name) < 0; });
            for (const auto& r : systems)
                system.Choices.append({r.Id, r.Name});
        }
        QWidget* page = QDSetupFieldsPage(
            AOwner, AOpcje, {system, Field(S::Text, "Parametry dostępu do danych systemu wagowego:", "WeightImportData.ConnectionString")});
        if (auto* combo = page->findChild<QComboBox*>(QStringLiteral("WeightImportData.SystemId"))) {
            combo->setMaxVisibleItems(20);
            // typing finds the systems whose caption holds the text anywhere
            combo->setEditable(true);
            // Typed text serves to search the list; pressing Enter must not add it as an item,
            // which would have no system id.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The combo box has a completer of its own once it is editable. That one completes
            // inline by default, which can only add to the end of the typed text, so a match in
            // the middle of a caption needs the popup.
            if (QCompleter* c = combo->completer()) {
                c->setFilterMode(Qt::MatchContains);
                c->setCompletionMode(QCompleter::PopupCompletion);
            }
        }
        if (auto* edit = page->findChild<QLineEdit*>(QStringLiteral("WeightImportData.ConnectionString"))) {
            QAction* choose = edit->addAction(edit->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
            choose->setObjectName(QStringLiteral("WeightImportData.ConnectionString.Wybierz"));
            // The chosen path replaces the whole text, connection parameters typed by hand
            // included; a cancelled choice leaves it as it was.
            QObject::connect(choose, &QAction::triggered, edit, [edit] {
                const QString chosen =
                    QDSetupUi().Choose(QStringLiteral("Wybór źródła danych ważenia"), QStringLiteral("Wszystkie pliki (*.*)|*.*"), edit->text());
                if (!chosen.isEmpty())
                    edit->setText(chosen);
            });
        }
        return page;
    }

private:
    IPtr<IWeightDataSystemsRegistry> FRegistry;
};

} // namespace

void RegisterSetupPageFactoriesOfServices()
{
    // The dialog's factories share this prefix; the rest of the key tells the page, so it must
    // agree with the key under which the page is asked for.
    const QString prefix = QString::fromLatin1(SSetupFactoryPrefix);
    GlobalContainer().RegisterFactory<IQDOptionsPageFactory>(
        [] { return IPtr<IQDOptionsPageFactory>(new TQDOpcjeDokumentyZalaczoneFabryka); }, prefix + QStringLiteral("DokumentyZalaczone"));
    GlobalContainer().RegisterFactory<IQDOptionsPageFactory>(
        [] {
            // The registry is looked up when the factory is made, not at registration.
            // TryGetService lets an installation without weighing systems still show the page.
            return IPtr<IQDOptionsPageFactory>(
                new TQDOptionsWeightImportDataFactory(ServiceLocator::TryGetService<IWeightDataSystemsRegistry>()));
        },
        prefix + QStringLiteral("WeightImportData"));
}
