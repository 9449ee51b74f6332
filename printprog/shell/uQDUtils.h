#pragma once
// The print program's small shared services: the check sum (declared with
// the document contract), the password coder and the recent-files list.

#include "documents/contract/HbCheckSum.h"
#include "documents/contract/uDocumentIntf.h"
#include "framework/HbProcesses.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtti/Interfaces.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// ---------------------------------------------------------------- passwords

// The printable stored form of passwords: Base64 of the scrambled bytes of the
// password in the ANSI code page. Only obfuscation: it keeps a password out of
// plain sight in the options file, nothing more.
struct IQDPasswordCoder : virtual IInterface {
    HB_INTERFACE(IQDPasswordCoder, "{A22A1837-8310-4656-A2F1-7B3DD9B653BA}")
    virtual QString Encode(const QString& AValue) = 0;
    // A text that is not Base64 gives an empty password.
    virtual QString Decode(const QString& AValue) = 0;
};

// The scrambler's seed is a setting: SetDefaultPasswordSeed (from the
// program's settings) changes it for coders made afterwards; stored passwords
// decode only with the seed they were written with.
uint32_t DefaultPasswordSeed();
void SetDefaultPasswordSeed(uint32_t seed);
constexpr uint32_t BuiltInPasswordSeed = 0x5A17C3E9u ^ 17u;

class TQDPasswordCoder : public TInterfacedObject, public virtual IQDPasswordCoder {
    HB_CLASS(TQDPasswordCoder, TInterfacedObject)
public:
    TQDPasswordCoder() : FSeed(DefaultPasswordSeed()) {}
    explicit TQDPasswordCoder(uint32_t seed) : FSeed(seed) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString Encode(const QString& AValue) override;
    QString Decode(const QString& AValue) override;

private:
    uint32_t FSeed;
};

// Scrambles in place; applying it twice with one seed restores the bytes.
void PasswordEncode(QByteArray& bytes, uint32_t seed);

// ---------------------------------------------------------------- recent files

class TJumpList;


// Most recent first, compared without regard to case; owns its jump list.
class THbLastFilesNames : public TInterfacedObject, public virtual IHbLastFilesNames {
    HB_CLASS(THbLastFilesNames, TInterfacedObject)
public:
    THbLastFilesNames(const QString& AJumpListId, int AMaxCount);
    ~THbLastFilesNames() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString GetJumpListId() override { return FJumpListId; }
    int GetMaxCount() override { return FMaxCount; }
    void SetJumpListId(const QString& AValue) override;
    void SetMaxCount(int AValue) override;
    QStringList GetFileList() override { return FFiles; }
    void AddLastFile(const QString& AFileName) override;
    void AddChangedProcess(const IPtr<IHbAsceticProcess>& AProcess) override;
    void SetFileList(const QStringList& AValues) override;
    TJumpList* JumpList() const { return FJumpList.get(); }

private:
    bool Trim();
    void Changed();
    QString FJumpListId;
    int FMaxCount;
    QStringList FFiles;
    std::unique_ptr<TJumpList> FJumpList;
    IPtr<IHbAsceticProcessGroup> FChangedProcesses;
};

// Registers the check sum, the password coder and the recent-files list
// (jump-list id "Velmora.Carvantis", at most 20 names) as the program's
// shared services.
void RegisterQDUtilsTypes();
