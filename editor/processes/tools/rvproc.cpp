// The document processes for developers:
//   rvproc dump <file.sht>          every field of every document as
//                                   "group:number=text" (trailing blanks
//                                   removed; empty fields left out), a line
//                                   "# document n" before each document
//   rvproc run --repo <export.xml> --tree <path> --in <a.sht>
//              --field <group:number> [--force] --out <b.sht>
//                                   imports the repository export, takes the
//                                   automatic-edit tree at <path>, runs it on
//                                   the first document with the given field
//                                   as the one being edited (unforced unless
//                                   --force), and writes the workbook; when
//                                   no document changed (CRC-32 of every
//                                   document's buffer) the input is copied
//                                   unchanged
//   rvproc import --repo <export.xml> --tree <path> --csv <rows.csv>
//                 --in <a.sht> --out <b.sht> [--append] [--sep <c>]
//                 [--encoding <e>]
//                                   imports the repository export, takes the
//                                   process at <path> and runs it on the
//                                   workbook with the CSV rows (header line
//                                   with the field names, UTF-8 by default)
//                                   as its data set, the navigator on the
//                                   last document and the import mode
//                                   update (or append); writes the workbook
//   rvproc kinds [--data <dir>]    every kind of the document-kinds catalogue
//                                   of the data folder (its "Parametry"
//                                   repository; %APPDIR% is the folder), one
//                                   line each: kind, catalogue id, number of
//                                   fields of its structure file, mask file
//                                   ("-" when none), display name
//   rvproc csv [--sep <c>] [--no-header] [--no-quotes] [--encoding <e>] <file>
//                                   the records of a delimited text file as
//                                   the CSV parser splits them: a line
//                                   "RecordCount n", the field names (with a
//                                   header line), then one line per record,
//                                   each value in brackets; encodings ansi
//                                   (the default), utf8, utf16le, utf16be
//   rvproc store [--data <dir>] --sources <root> <tree.xml>...
//                                   puts each process tree (or other object
//                                   as the repository serialises it) into the data
//                                   folder's repository at its path below
//                                   <root>, "\" for "/" and without ".xml";
//                                   an element no property of the object
//                                   reads fails, naming it
//   rvproc check [--data <dir>]     runs every kind's "Edycja automatyczna"
//                                   and "Kontrola automatyczna" of the data
//                                   folder's repository on an empty document
//                                   of the kind, unforced with each group's
//                                   first field as the one edited, then
//                                   forced; one line per tree run
// Options of dump and run: --structs <dir> (the structure files "<kind>.wsp"; by
// default the ones built beside the tools).
#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "editor/notepads/uDataRefreshProcess.h"
#include "editor/notepads/uRvDocSzablonyWybor.h"
#include "editor/notepads/uRvSzablony.h"
#include "editor/model/HbCSVParser.h"
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/processes/RvProcessTypes.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbCoreIntf.h"
#include "framework/HbObjectStore.h"
#include "framework/uCommonObjRepoParams.h"
#include "framework/HbFileUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/Exceptions.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <pugixml.hpp>
#include <cstdio>
#include <memory>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: rvproc dump <file.sht> [--structs <dir>]\n"
                 "       rvproc run --repo <export.xml> --tree <path> --in <a.sht> --field <group:number>\n"
                 "                  [--force] --out <b.sht> [--structs <dir>]\n"
                 "       rvproc import --repo <export.xml> --tree <path> --csv <rows.csv> --in <a.sht>\n"
                 "                     --out <b.sht> [--append] [--sep <c>] [--encoding <e>] [--structs <dir>]\n"
                 "       rvproc kinds [--data <dir>]\n"
                 "       rvproc csv [--sep <c>] [--no-header] [--no-quotes] [--encoding <e>] <file>\n"
                 "       rvproc store [--data <dir>] --sources <root> <tree.xml>...\n"
                 "       rvproc check [--data <dir>]\n");
    return 2;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "rvproc: %s\n", qPrintable(text));
    return 1;
}

QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("%1: %2").arg(name, f.errorString()));
    return f.readAll();
}

// A workbook file read with its kind's structure file.
std::unique_ptr<TDocumentsList> LoadWorkbook(const QByteArray& AData, const QString& AStructs)
{
    QString kind;
    if (!TDocumentRecognizeFormatSht::WorkbookDocumentId(AData, kind))
        throw EReadError(QStringLiteral("not a workbook file"));
    // the kind names a file of the structure folder only
    if (kind.isEmpty() || kind.contains(u'/') || kind.contains(u'\\') || kind.startsWith(u'.'))
        throw EReadError(QStringLiteral("no structure for the kind \"%1\"").arg(kind));
    auto list = std::make_unique<TDocumentsList>();
    auto layout = std::make_unique<TBufElemList>();
    layout->LoadFromFile(QDir(AStructs).filePath(kind + QStringLiteral(".wsp")));
    list->SetStructInfo(layout.release());
    list->SetStructInfoOwn(true);
    list->SetDocumentId(kind);
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(list.get());
    loader.LoadFromBytes(AData);
    return list;
}

int Dump(const QString& AFile, const QString& AStructs)
{
    std::unique_ptr<TDocumentsList> list = LoadWorkbook(ReadFile(AFile), AStructs);
    const TBufElemList* s = list->StructInfo();
    QByteArray out;
    for (int d = 0; d < list->GetCount(); ++d) {
        out += "# document " + QByteArray::number(d + 1) + '\n';
        const TRvDokDane* doc = list->GetItems(d);
        for (int i = s->GetFirstNum(); i <= s->GetLastNum(); ++i) {
            const TBuforElemInfo* e = s->GetEl(i);
            if (!e->HasData())
                continue;
            const QString text = RvTrimRight(doc->GetStr(i));
            if (text.isEmpty())
                continue;
            out += QStringLiteral("%1:%2=%3\n").arg(e->Numer).arg(e->NrWGr).arg(text).toUtf8();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

// The options repository in a folder of its own for the run (or, for
// the kinds, the data folder's own repository under the editor's root).
void PrepareRepository(const QString& AFolder, const QString& ARootId = QStringLiteral("rvproc_root"))
{
    HbAppOptionsInitialize();
    RegisterRvDocIntfTypes();
    RegisterRvDocOperationsTypes();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDocumentShtDataTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterHbProcessFactoryTypes();
    RegisterRvProcessTypesInOrder();
    RegisterDataRefreshProcessTypes();
    RegisterRvSzablonyTypes();
    RegisterRvDocSzablonyWyborTypes();
    // the dictionary choosers the shipped dictionary options name
    RegisterRvAppImportSlownikTypes();
    PrepareObjRepoFileOptions(AFolder, ARootId);
    if (ARootId != u"rvproc_root")
        return;
    // new documents are copies of a plain one
    TRvDokDane plain;
    HbObjectRepositoryIntf()->OptionsSet(RV_DOKUMENTY_DANE_PATH, &plain, {osoAllowCreate});
}

// The export goes where it was taken from: its branch is made first.
void ImportExport(const QString& AFile)
{
    QXmlStreamReader xml(ReadFile(AFile));
    QString path;
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (xml.isStartElement())
        path = xml.attributes().value(QLatin1String("RepoPath")).toString();
    if (path.endsWith(u'\\'))
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(u'\\');
    if (cut <= 0)
        throw EReadError(QStringLiteral("%1: no repository path in the export").arg(AFile));
    const QString parent = path.left(cut);
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    repo->PreparePath(parent);
    repo->ObjectTreeLoadFromFile(AFile, parent, {});
    // copies are made from the stored form, which the import leaves to the save
    repo->Save();
}

class TRunField : public IDocumentCurrentField {
public:
    int GetCurrentDocIndex() const override { return 0; }
    int GetCurrentFieldId() const override { return Group; }
    int GetCurrentFieldIndex() const override { return Number; }
    int GetCurrentFieldPos() const override { return 0; }
    QString GetDocumentId() const override { return Kind; }
    int Group = 0;
    int Number = 0;
    QString Kind;
};

int Run(const QStringList& AArgs, const QString& AStructs)
{
    QString repo, tree, in, out, field;
    bool force = false;
    for (int i = 0; i < AArgs.size(); ++i) {
        const QString& a = AArgs[i];
        const bool hasValue = i + 1 < AArgs.size();
        if (a == u"--force")
            force = true;
        else if (a == u"--repo" && hasValue)
            repo = AArgs[++i];
        else if (a == u"--tree" && hasValue)
            tree = AArgs[++i];
        else if (a == u"--in" && hasValue)
            in = AArgs[++i];
        else if (a == u"--out" && hasValue)
            out = AArgs[++i];
        else if (a == u"--field" && hasValue)
            field = AArgs[++i];
        else
            return Usage();
    }
    if (repo.isEmpty() || tree.isEmpty() || in.isEmpty() || out.isEmpty() || field.isEmpty())
        return Usage();
    TRunField current;
    const QStringList gn = field.split(u':');
    bool okG = false, okN = false;
    if (gn.size() == 2) {
        current.Group = gn[0].toInt(&okG);
        current.Number = gn[1].toInt(&okN);
    }
    if (!okG || !okN)
        return Fail(QStringLiteral("expected --field <group:number>: %1").arg(field));

    ImportExport(repo);

    const QByteArray input = ReadFile(in);
    auto list = LoadWorkbook(input, AStructs);
    current.Kind = list->DocumentId();
    IPtr<IDocumentAutoEditProcess> process = RvDocEditAutoProcessFind(tree);
    if (!process)
        return Fail(QStringLiteral("no automatic-edit process at %1").arg(tree));

    std::vector<uint32_t> before;
    for (int d = 0; d < list->GetCount(); ++d)
        before.push_back(list->GetItems(d)->DataCRC32());
    TRvDokSkoroszyt workbook;
    workbook.SetDokumentyId(list->DocumentId());
    TDocumentsList* docs = list.get();
    workbook.SetDokumentyDane(std::move(list));
    TRvDokSkoroszytNawigator navigator;
    navigator.SetSkoroszyt(&workbook);
    IPtr<IDocumentsListProcessData> data;
    if (Supports<IDocumentsListProcessData>(process->GetCustomData(), &data))
        data->SetNavigator(&navigator);
    process->SetDocCurrField(&current);
    try {
        process->Execute(force);
    } catch (...) {
        navigator.SetSkoroszyt(nullptr);
        throw;
    }
    bool changed = false;
    for (int d = 0; d < docs->GetCount(); ++d)
        changed = changed || docs->GetItems(d)->DataCRC32() != before[size_t(d)];
    QByteArray bytes = input;
    if (changed) {
        TDocumentsToXmlWriter writer;
        writer.SetDocumentData(docs);
        bytes = writer.SaveToBytes();
    }
    navigator.SetSkoroszyt(nullptr);
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return Fail(QStringLiteral("%1: %2").arg(out, f.errorString()));
    std::printf("%s\n", changed ? "changed" : "unchanged");
    return 0;
}

bool ParseEncoding(const QString& AName, TTextEncoding& AEncoding)
{
    const QString e = AName.toLower();
    if (e == u"ansi")
        AEncoding = teAnsi;
    else if (e == u"utf8")
        AEncoding = teUTF8;
    else if (e == u"utf16le")
        AEncoding = teUTF16LE;
    else if (e == u"utf16be")
        AEncoding = teUTF16BE;
    else
        return false;
    return true;
}

int Import(const QStringList& AArgs, const QString& AStructs)
{
    QString repo, tree, csv, in, out;
    bool append = false;
    THbCSVParser parser;
    TTextEncoding encoding = teUTF8;
    for (int i = 0; i < AArgs.size(); ++i) {
        const QString& a = AArgs[i];
        const bool hasValue = i + 1 < AArgs.size();
        if (a == u"--append")
            append = true;
        else if (a == u"--repo" && hasValue)
            repo = AArgs[++i];
        else if (a == u"--tree" && hasValue)
            tree = AArgs[++i];
        else if (a == u"--csv" && hasValue)
            csv = AArgs[++i];
        else if (a == u"--in" && hasValue)
            in = AArgs[++i];
        else if (a == u"--out" && hasValue)
            out = AArgs[++i];
        else if (a == u"--sep" && hasValue)
            parser.Options()->SetSeparator(AArgs[++i]);
        else if (a == u"--encoding" && hasValue) {
            if (!ParseEncoding(AArgs[++i], encoding))
                return Fail(QStringLiteral("unknown encoding: %1").arg(AArgs[i]));
        } else
            return Usage();
    }
    if (repo.isEmpty() || tree.isEmpty() || csv.isEmpty() || in.isEmpty() || out.isEmpty())
        return Usage();

    // the rows: one text field per CSV column, as wide as its longest value
    parser.LoadFromFile(csv, encoding);
    QList<int> widths(parser.FieldNames().size(), 1);
    for (int32_t rec = 1; rec <= parser.RecordCount(); ++rec) {
        parser.SetRecNo(rec);
        const QStringList values = parser.Values();
        for (qsizetype c = 0; c < values.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], int(values[c].size()));
    }
    TMemTable rows;
    for (qsizetype c = 0; c < widths.size(); ++c)
        rows.FieldDefs().Add(parser.FieldNames()[c], ftWideString, widths[c]);
    rows.CreateDataSet();
    THbCSVToDataSet loader;
    loader.SetCSV(&parser);
    loader.SetDataSet(&rows);
    loader.AppendData();

    ImportExport(repo);
    const QByteArray input = ReadFile(in);
    auto list = LoadWorkbook(input, AStructs);
    IPtr<IHbProcess> process;
    if (!HbFindProcess(tree, process, true) || !process)
        return Fail(QStringLiteral("no process at %1").arg(tree));

    TRvDokSkoroszyt workbook;
    workbook.SetDokumentyId(list->DocumentId());
    TDocumentsList* docs = list.get();
    workbook.SetDokumentyDane(std::move(list));
    TRvDokSkoroszytNawigator navigator;
    navigator.SetSkoroszyt(&workbook);
    navigator.SetIndeks(std::max(0, docs->GetCount() - 1));
    IPtr<IHbInterfaceContainer> container;
    if (!Supports<IHbInterfaceContainer>(process->GetCustomData().get(), &container))
        return Fail(QStringLiteral("the process at %1 takes no process data").arg(tree));
    auto* listData = new TDocumentProcessData;
    IPtr<IDocumentsListProcessData> listRef(listData);
    listData->SetNavigator(&navigator);
    auto* mode = new TDocumentImportProcessData;
    IPtr<IDocumentImportProcessData> modeRef(mode);
    mode->SetImportMode(append ? dimAppend : dimUpdate);
    IPtr<IHbProcessDataDataSet> rowsRef = CreateProcessDataDataSet(&rows);
    container->Add(IPtr<IInterface>(static_cast<IInterface*>(listRef.get())));
    container->Add(IPtr<IInterface>(static_cast<IInterface*>(modeRef.get())));
    container->Add(IPtr<IInterface>(static_cast<IInterface*>(rowsRef.get())));
    try {
        process->Execute();
    } catch (...) {
        container->Clear();
        navigator.SetSkoroszyt(nullptr);
        throw;
    }
    container->Clear();
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(docs);
    const QByteArray bytes = writer.SaveToBytes();
    navigator.SetSkoroszyt(nullptr);
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return Fail(QStringLiteral("%1: %2").arg(out, f.errorString()));
    std::printf("%d documents\n", docs->GetCount());
    return 0;
}

// The data folder of kinds, store and check: "--data <dir>" or the one built
// beside the tools; its repository opened as the editor opens it.
bool OpenDataRepository(QStringList& AArgs, QString& AData)
{
    AData = QStringLiteral(RVPROC_DATA_DIR);
    if (AArgs.size() >= 2 && AArgs[0] == u"--data") {
        AData = AArgs[1];
        AArgs.remove(0, 2);
    }
    if (!QFileInfo(AData).isDir())
        return false;
    // the catalogue's file names start at %APPDIR%
    qputenv("HB_APPDIR", QFile::encodeName(QFileInfo(AData).absoluteFilePath()));
    PrepareRepository(QDir(AData).filePath(QStringLiteral("Parametry")), QStringLiteral("rv_root_config"));
    return true;
}

int Kinds(QStringList AArgs)
{
    QString data;
    if (!OpenDataRepository(AArgs, data))
        return Fail(QStringLiteral("%1: no such folder").arg(data));
    if (!AArgs.isEmpty())
        return Usage();
    TRvDokumentyInfo* catalogue = RvDokumentyInfo();
    TRvDocumentStructFactory factory;
    QByteArray out;
    for (int i = 0; i < catalogue->Dokumenty().Count(); ++i) {
        const TRvDokumentInfoItem* item = catalogue->Dokumenty().Items(i);
        // the kind as the DBF recognition finds it: by its catalogue id
        const QString kind = catalogue->AppInfo()->IdToDokumentId(item->Id);
        std::unique_ptr<TAbstractDocumentsList> list = factory.CreateStruct(kind);
        const QString mask = item->PlikMaski.isEmpty() ? QStringLiteral("-") : item->PlikMaski;
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                   .arg(kind, item->Id)
                   .arg(list->StructInfo()->Count())
                   .arg(mask, item->Nazwa)
                   .toUtf8();
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

QString Bracketed(const QStringList& values)
{
    QStringList out;
    for (const QString& v : values)
        out << u'[' + v + u']';
    return out.join(u' ');
}

int Csv(const QStringList& AArgs)
{
    THbCSVParser parser;
    TTextEncoding encoding = teAnsi;
    QString file;
    for (int i = 0; i < AArgs.size(); ++i) {
        const QString& a = AArgs[i];
        const bool hasValue = i + 1 < AArgs.size();
        if (a == u"--sep" && hasValue)
            parser.Options()->SetSeparator(AArgs[++i]);
        else if (a == u"--no-header")
            parser.Options()->SetFieldNamesInFirstLine(false);
        else if (a == u"--no-quotes")
            parser.Options()->SetUseDoubleQuotes(false);
        else if (a == u"--encoding" && hasValue) {
            const QString e = AArgs[++i].toLower();
            if (e == u"ansi")
                encoding = teAnsi;
            else if (e == u"utf8")
                encoding = teUTF8;
            else if (e == u"utf16le")
                encoding = teUTF16LE;
            else if (e == u"utf16be")
                encoding = teUTF16BE;
            else
                return Fail(QStringLiteral("unknown encoding: %1").arg(e));
        } else if (file.isEmpty() && !a.startsWith(u"--"))
            file = a;
        else
            return Usage();
    }
    if (file.isEmpty())
        return Usage();
    parser.LoadFromFile(file, encoding);
    QByteArray out = QStringLiteral("RecordCount %1\n").arg(parser.RecordCount()).toUtf8();
    if (parser.Options()->FieldNamesInFirstLine())
        out += (QStringLiteral("fields: ") + Bracketed(parser.FieldNames()) + u'\n').toUtf8();
    for (int32_t rec = 1; rec <= parser.RecordCount(); ++rec) {
        parser.SetRecNo(rec);
        out += QStringLiteral("%1: %2\n").arg(rec).arg(Bracketed(parser.Values())).toUtf8();
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

// The element paths of an object's serialised form that hold something (an
// empty element is a property left at its default).
void ElementPaths(pugi::xml_node AElement, const QString& APath, QSet<QString>& APaths)
{
    int item = 0;
    for (pugi::xml_node c = AElement.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        QString name = QString::fromUtf8(c.name());
        // collection items are told apart by their place
        if (name == u"Item")
            name += QString::number(++item);
        const QString path = APath + u'/' + name;
        const bool holds = !QString::fromUtf8(c.text().get()).trimmed().isEmpty() || c.first_child().type() == pugi::node_element;
        if (holds)
            APaths.insert(path);
        ElementPaths(c, path, APaths);
    }
}

int Store(QStringList AArgs)
{
    QString data, sources;
    if (!OpenDataRepository(AArgs, data))
        return Fail(QStringLiteral("%1: no such folder").arg(data));
    if (AArgs.size() < 3 || AArgs[0] != u"--sources")
        return Usage();
    const QDir root(AArgs[1]);
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    for (const QString& file : AArgs.mid(2)) {
        QString rel = root.relativeFilePath(QFileInfo(file).absoluteFilePath());
        if (rel.startsWith(QStringLiteral("..")) || !rel.endsWith(QStringLiteral(".xml")))
            return Fail(QStringLiteral("%1: not a tree below %2").arg(file, root.path()));
        rel.chop(4);
        const QString path = u'\\' + QString(rel).replace(u'/', u'\\');
        const QByteArray bytes = ReadFile(file);
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
            return Fail(QStringLiteral("%1: not XML").arg(file));
        pugi::xml_node element = doc.document_element();
        const QString type = QString::fromUtf8(element.attribute("type").value());
        // a process tree, or another stored object (a list view)
        auto* object = dynamic_cast<TPersistent*>(TClassRegistry::Instance().CreateObject(type, TPersistent::StaticClass()));
        if (!object)
            return Fail(QStringLiteral("%1: not a stored object's class: %2").arg(file, type));
        IPtr<IInterface> hold;
        std::unique_ptr<TPersistent> own;
        // a counted object goes with its last reference; one whose counting
        // is off (the repository's own objects) is freed here
        auto* refs = dynamic_cast<IHbInterfaceReferences*>(object);
        if (auto* counted = dynamic_cast<IInterface*>(object); counted && (!refs || refs->GetCounted()))
            hold = IPtr<IInterface>(counted);
        else
            own.reset(object);
        TPersistent* process = object;
        THbXMLSerializerCore::ObjectDeserializeFromNode(process, element);
        // every element that holds something was read by a property: the
        // object written back holds it too
        pugi::xml_document back;
        THbXMLSerializerCore::ObjectSerializeToNode(process, back);
        QSet<QString> given, kept;
        ElementPaths(element, QString(), given);
        ElementPaths(back.document_element(), QString(), kept);
        for (const QString& p : given)
            if (!kept.contains(p))
                return Fail(QStringLiteral("%1: %2 is no property of the object or repeats its default").arg(file, p));
        repo->OptionsSet(path, process, {osoAllowCreate});
    }
    repo->Save();
    return 0;
}

class TCheckField : public IDocumentCurrentField {
public:
    int GetCurrentDocIndex() const override { return 0; }
    int GetCurrentFieldId() const override { return Group; }
    int GetCurrentFieldIndex() const override { return Number; }
    int GetCurrentFieldPos() const override { return 0; }
    QString GetDocumentId() const override { return Kind; }
    int Group = 0;
    int Number = 1;
    QString Kind;
};

int Check(QStringList AArgs)
{
    QString data;
    if (!OpenDataRepository(AArgs, data))
        return Fail(QStringLiteral("%1: no such folder").arg(data));
    if (!AArgs.isEmpty())
        return Usage();
    // new documents are copies of a plain one
    TRvDokDane plain;
    HbObjectRepositoryIntf()->OptionsSet(RV_DOKUMENTY_DANE_PATH, &plain, {osoAllowCreate});
    TRvDokumentyInfo* catalogue = RvDokumentyInfo();
    TRvDocumentStructFactory factory;
    int failed = 0;
    for (int i = 0; i < catalogue->Dokumenty().Count(); ++i) {
        const QString kind = catalogue->AppInfo()->IdToDokumentId(catalogue->Dokumenty().Items(i)->Id);
        for (const QString& pattern : {RV_DOK_EDYCJA_AUTO_PATH, RV_DOK_KONTROLA_AUTO_PATH}) {
            const QString tree = QString(pattern).replace(QStringLiteral("%s"), kind);
            IPtr<IDocumentAutoEditProcess> process = RvDocEditAutoProcessFind(tree);
            if (!process)
                continue;
            std::unique_ptr<TAbstractDocumentsList> made = factory.CreateStruct(kind);
            auto* list = dynamic_cast<TDocumentsList*>(made.get());
            if (!list)
                return Fail(QStringLiteral("%1: no documents list").arg(kind));
            made.release();
            list->AddNew();
            TRvDokSkoroszyt workbook;
            workbook.SetDokumentyId(kind);
            workbook.SetDokumentyDane(std::unique_ptr<TDocumentsList>(list));
            TRvDokSkoroszytNawigator navigator;
            navigator.SetSkoroszyt(&workbook);
            IPtr<IDocumentsListProcessData> processData;
            if (Supports<IDocumentsListProcessData>(process->GetCustomData(), &processData))
                processData->SetNavigator(&navigator);
            TCheckField current;
            current.Kind = kind;
            process->SetDocCurrField(&current);
            QList<int> groups;
            const TBufElemList* s = list->StructInfo();
            for (int f = s->GetFirstNum(); f <= s->GetLastNum(); ++f)
                if (!groups.contains(s->GetEl(f)->Numer))
                    groups << s->GetEl(f)->Numer;
            QString error;
            try {
                for (int g : groups) {
                    current.Group = g;
                    process->Execute(false);
                }
                current.Group = groups.value(0);
                process->Execute(true);
            } catch (const Exception& e) {
                error = e.Message();
            }
            process->SetDocCurrField(nullptr);
            navigator.SetSkoroszyt(nullptr);
            std::printf("%s\t%s\n", qPrintable(tree), error.isEmpty() ? "ok" : qPrintable(error));
            if (!error.isEmpty())
                ++failed;
        }
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return Usage();
    QString structs = QStringLiteral(RVPROC_STRUCT_DIR);
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == u"--structs") {
            structs = args[i + 1];
            args.remove(i, 2);
            break;
        }
    if (args[0] == u"csv") {
        try {
            return Csv(args.mid(1));
        } catch (const Exception& e) {
            return Fail(e.Message());
        }
    }
    if (args[0] == u"kinds" || args[0] == u"store" || args[0] == u"check") {
        try {
            if (args[0] == u"store")
                return Store(args.mid(1));
            if (args[0] == u"check")
                return Check(args.mid(1));
            return Kinds(args.mid(1));
        } catch (const Exception& e) {
            return Fail(e.Message());
        }
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return Fail(QStringLiteral("no temporary folder: %1").arg(folder.errorString()));
    try {
        PrepareRepository(folder.path());
        if (args[0] == u"dump" && args.size() == 2)
            return Dump(args[1], structs);
        if (args[0] == u"run")
            return Run(args.mid(1), structs);
        if (args[0] == u"import")
            return Import(args.mid(1), structs);
        return Usage();
    } catch (const Exception& e) {
        return Fail(e.Message());
    }
}
