// The inspector's editors of pluggable parts and repository paths: the
// class picked by its display text, a class typed by hand, the lists of
// option kinds and option classes, and repository paths chosen in the tree
// dialog or from the drop-down of leaf paths.

#include "ObjRepoWindowFixture.h"
#include "framework/HbPackageManager.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetBuilders.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetDelegates.h"
#include "framework/data/HbDataSetRefresh.h"
#include "framework/ui/HbGraphic.h"
#include "framework/ui/objrepo/HbAFObjRepoPathData.h"
#include "framework/ui/objrepo/HbAFObjRepoSelect.h"
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"
#include "framework/ui/objrepo/HbDxAppOptionsEditors.h"
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"
#include "framework/ui/objrepo/HbPropertyInspector.h"
#include "platform/rtl/Misc.h"
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The base class that decides what counts as a part. TPickHolder creates objects of its
// descendants and of no other class, and the fixture hands it to cxRegisterSelectClassProperty
// together with the list of choices.
class TPickPart : public TPersistent {
    HB_CLASS(TPickPart, TPersistent)
};
class TFoo : public TPickPart {
    HB_CLASS(TFoo, TPickPart)
};
class TBar : public TPickPart {
    HB_CLASS(TBar, TPickPart)
};

// A part kept as a class name and an object of that class; the setter
// takes any name and makes the part when the name is a known part class.
class TPickHolder : public TPersistent {
    HB_CLASS(TPickHolder, TPersistent)
public:
    // The holder owns its part. The setter deletes the previous one and this destructor the last,
    // so callers of Part() must not delete what they get.
    ~TPickHolder() override { delete FPart; }
    const QString& PartClassName() const { return FPartClassName; }
    // The name is stored before the class is looked up, so an unknown name such as
    // "TWpisanaRecznie" stays in FPartClassName while Part() is null. The old part is deleted even
    // when the same name is set again, so a pointer taken earlier from Part() does not survive
    // this call.
    void SetPartClassName(const QString& v)
    {
        FPartClassName = v;
        delete FPart;
        // Nulling comes before the lookup because an unknown name, or a class that is not a part,
        // leaves the pointer as it is here. Without this line the destructor would delete the old
        // part a second time.
        FPart = nullptr;
        TClass c = FindClass(v);
        // The ancestry check is what makes the static_cast below valid. A registered class outside
        // the family, such as TPathHolder, keeps its name in the holder but gives no object.
        if (c && c->InheritsFrom(TPickPart::StaticClass()))
            FPart = static_cast<TPickPart*>(c->Create());
    }
    TPickPart* Part() const { return FPart; }
    // A class name with no object property beside it, for the editor that works on the string
    // alone.
    QString KindClassName;

private:
    QString FPartClassName;
    TPickPart* FPart = nullptr;
};

class TPathHolder : public TPersistent {
    HB_CLASS(TPathHolder, TPersistent)
public:
    QString TreePath, ListPath, DialogListPath;
};

// Maps class names to display texts: "TFoo=Foo processor" offers TFoo under the text after the
// equals sign, while "TBar" has no such sign and is shown under its own name. The list is static
// because the fixture registers its address, which has to stay valid after SetUp returns.
QStringList& PartList()
{
    static QStringList list{QStringLiteral("TFoo=Foo processor"), QStringLiteral("TBar")};
    return list;
}

