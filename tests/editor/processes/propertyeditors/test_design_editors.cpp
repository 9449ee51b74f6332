// The repository's inspector over document-process objects: structure ids
// chosen by interface name, field ids by the kind's field names, kinds from
// the catalogue, and the class pickers of the process engine's pairs.

#include "editor/processes/RvProcessTestEnv.h"
#include "editor/processes/propertyeditors/cxRvDocDesignEditors.h"
#include "editor/processes/uHbSelectValues.h"
#include "editor/processes/uRvDocDesignEditors.h"
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "framework/ui/UiTestSupport.h"
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"

#include <QComboBox>
#include <QDir>
#include <QTreeWidget>

// Puts document-process objects into the inspector and checks which editor a property gets, what
// its row shows, what its drop-down offers and what a typed value stores. The suite setup
// registers the test property and the design editors once; each SetUp then places a field map and
// a kind catalogue at the repository paths where the editors look names up. Tests set the
// inspected object first, work through the fixture's row helpers, and read the object back. The
// environment on this line is registered during static initialisation, so googletest sets it up
// before the first test.
[[maybe_unused]] static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TRvProcessEnvironment);

namespace {

// A process part of a known kind (or none) with a field-id property.
class TCzescPola : public TPersistent, public virtual IDocumentId {
    HB_CLASS(TCzescPola, TPersistent)
public:
    // Answers for the one interface the field-id editor needs to learn the object's kind. Other
    // ids get a null pointer together with E_NOINTERFACE.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        *obj = iid == IDocumentId::IID ? static_cast<IDocumentId*>(this) : nullptr;
        return *obj ? S_OK : E_NOINTERFACE;
    }
    // No references are counted: the tests keep these objects on the stack, so releasing one must
    // not delete it.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    QString GetDocId() override { return Kind; }
    int32_t Pole() const { return FPole; }
    void SetPole(int32_t v) { FPole = v; }
    // Left empty, it stands for a part of no known kind, and its field ids are then handled as
    // plain numbers.
    QString Kind;

private:
    int32_t FPole = 0;
};

