/*
 * Checks how the editor registry picks an editor for a selected repository object, and what the
 * standard editors show. Stub editor classes are registered against a class or a path, and a small
 * selection object carrying an object and its path is handed to the lookup. The lookup gives an
 * info object, which names the editor and later creates it. The fixture sets up the factories
 * before a test and takes them down after it, so the shared registry can be filled from index 0.
 */
#include "ObjRepoFixture.h"

#include "framework/HbObjectFactory.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorFactories.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorPersistent.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorRegistry.h"
#include "framework/ui/objrepo/HbRTTIContainer.h"
#include "framework/ui/objrepo/HbRTTIObjectEditor.h"
#include "framework/ui/objrepo/HbPropertyInspector.h"
#include "framework/ui/UiTestSupport.h"
#include <QLabel>
#include <QTreeWidget>

namespace {

// Holds a plain pointer and does not free it, so the tests may pass objects from the stack. The
// object must outlive the selection.
class TSelected : public TInterfacedObject, public virtual IHbObjRepoStructSelectedObject {
    HB_CLASS(TSelected, TInterfacedObject)
public:
    TSelected(TObject* o = nullptr, const QString& p = QString()) : FObject(o), FPath(p) {}
    // The three interface methods are forwarded, so that calls through the interface use the one
    // reference count kept in TInterfacedObject.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TObject* GetCurrentObject() override { return FObject; }
    QString GetCurrentObjectPath() override { return FPath; }
    void SetCurrentObject(TObject* o) override { FObject = o; }
    void SetCurrentObjectPath(const QString& p) override { FPath = p; }

private:
    TObject* FObject;
    QString FPath;
};

IPtr<IHbObjRepoStructSelectedObject> Selected(TObject* o, const QString& path = QString())
{
    return IPtr<IHbObjRepoStructSelectedObject>(new TSelected(o, path));
}

class TEditorA : public TInterfacedObject, public virtual IHbObjRepoEditor {
    HB_CLASS(TEditorA, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QWidget* GetControl() override { return nullptr; }
    void SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>&) override {}
};

// Derives from TEditorA, so a cast to TEditorA succeeds for both stubs. A test that must tell them
// apart has to cast to TEditorB.
class TEditorB : public TEditorA {
    HB_CLASS(TEditorB, TEditorA)
};

// Has a class reference but does not implement IHbObjRepoEditor, which is what the error path of
// EditorPrepare needs.
class TNotAnEditor : public TPersistent {
    HB_CLASS(TNotAnEditor, TPersistent)
};

class EditorRegistry : public ObjRepoFixture {
protected:
    void SetUp() override
    {
        EnsureApp();
        ObjRepoFixture::SetUp();
        FMInitialize();
        HbAFObjRepoEditorFactoriesInitialize();
        ClassRegistrar<TEditorA>();
        ClassRegistrar<TEditorB>();
        ClassRegistrar<TNotAnEditor>();
    }
    void TearDown() override
    {
        // Runs before the base fixture goes down, in the reverse order of SetUp.
        HbAFObjRepoEditorFactoriesFinalize();
        ObjRepoFixture::TearDown();
    }
    static QString FoundId(IHbObjRepoEditorsRegistry* r, const IPtr<IHbObjRepoStructSelectedObject>& s)
    {
        // An empty result becomes the text "nil", so a lookup without a match can be compared like
        // one that returns an editor's class name.
        IPtr<IHbObjRepoEditorInfo> info = r->FindEditor(s);
        return info ? info->EditorId() : QStringLiteral("nil");
    }
};

} // namespace

