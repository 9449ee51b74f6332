/*
 * Keeps the carrier's dictionaries as JSON files and serves them as typed lists. A read goes from
 * a public getter through Read and the store's Load to ReadFile, and an update goes through Update
 * and Save to WriteFile, with the dictionary id choosing the file on both paths. Getter, updater
 * and LastUpdateDate must agree on the id and item type of a dictionary, since nothing in the file
 * path records the type. The refresh group runs registered processes outside its lock, and
 * TStatementData converts statement texts between filled form and numbered placeholders.
 */
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

// Pairs of id and Polish display name, in UTF-8. Ids are compared as text, so the leading zero in
// "02" matters: "2" finds nothing. The size 26 is repeated in the header's declaration and in the
// reserve call of IdToName.
const char* const SELPDictionaryNames[26][2] = {
    {"02", "Adnotacje o towarze"},
    {"06", "Procedury tranzytowe"},
    {"07", "Procedury celne"},
    {"19", "Opakowania"},
    {"21", "Rodzaje MRN"},
    {"23", "Rodzaje UTI"},
    {"49", "Cechy własności plomb"},
    {"82", "Kraje"},
    {"93", "Oświadczenia nadawcy"},
    {"94", "Załączniki"},
    {"96", "Zabezpieczenia techniczne"},
    {"97", "Sposoby ustalenia masy"},
    {"98", "Adnotacje o przewozie"},
    {"99", "Rozmiary i typy UTI"},
    {"24", "Kody długości UTI"},
    {"100", "Towary RID"},
    {"101", "Bocznice"},
    {"102", "Przejścia graniczne"},
    {"103", "Opłaty dodatkowe"},
    {"104", "Taryfy"},
    {"105", "Przewoźnicy"},
    {"106", "Przejścia graniczne SMGS"},
    {"107", "Właściciele wagonów"},
    {"108", "Administracja wagonów"},
    {"109", "Towary SMGS"},
    {"116", "Stacje graniczne CIM/SMGS"},
};

// ---------------------------------------------------------------- TELPDictionariesIDs

bool TELPDictionariesIDs::GeneralIdToEnum(const RawUTF8& id, TELPDictionaryGeneral& member)
{
    // The enum values are assumed to run from 0 without gaps, as the index is cast straight to the
    // enum. When no code equals id, member keeps whatever the caller had in it.
    for (int i = 0; i < ELPDictionaryGeneralCount; ++i) {
        if (ELPDictionaryGeneralCode(TELPDictionaryGeneral(i)) == id) {
            member = TELPDictionaryGeneral(i);
            return true;
        }
    }
    return false;
}

bool TELPDictionariesIDs::IdToName(const RawUTF8& id, QString& name)
{
    // The table is copied into the hash on the first call only; later calls go straight to the
    // lookup.
    if (FNames.isEmpty()) {
        FNames.reserve(26);
        for (const auto& row : SELPDictionaryNames)
            FNames.insert(RawUTF8(row[0]), QString::fromUtf8(row[1]));
    }
    auto it = FNames.constFind(id);
    if (it == FNames.constEnd()) {
        // An unknown id also clears name, so a caller cannot carry on with an older text. ReadFile
        // relies on the false result to put its own "kod: ..." text there.
        name.clear();
        return false;
    }
    name = *it;
    return true;
}

// ---------------------------------------------------------------- TELPDictionaryFilesStore