class DesignEditors : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        EnsureApp();
        // The property is an ordinary int32_t; the type name attached to it is what lets the
        // inspector choose the field-id editor instead of a number editor.
        ClassRegistrar<TCzescPola>()
            .Property<int32_t>(QStringLiteral("Pole"), &TCzescPola::Pole, &TCzescPola::SetPole)
            .TypeName("TRvDokumentPoleId");
        // Keeps the class and property pairs that could not be registered. It is static because
        // the suite setup runs without a fixture object.
        Missing = RegisterRvDocDesignEditors();
    }
    void SetUp() override
    {
        // The names are added out of alphabetical order on purpose of the check below: the
        // drop-down has to list ADRES, NADAWCA, WAGON, whatever the order in the map.
        for (auto [name, id] : {std::pair{"WAGON", 20}, std::pair{"NADAWCA", 1003}, std::pair{"ADRES", 1004}}) {
            TRvPoleInfoItem* i = Map.PolaInfo().Add();
            i->SetNazwa(QString::fromLatin1(name));
            i->PoleId = id;
        }
        // The kind is part of the path, so this map serves TESTD alone. LP is in the catalogue but
        // has no field names here.
        StoredMap = std::make_unique<TRvRepoPath>(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\TESTD\\Struktura"), &Map);
        for (const char* kind : {"LP", "TESTD"})
            Catalogue.Dokumenty().Add()->SetDokumentId(QString::fromLatin1(kind));
        StoredCatalogue = std::make_unique<TRvRepoPath>(RV_DOKUMENTY_LISTA_PATH, &Catalogue);
        Inspector = std::make_unique<TcxRTTIInspector>();
        Inspector->resize(420, 220);
        // The drop-down helper opens real editor widgets in the tree, so the inspector is shown at
        // a fixed size first.
        Inspector->show();
    }
    void TearDown() override { Inspector.reset(); }
    TcxPropertyEditor* Row(const QString& path) { return Inspector->EditorOf(Inspector->FindRow(path)); }
    // Column 1 holds the value as displayed, which may differ from what is stored. The path must
    // name an existing row, as FindRow gives null for an unknown one.
    QString Shown(const QString& path) { return Inspector->FindRow(path)->text(1); }
    // Sets the value through the inspector's own text conversion, without key events. A refusal is
    // reported with the inspector's message, and the returned flag lets the caller stop with an
    // ASSERT.
    bool Type(const QString& path, const QString& text)
    {
        QString error;
        const bool ok = Inspector->SetRowValue(Inspector->FindRow(path), text, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    // The row's drop-down as the user opens it.
    QStringList DropDown(const QString& path, const QString& shot = QString())
    {
        QTreeWidgetItem* row = Inspector->FindRow(path);
        // Opening the editor creates its widget inside the tree's viewport, which is where the
        // combo box is looked up after pending events have run. A row whose editor has no combo
        // box yields an empty list.
        Inspector->Tree()->editItem(row, 1);
        QCoreApplication::processEvents();
        QStringList items;
        if (auto* combo = Inspector->Tree()->viewport()->findChild<QComboBox*>()) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            // a picture for a look by eye when CARV_SCREENSHOTS names a folder
            const QString dir = qEnvironmentVariable("CARV_SCREENSHOTS");
            if (!shot.isEmpty() && !dir.isEmpty()) {
                combo->showPopup();
                QCoreApplication::processEvents();
                Inspector->window()->grab().save(dir + QLatin1Char('/') + shot + QStringLiteral(".png"));
                combo->hidePopup();
            }
        }
        // Closes the editor again, so that a later lookup in the viewport does not find this row's
        // combo box.
        Inspector->Tree()->closePersistentEditor(row, 1);
        return items;
    }

    static inline QStringList Missing;
    TRvPolaInfo Map;
    TRvDokumentyInfo Catalogue;
    // Declared after Map and Catalogue, so these path entries are destroyed before the objects
    // they point at.
    std::unique_ptr<TRvRepoPath> StoredMap, StoredCatalogue;
    std::unique_ptr<TcxRTTIInspector> Inspector;
};

}  // namespace

