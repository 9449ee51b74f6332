#include "editor/model/uRvDocXml.h"
#include "documents/workbook/uCommonDocXMLUtils.h"
#include "documents/workbook/uXmlDocBinding.h"
#include "platform/rtl/Variant.h"
#include <QSet>
#include <string_view>
#include <unordered_map>

namespace {

bool Named(const TBuforElemInfo* e)
{
    return !RvFieldAttributeName(e->Pole).isEmpty();
}

// NUL and blank mean the same in a field; XML cannot hold NUL
QString FieldText(const TRvDokDane& D, int i)
{
    return D.GetStr(i).replace(QChar(0), u' ');
}

bool Exported(const TBufElemList& L, const TBuforElemInfo* e)
{
    if (!Named(e))
        return false;
    if (!e->IsVirtual())
        return true;
    const TBuforElemInfo* owner = L.GetEl(e->Ind);
    return owner && !Named(owner);
}

// The fields of the multi-field value that starts at AFirst: the first one,
// then the following fields until a named field with storage, until the
// collected length reaches Size, or to the last field. Sub-fields neither add
// characters nor end the run. ANext is the index after the run.
std::vector<int> RunOf(const TBufElemList& L, int AFirst, int& ANext)
{
    const TBuforElemInfo* f = L.GetEl(AFirst);
    std::vector<int> run{AFirst};
    int collected = f->Len;
    int j = AFirst + 1;
    for (; j <= L.Count() && collected < f->Size; ++j) {
        const TBuforElemInfo* e = L.GetEl(j);
        if (e->IsVirtual())
            continue;
        if (Named(e))
            break;
        run.push_back(j);
        collected += e->Len;
    }
    ANext = j;
    return run;
}

QString AttrName(const char* AName)
{
    return QString::fromUtf8(AName);
}

// The element's child elements and attributes by name (the first of a name
// wins, as a scan in order finds it): a document has hundreds of fields, so
// looking each up by a scan would cost fields x attributes.
class TNodeIndex {
public:
    explicit TNodeIndex(pugi::xml_node AElement)
    {
        for (pugi::xml_node c = AElement.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element)
                FChildren.try_emplace(c.name(), c);
        for (pugi::xml_attribute a = AElement.first_attribute(); a; a = a.next_attribute())
            FAttributes.try_emplace(a.name(), a);
    }
    // Child element first, then attribute; the text through AText.
    bool Find(const QString& AName, QString& AText) const
    {
        const QByteArray u = AName.toUtf8();
        const std::string_view key(u.constData(), size_t(u.size()));
        if (auto it = FChildren.find(key); it != FChildren.end()) {
            AText = XMLNodeText(it->second);
            return true;
        }
        if (auto it = FAttributes.find(key); it != FAttributes.end()) {
            AText = XMLNodeText(it->second);
            return true;
        }
        return false;
    }

private:
    std::unordered_map<std::string_view, pugi::xml_node> FChildren;
    std::unordered_map<std::string_view, pugi::xml_attribute> FAttributes;
};

}  // namespace

QString RvFieldAttributeName(const QString& APole)
{
    qsizetype b = 0, e = APole.size();
    auto strip = [](QChar c) { return c == u' ' || c == QChar(0); };
    while (b < e && strip(APole[b]))
        ++b;
    while (e > b && strip(APole[e - 1]))
        --e;
    return APole.mid(b, e - b).replace(u' ', u'_');
}

QString RvGuidToHex(const QUuid& AId)
{
    return QString::fromLatin1(AId.toByteArray(QUuid::Id128));
}

