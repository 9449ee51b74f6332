/*
 * Offers the note dictionaries as named data sets for pick-lists. Each view name is registered in
 * the container with a factory that joins the view's fields, its sort order and a row source
 * filtered for a given day. The data sets it makes are memory tables that start closed and fill
 * themselves from the dictionary store when they open. Each table also leaves a process with the
 * shared refresh group, if there is one, so that a dictionary update closes it and reopens it when
 * it is on screen. Registration reads no dictionary; the store is resolved when rows are first
 * needed.
 */
#include "enote/editor/HbELPPKPCargo.Db.DictionaryViews.h"

#include "enote/model/uELPTextUtils.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "enote/service/HbELPPKPCargo.Utils.h"
#include "framework/data/HbDBUtils.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "framework/uCommonIntf.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QtDebug>
#include <variant>

// ---------------------------------------------------------------- refresh

namespace {

// Reopens its data set after an update when the data set is on screen.
class THbELPDictionaryDataSetRefreshProcess : public THbDataSetInstanceReferenceBase,
                                              public virtual IHbAsceticProcess {
public:
    // An empty key field means that the current row is not sought again after a refresh.
    THbELPDictionaryDataSetRefreshProcess(TDataSet* dataSet, QString keyField,
                                          IPtr<IELPDictionariesDataRefreshProcess> group)
        : THbDataSetInstanceReferenceBase(dataSet), FKeyField(std::move(keyField)), FGroup(std::move(group))
    {
    }
    // The interface's methods go to the counted base, so references held through IHbAsceticProcess
    // and through the class share one count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Rows are loaded by the table's after-open handler, so closing and opening is what brings in
    // the new dictionary. A data set that is not on screen is just closed and loads fresh rows
    // when it is next opened.
    void Execute() override
    {
        TDataSet* ds = nullptr;
        if (!TryGetInstance(ds))
            return;
        // Has to be read before Close, which ends both the active state and the active links it
        // depends on.
        const bool shown = ds->Active() && Shown(ds);
        Variant key;
        // The key can be taken from a current record only, hence the test for an empty data set.
        const bool keep = shown && !FKeyField.isEmpty() && !ds->IsEmpty();
        if (keep)
            key = ds->FieldByName(FKeyField)->Value();
        // Controls are held off from before the close until after the locate, so they do not show
        // the empty table in between.
        ds->DisableControls();
        // Re-enables the controls on leaving the block, also when Open or Locate throws; the
        // disabling and enabling calls have to stay paired.
        struct Enable {
            TDataSet* d;
            ~Enable() { d->EnableControls(); }
        } enable{ds};
        ds->Close();
        if (shown) {
            ds->Open();
            // The result is not used: if the update removed the record, the cursor stays on the
            // first row, where the loading left it.
            if (keep)
                ds->Locate(FKeyField, key);
        }
    }

protected:
    void InstanceChanged() override
    {
        // the data set is gone: its process leaves the group (once)
        if (FGroup && !FInstance) {
            // Moving the reference out first makes a repeated call do nothing. The local copy also
            // keeps the group alive during Remove, and the temporary reference does the same for
            // this process, which the group may be the last to hold.
            IPtr<IELPDictionariesDataRefreshProcess> group = std::move(FGroup);
            group->Remove(IPtr<IHbAsceticProcess>(this));
        }
    }

private:
    // On screen means that some active link of one of the data set's sources belongs to a visual
    // control. A data set opened by code alone therefore does not count as shown.
    static bool Shown(TDataSet* ds)
    {
        for (TDataSource* source : ds->DataSources())
            for (TDataLink* link : source->DataLinks())
                if (link->Active() && link->IsVisualControl())
                    return true;
        return false;
    }
    QString FKeyField;
    // Process and group refer to each other while the data set lives; InstanceChanged breaks that
    // circle.
    IPtr<IELPDictionariesDataRefreshProcess> FGroup;
};

} // namespace

// The refresh process may be null; the tables are then made without any refresh.
THbELPDictionaryDataSetFactory::THbELPDictionaryDataSetFactory(QList<TELPViewField> fields, QString indexFieldNames,
                                                               TELPViewSource source,
                                                               IPtr<IELPDictionariesDataRefreshProcess> refreshProcess)
    : FFields(std::move(fields)), FIndexFieldNames(std::move(indexFieldNames)), FSource(std::move(source)),
      FRefreshProcess(std::move(refreshProcess))
{
}

