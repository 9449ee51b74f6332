#pragma once
// The interface table by name, for checks of a whole program (which services
// its code asks for against those its root registered).

#include <QList>
#include <QString>

struct TGUID;

namespace InterfaceTable {
// The ids recorded under the interface name (every interface an IPtr,
// Supports or a registration of the container has used); empty for a name
// none has used.
QList<TGUID> IdsOf(const QString& interfaceName);
} // namespace InterfaceTable
