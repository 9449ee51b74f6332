#pragma once
// The local store of the carrier's dictionaries: one UTF-8 JSON file per
// dictionary id in the subfolder "ELP" of a given folder
// ({"LastUpdateDate": <days since 1899-12-30>, "Values": [items]}), and the
// dictionary-ids service with the Polish display names.
//
// The store caches nothing: every read opens and parses its file. Objects
// over the same folder share only the files.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include <QHash>
#include <QMutex>
#include <memory>

// A dictionary file that is not there (Last update date skips exactly these).
HB_DECLARE_EXCEPTION(EELPDictionaryNotFound, HbException)

// Display names of the dictionaries.
extern const char* const SELPDictionaryNames[26][2];

template <class T>
struct TELPDictionaryData {
    double LastUpdateDate = 0;
    QList<T> Values;
    ELP_FIELDS(LastUpdateDate, Values)
};

class TELPDictionariesIDs : public TInterfacedObject, public virtual IELPDictionariesIDs {
    HB_CLASS(TELPDictionariesIDs, TInterfacedObject)
public:
    TELPDictionariesIDs() = default;
    bool GeneralIdToEnum(const RawUTF8& id, TELPDictionaryGeneral& member) override;
    bool IdToName(const RawUTF8& id, QString& name) override;

private:
    QHash<RawUTF8, QString> FNames;  // filled on first use
};

class TELPDictionaryFilesStore : public TInterfacedObject {
    HB_CLASS(TELPDictionaryFilesStore, TInterfacedObject)
public:
    TELPDictionaryFilesStore(const QString& folder, const IPtr<IELPDictionariesIDs>& dictionariesIds);

    // <folder>/ELP/<id>.json; the folder part is created (with its parents).
    // An id that is not a short run of digits never names a file: it raises
    // the missing-file error.
    QString FileName(const RawUTF8& id);

    // Clears data, then reads the file: false when it does not parse (data
    // stays empty); EELPDictionaryNotFound when there is no file.
    template <class T>
    bool Load(const RawUTF8& id, TELPDictionaryData<T>& data);
    // Replaces the file (through a temporary file and a rename).
    template <class T>
    void Save(const RawUTF8& id, const TELPDictionaryData<T>& data);

private:
    QByteArray ReadFile(const RawUTF8& id);
    void WriteFile(const RawUTF8& id, const QByteArray& text);

    QString FFolder;
    IPtr<IELPDictionariesIDs> FDictionariesIds;
};

class THbELPDictionariesFolderData : public TInterfacedObject,
                                     public virtual IELPDictionariesDataUpdate,
                                     public virtual IELPDictionariesData {
    HB_CLASS(THbELPDictionariesFolderData, TInterfacedObject)
public:
    THbELPDictionariesFolderData(const QString& folder, const IPtr<IELPDictionariesIDs>& dictionariesIds);
    ~THbELPDictionariesFolderData() override;

    // IELPDictionariesData
    QList<TELPDictionaryAdditionalChargeItem> AdditionalChargesData(
        const TELPItemPredicate<TELPDictionaryAdditionalChargeItem>& predicate = {}) override;
    QList<TELPDictionaryBorderPointItem> BorderPointsData(
        const TELPItemPredicate<TELPDictionaryBorderPointItem>& predicate = {}) override;
    QList<TELPDictionarySMGSBorderPointItem> BorderPointsSMGSData(
        const TELPItemPredicate<TELPDictionarySMGSBorderPointItem>& predicate = {}) override;
    QList<TELPDictionaryCIMSMGSBorderStationItem> BorderStationsCIMSMGSData(
        const TELPItemPredicate<TELPDictionaryCIMSMGSBorderStationItem>& predicate = {}) override;
    QList<TELPDictionaryFrighterItem> FrightersData(
        const TELPItemPredicate<TELPDictionaryFrighterItem>& predicate = {}) override;
    QList<TELPDictionaryGeneralItem> GeneralData(
        TELPDictionaryGeneral index, const TELPItemPredicate<TELPDictionaryGeneralItem>& predicate = {}) override;
    QList<TELPDictionaryGeneralItem> GeneralDataByName(
        const RawUTF8& name, const TELPItemPredicate<TELPDictionaryGeneralItem>& predicate = {}) override;
    QList<TELPDictionaryRIDCommodityItem> RIDCommodityData(
        const TELPItemPredicate<TELPDictionaryRIDCommodityItem>& predicate = {}) override;
    QList<TELPDictionarySidingItem> SidingsData(
        const TELPItemPredicate<TELPDictionarySidingItem>& predicate = {}) override;
    QList<TELPDictionarySMGSCommodityItem> SMGSCommodityData(
        const TELPItemPredicate<TELPDictionarySMGSCommodityItem>& predicate = {}) override;
    QList<TELPDictionaryTariffItem> TariffsData(
        const TELPItemPredicate<TELPDictionaryTariffItem>& predicate = {}) override;
    QList<TELPDictionaryUTILengthCodeItem> UTILengthCodesData(
        const TELPItemPredicate<TELPDictionaryUTILengthCodeItem>& predicate = {}) override;
    QList<TELPDictionaryWagonAdministrationItem> WagonAdministrationsData(
        const TELPItemPredicate<TELPDictionaryWagonAdministrationItem>& predicate = {}) override;
    QList<TELPDictionaryWagonOwnerItem> WagonOwnersData(
        const TELPItemPredicate<TELPDictionaryWagonOwnerItem>& predicate = {}) override;

    // IELPDictionariesDataUpdate
    void AdditionalChargesUpdate(const QList<TELPDictionaryAdditionalChargeItem>& data, TDateTime date) override;
    void BorderPointsSMGSUpdate(const QList<TELPDictionarySMGSBorderPointItem>& data, TDateTime date) override;
    void BorderPointsUpdate(const QList<TELPDictionaryBorderPointItem>& data, TDateTime date) override;
    void BorderStationsCIMSMGSUpdate(const QList<TELPDictionaryCIMSMGSBorderStationItem>& data,
                                     TDateTime date) override;
    void FrightersUpdate(const QList<TELPDictionaryFrighterItem>& data, TDateTime date) override;
    void GeneralUpdate(TELPDictionaryGeneral index, const QList<TELPDictionaryGeneralItem>& data,
                       TDateTime date) override;
    TDateTime LastUpdateDate() override;
    void RIDCommodityUpdate(const QList<TELPDictionaryRIDCommodityItem>& data, TDateTime date) override;
    void SidingsUpdate(const QList<TELPDictionarySidingItem>& data, TDateTime date) override;
    void SMGSCommodityUpdate(const QList<TELPDictionarySMGSCommodityItem>& data, TDateTime date) override;
    void TariffsUpdate(const QList<TELPDictionaryTariffItem>& data, TDateTime date) override;
    void UTILengthCodesUpdate(const QList<TELPDictionaryUTILengthCodeItem>& data, TDateTime date) override;
    void WagonAdministrationsUpdate(const QList<TELPDictionaryWagonAdministrationItem>& data,
                                    TDateTime date) override;
    void WagonOwnersUpdate(const QList<TELPDictionaryWagonOwnerItem>& data, TDateTime date) override;

protected:
    template <class T>
    QList<T> Read(const RawUTF8& id, const TELPItemPredicate<T>& predicate);
    template <class T>
    void Update(const RawUTF8& id, const QList<T>& data, TDateTime date);

    // Owned; created in the constructor, freed in the destructor.
    TELPDictionaryFilesStore* FStore;
};