TEST_F(DesignEditors, AStructureIdIsChosenByItsInterfaceName)
{
    TPrepareCustomDataItem item;
    item.SetStructureGUID(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    Inspector->SetInspectedObject(&item);
    ASSERT_NE(dynamic_cast<TcxSelectValuesProperty*>(Row(QStringLiteral("StructureGUID"))), nullptr);
    // a stored id the list does not describe shows nothing
    EXPECT_EQ(Shown(QStringLiteral("StructureGUID")), QString());
    EXPECT_EQ(DropDown(QStringLiteral("StructureGUID"), QStringLiteral("inspector-structure-ids")),
              (QStringList{QStringLiteral("IDataSetFileList"), QStringLiteral("IHbDataSetContainer"),
                           QStringLiteral("IHbProcessDataDataSetRowsList"), QStringLiteral("ITemplateDataCreatorData"),
                           QStringLiteral("IValuesList")}));
    ASSERT_TRUE(Type(QStringLiteral("StructureGUID"), QStringLiteral("IHbDataSetContainer")));
    // The object stores the interface's id, while the row goes on showing its name.
    EXPECT_EQ(item.StructureGUID(), QStringLiteral("{7CB3E4C1-0A2E-4D2B-89DA-E065F882F858}"));
    EXPECT_EQ(Shown(QStringLiteral("StructureGUID")), QStringLiteral("IHbDataSetContainer"));
}

TEST_F(DesignEditors, AFieldIdShowsAndTakesTheKindsFieldNames)
{
    TCzescPola part;
    part.Kind = QStringLiteral("TESTD");
    part.SetPole(1003);
    Inspector->SetInspectedObject(&part);
    ASSERT_NE(dynamic_cast<TcxRvDokumentPoleIdEditor*>(Row(QStringLiteral("Pole"))), nullptr);
    EXPECT_EQ(Shown(QStringLiteral("Pole")), QStringLiteral("NADAWCA"));
    EXPECT_EQ(DropDown(QStringLiteral("Pole"), QStringLiteral("inspector-field-ids")),
              (QStringList{QStringLiteral("< Dowolne >"), QStringLiteral("ADRES"), QStringLiteral("NADAWCA"),
                           QStringLiteral("WAGON")}));
    ASSERT_TRUE(Type(QStringLiteral("Pole"), QStringLiteral("WAGON")));
    EXPECT_EQ(part.Pole(), 20);
    ASSERT_TRUE(Type(QStringLiteral("Pole"), QStringLiteral("  < Dowolne >  ")));
    // The entry for any field is stored as -1, and blanks around the typed text are ignored.
    EXPECT_EQ(part.Pole(), -1);
    EXPECT_EQ(Shown(QStringLiteral("Pole")), QStringLiteral("< Dowolne >"));

    // without a kind: plain numbers both ways
    TCzescPola plain;
    plain.SetPole(1003);
    Inspector->SetInspectedObject(&plain);
    EXPECT_EQ(Shown(QStringLiteral("Pole")), QStringLiteral("1003"));
    ASSERT_TRUE(Type(QStringLiteral("Pole"), QStringLiteral("1004")));
    EXPECT_EQ(plain.Pole(), 1004);
    // The inspected part lives on the stack and ends before TearDown destroys the inspector, so
    // the inspector lets go of it here.
    Inspector->SetInspectedObject(nullptr);
}

TEST_F(DesignEditors, TheKindOfAnAutomaticEditIsChosenFromTheCatalogue)
{
    TRvDokEdycjaAuto tree;
    tree.SetDokumentId(QStringLiteral("LP"));
    Inspector->SetInspectedObject(&tree);
    ASSERT_NE(dynamic_cast<TcxRvDokumentIdEditor*>(Row(QStringLiteral("DokumentId"))), nullptr);
    EXPECT_EQ(Shown(QStringLiteral("DokumentId")), QStringLiteral("LP"));
    EXPECT_EQ(DropDown(QStringLiteral("DokumentId")), (QStringList{QStringLiteral("LP"), QStringLiteral("TESTD")}));
    ASSERT_TRUE(Type(QStringLiteral("DokumentId"), QStringLiteral("TESTD")));
    // Unlike a field id, a kind is stored exactly as the text that was chosen.
    EXPECT_EQ(tree.DokumentId(), QStringLiteral("TESTD"));
    Inspector->SetInspectedObject(nullptr);
}

TEST_F(DesignEditors, TheProcessEnginesPairsGetClassPickers)
{
    // the pairs whose classes this build has are all registered
    for (const char* pair : {"TRvDokProcesyGrupaItem.Proces", "TRvDokProcesWykonawca.Proces", "TRvDokIteratorGrupy.Warunek",
                             "TRvDokProcesPoleIteracja.Iterator", "TRvDokUstawiaczMasekSelektor.SelektorMaski"})
        EXPECT_FALSE(Missing.contains(QString::fromLatin1(pair))) << pair;
    TRvDokEdycjaAuto tree;
    // The item belongs to the tree's collection, so it lives as long as the tree and is not
    // deleted here.
    TRvDokProcesyGrupaItem* item = tree.Elementy()->Add();
    item->SetProcesClassName(QStringLiteral("TRvDokRefreshViewOptions"));
    Inspector->SetInspectedObject(item);
    EXPECT_NE(dynamic_cast<TcxSelectedClassProperty*>(Row(QStringLiteral("Proces"))), nullptr);
    // The picker on Proces replaces the separate row for the class name; showing both would give
    // two ways to edit one choice.
    EXPECT_EQ(Inspector->FindRow(QStringLiteral("ProcesClassName")), nullptr) << "the class name is picked on the object";
    Inspector->SetInspectedObject(nullptr);
}