// Returns a closed table that belongs to the given owner. Opening it runs the row source, and
// opening it again reads the dictionary anew.
TDataSet* THbELPDictionaryDataSetFactory::CreateDataSet(TComponent* owner)
{
    auto* table = new TMemTable(owner);
    try {
        // An integer field takes no size, so 0 is passed for it whatever the view's description
        // says.
        for (const auto& f : FFields)
            table->FieldDefs().Add(f.Name, f.DataType, f.DataType == ftInteger ? 0 : f.Size);
        table->SetIndexFieldNames(FIndexFieldNames);
        THbStandardDataSetControler* controler = DataSetStandardControler(table);
        // The handler holds its own copies of the fields and the source, not the factory, because
        // a table can outlive the factory that made it.
        controler->DataSetEventDelegateAddProc(
            [fields = FFields, source = FSource](TDataSet* ds) {
                // Done after opening, when the fields exist. A width of 0 leaves the field's
                // default, so the views give one just where it should differ from the size.
                for (const auto& f : fields)
                    if (f.DisplayWidth > 0)
                        ds->FieldByName(f.Name)->SetDisplayWidth(f.DisplayWidth);
                // Read before the controls are disabled and before a row is added, so a failing
                // source leaves the table empty.
                const QList<TELPViewRow> rows = source();
                ds->DisableControls();
                struct Enable {
                    TDataSet* d;
                    ~Enable() { d->EnableControls(); }
                } enable{ds};
                for (const auto& row : rows) {
                    ds->Append();
                    try {
                        // Values go to the fields by position, not by name. If the lengths differ,
                        // the shorter one decides: surplus values are dropped and surplus fields
                        // stay unset.
                        for (int i = 0; i < row.size() && i < fields.size(); ++i)
                            ds->Fields(i)->SetValue(row.at(i));
                        ds->Post();
                    } catch (...) {
                        // Drops the half-filled record so that the table is not left in insert
                        // state while the error travels on.
                        ds->Cancel();
                        throw;
                    }
                }
                // Appending leaves the cursor on the row added last; users start from the first
                // one in the view's order.
                ds->First();
            },
            sdeAfterOpen);
        // The group receives the sole lasting reference to the new process. The view's first field
        // serves as the key by which the process finds the current row again.
        if (FRefreshProcess)
            FRefreshProcess->Add(IPtr<IHbAsceticProcess>(new THbELPDictionaryDataSetRefreshProcess(
                table, FFields.isEmpty() ? QString() : FFields.first().Name, FRefreshProcess)));
    } catch (...) {
        // No caller has seen the table yet, so it is removed here; otherwise it would stay with
        // the owner half prepared.
        delete table;
        throw;
    }
    return table;
}

// ---------------------------------------------------------------- filters

namespace {

// Takes the place of an end date that cannot be read; see WithinOpenEnd.
const TDateTime OpenEnd = EncodeDate(3000, 1, 1);

template <class T>
using TPred = TELPItemPredicate<T>;

// A strict bound of an item that is empty or malformed leaves only that item
// out (and says so): the rest of the view still opens.
template <class T>
TPred<T> Tolerant(const QString& view, TPred<T> strict)
{
    // Conversion errors alone are swallowed. Anything else thrown by the condition still reaches
    // the code that opens the data set.
    return [view, strict = std::move(strict)](const T& item) {
        try {
            return strict(item);
        } catch (const EConvertError& e) {
            qWarning().noquote() << QStringLiteral("%1: pominięto pozycję słownika: %2").arg(view, e.Message());
            return false;
        }
    };
}

// Both ends belong to the period: with 1 January to 31 December, 31 December is still inside and 1
// January of the next year is not. If the period has not begun yet, the end date is not parsed at
// all.
bool Within(const QString& begin, const QString& end, TDateTime date)
{
    return ELPStrToDate(begin) <= date && ELPStrToDate(end) >= date;
}

// Just the end is lenient: when it cannot be read the item holds until the year 3000. A begin date
// that cannot be read still raises, which the Tolerant wrapper turns into leaving the item out.
bool WithinOpenEnd(const QString& begin, const QString& end, TDateTime date)
{
    return ELPStrToDate(begin) <= date && ELPStrToDateDef(end, OpenEnd) >= date;
}

using TGeneral = TELPDictionaryGeneralItem;

// The code is tested before the dates, so an item without one is left out quietly, without a
// warning about its dates. The CIM and SMGS conditions below work alike on their own codes.
TPred<TGeneral> GeneralItemPredicateCountry(TDateTime d)
{
    return [d](const TGeneral& i) { return !i.codeCountry.isEmpty() && Within(i.validityDateBegin, i.validityDateEnd, d); };
}
TPred<TGeneral> GeneralItemPredicateCIM(TDateTime d)
{
    return [d](const TGeneral& i) { return !i.codeCIM.isEmpty() && Within(i.validityDateBegin, i.validityDateEnd, d); };
}
TPred<TGeneral> GeneralItemPredicateSMGS(TDateTime d)
{
    return [d](const TGeneral& i) { return !i.codeSMGS.isEmpty() && Within(i.validityDateBegin, i.validityDateEnd, d); };
}
// Asks for a name instead of a code and accepts an open end, so items without a closing date stay
// in the lists that use it.
TPred<TGeneral> GeneralItemPredicateCountryByName(TDateTime d)
{
    return [d](const TGeneral& i) { return !i.name.isEmpty() && WithinOpenEnd(i.validityDateBegin, i.validityDateEnd, d); };
}

// ---------------------------------------------------------------- sources

IPtr<IELPDictionariesData> Store()
{
    // Resolved at each read and not kept, so views can be registered before the store is.
    return GlobalContainer().Resolve<IELPDictionariesData>();
}

QString U(const RawUTF8& text)
{
    return QString::fromUtf8(text);
}

// The dictionaries the carrier does not send are ours: written into the
// profile's store when absent, never over a file there.
void AuthoredDictionaryEnsure(const RawUTF8& id)
{
    // The included text supplies pairs of a dictionary id and the content of its file.
    static const std::pair<const char*, const char*> authored[] = {
#include "ELPAuthoredDictionaries.inc"
    };
    // Without the folder settings there is no place to write to, and the caller simply goes on to
    // read the store.
    IPtr<ICommonParametryPliki> folders = GlobalContainer().TryResolve<ICommonParametryPliki>();
    if (!folders)
        return;
    for (const auto& [name, text] : authored) {
        if (id != name)
            continue;
        const QString folder = QDir(folders->GetFolderProfilAplikacji()).filePath(QStringLiteral("ELP"));
        const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".json"));
        // A file already there wins, whatever its content, which keeps local changes.
        if (QFileInfo::exists(file))
            return;
        QDir().mkpath(folder);
        // The file appears under its name at the commit, not before. An interrupted plain write
        // would leave a broken file that the existence test above would then keep for good.
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(text);
            if (!out.commit())
                qWarning().noquote() << QStringLiteral("Nie zapisano słownika %1").arg(file);
        }
    }
}

