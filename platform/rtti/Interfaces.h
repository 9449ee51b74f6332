#pragma once
// Interfaces: abstract classes deriving (virtually) from IInterface, each with
// an interface id. Reference counting is intrusive; an object may switch it
// off (owned objects) and may override QueryInterface (aggregates answer for
// their members). IPtr<I> is the reference-holding pointer; Supports<I>
// asks an object or interface for another interface.

#include "platform/rtti/Rtti.h"
#include <QString>
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------- TGUID

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};

    constexpr bool operator==(const TGUID& o) const
    {
        if (D1 != o.D1 || D2 != o.D2 || D3 != o.D3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (D4[i] != o.D4[i])
                return false;
        return true;
    }
    constexpr bool IsEmpty() const { return *this == TGUID{}; }

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at compile time.
    static constexpr TGUID Parse(const char* s)
    {
        TGUID g;
        int i = s[0] == '{' ? 1 : 0;
        auto hex = [](char c) -> uint32_t {
            return c >= '0' && c <= '9' ? uint32_t(c - '0')
                 : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
                 : c >= 'A' && c <= 'F' ? uint32_t(c - 'A' + 10)
                 : throw "bad GUID";
        };
        auto take = [&](int digits) {
            uint32_t v = 0;
            for (int k = 0; k < digits; ++k) {
                if (s[i] == '-') ++i;
                v = v * 16 + hex(s[i++]);
            }
            return v;
        };
        g.D1 = take(8);
        g.D2 = uint16_t(take(4));
        g.D3 = uint16_t(take(4));
        for (int k = 0; k < 8; ++k)
            g.D4[k] = uint8_t(take(2));
        return g;
    }

    // A stable id derived from a name, for interfaces that have no GUID of their own.
    static constexpr TGUID FromName(const char* name)
    {
        uint64_t h1 = 14695981039346656037ull, h2 = 1099511628211ull ^ 0x9e3779b97f4a7c15ull;
        for (const char* p = name; *p; ++p) {
            h1 = (h1 ^ uint8_t(*p)) * 1099511628211ull;
            h2 = (h2 ^ uint8_t(*p)) * 0x100000001b3ull + 0x7f4a7c15ull;
        }
        TGUID g;
        g.D1 = uint32_t(h1 >> 32);
        g.D2 = uint16_t(h1 >> 16);
        g.D3 = uint16_t((h1 & 0x0FFF) | 0x5000);
        for (int k = 0; k < 8; ++k)
            g.D4[k] = uint8_t(h2 >> (8 * k));
        return g;
    }
};

QString GUIDToString(const TGUID& g);
// Raises EConvertError "'%s' is not a valid GUID value" on bad text.
TGUID StringToGUID(const QString& s);
TGUID CreateGUID();
size_t qHash(const TGUID& g, size_t seed = 0);

// ---------------------------------------------------------------- IInterface

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);

// Declares an interface's id from its GUID text; HB_INTERFACE_NAMED derives
// one from the interface's name.
#define HB_INTERFACE(NAME, GUID_TEXT)                                                            \
public:                                                                                          \
    static constexpr TGUID IID = TGUID::Parse(GUID_TEXT);                                        \
    static constexpr const char* InterfaceName = #NAME;

