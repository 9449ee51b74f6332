/*
 * Copies published properties between delegates of exactly the same class, leaving other
 * destinations to the inherited AssignTo.
 */
#include "framework/data/HbDelegates.h"

void THbDelegate::AssignTo(TPersistent* dest) const
{
    if (dest && dest->ClassType() == ClassType()) {
        AssignPublishedProperties(this, dest);
        return;
    }
    THbOwnedInterfacedPersistent::AssignTo(dest);
}

void RegisterHbDelegatesTypes()
{
    ClassRegistrar<THbDelegate>(false);
}
