// Developer tool: the transfer between carrier XML and a note.
//
//   elp-transfer roundtrip <in.xml> <out.xml>   the carrier file imported into a
//                                               note and exported again (file
//                                               registration, uncorrected)
//   elp-transfer roundtrip --kind cim [--correct] <note.xml> <out.xml>
//                                               an international note exported
//                                               (file registration; with
//                                               --correct through the carrier's
//                                               CIM corrector): a carrier CIM file
//                                               imported first, or a note in the
//                                               workbook store's published form
//                                               (root element TELPCIMData)
//   elp-transfer sum <in.xml>                   the imported note's check sum
//
// The transfer options are the program's defaults. Exit status: 0 done, 1 an
// error (its message on stderr), 64 wrong arguments.

#include "documents/contract/HbCheckSum.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/service/HbELPPKPCargo.Factories.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>
#include <memory>

namespace {

void Print(FILE* out, const QString& text)
{
    std::fputs(text.toUtf8().constData(), out);
    std::fputc('\n', out);
}

std::unique_ptr<TELPDocumentData> Import(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    doc->LoadFromStream(stream);
    TELPDocumentData* data = nullptr;
    ServiceLocator::GetService<IELPImportProcess>(ELPCountryImportProcessName)->Execute(doc, data);
    return std::unique_ptr<TELPDocumentData>(data);
}

int Write(const QString& target, TMemoryStream& xml)
{
    // a failed write leaves the file that was there
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(xml.Data()) != xml.Data().size() || !out.commit()) {
        Print(stderr, QStringLiteral("Nie można zapisać pliku: ") + target);
        return 1;
    }
    return 0;
}

int RoundTrip(const QString& source, const QString& target)
{
    std::unique_ptr<TELPDocumentData> note = Import(source);
    TMemoryStream xml;
    ServiceLocator::GetService<IELPExportProcess>(ELPCountryExportProcessName)->Execute(xml, note.get(), srmFile, false);
    return Write(target, xml);
}

int RoundTripCIM(const QString& source, const QString& target, bool correct)
{
    TFileStream stream(source, fmOpenRead | fmShareDenyWrite);
    const QByteArray bytes = stream.ReadBytes(stream.Size());
    pugi::xml_document xml;
    THbXMLSerializer::LoadDocument(xml, bytes);
    pugi::xml_node root = xml.document_element();
    std::unique_ptr<TELPDocumentData> note;
    if (qstrcmp(root.name(), "TELPCIMData") == 0) {
        auto published = std::make_unique<TELPCIMData>();
        THbXMLSerializerCore::ReadPublished(root, published.get(), THbXMLPublishedRead{});
        note = std::move(published);
    } else if (QByteArray(root.name()).endsWith("shipment")) {
        TMemoryStream in;
        in.WriteBytes(bytes);
        in.SetPosition(0);
        IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
        doc->LoadFromStream(in);
        TELPDocumentData* data = nullptr;
        ServiceLocator::GetService<IELPImportProcess>(ELPCIMImportProcessName)->Execute(doc, data);
        note.reset(data);
    } else {
        Print(stderr, QStringLiteral("Plik nie zawiera listu CIM: ") + source);
        return 1;
    }
    TMemoryStream out;
    ServiceLocator::GetService<IELPExportProcess>(ELPCIMExportProcessName)->Execute(out, note.get(), srmFile, correct);
    return Write(target, out);
}

int Sum(const QString& source)
{
    std::unique_ptr<TELPDocumentData> note = Import(source);
    IPtr<IHbCheckSum32> sum(new THbCheckSumCRC32);
    Print(stdout, QString::number(note->DataCheckSum(sum.get(), 0, 0)));
    return 0;
}

int Usage()
{
    Print(stderr, QStringLiteral("usage: elp-transfer roundtrip <in.xml> <out.xml>\n"
                                 "       elp-transfer roundtrip --kind cim [--correct] <note.xml> <out.xml>\n"
                                 "       elp-transfer sum <in.xml>"));
    return 64;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        RegisterELPCountryModelTypes();
        RegisterELPCountryTransferServices();
        RegisterELPCIMTransferServices();
        TELPPKPCargoFactoriesPreparator::PrepareCorrectors();
        // no profile here: the options' defaults
        GlobalContainer().RegisterInstance<IQDELPTransferOptions>(ELPTransferOptionsDefaults());
        if (args.size() >= 5 && args[0] == QLatin1String("roundtrip") && args[1] == QLatin1String("--kind") &&
            args[2] == QLatin1String("cim")) {
            const bool correct = args.size() == 6 && args[3] == QLatin1String("--correct");
            if (args.size() == 5 || correct)
                return RoundTripCIM(args[args.size() - 2], args[args.size() - 1], correct);
            return Usage();
        }
        if (args.size() == 3 && args[0] == QLatin1String("roundtrip"))
            return RoundTrip(args[1], args[2]);
        if (args.size() == 2 && args[0] == QLatin1String("sum"))
            return Sum(args[1]);
        return Usage();
    } catch (const Exception& e) {
        Print(stderr, e.Message());
        return 1;
    }
}
