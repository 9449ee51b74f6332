/*
 * Gives a test a small database, a query whose text can be rebuilt, and a client that logs what it
 * is asked. StationsDb registers the types, then creates and fills a new SQLite file for every
 * test, and Point ties a query to that connection. TMacroQuery keeps its template apart from the
 * SQL it runs and derives the SQL again when a macro changes on a closed query and at each open.
 * TTestNotepadClient answers from public fields, so a test fills them before the options call it
 * and reads Calls afterwards.
 */
#pragma once
// What the notepad tests share: the registrations, a SQLite table of
// stations, a query offering SQL macros ("&name" in its text) and its
// parameters, and a stand-in for the notepad's client sides.

#include "framework/ui/UiTestSupport.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadFilter.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include "platform/db/SqlQuery.h"
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// gtest finds PrintTo by argument-dependent lookup, so both overloads stand in the global
// namespace beside the Qt types. Failed comparisons then show the text itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

inline void EnsureNotepadTypes()
{
    // The static makes the registrations run once per program, however many fixtures and tests
    // call this. The application is set up before any type is registered.
    static const bool once = [] {
        EnsureApp();
        RegisterHbDbGridEhDecoratorsTypes();
        RegisterHbDBGridEHTypes();
        RegisterHbNotepadDataTypes();
        RegisterHbNotepadTypes();
        RegisterHbNotepadFilterTypes();
        return true;
    }();
    (void)once;
}

// A query whose text holds macros written "&name"; they are put in at open.
// It offers its parameters as IHbDataSetParameterizable.
class TMacroQuery : public TSqlQuery, public virtual IHbDataSetMacros, public virtual IHbDataSetParameterizable {
    HB_CLASS(TMacroQuery, TSqlQuery)
public:
    explicit TMacroQuery(TComponent* owner = nullptr) : TSqlQuery(owner) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    // The query is not reference counted: its owner or its scope decides how long it lives. An
    // interface pointer to a query on the stack therefore never deletes it, but must not be used
    // after it either.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // The text with its macros; macros named in it start empty.
    void SetTemplate(const QString& text, const QStringList& macroNames)
    {
        // Macros of an earlier template are dropped. The text is set with all macros empty, so the
        // query has valid SQL and its parameters before any macro gets a value.
        FTemplate = text;
        FMacros.clear();
        for (const QString& n : macroNames)
            FMacros.insert(n, QString());
        SetSQL(Expanded());
    }
    bool FindMacro(const QString& name, QString& value) override
    {
        auto it = FMacros.constFind(name);
        // A known macro with an empty value still counts as found; for an unknown name value stays
        // untouched.
        if (it == FMacros.constEnd())
            return false;
        value = it.value();
        return true;
    }
    // The text is rebuilt at once, so that parameters of a macro exist.
    void SetMacro(const QString& name, const QString& value) override
    {
        // A name not given to SetTemplate is added here. While the query is open its text is left
        // alone, and the new value takes effect at the next open. Without a template the SQL set
        // directly is kept.
        FMacros[name] = value;
        if (!FTemplate.isEmpty() && !Active())
            SetSQL(Expanded());
    }
    QString Macro(const QString& name) const { return FMacros.value(name); }
    // Counts attempts: it goes up before the inherited open, so an open that fails is counted too.
    int Opens = 0;

    // Parameters: the query's own, by name.
    int Count() override { return Params().Count(); }
    TDataSet* DataSet() override { return this; }
    // Parameters can be reached only through ParamByName. Looking one up here finds nothing, and
    // access by index gives null.
    bool FindParam(const QString&, IPtr<IHbDataSetParam>&) override { return false; }
    IPtr<IHbDataSetParam> Param(int) override { return nullptr; }
    IPtr<IHbDataSetParam> ParamByName(const QString& name) override;

protected:
    void InternalOpen() override
    {
        ++Opens;
        // The text has to be complete before the inherited open runs it.
        if (!FTemplate.isEmpty())
            SetSQL(Expanded());
        TSqlQuery::InternalOpen();
    }

private:
    QString Expanded() const
    {
        // Plain text replacement, working on a copy so that the template keeps its names for the
        // next round. With where_local empty, "from stacje &where_local order by id" becomes "from
        // stacje  order by id".
        QString s = FTemplate;
        for (auto it = FMacros.constBegin(); it != FMacros.constEnd(); ++it)
            s.replace(QLatin1Char('&') + it.key(), it.value());
        return s;
    }
    QString FTemplate;
    QMap<QString, QString> FMacros;
};

