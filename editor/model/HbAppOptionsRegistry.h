#pragma once
// Repository kinds and the classes the options repository may create under
// them, as the editor's units register them at start-up and remove them at
// shutdown. Each call goes to the repository registry of the service
// locator and does nothing when no registry is registered.

#include "platform/rtti/Rtti.h"
#include <QString>

void RegisterKind(const QString& AKind, const QString& ADescription);
void RegisterKindClass(const QString& AKind, const QString& AClassName, const QString& ADescription);
// Also registers the class for streaming by name.
void RegisterKindClass(const QString& AKind, TClass AClass, const QString& ADescription);
void UnregisterKind(const QString& AKind);
// With AUnregisterStreaming the class is also removed from the classes by name.
void UnregisterKindClass(const QString& AKind, TClass AClass, bool AUnregisterStreaming);
