#pragma once
// The report engine: report templates (docs/formats/report-template.md),
// named data sources, the band engine that turns a template and its data into
// prepared pages (PreparedReport.h), report variables, the unknown-variable
// and user-function callbacks, and the script whose functions come from
// function groups (modules) registered for every report.
//
// Ownership: the engine owns its template, its script and its prepared
// pages; it does not own the data sets added to it (their owner keeps them
// alive while the engine prepares). A band owns its views and its child bands.
//
// Expressions in templates are those of the data layer's expression engine
// (platform/db/ADExpression.h); they reach only the engine's data sets,
// variables and script functions, never files, processes or the network.

#include "platform/db/ADExpression.h"
#include "platform/report/PreparedReport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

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
    int MinArgs() const;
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

    // Reads a syntax line; false when it is none.
    static bool ParseSyntax(const QString& syntax, QString& name, QList<TfrxMethodParam>& params,
                            const TfrxScript* constants = nullptr);

private:
    TfrxReportEngine* FEngine = nullptr;
    std::vector<std::unique_ptr<TfrxScriptModule>> FModules;
    std::vector<std::unique_ptr<TfrxScriptMethod>> FMethods;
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

class TfrxReportTemplate {
public:
    QString Name;
    bool DoublePass = false;
    QString OnStartReport;        // statements run once before the report is built
    QList<TfrxTemplateVariable> Variables;
    std::vector<std::unique_ptr<TfrxPage>> Pages;

    void Clear();
    // Reads a template; raises EfrxReportError with the reason (and keeps
    // nothing of the bad input).
    void LoadFromString(const QByteArray& xml);
    QByteArray SaveToString() const;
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

class TfrxReportEngine {
public:
    TfrxReportEngine();
    ~TfrxReportEngine();
    TfrxReportEngine(const TfrxReportEngine&) = delete;
    TfrxReportEngine& operator=(const TfrxReportEngine&) = delete;

    // The template.
    TfrxReportTemplate& Template() { return FTemplate; }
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
    // Whether a name is that of a page, band or view of the template.
    bool IsComponentName(const QString& name) const;

private:
    friend class TfrxExpressionSource;
    struct PassState;
    void RunPass(TfrxReport& target, bool finalPass, int firstPageIndex);
    void RunPage(TfrxPage& page);
    void RunDataBand(TfrxBand& band);
    void RunCountedBand(TfrxBand& band);
    void ShowBand(TfrxBand* band);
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
    bool FDoublePass = false, FDoublePassSet = false;

    // preparing
    TfrxReport* FTarget = nullptr;
    TfrxPage* FCurTemplatePage = nullptr;
    TfrxReportPage* FCurPage = nullptr;
    double FCurY = 0;
    int FPage = 0, FTotalPages = 0, FFirstPageIndex = 0, FTotalAll = 0;
    int FLine = 0, FLineAll = 0;
    bool FInPageBand = false;
    struct ScriptCache;
    std::shared_ptr<ScriptCache> FScriptCache;   // parsed statements by their text (made on first use)
};
