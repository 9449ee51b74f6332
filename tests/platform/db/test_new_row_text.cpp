#include "platform/db/MemTable.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A text stored into a new row in one step reads back, and marks the row
// changed, exactly as SetAsString leaves it; whenever a field asks for more
// (a text to cut, handlers, a row not inserted, no text field) the store
// declines, keeps the text, and SetAsString does the rest as before.
TEST(NewRowText, StoresAsSetAsStringWouldOrDeclines)
{
    enum Setup { Plain, ShortField, FitsShortField, Handler, Validator, ReadOnly, Editing, Number, Calculated };
    const struct {
        const char* name;
        Setup setup;
        QString text;
        bool stored;
    } cases[] = {
        {"plain", Plain, QStringLiteral("Wagon 12 Łódź  "), true},
        {"null text", Plain, QString(), true},
        {"cut to the field", ShortField, QStringLiteral("abcdefgh"), false},
        {"fits the field", FitsShortField, QStringLiteral("abcde"), true},
        {"change handler", Handler, QStringLiteral("x"), false},
        {"validation", Validator, QStringLiteral("x"), false},
        {"read only", ReadOnly, QStringLiteral("x"), false},
        {"edited row", Editing, QStringLiteral("x"), false},
        {"number field", Number, QStringLiteral("12"), false},
        {"calculated", Calculated, QStringLiteral("x"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // the same field set both ways
        Variant values[2];
        int changes[2] = {0, 0};
        bool modified[2] = {false, false};
        for (int way = 0; way < 2; ++way) {
            auto t = std::make_unique<TMemTable>();
            const TFieldType type = c.setup == Number ? ftInteger : ftWideString;
            const int size = c.setup == ShortField || c.setup == FitsShortField ? 5 : 0;
            t->FieldDefs().Add("Pole", type, size);
            t->CreateDataSet();
            TField* f = t->FieldByName("Pole");
            if (c.setup == Handler)
                f->OnChange = [&changes, way](TField*) { ++changes[way]; };
            if (c.setup == Validator)
                f->OnValidate = [&changes, way](TField*) { ++changes[way]; };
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
            if (way == 0) {
                const bool stored = f->StoreNewRowText(std::move(text));
                EXPECT_EQ(stored, c.stored);
                if (!stored) {
                    EXPECT_EQ(text, c.text);  // declined: the text is the caller's still
                    if (c.setup == ReadOnly) {
                        EXPECT_ANY_THROW(f->SetAsString(std::move(text)));
                        continue;
                    }
                    f->SetAsString(std::move(text));
                }
            } else {
                if (c.setup == ReadOnly) {
                    EXPECT_ANY_THROW(f->SetAsString(std::move(text)));
                    continue;
                }
                f->SetAsString(std::move(text));
            }
            modified[way] = t->Modified();
            t->Post();
            t->Last();
            values[way] = f->Value();
        }
        EXPECT_EQ(values[0].VarType(), values[1].VarType());
        EXPECT_EQ(values[0].ToString(), values[1].ToString());
        EXPECT_EQ(changes[0], changes[1]);
        EXPECT_EQ(modified[0], modified[1]);
    }
}

} // namespace
