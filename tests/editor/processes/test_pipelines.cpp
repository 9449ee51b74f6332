// The pieces of the document pipelines over a small workbook: writers that
// put an expression's value into a field, the expression-to-field process
// and the value-change condition, the document-to-data-set reading with its
// value readers and correction, the data-set row modifier, and the template
// writers and the document-to-data-set field reader.

#include "RvProcessTestEnv.h"
#include "editor/model/uRvDaneIntf.h"
#include "framework/data/HbADUtils.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Wraps the object as the common base interface that the data containers hold. The cast starts
// from the exact interface I, and the new pointer holds a reference of its own.
template <class I>
IPtr<IInterface> AsIntf(const IPtr<I>& AObject)
{
    return IPtr<IInterface>(static_cast<IInterface*>(AObject.get()));
}

// Bundles several interfaces into one custom data object in which a process looks up what it
// needs. A test leaves a member out to provoke the matching error.
IPtr<IInterface> Data(std::initializer_list<IPtr<IInterface>> AMembers)
{
    auto* c = new THbInterfaceContainer;
    // The container is held by a counted pointer from here on; the raw pointer only serves to add
    // the members.
    IPtr<IInterface> data(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(c)));
    for (const IPtr<IInterface>& m : AMembers)
        c->Add(m);
    return data;
}

// Rows of text field V (10 characters) and number field N.
std::unique_ptr<TMemTable> Rows(const QList<std::pair<QString, int>>& AValues)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("V"), ftWideString, 10);
    t->FieldDefs().Add(QStringLiteral("N"), ftInteger);
    t->CreateDataSet();
    for (const auto& [v, n] : AValues)
        t->AppendRecord({Variant(v), Variant(n)});
    // Expressions are evaluated on the current row, so the table is handed out standing on its
    // first one.
    t->First();
    return t;
}

IPtr<IADStanExpressionDataSource> SourceOver(TDataSet* ADataSet)
{
    IPtr<IADStanExpressionDataSource> s;
    PrepareADExpressionDataSource(ADataSet, s);
    return s;
}

// 10: three fields of 10; 20: three fields of 10; 30: four fields of 5.
std::vector<TFieldSpec> Layout()
{
    return Groups({Group(10, 3, 10), Group(20, 3, 10), Group(30, 4, 5)});
}

}  // namespace

// ---------------------------------------------------------------- writers

class Writers : public ::testing::Test {
protected:
    // The current field is 20:1 and the table holds the single row abc, 1. Writers with group 0 or
    // an offset are resolved against that field.
    Writers() : W(Layout()), Table(Rows({{QStringLiteral("abc"), 1}}))
    {
        W.Current.FieldId = 20;
        W.Current.FieldNr = 1;
        Process = new TRvDataToDocWriteProcess;
        // The counted reference keeps the process alive; the raw pointer beside it gives typed
        // access to the collection.
        Ref = IPtr<IHbProcess>(static_cast<IHbProcess*>(Process));
        RowsData = CreateProcessDataDataSet(Table.get());
    }
    TRvDataToDocWriterDataSetExpr* Add(const QString& AExpression, int AGroup, int AIndex,
                                       TRvDocumentFieldIndexKind AKind = dfikDirect)
    {
        TRvDataToDocWriterItem* i = Process->WriteColl()->Add();
        // The writer exists only after its class name is set, so the cast on the next line relies
        // on this order.
        i->SetWriterClassName(QStringLiteral("TRvDataToDocWriterDataSetExpr"));
        auto* w = static_cast<TRvDataToDocWriterDataSetExpr*>(i->Writer());
        w->SetExpression(AExpression);
        w->SetDocumentFieldId(AGroup);
        w->SetDocumentFieldIndex(AIndex);
        w->SetDocumentFieldIndexKind(AKind);
        return w;
    }
    void Run()
    {
        // The documents and the rows are bundled anew for each run, so a run sees what the fixture
        // holds at that moment.
        Process->SetCustomData(Data({AsIntf(W.ListData), AsIntf(RowsData)}));
        Process->Execute();
    }

    TTestWorkbook W;
    std::unique_ptr<TMemTable> Table;
    TRvDataToDocWriteProcess* Process;
    IPtr<IHbProcess> Ref;
    IPtr<IHbProcessDataDataSet> RowsData;
};

