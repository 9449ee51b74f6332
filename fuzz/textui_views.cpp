// The text-mode resource file (zasoby.res: menus, status lines, string
// lists, dialogs and their views) and the stream form of views: every object
// of the file read, and each object written and read back to the same bytes.
// The first byte chooses: even, the rest is a resource file; odd, the rest
// is one object in its stream form.
#include "FuzzSupport.h"
#include "textui/Menus.h"
#include "textui/ResourceFile.h"
#include "textui/TvTypes.h"
#include <typeindex>
#include <unordered_map>

using namespace tv;

namespace {

struct TFree {
    void operator()(TObject* o) const
    {
        if (o)
            o->Free();
    }
};
using TObjectPtr = std::unique_ptr<TObject, TFree>;

QByteArray Stored(const TObject* AObject)
{
    TMemoryStream s;
    StreamPutObject(s, AObject);
    return s.Data();
}

// Whether objects of a type are written (some are only read).
bool Written(const TObject& AObject)
{
    static const std::unordered_map<std::type_index, bool> written = [] {
        std::unordered_map<std::type_index, bool> m;
        for (int32_t t = 1; t < 65536; ++t)
            if (const TStreamRec* r = FindStreamRec(t))
                m.emplace(std::type_index(*r->VmtLink), bool(r->Store));
        return m;
    }();
    const auto it = written.find(std::type_index(typeid(AObject)));
    return it != written.end() && it->second;
}

// An object read: written, read back and written again the same.
void CheckRoundTrip(const TObject* AObject)
{
    if (AObject && !Written(*AObject))
        return;
    const QByteArray first = Stored(AObject);
    TMemoryStream in(first);
    TObjectPtr back(StreamGetObject(in));
    FUZZ_CHECK(in.Position() == in.Size());
    FUZZ_CHECK(Stored(back.get()) == first);
}

} // namespace

CARV_FUZZ_TARGET(RegisterTextuiTypes(); RegisterMenusTypes(); RegisterResourceTypes())
{
    if (bytes.isEmpty())
        return;
    const QByteArray rest = bytes.mid(1);
    if (bytes[0] & 1) {
        TMemoryStream s(rest);
        TObjectPtr o(StreamGetObject(s));
        CheckRoundTrip(o.get());
        return;
    }
    TTvResourceFile file(std::make_unique<TMemoryStream>(rest));
    for (int i = 0; i < file.Count(); ++i) {
        try {
            TObjectPtr o(file.Get(file.KeyAt(i)));
            CheckRoundTrip(o.get());
        } catch (const Exception&) {
            // a damaged item; the others may still read
        }
    }
}
