#pragma once
// The output converters of bound controls: record identifiers of the message
// layer (TID, a 64-bit integer), integers held in variants and dates that use
// 0 for an empty date. They go into the binding engine's converter registry,
// one converter per pair of types ("Variant", "TID", "Integer", "string",
// "TDateTime"), replacing whatever was registered for the pair.

#include "platform/rtl/Variant.h"
#include <QList>
#include <QString>
#include <functional>

using TID = int64_t;

using TValueConverter = std::function<Variant(const Variant& value)>;

struct TConverterDescription {
    TValueConverter Converter;
    QString ID;
    QString Name;
    QString Group;
    bool Enabled = true;
    QString Description;
};

// The binding engine's registry of output converters (a stand-in of our own).
class TValueRefConverterFactory {
public:
    static void RegisterConversion(const QString& fromType, const QString& toType, const TConverterDescription& d);
    static void UnRegisterConversion(const QString& fromType, const QString& toType);
    // Null when the pair has no converter.
    static const TConverterDescription* Find(const QString& fromType, const QString& toType);
    // Through the pair's converter; the value unchanged when there is none.
    static Variant Convert(const QString& fromType, const QString& toType, const Variant& value);
};

// Unit start and end of the converters.
void RegisterHbBindOutputs();
void UnregisterHbBindOutputs();
