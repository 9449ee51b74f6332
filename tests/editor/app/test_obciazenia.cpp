// The wagon load calculation: the control's classes and counters, the
// equalisation of ticked overloaded wagons, and the wizard's axle-load input
// and "Wyrównaj" command.

#include "editor/app/uRvObliczeniaObciazenia.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "textui/Dialogs.h"
#include "textui/ListBoxData.h"

#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// One wagon's input, with masses and axle load in kilograms. A negative number leaves the field
// null, which is a different case from 0.
struct TWagon {
    int Nacisk, Osie, Tara, Netto, Granica;
};

// Makes the in-memory table the calculation works on. Only the five input fields are filled;
// permitted mass, differences and status stay null until ObciazeniaKontrola runs. The caller owns
// the table, and the tests lend it out as a raw pointer, so it has to outlive the dialogs and
// views that use it.
std::unique_ptr<TMemTable> Wagony(std::initializer_list<TWagon> wagony)
{
    auto t = std::make_unique<TMemTable>();
    for (const char* n : {"NaciskNaOs", "IloscOsi", "MasaWlasna", "MasaNetto", "GranicaObciazenia", "MasaDopuszczalna",
                          "RoznicaKg"})
        t->FieldDefs().Add(QString::fromLatin1(n), ftInteger);
    // A float, as the share is seldom whole: 4000 of 66000 is about 6.06.
    t->FieldDefs().Add(QStringLiteral("RoznicaProcent"), ftFloat);
    t->FieldDefs().Add(QStringLiteral("Status"), ftString, 20);
    // The field definitions have to be complete by now, as the table is created from them.
    t->CreateDataSet();
    for (const TWagon& w : wagony) {
        t->Append();
        auto set = [&](const char* n, int v) {
            if (v >= 0)
                t->FieldByName(QString::fromLatin1(n))->SetAsInteger(v);
        };
        set("NaciskNaOs", w.Nacisk);
        set("IloscOsi", w.Osie);
        set("MasaWlasna", w.Tara);
        set("MasaNetto", w.Netto);
        set("GranicaObciazenia", w.Granica);
        t->Post();
    }
    return t;
}

// Moves the table to the row, counted from 0, and returns the field there. The field reads
// whichever row is current, so take its value before the next call; the move also changes the
// current row for the code that follows.
TField* Pole(TDataSet* t, int row, const char* name)
{
    t->First();
    t->MoveBy(row);
    return t->FieldByName(QString::fromLatin1(name));
}

}  // namespace

