// The editor's parameters file rv.dsk, in its current size and every older
// size a converter reads (an input of another size is cut or padded with
// zeros to the size its first byte picks): read as the editor reads it,
// saved, and the saved file read back strictly to the same record.
#include "FuzzSupport.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

// The editor's version as the program gives it (uRvParametry writes it).
class TFuzzVersion : public TInterfacedObject, public virtual IRvAppVersion {
    HB_CLASS(TFuzzVersion, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    uint16_t VersionVal() override { return 701; }
};

QString Folder()
{
    return fuzz::TempFolder("rvdsk");
}

std::vector<int64_t> Sizes()
{
    std::vector<int64_t> sizes{TParametryProgramu::RozmiarPliku};
    for (const TKonwerterRozmiaru& k : KonwerteryParametrow())
        sizes.push_back(k.Rozmiar);
    return sizes;
}

} // namespace

CARV_FUZZ_TARGET(
    GlobalContainer().RegisterInstance<IRvAppVersion>(IPtr<IRvAppVersion>(new TFuzzVersion));
    // the upgrades take their texts from the editor's resource file
    const QString res = QStringLiteral(CARV_BINARY_DIR "/data/zasoby.res");
    if (QFileInfo::exists(res))
        GlobalContainer().RegisterInstance<IRvAppTeksty>(LoadRvAppTeksty(res));)
{
    static const std::vector<int64_t> sizes = Sizes();
    QByteArray file = bytes;
    if (std::find(sizes.begin(), sizes.end(), int64_t(file.size())) == sizes.end()) {
        // an unknown size stops the editor with its message; only known ones are read
        const int64_t size = sizes[size_t(uint8_t(file.isEmpty() ? 0 : file[0])) % sizes.size()];
        file = file.left(qsizetype(size));
        file.append(QByteArray(qsizetype(size) - file.size(), '\0'));
    }
    const QString in = Folder() + QStringLiteral("/in.dsk");
    const QString saved = Folder() + QStringLiteral("/saved.dsk");
    SaveFileAtomic(in, file);
    TParametryProgramu read;
    FUZZ_CHECK(read.LoadFromFile(in, false));
    // every field of every block, as the editor and its tools read them
    for (int b = 0; b < bdLiczbaBlokow; ++b) {
        const TBlokWidok w(read.Blok(TBlokDsk(b)));
        for (const TPoleWidoku& p : BlokOpis(TBlokDsk(b)).Pola)
            (void)w.Wartosc(p);
    }
    (void)read.GetFolderDanych();
    for (int n = 0; n < 3; ++n) {
        (void)read.GetPalette(n);
        (void)read.GetPageMargin(n);
    }
    read.SaveToFile(saved);
    TParametryProgramu back;
    FUZZ_CHECK(back.LoadFromFile(saved, true));
    FUZZ_CHECK(std::equal(back.Dane().begin(), back.Dane().end(), read.Dane().begin(), read.Dane().end()));
}