TEST_F(Writers, PlaceTheValueByGroupAndNumber)
{
    // An offset is added to the current number: from 2 it reaches 20:3, while from 3 it would
    // reach 20:4. The group has three fields, so that value is dropped without an error.
    struct Case {
        const char* Name;
        int Group, Index;
        TRvDocumentFieldIndexKind Kind;
        int CurrentNr;
        int WrittenGroup, WrittenNr;  // 0: nothing written
    } cases[] = {
        {"direct", 10, 2, dfikDirect, 1, 10, 2},
        {"group 0 is the current field's", 0, 3, dfikDirect, 1, 20, 3},
        {"offset", 0, 1, dfikOffset, 2, 20, 3},
        {"offset past the group's end", 0, 1, dfikOffset, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Writers and fields are cleared between cases, or a value left by the previous case could
        // hide a missing write.
        Process->WriteColl()->Clear();
        for (int g : {10, 20})
            for (int n = 1; n <= 3; ++n)
                W.Set(g, n, QString());
        W.Current.FieldNr = c.CurrentNr;
        Add(QStringLiteral("V + '!'"), c.Group, c.Index, c.Kind);
        Run();
        // Six fields are compared and not just the target, so a value that lands in the wrong
        // place also fails.
        for (int g : {10, 20})
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(W.Text(g, n), g == c.WrittenGroup && n == c.WrittenNr ? QStringLiteral("abc!") : QString())
                    << g << ":" << n;
    }
}

TEST_F(Writers, FlowOverTheGroupWithinTheLineCount)
{
    TRvDataToDocWriterDataSetExpr* w = Add(QStringLiteral("'abcdefghijklmnop'"), 30, 1);
    // Sixteen letters need four fields of five. With two lines allowed, klmnop is dropped and
    // field 3 stays blank.
    w->WriteOptions()->SetLineCount(2);
    Run();
    EXPECT_EQ(W.Text(30, 1), QStringLiteral("abcde"));
    EXPECT_EQ(W.Text(30, 2), QStringLiteral("fghij"));
    EXPECT_EQ(W.Text(30, 3), QString());
    // every field of the group from the start on, wrapped at words
    w->WriteOptions()->SetLineCount(-1);
    // Wrapping at words puts ab cd into five characters; efgh ij would need seven, so ij moves on
    // to the third field.
    w->WriteOptions()->SetTextFlow(srPrzelejWyrazy);
    w->SetExpression(QStringLiteral("'ab cd efgh ij'"));
    Run();
    EXPECT_EQ(W.Text(30, 1), QStringLiteral("ab cd"));
    EXPECT_EQ(W.Text(30, 2), QStringLiteral("efgh"));
    EXPECT_EQ(W.Text(30, 3), QStringLiteral("ij"));
}

TEST_F(Writers, SkipInactiveOrEmptyItemsAndRefusedNumbers)
{
    Add(QStringLiteral("'one'"), 10, 1);
    Process->WriteColl()->GetItems(0)->SetActive(false);
    // An item without a writer is passed over, as is the inactive one before it.
    Process->WriteColl()->Add();  // no writer
    TRvDataToDocWriterDataSetExpr* w = Add(QStringLiteral("'two'"), 10, 2);
    w->SetConditionClassName(QStringLiteral("TRvDokProcesWarunekPoleZawieraDane"));
    auto* cond = static_cast<TRvDokProcesWarunekPoleZawieraDane*>(w->Condition());
    cond->Pole()->SetId(10);
    // The condition watches 10:3, which the writer added after this one fills.
    cond->Pole()->SetIndeks(3);
    Add(QStringLiteral("'three'"), 10, 3);
    // Writers run in the order of the collection. In this first run 10:3 is still blank when the
    // second writer checks it, so only three is written.
    Run();
    // the condition looked at 10:3 before it was written
    EXPECT_EQ(W.Text(10, 1), QString());
    EXPECT_EQ(W.Text(10, 2), QString());
    EXPECT_EQ(W.Text(10, 3), QStringLiteral("three"));
    // Now 10:3 holds the text of the first run, so the condition is met and two is written as
    // well.
    Run();
    EXPECT_EQ(W.Text(10, 2), QStringLiteral("two"));
}

TEST_F(Writers, ParseTheExpressionAnewForEveryWrite)
{
    Add(QStringLiteral("V"), 10, 1);
    Run();
    EXPECT_EQ(W.Text(10, 1), QStringLiteral("abc"));
    // another data set of other fields: the same text now names another column
    auto other = std::make_unique<TMemTable>();
    other->FieldDefs().Add(QStringLiteral("X"), ftWideString, 5);
    // V moves from the first column to the second and changes from text to number, so a parse
    // result kept from the first run would give the wrong value.
    other->FieldDefs().Add(QStringLiteral("V"), ftInteger);
    other->CreateDataSet();
    other->AppendRecord({Variant(QStringLiteral("x")), Variant(42)});
    other->First();
    // The wrapper stays the same and only its data set changes, so a writer cannot tell from the
    // interface that the fields are new.
    RowsData->SetDataSet(other.get());
    Run();
    EXPECT_EQ(W.Text(10, 1), QStringLiteral("42"));
    // The second table ends with this test, so the wrapper is pointed back at the table the
    // fixture owns.
    RowsData->SetDataSet(Table.get());
}

TEST_F(Writers, ReportWhatTheyLack)
{
    // Group 40 is not in the layout. A missing group is an error, unlike an offset that leaves an
    // existing group.
    Add(QStringLiteral("V"), 40, 1);
    EXPECT_THROW(Run(), EFieldNotFound);
    Process->WriteColl()->Clear();
    // The writer is valid again, so the errors below can only come from the data.
    Add(QStringLiteral("V"), 10, 1);
    // The cases remove the documents, then the data set interface, then the table behind that
    // interface. The last one differs because the interface is found but refers to nothing.
    struct Case {
        const char* Name;
        IPtr<IInterface> Data;
        QString Message;
    } cases[] = {
        // the multi-data error names the interface by its id
        {"no documents", Data({AsIntf(RowsData)}), QStringLiteral("Interfejs nie obsługuje interfejsu: %1 w trybie MultiData.")
                                                       .arg(GUIDToString(IDocumentsListProcessData::IID))},
        {"no data set", Data({AsIntf(W.ListData)}),
         QStringLiteral("Źródło danych nie obsługuje interfejsu: IHbProcessDataDataSet")},
        {"an empty data set reference", Data({AsIntf(W.ListData), AsIntf(CreateProcessDataDataSet(nullptr))}),
         QStringLiteral("Brak referencji do obiektu klasy: TDataSet")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The data is assigned directly, since Run would supply the complete set. Assigning it
        // raises nothing; the error comes from Execute.
        Process->SetCustomData(c.Data);
        try {
            Process->Execute();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), c.Message.toStdString());
        }
    }
}