QUuid RvHexToGuid(const QString& AText)
{
    bool ok = AText.size() == 32;
    for (QChar c : AText)
        ok = ok && ((c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'));
    if (!ok)
        throw EConvertError(QStringLiteral("'%s' is not a valid GUID value"), {AText});
    return QUuid::fromString(QStringLiteral("{%1-%2-%3-%4-%5}")
                                 .arg(AText.mid(0, 8), AText.mid(8, 4), AText.mid(12, 4), AText.mid(16, 4),
                                      AText.mid(20, 12)));
}

QList<QPair<QString, QString>> RvDocumentAttributes(const TRvDokDane& ADocument)
{
    QList<QPair<QString, QString>> out;
    const TBufElemList* L = ADocument.GetStructInfo();
    const int count = L ? L->Count() : 0;
    for (int i = 1; i <= count;) {
        const TBuforElemInfo* e = L->GetEl(i);
        if (!Exported(*L, e)) {
            ++i;
            continue;
        }
        QString value;
        if (e->Len < e->Size) {
            int next = 0;
            for (int k : RunOf(*L, i, next)) {
                const QString t = FieldText(ADocument, k);
                value += t + QString(std::max<qsizetype>(0, L->GetEl(k)->Len - t.size()), u' ');
            }
            i = next;
        } else {
            value = FieldText(ADocument, i);
            ++i;
        }
        value = RvTrimRight(value);
        if (value.trimmed().isEmpty())
            continue;
        if (e->Rodzaj == kRodzajMemo)
            value = ShtEncodeBase64Text(value);
        out.append({RvFieldAttributeName(e->Pole), value});
    }
    out.append({QStringLiteral("Id"), RvGuidToHex(ADocument.ID())});
    return out;
}

void SaveToXML(const TRvDokDane& ADocument, pugi::xml_node AElement)
{
    for (const auto& [name, value] : RvDocumentAttributes(ADocument))
        AElement.append_attribute(name.toUtf8().constData()).set_value(value.toUtf8().constData());
}

void LoadFromXML(TRvDokDane& ADocument, pugi::xml_node AElement, bool AWithIdentity)
{
    const TBufElemList* L = ADocument.GetStructInfo();
    const int count = L ? L->Count() : 0;
    const TNodeIndex index(AElement);
    QString carried;
    int prevGroup = INT_MIN;
    for (int i = 1; i <= count;) {
        const TBuforElemInfo* e = L->GetEl(i);
        const QString name = RvFieldAttributeName(e->Pole);
        if (name.isEmpty()) {
            ++i;
            continue;
        }
        QString text;
        bool found = index.Find(name, text);
        if (!found) {
            // older files wrote "Poz_1" where the field is now "Poz01"
            for (qsizetype p = 0; p + 1 < name.size(); ++p)
                if (name[p] == u'0' && name[p + 1].isDigit()) {
                    QString alt = name;
                    alt[p] = u'_';
                    found = index.Find(alt, text);
                    break;
                }
        }
        if (!found) {
            ++i;
            continue;
        }
        if (e->Len < e->Size) {
            if (e->Numer != prevGroup)
                carried.clear();
            carried += text;
            int next = 0;
            qsizetype consumed = 0;
            for (int k : RunOf(*L, i, next)) {
                if (consumed >= carried.size())
                    break;
                const int len = L->GetEl(k)->Len;
                ADocument.SetStr(k, RvTrimRight(carried.mid(consumed, len)));
                consumed += len;
            }
            carried.remove(0, consumed);
            prevGroup = e->Numer;
            i = next;
            continue;
        }
        if (e->Rodzaj == kRodzajMemo) {
            QByteArray raw = text.toLatin1();
            raw.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
            auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                throw EConvertError(QStringLiteral("Invalid Base64 text"));
            ADocument.SetStr(i, QString::fromUtf8(*decoded));
        } else {
            ADocument.SetStr(i, text);
        }
        prevGroup = e->Numer;
        ++i;
    }
    if (AWithIdentity) {
        if (pugi::xml_attribute a = AElement.attribute("Id"))
            ADocument.SetID(RvHexToGuid(XMLNodeText(a)));
        else if (pugi::xml_node c = AElement.child("Id"))
            ADocument.SetID(RvHexToGuid(XMLNodeText(c)));
    }
}

void UpdateXML(pugi::xml_node ASource, pugi::xml_node ADest, pugi::xml_node ASearch)
{
    if (!ASearch)
        ASearch = ADest;
    QList<QString> destNames;
    for (pugi::xml_node c = ADest.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            destNames.append(AttrName(c.name()));
    for (pugi::xml_attribute a = ADest.first_attribute(); a; a = a.next_attribute())
        destNames.append(AttrName(a.name()));

    auto put = [&](const char* AName, const char* AValue) {
        if (pugi::xml_node c = ASearch.child(AName)) {
            c.text().set(AValue);
        } else if (pugi::xml_attribute a = ASearch.attribute(AName)) {
            a.set_value(AValue);
        } else {
            ADest.append_attribute(AName).set_value(AValue);
        }
    };
    for (pugi::xml_node c = ASource.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            put(c.name(), c.value());
    for (pugi::xml_attribute a = ASource.first_attribute(); a; a = a.next_attribute())
        put(a.name(), a.value());

    for (const QString& n : destNames) {
        const QByteArray u = n.toUtf8();
        if (ASource.attribute(u.constData()) || ASource.child(u.constData()))
            continue;
        ADest.remove_attribute(u.constData());
        ADest.remove_child(u.constData());
    }
}
