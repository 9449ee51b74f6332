// The registry of editable document types and the choice of a new
// document's type from the options, the last choice and the dialog.

#include "documents/edit/uDocumentEdit.Objects.h"
#include "documents/edit/uDocumentEditVM.Objects.h"
#include "platform/rtl/Exceptions.h"
#include <QHash>
#include <gtest/gtest.h>

namespace {

// Stands in for the document catalogue. Types maps an id to its name and position; an id without
// an entry gets an empty name and position 999, so it sorts behind the listed ones.
class TCatalogue : public TInterfacedObject, public virtual IQDDokumentyInfo {
public:
    HB_INTERFACED_OBJECT_METHODS
    QHash<QString, QPair<QString, int>> Types;
    QString Nazwa(const QString& t) override { return Types.value(t).first; }
    int Pozycja(const QString& t) override { return Types.value(t, {QString(), 999}).second; }
    // Answers false for whatever id it gets and leaves the output string untouched.
    bool Typ(const QString&, QString&) override { return false; }
};

class TOptions : public TInterfacedObject, public virtual IQDDocumentNewOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Id = QStringLiteral("ltELPDocCountry");
    bool LastAsDefault = false, ShowSelect = false;
    QString DocumentTypeId() override { return Id; }
    bool DocumentTypeLastAsDefault() override { return LastAsDefault; }
    bool DocumentTypeShowSelect() override { return ShowSelect; }
};

// The dialog: records the id it was given, then answers.
class TChooser : public TInterfacedObject, public virtual IQDDocumentEditIdSelector {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Given;
    QString Choice;
    bool Ok = true;
    // The id is recorded before it is overwritten, so Given holds what the selector proposed and
    // not what came back. With Choice empty, or with Ok off, the proposal is left as it was.
    bool Select(QString& id) override
    {
        Given << id;
        if (Ok && !Choice.isEmpty())
            id = Choice;
        return Ok;
    }
};

} // namespace

TEST(DocumentsEditableRegistry, ListsByCataloguePositionWithNames)
{
    IPtr<TCatalogue> info(new TCatalogue);
    info->Types = {{"ltE", {"Pięć", 5}}, {"ltA", {"Jeden", 1}}, {"ltC", {"Trzy", 3}}};
    TDocumentsEditableRegistry registry{IPtr<IQDDokumentyInfo>(info.get())};
    // Five additions end as four entries: the second "ltA" is dropped, while "lta" stays as an id
    // of its own. Having no catalogue entry, it takes position 999 and follows 1, 3 and 5.
    for (const char* id : {"ltE", "ltA", "ltC", "ltA", "lta"})
        registry.Add(QString::fromLatin1(id));
    EXPECT_EQ(registry.IdValues(), (QStringList{"ltA", "ltC", "ltE", "lta"})) << "ids keep their letter case";
    EXPECT_EQ(registry.Names(), (QStringList{"Jeden", "Trzy", "Pięć", ""})) << "an unnamed id is an empty line";
    QString name;
    EXPECT_TRUE(registry.NameById(QStringLiteral("ltC"), name));
    EXPECT_EQ(name, QStringLiteral("Trzy"));
    EXPECT_FALSE(registry.NameById(QStringLiteral("lta"), name));
}

TEST(QDDocumentEditIdSelector, OptionsLastChoiceAndDialog)
{
    IPtr<TOptions> options(new TOptions);
    IPtr<TChooser> chooser(new TChooser);
    IPtr<IQDDocumentEditLastId> last(new TQDDocumentEditLastId);
    int resolved = 0;
    // The dialog is handed over as a callback, so the counter shows when and how often the
    // selector fetches it.
    TQDDocumentEditIdSelector selector(IPtr<IQDDocumentNewOptions>(options.get()), last, [&] {
        ++resolved;
        return IPtr<IQDDocumentEditIdSelector>(chooser.get());
    });
    QString id;

    EXPECT_TRUE(selector.Select(id)) << "both off: the configured type";
    EXPECT_EQ(id, QStringLiteral("ltELPDocCountry"));
    EXPECT_EQ(resolved, 0) << "the dialog is looked up only when needed";
    // With both options off the configured type is used, but it is not stored as the last choice.
    EXPECT_TRUE(last->GetValue().isEmpty());

    options->ShowSelect = true;
    options->LastAsDefault = true;
    chooser->Choice = QStringLiteral("ltCIM");
    EXPECT_TRUE(selector.Select(id));
    EXPECT_EQ(id, QStringLiteral("ltCIM"));
    // LastAsDefault is already on here, but no last id exists yet, so the proposal falls back to
    // the configured type.
    EXPECT_EQ(chooser->Given.value(0), QStringLiteral("ltELPDocCountry"));
    EXPECT_EQ(last->GetValue(), QStringLiteral("ltCIM"));

    chooser->Ok = false;
    EXPECT_FALSE(selector.Select(id)) << "cancelled";
    EXPECT_EQ(chooser->Given.value(1), QStringLiteral("ltCIM")) << "the last choice is proposed";
    EXPECT_EQ(last->GetValue(), QStringLiteral("ltCIM")) << "cancelling keeps the last id";

    options->ShowSelect = false;
    EXPECT_TRUE(selector.Select(id));
    EXPECT_EQ(id, QStringLiteral("ltCIM")) << "the second document takes the first one's type without asking";
    EXPECT_EQ(chooser->Given.size(), 2);
    // Two dialogs were shown but only one lookup was made: the selector keeps the dialog it got
    // the first time.
    EXPECT_EQ(resolved, 1);
}

TEST(QDDocumentEditIdSelectorVM, RunsTheActionOnlyWithATypeChosen)
{
    IPtr<TCatalogue> info(new TCatalogue);
    info->Types = {{"ltA", {"Jeden", 1}}};
    IPtr<IDocumentsEditableRegistry> registry(new TDocumentsEditableRegistry(IPtr<IQDDokumentyInfo>(info.get())));
    registry->Add(QStringLiteral("ltA"));
    // Notes the index at the moment of execution, which proves that the action receives the view
    // model's own data.
    struct TAction : TInterfacedObject, virtual IDocumentTypeDataProcess {
        HB_INTERFACED_OBJECT_METHODS
        QList<int> Seen;
        void Execute(TDocumentTypeData* const& d) override { Seen << d->DocTypeIndex(); }
    };
    IPtr<TAction> action(new TAction);
    TQDDocumentEditIdSelectorVM vm(registry, IPtr<IDocumentTypeDataProcess>(action.get()));
    EXPECT_EQ(vm.Names(), QStringList{"Jeden"});
    // -1 stands for no type chosen. It has to differ from 0, which is a valid index into Names,
    // and it is what keeps the process unavailable until the index is set.
    EXPECT_EQ(vm.GetData()->DocTypeIndex(), -1);
    EXPECT_FALSE(vm.GetExecuteProcess()->Available());
    vm.GetData()->SetDocTypeIndex(0);
    IPtr<IHbProcess> p = vm.GetExecuteProcess();
    ASSERT_TRUE(p->Available());
    p->Execute();
    EXPECT_EQ(action->Seen, QList<int>{0});
}
