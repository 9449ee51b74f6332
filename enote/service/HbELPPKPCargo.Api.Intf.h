/*
 * Fixes the shape of what goes to the carrier's service and comes back, and the contracts between
 * the parts that use it. A connection factory yields a connection, the connection hands out the
 * shipment, group, report and dictionary objects, and their calls return a status and fill
 * reference arguments. Answer records share an id, errors and warnings, so each converts to
 * TELPCallResult, which works out the status. Dictionary items fetched through IELPB2BDictionaries
 * are stored through IELPDictionariesDataUpdate and read through IELPDictionariesData, where the
 * items' own date predicates can filter them.
 */
#pragma once
// The vocabulary of the carrier's B2B web API: the records that travel as
// JSON, the date texts, the enumerations with their wire texts, the call
// result, the behalf-of record, the dictionary catalogue and item records,
// and the contracts through which the system reaches the service and the
// local dictionaries.
//
// Records are plain values (copied). Interfaces are reference counted: hold
// them in IPtr; an operation object keeps its connection alive.

#include "enote/service/HbELPPKPCargo.Json.h"
#include "framework/HbExcept.h"
#include "framework/HbProcesses.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// ---------------------------------------------------------------- texts and dates

// Dates as the carrier writes them: "yyyy-mm-dd"; date-times "yyyy-mm-dd hh:nn".
using TELPDate = QString;
using TELPDateTime = QString;
using TELPShipmentAdviceStatus = QString;

// Date format of the carrier: short date "yyyy/mm/dd" with "-", short time
// "hh:nn" with ":"; the rest as the platform default. Made once, on first use.
const TFormatSettings& ELPFormatSettings();

// The time of day does not reach the text: 2024-03-05 17:40 gives "2024-03-05", which ELPStrToDate
// reads as midnight.
TELPDate ELPDateToStr(TDateTime date);
// Seconds and milliseconds are cut off, never rounded.
TELPDateTime ELPDateTimeToStr(TDateTime dateTime);
// EConvertError on an empty or malformed text.
TDateTime ELPStrToDate(const TELPDate& text);
// Answers def for an empty or malformed text instead of raising. Passing the day under test as def
// makes a missing bound hold, which is how ELPDateWithin uses it.
TDateTime ELPStrToDateDef(const TELPDate& text, TDateTime def);
// From this date dictionaries are fetched whole.
TDateTime ELPDictionaryBaseDate();

// Overwrites the characters of a secret where they lie (shared copies
// included) and empties it. Read-only literal data is only released.
void ELPWipe(QString& secret);
// Converting a QString to bytes makes a second buffer, so a secret that was converted has to be
// wiped in both forms.
void ELPWipe(QByteArray& secret);

// Percent-encoding of a query value (UTF-8; letters, digits and "-._~" stay).
RawUTF8 ELPUrlEncode(const RawUTF8& value);

// ---------------------------------------------------------------- enumerations

enum TELPCallResultStatus { crsOk, crsOkWithWarning, crsError };
// ELPDomainText tests for edLOC alone, so a member added here would go out as "CLT2" until that
// function knows it.
enum TELPDomain { edCLT, edLOC };
// The values index the table in ELPPrintTypeText, so the order is part of the wire contract:
// ptDuplicateProject (0) is "WP" and ptCopy (4) is "D". Swapping two members would ask for the
// wrong print without an error.
enum TELPPrintType { ptDuplicateProject, ptDuplicate, ptDuplicateCurrent, ptOriginal, ptCopy };
// Scoped: the data-access layer has an unscoped dtXML of its own.
enum class TELPDataType { dtXML, dtJSON, dtXLS };

// "CLT2", "LOC2" / "WP", "W", "WB", "O", "D" / "xml", "json", "xls"
RawUTF8 ELPDomainText(TELPDomain domain);
// The bound of the table, 5, is written out in the function; a sixth member needs a new text and a
// new bound, or it is sent as "WP".
RawUTF8 ELPPrintTypeText(TELPPrintType printType);
// A value cast from a number outside 0 to 2 is not refused but gives "xml".
RawUTF8 ELPDataTypeText(TELPDataType dataType);

// Each value is the position of its code in the table of ELPDictionaryGeneralCode. A member put in
// the middle shifts the ones after it, so its code has to go in at the same position.
enum TELPDictionaryGeneral {
    dgAnnotationsCommodity,
    dgTransitProcedures,
    dgCustomsProcedures,
    dgPackages,
    dgMRNKinds,
    dgUTIKinds,
    dgSealsProperties,
    dgCountries,
    dgStatements,
    dgAttachments,
    dgTechnicalProtections,
    dgWeightingMethods,
    dgAnnotationsCargo,
    // The last value, 13, goes with the last code, "99"; the count below must stay one greater
    // than it.
    dgUTISizesAndTypes,
};
// Sizes the code table and bounds its index. Raised without a new code, it would leave a null
// pointer at the end of the table that still passes the range test.
constexpr int ELPDictionaryGeneralCount = 14;

// The one table that turns a general dictionary into its code ("02" ... "99").
RawUTF8 ELPDictionaryGeneralCode(TELPDictionaryGeneral dictionary);

// ---------------------------------------------------------------- call result

struct TELPInfoRec {
    RawUTF8 message;
    // Kept beside the message: ErrorMessage shows the message alone and does not fill these in.
    QList<RawUTF8> arguments;
    RawUTF8 field;
    RawUTF8 errorCode;
    // Has no say in ErrorMessage or Status; an error with printable false is still counted and
    // shown.
    bool printable = false;
    ELP_FIELDS(message, arguments, field, errorCode, printable)
};
using TELPInfoRecs = QList<TELPInfoRec>;

// The outcome common to the calls. The status is not stored but worked out from the two lists each
// time, so adding an error to a finished result changes its status at once.
struct TELPCallResult {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    TELPInfoRecs warnings;
    // Conversion from an answer record leaves this at 0. Assigning a converted answer replaces the
    // whole result, so a code has to be set after the assignment, not before it.
    uint32_t resultCode = 0;
    ELP_FIELDS(correlationId, errors, warnings, resultCode)

    void Clear();
    // The messages of the errors joined with CR LF (warnings are not included).
    QString ErrorMessage() const;
    // Tests the lists for being empty and not their contents: one error with an empty message is
    // enough for crsError.
    TELPCallResultStatus Status() const;
};

// An answer record converts to a call result (resultCode 0).
#define ELP_ANSWER                                                                                   \
    operator TELPCallResult() const                                                                  \
    {                                                                                                \
        TELPCallResult r;                                                                            \
        r.correlationId = correlationId;                                                             \
        r.errors = errors;                                                                           \
        r.warnings = warnings;                                                                       \
        return r;                                                                                    \
    }