// Records what the options ask of the notepad.
class TTestNotepadClient : public TInterfacedObject,
                           public virtual IHbNotepadDataSetSupportClient,
                           public virtual IHbNotepadSQLSupportClient {
    HB_CLASS(TTestNotepadClient, TInterfacedObject)
public:
    // The two client interfaces and TInterfacedObject each bring these three methods. Forwarding
    // them gives the object a single reference count, so it is created with new and held through
    // an IPtr.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void ReadParams(const IPtr<IHbDataSetParameterizable>& params) override
    {
        // The two ReadParams overloads log different texts, so a test can tell which way the
        // options went.
        Calls << "ReadParams(intf)";
        // The callback is optional; calling an empty std::function would throw.
        if (OnReadParams)
            OnReadParams(params);
    }
    void SetDefaultValues(TDataSet* ds) override
    {
        Calls << "SetDefaultValues";
        // Data sets without a KRAJ field are accepted and left as they are.
        if (ds->FindField("KRAJ"))
            ds->FieldByName("KRAJ")->SetAsString("PL");
    }
    void SetFieldProperties(TDataSet* ds) override
    {
        Calls << "SetFieldProperties";
        ApplyFieldProperties(ds);
    }
    // Runs both on request and after each open. Names in KeyFields match without regard to case,
    // names in RequiredFields that the data set lacks are skipped, and fields not listed keep
    // their settings.
    void ApplyFieldProperties(TDataSet* ds)
    {
        for (TField* f : ds->FieldList())
            if (KeyFields.contains(f->FieldName(), Qt::CaseInsensitive))
                f->SetProviderFlags({pfInUpdate, pfInWhere, pfInKey});
        for (const QString& r : RequiredFields)
            if (TField* f = ds->FindField(r))
                f->SetRequired(true);
    }
    THbNotepadStatesInit GetInitState() override { return InitState; }
    void DataSetAfterClose(TDataSet*) override { Calls << "AfterClose"; }
    void DataSetAfterOpen(TDataSet* ds) override
    {
        Calls << "AfterOpen";
        ApplyFieldProperties(ds);
    }
    void DataSetBeforeClose(TDataSet*) override { Calls << "BeforeClose"; }
    void DataSetBeforeOpen(TDataSet*) override { Calls << "BeforeOpen"; }
    QString IdFieldName() override { return IdField; }
    // Empty answers: this client adds no columns and no order to the SQL.
    QString FieldNames(const QString&, const QString&, HbNotepad::TFieldKinds) override { return QString(); }
    QString OrderBy() override { return QString(); }
    void ReadParams(TDataSet* ds) override
    {
        Calls << "ReadParams(ds)";
        if (OnReadDataSetParams)
            OnReadDataSetParams(ds);
    }

    QStringList Calls;
    QStringList KeyFields;
    QStringList RequiredFields;
    QString IdField;
    THbNotepadStatesInit InitState = sBrowse;
    std::function<void(const IPtr<IHbDataSetParameterizable>&)> OnReadParams;
    std::function<void(TDataSet*)> OnReadDataSetParams;
};

// A SQLite file with a table of stations (ids 1..4, ordered by id).
struct StationsDb : ::testing::Test {
    // Declared before the connection, so it is destroyed after it, and the folder is not removed
    // while the connection object still exists.
    QTemporaryDir dir;
    TSqlConnection conn;
    void SetUp() override
    {
        EnsureNotepadTypes();
        conn.DriverName = "SQLite";
        conn.Database = dir.filePath("stacje.db");
        conn.Open();
        conn.ExecSQL("CREATE TABLE stacje (id INTEGER PRIMARY KEY, kod VARCHAR(10), nazwa VARCHAR(40), kraj VARCHAR(2))");
        const QList<QList<Variant>> rows = {{1, "KRK", "Kraków Główny", "PL"},
                                            {2, "WAW", "Warszawa Zachodnia", "PL"},
                                            {3, "BRN", "Brno", "CZ"},
                                            {4, "LDZ", "Łódź Kaliska", "PL"}};
        // The values of a row are bound in the order of the parameters in the statement: id, kod,
        // nazwa, kraj.
        for (const auto& r : rows)
            conn.ExecSQL("INSERT INTO stacje VALUES (:id, :kod, :nazwa, :kraj)", r);
    }
    // A query over the stations, written back to the table by id.
    void Point(TSqlQuery& q, const QString& sql = "select id, kod, nazwa, kraj from stacje order by id")
    {
        q.SetConnection(&conn);
        // For a TMacroQuery a later SetTemplate replaces this text, while the connection and the
        // update settings stay.
        q.SetSQL(sql);
        q.UpdateTableName = "stacje";
        q.KeyFieldNames = "ID";
    }
};
