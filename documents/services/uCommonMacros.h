#pragma once
// The global macros of both programs: names such as "%DATE_SYS%" that a
// document field or a field editor may hold and that are replaced by their
// current values when the text is shown or printed.
//
// Names compare without regard to case. The macros are tried in the order of
// their set; each replaces every occurrence of its name in what is left of
// the caller's text. A value is never searched for names again, so a value
// that holds a macro name (a user's full name can) comes out as it is.
//
// Ownership: TGlobalMacros owns the macro set given to it and is reference
// counted; the program's one instance is a container singleton.

#include "framework/HbMacrosUtils.h"
#include "framework/uCommonIntf.h"

#include <memory>

inline const QString GlobalMacroDateSys = QStringLiteral("%DATE_SYS%");
inline const QString GlobalMacroUserNameFull = QStringLiteral("%USER_NAME_FULL%");

class TGlobalMacros : public TInterfacedObject, public virtual IGlobalMacros {
    HB_CLASS(TGlobalMacros, TInterfacedObject)
public:
    // Takes AMacros (not null).
    explicit TGlobalMacros(THbMacroInfo* AMacros);
    ~TGlobalMacros() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // The text with every macro name replaced by its value; a value is
    // computed only when its name occurs.
    QString Evaluate(const QString& AText) override;

private:
    class TResolver;
    std::unique_ptr<THbMacroInfo> FMacros;
    std::unique_ptr<TResolver> FResolver;  // made at the first evaluation
};

// The set of the program's global macros, in this order: "%DATE_SYS%" (today
// in the program's short date format) and "%USER_NAME_FULL%" (the account's
// full name). The caller owns it.
THbMacroInfo* CreateGlobalMacroInfo();

// The global-macros row of the registrations both programs share: one
// IGlobalMacros over CreateGlobalMacroInfo, a singleton.
void RegisterGlobalMacros();
