#pragma once
// The document loaders of the print program: a file the file service
// recognised becomes one or more report documents. The default loader makes
// one report module for the loader type and fills its data sets through the
// import filter; the attachment decorator adds, after the documents of a
// file, one companion document listing the files attached to each; the R7
// loader adds a brake-test card to a wagon list. Also here: the document
// type mapper, the routine that links a file's companions to its main
// document, the preparator placeholders, and the registrations of these
// services.
//
// Ownership: loaders, the mapper and the preparators are reference counted.
// The report modules a loader makes belong to the owner component given to
// Execute; the documents list only refers to them, so the owner must outlive
// every list filled for it. A module is freed by the loader itself only when
// loading it fails.

#include "documents/contract/uDocumentIntf.h"

#include <QHash>
#include <functional>

// The program's options object, read when a loader needs an option; nullptr
// while there is none (the options then keep their defaults).
using TQDOpcjeSource = std::function<TObject*()>;

class TDocumentLoaderBase : public TInterfacedObject, public virtual IQDDocumentLoader {
    HB_CLASS(TDocumentLoaderBase, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString GetDocumentName() override { return FDocumentName; }
    IDocumentListPtr GetDocuments() override { return FDocuments; }
    QString GetDocumentType() override { return FDocumentType; }
    void SetDocumentName(const QString& AValue) override { FDocumentName = AValue; }
    void SetDocuments(const IDocumentListPtr& AValue) override { FDocuments = AValue; }
    void SetDocumentType(const QString& AValue) override { FDocumentType = AValue; }

protected:
    // The documents list, refused with the argument-nil error when not set.
    IDocumentList& Documents();

    IDocumentListPtr FDocuments;
    QString FDocumentName;
    QString FDocumentType;
};

// The base of the editors' loaders: loading into an existing document does nothing.
class TDocumentLoaderEditBase : public TDocumentLoaderBase {
    HB_CLASS(TDocumentLoaderEditBase, TDocumentLoaderBase)
public:
    using TDocumentLoaderBase::Execute;
    void Execute(const IPtr<IDocument>&, TStream&, const QString&, TComponent*) override {}
};

// Makes a report module for the loader type, names it, gives it the data-set
// container registered under its class name with the columns of its (mapped)
// kind, lets the import filter fill it and appends it. A document that fails
// anywhere is freed and never reaches the list.
class TDocumentLoader : public TDocumentLoaderBase {
    HB_CLASS(TDocumentLoader, TDocumentLoaderBase)
public:
    TDocumentLoader(const IPtr<IDocumentTypeMapper>& ADocTypeMapper,
                    const IPtr<IDocumentInstanceCreator>& ADocumentCreator,
                    const IPtr<IDocumentDataPreparator>& ADocumentDataPreparator);

    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                 TComponent* AOwner) override;
    // The module class comes from the creator for the document's kind.
    void Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                 TComponent* AOwner) override;

private:
    // Without a filter class name only the container is prepared.
    void LoadStream(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AClassName,
                    const QString& AFilterClassName);

    IPtr<IDocumentTypeMapper> FDocTypeMapper;
    IPtr<IDocumentInstanceCreator> FDocumentCreator;
    IPtr<IDocumentDataPreparator> FDocumentDataPreparator;
};

// Wraps the default loader: it loads into the decorator's own list; then
// every document that was in that list when the step began and carries
// attached files gets a linked "ltDokumZalacz" document sharing its
// attachment list, appended after all loaded documents; the document
// becomes a master named "List". Everything then moves to the caller's list.
class TDocumentLoaderAttachmentDecorator : public TDocumentLoaderBase {
    HB_CLASS(TDocumentLoaderAttachmentDecorator, TDocumentLoaderBase)
public:
    TDocumentLoaderAttachmentDecorator(const IPtr<IQDDocumentLoader>& ADecorated,
                                       const IPtr<IDocumentInstanceCreator>& ADocumentCreator,
                                       const IPtr<IDocumentDataPreparator>& ADocumentDataPreparator,
                                       const IPtr<IQDDokumentyInfo>& ADocumentsInfo);

