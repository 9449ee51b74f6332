#pragma once
// The report engine: report templates (docs/formats/report-template.md),
// named data sources, the band engine that turns a template and its data into
// prepared pages (PreparedReport.h), report variables, the unknown-variable
// and user-function callbacks, and the script whose functions come from
// function groups (modules) registered for every report.
//
// Ownership: the engine owns its template, its script and its prepared
// pages (and, while it prepares again, the views of the pages replaced,
// until it reuses or frees them); it does not own the data sets added to
// it (their owner keeps them alive while the engine prepares). A band owns its views and its child
// bands; the template owns its non-visual components; the script owns its
// modules, its classes and the objects its constructors make.
//
// Expressions in templates are those of the data layer's expression engine
// (platform/db/ADExpression.h); they reach only the engine's data sets,
// variables and script functions, never files, processes or the network.

#include "platform/db/ADExpression.h"
#include "platform/report/PreparedReport.h"
#include "platform/rtti/Classes.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class TDataSet;
class TField;

HB_DECLARE_EXCEPTION(EfrxReportError, Exception)

// ---------------------------------------------------------------- data sources

// A named data source the data bands of a template run over.
class TfrxDataSet {
public:
    explicit TfrxDataSet(const QString& userName = QString()) : UserName(userName) {}
    virtual ~TfrxDataSet();
    QString UserName;   // the name templates address the data set by

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() = 0;
    virtual bool HasField(const QString& fieldName) = 0;
    // The value of a field in the current row (Null for an unknown field).
    virtual Variant GetValue(const QString& fieldName) = 0;
};

// A data source over a data set of the data layer. A detail data set that
// the data layer links to its master shows only the master row's rows, so
// the band engine needs nothing more to print master, detail and further
// levels. The data set is not owned.
class TfrxDBDataset : public TfrxDataSet {
public:
    TfrxDBDataset(TDataSet* dataSet = nullptr, const QString& userName = QString());
    TDataSet* DataSet = nullptr;
    bool CloseDataSource = false;   // close the data set when the report is done

    void First() override;
    void Next() override;
    bool Eof() override;
    bool HasField(const QString& fieldName) override;
    Variant GetValue(const QString& fieldName) override;

private:
    // The field a name was last found as: a report reads the same few
    // fields for every row. An entry counts only while the data set still
    // has that field at that place (the pointers are not owned).
    struct FieldEntry {
        QString Name;
        const TDataSet* Owner = nullptr;
        int Count = 0;
        int Index = 0;
        TField* Field = nullptr;
        QString FieldName;
    };
    TField* FindCachedField(const QString& fieldName);
    std::vector<FieldEntry> FFieldCache;
};

// ---------------------------------------------------------------- script

// One parameter of a script method, read from its syntax line.
struct TfrxMethodParam {
    QString Name;
    QString TypeName;
    bool HasDefault = false;
    Variant Default;
};

using TfrxCallMethod = std::function<Variant(const QString& methodName, const VariantArray& params)>;

// A method the script offers to expressions: its syntax line as report
// authors read it, its category and description, and the call-back.
struct TfrxScriptMethod {
    QString Name;
    QString Syntax;
    QString Category;
    QString Description;
    QList<TfrxMethodParam> Params;
    TfrxCallMethod Call;
    // False for a function that only computes its result (from its
    // arguments and settings it reads): the first of two passes, which
    // throws texts away, need not call it.
    bool HasEffects = true;
    int MinArgs() const;

    // The arguments of the latest call that left some out, with the
    // defaults in the rest: the next such call fills the same list instead
    // of making one (a call made while the list is in use makes its own).
    mutable VariantArray FullArgs;
    mutable bool FullArgsInUse = false;
};

class TfrxScript;

