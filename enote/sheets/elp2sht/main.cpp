// elp2sht --kind country|cim|smgs|arrival <note.xml> -o <dir>
//
// Writes the workbooks of an e-consignment note into <dir>. A domestic note
// gives "LP.sht" (the letter) and, when the note needs one, its enclosure
// ("LP_ZalUTI.sht" for a shipment of type "UTI", else "LP_ZAL2002.sht"); a
// CIM note gives "CIM2006.sht" and, with more than one wagon, its wagon list
// "WCIM_2006.sht", an SMGS note "SMGS2015.sht" and, with more than one
// wagon, its annex "SMGS2015_Zal.sht", naming codes from the dictionaries of
// the data folder beside the tool. The converters' warnings go to standard error, one a
// line. An arrival document ("--kind arrival") is recognised first and its
// id ("ELP_ARR_CIM", ...) printed on standard output; a CIM arrival document
// gives "CIM2006.sht" and, when it has a wagon list, "WCIM_2006.sht", a
// domestic one "LP.sht" and, with an enclosure, "LP_ZAL2002.sht", an SMGS
// one "SMGS2015.sht" and, with an annex, "SMGS2015_Zal.sht".
// Exit status: 0 written, 1 the note could not be read or written, 2
// wrong arguments.

#include "documents/workbook/uXmlDocBindingUtils.h"
#include "enote/sheets/uELPConverterCountryEnclosure.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "enote/sheets/uELPConverterCIMArrival.h"
#include "enote/sheets/uELPConverterCIMEnclosure.h"
#include "enote/sheets/uELPConverterCountryArrival.h"
#include "enote/sheets/uELPConverterSMGSArrival.h"
#include "enote/sheets/uELPConverterCIMLetter.h"
#include "enote/sheets/uELPConverterCountryLetter.h"
#include "enote/sheets/uELPConverterSMGS.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/data/HbADMemTable.h"
#include "framework/uCommonOpcjeObj.h"
#include "platform/rtl/Exceptions.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

int Usage(const QString& AMessage)
{
    QTextStream err(stderr);
    if (!AMessage.isEmpty())
        err << "elp2sht: " << AMessage << "\n";
    err << "Usage: elp2sht --kind country|cim|smgs|arrival <note.xml> -o <dir>\n";
    return 2;
}

void Warn(const QList<TELPConverterWarning>& AWarnings)
{
    QTextStream err(stderr);
    for (const TELPConverterWarning& w : AWarnings)
        err << "Rubryka " << w.Section << ": " << w.Text << "\n";
}

// Runs the converter into a stream and saves the workbook under the folder's document id.
template <class TConverter, class TShipment>
void Write(TConverter& AConverter, const TShipment& AShipment, const QString& AFileName)
{
    TMemoryStream m;
    AConverter.Execute(AShipment, m);
    Warn(AConverter.GetWarnings());
    SaveFileAtomic(AFileName, m.Data());
}

