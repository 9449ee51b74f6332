// Developer tool: the domestic transfer between carrier XML and a note.
//
//   elp-transfer roundtrip <in.xml> <out.xml>   the carrier file imported into a
//                                               note and exported again (file
//                                               registration, uncorrected)
//   elp-transfer sum <in.xml>                   the imported note's check sum
//
// The transfer options are the program's defaults. Exit status: 0 done, 1 an
// error (its message on stderr), 64 wrong arguments.

#include "documents/contract/HbCheckSum.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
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

int RoundTrip(const QString& source, const QString& target)
{
    std::unique_ptr<TELPDocumentData> note = Import(source);
    TMemoryStream xml;
    ServiceLocator::GetService<IELPExportProcess>(ELPCountryExportProcessName)->Execute(xml, note.get(), srmFile, false);
    // a failed write leaves the file that was there
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(xml.Data()) != xml.Data().size() || !out.commit()) {
        Print(stderr, QStringLiteral("Nie można zapisać pliku: ") + target);
        return 1;
    }
    return 0;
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
        // no profile here: the options' defaults
        GlobalContainer().RegisterInstance<IQDELPTransferOptions>(ELPTransferOptionsDefaults());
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
