/*
 * Resolves expression variable names to XML elements or attributes and reads or writes their text
 * by index. GetVarIndex searches the tree and AddInfo records the hit; GetVarData and SetVarData
 * then reach the node through Info without searching by path again. An index is valid only until
 * UnPrepare or a change of node. The document class wraps a node source, hands out that inner
 * object's interfaces and ties the two lifetimes together through their reference counts.
 */
#include "documents/import/HbADXMLExpressionDataSource.h"

#include "framework/HbXMLSerializerOXml.h"

THbADXmlNodeExprDataSource::THbADXmlNodeExprDataSource() = default;
THbADXmlNodeExprDataSource::~THbADXmlNodeExprDataSource() = default;

void THbADXmlNodeExprDataSource::UnPrepare()
{
    // The map holds bare pointers into the infos owned by the vector, so both are cleared
    // together.
    FVarNames.clear();
    FXMLFieldsInfo.clear();
}

void THbADXmlNodeExprDataSource::SetXmlNode(pugi::xml_node AValue)
{
    if (AValue == FXmlNode)
        return;
    UnPrepare();
    FXmlNode = AValue;
}

int THbADXmlNodeExprDataSource::AddInfo(const QString& AName, pugi::xml_node ANode, THbValueKind AKind,
                                        const QString& AAttribute)
{
    auto info = std::make_unique<THbXMLFieldInfo>();
    // The index is the position the info is about to take: 0 for the first name, 1 for the second.
    // The raw pointer stays good when the vector grows, since each info is a separate heap object.
    info->Index = int(FXMLFieldsInfo.size());
    info->Node = ANode;
    info->ValueKind = AKind;
    info->AttributeName = AAttribute;
    THbXMLFieldInfo* raw = info.get();
    FXMLFieldsInfo.push_back(std::move(info));
    FVarNames.insert(AName.toCaseFolded(), raw);
    return raw->Index;
}

int THbADXmlNodeExprDataSource::GetVarIndex(const QString& AName)
{
    // The lookup ignores case while XPath does not: once Numer is resolved, NUMER gives the same
    // index without a search.
    if (auto it = FVarNames.constFind(AName.toCaseFolded()); it != FVarNames.constEnd())
        return (*it)->Index;
    QString path = AName;
    // A leading // searches from the document root, so a dotted name can match outside FXmlNode,
    // while a plain name is looked up among the node's children.
    if (path.contains(u'.')) {
        path.replace(u'.', u'/');
        path.prepend(QLatin1String("//"));
    }
    if (FXmlNode) {
        // a name that is no valid path is simply not found
        try {
            const QByteArray p = path.toUtf8();
            if (pugi::xpath_node n = FXmlNode.select_node(p.constData()); n.node())
                return AddInfo(AName, n.node(), vkNode, QString());
            // No element matched, so the last step is tried as an attribute: //Wagon/Numer splits
            // into owner //Wagon and attribute Numer, and only the first matching Wagon is tested.
            // A name without a slash is tried on FXmlNode itself.
            const int slash = path.lastIndexOf(u'/');
            pugi::xml_node owner = FXmlNode;
            const QString attr = slash < 0 ? path : path.mid(slash + 1);
            if (slash >= 0) {
                const QByteArray op = path.left(slash).toUtf8();
                owner = op.isEmpty() ? pugi::xml_node() : FXmlNode.select_node(op.constData()).node();
            }
            if (owner) {
                const QByteArray a = attr.toUtf8();
                if (owner.attribute(a.constData()))
                    return AddInfo(AName, owner, vkAttribute, attr);
            }
        } catch (const pugi::xpath_exception&) {
        }
    }
    if (!FNoFieldAsEmpty)
        throw EXMLFieldNotFound(QStringLiteral("Nie znaleziono elementu o nazwie: %1").arg(AName));
    // Misses are not recorded, so each call for an unknown name searches again. A listed name
    // gives -1, which GetVarScope reports as a constant and Info refuses.
    for (const QString& e : FNoFieldExceptions)
        if (e.compare(AName, Qt::CaseInsensitive) == 0)
            return -1;
    return HbXmlEmptyFieldIndex;
}