// A script module: made for every script the engine creates (one per report
// that runs), owned by that script. Modules register methods, enumerations
// and constants in Initialize, which runs right after construction.
class TfrxScriptModule {
public:
    explicit TfrxScriptModule(TfrxScript* script) : FScript(script) {}
    virtual ~TfrxScriptModule();
    TfrxScript* Script() const { return FScript; }
    virtual void Initialize() {}

protected:
    TfrxScript* FScript;
};

using TfrxModuleFactory = std::function<std::unique_ptr<TfrxScriptModule>(TfrxScript*)>;

// The list of module classes: every script gets one instance of each, in the
// order they were added. Adding an id again replaces its factory.
void frxAddModuleClass(const QString& id, TfrxModuleFactory factory);
void frxRemoveModuleClass(const QString& id);
QStringList frxModuleClasses();

template <class T>
TfrxModuleFactory frxModuleFactory()
{
    return [](TfrxScript* script) -> std::unique_ptr<TfrxScriptModule> {
        auto m = std::make_unique<T>(script);
        m->Initialize();
        return m;
    };
}

class TfrxReportEngine;

// ---------------------------------------------------------------- script classes

// What a member of a script class is called on: an object (one the script
// made with the class's constructor, or one a member handed out), or a
// component of the template by its name ("Report" stands for the report).
struct TfrxScriptInstance {
    TObject* Object = nullptr;
    QString ComponentName;
};

// Call-backs of a class's members; member names arrive in capitals
// ("CREATE", "FIND", "ITEMS.GET", "ITEMS.SET"), arguments in declaration
// order with the defaults of omitted ones filled in.
using TfrxClassConstructor =
    std::function<std::unique_ptr<TObject>(const QString& className, const QString& methodName, const VariantArray& params)>;
using TfrxClassCallMethod = std::function<Variant(const TfrxScriptInstance& instance, const QString& className,
                                                  const QString& methodName, const VariantArray& params)>;
using TfrxClassGetProp =
    std::function<Variant(const TfrxScriptInstance& instance, const QString& className, const QString& propName)>;
using TfrxClassSetProp = std::function<void(const TfrxScriptInstance& instance, const QString& className,
                                            const QString& propName, const Variant& value)>;

struct TfrxClassMember {
    enum Kind { mkConstructor, mkMethod, mkProperty, mkIndexProperty };
    Kind MemberKind = mkMethod;
    QString Name;
    QString Syntax;                  // constructors and methods
    QList<TfrxMethodParam> Params;   // constructors and methods
    QString TypeName, IndexType;     // properties
    bool ReadOnly = false;
    bool IsDefault = false;          // the default indexed property
    TfrxClassConstructor Construct;
    TfrxClassCallMethod Call;        // methods and indexed properties
    TfrxClassGetProp Get;
    TfrxClassSetProp Set;
    int MinArgs() const;
};

// A class that scripts know: its members; what it does not have itself its
// ancestor (by name) answers.
class TfrxScriptClass {
public:
    TfrxScriptClass(const QString& name, const QString& ancestor) : FName(name), FAncestor(ancestor) {}
    const QString& Name() const { return FName; }
    const QString& Ancestor() const { return FAncestor; }

    // "constructor Create(...)"; raises EfrxReportError for another line.
    void AddConstructor(const QString& syntax, TfrxClassConstructor call);
    // "function ..." or "procedure ..."; raises EfrxReportError for another line.
    void AddMethod(const QString& syntax, TfrxClassCallMethod call);
    // A property; without a setter it is read only.
    void AddProperty(const QString& name, const QString& typeName, TfrxClassGetProp get, TfrxClassSetProp set = {});
    // An indexed property: reads call with "NAME.GET" and (index), writes with
    // "NAME.SET" and (index, value). The default one is what "Obj[index]" reads.
    void AddIndexProperty(const QString& name, const QString& indexType, const QString& typeName,
                          TfrxClassCallMethod call, bool readOnly = false);
    void AddDefaultProperty(const QString& name, const QString& indexType, const QString& typeName,
                            TfrxClassCallMethod call, bool readOnly = false);
    // A member of the class itself (not its ancestors), or nullptr.
    const TfrxClassMember* FindOwnMember(const QString& name) const;
    const TfrxClassMember* OwnDefaultProperty() const;
    const std::vector<std::unique_ptr<TfrxClassMember>>& Members() const { return FMembers; }

private:
    friend class TfrxScript;
    TfrxClassMember& Add(TfrxClassMember::Kind kind, const QString& name);
    QString FName, FAncestor;
    std::vector<std::unique_ptr<TfrxClassMember>> FMembers;
    // ASCII upper-case member name -> index in FMembers; scripts look members
    // up at every step. Unused once a member's name is not ASCII (then the
    // case-insensitive walk decides, as it always did).
    QHash<QString, int> FMemberIndex;
    bool FMemberIndexUsable = true;
    // The ancestor's class once found (classes live as long as the script's
    // class list, which is only ever cleared whole).
    mutable const TfrxScriptClass* FAncestorClass = nullptr;
};

