// Reading a notepad's definition from a property stream: current names,
// dotted paths into its objects, older names moved to their new places, and
// names that lead nowhere passed over with a log line.

#include "NotepadTestSupport.h"
#include "framework/ui/notepad/HbNotepadConverter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtti/Filer.h"

namespace {

// Collect is a plain function and can capture nothing, so Read lends it a target through this
// pointer. While it is null, messages that reach Collect are dropped.
QStringList* Logged = nullptr;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Only warnings are gathered, so debug or info output cannot upset the exact count the first
    // test makes. Nothing is passed on to the previous handler in the meantime.
    if (Logged && type == QtWarningMsg)
        *Logged << text;
}

// One stored property: a text, an integer, a Boolean or a list of texts.
struct Prop {
    const char* name;
    Variant value;
    QStringList list = {};
};

QByteArray Stream(const QList<Prop>& props)
{
    TMemoryStream m;
    TWriter w(m);
    for (const Prop& p : props)
        w.DefineProperty(QString::fromUtf8(p.name), nullptr,
                         [&](TWriter& wr) {
                             // The list is looked at first, so a Prop with texts is written as a
                             // list whatever its value holds. An empty list falls through to the
                             // value, and a value that is neither text nor Boolean goes out as an
                             // integer.
                             if (!p.list.isEmpty()) {
                                 wr.WriteListBegin();
                                 for (const QString& s : p.list)
                                     wr.WriteString(s);
                                 wr.WriteListEnd();
                             } else if (p.value.IsString())
                                 wr.WriteString(p.value.ToString());
                             else if (p.value.VarType() == varBoolean)
                                 wr.WriteBoolean(p.value.ToBool());
                             else
                                 wr.WriteInteger(p.value.ToInt64());
                         },
                         true);
    return m.Data();
}

// Returns the warnings logged during the read, in order. An exception from the reader is passed on
// to the caller after the clean-up, which the damaged stream test relies on.
QStringList Read(THbNotepad& notepad, const QByteArray& bytes)
{
    QStringList logged;
    Logged = &logged;
    // The message handler is global to the process and Logged points to a local list, so both are
    // put back on either way out. Otherwise a later warning would be written into a list that no
    // longer exists.
    QtMessageHandler previous = qInstallMessageHandler(Collect);
    TMemoryStream m(bytes);
    try {
        NotepadReadDefinition(&notepad, m);
    } catch (...) {
        qInstallMessageHandler(previous);
        Logged = nullptr;
        throw;
    }
    qInstallMessageHandler(previous);
    Logged = nullptr;
    return logged;
}

TEST(NotepadDefinitionStream, OlderNamesLandInTheirNewPlacesAndTheRestLoads)
{
    EnsureNotepadTypes();
    THbNotepad notepad;
    // The premise of the title checks: with DefaultData true, a title set outside loading is not
    // taken over, as the end of this test shows.
    ASSERT_TRUE(notepad.DefaultData());
    const QStringList logged = Read(
        notepad, Stream({{"WindowTitle", Variant("Stacje")},
                         {"DataOptionsClassName", Variant("THbNotepadDataOptionsExternalSQLDataSet")},
                         {"SelectSQL.Strings", Variant(), {"select *", "from stacje"}},
                         {"DeleteSQL.Strings", Variant(), {"delete from stacje where id = :id"}},
                         {"WhereModal", Variant("kraj = 'PL'")},
                         {"MainTableAlias", Variant("s")},
                         {"Tabela", Variant("STACJE")},
                         {"FontTable.Name", Variant("Arial")},
                         {"FontTable.Height", Variant(-13)},
                         {"FontTable.Style", Variant("[fsBold]")},
                         {"FontTable.Charset", Variant(238)},
                         {"FontTitle.Color", Variant("clRed")},
                         {"FilterControlClass", Variant("THbNotepadFilterCheckBoxJoin")},
                         {"GridOptions.ShowRecNo", Variant(false)},
                         {"Nieznana", Variant(5)},
                         {"ShowWidth", Variant(640)}}));

    EXPECT_EQ(notepad.WindowTitle(), "Stacje") << "a fixed definition is read while loading";
    // The options object comes from the DataOptionsClassName entry. WhereModal and MainTableAlias
    // follow it in the stream and land in that new object.
    auto* sql = dynamic_cast<THbNotepadDataOptionsExternalSQLDataSet*>(notepad.DataOptions());
    ASSERT_TRUE(sql);
    EXPECT_EQ(sql->SQLWhereSelect(), "kraj = 'PL'");
    EXPECT_EQ(sql->SQLTableAlias(), "s");
    const QFont table = notepad.GridOptions()->FontTable();
    EXPECT_EQ(table.family(), "Arial");
    // The stored height of -13 arrives as a pixel size of 13, without its sign.
    EXPECT_EQ(table.pixelSize(), 13);
    EXPECT_TRUE(table.bold());
    EXPECT_TRUE(notepad.GridOptions()->AssignedValues.Contains(ngvFontTable));
    EXPECT_FALSE(notepad.GridOptions()->AssignedValues.Contains(ngvFontTitle)) << "a colour has no place";
    EXPECT_TRUE(dynamic_cast<THbNotepadFilterCheckBoxJoin*>(notepad.FilterOptions()));
    EXPECT_FALSE(notepad.GridOptions()->ShowRecNo());
    // ShowWidth is the last entry. It comes out right only if the values of the names passed over,
    // lists included, were consumed in full.
    EXPECT_EQ(notepad.ShowWidth, 640) << "read after the names passed over";

    // one line for each name that leads nowhere, none for the others
    const QStringList expected = {"SelectSQL.Strings", "DeleteSQL.Strings", "Tabela", "FontTable.Charset",
                                  "FontTitle.Color", "Nieznana"};
    // Of the 16 entries ten find a place and six do not, so six warnings are expected. An extra
    // one for a moved name such as WhereModal would fail here.
    EXPECT_EQ(logged.size(), expected.size()) << logged.join(" / ").toStdString();
    // The name must be followed by a colon or a full stop in the logged line. The two counts add
    // up to 1 when one line matches in one of the two forms.
    for (const QString& name : expected)
        EXPECT_EQ(logged.filter(name + ":").size() + logged.filter(name + ".").size(), 1) << name.toStdString();

    // loading is over: the fixed definition holds again
    notepad.SetWindowTitle("Inny");
    EXPECT_EQ(notepad.WindowTitle(), "Stacje");
}

TEST(NotepadDefinitionStream, ADamagedStreamFailsAndEndsTheLoading)
{
    EnsureNotepadTypes();
    THbNotepad notepad;
    // With a single property the text is the last thing written, so the cut falls inside the text
    // and not in its name.
    QByteArray bytes = Stream({{"WindowTitle", Variant("Stacje kolejowe")}});
    bytes.chop(4); // the text is longer than what remains
    EXPECT_THROW(Read(notepad, bytes), EReadError);
    // The loading state must end on the failing path too. If it stayed on, this title would be
    // taken over just as the streamed one was in the test above.
    notepad.SetWindowTitle("Inny");
    EXPECT_NE(notepad.WindowTitle(), "Inny") << "no longer loading";
}

} // namespace