// Sets the shape of a row: code and Polish name, then the German name for the CIM forms, with the
// CIM code as a fourth value in one of them, or the Russian name for SMGS. The field list of a
// view must match its form in number and order.
enum TForm { fmCountry, fmCIM, fmCIMWithCode, fmSMGS };

// The general items of a dictionary (by kind, or by id for the dictionaries
// without a kind) in one of the three forms.
TELPViewSource General(std::variant<TELPDictionaryGeneral, RawUTF8> dictionary, TForm form, TPred<TGeneral> pred)
{
    // Nothing is read yet; the returned function does the work each time a data set opens.
    return [dictionary, form, pred] {
        // Has to come before the read below, so that the store can find the file just written.
        if (std::holds_alternative<RawUTF8>(dictionary))
            AuthoredDictionaryEnsure(std::get<RawUTF8>(dictionary));
        const IPtr<IELPDictionariesData> store = Store();
        const QList<TGeneral> items = std::holds_alternative<TELPDictionaryGeneral>(dictionary)
                                          ? store->GeneralData(std::get<TELPDictionaryGeneral>(dictionary), pred)
                                          : store->GeneralDataByName(std::get<RawUTF8>(dictionary), pred);
        // Statement texts are passed through TStatementData::Prepare for the note kind; the other
        // dictionaries show their texts unchanged.
        const bool statements = std::holds_alternative<TELPDictionaryGeneral>(dictionary) &&
                                std::get<TELPDictionaryGeneral>(dictionary) == dgStatements;
        auto text = [statements](const RawUTF8& t, TStatementDataKind kind) {
            return U(statements ? TStatementData::Prepare(t, kind) : t);
        };
        QList<TELPViewRow> rows;
        rows.reserve(items.size());
        for (const auto& i : items) {
            // The forms differ in their code as well as in their texts: the country and SMGS forms
            // ask the item for its value code, while the CIM forms take the plain code.
            switch (form) {
            case fmCountry:
                rows.append({U(i.ValueCodeCountry()), text(i.name, sdkCountry)});
                break;
            case fmCIM:
                rows.append({U(i.code), text(i.name, sdkCountry), text(i.nameDe, sdkCIM)});
                break;
            case fmCIMWithCode:
                rows.append({U(i.code), text(i.name, sdkCountry), text(i.nameDe, sdkCIM), U(i.codeCIM)});
                break;
            case fmSMGS:
                rows.append({U(i.ValueCodeSMGS()), text(i.name, sdkCountry), text(i.nameRu, sdkSMGS)});
                break;
            }
        }
        return rows;
    };
}

// Joins a store read, a condition and a row builder into a source. The item type is named by the
// caller, since it cannot be deduced from the lambdas.
template <class T, class Read, class Row>
TELPViewSource Plain(Read read, TPred<T> pred, Row row)
{
    // The read lambda returns its list by value, so the rows remain valid after the temporary
    // store reference is gone.
    return [read, pred, row] {
        QList<TELPViewRow> rows;
        for (const T& item : read(Store().get(), pred))
            rows.append(row(item));
        return rows;
    };
}