TEST_F(EditorRegistry, FindsTheLastMatchingEntry)
{
    IPtr<IHbObjRepoEditorsRegistry> r(new THbObjRepoEditorsRegistry);
    TTestOptions options;
    TOtherOptions other;
    EXPECT_EQ(FoundId(r.get(), Selected(&options)), QStringLiteral("nil"));

    // The return value is the index of the new entry. A second entry for the same class is added
    // after the first and does not replace it.
    EXPECT_EQ(r->RegisterEditor(TPersistent::StaticClass(), TEditorA::StaticClass()), 0);
    EXPECT_EQ(r->RegisterEditor(TPersistent::StaticClass(), TEditorB::StaticClass()), 1);
    EXPECT_EQ(r->RegisterEditor(QStringLiteral("\\Aplikacja\\Opcje"), TEditorA::StaticClass()), 2);
    EXPECT_EQ(r->RegisterEditor(TOtherOptions::StaticClass(), TEditorA::StaticClass()), 3);

    struct Case {
        TObject* object;
        QString path;
        QString editor;
    };
    // Lookup takes the highest matching index. With the path in capitals, options matches entries
    // 0, 1 and 2, so 2 wins and gives TEditorA. With "\A" appended the path entry drops out and
    // entry 1 gives TEditorB. The other object matches 0, 1 and 3, so 3 gives TEditorA.
    const QList<Case> cases = {
        {&options, QString(), QStringLiteral("TEditorB")},                    // the later of two for TPersistent
        {&options, QStringLiteral("\\APLIKACJA\\opcje"), QStringLiteral("TEditorA")},  // the path in any case
        {&options, QStringLiteral("\\Aplikacja\\Opcje\\A"), QStringLiteral("TEditorB")},  // not its children
        {&other, QString(), QStringLiteral("TEditorA")},                      // a class entry matches its class
        {nullptr, QString(), QStringLiteral("nil")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoundId(r.get(), Selected(c.object, c.path)), c.editor) << c.path.toStdString();

    IPtr<IHbObjRepoEditorInfo> info = r->FindEditor(Selected(&options));
    IPtr<IHbObjRepoEditor> editor = info->EditorPrepare(Selected(&options));
    ASSERT_TRUE(editor);
    EXPECT_NE(dynamic_cast<TEditorB*>(editor.get()), nullptr);
}

TEST_F(EditorRegistry, AnEditorClassMustBeAnEditor)
{
    EXPECT_THROW(THbObjRepoEditorColl(TCollectionItem::StaticClass()), Exception);
    IPtr<IHbObjRepoEditorsRegistry> r(new THbObjRepoEditorsRegistry);
    // Registering accepts the class unchecked, and FindEditor still returns its info. The missing
    // interface is reported when EditorPrepare creates the editor.
    r->RegisterEditor(TPersistent::StaticClass(), TNotAnEditor::StaticClass());
    TTestOptions options;
    IPtr<IHbObjRepoEditorInfo> info = r->FindEditor(Selected(&options));
    ASSERT_TRUE(info);
    try {
        info->EditorPrepare(Selected(&options));
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Edytor klasy: TNotAnEditor nie obsługuje interfejsu: IHbObjRepoEditor"));
    }
}

TEST_F(EditorRegistry, TheSingletonThroughContainerAndFactoryAndItsCopies)
{
    IPtr<IHbObjRepoEditorsRegistry> single = ServiceLocator::GetService<IHbObjRepoEditorsRegistry>();
    EXPECT_EQ(single, ServiceLocator::GetService<IHbObjRepoEditorsRegistry>());
    EXPECT_EQ(single, FMCreateInterface<IHbObjRepoEditorsRegistry>());

    // The free functions write to the shared registry. Index 0 here relies on that registry being
    // empty when the test starts.
    EXPECT_EQ(RegisterEditor(TPersistent::StaticClass(), TEditorA::StaticClass()), 0);
    EXPECT_EQ(RegisterEditor(QStringLiteral("\\X"), TEditorB::StaticClass()), 1);
    // DesignMode is a global switch. While it is on, both forms of RegisterEditor return -1 and
    // add nothing, so the count below stays 2.
    DesignMode = true;
    EXPECT_EQ(RegisterEditor(TPersistent::StaticClass(), TEditorB::StaticClass()), -1);
    EXPECT_EQ(RegisterEditor(QStringLiteral("\\Y"), TEditorB::StaticClass()), -1);
    DesignMode = false;
    auto* impl = dynamic_cast<THbObjRepoEditorsRegistry*>(single.get());
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->EditorInfoColl()->Count(), 2);

    IPtr<IHbObjRepoEditorsRegistry> copy = single->CreateCopy();
    TTestOptions options;
    TOtherOptions other;
    EXPECT_EQ(FoundId(copy.get(), Selected(&options, QStringLiteral("\\x"))), QStringLiteral("TEditorB"));
    // Index 1 is the "\X" entry. With it gone and a TTestOptions entry added at the end, options
    // still gets TEditorB, now by class, while other falls back to entry 0 and gets TEditorA.
    copy->UnRegisterEditor(1);
    copy->RegisterEditor(TTestOptions::StaticClass(), TEditorB::StaticClass());
    EXPECT_EQ(FoundId(copy.get(), Selected(&options, QStringLiteral("\\x"))), QStringLiteral("TEditorB"));
    EXPECT_EQ(FoundId(copy.get(), Selected(&other, QStringLiteral("\\x"))), QStringLiteral("TEditorA"));
    // The changes to the copy must not reach the original: it keeps two entries, "\x" still finds
    // TEditorB, and "\y" finds the general TEditorA because its registration was refused.
    EXPECT_EQ(impl->EditorInfoColl()->Count(), 2);
    EXPECT_EQ(FoundId(single.get(), Selected(&options, QStringLiteral("\\x"))), QStringLiteral("TEditorB"));
    EXPECT_EQ(FoundId(single.get(), Selected(&options, QStringLiteral("\\y"))), QStringLiteral("TEditorA"));
}

TEST_F(EditorRegistry, StandardEditorsShowWhatTheUserEdits)
{
    IPtr<IHbObjRepoEditor> group(new THbObjRepoEditorGroupReadOnly);
    auto* info = dynamic_cast<TfEditorInfoReadOnly*>(group->GetControl());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->lblInfo->text(), QStringLiteral("Wybierz element grupy do edycji."));
    // A second call returns the same control, so the editor does not build a new one on each
    // request.
    EXPECT_EQ(group->GetControl(), info);

    Put(QStringLiteral("\\Aplikacja\\Opcje\\A"), QStringLiteral("tekst"), 4);
    IPtr<IHbObjRepoEditor> editor(new THbObjRepoEditorPersistent);
    editor->SetObjectInfo(Selected(Get(QStringLiteral("\\Aplikacja\\Opcje\\A")), QStringLiteral("\\Aplikacja\\Opcje\\A")));
    QWidget* control = editor->GetControl();
    control->resize(420, 300);
    control->show();
    QCoreApplication::processEvents();
    auto* container = dynamic_cast<TfRTTIContainer*>(control);
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(container->ObjectTree());  // the persistent editor shows no tree
    auto* objectEditor = dynamic_cast<TfObjectEditor*>(container->ObjectEditor());
    ASSERT_NE(objectEditor, nullptr);
    TcxRTTIInspector* inspector = objectEditor->Inspector();
    ASSERT_NE(inspector->FindRow(QStringLiteral("Text")), nullptr);
    // Column 1 holds the value as text, so the number 4 stored by Put is compared as "4".
    EXPECT_EQ(inspector->FindRow(QStringLiteral("Text"))->text(1), QStringLiteral("tekst"));
    EXPECT_EQ(inspector->FindRow(QStringLiteral("Count"))->text(1), QStringLiteral("4"));
    SaveShot(control, QStringLiteral("persistent-editor"));
}
