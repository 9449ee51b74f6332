#pragma once
// The domestic note and the carrier's domestic XML: the export writes a
// note into a new carrier document section by section, the import reads a
// carrier document into a new note, and the reader opens a carrier XML file
// as a document ("ltELPCountry") through the import.
//
// Number texts are made and read here by hand, never through a locale:
// fractions with a comma, halves rounded away from zero.
//
// Ownership: processes, reader and factory are reference counted and keep
// no per-document state. A note the import makes belongs to the caller; a
// finder, once resolved, stays with its import process.

#include "documents/contract/uDocumentIntf.h"
#include "enote/model/transfer/uELPCommon.Transfer.h"
#include "enote/model/uELPCommon.Model.Intf.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "enote/model/uELPCountry.Model.h"
#include "framework/uCommonIntf.h"

#include <functional>

// ---------------------------------------------------------------- text forms

// "%1.1f" with a comma: one decimal (12.34 gives "12,3").
QString ELPFormatFloat1(double AValue);
// "00.00" with a comma: two integer digits at least, two decimals (9.5 gives "09,50").
QString ELPFormatLength(double AValue);
// The shortest general form, up to 15 significant digits, with a comma
// (22.5 gives "22,5", 25 gives "25").
QString ELPFormatGeneral(double AValue);
// A decimal number with a comma as its separator; any other text gives 0.
double ELPReadFloat(const QString& AText);
// A decimal 32-bit integer; any other text, "" included, gives 0.
int32_t ELPReadInteger(const QString& AText);

// ---------------------------------------------------------------- lazy finders

// A service resolved on first use and kept from then on; a resolve that
// gives nothing is tried again at the next use.
template <class I>
class TELPLazy {
public:
    using TResolve = std::function<IPtr<I>()>;
    TELPLazy() = default;
    explicit TELPLazy(TResolve AResolve) : FResolve(std::move(AResolve)) {}
    IPtr<I> Value()
    {
        if (!FValue && FResolve)
            FValue = FResolve();
        return FValue;
    }
    bool Resolved() const { return bool(FValue); }

private:
    TResolve FResolve;
    IPtr<I> FValue;
};

// ---------------------------------------------------------------- export

class TELPCountryELPExportProcess : public TELPExportProcessBase, public virtual IELPExportProcess {
    HB_CLASS(TELPCountryELPExportProcess, TELPExportProcessBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPExportProcessBase::TELPExportProcessBase;

    // Writes AData (a TELPCountryData, else EInvalidCast and nothing written)
    // into the document, which should be empty; with ACorrect the corrector
    // runs over the finished document.
    void Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                 TELPShipmentRegistrationMethod AMethod, bool ACorrect) override;
    // A new document written at the stream's position: UTF-8 with a
    // byte-order mark and no declaration.
    void Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod,
                 bool ACorrect) override;
};

// ---------------------------------------------------------------- import

class TELPCountryELPImportProcess : public TELPCIMELPImportProcessBase, public virtual IELPImportProcess {
    HB_CLASS(TELPCountryELPImportProcess, TELPCIMELPImportProcessBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPCountryELPImportProcess(TELPLazy<IWOTStationNameFinder> AStationNameFinder,
                                TELPLazy<IRIDDataFinder> ARIDDataFinder, TELPLazy<ISidingDataFinder> ASidingDataFinder,
                                const IPtr<IQDELPTransferOptions>& AOptions);

    // A new TELPCountryData in AData, owned by the caller; always true. A
    // wagon mass or axis or an attachment's copies that is no integer raises
    // the conversion error and no note is given.
    bool Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData) override;

    IPtr<IRIDDataFinder> RIDDataFinder() { return FRIDDataFinder.Value(); }
    IPtr<ISidingDataFinder> SidingDataFinder() { return FSidingDataFinder.Value(); }
    IPtr<IWOTStationNameFinder> StationNameFinder() { return FStationNameFinder.Value(); }

private:
    TELPLazy<IRIDDataFinder> FRIDDataFinder;
    TELPLazy<ISidingDataFinder> FSidingDataFinder;
    TELPLazy<IWOTStationNameFinder> FStationNameFinder;
};

// The statement template of a filled text: the data value at position i
// (1 to 9) has its first occurrence, letter case ignored and outside the
// placeholders already in the text, replaced by "[Dane<i>]"; empty values
// are skipped.
QString ELPCountryStatementUnPrepare(const QString& AText, const QStringList& AData);

// ---------------------------------------------------------------- reader

class TELPCountryELPXMLReader : public TInterfacedObject, public virtual IDocumentReader {
    HB_CLASS(TELPCountryELPXMLReader, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPCountryELPXMLReader(const IPtr<IELPImportProcess>& AImport) : FImport(AImport) {}
    IPtr<IELPImportProcess> Import() const { return FImport; }

    class TELPCountryELPXMLReaderFactory : public TInterfacedObject, public virtual IDocumentReaderFactory {
        HB_CLASS(TELPCountryELPXMLReaderFactory, TInterfacedObject)
    public:
        HB_INTERFACED_OBJECT_METHODS
        // A new reader from the container at each call.
        IPtr<IDocumentReader> Produce() override;
    };
    static IPtr<IDocumentReaderFactory> Factory();

    // Parses from the stream's position and appends exactly one new note;
    // XML that is not well-formed raises and appends nothing.
    void Read(TDocumentEditDataList& ADocumentList, TStream& AStream) override;

private:
    IPtr<IELPImportProcess> FImport;
};

inline const QString ELPCountryExportProcessName = QStringLiteral("IID_COUNTRY_ELP_EXPORT_PROCESS");
inline const QString ELPCountryImportProcessName = QStringLiteral("IID_COUNTRY_ELP_IMPORT_PROCESS");
inline const QString ELPCountryDocumentCorrectorName = QStringLiteral("ELP_DOCUMENT_CORRECTOR_COUNTRY");
inline const QString ELPCountryXMLReaderName = QStringLiteral("TELPCountryELPXMLReader");
// The reader id of carrier domestic notes in the document-reader repository.
inline const QString ELPCountryReaderId = QStringLiteral("ltELPCountry");

// The transfer options' stored defaults (characters corrected, idcDetailed),
// for tools that run without a profile. One shared object.
IPtr<IQDELPTransferOptions> ELPTransferOptionsDefaults();

// The domestic export and import processes, the reader and its factory
// under "ltELPCountry" (in the reader repository, when there is one). The
// processes take the transfer options and the corrector when they are made;
// the finders are resolved on the first look-up an import needs.
void RegisterELPCountryTransferServices();
