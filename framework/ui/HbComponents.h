#pragma once
// Reading values of properties that have moved to a new place from stored
// component streams into that place (old layouts of grids and notepads).

#include "platform/rtl/StringList.h"
#include "platform/rtti/Classes.h"
#include "platform/rtti/Filer.h"

class PropertyInfo;

// Reads the reader's current value into a published property of target (a
// value of a kind the property cannot take is passed over).
void ReadStoredPropertyValue(TReader& reader, TObject* target, const PropertyInfo* prop);

// The log line of a stored property passed over because its new place
// does not exist.
void LogSkippedProperty(const QString& name, const QString& destName);

class THbPropertyConverter {
public:
    THbPropertyConverter() = default;
    virtual ~THbPropertyConverter() = default;

    // Adds or replaces the pair old name = new path ("LayoutStore.StoreObject";
    // a key ending in "*" maps every name beginning with it; "<Root>" as a
    // segment is the root component).
    void AddMap(const QString& sourcePropName, const QString& destPropName);
    void ClearMap() { FMap.clear(); }
    // Called from instance's DefineProperties while it is read: when the
    // reader's current property is mapped, its value lands in the new place.
    // A target object that does not publish the new name gets the value in
    // its own DefineProperties under that name; a value nobody reads is
    // skipped with a log line so reading goes on.
    // Raises EPropertyError "Własność: %s nie istnieje lub nie jest typu
    // published." when the new place is the instance itself and it has no
    // such property.
    void Read(TPersistent* instance, TReader& reader, TPersistent* root);

protected:
    virtual void ConvertProperty(TPersistent* instance, const QString& propName, bool& handled, QString& destName)
    {
        (void)instance, (void)propName, (void)handled, (void)destName;
    }

private:
    QList<QPair<QString, QString>> FMap;
};
