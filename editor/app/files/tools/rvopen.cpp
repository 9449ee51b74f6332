// rvopen: the documents the editor makes of a file, for developers.
//
//   rvopen --dump <file> [--data <dir>]
//
// The file goes through the editor's recognition as rv opens it (a
// workbook, a carrier e-consignment note or arrival document converted into
// its workbooks, a DBF file); each entry is read into documents of its kind
// and listed: one line "<kind>\t<saveable|not saveable>\t<n> document(s)",
// then each document's filled fields, one line
// "  <document> (<group>, <number>) <field name> "<value>"". The data folder
// (the options repository, the structures and the carrier dictionaries, by
// default the one rv is built in) is opened as rv opens its own folder.

#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "documents/workbook/uRvDocSMGS2015XmlCorrector.h"
#include "documents/workbook/uXmlDocCorrectorCIM2006.h"
#include "documents/workbook/uXmlDocCorrectorCTL.h"
#include "editor/app/files/uRvDocELPRegister.h"
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvParametry.h"
#include "editor/notepads/uRvDocStore.h"
#include "enote/sheets/uRvSheetRegistrations.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: rvopen --dump <file> [--data <dir>]\n");
    return 2;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "rvopen: %s\n", qPrintable(text));
    return 1;
}

QString Message(const Exception& e)
{
    QString m = e.Message();
    for (auto inner = e.InnerException(); inner; inner = inner->InnerException())
        m += u' ' + inner->Message();
    return m;
}

void Out(const QString& ALine)
{
    const QByteArray bytes = ALine.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Control characters of a value shown escaped, so that one field is one line.
QString Quoted(const QString& AValue)
{
    QString q;
    for (QChar c : AValue) {
        if (c == u'"' || c == u'\\')
            q += u'\\';
        if (c.unicode() < 0x20)
            q += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            q += c;
    }
    return u'"' + q + u'"';
}

void Dump(TDocumentRecognizeInfo& AEntry)
{
    TRvDocumentStructFactory factory;
    std::unique_ptr<TAbstractDocumentsList> list = factory.CreateStruct(AEntry.DokumentId());
    if (AEntry.Stream())
        AEntry.Stream()->SetPosition(0);
    RvLoadRecognizedDocuments(AEntry, list.get(), nullptr);
    const int count = list->GetCount();
    Out(QStringLiteral("%1\t%2\t%3 %4")
            .arg(AEntry.DokumentId(), AEntry.Saveable() ? QStringLiteral("saveable") : QStringLiteral("not saveable"))
            .arg(count)
            .arg(count == 1 ? QStringLiteral("document") : QStringLiteral("documents")));
    for (int d = 0; d < count; ++d) {
        TRvDokDane* doc = list->GetItems(d);
        TBufElemList* fields = doc ? doc->StructInfo() : nullptr;
        if (!fields)
            continue;
        for (int i = fields->GetFirstNum(); i <= fields->GetLastNum(); ++i) {
            const TBuforElemInfo* f = fields->GetEl(i);
            if (!f || f->IsVirtual() || !f->HasData())
                continue;
            const QString value = doc->GetStr(i);
            if (value.trimmed().isEmpty())
                continue;
            Out(QStringLiteral("  %1 (%2, %3) %4 %5")
                    .arg(d + 1)
                    .arg(int(f->Numer))
                    .arg(f->NrWGr)
                    .arg(f->Pole, Quoted(value)));
        }
    }
}

int Open(const QString& AFile, const QString& AData)
{
    // the data folder as the editor's own: the catalogue's file names and
    // "%FOLDER_DANE%" start at %APPDIR%
    qputenv("HB_APPDIR", QFile::encodeName(QFileInfo(AData).absoluteFilePath()));
    HbAppOptionsInitialize();
    RegisterRvDocIntfTypes();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterRvDocumentShtDataTypes();
    RegisterGlobalXmlSheetCorrector();
    RegisterXmlCim2006Corrector();
    RegisterXmlCTLCorrector();
    RegisterSMGS2015XMLCorrector();
    RegisterSheetServices();
    RegisterRvDocOperationsTypes();
    RegisterRvDocELPTypes();
    RegisterRvDocELPRecognizers(*ServiceLocator::GetService<IDocumentRecognizeSetup>());
    RegisterHbProcessFactoryTypes();
    PrepareObjRepoFileOptions(QDir(AData).filePath(QStringLiteral("Parametry")), QStringLiteral("rv_root_config"));
    TParametryProgramu parametry;
    RegisterRvDocumentDbfDataTypes(&parametry);
    // the DBF files last, as the editor tries them
    ServiceLocator::GetService<IDocumentRecognizeSetup>()->RegisterRecognizer(
        IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatDbf(&parametry)));

    TFileStream stream(AFile, fmOpenRead | fmShareDenyWrite);
    TDocumentRecognizeInfos entries;
    try {
        entries = ServiceLocator::GetService<IDocumentRecognize>()->Recognize(stream);
    } catch (const EFileRecognizerError&) {
        throw EFileRecognizerError(QStringLiteral("Nieobsługiwany typ plików: %s"), {AFile});
    }
    for (const auto& entry : entries) {
        if (auto* dbf = dynamic_cast<TRvDocumentDbfDataLoader*>(entry->FormatLoader().get()))
            dbf->SetFileName(AFile);
        Dump(*entry);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString file;
    QString data = QStringLiteral(RVOPEN_DATA_DIR);
    bool dump = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--dump")
            dump = true;
        else if (a == u"--data" && i + 1 < args.size())
            data = args[++i];
        else if (file.isEmpty() && !a.startsWith(u"--"))
            file = a;
        else
            return Usage();
    }
    if (!dump || file.isEmpty())
        return Usage();
    if (!QFileInfo(data).isDir())
        return Fail(QStringLiteral("%1: no such folder").arg(data));
    try {
        return Open(file, data);
    } catch (const Exception& e) {
        return Fail(QStringLiteral("%1: %2").arg(file, Message(e)));
    }
}
