// Legacy DBF documents for developers:
//   rvdbf info <file.dbf>              the file's kind ("List CIM 11.0 (2006)")
//                                      and its code name, document kind,
//                                      number of notes, note size and file
//                                      size, one "name: value" line each
//   rvdbf load <file.dbf> --out <f.sht> [--data <dir>] [--dsk <rv.dsk>]
//                                      recognises the file as the editor
//                                      does, reads every note into documents
//                                      of its kind (the catalogue and
//                                      structure files of the data folder,
//                                      by default the one built beside the
//                                      tools) and writes them as a workbook;
//                                      the parameters file gives the code
//                                      page assumed when the file names none
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvDbfInfo.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "platform/di/Container.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/rtl/Exceptions.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: rvdbf info <file.dbf>\n"
                 "       rvdbf load <file.dbf> --out <file.sht> [--data <dir>] [--dsk <rv.dsk>]\n");
    return 2;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "rvdbf: %s\n", qPrintable(text));
    return 1;
}

QString Message(const Exception& e)
{
    QString m = e.Message();
    for (auto inner = e.InnerException(); inner; inner = inner->InnerException())
        m += u' ' + inner->Message();
    return m;
}

int Info(const QString& AFile)
{
    TFileStream s(AFile, fmOpenRead | fmShareDenyWrite);
    TDbfStream dbf(s, false, AFile);
    const TFileTypes kind = RodzajPliku(dbf);
    QString doc;
    try {
        doc = RodzajListuNazwa(FileTypeToDocType(kind));
    } catch (const EDocumentNotRecognized&) {
        doc = QStringLiteral("-");
    }
    QByteArray out;
    out += "Rodzaj listu: " + DbfKindText(kind).toUtf8() + '\n';
    out += "Kod: " + FileTypeName(kind).toUtf8() + " (" + QByteArray::number(int(kind)) + ")\n";
    out += "Dokument: " + doc.toUtf8() + '\n';
    out += "Ilość listów: " + QByteArray::number(dbf.GetRecNum()) + '\n';
    out += "Wielkość listu: " + QByteArray::number(int(dbf.GetRecordSize()) + 1) + '\n';
    out += "Wielkość pliku: " + QByteArray::number(s.Size()) + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

int Load(const QStringList& AArgs)
{
    QString in, out, dsk;
    QString data = QStringLiteral(RVDBF_DATA_DIR);
    for (int i = 0; i < AArgs.size(); ++i) {
        const QString& a = AArgs[i];
        const bool hasValue = i + 1 < AArgs.size();
        if (a == u"--out" && hasValue)
            out = AArgs[++i];
        else if (a == u"--data" && hasValue)
            data = AArgs[++i];
        else if (a == u"--dsk" && hasValue)
            dsk = AArgs[++i];
        else if (in.isEmpty() && !a.startsWith(u"--"))
            in = a;
        else
            return Usage();
    }
    if (in.isEmpty() || out.isEmpty())
        return Usage();
    if (!QFileInfo(data).isDir())
        return Fail(QStringLiteral("%1: no such folder").arg(data));

    // the data folder's repository opened as the editor opens it; the
    // catalogue's file names start at %APPDIR%
    qputenv("HB_APPDIR", QFile::encodeName(QFileInfo(data).absoluteFilePath()));
    HbAppOptionsInitialize();
    RegisterRvDocIntfTypes();
    RegisterRvDocOperationsTypes();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDocumentShtDataTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterHbProcessFactoryTypes();
    PrepareObjRepoFileOptions(QDir(data).filePath(QStringLiteral("Parametry")), QStringLiteral("rv_root_config"));

    TParametryProgramu parametry;
    if (!dsk.isEmpty())
        parametry.LoadFromFile(dsk, false);
    RegisterRvDocumentDbfDataTypes(&parametry);
    // the DBF files last, as the editor tries them
    ServiceLocator::GetService<IDocumentRecognizeSetup>()->RegisterRecognizer(
        IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatDbf(&parametry)));

    TFileStream s(in, fmOpenRead | fmShareDenyWrite);
    TDocumentRecognizeInfos infos = ServiceLocator::GetService<IDocumentRecognize>()->Recognize(s);
    TDocumentRecognizeInfo& info = *infos.front();
    TRvDocumentStructFactory factory;
    std::unique_ptr<TAbstractDocumentsList> list = factory.CreateStruct(info.DokumentId());
    s.SetPosition(0);
    IPtr<IRvDocumentFormatLoader> loader = info.FormatLoader();
    if (auto* dbf = dynamic_cast<TRvDocumentDbfDataLoader*>(loader.get()))
        dbf->SetFileName(in);
    loader->SetDocumentData(list.get());
    loader->LoadFromStream(s);
    loader->SetDocumentData(nullptr);
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    writer.SaveToFile(out);
    std::printf("%s: %d %s\n", qPrintable(QFileInfo(out).fileName()), list->GetCount(),
                qPrintable(info.DokumentId()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString cmd = args.takeFirst();
    try {
        if (cmd == u"info" && args.size() == 1)
            return Info(args[0]);
        if (cmd == u"load")
            return Load(args);
    } catch (const Exception& e) {
        return Fail(Message(e));
    }
    return Usage();
}
