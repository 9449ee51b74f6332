#include "editor/model/uRvDocXml.h"
#include "documents/workbook/uCommonDocXMLUtils.h"
#include "documents/workbook/uXmlDocBinding.h"
#include "platform/rtl/Variant.h"
#include <QHash>
#include <QSet>
#include <bit>
#include <climits>
#include <cstring>
#include <mutex>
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

// A run's value written with line breaks (older files kept a box of several
// lines as one field and its lines apart): each line starts at the next
// field of the run, a line longer than its field going on into the fields
// after it, so no line lands in the middle of another's field. A value
// without breaks is the run's characters in order and stays as it is.
QString LinesToRun(const TBufElemList& L, const std::vector<int>& ARun, const QString& AText)
{
    if (!AText.contains(u'\n') && !AText.contains(u'\r'))
        return AText;
    QString t = AText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString out;
    size_t k = 0;
    for (QString line : t.split(u'\n')) {
        do {
            if (k >= ARun.size())
                return out;
            const int len = L.GetEl(ARun[k++])->Len;
            out += line.left(len).leftJustified(len, u' ');
            line.remove(0, len);
        } while (!line.isEmpty());
    }
    return out;
}

// Older files name a field "Poz_1" where it is now "Poz01": the '_' stands
// where the name's first '0' before a digit does (-1: no older name).
qsizetype AltPosition(const QString& AName)
{
    for (qsizetype p = 0; p + 1 < AName.size(); ++p)
        if (AName[p] == u'0' && AName[p + 1].isDigit())
            return p;
    return -1;
}

