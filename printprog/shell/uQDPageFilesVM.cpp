/*
 * Turns the stored option text into a default name and numbered entries and back, and supplies the
 * models that edit them. The set's model and the list's model share one list through a shared_ptr,
 * so text taken from the set already holds the list's edits. An entry is edited as a copy: its
 * Validate checks it, then runs a save closure that stores it, sorts the list and moves the
 * current row. Between calls the current row is -1 or a valid index, and code that changes the
 * list must keep it so.
 */
#include "printprog/shell/uQDPageFilesVM.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Format.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uQDEnums.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <algorithm>
#include <memory>

// A null view turns the check off. Otherwise macros are resolved first, because the file system
// does not know them.
void TQDFileName::Validate(const IPtr<IHbBooleanResultView>& AFileNotFoundView) const
{
    if (!AFileNotFoundView)
        return;
    const QString resolved = NativePath(THbFileNameMacroResolver::ResolveFileName(FileName));
    // Execute is reached only when the file is missing, so an existing file raises no question. A
    // directory of that name counts as missing.
    if (QFileInfo(resolved).isFile() || AFileNotFoundView->Execute())
        return;
    // "no": back to the name, without a message
    throw HbFieldExceptionDecorator(std::make_shared<EAbort>(QString()), QStringLiteral("FileName"));
}

TQDPageFileName TQDPageFileName::CreateNew(uint16_t APage, const QString& AFileName)
{
    TQDPageFileName e;
    e.Page = APage;
    e.FileName = AFileName;
    return e;
}

// The file check comes last, so the user is not asked about a file when the entry fails anyway.
void TQDPageFileName::Validate(const IPtr<IHbBooleanResultView>& AFileNotFoundView) const
{
    if (FileName.trimmed().isEmpty())
        HbException::Create(QString::fromUtf8(SQDFileNameNotGiven), QStringLiteral("FileName"))->Raise();
    if (Page == 0)
        HbException::CreateFmt(QString::fromUtf8(SQDPageNumberInvalid), {Variant(0)}, QStringLiteral("Page"))->Raise();
    TQDFileName::Validate(AFileNotFoundView);
}

// ---------------------------------------------------------------- stored text

TQDPageFilesText TQDPageFilesText::Read(const QString& AText, const std::function<void(const QString&)>& ADropped)
{
    TQDPageFilesText result;
    bool defaultRead = false;
    for (const QString& line : AText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
        // The first '=' separates, so "3=a=b.png" gives copy 3 and the file "a=b.png".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        bool ok = false;
        const qlonglong number = name.toLongLong(&ok);
        if (!ok || number < 0)
            continue;
        if (number == 0) {
            // The flag is needed because the first default may be empty: after "0=" a later
            // "0=x.png" must not replace it.
            if (!defaultRead)
                result.DefaultFileName = value;
            defaultRead = true;
            continue;
        }
        // For example, 65537 cast to uint16_t would land on copy 1.
        if (number > 65535) {
            // a copy number is 16 bits: it would name another copy
            if (ADropped)
                ADropped(line);
            continue;
        }
        result.Pages << TQDPageFileName::CreateNew(uint16_t(number), value);
    }
    // Entries with the same copy number are all kept, and the stable sort leaves them in text
    // order.
    std::stable_sort(result.Pages.begin(), result.Pages.end(),
                     [](const TQDPageFileName& a, const TQDPageFileName& b) { return TQDPageFileName::CompareByPage(a, b) < 0; });
    return result;
}