// The key of a name table that ignores case: the name in upper case, as
// QString::toUpper gives it, without a copy for an upper-case ASCII name.
QString frxUpperKey(const QString& AName);

// The prepared report's outline as scripts walk it ("Report.Outline"): the
// item that new entries go under, moved by LevelRoot, LevelUp and LevelDown.
// The engine owns it; it points into the engine's prepared report.
class TfrxOutlineCursor : public TObject {
    HB_CLASS(TfrxOutlineCursor, TObject)
public:
    void SetRoot(TfrxOutlineItem* root);
    TfrxOutlineItem* Current() const { return FCurrent; }
    void AddItem(const QString& text, int page, double top);
    void LevelRoot();
    void LevelUp();
    // To the child of that index; raises EfrxReportError for one out of range.
    void LevelDown(int index);
    int Count() const { return FCurrent ? int(FCurrent->Children.size()) : 0; }
    const std::shared_ptr<const void>& Life() const { return FLife; }

private:
    TfrxOutlineItem* FRoot = nullptr;
    TfrxOutlineItem* FCurrent = nullptr;
    std::vector<TfrxOutlineItem*> FPath;   // the items above the current one
    std::shared_ptr<const void> FLife = std::make_shared<int>(0);
};

class TfrxScript {
public:
    TfrxScript();
    // The engine whose script this is (null for a script made on its own).
    TfrxReportEngine* Engine() const { return FEngine; }
    void SetEngine(TfrxReportEngine* engine) { FEngine = engine; }
    ~TfrxScript();
    TfrxScript(const TfrxScript&) = delete;
    TfrxScript& operator=(const TfrxScript&) = delete;

    // Makes one module of every listed module class (dropping earlier ones).
    void CreateModules();

    // Adds a method from its syntax line ("function Name(const A: T; B: T = 1): R").
    // Raises EfrxReportError when the line is no function or procedure header.
    TfrxScriptMethod& AddMethod(const QString& syntax, TfrxCallMethod call, const QString& category = QString(),
                                const QString& description = QString());
    // An enumeration: its value names become constants 0, 1, 2 … ("a, b, c").
    void AddEnum(const QString& typeName, const QString& names);
    void AddConst(const QString& name, const Variant& value);

    // The method that answers a name (case-insensitive; the latest added of
    // one name answers), or nullptr.
    const TfrxScriptMethod* FindMethod(const QString& name) const;
    const std::vector<std::unique_ptr<TfrxScriptMethod>>& Methods() const { return FMethods; }
    bool FindConst(const QString& name, Variant& value) const;
    // The value names of a registered enumeration (empty when unknown).
    QStringList EnumNames(const QString& typeName) const;
    // Calls a method by name with the given arguments, adding the defaults of
    // omitted ones. Raises EfrxReportError for an unknown name or too few arguments.
    Variant CallMethod(const QString& name, const VariantArray& args) const;
    // The same for a method already found (one of this script's).
    Variant CallMethod(const TfrxScriptMethod& method, const VariantArray& args) const;

