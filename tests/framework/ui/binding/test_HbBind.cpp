/*
 * Checks two-way binding between widgets and objects that report their property changes. A fixture
 * holds a registered view model, a bindings list and a binding support whose scope carries the
 * attached object; each test binds controls to property paths, then changes one side and reads the
 * other. The classes must be registered before a path is bound, and the support must be attached
 * for values to flow. Dates and numbers are compared as text, so the fixture also fixes the global
 * format settings and restores them afterwards.
 */
#include "framework/HbBoundObject.h"
#include "framework/ui/DBCtrlsEh.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/cxLookupComboBox.h"
#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Format.h"
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "framework/ui/UiTestSupport.h"

namespace {

// The nested object of the view model, reached by the path "Address.City". It reports its own
// changes, so a listener on the outer object does not hear them.
class TAddressVM : public THbBoundObject {
    HB_CLASS(TAddressVM, THbBoundObject)
public:
    const QString& City() const { return FCity; }
    void SetCity(const QString& v) { Set(FCity, v, "City"); }

private:
    // The field is stored before Changed is called, so a listener that reads the property gets the
    // new value. An equal value returns early, which ends the round trip when a control writes
    // back what it was just told.
    template <class T>
    void Set(T& field, const T& v, const char* name)
    {
        if (field == v)
            return;
        field = v;
        Changed(QString::fromLatin1(name));
    }
    QString FCity;
};

// Has properties of several value types, so that the different kinds of edits each find one to
// bind to. It owns its address object from construction to destruction.
class TConsigneeVM : public THbBoundObject {
    HB_CLASS(TConsigneeVM, THbBoundObject)
public:
    TConsigneeVM() : FAddress(THbBoundObject::Create<TAddressVM>()) {}
    ~TConsigneeVM() override { delete FAddress; }
// Makes a getter and a setter for a field named F plus N, with the same store-then-report order as
// above. The reported name is the macro argument itself, so it has to equal the name registered in
// Register, or bound controls would not match the change to their path.
#define PROP(T, N)                                                                                                     \
    const T& N() const { return F##N; }                                                                                \
    void Set##N(const T& v)                                                                                            \
    {                                                                                                                  \
        if (F##N == v)                                                                                                 \
            return;                                                                                                    \
        F##N = v;                                                                                                      \
        Changed(QStringLiteral(#N));                                                                                   \
    }
    PROP(QString, Name)
    PROP(QString, Street)
    PROP(bool, Active)
    PROP(TDateTime, Loaded)
    PROP(TDateTime, Arrival)
    PROP(double, Mass)
    PROP(Currency, Charge)
    PROP(int32_t, Kind)
    PROP(Variant, Station)
#undef PROP
    TAddressVM* Address() const { return FAddress; }

private:
    QString FName, FStreet;
    // The built-in types need initial values because create and read may come before any setter;
    // the other field types construct themselves.
    bool FActive = false;
    TDateTime FLoaded, FArrival;
    double FMass = 0;
    Currency FCharge;
    int32_t FKind = 0;
    Variant FStation;
    // Set once in the constructor and without a setter; only the content of the address changes.
    TAddressVM* FAddress;
};

// An object that reports nothing.
class TPlain : public TObject {};

// Describes both classes to the run-time type information that paths are resolved against. An
// attribute belongs to the property named just before it: 35 characters for Name, 12 for City, 10
// to 90000 for Mass. Street has none on purpose, as the length test relies on that. Address has
// only a getter, yet the City behind it can be written through the path.
void Register()
{
    // SetUp calls this before each test, but the registration outlasts a single test, so it is
    // done once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TAddressVM>().Property<QString>("City", &TAddressVM::City, &TAddressVM::SetCity).Attr<MaxLengthInfoAttribute>(12);
    ClassRegistrar<TConsigneeVM>()
        .Property<QString>("Name", &TConsigneeVM::Name, &TConsigneeVM::SetName)
        .Attr<MaxLengthInfoAttribute>(35)
        .Property<QString>("Street", &TConsigneeVM::Street, &TConsigneeVM::SetStreet)
        .Property<bool>("Active", &TConsigneeVM::Active, &TConsigneeVM::SetActive)
        .Property<TDateTime>("Loaded", &TConsigneeVM::Loaded, &TConsigneeVM::SetLoaded)
        .Property<TDateTime>("Arrival", &TConsigneeVM::Arrival, &TConsigneeVM::SetArrival)
        .Property<double>("Mass", &TConsigneeVM::Mass, &TConsigneeVM::SetMass)
        .Attr<MinValueInfoAttribute>(10)
        .Attr<MaxValueInfoAttribute>(90000)
        .Property<Currency>("Charge", &TConsigneeVM::Charge, &TConsigneeVM::SetCharge)
        .Property<int32_t>("Kind", &TConsigneeVM::Kind, &TConsigneeVM::SetKind)
        .Property<Variant>("Station", &TConsigneeVM::Station, &TConsigneeVM::SetStation)
        .Property<TAddressVM*>("Address", &TConsigneeVM::Address);
}

// Controls are locals of the test bodies, so they are destroyed first. TearDown then detaches the
// support while the view model still exists, and the members go in reverse order: support, list,
// view model. Keep the declaration order for that reason.
class Binding : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        Register();
        // The settings are global to the process. The copy is taken before the changes below,
        // which make texts such as 05.02.2024 and 125,40 independent of the machine's locale.
        saved = FormatSettings();
        FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        FormatSettings().DateSeparator = QLatin1Char('.');
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        vm.reset(THbBoundObject::Create<TConsigneeVM>());
        // Set before anything is attached, so tests can check that binding alone shows a value
        // already held.
        vm->SetName(QStringLiteral("Łódzkie Zakłady"));
        list = std::make_unique<TBindingsList>();
        support = IPtr<THbBindingSupport>(new THbBindingSupport(list.get()));
    }
    void TearDown() override
    {
        // Also runs after the test that frees the list itself, so Detach has to work on a support
        // that is already detached.
        support->Detach();
        FormatSettings() = saved;
    }
    TBindScope* Scope() { return support->BindScope(); }

    TFormatSettings saved;
    std::unique_ptr<TConsigneeVM> vm;
    std::unique_ptr<TBindingsList> list;
    IPtr<THbBindingSupport> support;
};

// Follows one property through both directions: the value on binding, a change made in the object,
// then keys typed into the edit. The typed " Sp" extends "Spedycja" to "Spedycja Sp" in the
// object.
TEST_F(Binding, EditShowsTheObjectFollowsItAndWritesWhatIsTyped)
{
    QLineEdit edit;
    support->Attach(vm.get());
    BindEditText(nullptr, list.get(), &edit, Scope(), "Name", dirBidirectional, vm.get());
    EXPECT_EQ(edit.text(), QStringLiteral("Łódzkie Zakłady"));

    vm->SetName(QStringLiteral("Spedycja"));
    EXPECT_EQ(edit.text(), QStringLiteral("Spedycja"));

    edit.setFocus();
    // Moves the cursor to the end without selecting, so the keys append and replace nothing.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral(" Sp"));
    EXPECT_EQ(vm->Name(), QStringLiteral("Spedycja Sp"));
    // the object's own report of the change did not move the cursor
    EXPECT_EQ(edit.cursorPosition(), edit.text().size());
}

// The length limit is taken from the attribute only if an object is passed to the bind call and
// the path exists on it. Otherwise the limit of 20 set beforehand stays.
TEST_F(Binding, EditLengthLimitComesFromAValidPath)
{
    struct Case {
        const char* path;
        bool withObject;
        int expected;
    } cases[] = {
        {"Name", true, 35},         // the attribute's limit
        {"Street", true, 20},       // no attribute: the designed limit stays
        {"Nowhere", true, 20},      // not a path of the object: nothing applied
        {"Name", false, 20},        // no object given: nothing applied
        {"Address.City", true, 12}, // a nested path
    };
    support->Attach(vm.get());
    for (const Case& c : cases) {
        QLineEdit edit;
        edit.setMaxLength(20);
        BindEditText(nullptr, list.get(), &edit, Scope(), QString::fromLatin1(c.path), dirBidirectional,
                     c.withObject ? vm.get() : nullptr);
        EXPECT_EQ(edit.maxLength(), c.expected) << c.path;
        // Forty characters exceed each limit in the table, so the final length equals the limit.
        // For the first case the 15 characters of the name leave room for 20 more, giving 35. That
        // longer name stays in the object, and the fourth case shows it cut to 20.
        QTest::keyClicks(&edit, QString(40, QLatin1Char('x')));
        EXPECT_EQ(edit.text().size(), c.expected) << c.path;
    }
}

// Binding both ways adds a notifier behind the click handler that is already there; binding from
// source to control adds none. The order shows in the log: at the first click the handler still
// finds the object off, and only then is it switched on.
TEST_F(Binding, CheckBoxNotifiesAfterItsEarlierClickHandlerOnlyWhenItWritesTheSource)
{
    support->Attach(vm.get());
    QCheckBox readOnly, twoWay;
    QStringList log;
    // Has to be set before the binding is made, since the test is about a handler the binding
    // finds in place.
    THbControlEvents::Of(&twoWay)->OnClick = [&](QObject*) {
        log << QStringLiteral("earlier handler, object %1").arg(vm->Active() ? "on" : "off");
    };
    BindControlChecked(nullptr, list.get(), &readOnly, Scope(), "Active", dirSourceToControl);
    BindControlChecked(nullptr, list.get(), &twoWay, Scope(), "Active", dirBidirectional);
    QPushButton next(QStringLiteral("Dalej"));
    BindControlEnabled(nullptr, list.get(), &next, Scope(), "Active");
    EXPECT_FALSE(next.isEnabled());
    // Counts the notifiers among the control's child objects; each match adds 1 through the bool
    // result.
    auto delegates = [](QObject* control) {
        int n = 0;
        for (QObject* child : control->children())
            n += dynamic_cast<THbBindingNotifyEventDelegate*>(child) != nullptr;
        return n;
    };
    EXPECT_EQ(delegates(&readOnly), 0);
    EXPECT_EQ(delegates(&twoWay), 1);

    twoWay.click();
    EXPECT_TRUE(vm->Active());
    EXPECT_EQ(log, QStringList{"earlier handler, object off"});
    EXPECT_TRUE(readOnly.isChecked());  // the object's report reached the other box
    EXPECT_TRUE(next.isEnabled());
    twoWay.click();
    EXPECT_FALSE(vm->Active());
    EXPECT_EQ(log.size(), 2);

    // After the second click this box is unchecked again. Clicking it checks the box alone, and
    // the object stays off.
    readOnly.click();
    EXPECT_FALSE(vm->Active());  // source to control: the click writes nothing
}

// While text is changing, the object is told only about an empty edit or a date typed to its full
// length. On exit the value is handed over even if the date is written in a shorter form.
TEST_F(Binding, DateTimeEditNotifiesEmptyOrCompleteDatesAndAlwaysOnExit)
{
    support->Attach(vm.get());
    vm->SetLoaded(TDateTime(45000));
    TCustomDBDateTimeEditEh edit;
    edit.SetEditFormat("dd.mm.yyyy");
    BindDateTimeEditValue(nullptr, list.get(), &edit, Scope(), "Loaded", dirBidirectional);
    EXPECT_EQ(edit.text(), FormatDateTime("dd.mm.yyyy", TDateTime(45000)));

    // The rows run in order on one edit and one object, so a row that notifies nothing expects the
    // value left by the row before. "5.2.2024" is a real date but has 8 characters instead of 10,
    // so the 0 from clearing stays; "31.02.2024" has the full length but no such day, so 45327
    // stays.
    struct Case {
        const char* text;
        double loaded;  // what the object holds after the change
    } cases[] = {
        {"", 0},                  // cleared: notified
        {"05.02", 0},             // no date
        {"5.2.2024", 0},          // a date, but not typed to the end
        {"05.02.2024", 45327},    // complete
        {"31.02.2024", 45327},    // complete digits, no date
    };
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(double(vm->Loaded()), c.loaded) << c.text;
    }
    // leaving the edit always hands its value over
    edit.setText("6.2.2024");
    EXPECT_DOUBLE_EQ(double(vm->Loaded()), 45327);
    // The edit is not shown and cannot lose focus, so its exit handler is called directly.
    // "6.2.2024" is now taken and gives 45328, one day after 45327.
    THbControlEvents::Of(&edit)->OnExit(&edit);
    EXPECT_DOUBLE_EQ(double(vm->Loaded()), 45328);
}

// This edit reports an empty text or a valid date. The unreadable "7.2.20x" leaves the earlier
// 45329 in the object, while clearing sets it to 0.
TEST_F(Binding, ComponentSuiteDateEditNotifiesEmptyOrValidDates)
{
    support->Attach(vm.get());
    vm->SetArrival(TDateTime(45327));
    TcxDateEdit edit;
    BindcxDateEditDate(nullptr, list.get(), &edit, Scope(), "Arrival", dirBidirectional);
    EXPECT_EQ(edit.text(), QStringLiteral("05.02.2024"));
    edit.setText(QStringLiteral("07.02.2024"));
    EXPECT_DOUBLE_EQ(double(vm->Arrival()), 45329);
    edit.setText(QStringLiteral("7.2.20x"));  // no date: nothing told
    EXPECT_DOUBLE_EQ(double(vm->Arrival()), 45329);
    edit.clear();  // cleared: told
    EXPECT_DOUBLE_EQ(double(vm->Arrival()), 0);
    // a date chosen in the calendar
    edit.DropDown();
    // Emitting the calendar's signal replaces a mouse click on 1 March 2024. Both the text and the
    // object must follow.
    emit edit.Calendar()->clicked(QDate(2024, 3, 1));
    EXPECT_EQ(edit.text(), QStringLiteral("01.03.2024"));
    EXPECT_DOUBLE_EQ(double(vm->Arrival()), QDateToDateTime(QDate(2024, 3, 1)));
}

// The limits 10 and 90000 come from the attributes of Mass and are applied only when the object is
// passed to the bind call. The text "23500,5" reads as 23500.5 because the fixture sets the comma
// as decimal separator.
TEST_F(Binding, NumberEditTakesTheLimitsOfThePropertyAndWritesItsValue)
{
    support->Attach(vm.get());
    vm->SetMass(21000);
    TDBNumberEditEh edit;
    BindNumberEditValue(nullptr, list.get(), &edit, Scope(), "Mass", dirBidirectional, vm.get());
    EXPECT_DOUBLE_EQ(edit.MinValue(), 10);
    EXPECT_DOUBLE_EQ(edit.MaxValue(), 90000);
    EXPECT_EQ(edit.text(), QStringLiteral("21000"));
    edit.setText(QStringLiteral("23500,5"));
    EXPECT_DOUBLE_EQ(vm->Mass(), 23500.5);
    // without the object no limits
    TDBNumberEditEh other;
    BindNumberEditValue(nullptr, list.get(), &other, Scope(), "Mass", dirBidirectional);
    EXPECT_DOUBLE_EQ(other.MaxValue(), 0);
}

// Binds a currency edit, a radio group and a button edit, one of them through a nested path, and
// moves the first two in both directions.
TEST_F(Binding, ComponentSuiteEditsWriteAndShowTheirValues)
{
    support->Attach(vm.get());
    TcxCurrencyEdit charge;
    TcxRadioGroup kind;
    kind.SetItems({"Wagonowa", "Drobnicowa", "Kontenerowa"});
    TcxButtonEdit city;
    city.setMaxLength(50);
    // This call takes the binding support in place of a list and a scope.
    BindcxCurrencyEditValue(support.get(), &charge, "Charge", dirBidirectional);
    BindcxRadioGroupItemIndex(nullptr, list.get(), &kind, Scope(), "Kind", dirBidirectional);
    BindcxButtonEditText(nullptr, list.get(), &city, Scope(), "Address.City", dirBidirectional, vm.get());
    // The limit of City replaces the 50 set above, found through the nested path.
    EXPECT_EQ(city.maxLength(), 12);

    charge.setText(QStringLiteral("125,40"));
    // Raw currency values count ten-thousandths: 125.40 is 1254000, and 70000 is shown as 7,00.
    EXPECT_EQ(vm->Charge(), Currency::FromRaw(1254000));
    vm->SetCharge(Currency::FromRaw(70000));
    EXPECT_EQ(charge.text(), QStringLiteral("7,00"));

    // Buttons are counted from 0, so this is the third item and Kind becomes 2.
    kind.Button(2)->click();
    EXPECT_EQ(vm->Kind(), 2);
    vm->SetKind(1);
    EXPECT_TRUE(kind.Button(1)->isChecked());

    city.setText(QStringLiteral("Gdynia"));
    // Writing through the nested path works with only the outer object attached; hearing changes
    // of the nested object takes an extra notifier.
    EXPECT_EQ(vm->Address()->City(), QStringLiteral("Gdynia"));
}

// The last argument of the bind call decides whether the object is updated before or after the
// handler already on the combo. The handler logs the station it finds in the object: empty when it
// runs first, 20 when the notification comes first.
TEST_F(Binding, LookupComboNotifiesBeforeOrAfterItsEarlierHandler)
{
    TMemTable stations;
    stations.FieldDefs().Add("ID", ftInteger);
    stations.FieldDefs().Add("NAZWA", ftWideString, 30);
    stations.CreateDataSet();
    stations.AppendRecord({Variant(10), Variant(QStringLiteral("Gdańsk Port"))});
    stations.AppendRecord({Variant(20), Variant(QStringLiteral("Małaszewicze"))});
    TDataSource source;
    source.SetDataSet(&stations);
    support->Attach(vm.get());
    for (bool first : {false, true}) {
        TcxCustomLookupComboBox combo;
        combo.Properties().ListSource = &source;
        combo.Properties().KeyFieldNames = "ID";
        combo.Properties().ListFieldNames = "NAZWA";
        // Loads the rows from the list source, so that key 20 can be shown as its name.
        combo.RefreshList();
        QStringList log;
        // Assigned before binding, because the binding has to find it and keep it in the chain.
        combo.OnEditValueChanged = [&](QObject*) { log << VarToStr(vm->Station()); };
        // Without this the second round would start with the 20 written in the first, and the log
        // could no longer tell the two orders apart.
        vm->SetStation(Variant());
        BindcxLookupComboBoxEditValue(nullptr, list.get(), &combo, Scope(), "Station", dirBidirectional, first);
        combo.SetEditValue(Variant(20));
        EXPECT_EQ(vm->Station().ToInt(), 20);
        EXPECT_EQ(combo.currentText(), QStringLiteral("Małaszewicze"));
        // the earlier handler saw the object before or after the notification
        EXPECT_EQ(log, QStringList{first ? "20" : ""}) << first;
    }
}

// Attach listens to the attached object only. A change inside the nested address reaches a control
// bound to "Address.City" once that address is added as an extra notifier, and removing the extras
// leaves the main listener alone.
TEST_F(Binding, ExtraNotifiersRefreshNestedControlsAndGoAwayAlone)
{
    QLineEdit name, city;
    support->Attach(vm.get());
    BindEditText(nullptr, list.get(), &name, Scope(), "Name", dirSourceToControl);
    BindEditText(nullptr, list.get(), &city, Scope(), "Address.City", dirSourceToControl);
    EXPECT_EQ(support->NotifiedCount(), 1);

    // An object that cannot report changes is refused with false, and the count stays at 1.
    TPlain plain;
    EXPECT_FALSE(support->AddExtraNotifier(&plain));
    EXPECT_EQ(support->NotifiedCount(), 1);

    vm->Address()->SetCity(QStringLiteral("Kutno"));
    EXPECT_EQ(city.text(), QString());  // the nested object is not heard yet
    EXPECT_TRUE(support->AddExtraNotifier(vm->Address()));
    EXPECT_EQ(support->NotifiedCount(), 2);
    vm->Address()->SetCity(QStringLiteral("Łowicz"));
    EXPECT_EQ(city.text(), QStringLiteral("Łowicz"));

    support->RemoveExtraNotifiers();
    EXPECT_EQ(support->NotifiedCount(), 1);
    vm->Address()->SetCity(QStringLiteral("Płock"));
    // The object now holds another city, but with its notifier gone the edit keeps the last text
    // it was given.
    EXPECT_EQ(city.text(), QStringLiteral("Łowicz"));
    vm->SetName(QStringLiteral("Nowa nazwa"));  // the main listener stays
    EXPECT_EQ(name.text(), QStringLiteral("Nowa nazwa"));

    // Detaching empties the scope but does not clear the controls, so the edit keeps the last
    // name.
    support->Detach();
    EXPECT_EQ(Scope()->DataObject(), nullptr);
    vm->SetName(QStringLiteral("Po odłączeniu"));
    EXPECT_EQ(name.text(), QStringLiteral("Nowa nazwa"));
}

// The list may be freed before the support that uses it. The support then forgets the list and
// stops listening, and neither direction passes values on, although edit and object both still
// exist.
TEST_F(Binding, FreedBindingsListDetachesTheSupport)
{
    QLineEdit name;
    support->Attach(vm.get());
    BindEditText(nullptr, list.get(), &name, Scope(), "Name", dirBidirectional);
    list.reset();
    EXPECT_EQ(support->BindingsList(), nullptr);
    EXPECT_EQ(support->NotifiedCount(), 0);
    vm->SetName(QStringLiteral("Bez listy"));  // nobody listens, nothing breaks
    name.setText(QStringLiteral("x"));
    EXPECT_EQ(vm->Name(), QStringLiteral("Bez listy"));
}

// A line edit has no "Checked" property, so creation throws. The empty list shows that no
// half-made expression is left behind.
TEST_F(Binding, ExpressionWithAPropertyTheControlLacksIsNotMade)
{
    QLineEdit edit;
    EXPECT_THROW(CreateBindExpression(nullptr, list.get(), &edit, "Checked", Scope(), "Active", dirBidirectional),
                 EBindCompError);
    EXPECT_EQ(list->Count(), 0);
}

// Fills the object first and binds a whole form afterwards, so each field has to take its value
// from the binding itself and not from a reported change. Charge 1254000 must appear as 125,40 and
// arrival 45327 as 05.02.2024.
TEST_F(Binding, BoundFormShowsWhatTheObjectHolds)
{
    vm->SetStreet(QStringLiteral("ul. Kolejowa 5"));
    vm->SetActive(true);
    vm->SetArrival(TDateTime(45327));
    vm->SetCharge(Currency::FromRaw(1254000));
    vm->SetKind(1);
    vm->Address()->SetCity(QStringLiteral("Kutno"));
    QWidget form;
    form.setWindowTitle(QStringLiteral("Odbiorca"));
    // Adding a widget to this layout makes the form its owner, so the controls created with new
    // are freed with the form.
    auto* layout = new QFormLayout(&form);
    auto* name = new QLineEdit;
    auto* street = new QLineEdit;
    auto* city = new TcxButtonEdit;
    city->AddButton(QStringLiteral("Wybierz"));
    auto* arrival = new TcxDateEdit;
    auto* charge = new TcxCurrencyEdit;
    auto* active = new QCheckBox(QStringLiteral("Aktywny"));
    auto* kind = new TcxRadioGroup;
    kind->setTitle(QStringLiteral("Rodzaj przesyłki"));
    kind->SetItems({"Wagonowa", "Drobnicowa", "Kontenerowa"});
    layout->addRow(QStringLiteral("Nazwa"), name);
    layout->addRow(QStringLiteral("Ulica"), street);
    layout->addRow(QStringLiteral("Miejscowość"), city);
    layout->addRow(QStringLiteral("Przybycie"), arrival);
    layout->addRow(QStringLiteral("Przewoźne"), charge);
    layout->addRow(QString(), active);
    layout->addRow(kind);
    support->Attach(vm.get());
    support->AddExtraNotifier(vm->Address());
    BindEditText(nullptr, list.get(), name, Scope(), "Name", dirBidirectional, vm.get());
    BindEditText(nullptr, list.get(), street, Scope(), "Street", dirBidirectional, vm.get());
    BindcxButtonEditText(nullptr, list.get(), city, Scope(), "Address.City", dirBidirectional, vm.get());
    BindcxDateEditDate(nullptr, list.get(), arrival, Scope(), "Arrival", dirBidirectional);
    BindcxCurrencyEditValue(support.get(), charge, "Charge", dirBidirectional);
    BindControlChecked(nullptr, list.get(), active, Scope(), "Active", dirBidirectional);
    BindcxRadioGroupItemIndex(nullptr, list.get(), kind, Scope(), "Kind", dirBidirectional);
    form.resize(420, 330);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(name->text(), QStringLiteral("Łódzkie Zakłady"));
    EXPECT_EQ(street->text(), QStringLiteral("ul. Kolejowa 5"));
    EXPECT_EQ(city->text(), QStringLiteral("Kutno"));
    EXPECT_EQ(arrival->text(), QStringLiteral("05.02.2024"));
    EXPECT_EQ(charge->text(), QStringLiteral("125,40"));
    EXPECT_TRUE(active->isChecked());
    EXPECT_TRUE(kind->Button(1)->isChecked());
    // Rendering the form exercises the painting of the bound controls. The image width is in
    // pixels and the form's in widget units, so they agree at a device pixel ratio of 1.
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.width(), form.width());
    // The picture is written only if this variable names a folder; an ordinary run leaves no file.
    const QString dir = qEnvironmentVariable("CARV_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QDir(dir).filePath(QStringLiteral("bound-form.png")));
}

} // namespace