// The CIM letter and, with more than one wagon, the wagon list, over the
// dictionaries of the data folder. The carrier's own dictionaries (package
// and protection names, statement codes) are not at hand here.
int WriteCIM(const TELPCIMShipment& AShipment, const QString& AOutDir)
{
    if (!QDir().mkpath(AOutDir))
        throw Exception(QStringLiteral("Nie można utworzyć folderu %1").arg(AOutDir));
    const QDir dir(AOutDir);
    IPtr<TCommonParametryPliki> files(new TCommonParametryPliki());
    const QDir dane(files->GetFolderDane());
    auto dictionary = [&dane](const QString& AName) {
        return IPtr<IHbDataSetFactory>(new THbFDMemTableFactory(dane.filePath(AName)));
    };
    IPtr<IELPCIMBorderPointsData> borderPoints(
        new TELPCIMBorderPointsData(dictionary(QStringLiteral("ELPCIM_PunktyGraniczne.xml"))));
    IPtr<IShtBindingDocumentSectionUtils> utils(new TShtBindingDocumentSectionStdUtils());
    auto collector = [] {
        return IPtr<IRvSupplementarySheetData>(
            new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen));
    };
    IPtr<TELPConverterCIMLetter> letter(new TELPConverterCIMLetter(utils, collector(), borderPoints));
    letter->SetCarriersData(IPtr<IHbRICSCarriers>(new TRvRICSCariersData(dictionary(QStringLiteral("UIC_Przewoznicy.xml")))));
    letter->SetCountriesData(
        IPtr<IELPCIMCountriesData>(new TELPCIMCountriesData(dictionary(QStringLiteral("ELPCIM_Kraje.xml")))));
    Write(*letter, AShipment, dir.filePath(QStringLiteral("CIM2006.sht")));
    if (AShipment->GetWagonsExists() && ELPCount(AShipment->GetWagons()) > 1) {
        IPtr<TELPConverterCIMEnclosureWagon> list(new TELPConverterCIMEnclosureWagon(utils, collector(), borderPoints));
        Write(*list, AShipment, dir.filePath(QStringLiteral("WCIM_2006.sht")));
    }
    return 0;
}

// The SMGS letter and, with more than one wagon, the annex.
int WriteSMGS(const TELPSMGSShipment& AShipment, const QString& AOutDir)
{
    if (!QDir().mkpath(AOutDir))
        throw Exception(QStringLiteral("Nie można utworzyć folderu %1").arg(AOutDir));
    const QDir dir(AOutDir);
    IPtr<TCommonParametryPliki> files(new TCommonParametryPliki());
    const QDir dane(files->GetFolderDane());
    auto dictionary = [&dane](const QString& AName) {
        return IPtr<IHbDataSetFactory>(new THbFDMemTableFactory(dane.filePath(AName)));
    };
    TELPSMGSDictionaries d;
    d.Transliteration = CreateRussianTextConversion();
    IPtr<IHbRICSCarriers> rics(new TRvRICSCariersData(dictionary(QStringLiteral("UIC_Przewoznicy.xml"))));
    d.BorderPoints = IPtr<IELPSMGSBorderPointsData>(
        new TELPSMGSBorderPointsData(dictionary(QStringLiteral("ELPSMGS_PunktyGraniczne.xml"))));
    d.Carriers = IPtr<IELPSMGSCariersData>(
        new TELPSMGSCariersData(dictionary(QStringLiteral("ELPSMGS_Przewoznicy.xml")), d.Transliteration, rics));
    d.CountriesKPP = IPtr<IELPSMGSCountriesKPPData>(
        new TELPSMGSCountriesKPPData(dictionary(QStringLiteral("ELPSMGS_KrajeKPP.xml")), d.Transliteration));
    d.Packages = IPtr<IELPSMGSPackageData>(new TELPSMGSPackageData(dictionary(QStringLiteral("ELPSMGS_Opakowania.xml"))));
    d.SealPropertyFeatures = IPtr<IELPSMGSSealPropertyFeatureData>(
        new TELPSMGSSealPropertyFeaturesData(dictionary(QStringLiteral("ELPSMGS_PlombyCechyWlasnosci.xml"))));
    d.WeightMethod =
        IPtr<IELPSMGSWeightMethodData>(new TELPSMGSWeightMethodData(dictionary(QStringLiteral("ELPSMGS_SposUstMasy.xml"))));
    d.WagonOwners = IPtr<IELPSMGSWagonOwnersData>(
        new TELPSMGSWagonOwnersData(dictionary(QStringLiteral("ELPSMGS_WagonyWlasciciele.xml")), d.Transliteration));
    IPtr<IShtBindingDocumentSectionUtils> utils(new TShtBindingDocumentSectionStdUtils());
    auto collector = [] {
        return IPtr<IRvSupplementarySheetData>(
            new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen));
    };
    IPtr<TELPConverterSMGSLetter> letter(new TELPConverterSMGSLetter(utils, collector(), d));
    Write(*letter, AShipment, dir.filePath(QStringLiteral("SMGS2015.sht")));
    if (AShipment->GetWagonsExists() && ELPCount(AShipment->GetWagons()) > 1) {
        IPtr<TELPConverterSMGSEnclosureWagon> annex(new TELPConverterSMGSEnclosureWagon(utils, collector(), d));
        Write(*annex, AShipment, dir.filePath(QStringLiteral("SMGS2015_Zal.sht")));
    }
    return 0;
}

