#pragma once
// Validators of input lines: which text may be typed (IsValidInput), whether
// the finished text is valid (IsValid, Valid), and optionally how the text
// is exchanged with the dialog data record (Transfer). The range validators
// read numbers with the framework's integer conversion (TvStrToInt).
//
// Ownership: an input line owns its validator and frees it (Free) when it is
// replaced or the line is disposed. The range-error reporter (RangeError)
// is one global object that lives as long as the program.

#include "platform/rtti/Interfaces.h"
#include "textui/Objects.h"

#include <QString>

namespace tv {

inline constexpr uint32_t voFill = 0x01;
inline constexpr uint32_t voDataTransfer = 0x02;
inline constexpr uint32_t voCheckOnAppend = 0x04;

enum TVTransfer : int { vtDataSize = 0, vtSetData = 1, vtGetData = 2 };

// The integer conversion of the range validators and the numeric input
// line: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". True when the whole
// text was consumed and the value fits 32 bits; otherwise false with the
// value read up to the first character that did not fit (0 for an empty or
// blank text).
bool TvStrToInt(const QString& text, int32_t& value);

class TValidator : public TObject {
public:
    TValidator() = default;
    // Load: Options (Status starts at 0).
    explicit TValidator(TStream& s);

    virtual void Error() {}
    virtual bool IsValidInput(QString& text, bool suppressFill);
    virtual bool IsValid(const QString& text);
    // Writes Options (4 bytes); descendants add their fields.
    virtual void Store(TStream& s) const;
    // 0 when the validator does not transfer; else the field's size.
    virtual int32_t Transfer(QString& text, void* buffer, TVTransfer flag);

    // IsValid, else Error and false.
    bool Valid(const QString& text);

    int32_t Status = 0;
    uint32_t Options = 0;

protected:
    // Set by an IsValid that has already reported its failure, so that
    // Valid does not report it a second time.
    bool FErrorReported = false;
};

class TFilterValidator : public TValidator {
public:
    explicit TFilterValidator(const QString& validChars) : ValidChars(validChars) {}
    explicit TFilterValidator(TStream& s);

    // "Invalid character in input".
    void Error() override;
    bool IsValidInput(QString& text, bool suppressFill) override;
    bool IsValid(const QString& text) override;
    void Store(TStream& s) const override;

    QString ValidChars;
};

class TRangeValidator : public TFilterValidator {
public:
    TRangeValidator(int32_t min, int32_t max);
    explicit TRangeValidator(TStream& s);

    // "Value not in the range %d to %d".
    void Error() override;
    bool IsValid(const QString& text) override;
    void Store(TStream& s) const override;
    // With voDataTransfer: a 32-bit integer field (4 bytes).
    int32_t Transfer(QString& text, void* buffer, TVTransfer flag) override;

    // The filter test, then the text converts and lies in Min .. Max.
    bool InRange(const QString& text);

    int32_t Min = 0;
    int32_t Max = 0;
};

// A value entered once only; descendants compare with their data.
class TUniqueValidator : public TValidator {
public:
    TUniqueValidator() = default;
    explicit TUniqueValidator(TStream& s) : TValidator(s) {}
    // "Powtórzona wartość: %s".
    void Error() override;
    bool IsValid(const QString& text) override;
    virtual bool IsUnique(const QString&) { return true; }

    QString FCheckValue;
};

// Whether a value outside its range is refused (0), reported and accepted
// (1) or accepted silently (any other value). The editor registers its
// implementation under "RV_RANGE_VALID_KIND" as the default.
struct ITvRangeValidKind : virtual IInterface {
    HB_INTERFACE_NAMED(ITvRangeValidKind)
    virtual uint8_t GetKind() = 0;
};

class TGenericRangeValidKind : public TInterfacedObject, public ITvRangeValidKind {
    HB_CLASS(TGenericRangeValidKind, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    uint8_t GetKind() override { return 0; }
};

class TShowRangeErrorBase : public TObject {
public:
    virtual void ShowRangeError(int32_t min, int32_t max) = 0;
};

// A warning beep, then "Wartość musi należeć do przedziału %d - %d" centred
// on the application.
class TShowRangeErrorStandard : public TShowRangeErrorBase {
public:
    void ShowRangeError(int32_t min, int32_t max) override;
};

// The global reporter. SetRangeError puts another in its place (nil puts
// the standard one back) and returns the one it replaced; the caller keeps
// owning what it puts there.
TShowRangeErrorBase* RangeError();
TShowRangeErrorBase* SetRangeError(TShowRangeErrorBase* reporter);

// A range validator whose strictness follows the range-validation kind.
class TNRangeValidator : public TRangeValidator {
public:
    using TRangeValidator::TRangeValidator;

    void Error() override;
    bool IsValid(const QString& text) override;

    // Resolved from the service locator on first use.
    IPtr<ITvRangeValidKind> FValidKind;
};

// Blanks and NUL characters are ignored; an empty text is valid when FEmpty.
class TNForceRangeValidator : public TRangeValidator {
public:
    TNForceRangeValidator(int32_t min, int32_t max, bool emptyAllowed);
    explicit TNForceRangeValidator(TStream& s);

    void Error() override;
    bool IsValidInput(QString& text, bool suppressFill) override;
    bool IsValid(const QString& text) override;
    // The range validator's fields, then FEmpty (1 byte).
    void Store(TStream& s) const override;

    bool FEmpty = false;
};

// Takes the 16-bit text field of the extended input line; an empty field
// shows the minimum.
class TToolsRangeValidator : public TNForceRangeValidator {
public:
    TToolsRangeValidator(int32_t min, int32_t max, bool emptyAllowed);
    explicit TToolsRangeValidator(TStream& s) : TNForceRangeValidator(s) {}

    int32_t Transfer(QString& text, void* buffer, TVTransfer flag) override;
};

// Registers the validators as stream types 80-86 (docs/formats/validators.md),
// so that an input line stores and loads its validator.
void RegisterValidateTypes();

}  // namespace tv
