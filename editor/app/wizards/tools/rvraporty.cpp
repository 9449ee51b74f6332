// rvraporty: puts the shipped report and data-export configurations into
// the options repository's default folder.
//
//   rvraporty --repository <folder> --sources <root> <file>...
//
// Each file lies below <root> at the repository path it names ("\" for "/",
// without its extension): a ".xml" file is an object as the repository
// serialises it, a ".fr3" file a report template (the report engine's XML)
// stored as a data stream after the engine has read it. An element no
// property of an object reads, or a template the engine refuses, fails,
// naming the file; nothing is stored then. The branch "\Użytkownik" of the
// users' own options is made too.

#include "editor/app/wizards/uRvAppKreatorGenerowania.h"
#include "editor/app/wizards/uRvAppKreatorRaportu.h"
#include "editor/app/wizards/uRvEksportVardenka.h"
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/processes/RvProcessTypes.h"
#include "editor/processes/uRvAppReportUtils.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbXMLSerializerCore.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/report/ReportEngine.h"
#include "platform/rtl/Exceptions.h"
#include "textui/ListBoxData.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <cstdio>
#include <memory>

namespace {

[[noreturn]] void Fail(const QString& where, const QString& text)
{
    std::fprintf(stderr, "rvraporty: %s: %s\n", where.toUtf8().constData(), text.toUtf8().constData());
    std::exit(1);
}

QByteArray Read(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        Fail(file, f.errorString());
    return f.readAll();
}

// The paths of the elements that hold a value or elements (collection
// items told apart by their place).
void ElementPaths(pugi::xml_node AElement, const QString& APath, QSet<QString>& APaths)
{
    int item = 0;
    for (pugi::xml_node c = AElement.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        QString name = QString::fromUtf8(c.name());
        if (name == u"Item")
            name += QString::number(++item);
        const QString path = APath + u'/' + name;
        if (!QString::fromUtf8(c.text().get()).trimmed().isEmpty() || c.first_child().type() == pugi::node_element)
            APaths.insert(path);
        ElementPaths(c, path, APaths);
    }
}

void StoreObject(IHbObjectRepository& ARepo, const QString& AFile, const QString& APath)
{
    const QByteArray bytes = Read(AFile);
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        Fail(AFile, QStringLiteral("not XML"));
    pugi::xml_node element = doc.document_element();
    const QString type = QString::fromUtf8(element.attribute("type").value());
    auto* object = dynamic_cast<TPersistent*>(TClassRegistry::Instance().CreateObject(type, TPersistent::StaticClass()));
    if (!object)
        Fail(AFile, QStringLiteral("not a stored object's class: %1").arg(type));
    IPtr<IInterface> hold;
    std::unique_ptr<TPersistent> own;
    auto* refs = dynamic_cast<IHbInterfaceReferences*>(object);
    if (auto* counted = dynamic_cast<IInterface*>(object); counted && (!refs || refs->GetCounted()))
        hold = IPtr<IInterface>(counted);
    else
        own.reset(object);
    TPersistent* target = object;
    THbXMLSerializerCore::ObjectDeserializeFromNode(target, element);
    pugi::xml_document back;
    THbXMLSerializerCore::ObjectSerializeToNode(target, back);
    QSet<QString> given, kept;
    ElementPaths(element, QString(), given);
    ElementPaths(back.document_element(), QString(), kept);
    for (const QString& p : given)
        if (!kept.contains(p))
            Fail(AFile, QStringLiteral("%1 is no property of the object or repeats its default").arg(p));
    ARepo.OptionsSet(APath, target, {osoAllowCreate});
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 4 || args[0] != u"--repository" || args[2] != u"--sources") {
        std::fputs("usage: rvraporty --repository <folder> --sources <root> <file>...\n", stderr);
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    const QDir root(args[3]);
    try {
        HbAppOptionsInitialize();
        RegisterRvDocIntfTypes();
        RegisterRvDocOperationsTypes();
        RegisterHbProcessFactoryTypes();
        RegisterRvProcessTypesInOrder();
        RegisterListBoxDataTypes();
        RegisterRvAppKreatorRaportu();
        RegisterRvEksportVardenka();
        PrepareObjRepoFileOptions(folder, QStringLiteral("rv_root_config"));
        IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
        for (const QString& file : args.mid(4)) {
            QString rel = root.relativeFilePath(QFileInfo(file).absoluteFilePath());
            const QString ext = QFileInfo(rel).suffix();
            if (rel.startsWith(QStringLiteral("..")) || (ext != u"xml" && ext != u"fr3"))
                Fail(file, QStringLiteral("not an object or a template below %1").arg(root.path()));
            rel.chop(ext.size() + 1);
            const QString path = u'\\' + QString(rel).replace(u'/', u'\\');
            if (ext == u"fr3") {
                const QByteArray bytes = Read(file);
                try {
                    TfrxReportEngine engine;
                    engine.LoadFromString(bytes);
                } catch (const Exception& e) {
                    Fail(file, e.Message());
                }
                RvRepozytoriumZapiszStrumien(path, bytes);
            } else {
                StoreObject(*repo, file, path);
            }
        }
        // the user's branch, kept in each user's profile store: shipped here,
        // the installed editor's start finds it and writes nothing beside itself
        QTemporaryDir profile;
        RvPrzygotujOpcjeUzytkownika(repo.get(), profile.path());
        repo->Save();
    } catch (const Exception& e) {
        Fail(folder, e.Message());
    }
    return 0;
}
