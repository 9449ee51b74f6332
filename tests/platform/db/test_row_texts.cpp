#include "platform/db/MemTable.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Texts given to new rows (short ones copied beside the table's other texts,
// long ones kept whole) read back as given, keep their type, stay apart from
// the caller's texts and from each other, and outlive the table.
TEST(RowTexts, TextsOfNewRowsReadBackAndOutliveTheirTable)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("Nazwa", ftWideString, 0);
    t->FieldDefs().Add("Uwagi", ftVariant);
    t->CreateDataSet();
    const QString longText(3000, u'Ż');
    QList<QString> given;
    for (int i = 0; i < 2000; ++i)
        given << (i % 500 == 7 ? longText : QStringLiteral("Wagon %1 Łódź").arg(i));
    given[3] = QString();            // a null text
    given[4] = QStringLiteral("");   // an empty one
    QString callers = QStringLiteral("zmienię się");
    for (int i = 0; i < given.size(); ++i)
        t->AppendRecord({given[i], i == 5 ? Variant(callers) : Variant(i)});
    callers[0] = u'Z';

    // an edited and a deleted row leave the other rows' texts alone
    t->SetRecNo(11);
    t->Edit();
    t->FieldByName("Nazwa")->SetAsString(QStringLiteral("poprawiony"));
    t->Post();
    given[10] = QStringLiteral("poprawiony");
    t->SetRecNo(13);
    t->Delete();
    given.removeAt(12);

    QList<Variant> kept;
    ASSERT_EQ(t->RecordCount(), given.size());
    t->First();
    for (int i = 0; i < given.size(); ++i, t->Next()) {
        SCOPED_TRACE(i);
        const Variant v = t->FieldByName("Nazwa")->Value();
        EXPECT_EQ(v.VarType(), varUString);
        EXPECT_EQ(v.ToString(), given[i]);
        kept << v;
    }
    t->SetRecNo(6);
    EXPECT_EQ(t->FieldByName("Uwagi")->AsString(), QStringLiteral("zmienię się"));
    t.reset();
    for (int i = 0; i < given.size(); ++i)
        ASSERT_EQ(kept[i].ToString(), given[i]);
}

} // namespace
