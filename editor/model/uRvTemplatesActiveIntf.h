#pragma once
// The remembered ("active") notepad entry per notepad or template id: the
// entry a form writes without asking and the one pick lists show as
// active. The forms and the weighbridge import keep theirs apart, each at
// its own repository path.

#include "platform/rtti/Interfaces.h"
#include <QString>

inline const QString RV_SZABLONY_AKTYWNE_PATH = QStringLiteral("\\Użytkownik\\Szablony\\Pozycje aktywne");

struct ITemplatesActiveIds : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplatesActiveIds)
    // 0 when none is set; the id compares without regard to case.
    virtual int GetId(const QString& AId) = 0;
    virtual void SetId(const QString& AId, int AValue) = 0;
};

struct ITemplatesActiveIdsParams : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplatesActiveIdsParams)
    virtual QString GetObjRepoPath() = 0;
    virtual void SetObjRepoPath(const QString& AValue) = 0;
};
