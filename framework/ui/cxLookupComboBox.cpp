#include "framework/ui/cxLookupComboBox.h"
#include <QKeyEvent>

TcxCustomLookupComboBox::TcxCustomLookupComboBox(QWidget* parent)
    : QComboBox(parent), FComponents(std::make_unique<TComponent>())
{
}

TcxCustomLookupComboBox::~TcxCustomLookupComboBox() = default;

void TcxCustomLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (!FProperties.ClearKey.isEmpty() && QKeySequence(event->keyCombination()) == FProperties.ClearKey) {
        FEditValue = Variant::Null();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
