#pragma once
// The workbook windows both windowed editors make: a repository of window
// factories by document id, each producing a workbook view whose form the
// print program's main window shows as one of its tabs.
//
// The repository interfaces share their identifier with the document-reader
// factories; the container keys them by type, so here they are declared by
// name.
//
// Ownership: a produced view's form belongs to the owner widget given to
// Produce (Qt parent), the view object is reference counted and lives at
// least as long as its form.

#include "platform/rtti/Interfaces.h"
#include <QString>

class QWidget;

enum TDocumentViewElement { dveData, dveInfo, dveFileName };

struct IDocumentWorkbookView : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentWorkbookView)
    virtual QWidget* Form() = 0;
    virtual void UpdateView(const QList<TDocumentViewElement>& AElements) = 0;
};

struct IDocumentWorkBookViewFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentWorkBookViewFactory)
    virtual IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) = 0;
};

struct IDocumentWorkBookFactoriesRepo : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentWorkBookFactoriesRepo)
    // Raises when no factory is registered for the id.
    virtual IPtr<IDocumentWorkBookViewFactory> FactoryGet(const QString& ADocumentId) = 0;
};