// ---------------------------------------------------------------- behalf-of

// Country, identifier right-padded with "0" to 14 characters, unit; joined by commas.
QString BehalfOfText(const QString& countryCode, const QString& identifier, int32_t organizationalUnit);
// Converts to QString, calls BehalfOfText and converts back, so the padding rule is kept in one
// place. The identifier is thus measured in characters: a two-byte letter counts once.
RawUTF8 BehalfOfTextUTF8(const RawUTF8& countryCode, const RawUTF8& identifier, int32_t organizationalUnit);

// The party a call is made for. A cleared record does not give an empty text: AsText still answers
// ",00000000000000,0". Whether a party is set must therefore be tested on the fields, not on the
// text.
struct TELPBehalfOf {
    RawUTF8 countryCode;
    RawUTF8 identifier;  // the party's REGON
    // Goes into the text as a plain decimal number without padding, so 0 is written "0".
    int32_t organizationalUnit = 0;
    ELP_FIELDS(countryCode, identifier, organizationalUnit)

    RawUTF8 AsText() const;
    // Ready for a query string: the commas are already "%2C". Encoding it once more would turn
    // each "%" into "%25".
    RawUTF8 AsTextEncoded() const;
    void Clear();
};

// ---------------------------------------------------------------- dictionary answers

struct TELPDictionariesResult {
    // Held as QString, while IELPDictionaryUpdateProcesses and IELPDictionariesIDs take codes as
    // RawUTF8, so a caller converts in between.
    QStringList codes;
    // ELP_ANSWER reads correlationId, errors and warnings by name. A record that uses the macro
    // must declare the three under these names, in any order.
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    TELPInfoRecs warnings;
    ELP_FIELDS(codes, correlationId, errors, warnings)
    ELP_ANSWER
};

// One answer shape for the dictionary queries, with T as the item record. Converting it to a call
// result leaves the items behind, so they have to be taken from the answer itself.
template <class T>
struct TELPDictionaryDataResult {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    QList<T> items;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, items, warnings)
    ELP_ANSWER
};

// ---------------------------------------------------------------- shipment searches

struct TELPShipmentRegItem {
    QString clearingAgreementNumber;
    // The integers in these records are given 0 because a plain integer member would otherwise
    // start with an undefined value.
    int32_t commodityTotalWeight = 0;
    // The administration is a text here but an integer in TELPShipmentInItem and
    // TELPShipmentAdviceItem. Comparing them needs a conversion, and a leading zero survives only
    // in the text.
    QString destinationStationAdministration, destinationStationCode, destinationStationName;
    int32_t disabledWagonsAmount = 0;
    QString dispatchStationCode, dispatchStationName, group, kind, name, nhmNumberRIDPosition, refusalReason;
    // A real date-time, unlike sendDate of TELPShipmentAdviceItem, which is a text and has to be
    // parsed first.
    TDateTime registeredDate;
    QString registeredWay, senderName, shipmentId, status, tradeAgreementNumber;
    int32_t wagonsAmount = 0;
    int32_t wagonsTotalNettoWeight = 0;
    ELP_FIELDS(clearingAgreementNumber, commodityTotalWeight, destinationStationAdministration,
               destinationStationCode, destinationStationName, disabledWagonsAmount, dispatchStationCode,
               dispatchStationName, group, kind, name, nhmNumberRIDPosition, refusalReason, registeredDate,
               registeredWay, senderName, shipmentId, status, tradeAgreementNumber, wagonsAmount,
               wagonsTotalNettoWeight)
};

struct TELPShipmentsReg {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    QList<TELPShipmentRegItem> items;
    // Carried beside the items; nothing here checks it against items.size(), and the conversion to
    // a call result drops it.
    int32_t rowsTotal = 0;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, items, rowsTotal, warnings)
    ELP_ANSWER
};

struct TELPShipmentInItem {
    int32_t adminSendCode = 0;
    // The send date is a TDateTime while the send number beside it is a text, so it can go into
    // TELPShipmentKeys without parsing.
    TDateTime adminSendDate;
    QString adminSendNumber, adminSendStationCode, clearingAgreementNumber, codeWN;
    int32_t commodityTotalWeight = 0;
    // A text, separate from the integer destinationStationAdministration below; the record does
    // not derive one from the other or check that they agree.
    QString destStationAdminCode;
    int32_t destinationStationAdministration = 0;
    QString destinationStationCode, destinationStationName;
    int32_t disabledWagonsAmount = 0;
    // receiveOrLeftPLDate is declared as a plain QString here and as TELPDateTime in
    // TELPShipmentAdviceItem. Both are the same type, so the compiler sees no difference.
    QString dispStationAdminCode, dispatchStationCode, dispatchStationName, kind, nhmNumberRIDPosition,
        receiveOrLeftPLDate, receiverName, senderName, status, tradeAgreementNumber;
    TELPDateTime trainCreationDate;
    QString trainNumber;
    int32_t wagonsAmount = 0;
    int32_t wagonsTotalNettoWeight = 0;
    ELP_FIELDS(adminSendCode, adminSendDate, adminSendNumber, adminSendStationCode, clearingAgreementNumber,
               codeWN, commodityTotalWeight, destStationAdminCode, destinationStationAdministration,
               destinationStationCode, destinationStationName, disabledWagonsAmount, dispStationAdminCode,
               dispatchStationCode, dispatchStationName, kind, nhmNumberRIDPosition, receiveOrLeftPLDate,
               receiverName, senderName, status, tradeAgreementNumber, trainCreationDate, trainNumber,
               wagonsAmount, wagonsTotalNettoWeight)
};

struct TELPShipmentsIn {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    // There is no rowsTotal in this answer; the size of the list is the only count it offers.
    QList<TELPShipmentInItem> items;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, items, warnings)
    ELP_ANSWER
};