class PropertyEditors : public ObjRepoWindowFixture {
protected:
    void SetUp() override
    {
        ObjRepoWindowFixture::SetUp();
        ClassRegistrar<TFoo>();
        ClassRegistrar<TBar>();
        // Part is published with a getter alone, so choosing a class in its row has to go through
        // PartClassName, whose setter replaces the object.
        ClassRegistrar<TPickHolder>()
            .Property<QString>(QStringLiteral("PartClassName"), &TPickHolder::PartClassName, &TPickHolder::SetPartClassName)
            .Property<TPickPart*>(QStringLiteral("Part"), &TPickHolder::Part)
            .Field(QStringLiteral("KindClassName"), &TPickHolder::KindClassName);
        // TypeName and Attr apply to the field named just before them. TypeName marks these plain
        // strings as repository paths. TreePath has a root and no editor kind, ListPath has a root
        // on a merged configuration level with the list kind, and DialogListPath has a kind that
        // Edit refuses.
        ClassRegistrar<TPathHolder>()
            .Field(QStringLiteral("TreePath"), &TPathHolder::TreePath)
            .TypeName("THbObjRepoPath")
            .Attr<ObjRepoRootPathAttribute>(QStringLiteral("\\"))
            .Field(QStringLiteral("ListPath"), &TPathHolder::ListPath)
            .TypeName("THbObjRepoPath")
            .Attr<ObjRepoRootPathAttribute>(QStringLiteral("%Konfiguracja%\\Lista"))
            .Attr<ObjRepoPathEditorKindAttribute>(pekList)
            .Field(QStringLiteral("DialogListPath"), &TPathHolder::DialogListPath)
            .TypeName("THbObjRepoPath")
            .Attr<ObjRepoPathEditorKindAttribute>(pekDialogList);
        // Ties the two properties together: the name is where the choice is stored, and the object
        // property is the row the user sees. PartClassName gets no row of its own after this.
        cxRegisterSelectClassProperty(TPickHolder::StaticClass(), QStringLiteral("PartClassName"), QStringLiteral("Part"),
                                      nullptr, &PartList(), TPickPart::StaticClass());
        // The single-property form: the row of KindClassName shows display texts and writes the
        // class name into that same string.
        cxRegisterSelectClassNameProperty(TPickHolder::StaticClass(), QStringLiteral("KindClassName"), &PartList());
        inspector = std::make_unique<TcxRTTIInspector>();
        inspector->resize(500, 300);
        inspector->show();
    }
    void TearDown() override
    {
        // The inspector goes before the base fixture takes down what its own SetUp made.
        inspector.reset();
        ObjRepoWindowFixture::TearDown();
    }
    // Finds the row and its editor anew at each call. The tests call it again after a value is set
    // instead of relying on the editor they got before.
    TcxPropertyEditor* Row(const QString& path) { return inspector->EditorOf(inspector->FindRow(path)); }
    // GetValues hands its strings over one at a time through a callback; they are collected in
    // that order, so comparing the result also checks the order of the choices.
    static QStringList Values(TcxPropertyEditor* e)
    {
        QStringList v;
        e->GetValues([&](const QString& s) { v << s; });
        return v;
    }
    // What a user sees in the row's drop-down: its items and whether it takes typing.
    QPair<QStringList, bool> DropDown(const QString& path, const QString& shot = QString())
    {
        QTreeWidgetItem* row = inspector->FindRow(path);
        // Column 1 holds the values. Starting an edit there makes the view create its in-place
        // editor as a child of the viewport, which is why the combo box is searched for there and
        // not in the tree's items.
        inspector->Tree()->editItem(row, 1);
        QCoreApplication::processEvents();
        auto* combo = inspector->Tree()->viewport()->findChild<QComboBox*>();
        // Stays an empty list and false when the row opens no combo box, so such a row fails the
        // caller's comparison instead of crashing here.
        QPair<QStringList, bool> r;
        if (combo) {
            for (int i = 0; i < combo->count(); ++i)
                r.first << combo->itemText(i);
            r.second = combo->isEditable();
            // The items can be read with the list closed. The popup is opened for the picture
            // alone, and only when a name for it was given.
            if (!shot.isEmpty()) {
                combo->showPopup();
                SaveShot(inspector.get(), shot);
                combo->hidePopup();
            }
        }
        inspector->Tree()->closePersistentEditor(row, 1);
        return r;
    }
    std::unique_ptr<TcxRTTIInspector> inspector;
};

} // namespace

