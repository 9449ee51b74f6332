/*
 * Implements a list of strings with attached objects, and its conversion to and from lines,
 * delimited text and name-value pairs. TStrings does the work through a few virtual methods (Get,
 * Count, Insert, Delete and the object accessors); TStringList supplies the storage and adds
 * sorting, duplicate rules, ownership and change events. Bulk methods wrap their changes in
 * BeginUpdate and EndUpdate, so listeners hear of them once. In a sorted list the order must match
 * CompareStrings, because Find searches by halves; the methods that could upset this either refuse
 * or sort again.
 */
#include "platform/rtl/StringList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include <algorithm>
#include <numeric>

namespace {

bool IsBlank(QChar c) { return c.unicode() >= 1 && c <= u' '; }

QString QuoteItem(const QString& s, QChar quote)
{
    QString r = s;
    // Inner quotes are doubled, so with a double quote as quote character a"b becomes "a""b".
    r.replace(quote, QString(2, quote));
    return quote + r + quote;
}

QString JoinDelimited(const TStrings& list, QChar delimiter, QChar quote, bool strict)
{
    const int n = list.Count();
    // A single empty string is written as two quotes, because an empty result would read back as a
    // list with no items.
    if (n == 1 && list.Get(0).isEmpty())
        return QString(2, quote);
    QString r;
    for (int i = 0; i < n; ++i) {
        QString s = list.Get(i);
        bool needsQuotes = false;
        for (QChar c : s) {
            // IsBlank leaves out U+0000, so that is tested by itself, in strict mode too. A blank
            // calls for quotes just in the non-strict form, where it would otherwise end the item
            // on reading.
            if (c.isNull() || c == quote || c == delimiter || (!strict && IsBlank(c))) {
                needsQuotes = true;
                break;
            }
        }
        if (i > 0)
            r += delimiter;
        r += needsQuotes ? QuoteItem(s, quote) : s;
    }
    return r;
}

// Parses delimited text into `out`, as the original's SetDelimitedText.
QStringList SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (p < n && IsBlank(text[p]))
                ++p;
    };
    skipBlanks();
    while (p < n) {
        QString s;
        if (text[p] == quote) {
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    // Two quotes in a row stand for one quote inside the item; a single one closes
                    // it. A missing closing quote lets the item run to the end of the text.
                    if (p + 1 < n && text[p + 1] == quote) {
                        s += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            qsizetype start = p;
            // In the non-strict form a blank ends an item just as the delimiter does, so with a
            // comma as delimiter "a b,c" gives a, b and c; in strict mode it gives "a b" and c.
            while (p < n && (strict || text[p] > u' ') && text[p] != delimiter)
                ++p;
            s = text.mid(start, p - start);
        }
        out << s;
        skipBlanks();
        if (p < n && text[p] == delimiter) {
            if (p + 1 >= n)
                out << QString();  // a delimiter at the very end closes an empty item
            ++p;
            skipBlanks();
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- TStrings

TStrings::~TStrings() = default;

void TStrings::Error(const QString& format, int index)
{
    throw EStringListError(QString(format).replace(QLatin1String("%d"), QString::number(index)));
}

void TStrings::Put(int index, const QString& s)
{
    // The object is read before Delete removes it with its string, then goes back in with the new
    // one.
    TObject* o = GetObject(index);
    BeginUpdate();
    Delete(index);
    InsertObject(index, s, o);
    EndUpdate();
}

// The base class keeps no objects: reading gives null and storing does nothing until a descendant
// overrides both.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const QString& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const QString& s) { return AddObject(s, nullptr); }

int TStrings::AddObject(const QString& s, TObject* object)
{
    int index = Count();
    InsertObject(index, s, object);
    return index;
}

// IndexOf and IndexOfName compare through this method, so an override changes how both of them
// match.
int TStrings::CompareStrings(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive); }

int TStrings::IndexOf(const QString& s) const
{
    for (int i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(const QString& name) const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        QString s = Get(i);
        // A string without the separator has no name and is passed over; one that begins with it
        // has an empty name.
        qsizetype p = s.indexOf(FNameValueSeparator);
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

void TStrings::Exchange(int index1, int index2)
{
    BeginUpdate();
    QString s1 = Get(index1), s2 = Get(index2);
    TObject* o1 = GetObject(index1);
    TObject* o2 = GetObject(index2);
    Put(index1, s2);
    Put(index2, s1);
    PutObject(index1, o2);
    PutObject(index2, o1);
    EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    BeginUpdate();
    QString s = Get(curIndex);
    TObject* o = GetObject(curIndex);
    // detach the object first so an owning list does not delete it
    PutObject(curIndex, nullptr);
    Delete(curIndex);
    // newIndex counts places after the removal: moving 0 to 2 in A, B, C leaves B, C, and the
    // insert at 2 gives B, C, A.
    InsertObject(newIndex, s, o);
    EndUpdate();
}

void TStrings::AddStrings(const TStrings& strings)
{
    BeginUpdate();
    // The count is taken before the loop, so adding a list to itself comes to an end. Objects are
    // passed on as pointers, so two lists that own their objects must not share them this way.
    for (int i = 0, n = strings.Count(); i < n; ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
    EndUpdate();
}

void TStrings::AddStrings(const QStringList& strings)
{
    BeginUpdate();
    // Goes through Add, so a sorted TStringList puts each string in its place and applies its
    // duplicate rule.
    for (const QString& s : strings)
        Add(s);
    EndUpdate();
}

void TStrings::Assign(const TStrings& source)
{
    // Without this test, Clear would empty the source before it is copied.
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    FDelimiter = source.FDelimiter;
    FQuoteChar = source.FQuoteChar;
    FNameValueSeparator = source.FNameValueSeparator;
    FStrictDelimiter = source.FStrictDelimiter;
    FLineBreak = source.FLineBreak;
    AddStrings(source);
    EndUpdate();
}

void TStrings::Assign(const QStringList& source)
{
    BeginUpdate();
    Clear();
    AddStrings(source);
    EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0, n = Count(); i < n; ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

QStringList TStrings::ToStringList() const
{
    QStringList r;
    for (int i = 0, n = Count(); i < n; ++i)
        r << Get(i);
    return r;
}

QString TStrings::Names(int index) const
{
    QString s = Get(index);
    qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::Values(const QString& name) const
{
    int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStrings::SetValue(const QString& name, const QString& value)
{
    int i = IndexOfName(name);
    // An empty value removes the string instead of storing a name with nothing after the
    // separator. A new name is first added as an empty string, which gives Put an index to fill.
    if (!value.isEmpty()) {
        if (i < 0)
            i = Add(QString());
        Put(i, name + FNameValueSeparator + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

QString TStrings::ValueFromIndex(int index) const
{
    // A negative index gives an empty result, so the -1 of a failed search can be passed straight
    // in.
    if (index < 0)
        return QString();
    QString s = Get(index);
    qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStrings::SetValueFromIndex(int index, const QString& value)
{
    if (!value.isEmpty()) {
        if (index < 0)
            index = Add(QString());
        Put(index, Names(index) + FNameValueSeparator + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

QString TStrings::Text() const
{
    QString r;
    for (int i = 0, n = Count(); i < n; ++i) {
        r += Get(i);
        // The last string gets a line break too, so a list holding one empty string differs from
        // an empty list.
        r += FLineBreak;
    }
    return r;
}

void TStrings::SetText(const QString& text)
{
    BeginUpdate();
    Clear();
    const qsizetype n = text.size();
    qsizetype p = 0;
    // CR, LF and CR LF each count as one break: "a\r\n\nb" gives a, an empty string and b. A break
    // at the very end adds nothing, so "a\n" gives just a.
    while (p < n) {
        qsizetype start = p;
        while (p < n && text[p] != u'\r' && text[p] != u'\n')
            ++p;
        Add(text.mid(start, p - start));
        if (p < n && text[p] == u'\r')
            ++p;
        if (p < n && text[p] == u'\n')
            ++p;
    }
    EndUpdate();
}

QString TStrings::DelimitedText() const { return JoinDelimited(*this, FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(const QString& text)
{
    QStringList items = SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter);
    BeginUpdate();
    Clear();
    AddStrings(items);
    EndUpdate();
}

// Uses a fixed comma, double quote and non-strict form, whatever delimiter settings the list has.
QString TStrings::CommaText() const { return JoinDelimited(*this, u',', u'"', false); }

void TStrings::SetCommaText(const QString& text)
{
    QStringList items = SplitDelimited(text, u',', u'"', false);
    BeginUpdate();
    Clear();
    AddStrings(items);
    EndUpdate();
}

void TStrings::LoadFromFile(const QString& fileName)
{
    QByteArray bytes = LoadFileBytes(fileName);
    // DecodeText gets the address of FEncoding, and SaveToFile without an encoding writes with the
    // value held there.
    SetText(DecodeText(bytes, &FEncoding));
}

void TStrings::SaveToFile(const QString& fileName) const { SaveToFile(fileName, FEncoding); }

void TStrings::SaveToFile(const QString& fileName, TTextEncoding encoding) const
{
    SaveFileAtomic(fileName, EncodeText(Text(), encoding));
}

void TStrings::LoadFromStream(TStream& stream)
{
    // Reads from the current position to the end, so a caller can place the list after other data
    // in the stream.
    QByteArray bytes = stream.ReadBytes(stream.Size() - stream.Position());
    SetText(DecodeText(bytes, &FEncoding));
}

void TStrings::SaveToStream(TStream& stream) const { stream.WriteBytes(EncodeText(Text(), FEncoding)); }

void TStrings::BeginUpdate()
{
    // the state change runs outside the update, so its events are delivered
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // Pairs may nest, and just the outermost one reports the change. The count reaches 0 before
    // SetUpdateState runs, so the test in Changed lets the event through. A call without its
    // BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// ---------------------------------------------------------------- TStringList

static const QString SListIndexError = QStringLiteral("List index out of bounds (%d)");
static const QString SSortedListError = QStringLiteral("Operation not allowed on sorted list");
static const QString SDuplicateString = QStringLiteral("String list does not allow duplicates");

TStringList::TStringList(TObjectDeleter deleter) : FOwnsObjects(true), FDeleter(std::move(deleter)) {}

TStringList::~TStringList()
{
    // The handlers are dropped first, so nothing a deleter does to the list during destruction
    // calls them.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (const Item& it : FItems)
            FreeObject(it.Object);
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= FItems.size())
        Error(SListIndexError, index);
}

void TStringList::FreeObject(TObject* object)
{
    if (FOwnsObjects && object && FDeleter)
        FDeleter(object);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

QString TStringList::Get(int index) const
{
    CheckIndex(index);
    return FItems[index].S;
}

void TStringList::Put(int index, const QString& s)
{
    // New text could break the order Find depends on, so a sorted list takes strings through Add.
    if (FSorted)
        throw EStringListError(SSortedListError);
    CheckIndex(index);
    Changing();
    FItems[index].S = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return FItems[index].Object;
}

void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index);
    Changing();
    // The former object is not freed, even when the list owns its objects; Move relies on this to
    // detach one before Delete.
    FItems[index].Object = object;
    Changed();
}

void TStringList::Insert(int index, const QString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const QString& s, TObject* object)
{
    if (FSorted)
        throw EStringListError(SSortedListError);
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > FItems.size())
        Error(SListIndexError, index);
    InsertItem(index, s, object);
}

void TStringList::InsertItem(int index, const QString& s, TObject* object)
{
    // Does not test FSorted: AddObject comes here directly with the place Find gave, while
    // InsertObject refuses a sorted list first.
    Changing();
    FItems.insert(index, Item{s, object});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    // The item leaves the list before its object is freed, so a deleter that looks at the list no
    // longer finds it there.
    TObject* o = FItems[index].Object;
    FItems.removeAt(index);
    FreeObject(o);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.isEmpty())
        return;
    Changing();
    QList<Item> old;
    // The items are moved out first, so the deleter runs while the list is already empty.
    old.swap(FItems);
    for (const Item& it : old)
        FreeObject(it.Object);
    Changed();
}

int TStringList::AddObject(const QString& s, TObject* object)
{
    int index;
    if (!FSorted) {
        index = int(FItems.size());
    } else if (Find(s, index)) {
        switch (FDuplicates) {
        // The given object is neither stored nor freed in this case and stays the caller's.
        case dupIgnore: return index;
        case dupError: throw EStringListError(SDuplicateString);
        case dupAccept: break;
        }
    }
    InsertItem(index, s, object);
    return index;
}

int TStringList::IndexOf(const QString& s) const
{
    if (!FSorted)
        return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int index1, int index2)
{
    // Both indexes are checked before Changing, so a bad one raises with no event sent.
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    FItems.swapItemsAt(index1, index2);
    Changed();
}

bool TStringList::Find(const QString& s, int& index) const
{
    bool found = false;
    int l = 0, h = int(FItems.size()) - 1;
    // Ends with l at the first item not below s. In a, c, e a search for d tries c, then e, and
    // leaves index 2, where d would be inserted.
    while (l <= h) {
        int i = (l + h) / 2;
        int c = CompareStrings(FItems[i].S, s);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                found = true;
                // With unique strings, setting l to i ends the loop at the match. With dupAccept
                // the search goes on to the left: in b, b, d it meets the b at 1, then the one at
                // 0, and returns 0.
                if (FDuplicates != dupAccept)
                    l = i;
            }
        }
    }
    index = l;
    return found;
}

void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    // A free comparer could break the order Find needs, so a sorted list is left as it is, without
    // an error.
    if (FSorted || FItems.size() < 2)
        return;
    Changing();
    // sort a permutation so the comparer sees the items at their old places;
    // stable, so equal items keep their order
    QList<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    // order holds old indexes: c, a, b gives 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    QList<Item> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted << FItems[i];
    // The items are replaced after all comparing is done, so a comparer that throws leaves them as
    // they were.
    FItems.swap(sorted);
    Changed();
}

void TStringList::Sort()
{
    CustomSort([](TStringList& list, int a, int b) { return list.CompareStrings(list.FItems[a].S, list.FItems[b].S); });
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    // Must come before the flag is set, because CustomSort does nothing on a list already marked
    // sorted.
    if (sorted)
        Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool v)
{
    if (v == FCaseSensitive)
        return;
    FCaseSensitive = v;
    if (FSorted) {
        // The old order may not fit the new comparison, so the list is sorted again; the flag is
        // lowered meanwhile because CustomSort would otherwise return at once.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

void TStringList::SetOwnsObjects(bool owns, TObjectDeleter deleter)
{
    // Without a new deleter the earlier one stays, so ownership can be switched off and on again.
    // Asking for ownership with none at all raises before FOwnsObjects changes.
    if (deleter)
        FDeleter = std::move(deleter);
    if (owns && !FDeleter)
        throw EInvalidOperation(QStringLiteral("A string list that owns its objects needs a deleter"));
    FOwnsObjects = owns;
}

int TStringList::CompareStrings(const QString& a, const QString& b) const
{
    // Sort and Find both use this comparison, which keeps the stored order and the search in
    // agreement.
    return a.compare(b, FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}