struct TELPShipmentAdviceItem {
    QString clearingAgreementNumber, codeWN;
    int32_t commodityTotalWeight = 0;
    int32_t destinationStationAdministration = 0;
    QString destinationStationCode, destinationStationName;
    int32_t disabledWagonsAmount = 0;
    QString dispatchStationCode, dispatchStationName;
    bool initialAcceptance = false;
    // An integer, whereas shipmentId of TELPShipmentRegItem and the ids taken by IELPB2BShipment
    // are texts.
    int32_t id = 0;
    QString kind, nhmNumberRIDPosition;
    bool receiptOnPortal = false;
    // TELPDateTime is an alias of QString: nothing stops a date without a time, or any other text,
    // from being assigned.
    TELPDateTime receiveOrLeftPLDate;
    QString receiverIdentifier, receiverName;
    // Must be parsed before it can serve as keySendDate of TELPShipmentKeys. ELPStrToDateDef with
    // a zero default suits that: an empty text then gives 0, which is a date that is not sent.
    TELPDate sendDate;
    QString sendNumber, senderIdentifier, senderName;
    // The alias names the purpose but does not limit the values, so a comparison with a misspelt
    // status compiles and is simply false.
    TELPShipmentAdviceStatus status;
    QString tradeAgreementNumber;
    bool wagonType = false;
    int32_t wagonsAmount = 0;
    int32_t wagonsTotalNettoWeight = 0;
    ELP_FIELDS(clearingAgreementNumber, codeWN, commodityTotalWeight, destinationStationAdministration,
               destinationStationCode, destinationStationName, disabledWagonsAmount, dispatchStationCode,
               dispatchStationName, initialAcceptance, id, kind, nhmNumberRIDPosition, receiptOnPortal,
               receiveOrLeftPLDate, receiverIdentifier, receiverName, sendDate, sendNumber, senderIdentifier,
               senderName, status, tradeAgreementNumber, wagonType, wagonsAmount, wagonsTotalNettoWeight)
};

struct TELPShipmentsAdvice {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    QList<TELPShipmentAdviceItem> items;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, items, warnings)
    ELP_ANSWER
};

// ---------------------------------------------------------------- shipment operations

struct TELPShipmentAttachmentItem {
    QString attachment;
    // The number that IELPB2BShipment::Attachment takes, so a list read with Attachments supplies
    // the argument for fetching a single file.
    int32_t orderNumber = 0;
    ELP_FIELDS(attachment, orderNumber)
};

struct TELPShipmentAttachments {
    // Named attachmentsItems where the search answers say items, so a template written over items
    // does not fit this record.
    QList<TELPShipmentAttachmentItem> attachmentsItems;
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    TELPInfoRecs warnings;
    ELP_FIELDS(attachmentsItems, correlationId, errors, warnings)
    ELP_ANSWER
};

struct TELPShipmentStatus {
    QString keyAdministration;
    // The send date is a text here but a TDateTime in TELPShipmentKeys; going from a status back
    // to keys means parsing it.
    TELPDate keySendDate;
    QString keySendNumber;
    QString keyStation;
    TELPDateTime ohptIssueDate;
    QString ohptStatus;
    ELP_FIELDS(keyAdministration, keySendDate, keySendNumber, keyStation, ohptIssueDate, ohptStatus)
};

struct TELPShipmentStatusResult {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    // Held by value, so it exists even in an answer that brought only errors. Look at the status
    // of the converted result before reading it, since untouched fields are just empty.
    TELPShipmentStatus ohptShipmentStatusItem;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, ohptShipmentStatusItem, warnings)
    ELP_ANSWER
};

struct TELPShipmentUploadResult {
    TELPInfoRecs errors;
    // A QString, while Upload passes the id back as RawUTF8. An empty value here is the case in
    // which Upload leaves its argument as it was.
    QString shipmentId;
    TELPInfoRecs warnings;
    RawUTF8 correlationId;
    ELP_FIELDS(errors, shipmentId, warnings, correlationId)
    ELP_ANSWER
};

struct TELPShipmentDeleteResult {
    TELPInfoRecs errors;
    // Called shipment, not shipmentId as in the upload answer, so the two records cannot share
    // code that reads the id by name.
    QString shipment;
    TELPInfoRecs warnings;
    RawUTF8 correlationId;
    ELP_FIELDS(errors, shipment, warnings, correlationId)
    ELP_ANSWER
};

struct TELPShipmentReceipt {
    // A QString here and RawUTF8 in the answer records. The record has no error or warning lists,
    // so it does not use ELP_ANSWER.
    QString correlationId;
    // A date without a time, while issueDate of TELPShipmentReceiptItem carries one. The aliases
    // are the same type, so copying one to the other compiles but changes the form.
    TELPDate issueDate;
    QString keyAdministration;
    TELPDate keySendDate;
    QString keySendNumber;
    QString keyStation;
    QString name;
    ELP_FIELDS(correlationId, issueDate, keyAdministration, keySendDate, keySendNumber, keyStation, name)
};

struct TELPIdentifier {
    // Three texts, unlike TELPBehalfOf, which keeps the unit as an integer. The identifier stays
    // as it is given; padding happens only in BehalfOfText.
    QString countryCode, identifier, departmentId;
    ELP_FIELDS(countryCode, identifier, departmentId)
};

struct TELPShipmentReceiptItem {
    TELPIdentifier identifier;
    TELPDateTime issueDate;
    QString message, name, source;
    ELP_FIELDS(identifier, issueDate, message, name, source)
};

struct TELPShipmentReceiptResponse {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    TELPShipmentReceiptItem receiptItem;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, receiptItem, warnings)
    ELP_ANSWER
};

struct TELPShipmentAcceptance {
    QString correlationId;
    // The form ends at the minute: an acceptance at 10:59:59 written with ELPDateTimeToStr travels
    // as 10:59 of that day.
    TELPDateTime date;
    QString keyAdministration;
    TELPDate keySendDate;
    QString keySendNumber;
    QString keyStation;
    ELP_FIELDS(correlationId, date, keyAdministration, keySendDate, keySendNumber, keyStation)
};

struct TELPGroupSave {
    QString correlationId;
    TELPDateTime date;
    // portalShipmentIds is one text although IELPB2BShipmentGroups::Save takes a list, so the ids
    // have to be joined. The record does not fix the separator.
    QString placeCreateGroupPar1, placeCreateGroupPar2, portalShipmentIds;
    ELP_FIELDS(correlationId, date, placeCreateGroupPar1, placeCreateGroupPar2, portalShipmentIds)
};

struct TELPGroupSaveResponse {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    // The id the other group calls work with; they take it as RawUTF8, so it is converted on the
    // way.
    QString groupId;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, groupId, warnings)
    ELP_ANSWER
};

struct TELPGroupStatusItem {
    TELPIdentifier identifier;
    QString source, status;
    ELP_FIELDS(identifier, source, status)
};

struct TELPGroupStatusResponse {
    RawUTF8 correlationId;
    TELPInfoRecs errors;
    // An object, not a list: a group has one status item, and it is present with empty fields when
    // the answer brought none.
    TELPGroupStatusItem item;
    TELPInfoRecs warnings;
    ELP_FIELDS(correlationId, errors, item, warnings)
    ELP_ANSWER
};

// ---------------------------------------------------------------- dictionary items

