/*
 * Loads an XML list of objects and stores them in the object repository at the paths the list
 * gives. A first pass checks each entry and creates an unfilled object of its class; a second pass
 * walks the same elements in step, fills each object from its XML and stores it. A bad entry found
 * in the first pass therefore stops the load before the repository is touched.
 */
#include "editor/printing/uRvPrintDane.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Rtti.h"
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace {

struct TObiekt {
    QString Sciezka;
    std::unique_ptr<TObject> Obiekt;
};

[[noreturn]] void Zly(const QString& AFileName, const QString& AWhy)
{
    throw EReadError(QStringLiteral("Nieprawidłowy plik danych drukowania: %s (%s)"), {AFileName, AWhy});
}

}  // namespace

int RvPrintDaneZainstaluj(const QString& AFileName, bool AReplace)
{
    const QByteArray bytes = LoadFileBytes(AFileName);
    pugi::xml_document doc;
    // no DTD processing: entities are never expanded
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default & ~pugi::parse_doctype))
        Zly(AFileName, QStringLiteral("XML"));
    pugi::xml_node root = doc.child("Druk");
    if (!root)
        Zly(AFileName, QStringLiteral("Druk"));
    std::vector<TObiekt> obiekty;
    for (pugi::xml_node n : root.children("Obiekt")) {
        const QString path = QString::fromUtf8(n.attribute("Sciezka").value());
        // Text may precede the object's element, so the first element child is searched for. The
        // second pass repeats the search without a null test because this one has proved the
        // element exists.
        pugi::xml_node el = n.first_child();
        while (el && el.type() != pugi::node_element)
            el = el.next_sibling();
        if (path.isEmpty() || !path.startsWith(u'\\') || !el)
            Zly(AFileName, path);
        const QString type = QString::fromUtf8(el.attribute("type").value());
        std::unique_ptr<TObject> o;
        try {
            o.reset(TClassRegistry::Instance().CreateObject(type, TPersistent::StaticClass()));
        } catch (const Exception& e) {
            Zly(AFileName, e.Message());
        }
        obiekty.push_back({path, std::move(o)});
    }
    // every object is made before the first is stored; reading one may look
    // up another (a driver its character tables), so they are read in file order
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    int stored = 0;
    auto it = obiekty.begin();
    for (pugi::xml_node n : root.children("Obiekt")) {
        // The iterator advances before the skip test, so element and object stay paired when an
        // existing path is passed over.
        TObiekt& o = *it++;
        if (!AReplace && repo->FindObject(o.Sciezka))
            continue;
        pugi::xml_node el = n.first_child();
        while (el.type() != pugi::node_element)
            el = el.next_sibling();
        THbXMLSerializerCore::ReadObject(el, o.Obiekt.get());
        const int cut = o.Sciezka.lastIndexOf(u'\\');
        // The path \A\B is cut at 2 and has \A prepared; \A alone is cut at 0 and has no parent to
        // prepare.
        if (cut > 0)
            repo->PreparePath(o.Sciezka.left(cut));
        repo->OptionsSet(o.Sciezka, o.Obiekt.get(), {osoAllowCreate});
        ++stored;
    }
    return stored;
}
