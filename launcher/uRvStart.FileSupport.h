#pragma once
// Which files the launcher hands to the print program: carrier e-consignment
// notes and their workbooks, told from the content. TRvStartFileSupportQD
// asks the workbook and carrier-note recognisers for a document id and looks
// it up among the e-document ids; TRvStartFileTxtSupportQD reads a ".txt"
// file as a list of files (one level deep) and hands every other file on.
//
// Ownership: both are reference counted (IPtr); the decorator holds a
// reference to the object it decorates, the recognising object to its two
// recognisers.

#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <QSet>
#include <QString>

struct IRvStartFileSupport : virtual IInterface {
    HB_INTERFACE_NAMED(IRvStartFileSupport)
    // True when the named existing file is one the print program is to open.
    // Raises EFOpenError when the file cannot be read.
    virtual bool Supported(const QString& AFileName) = 0;
};

// The e-document ids, compared lower-cased.
class TRvStartFileSupportQD : public TInterfacedObject, public virtual IRvStartFileSupport {
    HB_CLASS(TRvStartFileSupportQD, TInterfacedObject)
public:
    TRvStartFileSupportQD();
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // ".dbf" files are never opened (legacy documents go to the editor); other
    // files go to the workbook recogniser, then to the carrier-note one, each
    // from the start of the file.
    bool Supported(const QString& AFileName) override;

private:
    QList<IPtr<IHbDocTypeRecognizer>> FRecognizers;
    QSet<QString> FDocuments;
};

class TRvStartFileTxtSupportQD : public TInterfacedObject, public virtual IRvStartFileSupport {
    HB_CLASS(TRvStartFileTxtSupportQD, TInterfacedObject)
public:
    explicit TRvStartFileTxtSupportQD(const IPtr<IRvStartFileSupport>& ADecorated);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // A ".txt" file (any case) is a list: its first line that is not blank
    // and names an existing file the decorated object supports makes it true.
    // The list is read by its byte-order mark, else as UTF-8, else as
    // Windows-1250; lines are file names as they stand (relative ones against
    // the current folder). A list in a list is handed on, not read.
    bool Supported(const QString& AFileName) override;

private:
    IPtr<IRvStartFileSupport> FDecorated;
};

// Lists larger than this are no lists of ours.
inline constexpr int64_t MaxRvStartListSize = int64_t(16) << 20;

// The lines of a list file's bytes, decoded as Supported reads them.
QStringList RvStartListLines(const QByteArray& ABytes);
