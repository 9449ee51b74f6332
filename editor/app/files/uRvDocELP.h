#pragma once
// The editor opens carrier e-consignment notes and arrival documents as
// workbooks: a recognition format tells the note's kind from its content and
// has its stream converter turn the file into one or two workbooks in
// memory, which the editor's workbook reader then loads like any workbook
// file. The opened documents are never saved back into the XML file.
//
// Ownership: formats, converters and their factories are reference counted
// (IPtr) and keep nothing between files. Each result record owns its memory
// stream.

#include "editor/model/uRvDocOperations.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "enote/sheets/HbELPPKPCargo.Arrival.h"
#include "enote/sheets/uELPConverterCIMArrival.h"
#include "enote/sheets/uELPConverterCountryArrival.h"
#include "enote/sheets/uELPConverterSMGSArrival.h"
#include "enote/sheets/uELPDataBindingReaders.h"

#include <functional>

// ---------------------------------------------------------------- service ids

inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_KRAJ =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_KRAJ");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_CIM =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_CIM");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_SMGS =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_SMGS");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_KRAJ =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_KRAJ");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_CIM =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_CIM");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_SMGS =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_SMGS");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_KRAJ =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_KRAJ");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_CIM =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_CIM");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_SMGS =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_FABRYKA_SMGS");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_KRAJ =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_KRAJ");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_CIM =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_CIM");
inline const QString IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_SMGS =
    QStringLiteral("IID_RV_DOKUMENTY_ROZPOZNANIE_FORMAT_ELP_PRZYBYCIE_FABRYKA_SMGS");

inline const QString RV_ELP_COUNTRY_STREAM_TO_SHT_CONVERTER = QStringLiteral("RV_ELP_COUNTRY_STREAM_TO_SHT_CONVERTER");
inline const QString RV_ELP_CIM_STREAM_TO_SHT_CONVERTER = QStringLiteral("RV_ELP_CIM_STREAM_TO_SHT_CONVERTER");
inline const QString RV_ELP_SMGS_STREAM_TO_SHT_CONVERTER = QStringLiteral("RV_ELP_SMGS_STREAM_TO_SHT_CONVERTER");
inline const QString RV_ELP_COUNTRY_ARRIVAL_STREAM_TO_SHT_CONVERTER =
    QStringLiteral("RV_ELP_COUNTRY_ARRIVAL_STREAM_TO_SHT_CONVERTER");
inline const QString RV_ELP_CIM_ARRIVAL_STREAM_TO_SHT_CONVERTER =
    QStringLiteral("RV_ELP_CIM_ARRIVAL_STREAM_TO_SHT_CONVERTER");
inline const QString RV_ELP_SMGS_ARRIVAL_STREAM_TO_SHT_CONVERTER =
    QStringLiteral("RV_ELP_SMGS_ARRIVAL_STREAM_TO_SHT_CONVERTER");
// A converter's factory is registered under the converter's id with this suffix.
inline const QString RV_ELP_STREAM_TO_SHT_CONVERTER_FACTORY_SUFFIX = QStringLiteral("_FACTORY");

// ---------------------------------------------------------------- interfaces

// Turns a carrier file into workbooks: appends one record per workbook.
struct IDocumentStreamToShtConverter : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentStreamToShtConverter)
    virtual void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) = 0;
};

struct IDocumentStreamToShtConverterFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentStreamToShtConverterFactory)
    virtual IPtr<IDocumentStreamToShtConverter> Produce() = 0;
};

// Makes a recognition format over the given document-kind recogniser (one
// recogniser may serve several formats).
struct IDocumentRecognizeFormatFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentRecognizeFormatFactory)
    virtual IPtr<IDocumentRecognizeFormat> Produce(const IPtr<IHbDocTypeRecognizer>& ADocTypeRecognizer) = 0;
};

// ---------------------------------------------------------------- formats