    // Reads a syntax line; false when it is none.
    static bool ParseSyntax(const QString& syntax, QString& name, QList<TfrxMethodParam>& params,
                            const TfrxScript* constants = nullptr);

    // Script classes. Adding a name again gives the class already there.
    TfrxScriptClass& AddClass(const QString& name, const QString& ancestor);
    TfrxScriptClass* FindClass(const QString& name) const;
    // The class AClass names as its ancestor, or nullptr.
    const TfrxScriptClass* AncestorOf(const TfrxScriptClass& AClass) const;
    // A member of the class or of its ancestors (nearest first), or nullptr;
    // owner (when given) receives the class that declares it.
    const TfrxClassMember* FindMember(const QString& className, const QString& memberName,
                                      const TfrxScriptClass** owner = nullptr) const;
    const TfrxClassMember* FindDefaultProperty(const QString& className) const;
    // Whether the class is that class or descends from it.
    bool ClassInheritsFrom(const QString& className, const QString& ancestor) const;

    // Objects that scripts hold in variables. The script owns those made by
    // constructors until it ends; objects a member hands out (owned by
    // others) are lent with their life token, and a value whose object died
    // is no object any more. A value is a number the script gives out.
    Variant AddObject(std::unique_ptr<TObject> object, const QString& className);
    Variant LendObject(TObject* object, const std::shared_ptr<const void>& life, const QString& className);
    // Frees an object the script made (scripts' "Obj.Free"); false for any other.
    bool FreeObject(TObject* object);
    // The object and its class for a value, false when the value is none (or its object died).
    bool FindObject(const Variant& value, TObject*& object, QString& className) const;
    int ObjectCount() const { return int(FObjects.size()); }
    // The most objects a script makes before its constructors fail.
    static constexpr int MaxObjects = 100000;

private:
    // The classes the engine itself declares (made before the modules).
    void AddEngineClasses();
    struct ObjectEntry {
        TObject* Object = nullptr;
        std::unique_ptr<TObject> Owned;
        std::weak_ptr<const void> Life;
        QString ClassName;
    };
    TfrxReportEngine* FEngine = nullptr;
    std::vector<std::unique_ptr<TfrxScriptClass>> FClasses;
    QHash<QString, int> FClassIndex;      // upper-case name -> class
    std::vector<ObjectEntry> FObjects;    // by value - first value
    QHash<const TObject*, int> FLent;     // lent object -> its latest entry
    std::vector<std::unique_ptr<TfrxScriptMethod>> FMethods;
    // last: modules go before the objects and classes they may refer to
    std::vector<std::unique_ptr<TfrxScriptModule>> FModules;
    QHash<QString, int> FIndex;            // upper-case name -> latest method
    QHash<QString, Variant> FConsts;       // upper-case name -> value
    QHash<QString, QStringList> FEnums;    // upper-case type name -> value names
};

// ---------------------------------------------------------------- template

enum TfrxBandType { btReportTitle, btPageHeader, btHeader, btData, btFooter, btPageFooter, btReportSummary };

// A named part of a template that holds views (bands) or bands (pages).
class TfrxComponent {
public:
    virtual ~TfrxComponent();
    QString Name;
    int Tag = 0;                  // free for templates' scripts
    QString OnBeforePrint;        // statements run before it prints
    std::vector<std::unique_ptr<TfrxView>> Objects;   // views, in drawing order
    TfrxView* FindObject(const QString& name) const;
};

// Sets Visible of every view among the component's direct children.
void SetChildViewsVisible(TfrxComponent* component, bool visible);

// The most rows a data band without a data source prints.
inline constexpr int frxMaxRowCount = 10000;