TEST_F(PropertyEditors, APartIsPickedByItsDisplayTextAndATypedNameIsStoredAsTyped)
{
    TPickHolder holder;
    inspector->SetInspectedObject(&holder);
    // The missing row is the effect of the pair registered in SetUp, since the property itself is
    // published.
    EXPECT_EQ(inspector->FindRow(QStringLiteral("PartClassName")), nullptr) << "the class-name property is hidden";
    auto* part = dynamic_cast<TcxSelectedClassProperty*>(Row(QStringLiteral("Part")));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetValue(), QString()) << "no part yet";
    EXPECT_FALSE(part->GetAttributes().Contains(ipaSubProperties));
    EXPECT_FALSE(part->GetAttributes().Contains(ipaReadOnly));
    // Without an object there is nothing to open below the row, which agrees with the missing
    // ipaSubProperties.
    EXPECT_EQ(inspector->FindRow(QStringLiteral("Part"))->childCount(), 0);
    const auto shown = DropDown(QStringLiteral("Part"), QStringLiteral("objrepo-select-class"));
    EXPECT_EQ(shown.first, (QStringList{"Foo processor", "TBar"}));
    EXPECT_TRUE(shown.second) << "a name may be typed";

    // Typed is the text entered in the row, Stored the class name expected in the holder, and
    // Shown the text the row gives back. Shown depends on the part object, so it can be empty
    // while Stored is not.
    struct Case {
        const char* Typed;
        const char* Stored;
        const char* Shown;
    };
    // A display text is turned into its class name: "Foo processor" is stored as "TFoo". Typing
    // "TFoo" stores the same name, and the row then shows "Foo processor" because it looks up the
    // text of the class the part has. The cases run on one holder, so the last also proves that an
    // empty name clears what came before.
    const Case cases[] = {
        {"Foo processor", "TFoo", "Foo processor"},
        {"TBar", "TBar", "TBar"},
        {"TFoo", "TFoo", "Foo processor"},
        {"TWpisanaRecznie", "TWpisanaRecznie", ""},  // no such part: no object, so nothing shown
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString error;
        ASSERT_TRUE(inspector->SetRowValue(inspector->FindRow(QStringLiteral("Part")), QString::fromUtf8(c.Typed), &error))
            << c.Typed << ": " << error.toStdString();
        EXPECT_EQ(holder.PartClassName(), QString::fromUtf8(c.Stored)) << c.Typed;
        EXPECT_EQ(Row(QStringLiteral("Part"))->GetValue(), QString::fromUtf8(c.Shown)) << c.Typed;
    }

    // the string property edited by itself
    auto* kind = dynamic_cast<TcxSelectedClassNameProperty*>(Row(QStringLiteral("KindClassName")));
    ASSERT_NE(kind, nullptr);
    kind->SetValue(QStringLiteral("Foo processor"));
    EXPECT_EQ(holder.KindClassName, QStringLiteral("TFoo"));
    // No object stands behind this property, so the display text is found from the stored string
    // "TFoo".
    EXPECT_EQ(Row(QStringLiteral("KindClassName"))->GetValue(), QStringLiteral("Foo processor"));
}

TEST_F(PropertyEditors, TheOptionClassOfAnItemComesFromItsListAndAnUnknownOneIsRefused)
{
    THbOptionsCollection items;
    THbOptionsItem* item = items.Add();
    inspector->SetInspectedObject(item);
    auto* option = Row(QStringLiteral("Option"));
    ASSERT_NE(dynamic_cast<TcxSelectedClassProperty*>(option), nullptr);
    // The choices come from the item's own list, not from one the test registers, and are compared
    // in the order the editor gives them.
    EXPECT_EQ(Values(option), (QStringList{"Grupa struktur", "Struktura", "Strumień danych"}));
    ASSERT_TRUE(inspector->SetRowValue(inspector->FindRow(QStringLiteral("Option")), QStringLiteral("Struktura")));
    // The row takes the display text "Struktura", and the item keeps the class name that belongs
    // to it.
    EXPECT_EQ(item->OptionClassName(), QStringLiteral("THbOptionObject"));
    EXPECT_EQ(Row(QStringLiteral("Option"))->GetValue(), QStringLiteral("Struktura"));
    EXPECT_GT(inspector->FindRow(QStringLiteral("Option"))->childCount(), 0) << "the node's own properties below";

    QString error;
    // The same kind of editor accepted an unknown name for TPickHolder. Here the assignment
    // returns false with a message, and the class chosen before must stay in place.
    EXPECT_FALSE(inspector->SetRowValue(inspector->FindRow(QStringLiteral("Option")), QStringLiteral("TNieMaTakiej"), &error));
    EXPECT_EQ(error, QStringLiteral("Class TNieMaTakiej not found"));
    EXPECT_EQ(item->OptionClassName(), QStringLiteral("THbOptionObject")) << "nothing changed";
}

