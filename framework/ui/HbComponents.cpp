/*
 * Loads stored values whose property names have changed. AddMap records old and new names; Read
 * looks up the reader's current name, offers the value to ConvertProperty, and otherwise follows
 * the dotted new path to a target object and sets the property there. If the property can't be
 * set, a target other than the instance may read the value in its own DefineProperties. The last
 * resort is to skip the value with a warning, which keeps the stream in step.
 */
#include "framework/ui/HbComponents.h"
#include "framework/HbClasses.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include <QDebug>

// Adding an old name again changes its new name but keeps its place. Order counts, because Read
// takes the first match: "Font*" added before "FontSize" wins for both.
void THbPropertyConverter::AddMap(const QString& sourcePropName, const QString& destPropName)
{
    for (auto& pair : FMap)
        if (pair.first.compare(sourcePropName, Qt::CaseInsensitive) == 0) {
            pair.second = destPropName;
            return;
        }
    FMap.append({sourcePropName, destPropName});
}

namespace {
// A target's own reading may meet mapped names again; hand-overs nest at most this deep.
constexpr int MaxHandOverDepth = 8;
// Counted per thread, so loading on one thread doesn't use up the depth of another.
thread_local int HandOverDepth = 0;
} // namespace

void LogSkippedProperty(const QString& name, const QString& destName)
{
    qWarning().noquote() << QStringLiteral("Pominięto własność %1: nie ma własności %2.").arg(name, destName);
}

// Each branch takes one value from the stream, by reading or skipping it; otherwise the next
// property would be read from the middle of this one.
void ReadStoredPropertyValue(TReader& r, TObject* target, const PropertyInfo* prop)
{
    const TypeInfo* t = prop->Type;
    Variant v;
    if (!t) {
        r.SkipValue();
        return;
    }
    // Boolean is an enumeration in the type information too, so it has to be tested before the
    // general case, which reads the value's name as text.
    if (t->Kind == tkEnumeration && t->Name == QLatin1String("Boolean"))
        v = Variant(r.ReadBoolean());
    else if (t->Kind == tkEnumeration) {
        SetEnumProp(target, prop, r.ReadString());
        return;
    } else if (t->IsOrdinal())
        v = Variant(static_cast<long long>(r.ReadInteger()));
    else if (t->Kind == tkFloat)
        v = Variant(r.ReadFloat());
    else if (t->IsString() || t->Kind == tkVariant)
        v = Variant(r.ReadString());
    else {
        r.SkipValue();
        return;
    }
    prop->SetValue(target, v);
}

void THbPropertyConverter::Read(TPersistent* instance, TReader& reader, TPersistent* root)
{
    const QString name = reader.PropName();
    QString dest;
    bool found = false;
    for (const auto& pair : FMap) {
        const QString& key = pair.first;
        // The rest of the name is carried over: with "Old*" mapped to "New.", "OldSize" becomes
        // "New.Size". A lone "*" is compared as a plain name.
        if (key.size() > 1 && key.endsWith(QLatin1Char('*'))) {
            const QString prefix = key.left(key.size() - 1);
            if (name.startsWith(prefix, Qt::CaseInsensitive)) {
                dest = pair.second + name.mid(prefix.size());
                found = true;
                break;
            }
        } else if (key.compare(name, Qt::CaseInsensitive) == 0) {
            dest = pair.second;
            found = true;
            break;
        }
    }
    // Nothing has been read yet, so the reader is left as it was.
    if (!found)
        return;
    bool handled = false;
    ConvertProperty(instance, name, handled, dest);
    if (handled)
        return;

    // The new path: all segments but the last lead to the target.
    const QStringList segments = dest.split(QLatin1Char('.'));
    TObject* target = instance;
    // "Font.Size" takes one step and "Size" none, leaving the instance as target. "<Root>" moves
    // the walk to the root object. A segment that leads to no persistent object makes the target
    // null, and the value is skipped at the end.
    for (int i = 0; target && i + 1 < segments.size(); ++i) {
        if (segments[i].compare(QLatin1String("<Root>"), Qt::CaseInsensitive) == 0) {
            target = root;
            continue;
        }
        const PropertyInfo* p = GetPropInfo(target, segments[i]);
        target = p && p->Type && p->Type->Kind == tkClass && p->ObjectGetter
                     ? dynamic_cast<TPersistent*>(p->GetObject(target))
                     : nullptr;
    }
    const QString last = segments.last();
    if (target) {
        const PropertyInfo* p = GetPropInfo(target, last);
        if (p && p->IsWritable() && p->Type && p->Type->Kind != tkClass) {
            // Asked for under the old name, the one the stream holds. The lambda keeps references
            // to locals, so it must not outlive this call.
            reader.DefineProperty(name, [&](TReader& r) { ReadStoredPropertyValue(r, target, p); }, nullptr, false);
            return;
        }
        if (target == instance) {
            if (!DesignMode)
                throw EPropertyError(QStringLiteral("Własność: %s nie istnieje lub nie jest typu published."),
                                     {Variant(last)});
            qDebug().noquote() << QStringLiteral("Nie znaleziono własności: ") + last;
        } else if (auto* other = dynamic_cast<TPersistent*>(target); other && HandOverDepth < MaxHandOverDepth) {
            // The target may read the value itself under the new name.
            ++HandOverDepth;
            // The reader bears the new name only during the hand-over. The old one is put back on
            // every way out, since the skip below asks for the value by it.
            reader.SetPropName(last);
            try {
                other->DefineProperties(reader);
            } catch (...) {
                --HandOverDepth;
                reader.SetPropName(name);
                throw;
            }
            --HandOverDepth;
            // The value is already consumed here; going on to the skip would be wrong for it.
            if (reader.Handled()) {
                qDebug().noquote() << QStringLiteral("Własność odczytana w metodzie %1.DefineProperties").arg(other->ClassName());
                reader.SetPropName(name);
                return;
            }
            reader.SetPropName(name);
        }
    }
    // The old value still stands in the stream: pass over it, say so, and
    // let the rest of the definition load.
    LogSkippedProperty(name, dest);
    reader.DefineProperty(name, [](TReader& r) { r.SkipValue(); }, nullptr, false);
}