#define HB_INTERFACE_NAMED(NAME)                                                                 \
public:                                                                                          \
    static constexpr TGUID IID = TGUID::FromName(#NAME);                                         \
    static constexpr const char* InterfaceName = #NAME;

struct IInterface {
    HB_INTERFACE(IInterface, "{00000000-0000-0000-C000-000000000046}")
    virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

protected:
    virtual ~IInterface() = default;
};

// Process-wide table of interface casts, filled on first use of each interface
// type through IPtr/Supports. The default QueryInterface looks here.
namespace InterfaceTable {
using Caster = void* (*)(TObject*);
// Each interface type has a caster of its own: a second, different interface
// under an id already taken is recorded in IdClashes (the later one wins).
void Add(const TGUID& iid, const char* interfaceName, Caster caster);
Caster Find(const TGUID& iid);
// "id: first name / second name" for every such clash; empty in a sound program.
QStringList IdClashes();

template <class I>
void* CastTo(TObject* o)
{
    return static_cast<void*>(dynamic_cast<I*>(o));
}

// An object class is no interface: an IPtr or Supports of a class records no
// cast (its inherited id would then cast to the class, not to the interface).
template <class I>
inline void Ensure()
{
    if constexpr (!std::is_base_of_v<TObject, I>) {
        static const bool once = (Add(I::IID, I::InterfaceName, &CastTo<I>), true);
        (void)once;
    }
}
} // namespace InterfaceTable

// The default interface look-up of an object: what its class implements.
HRESULT QueryInterfaceOf(TObject* self, const TGUID& iid, void** obj);

// ---------------------------------------------------------------- IPtr

template <class I>
class IPtr {
public:
    IPtr() = default;
    IPtr(std::nullptr_t) {}
    IPtr(I* p) : FPtr(p)
    {
        InterfaceTable::Ensure<I>();
        if (FPtr) FPtr->_AddRef();
    }
    IPtr(const IPtr& o) : FPtr(o.FPtr)
    {
        if (FPtr) FPtr->_AddRef();
    }
    IPtr(IPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
    template <class J, class = std::enable_if_t<std::is_convertible_v<J*, I*>>>
    IPtr(const IPtr<J>& o) : IPtr(static_cast<I*>(o.get()))
    {
    }
    ~IPtr()
    {
        if (FPtr) FPtr->_Release();
    }
    IPtr& operator=(IPtr o) noexcept
    {
        std::swap(FPtr, o.FPtr);
        return *this;
    }

    I* get() const { return FPtr; }
    I* operator->() const { return FPtr; }
    I& operator*() const { return *FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    bool operator==(const IPtr& o) const { return FPtr == o.FPtr; }
    bool operator==(std::nullptr_t) const { return FPtr == nullptr; }
    void reset()
    {
        if (FPtr) std::exchange(FPtr, nullptr)->_Release();
    }
    // Gives up the reference without releasing it.
    I* detach() { return std::exchange(FPtr, nullptr); }
    // Takes over a reference that was already counted.
    static IPtr Adopt(I* p)
    {
        IPtr r;
        r.FPtr = p;
        return r;
    }

private:
    I* FPtr = nullptr;
};

// ---------------------------------------------------------------- Supports

template <class I>
bool Supports(IInterface* intf, IPtr<I>* out = nullptr)
{
    InterfaceTable::Ensure<I>();
    if (!intf)
        return false;
    void* p = nullptr;
    if (intf->QueryInterface(I::IID, &p) != S_OK || !p)
        return false;
    IPtr<I> r = IPtr<I>::Adopt(static_cast<I*>(p));  // QueryInterface counted it
    if (out) *out = std::move(r);
    return true;
}

template <class I, class J>
bool Supports(const IPtr<J>& intf, IPtr<I>* out = nullptr)
{
    return Supports<I>(static_cast<IInterface*>(intf.get()), out);
}

// An object: through its QueryInterface when it implements IInterface,
// otherwise by its class. With a null `out` no reference is taken, so an
// uncounted query does not free a fresh object.
template <class I>
bool Supports(TObject* obj, IPtr<I>* out = nullptr)
{
    InterfaceTable::Ensure<I>();
    if (!obj)
        return false;
    // what the class implements needs no reference; anything else (an
    // aggregate answering for its members) goes through QueryInterface
    if (!out && dynamic_cast<I*>(obj))
        return true;
    if (auto* intf = dynamic_cast<IInterface*>(obj)) {
        IPtr<I> tmp;
        bool ok = Supports<I>(intf, &tmp);
        if (out) *out = std::move(tmp);
        return ok;
    }
    I* p = dynamic_cast<I*>(obj);
    if (p && out) *out = IPtr<I>(p);
    return p != nullptr;
}

HB_DECLARE_EXCEPTION(EIntfCastError, Exception)

// The interface or EIntfCastError "Interface not supported".
template <class I, class From>
IPtr<I> As(From&& from)
{
    IPtr<I> r;
    if (!Supports<I>(std::forward<From>(from), &r))
        throw EIntfCastError(QStringLiteral("Interface not supported"));
    return r;
}

// ---------------------------------------------------------------- TInterfacedObject

// The platform's reference-counted object: freed by its last interface release.
class TInterfacedObject : public TObject, public virtual IInterface {
    HB_CLASS(TInterfacedObject, TObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return ++FRefCount; }
    int32_t _Release() override
    {
        int32_t n = --FRefCount;
        if (n == 0)
            delete this;
        return n;
    }
    int32_t RefCount() const { return FRefCount; }

protected:
    std::atomic<int32_t> FRefCount{0};
};

// Interfaced object that is never freed by reference counting (its owner frees it).
class TNoRefCountObject : public TObject, public virtual IInterface {
    HB_CLASS(TNoRefCountObject, TObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
};