// The permitted mass is axle load times axles less tare: 22500 * 4 - 24000 = 66000. The first
// wagon has no axle data, so its load limit of 40000 is used instead.
TEST(Obciazenia, ControlClassifiesEveryRowAndCounts)
{
    // -1: the field stays empty
    auto t = Wagony({
        {0, 0, 0, 40000, 40000},        // load limit reached exactly
        {22500, 4, 24000, 70000, 0},    // 66000 permitted: overloaded
        {22500, 4, 24000, 60000, 0},    // underloaded
        {22500, 0, 24000, 60000, 0},    // no axles, no limit: wrongly entered
        {-1, -1, -1, -1, -1},           // nothing at all
        {20000, 2, 50000, 0, 0},        // a tare above the axle loads
    });
    // an earlier run's difference on the row that is now wrongly entered
    t->First();
    t->MoveBy(3);
    t->Edit();
    t->FieldByName(QStringLiteral("RoznicaKg"))->SetAsInteger(123);
    t->FieldByName(QStringLiteral("RoznicaProcent"))->SetAsFloat(4.5);
    t->Post();

    TObliczeniaObciazeniaStatystyka s;
    // Starts at a wrong 9 and must end at 3, which shows that the control resets the counters and
    // doesn't add to them.
    s.SetInfoBladDanych(9);
    ObciazeniaKontrola(t.get(), &s);
    EXPECT_EQ(Pole(t.get(), 0, "Status")->AsString(), QStringLiteral("OK"));
    EXPECT_EQ(Pole(t.get(), 0, "MasaDopuszczalna")->AsInteger(), 40000);
    EXPECT_EQ(Pole(t.get(), 0, "RoznicaKg")->AsInteger(), 0);
    EXPECT_EQ(Pole(t.get(), 0, "RoznicaProcent")->AsFloat(), 0);
    EXPECT_EQ(Pole(t.get(), 1, "MasaDopuszczalna")->AsInteger(), 66000);
    EXPECT_EQ(Pole(t.get(), 1, "Status")->AsString(), QStringLiteral("przeciążone"));
    // Permitted less net: 66000 - 70000 = -4000. The percentage below is 4000 / 66000 * 100 and
    // has no minus sign.
    EXPECT_EQ(Pole(t.get(), 1, "RoznicaKg")->AsInteger(), -4000);
    EXPECT_NEAR(Pole(t.get(), 1, "RoznicaProcent")->AsFloat(), 6.06, 0.01);
    EXPECT_EQ(Pole(t.get(), 2, "Status")->AsString(), QStringLiteral("niedoważone"));
    EXPECT_EQ(Pole(t.get(), 2, "RoznicaKg")->AsInteger(), 6000);
    // Three ways to be wrongly entered: no axles and no limit, empty fields, and a permitted mass
    // below zero.
    for (int row : {3, 4, 5})
        EXPECT_EQ(Pole(t.get(), row, "Status")->AsString(), QStringLiteral("źle wpisane")) << row;
    // a wrongly entered row keeps the differences it had
    EXPECT_EQ(Pole(t.get(), 3, "RoznicaKg")->AsInteger(), 123);
    EXPECT_EQ(Pole(t.get(), 3, "RoznicaProcent")->AsFloat(), 4.5);
    EXPECT_TRUE(Pole(t.get(), 4, "RoznicaKg")->IsNull());
    // With no axles nothing is calculated, so the field stays null and doesn't become 0 - 24000.
    EXPECT_TRUE(Pole(t.get(), 3, "MasaDopuszczalna")->IsNull());
    // a tare above the axle loads gives a negative permitted mass
    EXPECT_EQ(Pole(t.get(), 5, "MasaDopuszczalna")->AsInteger(), -10000);
    // Five of the six rows are counted; the one marked "OK" goes into none of these counters.
    EXPECT_EQ(s.GetInfoBladDanych(), 3);
    EXPECT_EQ(s.GetInfoPrzekroczonaWaga(), 1);
    EXPECT_EQ(s.GetInfoNiedowazone(), 1);
}

// The control runs first because the new rows have no permitted mass to cut down to. Row 0 is
// overloaded, row 1 underloaded, row 2 overloaded but not ticked, and row 3 has no axles.
TEST(Obciazenia, EqualisationCutsOnlyTickedOverloadedRows)
{
    auto t = Wagony({{22500, 4, 24000, 70000, 0}, {22500, 4, 24000, 60000, 0}, {22500, 4, 24000, 80000, 0},
                     {22500, 0, 24000, 70000, 0}});
    // The statistics are optional: with a null pointer the rows are still classified.
    ObciazeniaKontrola(t.get(), nullptr);
    QList<TBookmark> zaznaczone;
    for (int row : {0, 1, 3}) {
        t->First();
        t->MoveBy(row);
        // A bookmark marks the current row, so the table has to be moved there first.
        zaznaczone << t->Bookmark();
    }
    ObciazeniaWyrownanie(t.get(), zaznaczone);
    EXPECT_EQ(Pole(t.get(), 0, "MasaNetto")->AsInteger(), 66000);
    // Cutting works downwards only: 60000 is not raised to the permitted 66000.
    EXPECT_EQ(Pole(t.get(), 1, "MasaNetto")->AsInteger(), 60000);
    // not ticked: left overloaded
    EXPECT_EQ(Pole(t.get(), 2, "MasaNetto")->AsInteger(), 80000);
    // wrongly entered (no permitted mass): the net mass is not cut to nothing
    EXPECT_EQ(Pole(t.get(), 3, "MasaNetto")->AsInteger(), 70000);
    // An empty list means no rows here, while the axle load input in the next test takes no ticks
    // as all rows.
    ObciazeniaWyrownanie(t.get(), {});
    EXPECT_EQ(Pole(t.get(), 2, "MasaNetto")->AsInteger(), 80000);
}

