#pragma once
// The repository editor's widgets over the two-level repository of
// ObjRepoFixture: the editor registry, the window's classes and the
// inspector's standard editors in place, and helpers that act as a user.

#include "ObjRepoFixture.h"
#include "framework/HbObjectFactory.h"
#include "framework/ui/UiTestSupport.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorActions.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorFactories.h"
#include "framework/ui/objrepo/HbAFObjRepoStructureTree.h"
#include "framework/ui/objrepo/HbAFdxStandardEditors.h"
#include "framework/ui/objrepo/HbTreeListData.h"
#include "platform/clipboard/Clipbrd.h"
#include <QTreeView>

class ObjRepoWindowFixture : public ObjRepoFixture {
protected:
    void SetUp() override
    {
        EnsureApp();
        ObjRepoFixture::SetUp();
        FMInitialize();
        HbAFObjRepoEditorFactoriesInitialize();
        HbAFObjRepoEditorFormInitialize();
        Skipped = HbAFdxStandardEditorsInitialize();
        Clipboard().Clear();
    }
    void TearDown() override
    {
        HbAFdxStandardEditorsFinalize();
        HbAFObjRepoEditorFormFinalize();
        HbAFObjRepoEditorFactoriesFinalize();
        ObjRepoFixture::TearDown();
    }
    // \Dane with Opcja1 (TTestOptions "jeden"), Opcja2 (TOtherOptions) and
    // Pod\Opcja3, and an empty group \Inne.
    void Fill()
    {
        Put(QStringLiteral("\\Dane\\Opcja1"), QStringLiteral("jeden"), 1);
        TOtherOptions other;
        other.Text = QStringLiteral("inna");
        Repo->OptionsSet(QStringLiteral("\\Dane\\Opcja2"), &other, {osoAllowCreate});
        Put(QStringLiteral("\\Dane\\Pod\\Opcja3"), QStringLiteral("trzy"), 3);
        Repo->PreparePath(QStringLiteral("\\Inne"));
    }
    // The node of the path picked in the tree, as a click picks it.
    static void Pick(TfObjRepoStructureTree* tree, const QString& path)
    {
        cxTreeListFocusPath(tree->lstStructure, path);
        tree->TreeClick();
    }
    // Every row of the tree, indented by two spaces per level (all expanded).
    static QStringList Rows(QTreeView* view)
    {
        view->expandAll();
        QStringList out;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int r = 0; r < view->model()->rowCount(parent); ++r) {
                const QModelIndex i = view->model()->index(r, 0, parent);
                out << QString(depth * 2, u' ') + i.data().toString();
                walk(i, depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        return out;
    }
    // The branch's export (std::string: a failed comparison shows the text).
    std::string Export(const QString& path)
    {
        TMemoryStream s;
        Repo->ObjectTreeSaveToStream(s, path);
        return s.ToBytes().toStdString();
    }
    QStringList Skipped;
};

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