TEST(WriterTexts, ShowExpressionAndPlace)
{
    TRvDataToDocWriterDataSetExpr w;
    w.SetExpression(QStringLiteral("V"));
    w.SetDocumentFieldId(20);
    w.SetDocumentFieldIndex(3);
    EXPECT_EQ(w.GetDisplayText(), QStringLiteral("V => 20:3"));
    // The plus sign marks the number as relative to the current field.
    w.SetDocumentFieldIndexKind(dfikOffset);
    EXPECT_EQ(w.GetDisplayText(), QStringLiteral("V => 20:+3"));
}

// ---------------------------------------------------------------- expression => document

class ExpressionToDocument : public ::testing::Test {
protected:
    // The rows repeat A before B, so a change condition has one equal and one changed step to tell
    // apart.
    ExpressionToDocument() : W(Layout()), Table(Rows({{QStringLiteral("A"), 1}, {QStringLiteral("A"), 2}, {QStringLiteral("B"), 3}}))
    {
        Source = SourceOver(Table.get());
    }
    IPtr<IInterface> Run(TRvDokProcesDaneZWyrazenia& AP)
    {
        // The process takes the expression from the source and the target field from the
        // documents, so both have to be in the data.
        IPtr<IInterface> data = Data({AsIntf(W.ListData), AsIntf(Source)});
        AP.SetCustomData(data);
        AP.Execute();
        return data;
    }
    TTestWorkbook W;
    std::unique_ptr<TMemTable> Table;
    IPtr<IADStanExpressionDataSource> Source;
};

TEST_F(ExpressionToDocument, ChangeConditionAnswersAChangedValue)
{
    TRvDokProcesWarunekWyrazenieZmianaWartosci w;
    w.SetWyrazenie(QStringLiteral("V"));
    IPtr<IInterface> data = Data({AsIntf(Source)});
    QList<bool> answers;
    // Each row is prepared and then checked, because the comparison is made with the value of the
    // previous check.
    for (Table->First(); !Table->Eof(); Table->Next()) {
        w.Prepare(data);
        answers << w.Check(0);
    }
    // The first row has nothing to compare with and answers false, the second A is equal, and B
    // differs.
    EXPECT_EQ(answers, (QList<bool>{false, false, true}));
    // a new expression starts over with a first check
    w.SetWyrazenie(QStringLiteral("N"));
    // The loop ended on the last row, so N is 3 here. A change of expression discards the old
    // value, and B is not compared with 3.
    w.Prepare(data);
    EXPECT_FALSE(w.Check(0));
    EXPECT_EQ(w.LastValue(), QStringLiteral("3"));
}

TEST_F(ExpressionToDocument, ResultKindsWriteTextIntegerAndFourDecimals)
{
    TRvDokProcesDaneZWyrazenia p;
    p.Wynik()->SetId(10);
    p.Wynik()->SetIndeks(1);
    // On the first row V + 'x' gives Ax and N * 7 gives 7. The currency kind rounds 12.34567 to
    // four decimals, 12.3457.
    struct Case {
        TRvWyrazenieWynikRodzaj Kind;
        const char* Expression;
        const char* Text;
    } cases[] = {{wwrString, "V + 'x'", "Ax"}, {wwrInteger, "N * 7", "7"}, {wwrCurrency, "12.34567", "12.3457"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expression);
        p.SetWyrazenieWynikRodzaj(c.Kind);
        p.SetWyrazenie(QString::fromUtf8(c.Expression));
        Run(p);
        // The decimal sign in the document is normalized so that the table can use a point.
        EXPECT_EQ(W.Text(10, 1).replace(u',', u'.'), QString::fromUtf8(c.Text));
    }
    // The currency case ran last, so the field still holds it: 123457 ten-thousandths are 12.3457.
    EXPECT_EQ(W.Doc().GetCurrDef(W.Index(10, 1), Currency()), Currency::FromRaw(123457));
}

