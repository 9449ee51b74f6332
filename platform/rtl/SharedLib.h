#pragma once
// A shared library loaded on its first use instead of linked. A linked
// library is loaded, relocated and initialised at every start of every
// program, with the libraries it needs in turn, though most runs never call
// it (printer lists, XLSX export, Access files, the Firebird client before
// the first database). A user keeps one table of the functions it calls and
// fills it once, by SharedLibTable:
//
//   const TXyzLib& XyzLib()
//   {
//       return SharedLibTable<TXyzLib>("libxyz.so.1", [](const TSharedLib& so, TXyzLib& l) {
//           so.Resolve("xyz_open", l.open);
//       });
//   }
//
// A library or function that cannot be found raises Exception naming it; the
// table is then filled again at the next call (a static initialised by a
// lambda that throws is tried again). The library stays loaded to the end of
// the run: what it hands out may live that long.

#include <QByteArray>

class TSharedLib {
public:
    // Loads the library (its soname, e.g. "libcups.so.2"), or finds it when
    // it is loaded already; raises Exception when it cannot be loaded.
    explicit TSharedLib(const char* soname);

    // The function's address in F; raises Exception when it is missing.
    template <class F>
    void Resolve(const char* name, F& f) const
    {
        f = reinterpret_cast<F>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    QByteArray FName;
    void* FHandle = nullptr;
};

// The table T of the library ASoname, filled by AFill(library, table) at the
// first call that succeeds; one table per call site (each passes its own
// lambda), shared by every thread.
template <class T, class FFill>
const T& SharedLibTable(const char* ASoname, FFill AFill)
{
    static const T table = [&] {
        const TSharedLib so(ASoname);
        T t{};
        AFill(so, t);
        return t;
    }();
    return table;
}