// Both wagons start overloaded: 20000 * 4 - 24000 = 56000 against 70000, and 18000 * 4 - 24000 =
// 48000 against 50000. At 22500 both may carry 66000, so the first stays overloaded and the second
// becomes underloaded.
TEST(Obciazenia, TheAxleLoadTypedGoesToEveryRowWithoutTicksAndWyrownajNeedsATick)
{
    auto t = Wagony({{20000, 4, 24000, 70000, 0}, {18000, 4, 24000, 50000, 0}});
    IPtr<IObliczeniaObciazeniaStatystyka> s(new TObliczeniaObciazeniaStatystyka);
    IPtr<TListBoxDataSetData> widok(new TListBoxDataSetData);
    widok->SetDataSet(t.get());
    tv::TDialog* d = ObciazeniaDialog(t.get(), s, IPtr<tv::IListBoxData>(widok.get()), 25);
    // on opening the control ran and 212 is off while nothing is ticked
    EXPECT_EQ(s->GetInfoPrzekroczonaWaga(), 2);
    // Command states are shared by all views, not kept by the dialog, which is why the test turns
    // 212 on again at its end.
    EXPECT_FALSE(tv::TView::CommandEnabled(212));
    EXPECT_EQ(d->Size.X, 80);
    EXPECT_EQ(d->Size.Y, 21);
    // The dialog gives no direct access to the input, so it is found by type; with several inputs
    // the last one visited would be taken.
    tv::TInputLine* nacisk = nullptr;
    d->ForEach([&](tv::TView* v) {
        if (auto* i = dynamic_cast<tv::TInputLine*>(v))
            nacisk = i;
    });
    ASSERT_TRUE(nacisk);
    // the first row's axle load in tonnes * 10
    EXPECT_EQ(nacisk->Data, QStringLiteral("200"));
    // typed key by key into the focused input: each key keeps the ones before
    nacisk->Select();
    // The digits replace the old "200" and don't extend it. One unit is 100 kg, so "225" is
    // written to the rows as 22500.
    for (char16_t c : {u'2', u'2', u'5'}) {
        tv::TEvent e{};
        e.What = tv::evKeyDown;
        e.KeyCode = c;
        e.CharCode = c;
        d->HandleEvent(e);
    }
    EXPECT_EQ(nacisk->Data, QStringLiteral("225"));
    EXPECT_EQ(Pole(t.get(), 0, "NaciskNaOs")->AsInteger(), 22500);
    EXPECT_EQ(Pole(t.get(), 1, "NaciskNaOs")->AsInteger(), 22500);
    // the control ran again: the second wagon is now underloaded
    EXPECT_EQ(s->GetInfoPrzekroczonaWaga(), 1);
    EXPECT_EQ(s->GetInfoNiedowazone(), 1);
    d->Free();
    tv::TView::EnableCommand(212);
}

