// Puts the print program's shipped configuration objects into its options
// store, as the installation has them:
//   qdparametry --repository <folder> --sources <root> <object.xml>...
// Each file holds one object in the serializer's form; it goes to the
// repository path its path below <root> names ("Aplikacja/Dokumenty/LP/Druk/
// Rubryki.xml" -> "\Aplikacja\Dokumenty\LP\Druk\Rubryki"). An element that
// no property of the object reads fails the run, so a typo in a shipped
// default is found at build time and not lost at print time.

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbObjectStore.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/reports/uDrukRubryk.h"
#include "printprog/shell/options/uQDOpcjePliki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <pugixml.hpp>
#include <cstdio>
#include <memory>

namespace {

int Fail(const QString& AText)
{
    std::fprintf(stderr, "qdparametry: %s\n", AText.toUtf8().constData());
    return 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: qdparametry --repository <folder> --sources <root> <object.xml>...\n");
    return 2;
}

// The element paths of a serialised object that hold something (an empty
// element is a property left at its default); items are told apart by place.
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

int Store(const QString& AFolder, const QString& ARoot, const QStringList& AFiles)
{
    if (!QDir().mkpath(AFolder))
        return Fail(QStringLiteral("%1: the folder cannot be made").arg(AFolder));
    HbAppOptionsInitialize();
    RegisterDrukRubrykTypes();
    PrepareObjRepoFileOptions(QDir(AFolder).absolutePath(), QString::fromLatin1(SQDRootConfigId));
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    const QDir root(ARoot);
    for (const QString& file : AFiles) {
        QString rel = root.relativeFilePath(QFileInfo(file).absoluteFilePath());
        if (rel.startsWith(QStringLiteral("..")) || !rel.endsWith(QStringLiteral(".xml")))
            return Fail(QStringLiteral("%1: not a file below %2").arg(file, root.path()));
        rel.chop(4);
        const QString path = u'\\' + rel.replace(u'/', u'\\');
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("%1: %2").arg(file, f.errorString()));
        const QByteArray bytes = f.readAll();
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
            return Fail(QStringLiteral("%1: not XML").arg(file));
        const pugi::xml_node element = doc.document_element();
        const QString type = QString::fromUtf8(element.attribute("type").value());
        auto* object = dynamic_cast<TPersistent*>(TClassRegistry::Instance().CreateObject(type, TPersistent::StaticClass()));
        if (!object)
            return Fail(QStringLiteral("%1: not a stored object's class: %2").arg(file, type));
        // reference-counted objects die with their last reference, the others here
        IPtr<IInterface> hold;
        std::unique_ptr<TPersistent> own;
        if (auto* counted = dynamic_cast<IInterface*>(object))
            hold = IPtr<IInterface>(counted);
        else
            own.reset(object);
        THbXMLSerializerCore::ObjectDeserializeFromNode(object, element);
        pugi::xml_document back;
        THbXMLSerializerCore::ObjectSerializeToNode(object, back);
        QSet<QString> given, kept;
        ElementPaths(element, QString(), given);
        ElementPaths(back.document_element(), QString(), kept);
        for (const QString& p : given)
            if (!kept.contains(p))
                return Fail(QStringLiteral("%1: %2 is no property of the object or repeats its default").arg(file, p));
        repo->OptionsSet(path, object, {osoAllowCreate});
    }
    repo->Save();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 5 || args[0] != u"--repository" || args[2] != u"--sources")
        return Usage();
    try {
        return Store(args[1], args[3], args.mid(4));
    } catch (const Exception& e) {
        return Fail(e.Message());
    }
}