class TfrxBand : public TfrxComponent {
public:
    TfrxBandType BandType = btData;
    double Height = 0;            // pixels
    bool Stretched = false;       // grows to its stretching memos
    bool StartNewPage = false;    // a data band: every row after the first begins a page
    bool PrintOnFirstPage = true; // a page header
    bool Visible = true;
    QString DataSetName;          // a data band's data source
    int RowCount = 0;             // a data band without a data source prints this many rows
    std::unique_ptr<TfrxBand> Header, Footer;       // of a data band
    std::vector<std::unique_ptr<TfrxBand>> Details; // data bands run for each row
};

class TfrxPage : public TfrxComponent {
public:
    double PaperWidth = 210, PaperHeight = 297;   // millimetres
    double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;
    TColor Color = clNone;
    std::unique_ptr<TfrxBand> ReportTitle, PageHeader, PageFooter, ReportSummary;
    std::vector<std::unique_ptr<TfrxBand>> DataBands;
};

struct TfrxTemplateVariable {
    QString Name;
    QString Expression;
};

// The stored form of a non-visual component: an element with its
// attributes in order and its child elements.
struct TfrxStoreNode {
    QString Name;
    QList<QPair<QString, QString>> Attributes;
    std::vector<TfrxStoreNode> Children;

    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name, const QString& def = QString()) const;
    void SetAttribute(const QString& name, const QString& value);
    TfrxStoreNode& AddChild(const QString& name);
    // The first child of that name, or nullptr.
    const TfrxStoreNode* Child(const QString& name) const;
};

class TfrxReportTemplate;

// A non-visual (dialog) component of a template: kept, saved and loaded with
// it, reached by scripts by its name. Only registered classes are made from
// a template (frxRegisterComponentClass). The template owns its components.
class TfrxDialogComponent : public TPersistent {
    HB_CLASS(TfrxDialogComponent, TPersistent)
public:
    TfrxDialogComponent() = default;
    ~TfrxDialogComponent() override;
    QString Name;
    // The class name as templates and scripts spell it.
    virtual QString ComponentClassName() const { return QStringLiteral("TfrxDialogComponent"); }
    // The stored form: attributes and children of the component's element
    // (Name and class are the template's); ReadData raises EfrxReportError
    // for what it cannot read.
    virtual void WriteData(TfrxStoreNode& node) const;
    virtual void ReadData(const TfrxStoreNode& node);
    // After the whole template was read: names of views become views.
    virtual void Loaded(TfrxReportTemplate& report);
    // A view of the template is about to go: every reference to it is dropped.
    virtual void ViewRemoved(TfrxView* view);
    // Another component of the template is about to go.
    virtual void ComponentRemoved(TfrxDialogComponent* component);
    // Scripts hold the component while this lives.
    const std::shared_ptr<const void>& Life() const { return FLife; }

private:
    std::shared_ptr<const void> FLife = std::make_shared<int>(0);
};

using TfrxComponentFactory = std::function<std::unique_ptr<TfrxDialogComponent>()>;
void frxRegisterComponentClass(const QString& className, TfrxComponentFactory factory);
void frxUnregisterComponentClass(const QString& className);
bool frxIsComponentClass(const QString& className);

class TfrxReportTemplate {
public:
    QString Name;
    bool DoublePass = false;
    QString OnStartReport;        // statements run once before the report is built
    QList<TfrxTemplateVariable> Variables;
    // before the pages: the components refer to views and go first
    std::vector<std::unique_ptr<TfrxDialogComponent>> Components;
    std::vector<std::unique_ptr<TfrxPage>> Pages;

    // The non-visual component of that name, or nullptr.
    TfrxDialogComponent* FindComponent(const QString& name) const;
    // Tells the components, then removes the view from its band and frees it;
    // false when the template holds no such view.
    bool DeleteView(TfrxView* view);
    // Tells the other components, then frees the component; false when the
    // template holds no such component.
    bool DeleteComponent(TfrxDialogComponent* component);