// Reads the list definition from the source tree through a path set at build time, so the result
// doesn't depend on the working directory. An edit of that XML can break this test with no change
// in the code.
TEST(Obciazenia, TheShippedWagonListShowsTwoTitleLinesAndTheAxleLoadInTonnes)
{
    RegisterListBoxDataTypes();
    QFile f(QStringLiteral(CARV_SOURCE_DIR "/data/repository/Aplikacja/Widoki/Obliczenia obciążenia/Wagony.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    IPtr<TListBoxDataSetData> widok(new TListBoxDataSetData);
    // Fills the existing object from the root element, so the data set can be attached to the same
    // object afterwards.
    THbXMLSerializerCore::ObjectDeserializeFromNode(widok.get(), doc.document_element());
    auto t = Wagony({{22500, 4, 24000, 70000, 0}, {22500, 0, 24000, 60000, 0}});
    // Has to come before the rows are read, since permitted mass, difference and status are null
    // until the control has run.
    ObciazeniaKontrola(t.get(), nullptr);
    widok->SetDataSet(t.get());
    // the list's 77 columns less the blank and tick box before each row
    const QString t0 = widok->GetTitleLine(0, 72), t1 = widok->GetTitleLine(1, 72);
    EXPECT_TRUE(t0.contains(QStringLiteral("Nacisk"))) << t0.toStdString();
    EXPECT_TRUE(t1.contains(QStringLiteral("t/oś"))) << t1.toStdString();
    EXPECT_LE(t0.size(), 72);
    const QString w0 = widok->GetText(0, 72), w1 = widok->GetText(1, 72);
    // Stored as 22500 kg and shown in tonnes with a decimal comma; the masses further on stay in
    // kilograms.
    EXPECT_TRUE(w0.contains(QStringLiteral("22,5"))) << w0.toStdString();
    EXPECT_TRUE(w0.contains(QStringLiteral("66000"))) << w0.toStdString();
    EXPECT_TRUE(w0.contains(QStringLiteral("-4000"))) << w0.toStdString();
    EXPECT_TRUE(w0.contains(QStringLiteral("przeciążone"))) << w0.toStdString();
    EXPECT_TRUE(w1.contains(QStringLiteral("źle wpisane"))) << w1.toStdString();
}

// Goes through three kinds of process data: a data set alone, a data set with statistics added by
// the wizard, and an empty container.
TEST(Obciazenia, TheWizardsParametersTakeTheDataSetAndKeepOrMakeTheStatistics)
{
    auto t = Wagony({{22500, 4, 24000, 70000, 0}});
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    auto* dane = new THbProcessDataDataSet;
    dane->SetDataSet(t.get());
    // The container holds the object by reference from here on, so there is no Free for it.
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSet*>(dane)));
    const IPtr<IInterface> custom(static_cast<IInterface*>(c.get()));

    TRvKreatorObliczeniaObciazeniaParametry p;
    // The class name is there for the error text, as the last part of the test shows.
    p.Wczytaj(custom, QStringLiteral("TRvProcesKreatorObliczeniaObciazenia"));
    EXPECT_EQ(p.DataSet(), t.get());
    // The data holds no statistics yet, so the parameters made their own object; the control fills
    // it and the counter is read back through it.
    ASSERT_TRUE(p.Statystyka());
    ObciazeniaKontrola(p.DataSet(), p.Statystyka().get());
    EXPECT_EQ(p.InfoPrzekroczonaWaga(), 1);

    // the wizard's SetCustomData puts one statistics object into the data,
    // which the parameters then share
    auto* kreator = new TRvProcesKreatorObliczeniaObciazenia;
    // Holds the wizard by reference for the rest of the test and releases it at the end.
    IPtr<IHbProcess> trzymaj(kreator);
    kreator->SetCustomData(custom);
    IPtr<IObliczeniaObciazeniaStatystyka> s;
    ASSERT_TRUE(CustomDataSupports<IObliczeniaObciazeniaStatystyka>(custom, &s));
    TRvKreatorObliczeniaObciazeniaParametry q;
    q.Wczytaj(custom, QStringLiteral("TRvProcesKreatorObliczeniaObciazenia"));
    // Compares addresses, not counts: two objects with equal counters would not do, as the wizard
    // and its parameters must see the same numbers.
    EXPECT_EQ(q.Statystyka().get(), s.get());

    // no data set: the data structure error names the class
    IPtr<IHbInterfaceContainer> pusty(new THbInterfaceContainer);
    try {
        q.Wczytaj(IPtr<IInterface>(static_cast<IInterface*>(pusty.get())), QStringLiteral("TRvProcesKreatorObliczeniaObciazenia"));
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych dla klasy: TRvProcesKreatorObliczeniaObciazenia nie "
                                              "obsługuje interfejsu: IHbProcessDataDataSet"));
    }
}

// The class registry is one object for the whole program, so the test removes what it registered
// and checks that both names are gone.
TEST(Obciazenia, TheWizardAndItsParametersAreRegisteredByNameAndGoneAfterUnregistering)
{
    RegisterRvObliczeniaObciazenia();
    EXPECT_TRUE(TClassRegistry::Instance().Find(QStringLiteral("TRvProcesKreatorObliczeniaObciazenia")));
    TClass p = TClassRegistry::Instance().Find(QStringLiteral("TRvKreatorObliczeniaObciazeniaParametry"));
    ASSERT_TRUE(p);
    QStringList nazwy;
    for (const PropertyInfo* pi : p->Properties())
        nazwy << pi->Name;
    // Compares order as well as names, so moving a property in the class fails here too.
    EXPECT_EQ(nazwy, (QStringList{"DataSet", "InfoBladDanych", "InfoPrzekroczonaWaga", "InfoNiedowazone"}));
    // the document process's kind is chosen in the inspector from the catalogue
    const PropertyInfo* kind = TRvObliczeniaObciazeniaDokumentow::StaticClass()->FindProperty(QStringLiteral("DokumentId"));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->Type, BuiltinTypeInfo("TRvDokumentId"));
    UnregisterRvObliczeniaObciazenia();
    EXPECT_FALSE(TClassRegistry::Instance().Find(QStringLiteral("TRvProcesKreatorObliczeniaObciazenia")));
    EXPECT_FALSE(TClassRegistry::Instance().Find(QStringLiteral("TRvKreatorObliczeniaObciazeniaParametry")));
}