QString TQDPageFilesText::Write() const
{
    QStringList lines;
    if (!DefaultFileName.trimmed().isEmpty())
        lines << QStringLiteral("0=") + DefaultFileName;
    // Sorts a copy, since Write is const and Pages is open to callers who may fill it in any
    // order.
    QList<TQDPageFileName> pages = Pages;
    std::stable_sort(pages.begin(), pages.end(),
                     [](const TQDPageFileName& a, const TQDPageFileName& b) { return TQDPageFileName::CompareByPage(a, b) < 0; });
    for (const TQDPageFileName& p : pages)
        lines << QString::number(p.Page) + u'=' + p.FileName;
    return lines.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- view-models

namespace {

using TPages = QList<TQDPageFileName>;

// Must follow each insertion or renumbering: ItemEditVM takes the last entry as the one with the
// highest number.
void SortPages(TPages& pages)
{
    std::stable_sort(pages.begin(), pages.end(),
                     [](const TQDPageFileName& a, const TQDPageFileName& b) { return TQDPageFileName::CompareByPage(a, b) < 0; });
}

} // namespace

// The set's model passes copies of both factories to the list's model, and that one to the
// entry's, so each model makes its own chooser. Macros calls its factory every time, while the
// chooser is kept.
class TQDOptionsPageFileNamesVMBase : public TInterfacedObject, public virtual IQDOptionsFileNameVMBase {
public:
    TQDOptionsPageFileNamesVMBase(TQDFileNameGetterLazy AGetter, TQDMacroNamesLazy AMacros) : FGetter(std::move(AGetter)), FMacros(std::move(AMacros)) {}
    IPtr<IHbEnumerationNames<QString>> Macros() override { return FMacros ? FMacros() : nullptr; }
    QString SelectFileName() override
    {
        // The flag, not the pointer, tells whether the factory has run, so one that returned null
        // is not asked again.
        if (!FGetterMade) {
            FGetterObject = FGetter ? FGetter() : nullptr;
            FGetterMade = true;
        }
        return FGetterObject ? FGetterObject->GetFileName() : QString();
    }
    void Validate() override {}

protected:
    TQDFileNameGetterLazy FGetter;
    TQDMacroNamesLazy FMacros;
    IPtr<IHbFileNameGetter> FGetterObject;
    bool FGetterMade = false;
};

class TQDOptionsPageFileNameVM : public TQDOptionsPageFileNamesVMBase, public virtual IQDOptionsPageFileNameVM {
public:
    TQDOptionsPageFileNameVM(TQDFileNameGetterLazy g, TQDMacroNamesLazy m, TQDPageFileName AEntry, IPtr<IHbBooleanResultView> AView,
             std::function<void(const TQDPageFileName&)> ASave)
        : TQDOptionsPageFileNamesVMBase(std::move(g), std::move(m)), FEntry(std::move(AEntry)), FView(std::move(AView)), FSave(std::move(ASave))
    {
    }
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IHbEnumerationNames<QString>> Macros() override { return TQDOptionsPageFileNamesVMBase::Macros(); }
    QString SelectFileName() override { return TQDOptionsPageFileNamesVMBase::SelectFileName(); }
    TQDPageFileName& Entry() override { return FEntry; }
    // A failed check throws before FSave is reached. FSave itself throws on a copy number already
    // taken, before it touches the list.
    void Validate() override
    {
        FEntry.Validate(FView);
        FSave(FEntry);
    }

private:
    TQDPageFileName FEntry;
    IPtr<IHbBooleanResultView> FView;
    std::function<void(const TQDPageFileName&)> FSave;
};

class TQDOptionsPageFileNamesVM : public TQDOptionsPageFileNamesVMBase, public virtual IQDOptionsPageFileNamesVM {
public:
    TQDOptionsPageFileNamesVM(TQDFileNameGetterLazy g, TQDMacroNamesLazy m, std::shared_ptr<TPages> APages)
        : TQDOptionsPageFileNamesVMBase(std::move(g), std::move(m)), FPages(std::move(APages))
    {
        FCurrent = FPages->isEmpty() ? -1 : 0;
    }
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IHbEnumerationNames<QString>> Macros() override { return TQDOptionsPageFileNamesVMBase::Macros(); }
    void Validate() override {}
    // The chosen name goes into the current entry.
    QString SelectFileName() override
    {
        const QString name = TQDOptionsPageFileNamesVMBase::SelectFileName();
        if (!name.isEmpty() && FCurrent >= 0 && FCurrent < FPages->size())
            (*FPages)[FCurrent].FileName = name;
        return name;
    }
    const TPages& GetValues() override { return *FPages; }
    void SetValues(const TPages& AValue) override
    {
        *FPages = AValue;
        SortPages(*FPages);
        // The old index means nothing in the new list, so the first row becomes current.
        FCurrent = FPages->isEmpty() ? -1 : 0;
    }
    int CurrentIndex() override { return FCurrent; }
    // An index outside the list, -1 included, is ignored and the former row stays current.
    void SetCurrentIndex(int AIndex) override { FCurrent = AIndex >= 0 && AIndex < FPages->size() ? AIndex : FCurrent; }
    IPtr<IQDOptionsPageFileNameVM> ItemEditVM(bool AAdd, const IPtr<IHbBooleanResultView>& AFileNotFoundView) override
    {
        TQDPageFileName entry;
        int edited = -1;
        // With no current row a new entry is prepared even when AAdd is false. Gaps are not
        // filled: after copies 1, 2 and 7 the proposed number is 8. After 65535 the cast gives 0,
        // which the entry's Validate refuses.
        if (AAdd || FCurrent < 0) {
            // the next copy after the last
            entry.Page = FPages->isEmpty() ? 1 : uint16_t(FPages->last().Page + 1);
        } else {
            edited = FCurrent;
            entry = FPages->at(FCurrent);
        }
        std::shared_ptr<TPages> pages = FPages;
        // The closure holds a counted reference to this model, so saving still works if the caller
        // lets go of it while the entry is being edited.
        IPtr<TQDOptionsPageFileNamesVM> self(this);
        auto save = [pages, edited, self](const TQDPageFileName& e) {
            // Skipping the edited row lets an entry keep its own number; a new entry has edited at
            // -1 and is compared with every row.
            for (int i = 0; i < pages->size(); ++i)
                if (i != edited && pages->at(i).Page == e.Page)
                    HbException::CreateFmt(QString::fromUtf8(SQDPageNumberDuplicate), {Variant(int(e.Page))})->Raise();
            if (edited < 0)
                pages->append(e);
            else
                (*pages)[edited] = e;
            SortPages(*pages);
            // Sorting may have moved the entry, so its row is found again by number. With copies
            // 1, 3 and 5, changing 1 to 4 gives 3, 4, 5 and current row 1.
            for (int i = 0; i < pages->size(); ++i)
                if (pages->at(i).Page == e.Page)
                    self->FCurrent = i;
        };
        return IPtr<IQDOptionsPageFileNameVM>(new TQDOptionsPageFileNameVM(FGetter, FMacros, entry, AFileNotFoundView, save));
    }
    void DeleteCurrent() override
    {
        if (FCurrent < 0 || FCurrent >= FPages->size())
            return;
        FPages->removeAt(FCurrent);
        // The next entry moves into the freed row. Deleting the last of three rows makes row 1
        // current, and deleting the only row gives -1.
        if (FCurrent >= FPages->size())
            FCurrent = int(FPages->size()) - 1;
    }

private:
    std::shared_ptr<TPages> FPages;
    int FCurrent = -1;
};

class TQDOptionsFileNameVM : public TQDOptionsPageFileNamesVMBase, public virtual IQDOptionsFileNameVM {
public:
    using TQDOptionsPageFileNamesVMBase::TQDOptionsPageFileNamesVMBase;
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IHbEnumerationNames<QString>> Macros() override { return TQDOptionsPageFileNamesVMBase::Macros(); }
    QString SelectFileName() override { return TQDOptionsPageFileNamesVMBase::SelectFileName(); }
    QString GetValues() override
    {
        TQDPageFilesText text;
        text.DefaultFileName = FDefault.FileName;
        text.Pages = *FPages;
        return text.Write();
    }
    void SetValues(const QString& AValue) override
    {
        // A dropped line will be absent from the text GetValues writes next, so it leaves a trace
        // in the log, or on standard error without a main data module.
        const TQDPageFilesText text = TQDPageFilesText::Read(AValue, [](const QString& line) {
            const QString message = QStringLiteral("pominięto plik graficzny o numerze egzemplarza spoza zakresu: %1").arg(line);
            if (TDMMain* module = DMMain())
                module->Log(message);
            else
                std::fprintf(stderr, "pressdeck: %s\n", message.toUtf8().constData());
        });
        FDefault.FileName = text.DefaultFileName;
        // An existing list model must take the entries itself, so that its current row is reset
        // along with the shared list. Writing to the list directly could leave that row beyond the
        // new end.
        if (FPagesVM)
            FPagesVM->SetValues(text.Pages);
        else
            *FPages = text.Pages;
    }
    TQDFileName& DefaultFile() override { return FDefault; }
    IPtr<IQDOptionsPageFileNamesVM> PageFileNamesVM() override
    {
        if (!FPagesVM)
            FPagesVM = IPtr<IQDOptionsPageFileNamesVM>(new TQDOptionsPageFileNamesVM(FGetter, FMacros, FPages));
        return FPagesVM;
    }
    void Validate() override
    {
        if (FPagesVM)
            FPagesVM->Validate();
    }

private:
    TQDFileName FDefault;
    // The list is assigned through this pointer and the pointer is not replaced, because the
    // list's model and the save closures hold the same one.
    std::shared_ptr<TPages> FPages = std::make_shared<TPages>();
    IPtr<IQDOptionsPageFileNamesVM> FPagesVM;
};

IPtr<IQDOptionsFileNameVM> CreateOptionsFileNameVM(TQDFileNameGetterLazy AFileNameGetter, TQDMacroNamesLazy AMacros)
{
    return IPtr<IQDOptionsFileNameVM>(new TQDOptionsFileNameVM(std::move(AFileNameGetter), std::move(AMacros)));
}

void RegisterQDPageFilesVMTypes()
{
    // The services are looked up inside the inner lambdas, so making a model does not yet need
    // them.
    GlobalContainer().RegisterFactory<IQDOptionsFileNameVM>([] {
        return CreateOptionsFileNameVM(
            [] { return ServiceLocator::GetService<IHbFileNameGetter>(QString::fromLatin1(SQDSelectGraphicFileService)); },
            [] {
                return ServiceLocator::GetService<IHbEnumerationNames<QString>>(QString::fromLatin1(QD_SETUP_MACROS_ENUM_NAMES));
            });
    });
}