template <class T>
using TELPItemPredicate = std::function<bool(const T&)>;

// Keeps items valid on the date: begin <= date <= end, both read leniently
// with the date itself as the default (a bad bound never excludes).
bool ELPDateWithin(const TELPDate& begin, const TELPDate& end, TDateTime date);

// One shape for all the general dictionaries. code is the base code, and the ValueCode methods
// prefer the special code and fall back to code when it is empty.
struct TELPDictionaryGeneralItem {
    // RawUTF8, while the other dictionary items use QString and the finders take a QString code,
    // so comparing needs a conversion.
    RawUTF8 code, codeCIM, codeCIMSMGS, codeCountry, codeSMGS, name, nameDe, nameRu;
    TELPDateTime updateDate;
    // Either end may be empty, which leaves the validity open on that side: an empty begin and the
    // end "2024-12-31" pass every day up to 31 December 2024.
    TELPDate validityDateBegin, validityDateEnd;
    ELP_FIELDS(code, codeCIM, codeCIMSMGS, codeCountry, codeSMGS, name, nameDe, nameRu, updateDate,
               validityDateBegin, validityDateEnd)

    RawUTF8 ValueCodeCountry() const { return codeCountry.isEmpty() ? code : codeCountry; }
    // With code "12" and codeCIM "34" this gives "34"; with codeCIM empty it gives "12".
    RawUTF8 ValueCodeCIM() const { return codeCIM.isEmpty() ? code : codeCIM; }
    // The test is for an empty text only, so a code made of blanks counts as present and is
    // returned.
    RawUTF8 ValueCodeSMGS() const { return codeSMGS.isEmpty() ? code : codeSMGS; }
    // The day is fixed when the predicate is made. One that is kept past midnight goes on
    // filtering for the earlier day, so make a new one for each read.
    static TELPItemPredicate<TELPDictionaryGeneralItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryUTILengthCodeItem {
    QString code;
    TELPDate dateFrom, dateTo;
    // kindUTIcode is a text, while IHbELPUTICodesUtils takes the kind as an integer and compares
    // decimal texts: kind 1 matches "1" but not "01".
    QString kindUTIcode, name, nameRu;
    ELP_FIELDS(code, dateFrom, dateTo, kindUTIcode, name, nameRu)

    QString NameDe() const { return QString(); }
    static TELPItemPredicate<TELPDictionaryUTILengthCodeItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryRIDCommodityItem {
    QString nhmName, nhmNameDe, nhmNameRu, rid, ridId;
    TELPDateTime updateDate;
    // The same two names as in the general item, not dateFrom and dateTo. The predicate is
    // generated from the names, so renaming these means changing its line too.
    TELPDate validityDateBegin, validityDateEnd;
    ELP_FIELDS(nhmName, nhmNameDe, nhmNameRu, rid, ridId, updateDate, validityDateBegin, validityDateEnd)
    static TELPItemPredicate<TELPDictionaryRIDCommodityItem> PredicateForDate(TDateTime date);
};

struct TELPDictionarySidingItem {
    // 0 is also the starting value, so it cannot be told from a code that was never filled in.
    int32_t administrationCode = 0;
    QString code;
    TELPDate dateFrom, dateTo;
    QString name, stationCode;
    TELPDateTime updateDate;
    ELP_FIELDS(administrationCode, code, dateFrom, dateTo, name, stationCode, updateDate)
    static TELPItemPredicate<TELPDictionarySidingItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryBorderPointItem {
    // Two separate integers with the starting value 0; a comparison with an administration held as
    // text needs a conversion first.
    int32_t administrationIn = 0, administrationOut = 0;
    QString code;
    TELPDate dateFrom, dateTo;
    // An integer here but a text in TELPDictionaryWagonOwnerItem, so code that handles both cannot
    // treat the ids alike.
    int32_t id = 0;
    QString name;
    ELP_FIELDS(administrationIn, administrationOut, code, dateFrom, dateTo, id, name)
    static TELPItemPredicate<TELPDictionaryBorderPointItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryAdditionalChargeItem {
    QString code, communicationType;
    // An empty or malformed value lets the charge pass, because the tested day is then compared
    // with itself.
    TELPDate dateTo;
    QString isCUV;
    // Not a lower bound: the predicate does not look at it, so a charge issued after the tested
    // day still passes when its end allows it.
    TELPDate issueDate;
    QString name;
    ELP_FIELDS(code, communicationType, dateTo, isCUV, issueDate, name)
    // Only the end counts: dateTo >= date.
    static TELPItemPredicate<TELPDictionaryAdditionalChargeItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryTariffItem {
    QString code;
    // date is the lower bound, called dateFrom or validityDateBegin in other items. In the
    // predicate item.date is this field, while plain date is the captured day.
    TELPDate date, dateTo;
    QString name;
    ELP_FIELDS(code, date, dateTo, name)
    static TELPItemPredicate<TELPDictionaryTariffItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryFrighterItem {
    QString code;
    // Both ends are inclusive: with "2024-01-01" and "2024-01-31" the first and the last day pass,
    // and 1 February does not.
    TELPDate dateFrom, dateTo;
    QString name, nameRu;
    ELP_FIELDS(code, dateFrom, dateTo, name, nameRu)
    static TELPItemPredicate<TELPDictionaryFrighterItem> PredicateForDate(TDateTime date);
};

struct TELPDictionarySMGSBorderPointItem {
    int32_t administrationIn = 0, administrationOut = 0;
    // Differs in name from code of TELPDictionaryBorderPointItem, so a look-up written for one
    // list does not fit the other.
    QString borderPointCode;
    TELPDate dateFrom, dateTo;
    QString name, stationCode;
    ELP_FIELDS(administrationIn, administrationOut, borderPointCode, dateFrom, dateTo, name, stationCode)
    static TELPItemPredicate<TELPDictionarySMGSBorderPointItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryWagonOwnerItem {
    QString abbreviation, code;
    TELPDate dateFrom, dateTo;
    QString id, kind, name, nameRu;
    ELP_FIELDS(abbreviation, code, dateFrom, dateTo, id, kind, name, nameRu)
    static TELPItemPredicate<TELPDictionaryWagonOwnerItem> PredicateForDate(TDateTime date);
};

struct TELPDictionaryWagonAdministrationItem {
    QString code;
    TELPDate dateFrom, dateTo;
    QString name, nameRu, sign;
    ELP_FIELDS(code, dateFrom, dateTo, name, nameRu, sign)
    static TELPItemPredicate<TELPDictionaryWagonAdministrationItem> PredicateForDate(TDateTime date);
};

struct TELPDictionarySMGSCommodityItem {
    QString nhmName, nhmNameRu, tosmId, tosmNrId;
    TELPDateTime updateDate;
    TELPDate validityDateBegin, validityDateEnd;
    ELP_FIELDS(nhmName, nhmNameRu, tosmId, tosmNrId, updateDate, validityDateBegin, validityDateEnd)
    static TELPItemPredicate<TELPDictionarySMGSCommodityItem> PredicateForDate(TDateTime date);
};

// Has the same fields as TELPDictionarySMGSBorderPointItem but is a type of its own, so the
// compiler refuses a list or a predicate of one where the other is expected.
struct TELPDictionaryCIMSMGSBorderStationItem {
    int32_t administrationIn = 0, administrationOut = 0;
    QString borderPointCode;
    TELPDate dateFrom, dateTo;
    QString name, stationCode;
    ELP_FIELDS(administrationIn, administrationOut, borderPointCode, dateFrom, dateTo, name, stationCode)
    static TELPItemPredicate<TELPDictionaryCIMSMGSBorderStationItem> PredicateForDate(TDateTime date);
};

// Views of a general item.
struct TELPDictionaryGeneralCountryItem {
    // code is the country code when the general item has one and its base code otherwise, so after
    // the conversion the two cases look the same.
    RawUTF8 code, name;
    ELP_FIELDS(code, name)
    static TELPDictionaryGeneralCountryItem From(const TELPDictionaryGeneralItem& item);
};

struct TELPDictionaryGeneralCIMItem {
    // Here code is always the base code and codeCIM may be empty; the fallback of ValueCodeCIM is
    // not applied, so a user of the view decides which one to show.
    RawUTF8 code, name, nameDe, codeCIM;
    ELP_FIELDS(code, name, nameDe, codeCIM)
    static TELPDictionaryGeneralCIMItem From(const TELPDictionaryGeneralItem& item);
};

struct TELPDictionaryGeneralSMGSItem {
    // code already holds the SMGS code or, failing that, the base code. From fills the fields by
    // position, so their order must stay in step with it.
    RawUTF8 code, name, nameRu;
    ELP_FIELDS(code, name, nameRu)
    static TELPDictionaryGeneralSMGSItem From(const TELPDictionaryGeneralItem& item);
};

struct TELPDictionaryCountryItem {
    // Carries no dates and has no PredicateForDate, so validity has to be settled before a record
    // of this kind is made.
    QString code, name, symbol;
    ELP_FIELDS(code, name, symbol)
};

// ---------------------------------------------------------------- contracts

struct IELPB2BConnection;

// Common to the connection and its operation objects. Calls return just the status, and the
// messages behind it come from LastCallResult, so fetch them before the next call.
struct IELPB2BBase : virtual IInterface {
    HB_INTERFACE_NAMED(IELPB2BBase)
    virtual TELPCallResult LastCallResult() = 0;
};

// Shipment keys: administration, station, send number, send date (a date of
// 0 or less is not sent).
struct TELPShipmentKeys {
    RawUTF8 keyAdministration;
    RawUTF8 keyStation;
    RawUTF8 keySendNumber;
    // Day 0 of TDateTime is 30 December 1899, so the rule above costs no real send date.
    TDateTime keySendDate;
};

// A shipment is named either by its keys or by its shipmentId. Acceptance, Read and Receipt take
// keys only, Delete takes the id only, and the others that ask about a shipment offer both forms.
struct IELPB2BShipment : virtual IELPB2BBase {
    HB_INTERFACE_NAMED(IELPB2BShipment)
    virtual TELPCallResultStatus Acceptance(const TELPShipmentKeys& keys, TDateTime dateTime,
                                            const RawUTF8& correlationId) = 0;
    // For a caller that has no correlation id to pass; otherwise it takes the same arguments as
    // the form above.
    virtual TELPCallResultStatus Acceptance(const TELPShipmentKeys& keys, TDateTime dateTime) = 0;
    // The default for behalfOf comes from the type the call is made through, not from the
    // implementing class, so an override that repeats it must give the same value.
    virtual TELPCallResultStatus Attachment(const TELPShipmentKeys& keys, int32_t orderNumber, RawUTF8& data,
                                            const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus Attachment(const RawUTF8& shipmentId, int32_t orderNumber, RawUTF8& data,
                                            const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus Attachments(const TELPShipmentKeys& keys, QList<TELPShipmentAttachmentItem>& items,
                                             const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus Attachments(const RawUTF8& shipmentId, QList<TELPShipmentAttachmentItem>& items,
                                             const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus Delete(const RawUTF8& shipmentId, const RawUTF8& behalfOf = RawUTF8()) = 0;
    // A PDF is binary although data is RawUTF8: keep it as bytes, since a round trip through
    // QString would damage it.
    virtual TELPCallResultStatus PDF(const TELPShipmentKeys& keys, RawUTF8& data, TELPPrintType printType,
                                     const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus PDF(const RawUTF8& shipmentId, RawUTF8& data, TELPPrintType printType,
                                     const RawUTF8& behalfOf = RawUTF8()) = 0;
    // The document comes back unparsed in the requested format, so the caller has to remember
    // which dataType it asked for.
    virtual TELPCallResultStatus Read(const TELPShipmentKeys& keys, TELPDataType dataType, RawUTF8& data) = 0;
    virtual TELPCallResultStatus Receipt(const TELPShipmentKeys& keys, TDateTime dateTime, const RawUTF8& correlationId,
                                         TELPShipmentReceiptItem& item, const QString& name) = 0;
    virtual TELPCallResultStatus Receipt(const TELPShipmentKeys& keys, TDateTime dateTime,
                                         TELPShipmentReceiptItem& item, const QString& name) = 0;
    // Two statuses meet here: the return value is the outcome of the call, and the shipment's own
    // state goes into the argument. crsOk therefore says nothing about the shipment.
    virtual TELPCallResultStatus Status(const TELPShipmentKeys& keys, TELPShipmentStatus& status,
                                        const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus Status(const RawUTF8& shipmentId, TELPShipmentStatus& status,
                                        const RawUTF8& behalfOf = RawUTF8()) = 0;
    // The XML goes from the stream's position to its end; files that are
    // empty or unreadable are left out. On success shipmentId becomes the
    // server's id; an answer without one leaves it as it was.
    virtual TELPCallResultStatus Upload(RawUTF8& shipmentId, TStream& xml, const QStringList& attachmentFileNames,
                                        const RawUTF8& behalfOf = RawUTF8()) = 0;
};

// Save makes the group id, and PDF, Status and Delete take it, so a caller has to keep the id from
// a successful Save.
struct IELPB2BShipmentGroups : virtual IELPB2BBase {
    HB_INTERFACE_NAMED(IELPB2BShipmentGroups)
    virtual TELPCallResultStatus Delete(const RawUTF8& groupId, const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus PDF(const RawUTF8& groupId, RawUTF8& data, const RawUTF8& behalfOf = RawUTF8()) = 0;
    // groupId is filled through the reference. shipmentIds holds QString texts, while the shipment
    // calls use RawUTF8 ids, so ids from Upload are converted before they are collected here.
    virtual TELPCallResultStatus Save(TDateTime dateTime, const RawUTF8& administration, const RawUTF8& stationNumber,
                                      const QStringList& shipmentIds, RawUTF8& groupId,
                                      const RawUTF8& behalfOf = RawUTF8()) = 0;
    virtual TELPCallResultStatus Status(const RawUTF8& groupId, TELPGroupStatusItem& status,
                                        const RawUTF8& behalfOf = RawUTF8()) = 0;
};

// The record types do not follow the method names: the awaiting report yields TELPShipmentRegItem,
// the notified one TELPShipmentAdviceItem and the sent one TELPShipmentInItem.
struct IELPB2BReports : virtual IELPB2BBase {
    HB_INTERFACE_NAMED(IELPB2BReports)
    virtual TELPCallResultStatus ShipmentsAwaiting(TDateTime from, TDateTime to,
                                                   QList<TELPShipmentRegItem>& items) = 0;
    virtual TELPCallResultStatus ShipmentsNotified(TDateTime from, TDateTime to,
                                                   QList<TELPShipmentAdviceItem>& items) = 0;
    virtual TELPCallResultStatus ShipmentsSent(TDateTime from, TDateTime to, QList<TELPShipmentInItem>& items) = 0;
};

// Queries to the service, not to the local copies. Passing ELPDictionaryBaseDate, 1950-01-01, as
// from asks for a whole dictionary.
struct IELPB2BDictionaries : virtual IELPB2BBase {
    HB_INTERFACE_NAMED(IELPB2BDictionaries)
    virtual TELPCallResultStatus DictionaryData(TDateTime from, TELPDictionaryGeneral dictionary,
                                                QList<TELPDictionaryGeneralItem>& items) = 0;
    // This call and the other DictionaryData ones below have an item type of their own, so they
    // need no enumeration value to pick the dictionary.
    virtual TELPCallResultStatus DictionaryDataAdditionalCharges(TDateTime from,
                                                                 QList<TELPDictionaryAdditionalChargeItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataBorderPoints(TDateTime from,
                                                            QList<TELPDictionaryBorderPointItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataCIMSMGSBorderStations(
        TDateTime from, QList<TELPDictionaryCIMSMGSBorderStationItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataFrighters(TDateTime from, QList<TELPDictionaryFrighterItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataRIDCommodity(TDateTime from,
                                                            QList<TELPDictionaryRIDCommodityItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataSidings(TDateTime from, QList<TELPDictionarySidingItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataSMGSBorderPoints(TDateTime from,
                                                                QList<TELPDictionarySMGSBorderPointItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataSMGSCommodities(TDateTime from,
                                                               QList<TELPDictionarySMGSCommodityItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataTariffs(TDateTime from, QList<TELPDictionaryTariffItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataUTILengthCodes(TDateTime from,
                                                              QList<TELPDictionaryUTILengthCodeItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataWagonOwners(TDateTime from,
                                                           QList<TELPDictionaryWagonOwnerItem>& items) = 0;
    virtual TELPCallResultStatus DictionaryDataWagonAdministrations(
        TDateTime from, QList<TELPDictionaryWagonAdministrationItem>& items) = 0;
    // Answers codes, not items. Each code can then be looked up in IELPDictionaryUpdateProcesses
    // to find the process that brings that dictionary up to date.
    virtual TELPCallResultStatus DictionariesChanged(TDateTime from, QStringList& codes) = 0;
};

// The session with the service: token, domain and behalf-of live here and are shared by the
// operation objects it hands out. ReadToken has to succeed before a call that uses the token.
struct IELPB2BConnection : virtual IELPB2BBase {
    HB_INTERFACE_NAMED(IELPB2BConnection)
    // Sends the request (URL = host name, "/", function, params) and answers
    // the HTTP status; header and data carry the answer's header lines and
    // body back. Transport failures raise.
    virtual uint32_t Call(const RawUTF8& type, const RawUTF8& function, const RawUTF8& params, RawUTF8& header,
                          RawUTF8& data, const RawUTF8& dataType, bool useToken) = 0;
    virtual void ClearBehalfOf() = 0;
    // Returned by value, so editing the result leaves the connection as it was; SetBehalfOf makes
    // the change.
    virtual TELPBehalfOf CurrentBehalfOf() = 0;
    virtual TELPDomain CurrentDomain() = 0;
    virtual RawUTF8 CurrentToken() = 0;
    // The object answered keeps the connection alive. A connection that stored it in an IPtr would
    // form a circle of references, and neither would be released.
    virtual IPtr<IELPB2BDictionaries> Dictionaries() = 0;
    virtual RawUTF8 HostName() = 0;
    // Answers only the outcome; the token itself is read with CurrentToken.
    virtual TELPCallResultStatus ReadToken(const RawUTF8& userName, const RawUTF8& password, TELPDomain domain) = 0;
    virtual IPtr<IELPB2BShipment> Shipment() = 0;
    virtual IPtr<IELPB2BShipmentGroups> ShipmentGroups() = 0;
    virtual IPtr<IELPB2BReports> ShipmentsReports() = 0;
    // regon may be given without padding, since the zeros are added when the text is made. The
    // texts are QString here and RawUTF8 in TELPBehalfOf.
    virtual void SetBehalfOf(const QString& countryCode, const QString& regon, int32_t organizationalUnit) = 0;
    virtual RawUTF8 Version() = 0;
};

// The longer Produce hands back a connection even when the token could not be had, so its caller
// checks LastCallResult before going on.
struct IELPB2BConnectionFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IELPB2BConnectionFactory)
    virtual IPtr<IELPB2BConnection> Produce(const QString& hostName, uint32_t timeOut, const QString& proxyHost,
                                            const QString& proxyPort, const QString& proxyUserName,
                                            const QString& proxyPassword) = 0;
    // The same, then a token when the user name is not empty (its outcome is
    // in CurrentToken and LastCallResult).
    virtual IPtr<IELPB2BConnection> Produce(const QString& hostName, const QString& userName, const QString& password,
                                            TELPDomain domain, uint32_t timeOut, const QString& proxyHost,
                                            const QString& proxyPort, const QString& proxyUserName,
                                            const QString& proxyPassword) = 0;
};

// The read-only side of the settings. Code that only connects should take this interface, so that
// it cannot change them.
struct IELPSystemConnectionOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSystemConnectionOptions)
    virtual QString BehalfOfCountryCode() = 0;
    virtual QString BehalfOfRegon() = 0;
    virtual int32_t BehalfOfOrganizationalUnit() = 0;
    virtual QString ProxyHost() = 0;
    // A text, as Produce of the connection factory expects it, so "not set" can be an empty text
    // without reserving a port number.
    virtual QString ProxyPort() = 0;
    virtual QString ProxyUserName() = 0;
    virtual QString ProxyPassword() = 0;
    virtual QString ServerAddress() = 0;
    virtual uint32_t TimeOut() = 0;  // milliseconds
    virtual TELPDomain UserDomain() = 0;
    virtual QString UserName() = 0;
    // QString copies share their characters, so ELPWipe on the returned text can also zero the
    // copy that the options object still holds.
    virtual QString UserPassword() = 0;
    // A CA certificate file trusted besides the system's ("" = none).
    virtual QString ExtraCAFile() = 0;
};

// Adds the setters for code that edits the settings. An object of this kind can be passed wherever
// the read-only interface is asked for.
struct IELPSystemConnectionOptionsData : virtual IELPSystemConnectionOptions {
    HB_INTERFACE_NAMED(IELPSystemConnectionOptionsData)
    virtual void SetBehalfOfCountryCode(const QString& value) = 0;
    virtual void SetBehalfOfRegon(const QString& value) = 0;
    virtual void SetBehalfOfOrganizationalUnit(int32_t value) = 0;
    virtual void SetProxyHost(const QString& value) = 0;
    virtual void SetProxyPort(const QString& value) = 0;
    virtual void SetProxyUserName(const QString& value) = 0;
    virtual void SetProxyPassword(const QString& value) = 0;
    virtual void SetServerAddress(const QString& value) = 0;
    // Takes milliseconds like the getter: half a minute is 30000.
    virtual void SetTimeOut(uint32_t value) = 0;
    virtual void SetUserDomain(TELPDomain value) = 0;
    virtual void SetUserName(const QString& value) = 0;
    virtual void SetUserPassword(const QString& value) = 0;
    virtual void SetExtraCAFile(const QString& value) = 0;
};

// Answers the read-only interface, so a caller that wants to edit the settings needs another way
// to reach the object.
struct IELPSystemConnectionOptionsFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSystemConnectionOptionsFactory)
    virtual IPtr<IELPSystemConnectionOptions> Produce() = 0;
};

// Neither method takes arguments, so the server, proxy and user have to come from settings such as
// IELPSystemConnectionOptions describes.
struct IELPSystemConnectionFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSystemConnectionFactory)
    virtual IPtr<IELPB2BConnection> Produce() = 0;
    // With a token and the behalf-of set.
    virtual IPtr<IELPB2BConnection> ProduceAndConnect() = 0;
};

// Turns dictionary ids into something usable. Both look-ups report through the result, so the
// reference argument is to be read only after true.
struct IELPDictionariesIDs : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionariesIDs)
    virtual bool GeneralIdToEnum(const RawUTF8& id, TELPDictionaryGeneral& member) = 0;
    virtual bool IdToName(const RawUTF8& id, QString& name) = 0;
};

// Typed reads of the local dictionaries: a fresh array of the items that
// pass the predicate, in file order (a null predicate passes all).
struct IELPDictionariesData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionariesData)
    virtual QList<TELPDictionaryAdditionalChargeItem> AdditionalChargesData(
        const TELPItemPredicate<TELPDictionaryAdditionalChargeItem>& predicate = {}) = 0;
    // The default predicate is an empty std::function, and calling one throws
    // std::bad_function_call, so an implementation must test it before use.
    virtual QList<TELPDictionaryBorderPointItem> BorderPointsData(
        const TELPItemPredicate<TELPDictionaryBorderPointItem>& predicate = {}) = 0;
    virtual QList<TELPDictionarySMGSBorderPointItem> BorderPointsSMGSData(
        const TELPItemPredicate<TELPDictionarySMGSBorderPointItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryCIMSMGSBorderStationItem> BorderStationsCIMSMGSData(
        const TELPItemPredicate<TELPDictionaryCIMSMGSBorderStationItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryFrighterItem> FrightersData(
        const TELPItemPredicate<TELPDictionaryFrighterItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryGeneralItem> GeneralData(
        TELPDictionaryGeneral index, const TELPItemPredicate<TELPDictionaryGeneralItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryGeneralItem> GeneralDataByName(
        const RawUTF8& name, const TELPItemPredicate<TELPDictionaryGeneralItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryRIDCommodityItem> RIDCommodityData(
        const TELPItemPredicate<TELPDictionaryRIDCommodityItem>& predicate = {}) = 0;
    // To keep the sidings valid on a day, pass TELPDictionarySidingItem::PredicateForDate(day);
    // the other item types with that method work the same way.
    virtual QList<TELPDictionarySidingItem> SidingsData(
        const TELPItemPredicate<TELPDictionarySidingItem>& predicate = {}) = 0;
    virtual QList<TELPDictionarySMGSCommodityItem> SMGSCommodityData(
        const TELPItemPredicate<TELPDictionarySMGSCommodityItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryTariffItem> TariffsData(
        const TELPItemPredicate<TELPDictionaryTariffItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryUTILengthCodeItem> UTILengthCodesData(
        const TELPItemPredicate<TELPDictionaryUTILengthCodeItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryWagonAdministrationItem> WagonAdministrationsData(
        const TELPItemPredicate<TELPDictionaryWagonAdministrationItem>& predicate = {}) = 0;
    virtual QList<TELPDictionaryWagonOwnerItem> WagonOwnersData(
        const TELPItemPredicate<TELPDictionaryWagonOwnerItem>& predicate = {}) = 0;
};

// Whole writes: each replaces its dictionary's file with the items and the date.
struct IELPDictionariesDataUpdate : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionariesDataUpdate)
    virtual void AdditionalChargesUpdate(const QList<TELPDictionaryAdditionalChargeItem>& data, TDateTime date) = 0;
    // Since the file is replaced, data must be the complete dictionary; passing just the changed
    // items would lose the rest.
    virtual void BorderPointsSMGSUpdate(const QList<TELPDictionarySMGSBorderPointItem>& data, TDateTime date) = 0;
    virtual void BorderPointsUpdate(const QList<TELPDictionaryBorderPointItem>& data, TDateTime date) = 0;
    virtual void BorderStationsCIMSMGSUpdate(const QList<TELPDictionaryCIMSMGSBorderStationItem>& data,
                                             TDateTime date) = 0;
    virtual void FrightersUpdate(const QList<TELPDictionaryFrighterItem>& data, TDateTime date) = 0;
    // Has the same signature as in IELPDictionariesData, so a class that implements both
    // interfaces serves them with one override.
    virtual QList<TELPDictionaryGeneralItem> GeneralData(
        TELPDictionaryGeneral index, const TELPItemPredicate<TELPDictionaryGeneralItem>& predicate = {}) = 0;
    // index picks which of the fourteen general dictionaries is replaced. The items do not say
    // which one they belong to, so a wrong index is not noticed here.
    virtual void GeneralUpdate(TELPDictionaryGeneral index, const QList<TELPDictionaryGeneralItem>& data,
                               TDateTime date) = 0;
    // The oldest date of the local dictionaries; 0001-01-01 when there are none.
    virtual TDateTime LastUpdateDate() = 0;
    virtual void RIDCommodityUpdate(const QList<TELPDictionaryRIDCommodityItem>& data, TDateTime date) = 0;
    virtual void SidingsUpdate(const QList<TELPDictionarySidingItem>& data, TDateTime date) = 0;
    virtual void SMGSCommodityUpdate(const QList<TELPDictionarySMGSCommodityItem>& data, TDateTime date) = 0;
    virtual void TariffsUpdate(const QList<TELPDictionaryTariffItem>& data, TDateTime date) = 0;
    virtual void UTILengthCodesUpdate(const QList<TELPDictionaryUTILengthCodeItem>& data, TDateTime date) = 0;
    virtual void WagonAdministrationsUpdate(const QList<TELPDictionaryWagonAdministrationItem>& data,
                                            TDateTime date) = 0;
    virtual void WagonOwnersUpdate(const QList<TELPDictionaryWagonOwnerItem>& data, TDateTime date) = 0;
};

// Dictionary update processes (status receiver, one process per code, their registry).
struct IELPDictionaryUpdateStatus : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionaryUpdateStatus)
    virtual void Add(const RawUTF8& code) = 0;
    // Reports by code, so one receiver can follow several dictionaries. message is free text
    // beside the result, with room for the lines of ErrorMessage.
    virtual void Status(const RawUTF8& code, TELPCallResultStatus result, const QString& message) = 0;
};

// from is the kind of date the service queries take, and updateDate the kind stored with the
// items. They are separate because a fetch reaches back to an earlier day than the one it is
// recorded under.
struct IELPDictionaryUpdateProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionaryUpdateProcess)
    virtual TELPCallResultStatus Execute(const IPtr<IELPB2BDictionaries>& dictionaries, TDateTime from,
                                         TDateTime updateDate) = 0;
};

// A code without a process is an ordinary case answered with false; process is to be used only
// after true.
struct IELPDictionaryUpdateProcesses : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionaryUpdateProcesses)
    virtual bool TryGetProcess(const RawUTF8& code, IPtr<IELPDictionaryUpdateProcess>& process) = 0;
};

// The group of refresh processes that a dictionary update runs: every cached
// reader of a dictionary adds a process that drops its cache, and removes it
// when it dies. One instance per program, in the service container.
struct IELPDictionariesDataRefreshProcess : virtual IHbAsceticProcessGroup {
    // Needs the same process object that was added, so a reader has to keep it. If the process
    // held a counted reference to its reader, the reader would stay alive and never reach this
    // call.
    HB_INTERFACE_NAMED(IELPDictionariesDataRefreshProcess)
    virtual void Remove(const IPtr<IHbAsceticProcess>& process) = 0;
};

// ---------------------------------------------------------------- finders and utilities

// Look-ups of dictionary codes from a cached dictionary (valid on the day it
// was loaded). A code that is not in it is no error: false.
struct IHbELPFinderNameByCode : virtual IInterface {
    // A cache loaded yesterday still answers for yesterday's validity. Only dropping it, as the
    // refresh processes do, brings in today's items.
    HB_INTERFACE_NAMED(IHbELPFinderNameByCode)
    // True and the text shown for the item of that code; false and "" when none.
    virtual bool FindNameByCode(const QString& code, QString& name) = 0;
};

struct IHbELPFinderGeneralItemByCode : virtual IInterface {
    // For callers that need more than the shown name. The item is a copy, so changing it does not
    // touch the cache.
    HB_INTERFACE_NAMED(IHbELPFinderGeneralItemByCode)
    // True and a copy of the item; false and a cleared item.
    virtual bool FindItemByCode(const QString& code, TELPDictionaryGeneralItem& item) = 0;
};

struct IHbELPFinderUTICodeLengthItemByCode : virtual IInterface {
    // Cleared on false, so a record reused in a loop does not keep the previous code's data.
    HB_INTERFACE_NAMED(IHbELPFinderUTICodeLengthItemByCode)
    // True and a copy of the item; false and a cleared item.
    virtual bool FindItemByCode(const QString& code, TELPDictionaryUTILengthCodeItem& item) = 0;
};

struct IHbELPCountryCodeTextPreparator : virtual IInterface {
    // Works in place and can be repeated: if "PL" is known as Poland, the text becomes "PL -
    // Poland", which is no code itself and stays as it is on a second run.
    HB_INTERFACE_NAMED(IHbELPCountryCodeTextPreparator)
    // A known country code becomes "<code> - <country name>"; any other text stays.
    virtual void PrepareText(QString& text) = 0;
};

// The codes that go with a UTI kind (an integer, compared as its decimal text).
struct IHbELPUTICodesUtils : virtual IInterface {
    // The three NHM methods follow one table. "9941-00" is compared as "994100", and a kind
    // without codes makes KindNHMCodeCorrect false for any text and leaves the default empty.
    HB_INTERFACE_NAMED(IHbELPUTICodesUtils)
    // The UTI length codes of the kind, in dictionary order; empty when none.
    virtual QStringList KindLengthCodes(int32_t kind) = 0;
    // The digits of nhm (all else dropped) equal one of KindNHMCodes.
    virtual bool KindNHMCodeCorrect(int32_t kind, const QString& nhm) = 0;
    // The first of KindNHMCodes; "" when there is none.
    virtual QString KindNHMCodeDefault(int32_t kind) = 0;
    // The NHM codes allowed for the kind (a fixed table).
    virtual QStringList KindNHMCodes(int32_t kind) = 0;
};