TEST_F(ExpressionToDocument, AFalseConditionLeavesTheDocumentAndEvaluatesNothing)
{
    TRvDokProcesDaneZWyrazenia p;
    p.Wynik()->SetId(10);
    p.Wynik()->SetIndeks(1);
    // an expression that cannot even be parsed over the source
    p.SetWyrazenie(QStringLiteral("BRAK_TAKIEGO_POLA"));
    p.SetWarunekClassName(QStringLiteral("TRvDokProcesWarunekPoleZawieraDane"));
    static_cast<TRvDokProcesWarunekPoleZawieraDane*>(p.Warunek())->Pole()->SetId(10);
    // Field 10:2 is blank, which makes the condition false for the first run.
    static_cast<TRvDokProcesWarunekPoleZawieraDane*>(p.Warunek())->Pole()->SetIndeks(2);
    const uint32_t before = W.Doc().DataCRC32();
    // Not raising shows that the expression was not even parsed; once 10:2 is filled, the same
    // text raises the error.
    EXPECT_NO_THROW(Run(p));
    EXPECT_EQ(W.Doc().DataCRC32(), before);
    W.Set(10, 2, QStringLiteral("x"));
    EXPECT_THROW(Run(p), EADExpressionError);
}

TEST_F(ExpressionToDocument, MissingDataIsReported)
{
    TRvDokProcesDaneZWyrazenia p;
    struct Case {
        IPtr<IInterface> Data;
        const char* Message;
    } cases[] = {
        {Data({AsIntf(Source)}), "Struktura danych nie obsługuje interfejsu: IDocumentsListProcessData"},
        {Data({AsIntf(W.ListData)}), "Struktura danych nie obsługuje interfejsu: IADStanExpressionDataSource"},
    };
    for (const Case& c : cases) {
        // Each case lacks one of the two interfaces, and the message names the missing one.
        p.SetCustomData(c.Data);
        try {
            p.Execute();
            ADD_FAILURE() << c.Message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
    TRvDokProcesWarunekWyrazenieZmianaWartosci w;
    // The condition reports missing data already in Prepare, before a value is read.
    EXPECT_THROW(w.Prepare(Data({})), EIntfNotSupported);
}

// ---------------------------------------------------------------- document => data set

namespace {

// A destination data set: text T (5), integer I, currency C.
std::unique_ptr<TMemTable> Dest()
{
    // The text field takes five characters, which the tests use to show cutting; some of them
    // widen it first.
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("T"), ftWideString, 5);
    t->FieldDefs().Add(QStringLiteral("I"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("C"), ftCurrency);
    t->CreateDataSet();
    return t;
}

// Collects one field over the whole data set and shows null apart from an empty text. It moves the
// cursor and leaves it behind the last row, so callers that read a row go back to it first.
QStringList Column(TDataSet& ADataSet, const QString& AField)
{
    QStringList r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r << (ADataSet.FieldByName(AField)->IsNull() ? QStringLiteral("null") : ADataSet.FieldByName(AField)->AsString());
    return r;
}

}  // namespace

class DocToDataSet : public ::testing::Test {
protected:
    // Three documents, so that a walk over the workbook gives three rows.
    DocToDataSet() : W(Layout(), 3), Table(Dest())
    {
        Process = new TRvDokToDataSet;
        Ref = IPtr<IHbProcess>(static_cast<IHbProcess*>(Process));
        DestData = CreateProcessDataDataSet(Table.get());
    }
    // One row per document (walk "Dokumenty w skoroszycie").
    void PerDocument() { Process->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorDokumenty")); }
    // One row for the current document.
    void OneRow()
    {
        Process->Wartosci()->SetId(10);
        // The single-field iterator yields one step and therefore one row. It is created here and
        // can only then be given its number.
        Process->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorPola"));
        static_cast<TRvDokIteratorPola*>(Process->Wartosci()->Iterator())->SetIndeks(1);
    }
    // Maps one data set field to the reader class that supplies its value.
    TRvDokToDataSetItem* Item(const QString& AField, const QString& AReader)
    {
        TRvDokToDataSetItem* i = Process->Elementy()->Add();
        i->SetNazwaPola(AField);
        i->SetWartosciClassName(AReader);
        return i;
    }
    // A group reader over a group walked upwards.
    TRvDokToDataSetItem* GroupItem(const QString& AField, const QString& AReader, int AGroup)
    {
        TRvDokToDataSetItem* i = Item(AField, AReader);
        // The cast holds only for readers derived from the group reader, so GroupItem must not be
        // given other class names.
        auto* r = static_cast<TRvDokWartoscGrupy*>(i->Wartosci());
        r->Grupa()->SetId(AGroup);
        r->Grupa()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
        return i;
    }
    void Run()
    {
        Process->SetCustomData(Data({AsIntf(W.ListData), AsIntf(DestData)}));
        Process->Execute();
    }
    TTestWorkbook W;
    std::unique_ptr<TMemTable> Table;
    TRvDokToDataSet* Process;
    IPtr<IHbProcess> Ref;
    IPtr<IHbProcessDataDataSet> DestData;
};

TEST_F(DocToDataSet, RepeatedValuesAreClearedAndLongTextsCut)
{
    PerDocument();
    const QStringList values{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Bardzo długi")};
    for (int d = 0; d < 3; ++d)
        W.Set(10, 1, values[d], d);
    TRvDokToDataSetItem* i = Item(QStringLiteral("T"), QStringLiteral("TRvDokWartoscPola"));
    static_cast<TRvDokWartoscPola*>(i->Wartosci())->Pole()->SetId(10);
    static_cast<TRvDokWartoscPola*>(i->Wartosci())->Pole()->SetIndeks(1);
    // A value equal to the one of the previous row is written as empty: A, A becomes A and a
    // blank. The third text is new and is cut to five characters.
    i->SetCzyscPowtorzone(true);
    TRvDokToDataSetItem* n = Item(QStringLiteral("I"), QStringLiteral("TRvDokWartoscDokumentIndeks"));
    Run();
    EXPECT_EQ(Column(*Table, QStringLiteral("T")), (QStringList{"A", "", "Bardz"}));
    // The document index counts from 0, unlike the field numbers.
    EXPECT_EQ(Column(*Table, QStringLiteral("I")), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(i->DisplayName(), QStringLiteral("10:1=>T"));
    EXPECT_EQ(n->DisplayName(), QStringLiteral("Indeks dokumentu=>I"));
}

TEST_F(DocToDataSet, GroupReadersJoinListAndPickTheFirstNumber)
{
    OneRow();
    // The joined reader leaves out the blank field, while the list reader keeps it as an empty
    // line. The number reader returns the first value that is not 0, so 7 wins over the later 3,
    // and 0 remains if there is none.
    struct Case {
        const char* Reader;
        int Group;
        QStringList Fields;
        const char* Field;
        QString Value;
    } cases[] = {
        {"TRvDokWartoscGrupy", 10, {"X ", "", "Y"}, "T", QStringLiteral("X Y")},
        {"TRvDokWartoscGrupyLista", 10, {"X ", "", "Y"}, "T", QStringLiteral("X\r\n\r\nY")},
        {"TRvDokLiczbaSkrajnaGrupy", 30, {"0", "0", "7", "3"}, "I", QStringLiteral("7")},
        {"TRvDokLiczbaSkrajnaGrupy", 30, {"0", "0", "", ""}, "I", QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reader);
        // Rows and items of the previous case are removed so that the count of one row below stays
        // meaningful.
        Table->EmptyDataSet();
        Process->Elementy()->Clear();
        for (int n = 1; n <= c.Fields.size(); ++n)
            W.Set(c.Group, n, c.Fields[n - 1]);
        GroupItem(QString::fromUtf8(c.Field), QString::fromUtf8(c.Reader), c.Group);
        // X and Y with two line ends between them take six characters, one more than the field's
        // original size.
        if (qstrcmp(c.Field, "T") == 0)
            Table->FieldByName(QStringLiteral("T"))->SetSize(20);
        Run();
        ASSERT_EQ(Table->RecordCount(), 1);
        Table->First();
        // trailing blanks (and line ends) are removed from texts
        EXPECT_EQ(Table->FieldByName(QString::fromUtf8(c.Field))->AsString(), c.Value);
    }
    // the list reader itself ends every line
    TRvDokWartoscGrupyLista lista;
    lista.Grupa()->SetId(10);
    lista.Grupa()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
    lista.Prepare(Data({AsIntf(W.ListData)}));
    TRvDokIteratorPolInfo step;
    // The step lives on the stack, so its lifetime must not be left to reference counting once
    // interfaces point at it.
    step.RemoveReferenceCount();
    // A group reader takes the document from the step and goes through its own group, so no field
    // index is needed.
    step.SetDane(&W.Doc());
    EXPECT_EQ(lista.Odczytaj(&step).ToString(), QStringLiteral("X\r\n\r\nY\r\n"));
}

TEST_F(DocToDataSet, ListReaderJoinsActiveFieldsWithTheSeparator)
{
    OneRow();
    Table->FieldByName(QStringLiteral("T"))->SetSize(20);
    // The blanks around the value are removed before joining.
    W.Set(10, 1, QStringLiteral(" a "));
    W.Set(10, 2, QStringLiteral("b"));
    W.Set(10, 3, QStringLiteral("c"));
    TRvDokToDataSetItem* i = Item(QStringLiteral("T"), QStringLiteral("TRvDokWartoscLista"));
    auto* r = static_cast<TRvDokWartoscLista*>(i->Wartosci());
    r->SetSeparator(QStringLiteral("/"));
    for (int n : {1, 2, 3}) {
        TRvDokProcesPoleItem* p = r->Pola()->Add();
        p->Pole()->SetId(10);
        p->Pole()->SetIndeks(n);
        // The middle field is inactive and leaves no separator behind: the result is a/c and not
        // a//c.
        p->SetActive(n != 2);
    }
    Run();
    Table->First();
    EXPECT_EQ(Table->FieldByName(QStringLiteral("T"))->AsString(), QStringLiteral("a/c"));
}

TEST_F(DocToDataSet, NumbersAreCorrectedToFourDecimals)
{
    // The field holds 10 and the correction is given in ten-thousandths: 20000 is 2, so adding
    // gives 12. Dividing by 30000, that is 3, is cut to 3.3333. The first case has a value but no
    // operation and must ignore it.
    struct Case {
        TLiczbaKorektorDzialania Dzialanie;
        int64_t Wartosc;  // ten-thousandths
        const char* Result;
    } cases[] = {{lkdBrak, 20000, "10"}, {lkdDodaj, 20000, "12"}, {lkdOdejmij, 25000, "7.5"},
                 {lkdMnoz, 15000, "15"}, {lkdDziel, 30000, "3.3333"}};
    OneRow();
    W.Set(10, 1, QStringLiteral("10"));
    TRvDokToDataSetItem* i = Item(QStringLiteral("C"), QStringLiteral("TRvDokWartoscLiczba"));
    auto* r = static_cast<TRvDokWartoscLiczba*>(i->Wartosci());
    r->Pole()->SetId(10);
    r->Pole()->SetIndeks(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Result);
        Table->EmptyDataSet();
        // One reader serves the whole table; only its correction changes between runs.
        r->Korektor()->SetDzialanie(c.Dzialanie);
        r->Korektor()->SetWartosc(Currency::FromRaw(c.Wartosc));
        Run();
        Table->First();
        // The comparison is made in currency, so binary rounding of the expected text cannot
        // disturb it.
        EXPECT_EQ(Table->FieldByName(QStringLiteral("C"))->AsCurrency(), Currency::FromDouble(QString::fromUtf8(c.Result).toDouble()));
    }
}

TEST_F(DocToDataSet, DivisionByZeroCancelsTheRow)
{
    OneRow();
    W.Set(10, 1, QStringLiteral("10"));
    // This item succeeds before the failing one, so the row already has a value when the error
    // comes and must still vanish as a whole.
    Item(QStringLiteral("I"), QStringLiteral("TRvDokWartoscDokumentIndeks"));
    TRvDokToDataSetItem* i = Item(QStringLiteral("C"), QStringLiteral("TRvDokWartoscLiczba"));
    auto* r = static_cast<TRvDokWartoscLiczba*>(i->Wartosci());
    r->Pole()->SetId(10);
    r->Pole()->SetIndeks(1);
    // The correction value is left unset, and dividing by it raises the error.
    r->Korektor()->SetDzialanie(lkdDziel);
    EXPECT_THROW(Run(), EZeroDivide);
    EXPECT_EQ(Table->RecordCount(), 0);
    // The data set has left insert mode, so the next run can append again.
    EXPECT_EQ(Table->State(), dsBrowse);
    // a data-set field that does not exist: the data set's error, row cancelled
    r->Korektor()->SetWartosc(Currency::FromRaw(10000));
    // The divisor is now 1, so the unknown field name is the only thing left to fail.
    i->SetNazwaPola(QStringLiteral("BRAK"));
    EXPECT_ANY_THROW(Run());
    EXPECT_EQ(Table->RecordCount(), 0);
}

TEST_F(DocToDataSet, MissingDataSetIsReported)
{
    OneRow();
    // The documents alone are accepted when assigned; the missing data set is reported by Execute.
    Process->SetCustomData(Data({AsIntf(W.ListData)}));
    try {
        Process->Execute();
        FAIL() << "no data set accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych nie obsługuje interfejsu: IHbProcessDataDataSet"));
    }
}

TEST(RowsModify, EditsTheFilteredRowsWithExpressions)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("N"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("T"), ftWideString, 20);
    t->FieldDefs().Add(QStringLiteral("D"), ftDate);
    t->CreateDataSet();
    for (int n : {1, 2, 3})
        t->AppendRecord({Variant(n), Variant(QString()), Variant()});
    auto* p = new TProcessDataSetRowsModify;
    // The reference owns the process for the length of the test, while p gives typed access.
    IPtr<IHbProcess> ref(static_cast<IHbProcess*>(p));
    // Row 1 fails the filter, so its text stays empty while rows 2 and 3 are edited.
    p->SetFilter(QStringLiteral("N >= 2"));
    TDataSetRowModifyItem* a = p->Modyfikacje()->Add();
    a->SetNazwaPola(QStringLiteral("T"));
    // Adding a number to a text joins them: row 2 gives nr 2.
    a->SetWyrazenie(QStringLiteral("'nr ' + N"));
    TDataSetRowModifyItem* d = p->Modyfikacje()->Add();
    d->SetNazwaPola(QStringLiteral("D"));
    // An integer put into a date field counts as days, so N = 3 is read back as the date value
    // 3.0.
    d->SetWyrazenie(QStringLiteral("N"));
    EXPECT_EQ(a->DisplayName(), QStringLiteral("T<='nr ' + N"));
    p->SetCustomData(Data({AsIntf(CreateProcessDataDataSet(t.get()))}));
    p->Execute();
    EXPECT_EQ(Column(*t, QStringLiteral("T")), (QStringList{"", "nr 2", "nr 3"}));
    // day 2 and 3 after the date origin, as dates
    t->Last();
    EXPECT_EQ(t->FieldByName(QStringLiteral("D"))->AsDateTime(), TDateTime(3.0));
    // a failing expression cancels that row's edit and reaches the caller
    a->SetWyrazenie(QStringLiteral("BRAK"));
    // The row was in edit mode when the expression failed; the browse state checked next shows
    // that the edit did not stay open.
    EXPECT_ANY_THROW(p->Execute());
    EXPECT_EQ(t->State(), dsBrowse);
    // This process checks its data on assignment, so the error comes without Execute.
    EXPECT_THROW(p->SetCustomData(Data({})), EIntfNotSupported);
}

// ---------------------------------------------------------------- templates

namespace {

// The notepad table with one template of id 7.
class TNotatnikiDouble : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TNotatnikiDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // Runs the work directly, without a transaction around it.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    // Builds a new table at each call and keeps no reference to it, so changes or the freeing of
    // one copy cannot affect the next.
    TDataSet* GetDataSetCopy(const QString& name) override
    {
        Asked << name;
        auto* t = new TMemTable;
        t->FieldDefs().Add(QStringLiteral("n_id"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("n_dane"), ftBlob);
        t->CreateDataSet();
        t->AppendRecord({Variant(7), Variant::FromAnsiString(Xml)});
        // Row 8 holds XML that cannot be parsed, for the test in which the template is found but
        // unreadable.
        t->AppendRecord({Variant(8), Variant::FromAnsiString("<Brak")});
        return t;
    }
    int GetVersion() override { return 5; }
    void LockVersion() override {}
    void OffLine() override {}
    void OnLine() override {}
    TDataSet* QueryData(const QString&) override { return nullptr; }
    void SaveToDataBase(TDataSet*) override {}
    void SetVersion(int) override {}
    // Static because the container creates the object and the tests have no pointer to it. The
    // names add up over the whole program run.
    static inline QStringList Asked;
    static inline QByteArray Xml = "<Szablon><Nadawca>Huta Łabędy</Nadawca><Stacja>Gliwice</Stacja></Szablon>";
};

}  // namespace

class Templates : public ::testing::Test {
protected:
    Templates() : W(Layout())
    {
        // The process gets its database from the container, so the double has to be registered
        // before a template is loaded.
        GlobalContainer().RegisterType<IDane, TNotatnikiDouble>().AsSingleton();
        Process = new TRvTemplateToDocWrite;
        Ref = IPtr<IHbProcess>(static_cast<IHbProcess*>(Process));
        // the window's navigator and current field in the process's own data
        IPtr<IDocumentsListProcessData> list;
        EXPECT_TRUE(CustomDataSupports<IDocumentsListProcessData>(Process->GetCustomData(), &list));
        // The process brings its own data, so the fixture fills that in instead of assigning a new
        // container.
        list->SetNavigator(&W.Navigator);
        list->SetDocCurrField(&W.Current);
        EXPECT_TRUE(CustomDataSupports<ITemplateToDocumentData>(Process->GetCustomData(), &TemplateData));
    }
    ~Templates() override
    {
        IPtr<IDocumentsListProcessData> list;
        // The navigator belongs to the workbook, so it is taken out of the process's data before
        // the workbook is destroyed.
        if (CustomDataSupports<IDocumentsListProcessData>(Process->GetCustomData(), &list))
            list->SetNavigator(nullptr);
    }
    void Add(const QString& AExpression, int AIndex)
    {
        TRvDataToDocWriterItem* i = Process->WriteColl()->Add();
        // The XML writer evaluates its expression over the elements of the template instead of the
        // fields of a row.
        i->SetWriterClassName(QStringLiteral("TRvDataToDocWriterXMLExpr"));
        auto* w = static_cast<TRvDataToDocWriterXMLExpr*>(i->Writer());
        w->SetExpression(AExpression);
        w->SetDocumentFieldId(10);
        w->SetDocumentFieldIndex(AIndex);
    }
    TTestWorkbook W;
    TRvTemplateToDocWrite* Process;
    IPtr<IHbProcess> Ref;
    IPtr<ITemplateToDocumentData> TemplateData;
};

TEST_F(Templates, ElementsOfTheTemplateFillTheFieldsAndMissingOnesAreEmpty)
{
    // The old text shows that an absent element overwrites the field with an empty value and does
    // not skip it.
    W.Set(10, 3, QStringLiteral("stare"));
    Add(QStringLiteral("Nadawca"), 1);
    // The order of the items matters. The eleventh letter of the first value flows into 10:2 and
    // is replaced here; the nine characters left over from this value flow into 10:3 and are
    // replaced by the next item.
    Add(QStringLiteral("Stacja + ' ' + Nadawca"), 2);
    Add(QStringLiteral("Odbiorca"), 3);
    // Only the id is set; the template itself is loaded when the process executes.
    TemplateData->GetTemplateId()->SetId(7);
    Process->Execute();
    // cut to the field's ten characters (the rest flowed on and was overwritten)
    EXPECT_EQ(W.Text(10, 1), QStringLiteral("Huta Łabęd"));
    EXPECT_EQ(W.Text(10, 2), QStringLiteral("Gliwice Hu"));
    EXPECT_EQ(W.Text(10, 3), QString());
    EXPECT_EQ(TNotatnikiDouble::Asked.value(0), QStringLiteral("adqNotatniki"));
}

TEST_F(Templates, UnknownIdsAndBadXmlFailTheWrite)
{
    Add(QStringLiteral("Nadawca"), 1);
    // Neither row of the table has this id, so the search fails before XML is parsed.
    TemplateData->GetTemplateId()->SetId(99);
    try {
        Process->Execute();
        FAIL() << "unknown template accepted";
    } catch (const ETemplateNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono szablonu dla identyfikatora: 99"));
    }
    // Id 8 exists but its content is broken, so the failure comes from parsing and no field has
    // been written.
    TemplateData->GetTemplateId()->SetId(8);
    EXPECT_ANY_THROW(Process->Execute());
    EXPECT_EQ(W.Text(10, 1), QString());
    // without template data the XML writer names what it lacks
    auto* w = static_cast<TRvDataToDocWriterXMLExpr*>(Process->WriteColl()->GetItems(0)->Writer());
    // The writer is given data and called directly, because the process would add the template's
    // XML itself.
    w->SetCustomData(Data({AsIntf(W.ListData)}));
    try {
        w->Write();
        FAIL() << "no XML accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Źródło danych nie obsługuje interfejsu: IXMLDocument"));
    }
}

