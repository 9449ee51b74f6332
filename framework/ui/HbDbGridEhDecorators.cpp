#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/HbClassLists.h"

void THbCustomDBGridEhCaseDecoratorEvaluator::SetGrid(TCustomDBGridEh* grid)
{
    if (grid == FGrid)
        return;
    FGrid = grid;
    Unprepare();
}

void RegisterHbDbGridEhDecoratorsTypes()
{
    RegisterClassList(HbDbGridEhDecoratorConditionClassListId);
    RegisterClassList(HbDbGridEhCaseDecoratorEvaluatorClassListId);
}
