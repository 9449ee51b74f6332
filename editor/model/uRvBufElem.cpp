#include "editor/model/uRvBufElem.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kCodePage = "CP1250";

[[noreturn]] void RaiseIndex(int AIndex)
{
    throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola o indeksie: %d"), {Variant(AIndex)}));
}

}  // namespace

namespace {

// The bytes of a regular file of at most AMaxSize bytes, read with the
// system's own calls: the layout is read per document open, and Qt's file
// engine costs more than the read. False for anything else (no such file,
// not regular, too long, a read error, a size that changed while read): the
// caller reads it through QFile, whose errors it reports.
bool ReadWholeFile(const QString& AFileName, qint64 AMaxSize, QByteArray& AOut)
{
    const int fd = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && st.st_size <= AMaxSize;
    if (ok) {
        AOut.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (ok && done < AOut.size()) {
            const ssize_t n = ::read(fd, AOut.data() + done, size_t(AOut.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                done += qsizetype(n);
        }
        // nothing past the size it had
        ssize_t n;
        char extra;
        do
            n = ok ? ::read(fd, &extra, 1) : 0;
        while (n < 0 && errno == EINTR);
        ok = ok && n == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

// A structure file's descriptors as they were read last, by file name: every
// open of a document kind reads its layout, and the files hardly ever change,
// so when the file holds the same bytes again a copy of the descriptors made
// then stands for decoding them again. The descriptors' names are the
// interned ones (InternedName), which the copies share with no counting.
struct TBufElemList::TImage {
    QByteArray Bytes;
    std::vector<TBuforElemInfo> Infos;  // as Add made them: no owners, views or sub-fields
    QHash<int, std::vector<int>> Groups;
};

namespace {

std::mutex gImagesLock;

// The names of the structure files read, each kept once for the process's
// life (they are a few thousand at most): a layout read again takes them
// without reference counting, whose atomic steps for two names a field, on
// copying the descriptors and on freeing them, cost more than the copy.
// Under gImagesLock.
QString InternedName(const QString& AName)
{
    if (AName.isEmpty())
        return AName;
    static auto* names = new QHash<QString, QString>();  // never freed: copies point into it
    if (auto it = names->constFind(AName); it != names->constEnd())
        return *it;
    auto* chars = new char16_t[size_t(AName.size())];
    std::memcpy(chars, AName.constData(), size_t(AName.size()) * 2);
    const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(chars), AName.size());
    names->insert(AName, raw);
    return raw;
}
// by file name as given; a few dozen document kinds at most, dropped whole past the bound
QHash<QString, std::shared_ptr<const TBufElemList::TImage>> gImages;
constexpr qsizetype kMaxImages = 32;

}  // namespace

QString ShortStringToText(const uint8_t* AData, int AMaxLen)
{
    int n = std::min<int>(AData[0], AMaxLen);
    bool ascii = true;
    for (int i = 1; i <= n; ++i)
        ascii = ascii && AData[i] < 0x80;
    if (ascii)
        return QString::fromLatin1(reinterpret_cast<const char*>(AData + 1), n);
    return ConvertFromCodePage(QByteArray(reinterpret_cast<const char*>(AData + 1), n), kCodePage);
}

void TextToShortString(const QString& AText, uint8_t* AData, int AMaxLen)
{
    QByteArray b = ConvertToCodePage(AText.left(AMaxLen), kCodePage).left(AMaxLen);
    std::memset(AData, 0, size_t(AMaxLen) + 1);
    AData[0] = uint8_t(b.size());
    std::memcpy(AData + 1, b.constData(), size_t(b.size()));
}

// ---------------------------------------------------------------- descriptor

int TBuforElemInfo::CountOfChar(TFontPitch AFont) const
{
    switch (AFont) {
    case fpPica:
        return PicaLen;
    case fpElite:
        return ElitaLen;
    case fpCondensedPica:
        return PicaCondensedLen != 0 ? PicaCondensedLen : Len;
    default:
        return Len;
    }
}

bool TBuforElemInfo::LengthForPicaCondensedTest(int ALength) const
{
    return !(PicaCondensedLen != 0 && PicaCondensedLen < ALength);
}

int TBuforElemInfo::OwnerCharPos() const
{
    if (!Owner)
        return 0;
    int pos = 0;
    for (const TBuforElemInfo* v : Owner->FVirtualFields) {
        if (v == this)
            break;
        pos += v->Len;
    }
    return pos;
}

int TBuforElemInfo::OwnerPhysCharPos() const
{
    return Owner ? Owner->OwnerPhysCharPos() + OwnerCharPos() : 1;
}

TBuforElemInfo* TBuforElemInfo::RealField() const
{
    if (!Owner)
        return nullptr;
    TBuforElemInfo* f = Owner;
    while (f->Owner)
        f = f->Owner;
    return f;
}

tv::TView* TBuforElemInfo::FindView() const
{
    if (View)
        return View;
    return Owner ? Owner->FindView() : nullptr;
}

void TBuforElemInfo::GetData(TBuforElem& AElem) const
{
    std::memset(&AElem, 0, sizeof AElem);
    AElem.R[0] = R.Left;
    AElem.R[1] = R.Top;
    AElem.R[2] = R.Right;
    AElem.R[3] = R.Bottom;
    AElem.Len = uint16_t(Len);
    AElem.Rodzaj = Rodzaj;
    AElem.Pomoc = Pomoc;
    AElem.Numer = Numer;
    TextToShortString(Nazwa, AElem.Nazwa, 3);
    TextToShortString(Pole, AElem.Pole, 25);
    AElem.Typ = Typ;
    AElem.Size = Size;
    AElem.Grupa = Grupa;
    AElem.PicaLen = PicaLen;
    AElem.ElitaLen = ElitaLen;
    AElem.PicaCondensedLen = PicaCondensedLen;
    AElem.ClearY = ClearY;
    AElem.ClearX = ClearX;
    AElem.Ind = Ind;
    AElem.Pos = BufPos;
}

void TBuforElemInfo::SetData(const TBuforElem& AElem)
{
    R = {AElem.R[0], AElem.R[1], AElem.R[2], AElem.R[3]};
    Len = AElem.Len;
    Rodzaj = AElem.Rodzaj;
    Pomoc = AElem.Pomoc;
    Numer = AElem.Numer;
    Nazwa = ShortStringToText(AElem.Nazwa, 3);
    Pole = ShortStringToText(AElem.Pole, 25);
    Typ = AElem.Typ;
    Size = AElem.Size;
    Grupa = AElem.Grupa;
    PicaLen = AElem.PicaLen;
    ElitaLen = AElem.ElitaLen;
    PicaCondensedLen = AElem.PicaCondensedLen;
    ClearY = AElem.ClearY;
    ClearX = AElem.ClearX;
    Ind = AElem.Ind;
    BufPos = AElem.Pos;
}

// ---------------------------------------------------------------- layout

void TBufElemList::ReserveInfos(size_t ACount)
{
    if (!FChunks.empty() && FChunks.back().Items.capacity() - FChunks.back().Items.size() >= ACount)
        return;
    // a block as large as all so far: few blocks for a layout added field by field
    const size_t size = std::max({ACount, FItems.size(), size_t(16)});
    FChunks.emplace_back();
    FChunks.back().Items.reserve(size);
}

TBuforElemInfo* TBufElemList::NewInfo()
{
    ReserveInfos(1);
    // within the room reserved: the block does not move
    return &FChunks.back().Items.emplace_back();
}

TBuforElemInfo* TBufElemList::Add(const TBuforElem& AElem)
{
    FImage.reset();
    TBuforElemInfo* p = NewInfo();
    p->SetData(AElem);
    FItems.push_back(p);
    std::vector<int>& group = FGroups[p->Numer];
    group.push_back(Count());
    p->NrWGr = int(group.size());
    return p;
}

TBuforElemInfo* TBufElemList::GetEl(int AInd) const
{
    return AInd >= 1 && AInd <= Count() ? FItems[size_t(AInd - 1)] : nullptr;
}

TBuforElemInfo* TBufElemList::GetElem(int AIndex) const
{
    TBuforElemInfo* p = GetEl(AIndex);
    if (!p)
        RaiseIndex(AIndex);
    return p;
}

TBuforElemInfo* TBufElemList::FindElem(int AGrupa, int ANrWGrupie) const
{
    return GetEl(IndexOfElem(AGrupa, ANrWGrupie));
}

TBuforElemInfo* TBufElemList::GetElem(int AGrupa, int ANrWGrupie) const
{
    TBuforElemInfo* p = FindElem(AGrupa, ANrWGrupie);
    if (!p)
        throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"),
                                    {Variant(AGrupa), Variant(ANrWGrupie)}));
    return p;
}

int TBufElemList::IndexOfElem(int AGrupa, int ANrWGrupie) const
{
    auto g = FGroups.constFind(AGrupa);
    if (g == FGroups.constEnd() || ANrWGrupie < 1 || size_t(ANrWGrupie) > g->size())
        return GetFirstNum() - 1;
    return (*g)[size_t(ANrWGrupie - 1)];
}

int TBufElemList::IndexOfFieldName(const QString& AName) const
{
    for (int i = 1; i <= Count(); ++i)
        if (FItems[size_t(i - 1)]->Pole.compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TBufElemList::IndexOfNextElemInGroup(int AElem, int AStep) const
{
    const TBuforElemInfo* start = GetElem(AElem);
    if (AStep == 0) {
        for (int i = AElem + 1; i <= Count(); ++i)
            if (FItems[size_t(i - 1)]->Numer != start->Numer)
                return i;
        RaiseIndex(Count() + 1);
    }
    int n = 0;
    for (int i = AElem + 1; i <= Count(); ++i)
        if (FItems[size_t(i - 1)]->Numer == start->Numer && ++n == AStep)
            return i;
    RaiseIndex(Count() + 1);
}

int TBufElemList::CountOfElemInGroup(int AGrupa, int AFieldIndex) const
{
    int last = AFieldIndex == 0 ? Count() : std::min(AFieldIndex, Count());
    int n = 0;
    for (int i = 1; i <= last; ++i)
        if (FItems[size_t(i - 1)]->Numer == AGrupa)
            ++n;
    return n;
}

int TBufElemList::CountOfElemToEndGr(int AElem) const
{
    const TBuforElemInfo* e = GetEl(AElem);
    if (!e)
        return 0;
    int n = 0;
    for (int i = AElem; i <= Count(); ++i)
        if (FItems[size_t(i - 1)]->Numer == e->Numer)
            ++n;
    return n;
}

int TBufElemList::GetGroupCount(int AGrupa) const
{
    auto g = FGroups.constFind(AGrupa);
    return g == FGroups.constEnd() ? 0 : int(g->size());
}

int TBufElemList::DataBufferSize(bool) const
{
    int size = 0;
    for (const auto& e : FItems)
        if (!e->IsVirtual())
            size += e->Len * 2 + 4;
    return size;
}

int TBufElemList::DataSize() const
{
    int size = 0;
    for (const auto& e : FItems)
        if (!e->IsVirtual())
            size += e->Len;
    return size;
}

uint16_t TBufElemList::FieldPos(int AIndex, int& AOffset) const
{
    const TBuforElemInfo* e = GetElem(AIndex);
    const TBuforElemInfo* top = e;
    // a bad chain of owners ends after as many steps as there are fields
    for (int guard = 0; top->IsVirtual(); ++guard) {
        if (guard > Count())
            RaiseIndex(top->Ind);
        top = GetElem(top->Ind);
    }
    AOffset = int(e->BufPos) - int(top->BufPos);
    return top->BufPos;
}

tv::TView* TBufElemList::FieldView(int AIndex) const
{
    return GetElem(AIndex)->FindView();
}

namespace {

bool InVirtualOfGroup(const TBuforElemInfo* AField, int ACurrentId, int APos, int ADepth)
{
    if (ADepth > 64)
        return false;
    for (const TBuforElemInfo* v : AField->FVirtualFields) {
        if (v->Numer == ACurrentId && APos >= v->BufPos && APos < v->BufPos + v->Len)
            return true;
        if (InVirtualOfGroup(v, ACurrentId, APos, ADepth + 1))
            return true;
    }
    return false;
}

}  // namespace

bool TBufElemList::IsCurrentField(int ACurrentId, int AFieldId, int AFieldPos, int AFieldIndex) const
{
    const TBuforElemInfo* f = FindElem(AFieldId, AFieldIndex);
    if (!f)
        return false;
    if (f->Numer == ACurrentId)
        return true;
    return InVirtualOfGroup(f, ACurrentId, AFieldPos + f->BufPos, 0);
}

void TBufElemList::LoadFromBytes(const QByteArray& AData)
{
    if (AData.size() % kBuforElemSize != 0)
        throw EReadError(QStringLiteral("Niewłaściwa długość pliku struktury: %1").arg(AData.size()));
    std::vector<TBuforElem> recs(size_t(AData.size() / kBuforElemSize));
    if (!recs.empty())
        std::memcpy(recs.data(), AData.constData(), size_t(AData.size()));
    // Every document of the kind holds a buffer of this size: a damaged file
    // must not ask for gigabytes per document.
    int64_t bufferSize = DataBufferSize();
    for (const TBuforElem& rec : recs)
        if (rec.Rodzaj != kRodzajVirtual)
            bufferSize += int64_t(rec.Len) * 2 + 4;
    if (bufferSize > kMaxDataBufferSize)
        throw EReadError(QStringLiteral("Pola pliku struktury wymagają %1 bajtów bufora, najwięcej %2")
                             .arg(bufferSize)
                             .arg(kMaxDataBufferSize));
    // Exchange files and copies by name address a field by its name: two
    // fields of one name would share one value (a line of a multi-line
    // field lost on save), so the file is refused as the compiler refuses it.
    QHash<QString, int> names;
    names.reserve(qsizetype(recs.size()));
    for (size_t i = 0; i < recs.size(); ++i) {
        const QString name = RvFieldAttributeName(ShortStringToText(recs[i].Pole, 25));
        if (name.isEmpty())
            continue;
        const QString key = name.toCaseFolded();
        if (const auto it = names.constFind(key); it != names.constEnd())
            throw EReadError(QStringLiteral("Pole %1 pliku struktury powtarza nazwę pola %2: %3")
                                 .arg(int(i) + 1)
                                 .arg(*it)
                                 .arg(name));
        names.insert(key, int(i) + 1);
    }
    FItems.reserve(FItems.size() + recs.size());
    ReserveInfos(recs.size());
    for (const TBuforElem& rec : recs)
        Add(rec);
}

void TBufElemList::LoadFromFile(const QString& AFileName)
{
    // a structure file holds a few thousand fields at most
    constexpr qint64 kMaxSize = qint64(kBuforElemSize) * 65535;
    QByteArray data;
    if (!ReadWholeFile(AFileName, kMaxSize, data)) {
        QFile f(AFileName);
        if (!f.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, f.errorString()));
        if (f.size() > kMaxSize)
            throw EReadError(QStringLiteral("Niewłaściwa długość pliku struktury: %1").arg(f.size()));
        data = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw EReadError(f.errorString());
    }
    // only a list with no fields yet is the file's copy
    const bool whole = FItems.empty();
    if (whole) {
        std::shared_ptr<const TImage> image;
        {
            std::lock_guard<std::mutex> lock(gImagesLock);
            image = gImages.value(AFileName);
        }
        if (image && image->Bytes == data) {
            LoadFromImage(image);
            return;
        }
    }
    LoadFromBytes(data);
    if (!whole)
        return;
    auto image = std::make_shared<TImage>();
    image->Bytes = std::move(data);
    image->Infos.reserve(FItems.size());
    for (const TBuforElemInfo* e : FItems)
        image->Infos.push_back(*e);
    image->Groups = FGroups;
    FImage = image;
    std::lock_guard<std::mutex> lock(gImagesLock);
    for (TBuforElemInfo& e : image->Infos) {
        e.Pole = InternedName(e.Pole);
        e.Nazwa = InternedName(e.Nazwa);
    }
    if (gImages.size() >= kMaxImages && !gImages.contains(AFileName))
        gImages.clear();
    gImages.insert(AFileName, std::move(image));
}

void TBufElemList::LoadFromImage(const std::shared_ptr<const TImage>& AImage)
{
    // a block of its own, made as a copy (its room is its size)
    FChunks.push_back(TChunk{AImage->Infos});
    FItems.reserve(FItems.size() + AImage->Infos.size());
    for (TBuforElemInfo& e : FChunks.back().Items)
        FItems.push_back(&e);
    FGroups = AImage->Groups;
    FImage = AImage;
}

std::shared_ptr<const void> TBufElemList::UnchangedImage() const
{
    if (!FImage || FImage->Infos.size() != FItems.size())
        return nullptr;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const TBuforElemInfo& a = *FItems[i];
        const TBuforElemInfo& b = FImage->Infos[i];
        if (a.Len != b.Len || a.Rodzaj != b.Rodzaj || a.Numer != b.Numer || a.Size != b.Size || a.Ind != b.Ind
            || a.BufPos != b.BufPos || a.Grupa != b.Grupa
            // interned names are raw texts, which Qt never counts as shared: their address tells
            || !((a.Pole.constData() == b.Pole.constData() && a.Pole.size() == b.Pole.size()) || a.Pole == b.Pole))
            return nullptr;
    }
    return FImage;
}

QByteArray TBufElemList::SaveToBytes() const
{
    QByteArray out;
    out.reserve(Count() * kBuforElemSize);
    for (const auto& e : FItems) {
        TBuforElem rec;
        e->GetData(rec);
        out.append(reinterpret_cast<const char*>(&rec), kBuforElemSize);
    }
    return out;
}

void TBufElemList::SaveToFile(const QString& AFileName) const
{
    QSaveFile f(AFileName);
    if (!f.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, f.errorString()));
    const QByteArray data = SaveToBytes();
    if (f.write(data) != data.size() || !f.commit())
        throw EWriteError(f.errorString());
}

void TBufElemList::FindVirtualBinds()
{
    // each owner's room made once: a layout has hundreds of sub-fields, several to an owner
    std::vector<int> counts(FItems.size() + 1, 0);
    for (const auto& e : FItems)
        if (e->IsVirtual() && e->Ind >= 1 && e->Ind <= Count())
            ++counts[size_t(e->Ind)];
    for (size_t i = 0; i < FItems.size(); ++i) {
        TBuforElemInfo* e = FItems[i];
        e->FVirtualFields.clear();
        e->FVirtualFields.reserve(size_t(counts[i + 1]));
        e->Owner = nullptr;
    }
    for (auto& e : FItems) {
        if (!e->IsVirtual())
            continue;
        TBuforElemInfo* owner = GetEl(e->Ind);
        // a sub-field can only lie in another field
        if (!owner || owner == e)
            throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola o indeksie: %d"), {Variant(int(e->Ind))}));
        owner->FVirtualFields.push_back(e);
        e->Owner = owner;
    }
    // a loop of owners would make every look-up run for ever
    for (auto& e : FItems) {
        const TBuforElemInfo* p = e;
        for (int n = 0; p->Owner; ++n) {
            if (n > Count())
                throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola o indeksie: %d"), {Variant(int(e->Ind))}));
            p = p->Owner;
        }
    }
}

int TBufElemList::IndexOf(const TBuforElemInfo* AInfo) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == AInfo)
            return int(i) + 1;
    return 0;
}

QString RvFieldAttributeName(const QString& APole)
{
    qsizetype b = 0, e = APole.size();
    auto strip = [](QChar c) { return c == u' ' || c == QChar(0); };
    while (b < e && strip(APole[b]))
        ++b;
    while (e > b && strip(APole[e - 1]))
        --e;
    // most names need no change: the same text, shared
    if (b == 0 && e == APole.size() && !APole.contains(u' '))
        return APole;
    return APole.mid(b, e - b).replace(u' ', u'_');
}
