#pragma once
// An expression data source over an XML node: a name is a child element or
// an attribute of the node, a dotted name (Wagon.Numer) the path //Wagon/Numer
// from it, or the attribute Numer of //Wagon when no such element exists.
// Resolved names are kept until the node changes.
//
// Ownership: the source owns its field infos; the XML node belongs to its
// document, which must outlive the source's use of it.

#include "framework/HbClasses.h"
#include "platform/db/ADExpression.h"

#include <QHash>
#include <QStringList>
#include <climits>
#include <memory>
#include <pugixml.hpp>
#include <vector>

HB_DECLARE_EXCEPTION(EXMLFieldNotFound, Exception)

enum THbValueKind { vkNode, vkAttribute };

// The index of a name that stands for an empty field (no-field-as-empty).
constexpr int HbXmlEmptyFieldIndex = INT_MAX;

class THbXMLFieldInfo : public TObject {
    HB_CLASS(THbXMLFieldInfo, TObject)
public:
    int Index = 0;
    pugi::xml_node Node;
    THbValueKind ValueKind = vkNode;
    QString AttributeName;
};

struct IHbXmlDataSource : virtual IInterface {
    HB_INTERFACE_NAMED(IHbXmlDataSource)
    virtual bool GetNoFieldAsEmpty() = 0;
    virtual void SetNoFieldAsEmpty(bool AValue) = 0;
    virtual QStringList GetNoFieldExceptions() = 0;
    virtual void SetNoFieldExceptions(const QStringList& AValue) = 0;
    virtual void UnPrepare() = 0;
};

struct IHbXmlNodeExprDataSource : virtual IHbXmlDataSource {
    HB_INTERFACE(IHbXmlNodeExprDataSource, "{5188D244-9FF2-4629-9658-682C5DB11C56}")
    virtual pugi::xml_node GetXmlNode() = 0;
    virtual void SetXmlNode(pugi::xml_node AValue) = 0;
};

class THbADXmlNodeExprDataSource : public THbInterfacedPersistent,
                                   public virtual IHbXmlNodeExprDataSource,
                                   public virtual IADStanExpressionDataSource {
    HB_CLASS(THbADXmlNodeExprDataSource, THbInterfacedPersistent)
public:
    THbADXmlNodeExprDataSource();
    ~THbADXmlNodeExprDataSource() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    bool GetNoFieldAsEmpty() override { return FNoFieldAsEmpty; }
    void SetNoFieldAsEmpty(bool AValue) override { FNoFieldAsEmpty = AValue; }
    QStringList GetNoFieldExceptions() override { return FNoFieldExceptions; }
    void SetNoFieldExceptions(const QStringList& AValue) override { FNoFieldExceptions = AValue; }
    void UnPrepare() override;
    pugi::xml_node GetXmlNode() override { return FXmlNode; }
    // A different node forgets every resolved name.
    void SetXmlNode(pugi::xml_node AValue) override;

    // Raises EXMLFieldNotFound "Nie znaleziono elementu o nazwie: %s" for a
    // name that is neither element nor attribute, unless NoFieldAsEmpty:
    // then -1 for a listed exception and HbXmlEmptyFieldIndex for any other.
    int GetVarIndex(const QString& AName) override;
    TADDataType GetVarType(int) override { return dtWideString; }
    TADExpressionScopeKind GetVarScope(int AIndex) override { return AIndex < 0 ? ckConst : ckField; }
    Variant GetVarData(int AIndex) override;
    void SetVarData(int AIndex, const Variant& AValue) override;
    Variant GetSubAggregateValue(int) override { return Variant(); }
    void* GetPosition() override { return nullptr; }
    void SetPosition(void*) override {}
    int GetRowNum() override { return 1; }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

private:
    int AddInfo(const QString& AName, pugi::xml_node ANode, THbValueKind AKind, const QString& AAttribute);
    THbXMLFieldInfo* Info(int AIndex) const;

    bool FNoFieldAsEmpty = false;
    QHash<QString, THbXMLFieldInfo*> FVarNames;  // case-folded name
    std::vector<std::unique_ptr<THbXMLFieldInfo>> FXMLFieldsInfo;
    pugi::xml_node FXmlNode;
    QStringList FNoFieldExceptions;
};

// A whole XML document as an expression data source: its document element is
// the context node of an inner node source, which answers for the data-source
// interfaces (IADStanExpressionDataSource, IHbXmlNodeExprDataSource).
struct IHbXmlDocExprDataSource : virtual IHbXmlDataSource {
    HB_INTERFACE(IHbXmlDocExprDataSource, "{3C6357BB-97CB-4DF8-A502-9FCCC0CCC807}")
    virtual pugi::xml_document* GetXML() = 0;
    virtual void SetXML(pugi::xml_document* AValue) = 0;
};

// Ownership: the object owns its inner node source, whose reference counting
// is off. It lives while either it or its inner source is referenced: a
// release that leaves neither referenced frees it (whichever goes last), so
// a caller may keep only the data-source interface it asked for. The XML
// document is not owned and must outlive the source's use of it.
class THbADXmlDocExprDataSource : public THbInterfacedPersistent, public virtual IHbXmlDocExprDataSource {
    HB_CLASS(THbADXmlDocExprDataSource, THbInterfacedPersistent)
public:
    THbADXmlDocExprDataSource();
    ~THbADXmlDocExprDataSource() override;
    // The inner source answers for its own interfaces.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override;

    pugi::xml_document* GetXML() override { return FXmlDoc; }
    // A different document becomes the inner source's: its document element
    // is the context node (none for no document).
    void SetXML(pugi::xml_document* AValue) override;
    bool GetNoFieldAsEmpty() override { return FDataSource->GetNoFieldAsEmpty(); }
    void SetNoFieldAsEmpty(bool AValue) override { FDataSource->SetNoFieldAsEmpty(AValue); }
    QStringList GetNoFieldExceptions() override { return FDataSource->GetNoFieldExceptions(); }
    void SetNoFieldExceptions(const QStringList& AValue) override { FDataSource->SetNoFieldExceptions(AValue); }
    void UnPrepare() override { FDataSource->UnPrepare(); }

    THbADXmlNodeExprDataSource* DataSource() const { return FDataSource.get(); }

private:
    void InnerReleased(int32_t ARefCount);
    std::unique_ptr<THbADXmlNodeExprDataSource> FDataSource;
    pugi::xml_document* FXmlDoc = nullptr;
};