    void SetDocumentName(const QString& AValue) override;
    void SetDocumentType(const QString& AValue) override;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                 TComponent* AOwner) override;
    void Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                 TComponent* AOwner) override;

private:
    void AddAttachmentDocuments(TComponent* AOwner);
    void MoveDocuments();

    IPtr<IQDDocumentLoader> FDecorated;
    IPtr<IDocumentInstanceCreator> FDocumentCreator;
    IPtr<IDocumentDataPreparator> FDocumentDataPreparator;
    IPtr<IQDDokumentyInfo> FDocumentsInfo;
    IDocumentListPtr FDocumentsLocal;
};

// The loader of R7 wagon lists: the default loader loads; with the option
// R7GenerujKarteProbyHamulca on (the default) the first document loaded gets
// a linked "ltR7KPH" brake-test card that shares its data container and
// comes last; the first document becomes a master.
class TR7Loader : public TDocumentLoaderBase {
    HB_CLASS(TR7Loader, TDocumentLoaderBase)
public:
    TR7Loader(const IPtr<IDocumentInstanceCreator>& ADocumentCreator, const IPtr<IQDDokumentyInfo>& ADocumentsInfo,
              TQDOpcjeSource AOpcje);

    // The loader it delegates to; it takes this loader's type and name, and
    // later ones.
    void SetDefaultLoader(const IPtr<IQDDocumentLoader>& AValue);
    void SetDocumentName(const QString& AValue) override;
    void SetDocumentType(const QString& AValue) override;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                 TComponent* AOwner) override;
    // Handed to the default loader unchanged.
    void Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                 TComponent* AOwner) override;

private:
    bool GenerujKarteProbyHamulca() const;

    IPtr<IQDDocumentLoader> FDefaultLoader;
    IPtr<IDocumentInstanceCreator> FDocumentCreator;
    IPtr<IQDDokumentyInfo> FDocumentsInfo;
    TQDOpcjeSource FOpcje;
};

// Document kind -> the kind whose structure it is loaded with; kinds compare
// without regard to case.
class TQDDocumentTypeMapper : public TInterfacedObject, public virtual IDocumentTypeMapper {
    HB_CLASS(TQDDocumentTypeMapper, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const QString& ADocumentId, const QString& AMappedId) override;
    QString Find(const QString& ADocumentId) override;

private:
    QHash<QString, QString> FDictionary;  // lower-cased kind
};

// Links the companions of a file's documents to the first one: with two or
// more documents, the first gets AMainName and becomes the master; every
// later one that is a linked document and not linked yet is linked to it and
// named ACompanionName. A missing list raises the argument-nil error naming
// "ADocuments".
void DocumentsPrepareLinks(const IDocumentListPtr& ADocuments, const QString& AMainName,
                           const QString& ACompanionName);

class TDocumentPreparatorNullIntf : public TInterfacedObject, public virtual IDocumentPreparator {
    HB_CLASS(TDocumentPreparatorNullIntf, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute(const IPtr<IDocument>&) override {}
};

// The preparator registered under the kind's name, else the default one.
class TDocumentPreparatorSpringFactory : public TInterfacedObject, public virtual IDocumentPreparatorFactory {
    HB_CLASS(TDocumentPreparatorSpringFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IDocumentPreparator> Produce(const QString& AKind) override;
};

// Registers in the program's container: the file service, the default loader (TDocumentLoader
// wrapped by the attachment decorator), the R7 loader under "ltR7", the type
// mapper (a singleton, with "ltPMTWykaz" mapped to "ltLpAdd2002"), the
// document names and the document-id table over the dictionaries (both
// singletons), the data-set creator, the preparator placeholder and its
// factory. The recogniser service the file service asks is registered by
// the recognition's own unit. The instance creator is the caller's (a delegate to the main data
// module's one); AOpcje gives the options the R7 loader reads.
void RegisterDocumentLoadingTypes(const std::function<IPtr<IDocumentInstanceCreator>()>& ACreator,
                                  TQDOpcjeSource AOpcje);