// Converts an arrival record with a letter and, when AEnclosure, an
// enclosure converter; both run before anything is written, so that a
// failure leaves no half.
template <class TLetter, class TEnclosure, class TData>
void WriteArrivalSheets(const TData& AData, bool AEnclosure, const QString& AOutDir, const QString& ALetterFile,
                        const QString& AEnclosureFile, const QString& ARubricTemplate)
{
    IPtr<IShtBindingDocumentSectionUtils> utils(new TShtBindingDocumentSectionStdUtils());
    auto collector = [&ARubricTemplate] {
        return IPtr<IRvSupplementarySheetData>(new TRvSupplementarySheetData(ARubricTemplate, kSupplementarySheetLineLen));
    };
    TMemoryStream letterOut, enclosureOut;
    IPtr<TLetter> letter(new TLetter(utils, collector()));
    letter->Execute(AData, letterOut);
    Warn(letter->GetWarnings());
    if (AEnclosure) {
        IPtr<TEnclosure> enclosure(new TEnclosure(utils, collector()));
        enclosure->Execute(AData, enclosureOut);
        Warn(enclosure->GetWarnings());
    }
    if (!QDir().mkpath(AOutDir))
        throw Exception(QStringLiteral("Nie można utworzyć folderu %1").arg(AOutDir));
    const QDir dir(AOutDir);
    SaveFileAtomic(dir.filePath(ALetterFile), letterOut.Data());
    if (AEnclosure)
        SaveFileAtomic(dir.filePath(AEnclosureFile), enclosureOut.Data());
}

template <class TReader, class TData>
TData ReadArrival(TStream& AStream)
{
    TData data;
    IPtr<TReader> reader(new TReader(IPtr<IHbELPArrivalDocumentData>(new THbELPArrivalDocumentDataXML())));
    reader->LoadFromStream(AStream, data);
    return data;
}