class TDocumentRecognizeFormatELPBase : public TInterfacedObject, public virtual IDocumentRecognizeFormat {
    HB_CLASS(TDocumentRecognizeFormatELPBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentRecognizeFormatELPBase(IPtr<IHbDocTypeRecognizer> ADocTypeRecognizer)
        : FDocTypeRecognizer(std::move(ADocTypeRecognizer))
    {
    }
    const IPtr<IHbDocTypeRecognizer>& DocTypeRecognizer() const { return FDocTypeRecognizer; }
    const IPtr<IDocumentStreamToShtConverterFactory>& ConverterFactory() const { return FConverterFactory; }
    void SetConverterFactory(IPtr<IDocumentStreamToShtConverterFactory> AValue) { FConverterFactory = std::move(AValue); }

    // The kind test; when it accepts, the converter's workbooks join
    // ADocuments. The stream is where it was when the converter starts.
    bool Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

protected:
    // Runs the recogniser and puts the stream back where it was, whatever
    // happens; derived formats accept only their own kind of the id.
    virtual bool IsDocumentKind(TStream& AStream, QString& ADocumentId);
    // The base test, then the id compared case-insensitively with AKinds.
    bool IsDocumentKindOf(TStream& AStream, QString& ADocumentId, std::initializer_list<const char*> AKinds);

private:
    IPtr<IHbDocTypeRecognizer> FDocTypeRecognizer;
    IPtr<IDocumentStreamToShtConverterFactory> FConverterFactory;
};

#define RV_DOC_ELP_FORMAT(NAME)                                                                                        \
    class NAME : public TDocumentRecognizeFormatELPBase {                                                              \
        HB_CLASS(NAME, TDocumentRecognizeFormatELPBase)                                                                \
    public:                                                                                                            \
        using TDocumentRecognizeFormatELPBase::TDocumentRecognizeFormatELPBase;                                        \
                                                                                                                       \
    protected:                                                                                                         \
        bool IsDocumentKind(TStream& AStream, QString& ADocumentId) override;                                         \
    };

// departure notes ("country"; "CIM" or "CIM/CUV"; "SMGS")
RV_DOC_ELP_FORMAT(TDocumentRecognizeFormatELPCountry)
RV_DOC_ELP_FORMAT(TDocumentRecognizeFormatELPCIM)
RV_DOC_ELP_FORMAT(TDocumentRecognizeFormatELPSMGS)
// arrival documents ("COUNTRY", "CIM", "SMGS")
RV_DOC_ELP_FORMAT(TDocumentRecognizeFormatELPArrivalCountry)
RV_DOC_ELP_FORMAT(TDocumentRecognizeFormatELPArrivalCIM)
RV_DOC_ELP_FORMAT(TDocumentRecognizeFormatELPArrivalSMGS)
#undef RV_DOC_ELP_FORMAT

// ---------------------------------------------------------------- converters

class TDocumentELPStreamToShtConverterBase : public TInterfacedObject, public virtual IDocumentStreamToShtConverter {
    HB_CLASS(TDocumentELPStreamToShtConverterBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // The editor's workbook reader every produced workbook is loaded with.
    IPtr<IRvDocumentFormatLoader> DocumentFormatLoader;

protected:
    // A new memory stream, filled by AWrite, rewound and appended as a
    // record of ADocumentId that cannot be saved back. An error frees the
    // stream and passes on; earlier records stay.
    void AddWorkbook(TDocumentRecognizeInfos& ADocuments, const QString& ADocumentId,
                     const std::function<void(TStream&)>& AWrite);
};

class TDocumentELPCountryStreamToShtConverter : public TDocumentELPStreamToShtConverterBase {
    HB_CLASS(TDocumentELPCountryStreamToShtConverter, TDocumentELPStreamToShtConverterBase)
public:
    // "LP"; then, when the shipment needs an enclosure, "LP_ZalUTI" for a
    // shipment of type "UTI", else "LP_ZAL2002".
    void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

    IPtr<IELPCountryDataBindingReader> DataBindingReader;
    IPtr<IELPConverterCountry> ConverterLetter;
    IPtr<IELPConverterCountry> ConverterEnclosureWagon;
    IPtr<IELPConverterCountry> ConverterEnclosureUTI;
};

class TDocumentELPCIMStreamToShtConverter : public TDocumentELPStreamToShtConverterBase {
    HB_CLASS(TDocumentELPCIMStreamToShtConverter, TDocumentELPStreamToShtConverterBase)
public:
    // "CIM2006"; with more than one wagon also "WCIM_2006".
    void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

    IPtr<IELPCIMDataBindingReader> DataBindingReader;
    IPtr<IELPConverterCIMFactory> ConverterLetter;
    IPtr<IELPConverterCIMFactory> ConverterEnclosureWagon;
    IPtr<IShtBindingDocumentSectionUtils> ShtSectionUtils;
    IPtr<IELPCIMBorderPointsData> BorderPointsData;
};

class TDocumentELPSMGSStreamToShtConverter : public TDocumentELPStreamToShtConverterBase {
    HB_CLASS(TDocumentELPSMGSStreamToShtConverter, TDocumentELPStreamToShtConverterBase)
public:
    // "SMGS2015"; with more than one wagon also "SMGS2015_Zal".
    void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

    IPtr<IELPSMGSDataBindingReader> DataBindingReader;
    IPtr<IELPConverterSMGSFactory> ConverterLetter;
    IPtr<IELPConverterSMGSFactory> ConverterEnclosureWagon;
    IPtr<IShtBindingDocumentSectionUtils> ShtSectionUtils;
};

class TDocumentELPCountryArrivalStreamToShtConverter : public TDocumentELPStreamToShtConverterBase {
    HB_CLASS(TDocumentELPCountryArrivalStreamToShtConverter, TDocumentELPStreamToShtConverterBase)
public:
    // "LP"; with the annex ("Zalacznik") also "LP_ZAL2002".
    void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

    IPtr<IHbELPArrivalCountryLoader> DataReader;
    IPtr<IELPConverterCountryArrival> ConverterLetter;
    IPtr<IELPConverterCountryArrival> ConverterEnclosureWagon;
};

class TDocumentELPCIMArrivalStreamToShtConverter : public TDocumentELPStreamToShtConverterBase {
    HB_CLASS(TDocumentELPCIMArrivalStreamToShtConverter, TDocumentELPStreamToShtConverterBase)
public:
    // "CIM2006"; with the annex ("ZalacznikObecny") also "WCIM_2006".
    void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

    IPtr<IHbELPArrivalCIMLoader> DataReader;
    IPtr<IELPConverterCIMArrival> ConverterLetter;
    IPtr<IELPConverterCIMArrival> ConverterEnclosure;
};

class TDocumentELPSMGSArrivalStreamToShtConverter : public TDocumentELPStreamToShtConverterBase {
    HB_CLASS(TDocumentELPSMGSArrivalStreamToShtConverter, TDocumentELPStreamToShtConverterBase)
public:
    // "SMGS2015"; with the annex ("ZalacznikObecny") also "SMGS2015_Zal".
    void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

    IPtr<IHbELPArrivalSMGSLoader> DataReader;
    IPtr<IELPConverterSMGSArrival> ConverterLetter;
    IPtr<IELPConverterSMGSArrival> ConverterEnclosure;
};

// The registrations: uRvDocELPRegister.h.
#include "editor/app/files/uRvDocELPRegister.h"