// The program's group of refresh processes (one, in the container): every
// cached reader of a dictionary adds a process that drops its cache, and
// removes it when it dies. Members run in the order they were added; the
// list may change from several threads.
class THbELPDictionariesDataRefreshProcessGroup : public TInterfacedObject,
                                                  public virtual IELPDictionariesDataRefreshProcess {
    HB_CLASS(THbELPDictionariesDataRefreshProcessGroup, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const IPtr<IHbAsceticProcess>& process) override;
    void AddProc(TProc proc) override;
    void Clear() override;
    // Runs the members on a copy of the list: a member may leave meanwhile.
    void Execute() override;
    // The first member that is the same reference.
    void Remove(const IPtr<IHbAsceticProcess>& process) override;
    int Count();

private:
    QMutex FLock;
    QList<IPtr<IHbAsceticProcess>> FList;
};

// Consignor statements: numbered placeholders "[Dane%d]", "[Daten%d]" and
// "[Данные%d]" (Polish, German, Russian; 1 to 9) in the dictionary's texts.
enum TStatementDataKind { sdkCountry, sdkCIM, sdkSMGS };
constexpr int StatementDataValueCount = 9;
// Placeholders 1..9 at indexes 0..8.
using TStatementDataValueArray = QList<RawUTF8>;

class TStatementData {
public:
    // The nine placeholders of a kind.
    static const TStatementDataValueArray& Placeholders(TStatementDataKind kind);
    // Renumbers the placeholders present (case-sensitive) so that they run
    // from 1 upward; a text without any is returned unchanged.
    static RawUTF8 Prepare(const RawUTF8& text, TStatementDataKind kind);
    static RawUTF8 Prepare(const RawUTF8& text, const TStatementDataValueArray& dataValues);
    // A filled text back to its template: the first occurrence (ignoring
    // case) of value i becomes placeholder i. At most nine values; empty
    // values are skipped; an inserted placeholder is never searched again.
    static QString UnPrepare(const QString& text, const QStringList& data, TStatementDataKind kind);
};

// ---------------------------------------------------------------- templates

template <class T>
bool TELPDictionaryFilesStore::Load(const RawUTF8& id, TELPDictionaryData<T>& data)
{
    data = TELPDictionaryData<T>{};
    return ELPRecordLoadJSON(data, ReadFile(id));
}

template <class T>
void TELPDictionaryFilesStore::Save(const RawUTF8& id, const TELPDictionaryData<T>& data)
{
    WriteFile(id, ELPRecordSaveJSON(data));
}