QString AltName(QString AName, qsizetype AAt)
{
    AName[AAt] = u'_';
    return AName;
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
    bool Find(const QByteArray& AName, QString& AText) const
    {
        const std::string_view key(AName.constData(), size_t(AName.size()));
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

class TRvXmlFieldPlan {
public:
    // What a reader made of a plain value it was asked to store as it stands.
    enum class TStored { Absent, Stored, AsText };
    // A named field: where its value is looked for and how it is stored.
    struct TSlot {
        int Index = 0;
        QString Name;
        qsizetype AltAt = -1;      // where older files put a '_' ("Poz_1" for "Poz01"), -1 when none
        std::vector<int> Run;      // a multi-field value's fields (empty for a plain field)
        int Next = 0;              // the field after the run
        bool Memo = false;
        int Numer = 0;
        bool Placed = false;       // Place holds where a plain value goes
        TRvDokDane::TFieldPlace Place;
    };

    // The slots of one name: a chain through Targets.
    struct TTarget {
        int Slot;
        int Next;  // -1 ends the chain
        uint32_t Hash;  // NameKey of the slot's name
    };
    // The cells of FFound a name of a file fills (slot * 2, + 1 for an older
    // name): a chain through FCells, made once per name table.
    struct TCell {
        int Cell;
        int Next;  // -1 ends the chain
    };
    // A plan's first name table as worked out, for the next plan of the
    // core whose file names the same fields in the same order.
    struct TTableMemo {
        std::vector<QString> Names;
        std::vector<int> First;
        std::vector<TCell> Cells;
        std::vector<int> Direct;
        std::vector<uint8_t> SlotDirect;
    };
    // What a plan takes from its layout alone, never changed once made
    // (but for the memo, which only ever stands for what it was made of):
    // shared by the plans of every copy of one structure file.
    struct TCore {
        std::vector<TSlot> Slots;
        // by slot: a plain value of it may be stored as soon as it is read,
        // in any order: no other slot writes its field or its used length
        // and the layout has no multi-field values, whose carried text
        // depends on the fields read before them
        std::vector<uint8_t> Alone;
        std::vector<int> SlotOf;
        // open addressing by NameKey: the first target of a name + 1, 0 free
        std::vector<int> Heads;
        std::vector<TTarget> Targets;
        // files of one kind mostly name their fields alike: the last one's table
        mutable std::mutex MemoLock;
        mutable std::shared_ptr<const TTableMemo> Memo;
    };

    explicit TRvXmlFieldPlan(const TBufElemList* L)
        : FLayout(L), FCore(SharedCore(L)), FSlots(FCore->Slots), FSlotOf(FCore->SlotOf), FHeads(FCore->Heads),
          FTargets(FCore->Targets), FAlone(FCore->Alone)
    {
    }

    // The names as UTF-8, for a reader of pugixml's tree: made on first use.
    const QByteArray& Utf8(int ASlot, bool AAlt) const
    {
        if (FUtf8.empty()) {
            FUtf8.reserve(FSlots.size() * 2);
            for (const TSlot& s : FSlots) {
                FUtf8.push_back(s.Name.toUtf8());
                FUtf8.push_back(s.AltAt < 0 ? QByteArray() : AltName(s.Name, s.AltAt).toUtf8());
            }
        }
        return FUtf8[size_t(ASlot) * 2 + (AAlt ? 1 : 0)];
    }

    const TBufElemList* Layout() const { return FLayout; }
    const std::vector<TSlot>& Slots() const { return FSlots; }
    // The slot of field AIndex, -1 for a field without a name.
    int SlotOf(int AIndex) const { return FSlotOf[size_t(AIndex)]; }

    // The value of every slot in ASheet, found with one walk over the
    // sheet's fields; names are looked up once per file's name table. With
    // ADirect, the values of slots standing alone (TCore::Alone) that only
    // one name of the file fills go to DirectFound() instead.
    void Match(const TShtSheetData& ASheet, bool ADirect)
    {
        FDirectFound.clear();
        FDirectFound.reserve(FSlots.size());
        // only the cells the sheet before filled are cleared
        if (FFound.size() != FSlots.size() * 2) {
            FFound.assign(FSlots.size() * 2, kAbsent);
            FFoundSlots.assign((FSlots.size() + 63) / 64, 0);
        }
        ForFoundSlots([&](int ASlot) { FFound[size_t(ASlot) * 2] = FFound[size_t(ASlot) * 2 + 1] = kAbsent; });
        std::fill(FFoundSlots.begin(), FFoundSlots.end(), 0);
        auto fill = [&](int ACell, uint32_t AEntry) {
            FFound[size_t(ACell)] = AEntry;
            FFoundSlots[size_t(ACell) / 128] |= uint64_t(1) << (size_t(ACell) / 2 % 64);
        };
        const auto& names = ASheet.SharedNames();
        const std::vector<int>* byId = nullptr;
        const TIdTargets* direct = nullptr;
        if (names) {
            auto it = FByNameTable.find(names.get());
            if (it == FByNameTable.end()) {
                TIdTargets t{names, {}, {}, {}};
                // a memo's chains are cells from the first: for this plan's first table only
                const bool first = FCells.empty();
                if (!first || !FromMemo(*names, t)) {
                    t.First.resize(size_t(names->Count()), -1);
                    for (int id = 0; id < names->Count(); ++id)
                        t.First[size_t(id)] = CellsOf(names->Name(uint32_t(id)));
                    Direct(t);
                    if (first)
                        ToMemo(*names, t);
                }
                it = FByNameTable.emplace(names.get(), std::move(t)).first;
            }
            byId = &it->second.First;
            if (ADirect)
                direct = &it->second;
        }
        // a name the table does not know may fill a slot taken as direct: then all go through the cells
        bool mixed = false;
        ASheet.ForEachIndexed([&](uint32_t AId, const QString& AName, uint32_t AEntry) {
            if (AId == TShtSheetData::kOwnName || !byId || AId >= byId->size()) {
                ForCellsOf(AName, [&](int ACell) {
                    fill(ACell, AEntry);
                    mixed = mixed || (direct && direct->SlotDirect[size_t(ACell) / 2]);
                });
                return;
            }
            if (direct) {
                if (const int slot = direct->Direct[AId]; slot >= 0) {
                    FDirectFound.push_back(TDirectFound{slot, AEntry});
                    return;
                }
            }
            for (int c = (*byId)[AId]; c >= 0; c = FCells[size_t(c)].Next)
                fill(FCells[size_t(c)].Cell, AEntry);
        });
        if (mixed) {
            for (const TDirectFound& f : FDirectFound)
                fill(f.Slot * 2, f.Entry);
            FDirectFound.clear();
        }
    }
    // After Match: the values of direct slots, in the sheet's order.
    struct TDirectFound {
        int Slot;
        uint32_t Entry;
    };
    const std::vector<TDirectFound>& DirectFound() const { return FDirectFound; }
    // After Match: AVisit(slot) for each slot the sheet has a value of, in field order.
    template <class F>
    void ForFoundSlots(F&& AVisit) const
    {
        for (size_t w = 0; w < FFoundSlots.size(); ++w)
            for (uint64_t bits = FFoundSlots[w]; bits; bits &= bits - 1)
                AVisit(int(w * 64 + size_t(std::countr_zero(bits))));
    }
    // After Match: the value of slot ASlot (its name, else its older name).
    bool Found(const TShtSheetData& ASheet, int ASlot, QString& AText) const
    {
        const uint32_t e = FoundEntry(ASlot);
        if (e == kAbsent)
            return false;
        ASheet.ValueAt(e, AText);
        return true;
    }
    // After Match: a plain value of slot ASlot stored in ADocument straight
    // from the sheet's bytes when they are well-formed UTF-8 as far as the
    // field reaches (then they decode as the sheet's text would).
    TStored StoreFound(const TShtSheetData& ASheet, int ASlot, TRvDokDane& ADocument) const
    {
        const uint32_t e = FoundEntry(ASlot);
        if (e == kAbsent)
            return TStored::Absent;
        const char* data;
        size_t length;
        if (!ASheet.BytesAt(e, data, length))
            return TStored::AsText;
        if (length > 0 && !ADocument.SetUtf8At(FSlots[size_t(ASlot)].Place, data, length))
            return TStored::AsText;
        return TStored::Stored;
    }

private:
    uint32_t FoundEntry(int ASlot) const
    {
        const uint32_t e = FFound[size_t(ASlot) * 2];
        return e != kAbsent ? e : FFound[size_t(ASlot) * 2 + 1];
    }
    struct TIdTargets {
        std::shared_ptr<const TShtFieldNames> Names;  // kept so its address is never another table's
        std::vector<int> First;                       // by name id: the chain's first cell, -1 for none
        std::vector<int> Direct;                      // by name id: the slot it alone fills, standing alone; -1
        std::vector<uint8_t> SlotDirect;              // by slot: some id's Direct
    };
    bool FromMemo(const TShtFieldNames& ANames, TIdTargets& ATargets)
    {
        std::shared_ptr<const TTableMemo> memo;
        {
            std::lock_guard<std::mutex> g(FCore->MemoLock);
            memo = FCore->Memo;
        }
        if (!memo || memo->Names.size() != size_t(ANames.Count()))
            return false;
        for (size_t id = 0; id < memo->Names.size(); ++id)
            if (memo->Names[id] != ANames.Name(uint32_t(id)))
                return false;
        ATargets.First = memo->First;
        FCells = memo->Cells;
        ATargets.Direct = memo->Direct;
        ATargets.SlotDirect = memo->SlotDirect;
        return true;
    }
    void ToMemo(const TShtFieldNames& ANames, const TIdTargets& ATargets) const
    {
        auto memo = std::make_shared<TTableMemo>();
        memo->Names.reserve(size_t(ANames.Count()));
        for (int id = 0; id < ANames.Count(); ++id)
            memo->Names.push_back(ANames.Name(uint32_t(id)));
        memo->First = ATargets.First;
        memo->Cells = FCells;
        memo->Direct = ATargets.Direct;
        memo->SlotDirect = ATargets.SlotDirect;
        std::lock_guard<std::mutex> g(FCore->MemoLock);
        FCore->Memo = std::move(memo);
    }
    // The ids of ATargets that fill one cell, a slot's own name's, of a slot
    // standing alone that no other id fills.
    void Direct(TIdTargets& ATargets) const
    {
        std::vector<int> cells(FSlots.size(), 0);
        for (int first : ATargets.First)
            for (int c = first; c >= 0; c = FCells[size_t(c)].Next)
                ++cells[size_t(FCells[size_t(c)].Cell / 2)];
        ATargets.Direct.assign(ATargets.First.size(), -1);
        ATargets.SlotDirect.assign(FSlots.size(), 0);
        for (size_t id = 0; id < ATargets.First.size(); ++id) {
            const int c = ATargets.First[id];
            if (c < 0 || FCells[size_t(c)].Next >= 0 || FCells[size_t(c)].Cell % 2 != 0)
                continue;
            const size_t slot = size_t(FCells[size_t(c)].Cell / 2);
            if (FAlone[slot] && cells[slot] == 1) {
                ATargets.Direct[id] = int(slot);
                ATargets.SlotDirect[slot] = 1;
            }
        }
    }

    static std::shared_ptr<const TCore> MakeCore(const TBufElemList* L)
    {
        auto core = std::make_shared<TCore>();
        TCore& c = *core;
        const int count = L ? L->Count() : 0;
        c.SlotOf.assign(size_t(count) + 1, -1);
        c.Slots.reserve(size_t(count));
        c.Targets.reserve(size_t(count));
        // at most half of the heads taken
        size_t heads = 16;
        while (heads < size_t(count) * 2)
            heads *= 2;
        c.Heads.assign(heads, 0);
        for (int i = 1; i <= count; ++i) {
            const TBuforElemInfo* e = L->GetEl(i);
            TSlot s;
            s.Name = RvFieldAttributeName(e->Pole);
            if (s.Name.isEmpty())
                continue;
            s.Index = i;
            s.AltAt = AltPosition(s.Name);
            if (e->Len < e->Size)
                s.Run = RunOf(*L, i, s.Next);
            s.Memo = e->Rodzaj == kRodzajMemo;
            s.Numer = e->Numer;
            if (s.Run.empty() && !s.Memo) {
                // a field whose place cannot be worked out raises when written, as before
                try {
                    s.Place = TRvDokDane::PlaceOf(*L, i);
                    s.Placed = true;
                } catch (const Exception&) {
                }
            }
            c.SlotOf[size_t(i)] = int(c.Slots.size());
            c.Slots.push_back(std::move(s));
            // an older name is found from the name a file holds (ForCellsOf): only the name is filed
            AddTarget(c, int(c.Slots.size()) - 1);
        }
        MarkAlone(c, L);
        return core;
    }
    static void MarkAlone(TCore& c, const TBufElemList* L)
    {
        c.Alone.assign(c.Slots.size(), 0);
        std::unordered_map<int, int> byTop;  // slots writing each used length
        for (const TSlot& s : c.Slots) {
            if (!s.Run.empty())
                return;
            int offset = 0;
            try {
                ++byTop[L->FieldPos(s.Index, offset)];
            } catch (const Exception&) {
                return;
            }
        }
        for (size_t k = 0; k < c.Slots.size(); ++k) {
            const TSlot& s = c.Slots[k];
            c.Alone[k] = s.Placed && !s.Memo && s.Place.Offset == 0 && byTop[s.Place.Top] == 1;
        }
    }
    // The core of L's structure file's image when L is still its copy: a
    // workbook is read into a new copy of the layout per open.
    static std::shared_ptr<const TCore> SharedCore(const TBufElemList* L)
    {
        std::shared_ptr<const void> image = L ? L->UnchangedImage() : nullptr;
        if (!image)
            return MakeCore(L);
        static std::mutex lock;
        // a few document kinds are opened in a session: the oldest is dropped past the bound
        static std::vector<std::pair<std::shared_ptr<const void>, std::shared_ptr<const TCore>>> cores;
        {
            std::lock_guard<std::mutex> g(lock);
            for (const auto& [i, c] : cores)
                if (i == image)
                    return c;
        }
        std::shared_ptr<const TCore> core = MakeCore(L);
        std::lock_guard<std::mutex> g(lock);
        if (cores.size() >= 16)
            cores.erase(cores.begin());
        cores.emplace_back(std::move(image), core);
        return core;
    }
    // FNV-1a over the UTF-16 units, the unit at AZeroAt taken for '0'
    // (names are short: a library hash costs more than the look-up).
    static uint32_t NameKey(QStringView AName, qsizetype AZeroAt = -1)
    {
        uint32_t h = 2166136261u;
        for (qsizetype k = 0; k < AName.size(); ++k)
            h = (h ^ (k == AZeroAt ? uint32_t(u'0') : uint32_t(AName[k].unicode()))) * 16777619u;
        return h;
    }
    static bool SameName(const QString& AName, QStringView AKey, qsizetype AZeroAt)
    {
        if (AName.size() != AKey.size())
            return false;
        for (qsizetype k = 0; k < AKey.size(); ++k)
            if (AName[k] != (k == AZeroAt ? QChar(u'0') : AKey[k]))
                return false;
        return true;
    }
    // Files Slots[ASlot] under its name: a new head, or the end of the chain of that name.
    static void AddTarget(TCore& c, int ASlot)
    {
        const QString& name = c.Slots[size_t(ASlot)].Name;
        const uint32_t hash = NameKey(name);
        const int t = int(c.Targets.size());
        c.Targets.push_back(TTarget{ASlot, -1, hash});
        const size_t mask = c.Heads.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            if (c.Heads[i] == 0) {
                c.Heads[i] = t + 1;
                return;
            }
            int last = c.Heads[i] - 1;
            if (c.Targets[size_t(last)].Hash != hash || c.Slots[size_t(c.Targets[size_t(last)].Slot)].Name != name)
                continue;
            while (c.Targets[size_t(last)].Next >= 0)
                last = c.Targets[size_t(last)].Next;
            c.Targets[size_t(last)].Next = t;
            return;
        }
    }
    // The first target of the name AKey (the unit at AZeroAt taken for '0'), -1 for none.
    int FirstTarget(QStringView AKey, qsizetype AZeroAt = -1) const
    {
        const uint32_t hash = NameKey(AKey, AZeroAt);
        const size_t mask = FHeads.size() - 1;
        for (size_t i = hash & mask; FHeads[i] != 0; i = (i + 1) & mask) {
            const TTarget& t = FTargets[size_t(FHeads[i] - 1)];
            if (t.Hash == hash && SameName(FSlots[size_t(t.Slot)].Name, AKey, AZeroAt))
                return FHeads[i] - 1;
        }
        return -1;
    }
    // Calls AVisit(cell) for the cells a name a file holds fills: the slots
    // of that name, then those whose older name it is ("Poz_1" for "Poz01":
    // each '_' before a digit taken back to '0').
    template <class F>
    void ForCellsOf(const QString& AName, F&& AVisit) const
    {
        for (int t = FirstTarget(AName); t >= 0; t = FTargets[size_t(t)].Next)
            AVisit(FTargets[size_t(t)].Slot * 2);
        for (qsizetype p = 0; p + 1 < AName.size(); ++p) {
            if (AName[p] != u'_' || !AName[p + 1].isDigit())
                continue;
            // an older name has its '_' where the name's first "0<digit>" stands
            bool first = true;
            for (qsizetype q = 0; q < p && first; ++q)
                first = !(AName[q] == u'0' && (q + 1 == p || AName[q + 1].isDigit()));
            if (!first)
                continue;
            for (int t = FirstTarget(AName, p); t >= 0; t = FTargets[size_t(t)].Next)
                AVisit(FTargets[size_t(t)].Slot * 2 + 1);
        }
    }
    // The same cells as a chain through FCells: its first, -1 for none.
    int CellsOf(const QString& AName)
    {
        int first = -1, last = -1;
        ForCellsOf(AName, [&](int ACell) {
            const int c = int(FCells.size());
            FCells.push_back(TCell{ACell, -1});
            (last < 0 ? first : FCells[size_t(last)].Next) = c;
            last = c;
        });
        return first;
    }
    static constexpr uint32_t kAbsent = UINT32_MAX;

    const TBufElemList* FLayout;
    const std::shared_ptr<const TCore> FCore;
    // the core's parts (held by FCore, never changed)
    const std::vector<TSlot>& FSlots;
    const std::vector<int>& FSlotOf;
    const std::vector<int>& FHeads;
    const std::vector<TTarget>& FTargets;
    const std::vector<uint8_t>& FAlone;
    std::vector<TCell> FCells;
    std::vector<TDirectFound> FDirectFound;
    mutable std::vector<QByteArray> FUtf8;
    std::unordered_map<const TShtFieldNames*, TIdTargets> FByNameTable;
    std::vector<uint32_t> FFound;
    std::vector<uint64_t> FFoundSlots;  // a bit per slot with a cell in FFound filled
};

namespace {

using TStored = TRvXmlFieldPlan::TStored;

// Stores the values AFind gives for the plan's slots: AForSlots(visit)
// calls visit(slot) in field order for every slot the document may hold (a
// slot before the field a run ended at is passed over); AFind(slot, text)
// tells whether the document holds the field. AStore(slot) may store a plain
// value of a placed slot itself, else it answers TStored::AsText.
template <class V, class F, class S>
void LoadFields(TRvDokDane& ADocument, const TRvXmlFieldPlan& APlan, V&& AForSlots, F&& AFind, S&& AStore)
{
    const TBufElemList* L = APlan.Layout();
    // the places are the plan's layout's: another layout's document is written field by field
    const bool placed = L && ADocument.GetStructInfo() == L;
    QString carried;
    int prevGroup = INT_MIN;
    QString text;
    int next = 1;  // the fields before it are done
    AForSlots([&](int slot) {
        const TRvXmlFieldPlan::TSlot& s = APlan.Slots()[size_t(slot)];
        const int i = s.Index;
        if (i < next)
            return;
        next = i + 1;
        if (placed && s.Placed) {
            const TStored r = AStore(slot);
            if (r != TStored::AsText) {
                if (r == TStored::Stored)
                    prevGroup = s.Numer;
                return;
            }
        }
        if (!AFind(slot, text))
            return;
        if (!s.Run.empty()) {
            if (s.Numer != prevGroup)
                carried.clear();
            carried += LinesToRun(*L, s.Run, text);
            qsizetype consumed = 0;
            for (int k : s.Run) {
                if (consumed >= carried.size())
                    break;
                const int len = L->GetEl(k)->Len;
                ADocument.SetStr(k, RvTrimRight(carried.mid(consumed, len)));
                consumed += len;
            }
            carried.remove(0, consumed);
            prevGroup = s.Numer;
            next = s.Next;
            return;
        }
        if (s.Memo) {
            QByteArray raw = text.toLatin1();
            raw.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
            auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                throw EConvertError(QStringLiteral("Invalid Base64 text"));
            ADocument.SetStr(i, QString::fromUtf8(*decoded));
        } else if (placed && s.Placed) {
            if (!text.isEmpty())
                ADocument.SetStrAt(s.Place, text.constData(), text.size());
        } else {
            ADocument.SetStr(i, text);
        }
        prevGroup = s.Numer;
    });
}

}  // namespace

std::shared_ptr<TRvXmlFieldPlan> RvXmlFieldPlan(const TBufElemList* ALayout)
{
    return std::make_shared<TRvXmlFieldPlan>(ALayout);
}

QString RvGuidToHex(const QUuid& AId)
{
    return QString::fromLatin1(AId.toByteArray(QUuid::Id128));
}

QUuid RvHexToGuid(const QString& AText)
{
    // every document of a workbook has one: read digit by digit, with no text made
    uint8_t b[16] = {};
    bool ok = AText.size() == 32;
    for (qsizetype k = 0; ok && k < 32; ++k) {
        const char16_t c = AText[k].unicode();
        int v = -1;
        if (c >= u'0' && c <= u'9')
            v = c - u'0';
        else if (c >= u'a' && c <= u'f')
            v = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            v = c - u'A' + 10;
        ok = v >= 0;
        b[k / 2] = uint8_t(b[k / 2] << 4 | (v & 0xF));
    }
    if (!ok)
        throw EConvertError(QStringLiteral("'%s' is not a valid GUID value"), {AText});
    return QUuid(uint(b[0]) << 24 | uint(b[1]) << 16 | uint(b[2]) << 8 | b[3], ushort(b[4] << 8 | b[5]),
                 ushort(b[6] << 8 | b[7]), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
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
    LoadFromXML(ADocument, AElement, AWithIdentity, TRvXmlFieldPlan(ADocument.GetStructInfo()));
}

void LoadFromXML(TRvDokDane& ADocument, pugi::xml_node AElement, bool AWithIdentity, const TRvXmlFieldPlan& APlan)
{
    const TNodeIndex index(AElement);
    auto allSlots = [&](auto&& AVisit) {
        for (int slot = 0; slot < int(APlan.Slots().size()); ++slot)
            AVisit(slot);
    };
    LoadFields(ADocument, APlan, allSlots, [&](int ASlot, QString& AText) {
        const TRvXmlFieldPlan::TSlot& s = APlan.Slots()[size_t(ASlot)];
        return index.Find(APlan.Utf8(ASlot, false), AText)
               || (s.AltAt >= 0 && index.Find(APlan.Utf8(ASlot, true), AText));
    }, [](int) { return TStored::AsText; });
    if (AWithIdentity) {
        if (pugi::xml_attribute a = AElement.attribute("Id"))
            ADocument.SetID(RvHexToGuid(XMLNodeText(a)));
        else if (pugi::xml_node c = AElement.child("Id"))
            ADocument.SetID(RvHexToGuid(XMLNodeText(c)));
    }
}

void LoadFromSheet(TRvDokDane& ADocument, const TShtSheetData& ASheet, bool AWithIdentity, TRvXmlFieldPlan& APlan)
{
    // the places are the plan's layout's: another layout's document is written field by field
    const bool placed = APlan.Layout() && ADocument.GetStructInfo() == APlan.Layout();
    APlan.Match(ASheet, placed);
    QString text;
    for (const TRvXmlFieldPlan::TDirectFound& f : APlan.DirectFound()) {
        // as LoadFields stores a plain value of a placed slot
        const TRvDokDane::TFieldPlace& place = APlan.Slots()[size_t(f.Slot)].Place;
        const char* data;
        size_t length;
        if (ASheet.BytesAt(f.Entry, data, length) && (length == 0 || ADocument.SetUtf8At(place, data, length)))
            continue;
        ASheet.ValueAt(f.Entry, text);
        if (!text.isEmpty())
            ADocument.SetStrAt(place, text.constData(), text.size());
    }
    LoadFields(
        ADocument, APlan, [&](auto&& AVisit) { APlan.ForFoundSlots(AVisit); },
        [&](int ASlot, QString& AText) { return APlan.Found(ASheet, ASlot, AText); },
        [&](int ASlot) { return APlan.StoreFound(ASheet, ASlot, ADocument); });
    QString id;
    if (AWithIdentity && ASheet.TryGetValue(QStringLiteral("Id"), id))
        ADocument.SetID(RvHexToGuid(id));
}

QStringList RvXmlFieldsTooLong(pugi::xml_node ADokumenty, const TBufElemList* ALayout)
{
    QStringList cut;
    if (!ALayout)
        return cut;
    // what each named field's value may take: its length, or its run's
    QHash<QString, int> room;
    for (int i = 1; i <= ALayout->Count(); ++i) {
        const TBuforElemInfo* e = ALayout->GetEl(i);
        const QString name = RvFieldAttributeName(e->Pole);
        if (name.isEmpty() || e->Rodzaj == kRodzajMemo || e->IsVirtual())
            continue;
        int len = e->Len;
        if (e->Len < e->Size) {
            int next = 0;
            len = 0;
            for (int k : RunOf(*ALayout, i, next))
                len += ALayout->GetEl(k)->Len;
        }
        room.insert(name.toUpper(), len);
    }
    int n = 0;
    for (pugi::xml_node d = ADokumenty.first_child(); d; d = d.next_sibling()) {
        if (d.type() != pugi::node_element || QString::fromUtf8(d.name()).compare(u"Dokument", Qt::CaseInsensitive) != 0)
            continue;
        ++n;
        for (pugi::xml_attribute a = d.first_attribute(); a; a = a.next_attribute()) {
            const auto it = room.constFind(QString::fromUtf8(a.name()).toUpper());
            // bytes first: most values are far shorter than their field
            if (it != room.constEnd() && std::strlen(a.value()) > size_t(*it)
                && QString::fromUtf8(a.value()).size() > *it)
                cut << QStringLiteral("%1 (dokument %2)").arg(QString::fromUtf8(a.name())).arg(n);
        }
    }
    return cut;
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
