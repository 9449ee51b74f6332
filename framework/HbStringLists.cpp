/*
 * Deletes the objects of a list's lines together with the lines, and edits, searches, joins and
 * streams texts. Clear and Delete gather the objects at stake and hand them, with the inherited
 * operation, to FreeWith, which swaps OnChanging for the length of that operation. The free
 * functions keep no state and work through the public TStrings methods, so a list that overrides
 * Delete or Clear has its own version run.
 */
#include "framework/HbStringLists.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "platform/rtti/Rtti.h"

THbStringList::~THbStringList()
{
    // Handlers are dropped first so that none is called from a list being destroyed. Clear has to
    // run here, because the base destructor no longer reaches this class's overrides.
    OnChanging = nullptr;
    OnChange = nullptr;
    Clear();
}

// Runs AOperation under a temporary OnChanging, so the deletion falls between the old handler's
// call and the change itself. If AOperation does not raise OnChanging, the deletion follows it.
void THbStringList::FreeWith(const QList<TObject*>& AObjects, const std::function<void()>& AOperation)
{
    FOldChanging = OnChanging;
    bool freed = false;
    auto freeAll = [&] {
        // The temporary handler and the last line of the method both get here; the flag keeps the
        // second call from deleting twice.
        if (freed)
            return;
        freed = true;
        for (int i = int(AObjects.size()) - 1; i >= 0; --i)
            delete AObjects[i];
    };
    OnChanging = [&](TStrings* sender) {
        if (FOldChanging)
            FOldChanging(sender);
        freeAll();
    };
    try {
        AOperation();
    } catch (...) {
        // The temporary handler refers to locals of this call, so it must not stay in OnChanging
        // on any way out.
        OnChanging = FOldChanging;
        throw;
    }
    OnChanging = FOldChanging;
    // the list announces nothing while it is being updated: free them anyway
    freeAll();
}

void THbStringList::Clear()
{
    if (Count() == 0)
        return;
    // Collected beforehand, since the lines no longer lead to their objects once cleared. An
    // object may be attached to one line only: it is deleted once per line that holds it.
    QList<TObject*> objects;
    for (int i = 0; i < Count(); ++i)
        if (TObject* o = TStringList::GetObject(i))
            objects << o;
    FreeWith(objects, [this] { TStringList::Clear(); });
}

void THbStringList::Delete(int AIndex)
{
    TObject* o = TStringList::GetObject(AIndex);
    FDeleteIndex = AIndex;
    FreeWith(o ? QList<TObject*>{o} : QList<TObject*>{}, [this, AIndex] { TStringList::Delete(AIndex); });
    FDeleteIndex = -1;
}

int THbStringList::IndexOfText(const QString& AValue) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), AValue))
            return i;
    return -1;
}

int THbStringList::IndexOfValue(const QString& AValue) const { return StringsIndexOfValue(*this, AValue); }

int THbStringList::LengthOf(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%d)"), {AIndex});
    return int(Get(AIndex).size());
}

void THbStringList::NilObjects()
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i))
            PutObject(i, nullptr);
}

// ---------------------------------------------------------------- any string list

void StringsAddArray(TStrings& AStrings, const QStringList& AArray)
{
    for (const QString& s : AArray)
        AStrings.Add(s);
}

void StringsAssign(TStrings* ATarget, const TStrings* ASource)
{
    if (!ATarget || ATarget == ASource)
        return;
    if (!ASource)
        ATarget->Clear();
    else
        ATarget->Assign(*ASource);
}

void StringsDeleteTrailingEmpty(TStrings& AStrings)
{
    while (AStrings.Count() > 0 && AStrings.Get(AStrings.Count() - 1).isEmpty())
        AStrings.Delete(AStrings.Count() - 1);
}

void DeleteEmptyLastLines(TStrings& AStrings) { StringsDeleteTrailingEmpty(AStrings); }

void StringsDeleteLinesOfChars(TStrings& AStrings, const QString& AChars)
{
    // Runs backwards so that a deletion shifts only lines already visited. An empty line has no
    // character outside AChars, so it goes too.
    for (int i = AStrings.Count() - 1; i >= 0; --i) {
        const QString line = AStrings.Get(i);
        bool all = true;
        for (QChar c : line)
            if (!AChars.contains(c)) {
                all = false;
                break;
            }
        if (all)
            AStrings.Delete(i);
    }
}

int StringsDeleteRange(TStrings& AStrings, int AIndex, int ACount)
{
    int deleted = 0;
    // The index stays put because each deletion moves the next line into it. With 5 lines, index 3
    // and count 4, two lines go and the result is 2.
    while (deleted < ACount && AIndex >= 0 && AIndex < AStrings.Count()) {
        AStrings.Delete(AIndex);
        ++deleted;
    }
    return deleted;
}