    void Clear();
    // Reads a template; raises EfrxReportError with the reason (and keeps
    // nothing of the bad input).
    void LoadFromString(const QByteArray& xml);
    QByteArray SaveToString() const;
    // A copy of its own: the pages, bands and views cloned. A template with
    // non-visual components (which point at its views) is not copied: false.
    bool CopyTo(TfrxReportTemplate& to) const;
    // Calls f with the name of every page, band, view and non-visual component.
    void ForEachComponentName(const std::function<void(const QString&)>& f) const;
    // Every view and band of that name, or nullptr.
    TfrxView* FindView(const QString& name) const;
    TfrxBand* FindBand(const QString& name) const;
    TfrxPage* FindPage(const QString& name) const;
};

// ---------------------------------------------------------------- view classes

// A published property of a view class as templates store it.
struct TfrxViewProperty {
    QString Name;
    std::function<QString(const TfrxView&)> Get;
    std::function<void(TfrxView&, const QString&)> Set;   // raises EfrxReportError on a bad value
    // Whether the value is written; null: when it differs from a new view's.
    std::function<bool(const TfrxView&)> Stored;
};

// A view class that templates can name; only registered classes can be made
// from a template. Properties of the parent class are inherited.
struct TfrxViewClass {
    QString ClassName;
    QString ParentName;
    std::function<std::unique_ptr<TfrxView>()> Create;
    std::vector<TfrxViewProperty> Properties;
};

void frxRegisterViewClass(TfrxViewClass cls);
void frxUnregisterViewClass(const QString& className);
const TfrxViewClass* frxFindViewClass(const QString& className);
// The standard views (memo, shape, line, picture, check box); idempotent.
void frxRegisterStandardViews();
// Sets or reads a property of a view through its class's properties
// (inherited ones included). SetViewProperty raises for an unknown property.
void frxSetViewProperty(TfrxView& view, const QString& name, const QString& value);
QString frxGetViewProperty(const TfrxView& view, const QString& name);

// Texts of values as templates write them.
QString frxColorToString(TColor c);
TColor frxStringToColor(const QString& s);
QString frxFloatToString(double v);
double frxStringToFloat(const QString& s);
bool frxStringToBool(const QString& s);

// ---------------------------------------------------------------- engine

class TfrxExpressionSource;
struct TfrxTextPlan;

class TfrxReportEngine {
public:
    TfrxReportEngine();
    ~TfrxReportEngine();
    TfrxReportEngine(const TfrxReportEngine&) = delete;
    TfrxReportEngine& operator=(const TfrxReportEngine&) = delete;

    // The template.
    TfrxReportTemplate& Template()
    {
        FComponentNames.reset();   // the caller may change the template's names
        return FTemplate;
    }
    void LoadFromFile(const QString& fileName);
    void LoadFromString(const QByteArray& xml);
    // Writes the template through a temporary file renamed into place.
    void SaveToFile(const QString& fileName) const;
    QString FileName() const { return FFileName; }

    // Data sources (not owned), found by their user names without regard to case.
    void AddDataSet(TfrxDataSet* dataSet);
    void RemoveDataSet(TfrxDataSet* dataSet);
    void ClearDataSets() { FDataSets.clear(); }
    TfrxDataSet* FindDataSet(const QString& userName) const;
    const QList<TfrxDataSet*>& DataSets() const { return FDataSets; }

    // Report variables set by code.
    void SetVariable(const QString& name, const Variant& value);
    void ClearVariables() { FVariables.clear(); }

    // The script of this report, with the module classes' functions.
    TfrxScript& Script() { return *FScript; }
    // A user function: calls reach OnUserFunction with the name in capitals.
    void AddFunction(const QString& syntax, const QString& category = QString(), const QString& description = QString());

    // Events.
    std::function<void()> OnBeginDoc;
    // A variable the engine cannot resolve: value starts Null; what the handler leaves is used.
    std::function<void(const QString& name, Variant& value)> OnGetValue;
    std::function<Variant(const QString& methodName, const VariantArray& params)> OnUserFunction;

