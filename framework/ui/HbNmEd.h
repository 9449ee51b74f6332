#pragma once
// The numeric edit: an edit box that takes only the keys that can form a
// number of a fixed shape (integer digits, an optional sign, a fixed count of
// decimals), shows the value through a display format while it has no focus,
// checks pasted text and reports value changes.

#include "framework/HbGenerics.Utils.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include <QLineEdit>
#include <functional>

HB_DECLARE_EXCEPTION(EBadDisplayFormat, Exception)

struct IHbGetInteger : virtual IInterface {
    HB_INTERFACE_NAMED(IHbGetInteger)
    virtual int GetValue() = 0;
};

using TOnValueChanged = std::function<void(QObject* sender, long double oldValue, long double newValue)>;

// The system's short beep (type 1). Tests count beeps through the hook.
void MessageBeep(int type);
void SetMessageBeepHook(std::function<void(int type)> hook);

class TCustomHbNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomHbNumEdit(QWidget* parent = nullptr);
    ~TCustomHbNumEdit() override;

    virtual QString GetAllowedChars() const;
    virtual long double GetValue() const;
    virtual void SetValue(long double value);
    long double Value() const { return GetValue(); }
    int AsInteger() const { return int(GetValue()); }
    Currency AsCurrency() const;
    IPtr<IHbGetInteger> AsGetInteger();
    bool IsClear() const { return FIsClear; }
    void Clear();

    const QString& DisplayFormat() const { return FDisplayFormat; }
    // Raises EBadDisplayFormat "DisplayFormat can't be in scientific notation"
    // and keeps the old format.
    void SetDisplayFormat(const QString& value);
    bool ParamInDisplayFormat() const { return FParamInDisplayFormat; }
    void SetParamInDisplayFormat(bool value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);
    bool SignedNumber() const { return FSignedNumber; }
    void SetSignedNumber(bool value) { FSignedNumber = value; }
    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment a) { setAlignment(a); }
    // Ends loading: derives precision and length when asked.
    void Loaded();
    void SetLoading(bool value) { FLoading = value; }

    // Integer digits the shape leaves, and the largest value (that many nines).
    int NumberLength() const;
    long double MaxValue() const;

    // Pastes the clipboard's text as a number (never the raw text).
    void PasteValue();

    TOnValueChanged OnValueChanged;

protected:
    virtual void SetSign(QChar key);
    virtual void InsertDecimalSeparator();
    virtual bool HasSign() const;
    virtual bool HasDecimalSeparator() const;

    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void TypeChar(QChar c);
    void TypeText(const QString& s);
    void DropWithBeep();
    void Change();
    void DeriveFromDisplayFormat();
    QString Reduced(const QString& text) const;
    QChar Separator() const;

    IPtr<IHbGetInteger> FGetInteger;
    QString FDisplayFormat;
    bool FIsClear = false;
    bool FParamInDisplayFormat = false;
    int FPrecision = 0;
    int FMaxLength = 0;
    bool FOperatorWriteTime = false;
    bool FSignedNumber = false;
    bool FLoading = false;
    long double FValueChangedLast = 0;
};

class THbNumEdit : public TCustomHbNumEdit {
    Q_OBJECT
public:
    using TCustomHbNumEdit::TCustomHbNumEdit;
};