QString Dec(int v)
{
    return QString::number(v);
}

} // namespace

// The id joins the outgoing administration, the digits of the code and the incoming
// administration: 51, "0457" and 54 give 51045754.
QList<TELPCIMBorderPointItem> DictionaryCIMBorderPointsData(const QList<TELPDictionaryBorderPointItem>& items)
{
    QList<TELPCIMBorderPointItem> result;
    result.reserve(items.size());
    for (const auto& i : items) {
        TELPCIMBorderPointItem p;
        QString digits;
        // Takes the characters 0 to 9 alone, so a letter or a space in the code does not spoil the
        // number.
        for (QChar c : i.code)
            if (c >= u'0' && c <= u'9')
                digits += c;
        bool ok = false;
        // A number that does not fit an int fails the conversion, and the point gets the id 0.
        // Such points stay in the list but share that id.
        const int id = (Dec(i.administrationOut) + digits + Dec(i.administrationIn)).toInt(&ok);
        p.Id = ok ? id : 0;
        // The names cross over here: codeIn receives the outgoing administration and codeOut the
        // incoming one. The view shows them as KodWe and KodWy.
        p.codeIn = Dec(i.administrationOut);
        p.codeOut = Dec(i.administrationIn);
        p.code = i.code;
        p.Name = i.name;
        result.append(p);
    }
    return result;
}

// Each source item describes one side of a crossing and knows just its own station. At first
// stationNumIn holds the crossing code, which serves to find the other side and is then replaced
// by that side's station.
QList<TELPSMGSBorderPointItem> DictionarySMGSBorderPointsData(const QList<TELPDictionarySMGSBorderPointItem>& items)
{
    QList<TELPSMGSBorderPointItem> result;
    result.reserve(items.size());
    for (const auto& i : items)
        result.append({QString(), Dec(i.administrationIn), i.borderPointCode, QString(), Dec(i.administrationOut),
                       i.stationCode, i.name});
    // the two sides of a crossing: keyed by the side's exit and crossing code
    QHash<QString, qsizetype> sides;
    // If two items share a key, the later one replaces the earlier one and becomes the partner.
    sides.reserve(result.size());
    for (qsizetype k = 0; k < result.size(); ++k)
        sides.insert(result[k].codeOut + result[k].stationNumIn, k);
    // the partner's exit station never changes here, so reading it after
    // earlier pairings is safe
    QList<TELPSMGSBorderPointItem> partners = result;
    // Take A with entry 22, exit 51, crossing "0777" and station "11111", and B with entry 51,
    // exit 22, the same crossing and station "22222". A looks up "220777", finds B, takes "22222"
    // as its entry station and gets the id "2222211111"; B gets "1111122222".
    for (auto& p : result) {
        if (!p.Id.isEmpty())
            continue;
        const auto it = sides.constFind(p.codeIn + p.stationNumIn);
        // Without a partner the crossing code stays in stationNumIn, so it also becomes the first
        // part of the id, and the entry name stays empty.
        if (it != sides.constEnd()) {
            p.stationNumIn = partners.at(*it).stationNumOut;
            p.stationNameIn = partners.at(*it).stationNameOut;
        }
        p.Id = p.stationNumIn + p.stationNumOut;
    }
    return result;
}

// ---------------------------------------------------------------- views