TEST_F(PropertyEditors, RegistrationAndPickingErrors)
{
    // Runs the action and gives the message of the exception it raises, or an empty string when
    // nothing is raised, so a missing error shows up as a failed comparison.
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    // An unknown list identifier is reported at registration, before an editor for the property
    // exists.
    EXPECT_EQ(message([] {
                  cxRegisterSelectClassProperty(TPickHolder::StaticClass(), QStringLiteral("PartClassName"),
                                                QStringLiteral("Part"), nullptr, QStringLiteral("BRAK_LISTY"),
                                                TPickPart::StaticClass());
              }),
              QStringLiteral("Nie znaleziono klas do wyboru dla identyfikatora: BRAK_LISTY"));

    // an editor with a list but no class-name property behind it
    class TListOnly : public TcxSelectedClassProperty {
    public:
        using TcxSelectedClassProperty::TcxSelectedClassProperty;
        // Supplies the choices directly, so the editor has a list without the registration that
        // would also name the property for the class name.
        bool GetClassNames(QStringList& list) const override
        {
            list = PartList();
            return true;
        }
    };
    TPathHolder holder;
    TListOnly orphan(nullptr, &holder, TPathHolder::StaticClass()->FindProperty(QStringLiteral("TreePath")));
    // "Foo processor" is in the list, so the text itself can be resolved. What is missing is a
    // property to store "TFoo" in, and the message names the edited property, TreePath.
    EXPECT_EQ(message([&] { orphan.SetValue(QStringLiteral("Foo processor")); }),
              QStringLiteral("Nie znaleziono własności przechowującej klasę własności: TreePath"));
}

TEST_F(PropertyEditors, OptionKindsAndTheClassesOfAGroupsDefaultKind)
{
    THbOptionsGroup group;
    inspector->SetInspectedObject(&group);
    auto* kinds = dynamic_cast<TcxOptionsKindsEditor*>(Row(QStringLiteral("DefaultKind")));
    ASSERT_NE(kinds, nullptr);
    const QStringList all = Values(kinds);
    EXPECT_TRUE(all.contains(QStringLiteral("Framework - parametry")));
    QStringList sorted = all;
    // The expected order ignores case: CompareText is used in place of the QString operator, which
    // would put capitals before small letters.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    EXPECT_EQ(all, sorted);

    // The default kind decides which data classes are offered, so it is set before the row of
    // DefaultDataClassName is asked for its values.
    group.SetDefaultKind(QStringLiteral("Framework - parametry"));
    auto* data = Row(QStringLiteral("DefaultDataClassName"));
    ASSERT_NE(dynamic_cast<TcxDefaultDataClassNameProperty*>(data), nullptr);
    EXPECT_TRUE(Values(data).contains(QStringLiteral("Parametry edytora repozytorium")))
        << Values(data).join(u',').toStdString();
    data->SetValue(QStringLiteral("Parametry edytora repozytorium"));
    EXPECT_EQ(group.DefaultDataClassName(), QStringLiteral("THbObjRepoEditorContainerOptions"));

    // an option object's data: the classes of the node's kind, and its class
    // name while no data is held (the node does not publish OptionData, so
    // the property is described here)
    THbOptionObject node;
    node.SetKind(QStringLiteral("Framework - parametry"));
    // Only the name is set and no data object is made, so GetValue below has to fall back to this
    // class name.
    node.SetOptionDataClassName(QStringLiteral("THbObjRepoEditorContainerOptions"));
    PropertyInfo optionData;
    optionData.Name = QStringLiteral("OptionData");
    optionData.Type = TPersistent::StaticClass()->ClassTypeInfo();
    // The cast relies on the editor calling the getter with the object it was built for, which is
    // the node passed two lines below. No setter is described, as the test does not write through
    // this property.
    optionData.ObjectGetter = [](const TObject* o) { return static_cast<const THbOptionObject*>(o)->OptionData(); };
    TcxOptionsDataClassNameProperty dataClass(nullptr, &node, &optionData);
    EXPECT_TRUE(Values(&dataClass).contains(QStringLiteral("Parametry edytora repozytorium")));
    EXPECT_EQ(dataClass.GetValue(), QStringLiteral("THbObjRepoEditorContainerOptions"));
}

