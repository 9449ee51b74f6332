// Developer tool: what the program makes of a document file.
//
//   elp-open <file>                              the document id, type and filter
//   elp-open --to-workbook <file> <out.sht> [<id>]
//                                                the notes the file holds, as an
//                                                e-document workbook (id
//                                                "ELPDocCountry" unless given)
//   elp-open --load <file>                       each note's class and check sum;
//                                                a CIM note also its kind and
//                                                its number of wagons; the file
//                                                is a workbook, a carrier file or
//                                                one note in the store's own form
//
// The dictionaries are read from MetaDane beside the program ($HB_APPDIR).
// Exit status: 0 done, 1 an error (its message on stderr), 2 not recognised,
// 64 wrong arguments.

#include "documents/contract/HbCheckSum.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uQDFileRecognizerCore.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

void Print(FILE* out, const QString& text)
{
    std::fputs(text.toUtf8().constData(), out);
    std::fputc('\n', out);
}

int Recognize(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    QString filter, type;
    try {
        if (!ServiceLocator::GetService<IQDDocRecognizerService>()->Recognize(stream, filter, type)) {
            Print(stderr, QStringLiteral("Nie można rozpoznać typu dla pliku: ") + fileName);
            return 2;
        }
    } catch (EFileRecognizerError& e) {
        e.FillFileName(fileName);
        throw;
    }
    auto* chain = dynamic_cast<TQDDocRecognizerService*>(ServiceLocator::GetService<IQDDocRecognizerService>().get());
    if (chain && !chain->LastDocumentId().isEmpty())
        Print(stdout, QStringLiteral("id: ") + chain->LastDocumentId());
    Print(stdout, QStringLiteral("type: ") + type);
    Print(stdout, QStringLiteral("filter: ") + filter);
    return 0;
}

// One note in the store's own published form (its root element names the
// note class): the fixtures of the e-note models are kept so.
bool LoadPublishedNote(const QString& fileName, TDocumentEditDataList& notes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    pugi::xml_document xml;
    try {
        THbXMLSerializer::LoadDocument(xml, f.readAll());
    } catch (const Exception&) {
        return false;
    }
    const QString root = QString::fromUtf8(xml.document_element().name());
    TClass cls = root.isEmpty() ? nullptr : FindClass(root);
    if (!cls || !cls->InheritsFrom(TELPDocumentData::StaticClass()))
        return false;
    std::unique_ptr<TELPDocumentData> note(CreateObjectAs<TELPDocumentData>(root));
    if (!note)
        return false;
    THbXMLSerializerCore::ReadPublished(xml.document_element(), note.get(), THbXMLPublishedRead{});
    notes.Add(note.release());
    return true;
}

void LoadNotes(const QString& fileName, TDocumentEditDataList& notes)
{
    if (LoadPublishedNote(fileName, notes))
        return;
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    try {
        TELPDocumentsStorage::Load(notes, stream);
    } catch (EFileRecognizerError& e) {
        e.FillFileName(fileName);
        throw;
    }
}

int ToWorkbook(const QString& fileName, const QString& target, const QString& id)
{
    TDocumentEditDataList notes(true);
    LoadNotes(fileName, notes);
    TMemoryStream workbook;
    TELPDocumentsStorage::Save(notes, workbook, id);
    // a failed write leaves the file that was there
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(workbook.Data()) != workbook.Data().size() || !out.commit()) {
        Print(stderr, QStringLiteral("Nie można zapisać pliku: ") + target);
        return 1;
    }
    Print(stdout, QStringLiteral("notes: %1").arg(notes.Count()));
    return 0;
}

int Load(const QString& fileName)
{
    TDocumentEditDataList notes(true);
    LoadNotes(fileName, notes);
    IPtr<IHbCheckSum32> sum(new THbCheckSumCRC32);
    for (int i = 0; i < notes.Count(); ++i) {
        QString line = QStringLiteral("%1 %2 %3").arg(i + 1).arg(notes[i]->ClassName()).arg(notes[i]->CalcCheckSum(sum.get(), 0));
        if (auto* cim = dynamic_cast<TELPCIMData*>(notes[i]))
            line += QStringLiteral(" %1 wagons: %2").arg(cim->ShipmentCIM()->Kind()).arg(cim->WagonsList().Count());
        Print(stdout, line);
    }
    return 0;
}

int Usage()
{
    Print(stderr, QStringLiteral("usage: elp-open <file>\n"
                                 "       elp-open --to-workbook <file> <out.sht> [<id>]\n"
                                 "       elp-open --load <file>"));
    return 64;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        RegisterELPIntakeServices();
        // carrier notes are read through their kind's import, with the options' defaults
        RegisterELPCountryTransferServices();
        RegisterELPCIMTransferServices();
        GlobalContainer().RegisterInstance<IQDELPTransferOptions>(ELPTransferOptionsDefaults());
        if (args.size() == 1 && !args[0].startsWith(QLatin1String("--")))
            return Recognize(args[0]);
        if (args.size() == 2 && args[0] == QLatin1String("--load"))
            return Load(args[1]);
        if ((args.size() == 3 || args.size() == 4) && args[0] == QLatin1String("--to-workbook"))
            return ToWorkbook(args[1], args[2], args.value(3, QStringLiteral("ELPDocCountry")));
        return Usage();
    } catch (const Exception& e) {
        Print(stderr, e.Message());
        return 1;
    }
}