// An arrival document: its id on standard output, then its workbooks.
int WriteArrival(const QString& AInput, const QString& AOutDir)
{
    TFileStream stream(AInput, fmOpenRead | fmShareDenyWrite);
    QString id;
    if (!THbDocTypeRecognizerELPArrival().Recognize(stream, id))
        throw Exception(QStringLiteral("Plik nie jest dokumentem przybycia przewoźnika: %1").arg(AInput));
    QTextStream(stdout) << "ELP_ARR_" << id << "\n";
    stream.SetPosition(0);
    if (id.compare(QStringLiteral("CIM"), Qt::CaseInsensitive) == 0) {
        const auto data = ReadArrival<THbELPPrzybycieListCIMOdczyt, THbELPPrzybycieCIMDane>(stream);
        WriteArrivalSheets<TELPConverterCIMArrival, TELPConverterCIMArrivalEnclosure>(
            data, data.ZalacznikObecny, AOutDir, QStringLiteral("CIM2006.sht"), QStringLiteral("WCIM_2006.sht"),
            kELPForeignRubricTemplate);
    } else if (id.compare(QStringLiteral("COUNTRY"), Qt::CaseInsensitive) == 0) {
        const auto data = ReadArrival<THbELPPrzybycieListKrajOdczyt, THbELPPrzybycieListKrajDane>(stream);
        WriteArrivalSheets<TELPConverterCountryArrival, TELPConverterCountryArrivalEnclosure>(
            data, data.Zalacznik, AOutDir, QStringLiteral("LP.sht"), QStringLiteral("LP_ZAL2002.sht"),
            kELPCountryRubricTemplate);
    } else if (id.compare(QStringLiteral("SMGS"), Qt::CaseInsensitive) == 0) {
        const auto data = ReadArrival<THbELPPrzybycieListSMGSOdczyt, THbELPPrzybycieSMGSDane>(stream);
        WriteArrivalSheets<TELPConverterSMGSArrival, TELPConverterSMGSArrivalEnclosure>(
            data, data.ZalacznikObecny, AOutDir, QStringLiteral("SMGS2015.sht"), QStringLiteral("SMGS2015_Zal.sht"),
            kELPForeignRubricTemplate);
    } else {
        throw Exception(QStringLiteral("Nieznany rodzaj dokumentu przybycia: %1").arg(id));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString kind, input, outDir;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--kind") || a == QStringLiteral("-o")) {
            if (i + 1 >= args.size())
                return Usage(QStringLiteral("%1 needs a value").arg(a));
            (a == QStringLiteral("-o") ? outDir : kind) = args[++i];
        } else if (a.startsWith(u'-')) {
            return Usage(QStringLiteral("unknown option %1").arg(a));
        } else if (input.isEmpty()) {
            input = a;
        } else {
            return Usage(QStringLiteral("one note at a time"));
        }
    }
    if (kind.isEmpty() || input.isEmpty() || outDir.isEmpty())
        return Usage(QString());
    if (kind != QStringLiteral("country") && kind != QStringLiteral("cim") && kind != QStringLiteral("smgs") &&
        kind != QStringLiteral("arrival"))
        return Usage(QStringLiteral("unsupported kind %1").arg(kind));

    try {
        if (kind == QStringLiteral("arrival"))
            return WriteArrival(input, outDir);
        IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
        doc->LoadFromFile(input);
        if (kind == QStringLiteral("cim"))
            return WriteCIM(ELPCIM::GetCIMShipment(doc), outDir);
        if (kind == QStringLiteral("smgs"))
            return WriteSMGS(ELPSMGS::GetSMGSShipment(doc), outDir);
        TELPCountryShipment shipment = ELPCountry::GetCountryShipment(doc);
        if (!QDir().mkpath(outDir))
            throw Exception(QStringLiteral("Nie można utworzyć folderu %1").arg(outDir));
        const QDir dir(outDir);

        // One program's worth of services: the shared section utilities and a
        // collector per converter.
        IPtr<IShtBindingDocumentSectionUtils> utils(new TShtBindingDocumentSectionStdUtils());
        auto collector = [] {
            return IPtr<IRvSupplementarySheetData>(
                new TRvSupplementarySheetData(kELPCountryRubricTemplate, kSupplementarySheetLineLen));
        };
        IPtr<TELPConverterCountryLetter> letter(new TELPConverterCountryLetter(utils, collector()));
        Write(*letter, shipment, dir.filePath(QStringLiteral("LP.sht")));
        if (ELPCountryHasEnclosure(shipment)) {
            const bool uti = shipment->GetShipmentBaseInfoExists() &&
                             shipment->GetShipmentBaseInfo()->GetType() == QStringLiteral("UTI");
            if (uti) {
                IPtr<TELPConverterCountryEnclosureUTI> c(
                    new TELPConverterCountryEnclosureUTI(utils, collector(), nullptr));
                Write(*c, shipment, dir.filePath(QStringLiteral("LP_ZalUTI.sht")));
            } else {
                IPtr<TELPConverterCountryEnclosureWagon> c(new TELPConverterCountryEnclosureWagon(utils, collector()));
                Write(*c, shipment, dir.filePath(QStringLiteral("LP_ZAL2002.sht")));
            }
        }
    } catch (const Exception& e) {
        QTextStream(stderr) << "elp2sht: " << e.Message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "elp2sht: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