namespace {

// A narrow string field, used for codes and flags; the sidings' names are stored this way too. The
// size limits the content, while a width other than 0 sets the display alone.
TELPViewField Text(const char* name, int size, int width = 0)
{
    return {QString::fromLatin1(name), ftString, size, width};
}
// A wide string field, which can hold Polish, German and Russian letters alike.
TELPViewField Wide(const char* name, int size, int width = 0)
{
    return {QString::fromLatin1(name), ftWideString, size, width};
}
TELPViewField Int(const char* name)
{
    return {QString::fromLatin1(name), ftInteger, 0, 0};
}

// Describes one view for one day. The index takes field names separated by semicolons, as in
// "KodWe;Nazwa", and they must be among the view's fields.
struct TView {
    QList<TELPViewField> fields;
    QString index;
    TELPViewSource source;
};

using TViewMaker = std::function<TView(TDateTime today)>;

// A fixed table, independent of the store and of the date. The marking macro leaves the texts
// unchanged, so they appear in Polish as written; they are read as UTF-8 because of the Polish
// letters.
QList<TELPViewRow> Incoterms()
{
    static const char* const table[][2] = {
        {"EXW", QT_TRANSLATE_NOOP("ELP", "odbiór towaru u nadawcy")},
        {"FCA", QT_TRANSLATE_NOOP("ELP", "nadawca dostarcza towar na stacji nadania odbiorcy lub jego przewoźnikowi + odprawa celna eksportowa")},
        {"CPT", QT_TRANSLATE_NOOP("ELP", "nadawca dostarcza towar do miejsca przeznaczenia + odprawa celna")},
        {"CIP", QT_TRANSLATE_NOOP("ELP", "nadawca dostarcza towar do miejsca przeznaczenia + odprawa celna + ubezpieczenie")},
        {"DAF", QT_TRANSLATE_NOOP("ELP", "nadawca dostarcza towar do granicy lub innego umówionego miejsca")},
        {"DDU", QT_TRANSLATE_NOOP("ELP", "nadawca dostarcza towar do miejsca przeznaczenia + za odprawę celną jest odpowiedzialny odbiorca")},
        {"DDP", QT_TRANSLATE_NOOP("ELP", "nadawca dostarcza towar do miejsca przeznaczenia + odprawa celna importowa + podatki")},
        {"DAP", QT_TRANSLATE_NOOP("ELP", "nadawca dostarcza towar do miejsca przeznaczenia")},
    };
    QList<TELPViewRow> rows;
    for (const auto& r : table)
        rows.append({QString::fromLatin1(r[0]), QString::fromUtf8(r[1])});
    return rows;
}

// Turns the name of a store method into a function that Plain can call with the store and a
// condition. Its deduced return type is a value, on which the loop in Plain relies.
#define ELP_READ(OP) [](IELPDictionariesData* s, const auto& p) { return s->OP(p); }

const QList<std::pair<QString, TViewMaker>>& Views()
{
    using G = TELPDictionaryGeneralItem;
    // Built once, at the first call, and kept for the life of the program. A maker is run for a
    // given day and just describes the view, so building this list touches no dictionary. In each
    // entry the fields and the row values must agree in order.
    static const QList<std::pair<QString, TViewMaker>> views = {
        {"DSF_ELP_COUNTRY_STATEMENTS",
         [](TDateTime d) {
             return TView{{Text("Kod", 3), Wide("Nazwa", 300)}, "Kod",
                          General(dgStatements, fmCountry, Tolerant("DSF_ELP_COUNTRY_STATEMENTS", GeneralItemPredicateCountry(d)))};
         }},
        {"DSF_ELP_COUNTRY_PACKAGES",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 180)}, "",
                          General(dgPackages, fmCountry, Tolerant("DSF_ELP_COUNTRY_PACKAGES", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_COUNTRY_ATTACHMENTS",
         [](TDateTime d) {
             return TView{{Text("Kod", 3), Wide("Nazwa", 60)}, "",
                          General(dgAttachments, fmCountry, Tolerant("DSF_ELP_COUNTRY_ATTACHMENTS", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_COUNTRY_SIDING_CODES",
         [](TDateTime d) {
             // The end date is strict here: a siding whose end cannot be read is left out with a
             // warning, unlike items of the open-ended views.
             TPred<TELPDictionarySidingItem> pred = [d](const TELPDictionarySidingItem& i) { return Within(i.dateFrom, i.dateTo, d); };
             return TView{{Text("administrationCode", 2), Text("stationCode", 6), Text("code", 6), Text("name", 70)}, "name",
                          Plain<TELPDictionarySidingItem>(ELP_READ(SidingsData), Tolerant("DSF_ELP_COUNTRY_SIDING_CODES", pred),
                                                          [](const TELPDictionarySidingItem& i) {
                                                              return TELPViewRow{Dec(i.administrationCode), i.stationCode, i.code, i.name};
                                                          })};
         }},
        {"DSF_ELP_COUNTRY_TECHNICAL_PROTECTION",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 40)}, "Kod",
                          General(dgTechnicalProtections, fmCountry, Tolerant("DSF_ELP_COUNTRY_TECHNICAL_PROTECTION", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_COUNTRY_COMMODITY_RID",
         [](TDateTime d) {
             TPred<TELPDictionaryRIDCommodityItem> pred = [d](const TELPDictionaryRIDCommodityItem& i) {
                 return !i.nhmName.isEmpty() && WithinOpenEnd(i.validityDateBegin, i.validityDateEnd, d);
             };
             // The field Id holds the item's rid and the field Kod its ridId, which is easy to
             // swap when editing.
             return TView{{Text("Id", 4), Text("Kod", 4), Wide("Nazwa", 200)}, "Nazwa",
                          Plain<TELPDictionaryRIDCommodityItem>(ELP_READ(RIDCommodityData), Tolerant("DSF_ELP_COUNTRY_COMMODITY_RID", pred),
                                                                [](const TELPDictionaryRIDCommodityItem& i) {
                                                                    return TELPViewRow{i.rid, i.ridId, i.nhmName};
                                                                })};
         }},
        {"DSF_ELP_COUNTRY_UTI_KINDS",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 30)}, "Kod",
                          General(dgUTIKinds, fmCountry, Tolerant("DSF_ELP_COUNTRY_UTI_KINDS", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_COUNTRY_UTI_LENGTH_CODES",
         [](TDateTime d) {
             // Uses the item type's own date condition directly, without the Tolerant wrapper.
             return TView{{Text("Kod", 2), Wide("Nazwa", 70), Text("RodzajKodUTI", 10)}, "Kod",
                          Plain<TELPDictionaryUTILengthCodeItem>(ELP_READ(UTILengthCodesData),
                                                                 TELPDictionaryUTILengthCodeItem::PredicateForDate(d),
                                                                 [](const TELPDictionaryUTILengthCodeItem& i) {
                                                                     return TELPViewRow{i.code, i.name, i.kindUTIcode};
                                                                 })};
         }},
        {"DSF_ELP_COUNTRIES",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 100), Wide("Symbol", 4)}, "Kod", [d] {
                              QList<TELPViewRow> rows;
                              for (const auto& c : CountriesFromDictionary(Store(), G::PredicateForDate(d), false))
                                  rows.append({c.code, c.name, c.symbol});
                              return rows;
                          }};
         }},
        {"DSF_ELP_COUNTRIES_LETTERS",
         [](TDateTime d) {
             // Reads the same dictionary as the view above, but Kod holds the letter symbol
             // instead of the code.
             return TView{{Text("Kod", 4), Wide("Nazwa", 100)}, "Kod", [d] {
                              QList<TELPViewRow> rows;
                              for (const auto& c : CountriesFromDictionary(Store(), G::PredicateForDate(d), true))
                                  rows.append({c.symbol, c.name});
                              return rows;
                          }};
         }},
        {"DSF_ELP_CURRENCIES",
         [](TDateTime d) {
             // Named by id and not by kind, so a dictionary text of our own for that id is put in
             // place before the read.
             return TView{{Text("Kod", 3), Wide("Nazwa", 40), Wide("NazwaObcy", 40)}, "",
                          General(RawUTF8("202"), fmCIM, G::PredicateForDate(d))};
         }},
        {"DSF_ELP_CIM_STATEMENTS",
         [](TDateTime d) {
             // The one view whose rows carry a fourth value, the CIM code, for which fmCIMWithCode
             // exists.
             return TView{{Text("Kod", 3), Wide("Nazwa", 300), Wide("NazwaObcy", 300), Text("KodCIM", 2)}, "Kod",
                          General(dgStatements, fmCIMWithCode, Tolerant("DSF_ELP_CIM_STATEMENTS", GeneralItemPredicateCIM(d)))};
         }},
        {"DSF_ELP_CIM_COMMODITY_RID",
         [](TDateTime d) {
             TPred<TELPDictionaryRIDCommodityItem> pred = [d](const TELPDictionaryRIDCommodityItem& i) {
                 return !i.nhmName.isEmpty() && WithinOpenEnd(i.validityDateBegin, i.validityDateEnd, d);
             };
             return TView{{Text("Id", 4), Text("Kod", 4), Wide("Nazwa", 200), Wide("NazwaObcy", 200)}, "Nazwa",
                          Plain<TELPDictionaryRIDCommodityItem>(ELP_READ(RIDCommodityData), Tolerant("DSF_ELP_CIM_COMMODITY_RID", pred),
                                                                [](const TELPDictionaryRIDCommodityItem& i) {
                                                                    return TELPViewRow{i.rid, i.ridId, i.nhmName, i.nhmNameDe};
                                                                })};
         }},
        {"DSF_ELP_CIM_PACKAGES",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 180), Wide("NazwaObcy", 180)}, "",
                          General(dgPackages, fmCIM, Tolerant("DSF_ELP_CIM_PACKAGES", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_CIM_ATTACHMENTS",
         [](TDateTime d) {
             return TView{{Text("Kod", 3), Wide("Nazwa", 60), Wide("NazwaObcy", 60)}, "",
                          General(dgAttachments, fmCIM, Tolerant("DSF_ELP_CIM_ATTACHMENTS", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_CIM_ADDITIONAL_CHARGES",
         [](TDateTime d) {
             // The period starts at the issue date, as these items are tested by issueDate and
             // dateTo.
             TPred<TELPDictionaryAdditionalChargeItem> pred = [d](const TELPDictionaryAdditionalChargeItem& i) {
                 return WithinOpenEnd(i.issueDate, i.dateTo, d);
             };
             return TView{{Text("Kod", 2), Wide("Nazwa", 200), Text("CUV", 1)}, "Kod",
                          Plain<TELPDictionaryAdditionalChargeItem>(ELP_READ(AdditionalChargesData),
                                                                    Tolerant("DSF_ELP_CIM_ADDITIONAL_CHARGES", pred),
                                                                    [](const TELPDictionaryAdditionalChargeItem& i) {
                                                                        return TELPViewRow{i.code, i.name, i.isCUV};
                                                                    })};
         }},
        {"DSF_ELP_CIM_BORDER_POINTS",
         [](TDateTime d) {
             // Sorted by the entry code and then by name, so the points of one administration
             // stand together.
             return TView{{Int("Id"), Text("KodWe", 2), Text("Kod", 4), Text("KodWy", 2), Wide("Nazwa", 120)}, "KodWe;Nazwa", [d] {
                              QList<TELPViewRow> rows;
                              for (const auto& p : DictionaryCIMBorderPointsData(
                                       Store()->BorderPointsData(TELPDictionaryBorderPointItem::PredicateForDate(d))))
                                  rows.append({p.Id, p.codeIn, p.code, p.codeOut, p.Name});
                              return rows;
                          }};
         }},
        {"DSF_ELP_CIM_CUSTOMS_PROCEDURES",
         [](TDateTime d) {
             return TView{{Text("Kod", 10), Wide("Nazwa", 60), Wide("NazwaObcy", 60)}, "",
                          General(dgCustomsProcedures, fmCIM, Tolerant("DSF_ELP_CIM_CUSTOMS_PROCEDURES", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_CIM_TRANSIT_PROCEDURES",
         [](TDateTime d) {
             return TView{{Text("Kod", 10), Wide("Nazwa", 10)}, "", General(dgTransitProcedures, fmCountry, G::PredicateForDate(d))};
         }},
        {"DSF_ELP_CIM_FRIGHTERS",
         [](TDateTime d) {
             // The widths 8 and 300 widen the columns on screen; the stored lengths stay 4 and
             // 100. Names are trimmed before they are stored.
             return TView{{Text("Kod", 4, 8), Wide("Nazwa", 100, 300)}, "Kod",
                          Plain<TELPDictionaryFrighterItem>(ELP_READ(FrightersData), TELPDictionaryFrighterItem::PredicateForDate(d),
                                                            [](const TELPDictionaryFrighterItem& i) {
                                                                return TELPViewRow{i.code, i.name.trimmed()};
                                                            })};
         }},
        {"DSF_ELP_CIM_TARIFFS",
         [](TDateTime d) {
             return TView{{Text("Kod", 7), Wide("Nazwa", 100)}, "Kod",
                          Plain<TELPDictionaryTariffItem>(ELP_READ(TariffsData), TELPDictionaryTariffItem::PredicateForDate(d),
                                                          [](const TELPDictionaryTariffItem& i) {
                                                              return TELPViewRow{i.code, i.name};
                                                          })};
         }},
        {"DSF_ELP_CIM_INCOTERMS", [](TDateTime) { return TView{{Text("Kod", 3), Wide("Nazwa", 100)}, "Kod", Incoterms}; }},
        {"DSF_ELP_CIM_TECHNICAL_PROTECTION",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 40), Wide("NazwaObcy", 40)}, "Kod",
                          General(dgTechnicalProtections, fmCIM, G::PredicateForDate(d))};
         }},
        {"DSF_ELP_CIM_MRN_TYPES",
         [](TDateTime d) {
             // Read by id like the currencies, so the same step of putting our own file in place
             // comes first.
             return TView{{Text("Kod", 12), Wide("Nazwa", 20), Wide("NazwaObcy", 20)}, "Kod",
                          General(RawUTF8("201"), fmCIM, G::PredicateForDate(d))};
         }},
        {"DSF_ELP_SMGM_STATEMENTS",
         [](TDateTime d) {
             return TView{{Text("Kod", 3), Wide("Nazwa", 300), Wide("NazwaObcy", 300)}, "Kod",
                          General(dgStatements, fmSMGS, Tolerant("DSF_ELP_SMGM_STATEMENTS", GeneralItemPredicateSMGS(d)))};
         }},
        {"DSF_ELP_SMGM_COMMODITY",
         [](TDateTime d) {
             return TView{{Int("Id"), Text("Kod", 4), Wide("Nazwa", 160), Wide("NazwaObcy", 400)}, "Kod",
                          Plain<TELPDictionarySMGSCommodityItem>(ELP_READ(SMGSCommodityData),
                                                                 TELPDictionarySMGSCommodityItem::PredicateForDate(d),
                                                                 [](const TELPDictionarySMGSCommodityItem& i) {
                                                                     return TELPViewRow{i.tosmId, i.tosmNrId, i.nhmName, i.nhmNameRu};
                                                                 })};
         }},
        {"DSF_ELP_SMGS_COMMODITY_ANNOTATIONS",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 150), Wide("NazwaObcy", 150)}, "Kod",
                          General(dgAnnotationsCommodity, fmSMGS, Tolerant("DSF_ELP_SMGS_COMMODITY_ANNOTATIONS", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_SMGS_CARGO_ANNOTATIONS",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 15), Wide("NazwaObcy", 15)}, "Nazwa",
                          General(dgAnnotationsCargo, fmSMGS, Tolerant("DSF_ELP_SMGS_CARGO_ANNOTATIONS", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_SMGS_PACKAGES",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 180), Wide("NazwaObcy", 180)}, "",
                          General(dgPackages, fmSMGS, Tolerant("DSF_ELP_SMGS_PACKAGES", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_SMGS_WEIGHTING_METHODS",
         [](TDateTime d) {
             return TView{{Text("Kod", 2), Wide("Nazwa", 50), Wide("NazwaObcy", 50)}, "Kod",
                          General(dgWeightingMethods, fmSMGS, Tolerant("DSF_ELP_SMGS_WEIGHTING_METHODS", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_SMGS_ATTACHMENTS",
         [](TDateTime d) {
             return TView{{Text("Kod", 3), Wide("Nazwa", 70), Wide("NazwaObcy", 70)}, "Kod",
                          General(dgAttachments, fmSMGS, Tolerant("DSF_ELP_SMGS_ATTACHMENTS", GeneralItemPredicateCountryByName(d)))};
         }},
        {"DSF_ELP_SMGS_FRIGHTERS",
         [](TDateTime d) {
             return TView{{Text("Kod", 4, 8), Wide("Nazwa", 100, 300), Wide("NazwaObcy", 100)}, "Kod",
                          Plain<TELPDictionaryFrighterItem>(ELP_READ(FrightersData), TELPDictionaryFrighterItem::PredicateForDate(d),
                                                            [](const TELPDictionaryFrighterItem& i) {
                                                                return TELPViewRow{i.code, i.name.trimmed(), i.nameRu};
                                                            })};
         }},
        {"DSF_ELP_SMGS_BORDER_POINTS",
         [](TDateTime d) {
             // Exit columns stand before entry columns here, and the row below is listed in that
             // same order.
             return TView{{Text("Id", 10), Text("KodWy", 2), Text("StacjaNrWy", 6), Wide("StacjaNazwaWy", 50), Text("KodWe", 2),
                           Text("StacjaNrWe", 6), Wide("StacjaNazwaWe", 50)},
                          "", [d] {
                              QList<TELPViewRow> rows;
                              for (const auto& p : DictionarySMGSBorderPointsData(
                                       Store()->BorderPointsSMGSData(TELPDictionarySMGSBorderPointItem::PredicateForDate(d))))
                                  rows.append({p.Id, p.codeOut, p.stationNumOut, p.stationNameOut, p.codeIn, p.stationNumIn,
                                               p.stationNameIn});
                              return rows;
                          }};
         }},
        {"DSF_ELP_SMGS_WAGON_OWNERS",
         [](TDateTime) {
             // This view does not depend on the day: the maker ignores its date and passes an
             // empty condition to the store.
             return TView{{Int("Id"), Text("Kod", 4), Wide("Nazwa", 60), Wide("NazwaObcy", 60)}, "Nazwa",
                          Plain<TELPDictionaryWagonOwnerItem>(ELP_READ(WagonOwnersData), TPred<TELPDictionaryWagonOwnerItem>(),
                                                              [](const TELPDictionaryWagonOwnerItem& i) {
                                                                  return TELPViewRow{i.id, i.code, i.name, i.nameRu};
                                                              })};
         }},
    };
    return views;
}

#undef ELP_READ

} // namespace

// Taken from the view table itself, so a view added there is registered without further changes.
// The reference stays valid for the life of the program.
const QStringList& ELPDictionaryViewNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const auto& v : Views())
            n << v.first;
        return n;
    }();
    return names;
}

// Gives null for an unknown name. The day is fixed in the factory: its data sets filter by the
// date given here, however late they are opened.
IPtr<IHbDataSetFactory> ELPDictionaryViewFactory(const QString& name, TDateTime today)
{
    for (const auto& v : Views())
        if (v.first == name) {
            TView view = v.second(today);
            // The refresh group is optional at this point; if none is registered, the data sets
            // work but do not follow dictionary updates.
            return IPtr<IHbDataSetFactory>(new THbELPDictionaryDataSetFactory(
                view.fields, view.index, view.source, GlobalContainer().TryResolve<IELPDictionariesDataRefreshProcess>()));
        }
    return nullptr;
}

// Registers one factory under each view name, and callers then ask the container for
// IHbDataSetFactory by that name.
void PrepareELPDictionaryViews()
{
    TContainer& c = GlobalContainer();
    // The lambda keeps its own copy of the name and asks for the date when the container runs it,
    // not at registration.
    for (const QString& name : ELPDictionaryViewNames())
        c.RegisterFactory<IHbDataSetFactory>([name] { return ELPDictionaryViewFactory(name, Date()); }, name);
}