TEST_F(Templates, FieldReaderPutsAFieldIntoTheDataSet)
{
    auto dest = Dest();
    // The reader sets a field of the current row, so the data set must already be in insert or
    // edit mode.
    dest->Append();
    TRvDataFromDocReaderDataSet r;
    // The template data is enough here: the documents list and the current field set up by the
    // fixture are reached through it.
    r.SetCustomData(TemplateData);
    r.SetDataDest(AsIntf(CreateProcessDataDataSet(dest.get())));
    r.SetFieldName(QStringLiteral("T"));
    W.Set(20, 2, QStringLiteral("b"));
    W.Set(20, 3, QStringLiteral("c"));
    W.Current.FieldId = 20;
    W.Current.FieldNr = 2;
    // The current field is 20:2. Group 0 means its group, and offset 1 leads to 20:3. Offset 2
    // would be 20:4, which does not exist, so the destination keeps its value.
    struct Case {
        const char* Name;
        int Group, Index;
        TRvDocumentFieldIndexKind Kind;
        const char* Value;
    } cases[] = {
        {"group of the current field", 0, 3, dfikDirect, "c"},
        {"offset", 20, 1, dfikOffset, "c"},
        {"offset past the group: nothing read", 20, 2, dfikOffset, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A known text is put in before each read, so an untouched field differs from one that was
        // read as empty.
        dest->FieldByName(QStringLiteral("T"))->SetAsString(QStringLiteral("keep"));
        r.SetDocumentFieldId(c.Group);
        r.SetDocumentFieldIndex(c.Index);
        r.SetDocumentFieldIndexKind(c.Kind);
        r.Read();
        EXPECT_EQ(dest->FieldByName(QStringLiteral("T"))->AsString(), QString::fromUtf8(c.Value));
    }
    // The description reflects the settings of the last case, with the plus sign for an offset.
    EXPECT_EQ(r.GetDescription(), QStringLiteral("20:+2 => T"));
    // The row served only as a target and is dropped without being posted.
    dest->Cancel();
}

TEST_F(Templates, FieldReaderReportsWhatItLacks)
{
    TRvDataFromDocReaderDataSet r;
    r.SetFieldName(QStringLiteral("T"));
    try {
        // Neither destination nor source is set, and the destination is the one reported, so it is
        // checked first.
        r.Read();
        FAIL() << "no destination accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Własność DataDest nie obsługuje interfejsu: IHbProcessDataDataSet"));
    }
    auto dest = Dest();
    r.SetDataDest(AsIntf(CreateProcessDataDataSet(dest.get())));
    IPtr<IDocumentsListProcessData> list;
    ASSERT_TRUE(CustomDataSupports<IDocumentsListProcessData>(Process->GetCustomData(), &list));
    // The list stays in place and only its current field is removed, so the error concerns the
    // field and not the list.
    list->SetDocCurrField(nullptr);
    r.SetCustomData(TemplateData);
    try {
        r.Read();
        FAIL() << "no current field accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentCurrentField."));
    }
}
