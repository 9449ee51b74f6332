/*
 * Builds lookup combos, a date edit and confirmation views directly, lets the code under test
 * prepare or run them, then reads the result back from the control. The lookup tests share a small
 * in-memory list from TListFactory, TRecordingPreparator to show what ran first, and KeyLog as the
 * key handler that was there beforehand. Prepare must come before the keys are sent, since it sets
 * up the list, the special row and the Alt+Delete handling. Dialog tests arm OnNextModal before
 * they call Execute, which does not return until the dialog is answered.
 */
#include "UiTestSupport.h"
#include "framework/data/HbDataSetUtils.h"
#include "framework/ui/HbDbCtrlsEh.h"
#include "framework/ui/HbDbDialogs.h"
#include "framework/ui/HbcxDBLookupComboBox.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/DateTime.h"
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Makes the list data set: IdValue, Name, Kod with two rows; or fails.
class TListFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
    HB_CLASS(TListFactory, TInterfacedObject)
public:
    explicit TListFactory(bool fail = false) : FFail(fail) {}
    // Both bases lead to these three methods; the overrides send them to the one counter in
    // TInterfacedObject, so an IPtr to the interface keeps the object alive.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Hands out a new open table with two rows and gives it to the owner passed in. In failing
    // mode it throws before a table exists, so an error leaves nothing behind.
    TDataSet* CreateDataSet(TComponent* owner) override
    {
        if (FFail)
            throw EDatabaseError(QStringLiteral("Brak słownika"));
        auto* t = new TMemTable(owner);
        t->FieldDefs().Add("IdValue", ftInteger);
        t->FieldDefs().Add("Name", ftString, 20);
        t->FieldDefs().Add("Kod", ftString, 5);
        // The field definitions must be in place before this call, which builds the table from
        // them; records can be appended only afterwards.
        t->CreateDataSet();
        t->AppendRecord({Variant(1), Variant(QStringLiteral("Faktura")), Variant(QStringLiteral("FV"))});
        t->AppendRecord({Variant(2), Variant(QStringLiteral("Specyfikacja")), Variant(QStringLiteral("SP"))});
        return t;
    }

private:
    bool FFail;
};

// Records that it ran, in order with other steps.
class TRecordingPreparator : public TInterfacedObject, public virtual IHbDbLookupComboBoxPreparator {
    HB_CLASS(TRecordingPreparator, TInterfacedObject)
public:
    explicit TRecordingPreparator(QStringList* log) : FLog(log) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Notes whether a list source was set at the moment of the call, then puts the marker Own into
    // the key field, so that a later overwrite or a failure in between can be told from it.
    void Prepare(TCustomDBLookupComboboxEh* control) override
    {
        *FLog << QStringLiteral("global, list source %1").arg(control->ListSource() ? "set" : "none");
        control->SetKeyField(QStringLiteral("Own"));
    }

private:
    // Borrowed from the test, which must keep the list alive while the preparator can still be
    // called.
    QStringList* FLog;
};

struct KeyLog {
    QList<uint16_t> Keys;
    // The handler holds a pointer to this object, so the log must stay where it is while a control
    // can call it. It leaves key unchanged; a key that comes out as 0 was swallowed by someone
    // else.
    vcl::TKeyEvent Handler()
    {
        return [this](QObject*, uint16_t& key, vcl::TShiftState) { Keys << key; };
    }
};