    // Options.
    bool DoublePass() const { return FDoublePassSet ? FDoublePass : FTemplate.DoublePass; }
    void SetDoublePass(bool value) { FDoublePass = value; FDoublePassSet = true; }
    bool ThreadSafe = false;

    // Builds the prepared pages; clearLastReport = false appends to the pages
    // already prepared. Page and TotalPages count the pages of this
    // preparation, Page# and TotalPages# all prepared pages.
    void PrepareReport(bool clearLastReport = true);
    TfrxReport& PreparedPages() { return FPrepared; }

    // Evaluates an expression as templates do (tests, scripts).
    Variant Calc(const QString& expression);
    // A text with "[expression]" segments filled in.
    QString ExpandText(const QString& text);

    // Values while preparing.
    int Page() const { return FPage; }
    int TotalPages() const { return FTotalPages; }

    // The copy being built and the number of copies, as templates read them
    // ("Copy", "Copies"); a program printing several copies builds each with
    // its own number.
    int Copy = 1;
    int Copies = 1;

    // Runs statements of a template's script (docs/formats/report-template.md):
    // procedure calls, assignments to variables and to properties of pages,
    // bands and views, and if ... then ... else ... end. Raises
    // EfrxReportError for a statement it cannot read or run.
    void RunStatements(const QString& code);
    // A property of a page, band or view by its path ("Page1.LeftMargin",
    // "Memo1.Font.Color"); false when the first part names no component.
    bool GetComponentProperty(const QString& path, Variant& value) const;
    // Sets it; raises EfrxReportError for an unknown component or property.
    void SetComponentProperty(const QString& path, const Variant& value);
    // Whether a name is that of a page, band, view or non-visual component of the template.
    bool IsComponentName(const QString& name) const;