THbXMLFieldInfo* THbADXmlNodeExprDataSource::Info(int AIndex) const
{
    if (AIndex < 0 || size_t(AIndex) >= FXMLFieldsInfo.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return FXMLFieldsInfo[size_t(AIndex)].get();
}

Variant THbADXmlNodeExprDataSource::GetVarData(int AIndex)
{
    // Tested before Info, which would reject this index as out of bounds.
    if (AIndex == HbXmlEmptyFieldIndex)
        return Variant(QString());
    THbXMLFieldInfo* info = Info(AIndex);
    switch (info->ValueKind) {
    case vkNode:
        return Variant(XMLNodeTextOrValue(info->Node));
    case vkAttribute: {
        const QByteArray a = info->AttributeName.toUtf8();
        return Variant(QString::fromUtf8(info->Node.attribute(a.constData()).value()));
    }
    }
    throw Exception(QStringLiteral("Nieobsługiwany typ wartości: %1.").arg(int(info->ValueKind)));
}

void THbADXmlNodeExprDataSource::SetVarData(int AIndex, const Variant& AValue)
{
    if (AIndex == HbXmlEmptyFieldIndex)
        throw EXMLFieldNotFound(QStringLiteral("Próba przypisania wartości do nieistniejącego pola"));
    THbXMLFieldInfo* info = Info(AIndex);
    // A clear value is written as empty text.
    const QByteArray text = (AValue.IsClear() ? QString() : AValue.ToString()).toUtf8();
    switch (info->ValueKind) {
    case vkAttribute: {
        const QByteArray a = info->AttributeName.toUtf8();
        pugi::xml_attribute attr = info->Node.attribute(a.constData());
        attr.set_value(text.constData());
        return;
    }
    case vkNode:
        // This changes the caller's document itself; pugixml adds a text node if the element has
        // none.
        info->Node.text().set(text.constData());
        return;
    }
    throw Exception(QStringLiteral("Nieobsługiwany typ wartości: %1.").arg(int(info->ValueKind)));
}

// ================================================================ whole document

THbADXmlDocExprDataSource::THbADXmlDocExprDataSource() : FDataSource(std::make_unique<THbADXmlNodeExprDataSource>())
{
    // The unique_ptr owns the inner source, so its count must not free it; its releases are
    // reported to InnerReleased instead.
    FDataSource->RemoveReferenceCount();
    FDataSource->SetOnReleaseExecute([this](TObject*, int32_t n) { InnerReleased(n); });
}

THbADXmlDocExprDataSource::~THbADXmlDocExprDataSource()
{
    // The hook captures this, so it is removed before the members are destroyed.
    FDataSource->SetOnReleaseExecute(nullptr);
}

HRESULT THbADXmlDocExprDataSource::QueryInterface(const TGUID& iid, void** obj)
{
    // References obtained here are counted on the inner source, not on this object.
    if (iid == IADStanExpressionDataSource::IID || iid == IHbXmlNodeExprDataSource::IID)
        return FDataSource->QueryInterface(iid, obj);
    return THbInterfacedPersistent::QueryInterface(iid, obj);
}

int32_t THbADXmlDocExprDataSource::_Release()
{
    // the last outer reference keeps the object while its inner source is held
    if (RefCount() == 1 && RefCountOn() && FDataSource->RefCount() > 0) {
        // Counting is off around the base release so that the count can fall to 0 without freeing
        // the object. With one reference on each side, this call leaves 0 and 1, and the later
        // inner release deletes the object in InnerReleased.
        RemoveReferenceCount();
        const int32_t n = THbInterfacedPersistent::_Release();
        RestoreReferenceCount();
        return n;
    }
    return THbInterfacedPersistent::_Release();
}

void THbADXmlDocExprDataSource::InnerReleased(int32_t ARefCount)
{
    if (ARefCount == 0 && RefCount() == 0 && RefCountOn())
        delete this;
}

void THbADXmlDocExprDataSource::SetXML(pugi::xml_document* AValue)
{
    // The comparison is by address: content reloaded into the same xml_document is not noticed
    // unless null is set in between.
    if (AValue == FXmlDoc)
        return;
    FXmlDoc = AValue;
    FDataSource->SetXmlNode(AValue ? AValue->document_element() : pugi::xml_node());
}
