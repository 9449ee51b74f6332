// elp2sht --kind country <note.xml> -o <dir>
//
// Writes the workbooks of a domestic e-consignment note into <dir>: "LP.sht"
// (the letter) and, when the note needs one, its enclosure ("LP_ZalUTI.sht"
// for a shipment of type "UTI", else "LP_ZAL2002.sht"). The converters'
// warnings go to standard error, one a line. Exit status: 0 written, 1 the
// note could not be read or written, 2 wrong arguments.

#include "documents/workbook/uXmlDocBindingUtils.h"
#include "enote/sheets/uELPConverterCountryEnclosure.h"
#include "enote/sheets/uELPConverterCountryLetter.h"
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
    err << "Usage: elp2sht --kind country <note.xml> -o <dir>\n";
    return 2;
}

void Warn(const QList<TELPConverterWarning>& AWarnings)
{
    QTextStream err(stderr);
    for (const TELPConverterWarning& w : AWarnings)
        err << "Rubryka " << w.Section << ": " << w.Text << "\n";
}

// Runs the converter into a stream and saves the workbook under the folder's document id.
void Write(IELPConverterCountry& AConverter, const TELPCountryShipment& AShipment, const QString& AFileName)
{
    TMemoryStream m;
    AConverter.Execute(AShipment, m);
    Warn(AConverter.GetWarnings());
    SaveFileAtomic(AFileName, m.Data());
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
    if (kind != QStringLiteral("country"))
        return Usage(QStringLiteral("unsupported kind %1").arg(kind));

    try {
        IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
        doc->LoadFromFile(input);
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
