#include "platform/db/MemTable.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A text set into a row of a text field goes straight into its slot when it
// fits and nothing else takes it; the same text set through the general
// checks, conversion and store (a validation handler that accepts anything
// sends it there) reads back the same, marks the row changed the same and
// calls the handlers as often, whenever a field asks for more (a text to
// cut, handlers, a row edited, no text field) or not.
TEST(SetAsStringPaths, StoresStraightAsTheGeneralPathDoes)
{
    enum Setup { Plain, ShortField, FitsShortField, Handler, Validator, ReadOnly, Editing, Number, Calculated, Memo };
    const struct {
        const char* name;
        Setup setup;
        QString text;
        QString stored;
    } cases[] = {
        {"plain", Plain, QStringLiteral("Wagon 12 Łódź  "), QStringLiteral("Wagon 12 Łódź  ")},
        {"null text", Plain, QString(), QString()},
        {"cut to the field", ShortField, QStringLiteral("abcdefgh"), QStringLiteral("abcde")},
        {"fits the field", FitsShortField, QStringLiteral("abcde"), QStringLiteral("abcde")},
        {"change handler", Handler, QStringLiteral("x"), QStringLiteral("x")},
        {"validation", Validator, QStringLiteral("x"), QStringLiteral("x")},
        {"read only", ReadOnly, QStringLiteral("x"), QString()},
        {"edited row", Editing, QStringLiteral("x"), QStringLiteral("x")},
        {"number field", Number, QStringLiteral("12"), QStringLiteral("12")},
        {"calculated", Calculated, QStringLiteral("x"), QStringLiteral("x")},
        {"memo", Memo, QString(600, u'ż'), QString(600, u'ż')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // way 0 as a reader sets it, way 1 through the general path
        Variant values[2];
        int changes[2] = {0, 0};
        bool modified[2] = {false, false};
        for (int way = 0; way < 2; ++way) {
            auto t = std::make_unique<TMemTable>();
            const TFieldType type = c.setup == Number ? ftInteger : c.setup == Memo ? ftMemo : ftWideString;
            const int size = c.setup == ShortField || c.setup == FitsShortField ? 5 : 0;
            t->FieldDefs().Add("Pole", type, size);
            t->CreateDataSet();
            TField* f = t->FieldByName("Pole");
            if (c.setup == Handler)
                f->OnChange = [&changes, way](TField*) { ++changes[way]; };
            if (c.setup == Validator)
                f->OnValidate = [&changes, way](TField*) { ++changes[way]; };
            else if (way == 1)
                f->OnValidate = [](TField*) {};
            if (c.setup == Calculated)
                f->SetFieldKind(fkInternalCalc);
            if (c.setup == Editing) {
                t->AppendRecord({Variant(QStringLiteral("stary"))});
                t->Edit();
            } else {
                t->Append();
            }
            if (c.setup == ReadOnly)
                f->SetReadOnly(true);
            QString text = c.text;
            if (c.setup == ReadOnly) {
                EXPECT_ANY_THROW(f->SetAsString(std::move(text)));
                continue;
            }
            f->SetAsString(std::move(text));
            modified[way] = t->Modified();
            t->Post();
            t->Last();
            values[way] = f->Value();
        }
        EXPECT_EQ(values[0].VarType(), values[1].VarType());
        EXPECT_EQ(values[0].ToString(), values[1].ToString());
        EXPECT_EQ(values[0].ToString(), c.stored);
        EXPECT_EQ(changes[0], changes[1]);
        EXPECT_EQ(modified[0], modified[1]);
    }
}

} // namespace