TEST_F(PropertyEditors, TheStandardPairsOfTheClassesThisBuildPublishes)
{
    // the framework's pluggable parts registered as a program registers them
    RegisterHbProcessesTypes();
    // These registrations come before the initialisation below, which reports a pair as
    // "Class.Property" when it cannot be set up. A class left unregistered here could add its
    // pairs to that list.
    RegisterHbGraphicTypes();
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetCreatorTypes();
    RegisterHbDataSetDelegatesTypes();
    RegisterHbDataSetRefreshTypes();
    RegisterHbDataSetContainerTypes();
    RegisterHbDataSetBuildersTypes();
    // every pair but the two whose properties the repository's classes do not publish
    EXPECT_EQ(HbAFdxStandardEditorsInitialize(),
              (QStringList{"THbOptionObject.OptionData", "THbOptionsParams.DefaultStoreClassName"}));

    TClass selector = FindClass(QStringLiteral("THbProcessSelector"));
    ASSERT_NE(selector, nullptr);
    std::unique_ptr<TObject> o(THbPackageManager::CreateObject(selector, nullptr, false));
    auto e = cxCreatePropertyEditor(nullptr, o.get(), selector->FindProperty(QStringLiteral("Operation")));
    EXPECT_NE(dynamic_cast<TcxSelectedClassProperty*>(e.get()), nullptr);
    // The factory says "hidden" by returning no editor, the same rule that keeps the PartClassName
    // row out of the inspector.
    EXPECT_EQ(cxCreatePropertyEditor(nullptr, o.get(), selector->FindProperty(QStringLiteral("OperationClassName"))),
              nullptr)
        << "the class name is hidden";
}

TEST_F(PropertyEditors, StoreNamesAreTheOnesTheNodesParametersOffer)
{
    // The entry has to exist first, since the store parameters are taken from the node found at
    // this path.
    Put(QStringLiteral("\\Dane\\Opcja1"), QStringLiteral("jeden"));
    auto* node = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\Dane\\Opcja1")));
    ASSERT_NE(node, nullptr);
    TCustomHbOptionsStoreParams* params = node->StoreParams();
    ASSERT_NE(params, nullptr);
    TcxStoreParamsNameProperty names(nullptr, params, params->ClassType()->FindProperty(QStringLiteral("ID")));
    EXPECT_TRUE(names.GetAttributes().Contains(ipaValueList));
    EXPECT_EQ(Values(&names), QStringList{QStringLiteral("Default")});
    // An object that is not a set of store parameters gives an empty list of names, not an error.
    TTestOptions notParams;
    TcxStoreParamsNameProperty none(nullptr, &notParams, TTestOptions::StaticClass()->FindProperty(QStringLiteral("Text")));
    EXPECT_TRUE(Values(&none).isEmpty());
}

// ---------------------------------------------------------------- repository paths

class PathEditors : public PropertyEditors {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it makes the inspector used at the end. B is put
        // under both \Aplikacja\Lista and \Instancja\Lista so that merging has a duplicate to
        // drop.
        PropertyEditors::SetUp();
        Fill();
        Put(QStringLiteral("\\Aplikacja\\Lista\\B"), QStringLiteral("b"));
        Put(QStringLiteral("\\Aplikacja\\Lista\\Sub\\x"), QStringLiteral("x"));
        Put(QStringLiteral("\\Instancja\\Lista\\A"), QStringLiteral("a"));
        Put(QStringLiteral("\\Instancja\\Lista\\B"), QStringLiteral("b2"));
        inspector->SetInspectedObject(&holder);
    }
    // As a member it outlives the inspector that shows it: TearDown resets the inspector before
    // the fixture's members are destroyed.
    TPathHolder holder;
};