// With an empty special-row text Prepare adds the Alt+Delete decorator, which passes the key to
// the handler it found and then sets it to 0. So the log sees the key, but the value 2 stays.
TEST(LookupPreparator, WithoutSpecialRowAltDeleteIsSwallowedOnly)
{
    EnsureApp();
    TCustomDBLookupComboboxEh combo;
    KeyLog log;
    combo.OnKeyDown = log.Handler();
    IPtr<IHbDbLookupComboBoxPreparator> p(
        new THbDataSetDbLookupComboBoxPreparator(IPtr<IHbDataSetFactory>(new TListFactory), nullptr, QString(), true));
    p->Prepare(&combo);
    EXPECT_FALSE(combo.DropDownBox().SpecRow.Visible);
    EXPECT_TRUE(combo.DropDownBox().SpecRow.ShortCut.isEmpty());
    EXPECT_TRUE(combo.DropDownBox().Sizable);
    combo.SetKeyValue(Variant(2));
    QTest::keyClick(&combo, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(combo.KeyValue().ToInt(), 2); // not cleared
    QTest::keyClick(&combo, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(&combo, Qt::Key_Delete);
    QTest::keyClick(&combo, Qt::Key_A);
    // Every key reached the handler that was there before.
    EXPECT_EQ(log.Keys, (QList<uint16_t>{vcl::VK_DELETE, vcl::VK_BACK, vcl::VK_DELETE, uint16_t('A')}));
    EXPECT_EQ(combo.KeyValue().ToInt(), 2);
}

TEST(LookupPreparator, WithSpecialRowTheRowClearsAndAltDeleteStaysThePlatforms)
{
    EnsureApp();
    TCustomDBLookupComboboxEh combo;
    IPtr<IHbDbLookupComboBoxPreparator> p(new THbDataSetDbLookupComboBoxPreparator(
        IPtr<IHbDataSetFactory>(new TListFactory), nullptr, QStringLiteral("(brak)"), false));
    p->Prepare(&combo);
    EXPECT_TRUE(combo.DropDownBox().SpecRow.Visible);
    EXPECT_EQ(combo.DropDownBox().SpecRow.CellText, QStringLiteral("(brak)"));
    EXPECT_FALSE(combo.DropDownBox().Sizable);
    // Create makes the decorator a child of its combo, so a search through the children shows that
    // none was installed.
    for (QObject* child : combo.children())
        EXPECT_EQ(dynamic_cast<THbDbLookupComboBoxEhAltDelClearDecorator*>(child), nullptr);
    combo.RefreshList();
    // One special row plus the two table rows: index 0 is (brak), 1 is Faktura, 2 is Specyfikacja.
    // The test names no field, yet the texts come from Name.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("(brak)"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Specyfikacja"));
    combo.SetKeyValue(Variant(1));
    QTest::keyClick(&combo, Qt::Key_Backspace, Qt::AltModifier); // the special row's shortcut
    EXPECT_TRUE(combo.KeyValue().IsNull());
    combo.SetKeyValue(Variant(1));
    // With no decorator in between, Alt+Delete reaches the combo, which clears the value itself.
    QTest::keyClick(&combo, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_TRUE(combo.KeyValue().IsNull());
}

// Prepare runs the global preparator first, while the combo has no list source, and applies its
// own field names after it: the key field becomes Own and then Kod. An empty list field name
// leaves the combo's setting alone.
TEST(LookupPreparator, FieldsGlobalPreparatorFirstAndAnOpenListOwnedByTheCombo)
{
    EnsureApp();
    QStringList log;
    TCustomDBLookupComboboxEh combo;
    combo.SetListField(QStringLiteral("Kod"));
    auto* prep = new THbDataSetDbLookupComboBoxPreparator(
        IPtr<IHbDataSetFactory>(new TListFactory), IPtr<IHbDbLookupComboBoxPreparator>(new TRecordingPreparator(&log)),
        QStringLiteral("Kod"), QString(), QString(), false);
    // The smart pointer owns the object; prep is a plain pointer to the same one and may be used
    // as long as generic lives.
    IPtr<IHbControlPreparator<TCustomDBLookupComboboxEh>> generic(prep);
    generic->Prepare(&combo);
    EXPECT_EQ(log, QStringList{QStringLiteral("global, list source none")});
    EXPECT_EQ(combo.KeyField(), QStringLiteral("Kod"));
    EXPECT_EQ(combo.ListField(), QStringLiteral("Kod")); // empty name: left as it was
    ASSERT_NE(combo.ListSource(), nullptr);
    TDataSet* ds = combo.ListSource()->DataSet();
    ASSERT_NE(ds, nullptr);
    EXPECT_TRUE(ds->Active());
    EXPECT_EQ(ds->Owner(), combo.ComponentOwner());
    EXPECT_EQ(combo.ListSource()->Owner(), combo.ComponentOwner());
    EXPECT_EQ(prep->SetFieldNames(QString(), QStringLiteral("Name")), prep);
    EXPECT_EQ(prep->FieldNameList(), QStringLiteral("Name"));
    EXPECT_TRUE(Supports<IHbDbLookupComboBoxPreparator>(generic));
}

// The global preparator has done its work by the time the factory throws, and nothing is rolled
// back: Own stays in the key field and the list source is still null.
TEST(LookupPreparator, FactoryErrorPassesOnAndLeavesTheControlAsFarAsPrepared)
{
    EnsureApp();
    QStringList log;
    TCustomDBLookupComboboxEh combo;
    IPtr<IHbDbLookupComboBoxPreparator> p(new THbDataSetDbLookupComboBoxPreparator(
        IPtr<IHbDataSetFactory>(new TListFactory(true)),
        IPtr<IHbDbLookupComboBoxPreparator>(new TRecordingPreparator(&log)), QString(), false));
    EXPECT_THROW(p->Prepare(&combo), EDatabaseError);
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(combo.KeyField(), QStringLiteral("Own"));
    EXPECT_EQ(combo.ListSource(), nullptr);
}

TEST(AltDelDecorator, GivesTheHandlerBackAndSurvivesItsCombo)
{
    EnsureApp();
    KeyLog log;
    auto* combo = new TCustomDBLookupComboboxEh;
    combo->OnKeyDown = log.Handler();
    // QPointer turns null when its object is deleted, which the last check uses to see that the
    // combo took the decorator with it.
    QPointer<THbDbLookupComboBoxEhAltDelClearDecorator> d = THbDbLookupComboBoxEhAltDelClearDecorator::Create(combo);
    EXPECT_EQ(d->parent(), combo);
    uint16_t key = vcl::VK_DELETE;
    combo->OnKeyDown(combo, key, {vcl::ssAlt});
    EXPECT_EQ(key, 0);
    key = vcl::VK_DELETE;
    combo->OnKeyDown(combo, key, {vcl::ssAlt, vcl::ssCtrl}); // not Alt alone
    EXPECT_EQ(key, vcl::VK_DELETE);
    // The destructor puts the earlier handler back into OnKeyDown.
    delete d.data();
    key = vcl::VK_DELETE;
    combo->OnKeyDown(combo, key, {vcl::ssAlt});
    EXPECT_EQ(key, vcl::VK_DELETE); // the old handler again, which leaves the key
    // Alt+Delete and Ctrl+Alt+Delete through the decorator, then Alt+Delete straight to the old
    // handler, make three entries.
    EXPECT_EQ(log.Keys.size(), 3);

    // Moved to another combo: the first gets its handler back.
    TCustomDBLookupComboboxEh other;
    auto* moved = THbDbLookupComboBoxEhAltDelClearDecorator::Create(combo);
    // Taken off its parent, the decorator is no longer freed with combo; the test deletes it
    // below.
    moved->setParent(nullptr);
    moved->SetInstance(&other);
    key = vcl::VK_DELETE;
    combo->OnKeyDown(combo, key, {vcl::ssAlt});
    EXPECT_EQ(key, vcl::VK_DELETE);
    delete moved;

    // Owned by its combo: freed with it.
    d = THbDbLookupComboBoxEhAltDelClearDecorator::Create(combo);
    delete combo;
    EXPECT_TRUE(d.isNull());
}

// List fields given as a string list are joined with a semicolon. The clear key is removed when
// the special-row text is empty and kept when there is one. The table has no columns a and b; the
// test looks at the stored names and at the open data set.
TEST(CxLookupPreparator, ListFieldsJoinedAndClearKeyOnlyRemovedWithoutText)
{
    EnsureApp();
    struct Case {
        QString SpecRowText;
        bool ClearKeyKept;
    };
    for (const Case& c : {Case{QString(), false}, Case{QStringLiteral("(brak)"), true}}) {
        TcxCustomLookupComboBox combo;
        // Set beforehand, so that an empty key after Prepare means it was removed and not that it
        // was missing from the start.
        combo.Properties().ClearKey = QKeySequence(Qt::CTRL | Qt::Key_Delete);
        IPtr<cx::IHbDbLookupComboBoxPreparator> p(new cx::THbDataSetDbLookupComboBoxPreparator(
            IPtr<IHbDataSetFactory>(new TListFactory), nullptr, QStringLiteral("IdValue"),
            QStringList{QStringLiteral("a"), QStringLiteral("b")}, c.SpecRowText, true));
        p->Prepare(&combo);
        EXPECT_EQ(combo.Properties().ListFieldNames, QStringLiteral("a;b"));
        EXPECT_EQ(combo.Properties().KeyFieldNames, QStringLiteral("IdValue"));
        EXPECT_EQ(!combo.Properties().ClearKey.isEmpty(), c.ClearKeyKept) << c.SpecRowText.toStdString();
        EXPECT_TRUE(combo.Properties().DropDownSizeable);
        ASSERT_NE(combo.Properties().ListSource, nullptr);
        EXPECT_TRUE(combo.Properties().ListSource->DataSet()->Active());
    }
    // The short form keeps the combo's names when they are given empty.
    TcxCustomLookupComboBox combo;
    combo.Properties().ListFieldNames = QStringLiteral("Kod");
    auto* p = new cx::THbDataSetDbLookupComboBoxPreparator(IPtr<IHbDataSetFactory>(new TListFactory), nullptr,
                                                           QString(), false);
    // Takes hold of the object before the chained calls use the plain pointer, and releases it at
    // the end of the test.
    IPtr<cx::IHbDbLookupComboBoxPreparator> keep(p);
    p->SetFieldNames(QStringLiteral("IdValue"), QString())->Prepare(&combo);
    EXPECT_EQ(combo.Properties().ListFieldNames, QStringLiteral("Kod"));
    EXPECT_TRUE(combo.Properties().ClearKey.isEmpty());
}

// The text must parse by the edit's own kind and format as a date or time that exists: month 13
// fails, and so do 29 February in 2023, which is no leap year, hour 24 and minute 61. An empty
// text or a bare mask is not valid either.
TEST(DateTimeEdit, TextIsValidByTheEditsOwnFormat)
{
    EnsureApp();
    struct Case {
        TDateTimeKindEh Kind;
        const char* Format;
        const char* Text;
        bool Valid;
    };
    const Case cases[] = {
        {dtkDateEh, "dd.mm.yyyy", "31.12.2024", true},
        {dtkDateEh, "dd.mm.yyyy", "31.13.2024", false},
        {dtkDateEh, "dd.mm.yyyy", "29.02.2023", false},
        {dtkDateEh, "dd.mm.yyyy", "", false},
        {dtkDateEh, "dd.mm.yyyy", "  .  .    ", false},
        {dtkTimeEh, "hh:nn", "23:59", true},
        {dtkTimeEh, "hh:nn", "24:10", false},
        {dtkDateTimeEh, "dd.mm.yyyy hh:nn", "01.02.2025 08:30", true},
        {dtkDateTimeEh, "dd.mm.yyyy hh:nn", "01.02.2025 8:61", false},
    };
    // One edit serves all rows, so kind and format are set before the text that is judged by them.
    TCustomDBDateTimeEditEh edit;
    for (const Case& c : cases) {
        edit.SetKind(c.Kind);
        edit.SetEditFormat(QString::fromLatin1(c.Format));
        edit.setText(QString::fromLatin1(c.Text));
        EXPECT_EQ(DateTimeEditTextIsValid(&edit), c.Valid) << c.Text;
    }
    EXPECT_FALSE(DateTimeEditTextIsValid(nullptr));
    // "/" and ":" of a format are the settings' separators: the text the edit
    // shows reads back
    edit.SetKind(dtkDateTimeEh);
    edit.SetEditFormat(QStringLiteral("yyyy/mm/dd hh:nn"));
    // The seconds are zero because the format has no place for them.
    edit.SetValue(Variant(EncodeDateTime(2025, 2, 1, 8, 30, 0, 0)));
    EXPECT_TRUE(DateTimeEditTextIsValid(&edit)) << edit.text().toStdString();
    EXPECT_EQ(edit.Value().ToDateTime(), EncodeDateTime(2025, 2, 1, 8, 30, 0, 0));
}

// The placeholders take the texts of the named fields in the order of the list: Nr gives W-17 and
// Masa gives 42, which fits %s although the field is an integer.
TEST(ConfirmDbTextView, FillsFieldTextsOrShowsTheFormatAsItStands)
{
    EnsureApp();
    // Declared before the views that get its address, so it is destroyed after them.
    TMemTable t;
    t.FieldDefs().Add("Nr", ftString, 10);
    t.FieldDefs().Add("Masa", ftInteger);
    t.CreateDataSet();
    t.AppendRecord({Variant(QStringLiteral("W-17")), Variant(42)});
    const QString format = QStringLiteral("Usunąć wagon %s o masie %s?");
    IPtr<IHbBooleanResultView> withData(new THbBooleanResultConfirmDbTextView(
        format, CreateProcessDataDataSet(&t), {QStringLiteral("Nr"), QStringLiteral("Masa")}));
    QString shown;
    // The callback runs inside Execute while the box is open; the text is copied out for the
    // checks that follow.
    OnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        shown = box->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(withData->Execute());
    EXPECT_EQ(shown, QStringLiteral("Usunąć wagon W-17 o masie 42?"));

    // With no data the placeholders stay in the text, and the number of names, here one for two
    // placeholders, does not matter.
    IPtr<IHbBooleanResultView> without(
        new THbBooleanResultConfirmDbTextView(format, nullptr, {QStringLiteral("Nr")}));
    OnNextModal([&](QWidget* w) {
        shown = qobject_cast<QMessageBox*>(w)->text();
        QTest::keyClick(w, Qt::Key_Return); // No is the default
    });
    EXPECT_FALSE(without->Execute());
    EXPECT_EQ(shown, format);
    // A process data set without a data set counts as none.
    IPtr<IHbBooleanResultView> empty(
        new THbBooleanResultConfirmDbTextView(format, CreateProcessDataDataSet(nullptr), {QStringLiteral("Nr")}));
    OnNextModal([&](QWidget* w) {
        shown = qobject_cast<QMessageBox*>(w)->text();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(empty->Execute());
    EXPECT_EQ(shown, format);
}

} // namespace