namespace {

// Dictionary ids are short runs of digits; nothing else becomes a file name.
bool ValidDictionaryId(const RawUTF8& id)
{
    // The id becomes part of a path, so only 1 to 10 ASCII digits pass: "24" and "07" do, while
    // "", "../x" and "7a" do not. Separators and dots therefore cannot lead out of the ELP folder.
    if (id.isEmpty() || id.size() > 10)
        return false;
    for (const char c : id)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Larger files are not dictionaries the update wrote.
constexpr qint64 MaxDictionaryFileSize = qint64(512) * 1024 * 1024;

} // namespace

TELPDictionaryFilesStore::TELPDictionaryFilesStore(const QString& folder,
                                                   const IPtr<IELPDictionariesIDs>& dictionariesIds)
    : FFolder(folder), FDictionariesIds(dictionariesIds)
{
}

// Both reading and writing get their path here. On Windows, folder "C:\data" with id "24" becomes
// "C:/data/ELP/24.json"; a trailing slash in the folder is not doubled.
QString TELPDictionaryFilesStore::FileName(const RawUTF8& id)
{
    QString folder = QDir::fromNativeSeparators(FFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString dir = folder + QStringLiteral("ELP");
    // This runs before the id check, so even a rejected id leaves the folder created. The result
    // is not tested: if the folder cannot be made, a read reports a missing file and a write fails
    // on opening.
    QDir().mkpath(dir);
    if (!ValidDictionaryId(id))
        throw EELPDictionaryNotFound(
            QStringLiteral("Nie znaleziono pliku słownika ELP: kod: %1").arg(QString::fromUtf8(id)));
    return dir + u'/' + QString::fromLatin1(id) + QStringLiteral(".json");
}

QByteArray TELPDictionaryFilesStore::ReadFile(const RawUTF8& id)
{
    const QString fileName = FileName(id);
    QFile file(fileName);
    // A missing file is told apart from one that cannot be opened, because LastUpdateDate skips
    // the first (EELPDictionaryNotFound) but lets the second (EFOpenError) through. A directory
    // with that name counts as missing.
    if (!QFileInfo(fileName).isFile()) {
        QString name;
        // The message prefers the display name and falls back to the code when there is no ids
        // service or the id is unknown to it.
        if (!FDictionariesIds || !FDictionariesIds->IdToName(id, name))
            name = QStringLiteral("kod: %1").arg(QString::fromUtf8(id));
        throw EELPDictionaryNotFound(QStringLiteral("Nie znaleziono pliku słownika ELP: %1").arg(name));
    }
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // The size is tested before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxDictionaryFileSize)
        return QByteArray();  // not parsable: no items
    return file.readAll();
}

void TELPDictionaryFilesStore::WriteFile(const RawUTF8& id, const QByteArray& text)
{
    const QString fileName = FileName(id);
    QSaveFile file(fileName);
    // The order matters: commit is reached only after a complete write, and it is commit that puts
    // the new text in place of the old file. On a failed open or a short write the exception
    // leaves first, QSaveFile drops its temporary file and the previous dictionary stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

// ---------------------------------------------------------------- THbELPDictionariesFolderData

THbELPDictionariesFolderData::THbELPDictionariesFolderData(const QString& folder,
                                                           const IPtr<IELPDictionariesIDs>& dictionariesIds)
    : FStore(new TELPDictionaryFilesStore(folder, dictionariesIds))
{
}

THbELPDictionariesFolderData::~THbELPDictionariesFolderData()
{
    // The store is held by a plain pointer rather than an IPtr, so this delete is what ends its
    // life; FStore must not also be given to a counting pointer.
    delete FStore;
}

// Loads the whole file and filters in memory, keeping the file's order. An absent file is not
// treated as empty: EELPDictionaryNotFound passes on to the caller, unlike a file that does not
// parse.
template <class T>
QList<T> THbELPDictionariesFolderData::Read(const RawUTF8& id, const TELPItemPredicate<T>& predicate)
{
    TELPDictionaryData<T> data;
    FStore->Load(id, data);  // a file that does not parse gives no items
    if (!predicate)
        return data.Values;
    QList<T> result;
    // The full count is an upper bound for the matches, so appending does not reallocate.
    result.reserve(data.Values.size());
    for (const T& item : std::as_const(data.Values))
        if (predicate(item))
            result.append(item);
    return result;
}

// Replaces the whole dictionary: items missing from data are gone afterwards, and an empty list
// writes a file with no items. The date is stored as its raw day number, the form LastUpdateDate
// later compares.
template <class T>
void THbELPDictionariesFolderData::Update(const RawUTF8& id, const QList<T>& data, TDateTime date)
{
    TELPDictionaryData<T> file;
    file.LastUpdateDate = date.Value;
    file.Values = data;
    FStore->Save(id, file);
}

// The literal id ties this getter to AdditionalChargesUpdate and to the matching row in
// LastUpdateDate; change all three together. The same holds for the other fixed-id getters below.
QList<TELPDictionaryAdditionalChargeItem> THbELPDictionariesFolderData::AdditionalChargesData(
    const TELPItemPredicate<TELPDictionaryAdditionalChargeItem>& predicate)
{
    return Read("103", predicate);
}

QList<TELPDictionaryBorderPointItem> THbELPDictionariesFolderData::BorderPointsData(
    const TELPItemPredicate<TELPDictionaryBorderPointItem>& predicate)
{
    return Read("102", predicate);
}

QList<TELPDictionarySMGSBorderPointItem> THbELPDictionariesFolderData::BorderPointsSMGSData(
    const TELPItemPredicate<TELPDictionarySMGSBorderPointItem>& predicate)
{
    return Read("106", predicate);
}

QList<TELPDictionaryCIMSMGSBorderStationItem> THbELPDictionariesFolderData::BorderStationsCIMSMGSData(
    const TELPItemPredicate<TELPDictionaryCIMSMGSBorderStationItem>& predicate)
{
    return Read("116", predicate);
}

QList<TELPDictionaryFrighterItem> THbELPDictionariesFolderData::FrightersData(
    const TELPItemPredicate<TELPDictionaryFrighterItem>& predicate)
{
    return Read("105", predicate);
}

QList<TELPDictionaryGeneralItem> THbELPDictionariesFolderData::GeneralData(
    TELPDictionaryGeneral index, const TELPItemPredicate<TELPDictionaryGeneralItem>& predicate)
{
    // The id comes from the enum's code, the same mapping GeneralUpdate writes with and
    // GeneralIdToEnum searches.
    return Read(ELPDictionaryGeneralCode(index), predicate);
}

// Here name is the dictionary id itself, not a display name: "94" reads 94.json, while
// "Załączniki" fails the digit check and raises EELPDictionaryNotFound. The file is parsed as
// general items whatever the id, so the id should belong to a general dictionary.
QList<TELPDictionaryGeneralItem> THbELPDictionariesFolderData::GeneralDataByName(
    const RawUTF8& name, const TELPItemPredicate<TELPDictionaryGeneralItem>& predicate)
{
    return Read(name, predicate);
}

QList<TELPDictionaryRIDCommodityItem> THbELPDictionariesFolderData::RIDCommodityData(
    const TELPItemPredicate<TELPDictionaryRIDCommodityItem>& predicate)
{
    return Read("100", predicate);
}

QList<TELPDictionarySidingItem> THbELPDictionariesFolderData::SidingsData(
    const TELPItemPredicate<TELPDictionarySidingItem>& predicate)
{
    return Read("101", predicate);
}

QList<TELPDictionarySMGSCommodityItem> THbELPDictionariesFolderData::SMGSCommodityData(
    const TELPItemPredicate<TELPDictionarySMGSCommodityItem>& predicate)
{
    return Read("109", predicate);
}

QList<TELPDictionaryTariffItem> THbELPDictionariesFolderData::TariffsData(
    const TELPItemPredicate<TELPDictionaryTariffItem>& predicate)
{
    return Read("104", predicate);
}

QList<TELPDictionaryUTILengthCodeItem> THbELPDictionariesFolderData::UTILengthCodesData(
    const TELPItemPredicate<TELPDictionaryUTILengthCodeItem>& predicate)
{
    return Read("24", predicate);
}

QList<TELPDictionaryWagonAdministrationItem> THbELPDictionariesFolderData::WagonAdministrationsData(
    const TELPItemPredicate<TELPDictionaryWagonAdministrationItem>& predicate)
{
    return Read("108", predicate);
}

QList<TELPDictionaryWagonOwnerItem> THbELPDictionariesFolderData::WagonOwnersData(
    const TELPItemPredicate<TELPDictionaryWagonOwnerItem>& predicate)
{
    return Read("107", predicate);
}

void THbELPDictionariesFolderData::AdditionalChargesUpdate(const QList<TELPDictionaryAdditionalChargeItem>& data,
                                                           TDateTime date)
{
    Update("103", data, date);
}

void THbELPDictionariesFolderData::BorderPointsSMGSUpdate(const QList<TELPDictionarySMGSBorderPointItem>& data,
                                                          TDateTime date)
{
    Update("106", data, date);
}

void THbELPDictionariesFolderData::BorderPointsUpdate(const QList<TELPDictionaryBorderPointItem>& data,
                                                      TDateTime date)
{
    Update("102", data, date);
}

void THbELPDictionariesFolderData::BorderStationsCIMSMGSUpdate(
    const QList<TELPDictionaryCIMSMGSBorderStationItem>& data, TDateTime date)
{
    Update("116", data, date);
}

void THbELPDictionariesFolderData::FrightersUpdate(const QList<TELPDictionaryFrighterItem>& data, TDateTime date)
{
    Update("105", data, date);
}

void THbELPDictionariesFolderData::GeneralUpdate(TELPDictionaryGeneral index,
                                                 const QList<TELPDictionaryGeneralItem>& data, TDateTime date)
{
    Update(ELPDictionaryGeneralCode(index), data, date);
}

void THbELPDictionariesFolderData::RIDCommodityUpdate(const QList<TELPDictionaryRIDCommodityItem>& data,
                                                      TDateTime date)
{
    Update("100", data, date);
}

void THbELPDictionariesFolderData::SidingsUpdate(const QList<TELPDictionarySidingItem>& data, TDateTime date)
{
    Update("101", data, date);
}

void THbELPDictionariesFolderData::SMGSCommodityUpdate(const QList<TELPDictionarySMGSCommodityItem>& data,
                                                       TDateTime date)
{
    Update("109", data, date);
}

void THbELPDictionariesFolderData::TariffsUpdate(const QList<TELPDictionaryTariffItem>& data, TDateTime date)
{
    Update("104", data, date);
}

void THbELPDictionariesFolderData::UTILengthCodesUpdate(const QList<TELPDictionaryUTILengthCodeItem>& data,
                                                        TDateTime date)
{
    Update("24", data, date);
}

void THbELPDictionariesFolderData::WagonAdministrationsUpdate(
    const QList<TELPDictionaryWagonAdministrationItem>& data, TDateTime date)
{
    Update("108", data, date);
}

void THbELPDictionariesFolderData::WagonOwnersUpdate(const QList<TELPDictionaryWagonOwnerItem>& data, TDateTime date)
{
    Update("107", data, date);
}

namespace {

// The file of an id, read as its own item type: its date when it parses.
template <class T>
bool LoadDate(TELPDictionaryFilesStore& store, const RawUTF8& id, double& date)
{
    TELPDictionaryData<T> data;
    if (!store.Load(id, data))
        return false;
    date = data.LastUpdateDate;
    return true;
}

} // namespace

// Returns the oldest date among the dictionaries that can be read, so one stale file determines
// the answer. With dates 45010 and 45000 and a third file missing, the result is 45000. Each file
// is parsed in full just to get its date, which makes the call costly with large dictionaries.
TDateTime THbELPDictionariesFolderData::LastUpdateDate()
{
    using Loader = bool (*)(TELPDictionaryFilesStore&, const RawUTF8&, double&);
    // Each id carries a loader for its own item type, because a function pointer lets differently
    // typed loads share one loop. A new dictionary must be added here, or its date is left out of
    // the result.
    QList<std::pair<RawUTF8, Loader>> ids;
    for (int i = 0; i < ELPDictionaryGeneralCount; ++i)
        ids.append({ELPDictionaryGeneralCode(TELPDictionaryGeneral(i)), &LoadDate<TELPDictionaryGeneralItem>});
    ids.append({"24", &LoadDate<TELPDictionaryUTILengthCodeItem>});
    ids.append({"103", &LoadDate<TELPDictionaryAdditionalChargeItem>});
    ids.append({"102", &LoadDate<TELPDictionaryBorderPointItem>});
    ids.append({"106", &LoadDate<TELPDictionarySMGSBorderPointItem>});
    ids.append({"116", &LoadDate<TELPDictionaryCIMSMGSBorderStationItem>});
    ids.append({"105", &LoadDate<TELPDictionaryFrighterItem>});
    ids.append({"100", &LoadDate<TELPDictionaryRIDCommodityItem>});
    ids.append({"101", &LoadDate<TELPDictionarySidingItem>});
    ids.append({"109", &LoadDate<TELPDictionarySMGSCommodityItem>});
    ids.append({"104", &LoadDate<TELPDictionaryTariffItem>});
    ids.append({"108", &LoadDate<TELPDictionaryWagonAdministrationItem>});
    ids.append({"107", &LoadDate<TELPDictionaryWagonOwnerItem>});

    // The starting value lies later than real update dates, so the first file read replaces it
    // through std::min.
    const TDateTime start = EncodeDateTime(9999, 12, 31, 23, 59, 59, 999);
    double result = start.Value;
    for (const auto& [id, load] : std::as_const(ids)) {
        double date = 0;
        try {
            // A file that does not parse is passed over just like a missing one, so neither pulls
            // the result back. Other exceptions, such as EFOpenError, end the whole call.
            if (!load(*FStore, id, date))
                continue;
        } catch (const EELPDictionaryNotFound&) {
            continue;
        }
        result = std::min(result, date);
    }
    // The start value survives unchanged when no file gave a date, so exact comparison works here.
    // The year 1 returned then looks older than real updates.
    if (result == start.Value)
        return EncodeDate(1, 1, 1);
    return TDateTime(result);
}

// ---------------------------------------------------------------- THbELPDictionariesDataRefreshProcessGroup

void THbELPDictionariesDataRefreshProcessGroup::Add(const IPtr<IHbAsceticProcess>& process)
{
    QMutexLocker l(&FLock);
    // Duplicates are accepted: a process added twice runs twice and needs two Remove calls.
    FList.append(process);
}

// The wrapper made here is not returned, so the caller has no reference to pass to Remove; Clear
// is the way to drop it.
void THbELPDictionariesDataRefreshProcessGroup::AddProc(TProc proc)
{
    Add(IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess(std::move(proc))));
}

void THbELPDictionariesDataRefreshProcessGroup::Clear()
{
    QMutexLocker l(&FLock);
    FList.clear();
}

void THbELPDictionariesDataRefreshProcessGroup::Execute()
{
    QList<IPtr<IHbAsceticProcess>> list;
    {
        // The lock covers only the copy. QMutex is not recursive by default, so a member that
        // called Add or Remove from its own Execute would deadlock if the lock were still held.
        // The copied references also keep a member alive during the run, and one removed after the
        // copy still runs this time.
        QMutexLocker l(&FLock);
        list = FList;
    }
    for (const auto& p : list)
        p->Execute();
}

void THbELPDictionariesDataRefreshProcessGroup::Remove(const IPtr<IHbAsceticProcess>& process)
{
    QMutexLocker l(&FLock);
    // Identity is compared, not content, and an unknown process is ignored. Returning right after
    // removeAt keeps the loop from using shifted indexes.
    for (qsizetype i = 0; i < FList.size(); ++i)
        if (FList[i].get() == process.get()) {
            FList.removeAt(i);
            return;
        }
}

int THbELPDictionariesDataRefreshProcessGroup::Count()
{
    QMutexLocker l(&FLock);
    return int(FList.size());
}

// ---------------------------------------------------------------- TStatementData

const TStatementDataValueArray& TStatementData::Placeholders(TStatementDataKind kind)
{
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // program. The order of formats must follow TStatementDataKind, whose value indexes the table
    // unchecked.
    static const std::array<TStatementDataValueArray, 3> table = [] {
        std::array<TStatementDataValueArray, 3> t;
        const char* const formats[3] = {"[Dane%1]", "[Daten%1]", "[Данные%1]"};
        for (int k = 0; k < 3; ++k)
            for (int d = 1; d <= StatementDataValueCount; ++d)
                t[k].append(QString::fromUtf8(formats[k]).arg(d).toUtf8());
        return t;
    }();
    return table[kind];
}

RawUTF8 TStatementData::Prepare(const RawUTF8& text, TStatementDataKind kind)
{
    return Prepare(text, Placeholders(kind));
}

// Closes gaps in the numbering by number, not by position in the text. "[Dane5] [Dane2]" gives
// present = 2, 5; first 2 becomes 1, then 5 becomes 2, and the result is "[Dane2] [Dane1]".
// Repeated placeholders change together, as replace acts on all occurrences.
RawUTF8 TStatementData::Prepare(const RawUTF8& text, const TStatementDataValueArray& dataValues)
{
    QList<RawUTF8> present;
    // Walking dataValues in order leaves present sorted by number, which the replacement loop
    // depends on.
    for (const RawUTF8& p : dataValues)
        if (text.contains(p))
            present.append(p);
    RawUTF8 result = text;
    // each is replaced by one numbered no higher: no later one collides
    for (qsizetype j = 0; j < present.size(); ++j)
        if (present[j] != dataValues.value(j))
            result.replace(present[j], dataValues.value(j));
    return result;
}

// Values are handled in list order, so an earlier one claims its text first. For sdkCountry,
// "Klucz A1, plomba A1" with values "A1" and "plomba" becomes "Klucz [Dane1], [Dane2] A1": the
// second "A1" stays. A value that is not found leaves its number unused; the others are not
// renumbered.
QString TStatementData::UnPrepare(const QString& text, const QStringList& data, TStatementDataKind kind)
{
    if (data.isEmpty())
        return text;
    const TStatementDataValueArray& placeholders = Placeholders(kind);
    // pieces of the text; inserted placeholders are never searched
    struct TPiece {
        QString Text;
        // Marks text that must not be matched again. With text "X 1" and values "X" and "1", the
        // second value would otherwise hit the digit inside "[Dane1]".
        bool Placeholder;
    };
    QList<TPiece> pieces{{text, false}};
    // The cap keeps placeholders[i] within its nine entries.
    const qsizetype count = qMin<qsizetype>(data.size(), StatementDataValueCount);
    for (qsizetype i = 0; i < count; ++i) {
        const QString& value = data[i];
        // An empty value would match at position 0 and insert a placeholder that stands for
        // nothing.
        if (value.isEmpty())
            continue;
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            if (pieces[p].Placeholder)
                continue;
            const qsizetype at = pieces[p].Text.indexOf(value, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            // Both halves are taken before the piece is overwritten. The piece then becomes
            // before, placeholder, after, so joining the pieces in order restores the text's
            // sequence; either half may be empty.
            const QString before = pieces[p].Text.left(at);
            const QString after = pieces[p].Text.mid(at + value.size());
            pieces[p].Text = before;
            pieces.insert(p + 1, TPiece{QString::fromUtf8(placeholders[i]), true});
            pieces.insert(p + 2, TPiece{after, false});
            // Stops after one replacement, so a value consumes a single occurrence.
            break;
        }
    }
    QString result;
    for (const TPiece& piece : pieces)
        result += piece.Text;
    return result;
}