TEST_F(PathEditors, AConfigurationRootListsTheMergedLeafPathsOfAllLevels)
{
    auto* list = dynamic_cast<TcxObjRepoPathProperty*>(Row(QStringLiteral("ListPath")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->GetAttributes().Contains(ipaValueList));
    EXPECT_FALSE(list->GetAttributes().Contains(ipaDialog));
    const QStringList values = Values(list);
    // merged, once each, in the order of repository paths
    EXPECT_EQ(values, (QStringList{"Sub\\x", "A", "B"})) << values.join(u',').toStdString();
    EXPECT_EQ(DropDown(QStringLiteral("ListPath")).first, values);
    ASSERT_TRUE(inspector->SetRowValue(inspector->FindRow(QStringLiteral("ListPath")), QStringLiteral("Sub\\x")));
    EXPECT_EQ(holder.ListPath, QStringLiteral("Sub\\x"));
}

TEST_F(PathEditors, TheTreeDialogShowsTheRootFocusesTheValueAndGivesThePickedPath)
{
    holder.TreePath = QStringLiteral("\\Dane\\Pod");
    // The field was written directly, behind the inspector's back, so the rows are refreshed
    // before the editor is used.
    inspector->RefreshInspectedProperties();
    auto* tree = dynamic_cast<TcxObjRepoPathProperty*>(Row(QStringLiteral("TreePath")));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->GetAttributes().Contains(ipaDialog));
    QString caption, focused, top;
    bool descriptionHidden = false;
    // The handler is set before Edit because Edit does not return until the modal dialog closes.
    // What it sees is copied to locals and checked afterwards, when the dialog is no longer open.
    OnNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        auto* frame = w->findChild<TfObjRepoStructureTree*>();
        if (frame) {
            focused = cxTreeListFocusedNodePath(frame->lstStructure);
            top = frame->lstStructure->model()->index(0, 0).data().toString();
            descriptionHidden = frame->lstStructure->isColumnHidden(1);
            SaveShot(w, QStringLiteral("objrepo-path-dialog"));
            cxTreeListFocusPath(frame->lstStructure, QStringLiteral("\\Dane\\Opcja1"));
        }
        // Outside the check for the tree on purpose: the dialog must be closed even when the tree
        // is not found, or Edit would keep waiting.
        if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOk")))
            ok->click();
    });
    tree->Edit();
    EXPECT_EQ(caption, QStringLiteral("Wybór ścieżki repozytorium"));
    EXPECT_EQ(top, QStringLiteral("\\")) << "the repository's root node";
    EXPECT_EQ(focused, QStringLiteral("\\Dane\\Pod"));
    EXPECT_TRUE(descriptionHidden);
    EXPECT_EQ(holder.TreePath, QStringLiteral("\\Dane\\Opcja1"));

    // cancelled: nothing changes
    OnNextModal([](QWidget* w) {
        if (auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel")))
            cancel->click();
    });
    Row(QStringLiteral("TreePath"))->Edit();
    EXPECT_EQ(holder.TreePath, QStringLiteral("\\Dane\\Opcja1"));
}

TEST_F(PathEditors, FocusingAPathStopsAtTheLastPartThatExists)
{
    THbObjectRepositoryStructDataSource ds;
    TfObjRepoStructureTree frame;
    frame.SetDataSource(&ds);
    // "\dane\POD" shows that case is ignored and that the stored spelling comes back. In
    // "\Dane\Brak\Opcja3" the part Brak does not exist, so focus ends on \Dane, although the case
    // before it had left \Dane\Pod focused.
    const struct {
        const char* Path;
        const char* Focused;
    } cases[] = {
        {"\\Dane\\Pod\\Opcja3", "\\Dane\\Pod\\Opcja3"},
        {"\\dane\\POD", "\\Dane\\Pod"},
        {"\\Dane\\Brak\\Opcja3", "\\Dane"},
        {"\\", "\\"},
    };
    for (const auto& c : cases) {
        cxTreeListFocusPath(frame.lstStructure, QString::fromUtf8(c.Path));
        EXPECT_EQ(cxTreeListFocusedNodePath(frame.lstStructure), QString::fromUtf8(c.Focused)) << c.Path;
    }
    // The tree lets go of the data source while both still exist.
    frame.SetDataSource(nullptr);
}

TEST_F(PathEditors, KindsWithoutADialogAndObjectsThatAreNotPersistentAreRefused)
{
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    // The row and its editor exist for this kind; the refusal comes when Edit is called.
    EXPECT_EQ(message([&] { Row(QStringLiteral("DialogListPath"))->Edit(); }),
              QStringLiteral("Editor of kind: pekDialogList not supported."));
    TPlainObject plain;
    // The constructor itself checks the class, so making a temporary object is enough to raise the
    // error.
    EXPECT_EQ(message([&] { THbObjRepoPathPropertyEditor(&plain, QStringLiteral("TreePath"), nullptr); }),
              QStringLiteral("Obiekt klasy: TPlainObject nie dziedziczy po klasie TPersistent."));
}
