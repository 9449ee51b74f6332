/*
 * Hands out the grid's bookmark list behind the reference-counted IHbBookmarkList interface.
 */
#include "framework/ui/grid/HbEhLibUtils.h"

IPtr<IHbBookmarkList> CreateBookmarkListDecorator(TBMListEh* list)
{
    return IPtr<IHbBookmarkList>(new THbBMListEhDecorator(list));
}