void StringsFreeObjects(TStrings& AStrings)
{
    for (int i = AStrings.Count() - 1; i >= 0; --i) {
        if (TObject* o = AStrings.GetObject(i)) {
            // Detached before the deletion so that the list does not point to a deleted object.
            AStrings.PutObject(i, nullptr);
            delete o;
        }
    }
}

int StringsIndexOfValue(const TStrings& AStrings, const QString& AValue)
{
    for (int i = 0; i < AStrings.Count(); ++i) {
        const QString line = AStrings.Get(i);
        // The first separator counts: with "=", the line "a=b=c" has the value "b=c". Lines
        // without a separator are passed over.
        const int eq = line.indexOf(AStrings.NameValueSeparator());
        if (eq >= 0 && AStrings.CompareStrings(line.mid(eq + 1), AValue) == 0)
            return i;
    }
    return -1;
}

void StringsTrim(TStrings& AStrings, int ATrimKind)
{
    if (ATrimKind < 0 || ATrimKind > 2)
        return;
    AStrings.BeginUpdate();
    try {
        for (int i = 0; i < AStrings.Count(); ++i) {
            const QString line = AStrings.Get(i);
            const QString t = ATrimKind == 0 ? TrimLeft(line) : ATrimKind == 1 ? TrimRight(line) : Trim(line);
            if (t != line)
                AStrings.Put(i, t);
        }
    } catch (...) {
        // Closes the update on failure as well, to keep BeginUpdate and EndUpdate paired.
        AStrings.EndUpdate();
        throw;
    }
    AStrings.EndUpdate();
}

int StringsDeleteValue(TStrings& AStrings, const QString& AValue, bool AFirstOnly)
{
    int deleted = 0;
    // The search starts again after each deletion, as the index found is then out of date.
    for (int i = AStrings.IndexOf(AValue); i >= 0; i = AStrings.IndexOf(AValue)) {
        AStrings.Delete(i);
        ++deleted;
        if (AFirstOnly)
            break;
    }
    return deleted;
}

int StringsDeleteName(TStrings& AStrings, const QString& AName, bool AAll)
{
    int deleted = 0;
    for (int i = AStrings.IndexOfName(AName); i >= 0; i = AStrings.IndexOfName(AName)) {
        AStrings.Delete(i);
        ++deleted;
        if (!AAll)
            break;
    }
    return deleted;
}

void StringsSetLine(TStrings& AStrings, int AIndex, const QString& AText)
{
    if (AIndex < 0)
        throw EStringListError(QStringLiteral("List index out of bounds (%d)"), {AIndex});
    if (AIndex < AStrings.Count()) {
        AStrings.Put(AIndex, AText);
        return;
    }
    QString text = AStrings.Text();
    for (int i = AStrings.Count(); i < AIndex; ++i)
        text += QStringLiteral("\r\n");
    AStrings.SetText(text + AText);
}

QString StringsTextNoLastBreak(const TStrings& AStrings)
{
    QString text = AStrings.Text();
    const QString br = AStrings.LineBreak();
    if (!br.isEmpty() && text.endsWith(br))
        text.chop(br.size());
    return text;
}

QString StringsJoinLines(const TStrings& AStrings, const QString& ASeparator)
{
    QString r;
    for (int i = 0; i < AStrings.Count(); ++i)
        r = i == 0 ? AStrings.Get(i) : Format(QStringLiteral("%s%s%s"), {r, ASeparator, AStrings.Get(i)});
    return r;
}

int StringArrayToVarRecArray(const QStringList& AValues, QList<Variant>& AArgs)
{
    AArgs.clear();
    for (const QString& s : AValues)
        AArgs << Variant(s);
    return int(AArgs.size());
}

// ---------------------------------------------------------------- streams

void StreamWriteText(TStream& AStream, const QString& AText, const char* AEncoding)
{
    if (AText.isEmpty())
        return;
    const QByteArray bytes = AEncoding ? ConvertToCodePage(AText, AEncoding) : StringToAnsi(AText);
    AStream.WriteBuffer(bytes.constData(), bytes.size());
}

void StreamReadRawBytes(TStream& AStream, int64_t ACount, QByteArray& AData)
{
    const int64_t remaining = AStream.Size() - AStream.Position();
    // From position 4 of 10, a count of 0 or 9 reads 6 bytes. A negative count, or nothing
    // remaining, empties AData.
    if (ACount == 0 || ACount > remaining)
        ACount = remaining;
    if (ACount > 0)
        AData = AStream.ReadBytes(ACount);
    else
        AData.clear();
}

void THbStreamHelper::WriteTextLine(const QString& AText)
{
    if (AText.isEmpty())
        return;
    const QString line = AText + QStringLiteral("\r\n");
    QByteArray bytes;
    bytes.reserve(line.size() * 2);
    for (QChar c : line) {
        // Low byte first whatever the machine's byte order: "A" gives 41 00 in hexadecimal.
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    Stream.WriteBuffer(bytes.constData(), bytes.size());
}
