#pragma once
// The sheet converter framework: a converter turns one source document
// (a carrier-XML shipment, an arrival record) into one workbook sheet of a
// printed form and writes the workbook into a stream.
//
// Ownership: a converter owns its warning list and holds its sheet folder and
// its supplementary-sheet collector for its whole life; the section
// utilities are the program's one shared instance. The caller owns the
// stream. Conversions must not overlap: the shared section utilities keep
// the state of the last layout.

#include "documents/workbook/uRvSupplementarySheetIntf.h"
#include "documents/workbook/uXmlDocBindingIntf.h"
#include "enote/sheets/uRvSupplementarySheetData.h"
#include "platform/rtl/Streams.h"

struct IELPConverter : virtual IInterface {
    HB_INTERFACE(IELPConverter, "{6B46FC4E-A016-4E2F-B287-6D9A58A71582}")
    // The warnings of the last run.
    virtual QList<TELPConverterWarning> GetWarnings() = 0;
};

// The rest-of-text suffixes of the domestic, the CIM and the SMGS forms.
inline const QString kELPCountryRestOfTextSuffix = QStringLiteral("patrz: arkusz uzupełniający");
inline const QString kELPCIMRestOfTextSuffix = QStringLiteral("siehe Ergänzungsblatt");
inline const QString kELPSMGSRestOfTextSuffix = QStringLiteral("см. дополнительный лист");

// Suspends the rest-of-text suffix of the section utilities for a scope.
class TShtRestOfTextOff {
public:
    explicit TShtRestOfTextOff(const IPtr<IShtBindingDocumentSectionUtils>& AUtils) : FUtils(AUtils)
    {
        FUtils->RestOfTextOff();
    }
    ~TShtRestOfTextOff() { FUtils->RestOfTextOn(); }
    TShtRestOfTextOff(const TShtRestOfTextOff&) = delete;
    TShtRestOfTextOff& operator=(const TShtRestOfTextOff&) = delete;

private:
    IPtr<IShtBindingDocumentSectionUtils> FUtils;
};

class TDocConverterBase : public TInterfacedObject, public virtual IELPConverter {
    HB_CLASS(TDocConverterBase, TInterfacedObject)
public:
    TDocConverterBase() : FWarnings(std::make_shared<QList<TELPConverterWarning>>()) {}
    QList<TELPConverterWarning> GetWarnings() override { return *FWarnings; }
    // The list itself, shared with the writing helpers of a run.
    const TELPConverterWarnings& Warnings() const { return FWarnings; }

protected:
    void AddWarning(int ASection, const QString& AText)
    {
        FWarnings->append(TELPConverterWarning::Create(AText, ASection));
    }

    TELPConverterWarnings FWarnings;
};

template <class TSheet, class TSource>
class TDocToShtConverterBase : public TDocConverterBase {
public:
    using TFolder = IShtBindingDocumentFolderBase<TSheet>;
    using TSheetType = TSheet;

    TDocToShtConverterBase(const IPtr<TFolder>& AShtBinding, const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                           const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                           const QString& ARestOfTextSuffix)
        : FShtBinding(AShtBinding), FShtSectionUtils(AShtSectionUtils), FSupplementarySheet(ASupplementarySheet),
          FRestOfTextSuffix(ARestOfTextSuffix)
    {
    }
    // The collector resolved by its service id.
    TDocToShtConverterBase(const IPtr<TFolder>& AShtBinding, const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                           const QString& ASupplementarySheetId, const QString& ARestOfTextSuffix)
        : TDocToShtConverterBase(AShtBinding, AShtSectionUtils, GetSupplementarySheetData(ASupplementarySheetId),
                                 ARestOfTextSuffix)
    {
    }

    const IPtr<TFolder>& ShtBinding() const { return FShtBinding; }
    const IPtr<IShtBindingDocumentSectionUtils>& ShtSectionUtils() const { return FShtSectionUtils; }
    const IPtr<IRvSupplementarySheetData>& SupplementarySheet() const { return FSupplementarySheet; }

    // One conversion: a folder with exactly one new sheet filled by ReadData,
    // written at the stream's position; the stream is left where it stood,
    // also when something fails.
    void Execute(const TSource& ASource, TStream& AStream)
    {
        const int64_t position = AStream.Position();
        struct RestorePosition {
            TStream& s;
            int64_t p;
            ~RestorePosition() { s.SetPosition(p); }
        } restore{AStream, position};
        FWarnings->clear();
        // A collector kept over runs would print one note's overflow on the next.
        FSupplementarySheet->Clear();
        // The utilities are shared: another family may have set its own suffix.
        FShtSectionUtils->SetRestOfTextSuffix(FRestOfTextSuffix);
        FShtBinding->Clear();
        IPtr<TSheet> sheet = FShtBinding->NewSheet();
        ReadData(ASource, sheet);
        FShtBinding->SaveToStream(AStream, false);
    }

protected:
    virtual void ReadData(const TSource& ASource, const IPtr<TSheet>& ASheet) = 0;

    IPtr<TFolder> FShtBinding;
    IPtr<IShtBindingDocumentSectionUtils> FShtSectionUtils;
    IPtr<IRvSupplementarySheetData> FSupplementarySheet;
    QString FRestOfTextSuffix;
};

// The base of one family's converters: its collector and rest-of-text suffix.
template <class TSheet, class TSource, const QString& ACollectorId, const QString& ASuffix>
class TDocToShtConverterFamilyBase : public TDocToShtConverterBase<TSheet, TSource> {
public:
    using typename TDocToShtConverterBase<TSheet, TSource>::TFolder;
    // The collector from the program's container.
    TDocToShtConverterFamilyBase(const IPtr<TFolder>& AShtBinding,
                                 const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils)
        : TDocToShtConverterBase<TSheet, TSource>(AShtBinding, AShtSectionUtils, ACollectorId, ASuffix)
    {
    }
    TDocToShtConverterFamilyBase(const IPtr<TFolder>& AShtBinding,
                                 const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                 const IPtr<IRvSupplementarySheetData>& ASupplementarySheet)
        : TDocToShtConverterBase<TSheet, TSource>(AShtBinding, AShtSectionUtils, ASupplementarySheet, ASuffix)
    {
    }
};

template <class TSheet, class TSource>
using TDocToShtConverterCountryBase =
    TDocToShtConverterFamilyBase<TSheet, TSource, kELPCountrySupplementarySheetId, kELPCountryRestOfTextSuffix>;
template <class TSheet, class TSource>
using TDocToShtConverterCIMBase =
    TDocToShtConverterFamilyBase<TSheet, TSource, kELPCIMSupplementarySheetId, kELPCIMRestOfTextSuffix>;
template <class TSheet, class TSource>
using TDocToShtConverterSMGSBase =
    TDocToShtConverterFamilyBase<TSheet, TSource, kELPSMGSSupplementarySheetId, kELPSMGSRestOfTextSuffix>;