    // Members of script classes by path: "Obj.Member", "Class.Create",
    // "Mapper1.Columns.Add", whose first part is a variable holding an
    // object, a component of the template (views, bands, pages, non-visual
    // components), "Report" or a class. Parts between the first and the last
    // are properties or methods without arguments that give objects.
    // Whether the path's first part names such an instance and its second a
    // member of that instance's class.
    bool IsScriptPath(const QString& path) const;
    // Reads (hasArgs false: a property, or a method called without
    // arguments) or calls the member; raises EfrxReportError otherwise.
    Variant CallScriptPath(const QString& path, const VariantArray& args, bool hasArgs);
    // Sets the property the path names; false when the path is no script path.
    bool SetScriptPath(const QString& path, const Variant& value);
    // "Obj[index]" of the default property of the object a name stands for.
    Variant GetScriptIndexed(const QString& name, const Variant& index);
    void SetScriptIndexed(const QString& name, const Variant& index, const Variant& value);
    // The script class of a component ("TfrxMasterData", "THbFrxMemoView"), empty when there is none.
    QString ComponentClassName(const QString& name) const;
    // The component a script value stands for (a name), or nullptr.
    TfrxComponent* FindScriptComponent(const Variant& value) const;
    TfrxView* FindScriptView(const Variant& value) const;
    // Whether the report's variable list holds the name.
    bool VariableExists(const QString& name) const;
    TfrxOutlineCursor& Outline() { return FOutline; }

private:
    friend class TfrxExpressionSource;
    struct PassState;
    bool ResolveInstance(const QString& name, TfrxScriptInstance& instance, QString& className) const;
    // Walks all parts but the last; false when the first is no instance.
    bool ResolvePathOwner(const QString& path, TfrxScriptInstance& instance, QString& className, QString& member);
    void RunPass(TfrxReport& target, bool finalPass, int firstPageIndex);
    void RunPage(TfrxPage& page);
    void RunDataBand(TfrxBand& band);
    void RunCountedBand(TfrxBand& band);
    void ShowBand(TfrxBand* band);
    enum { kOtherView, kPictureView, kMemoView };
    int ViewKind(const TfrxView& view);
    std::vector<std::pair<const std::type_info*, int>> FViewKinds;   // a class -> its kind
    // What a band's views need for every row, worked out once per
    // preparation: each view's kind and its texts taken apart. An entry
    // counts only while the band still holds that view of that class with
    // that text (scripts may change them); the pointers are not owned.
    struct TextSlot;
    struct ViewPlan;
    struct BandPlan;
    BandPlan& PlanOfBand(const TfrxBand& band);
    ViewPlan& PlanOfView(BandPlan& plan, size_t index, const TfrxView& view);
    std::shared_ptr<const TfrxTextPlan> PlanOfText(TextSlot& slot, const QString& text);
    std::vector<std::unique_ptr<BandPlan>> FBandPlans;
    // Texts of a template's views, with their plans (held by the band's plan).
    QString ExpandPlan(const QString& text, const TfrxTextPlan& plan);
    // The views of the bands being shown, one list per nesting level (a
    // page break inside a band shows the footer and the header): kept for
    // their room, so that rows make no lists of their own.
    std::vector<std::vector<std::unique_ptr<TfrxView>>> FBandViews;
    int FBandDepth = 0;
    // The pages a new preparation replaced (and those of its counting pass),
    // whose views are taken again in their order as copies of a template's
    // views of their class: a copy made in place needs no memory of its
    // own, and one preparation over the same template and rows makes its
    // copies in the order of the last. The engine owns them until their
    // views are taken, and frees what is left when the preparation is done.
    struct SparePages {
        std::vector<std::unique_ptr<TfrxReportPage>> pages;
        size_t page = 0, index = 0;   // the next view to look at
    };
    SparePages FSpares;
    void KeepSpareViews(TfrxReport& report);
    std::unique_ptr<TfrxView> CopyOfView(const TfrxView& proto);
    // A report of two passes whose first pass could only count pages (no
    // statements, no text that acts, page totals only as names of their
    // own outside stretching bands) is built in one pass: texts with the
    // totals are finished once the pages are counted.
    bool CanFinishTotalsLater();
    struct PendingText;
    bool FTotalsLater = false;
    std::vector<PendingText> FPendingTexts;   // the memos are the prepared pages' (not owned)
    void KeepPendingText(TfrxMemoView& memo, std::shared_ptr<const TfrxTextPlan> plan);
    void FinishPendingTexts();
    void RunEvent(const QString& code);
    void StartPage();
    void EndPage();
    double FooterTop() const;
    Variant SystemVariable(int which) const;

    TfrxReportTemplate FTemplate;
    QString FFileName;
    QList<TfrxDataSet*> FDataSets;
    QHash<QString, Variant> FVariables;   // upper-case name -> value
    std::unique_ptr<TfrxScript> FScript;
    IPtr<TfrxExpressionSource> FSource;
    TfrxReport FPrepared;
    TfrxOutlineCursor FOutline;
    bool FDoublePass = false, FDoublePassSet = false;

    // preparing
    TfrxReport* FTarget = nullptr;
    TfrxPage* FCurTemplatePage = nullptr;
    TfrxReportPage* FCurPage = nullptr;
    double FCurY = 0;
    int FPage = 0, FTotalPages = 0, FFirstPageIndex = 0, FTotalAll = 0;
    int FLine = 0, FLineAll = 0;
    bool FInPageBand = false;
    bool FLayoutPass = false;   // the first of two passes: only the pages' count is kept
    struct ScriptCache;
    std::shared_ptr<ScriptCache> FScriptCache;   // parsed statements by their text (made on first use)
    // The template's page, band, view and component names in ASCII lower
    // case, for IsComponentName (every assignment of a script asks it). Made
    // on first use; dropped by a load, a preparation's start, Template() and
    // a script's write of a name. Holds nothing usable (Usable false) when a
    // name has a character beyond ASCII: then the names are walked as before.
    struct ComponentNames {
        QSet<QString> Names;
        bool Usable = true;
    };
    mutable std::unique_ptr<ComponentNames> FComponentNames;
    const ComponentNames& TemplateNames() const;
};
