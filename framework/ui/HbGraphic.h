#pragma once
// Change support with a lock counter, and the decorators with which grids,
// notepad sections and views paint a cell: font decorator (colour, size,
// styles), text decorator (background and a font or a font decorator) and
// text colour decorator (lighter or darker font and background).
//
// Ownership: a decorator owns its change support (by reference) and its font
// object; the change client is not owned.

#include "framework/HbClasses.h"
#include "framework/ui/HbColors.h"
#include "framework/ui/HbVclTypes.h"
#include <QFont>
#include <memory>

// Receiver of change signals.
struct IChangeNotifier : virtual IInterface {
    HB_INTERFACE_NAMED(IChangeNotifier)
    virtual void Changed() = 0;
};

struct IHbChangeObject : virtual IInterface {
    HB_INTERFACE_NAMED(IHbChangeObject)
    virtual IPtr<IChangeNotifier> GetClient() = 0;
    virtual void SetClient(const IPtr<IChangeNotifier>& value) = 0;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    virtual void Changed() = 0;
};

// Nested Disable/Enable pairs collapse the changes inside them into one
// signal at the end; without changes Enable signals nothing.
class THbChangeSupport : public TInterfacedObject, public virtual IChangeNotifier, public virtual IHbChangeObject {
    HB_CLASS(THbChangeSupport, TInterfacedObject)
public:
    THbChangeSupport() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IChangeNotifier> GetClient() override { return FClient; }
    void SetClient(const IPtr<IChangeNotifier>& value) override { FClient = value; }
    void Disable() override;
    void Enable() override;
    void Changed() override;

private:
    THbLockCounter FLock;
    int FChangeCount = 0;
    IPtr<IChangeNotifier> FClient;
};

enum THbColorChangeKind { cckNone, cckBright, cckDark };
enum THbSizeKind { skChange, skSet };
enum THbDecoratorValue { dvNone, dvAdd, dvRemove };


class THbCustomDecorator : public THbPersistent {
    HB_CLASS(THbCustomDecorator, THbPersistent)
public:
    THbCustomDecorator();
    virtual void SetChangeNotify(const IPtr<IChangeNotifier>& value);
    IHbChangeObject* ChangeSupport() const { return FChangeSupport.get(); }

protected:
    IPtr<IHbChangeObject> FChangeSupport;
};

class THbCustomFontDecorator : public THbPersistent {
    HB_CLASS(THbCustomFontDecorator, THbPersistent)
public:
    THbCustomFontDecorator();
    void SetChangeNotify(const IPtr<IChangeNotifier>& value) { FChangeSupport->SetClient(value); }
    IHbChangeObject* ChangeSupport() const { return FChangeSupport.get(); }

    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    int Size() const { return FSize; }
    void SetSize(int v);
    THbSizeKind SizeKind() const { return FSizeKind; }
    void SetSizeKind(THbSizeKind v);
    THbDecoratorValue StyleBold() const { return FStyleBold; }
    void SetStyleBold(THbDecoratorValue v) { SetStyle(FStyleBold, v); }
    THbDecoratorValue StyleItalic() const { return FStyleItalic; }
    void SetStyleItalic(THbDecoratorValue v) { SetStyle(FStyleItalic, v); }
    THbDecoratorValue StyleStrikeOut() const { return FStyleStrikeOut; }
    void SetStyleStrikeOut(THbDecoratorValue v) { SetStyle(FStyleStrikeOut, v); }
    THbDecoratorValue StyleUnderline() const { return FStyleUnderline; }
    void SetStyleUnderline(THbDecoratorValue v) { SetStyle(FStyleUnderline, v); }

protected:
    // Into another font decorator only (EConvertError otherwise), one change signal.
    void AssignTo(TPersistent* dest) const override;

private:
    void SetStyle(THbDecoratorValue& field, THbDecoratorValue v);
    IPtr<IHbChangeObject> FChangeSupport;
    TColor FColor = clDefault;
    int FSize = 0;
    THbSizeKind FSizeKind = skChange;
    THbDecoratorValue FStyleBold = dvNone;
    THbDecoratorValue FStyleItalic = dvNone;
    THbDecoratorValue FStyleStrikeOut = dvNone;
    THbDecoratorValue FStyleUnderline = dvNone;
};

class THbFontDecorator : public THbCustomFontDecorator {
    HB_CLASS(THbFontDecorator, THbCustomFontDecorator)
public:
    THbFontDecorator() = default;
};

// Applies the decorator to the font; nothing without a decorator.
void ApplyFontDecorator(vcl::TFont& font, const THbCustomFontDecorator* decorator);

class THbTextDecoratorBase : public THbCustomDecorator {
    HB_CLASS(THbTextDecoratorBase, THbCustomDecorator)
public:
    virtual void SetCanvasDecorator(vcl::TCanvas& canvas) const = 0;
    virtual void SetDecorator(vcl::TFont& font, TColor& background) const = 0;
};

// The font object is made for the font class: a platform font (class name
// "TFont"), a font decorator or any other registered persistent class; an
// unknown class name gives none. The decorator owns its font object.
class THbTextDecorator : public THbTextDecoratorBase {
    HB_CLASS(THbTextDecorator, THbTextDecoratorBase)
public:
    THbTextDecorator() = default;

    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    TClass FontClass() const { return FFontClass; }
    // A different class frees the font object and makes one of the new class.
    void SetFontClass(TClass cls);
    // The class's name when a class is set, else the stored name.
    QString FontClassName() const;
    // A different name: the class registered under it (none when unknown).
    void SetFontClassName(const QString& name);
    TPersistent* Font() const { return FFont.get(); }
    // Assigns into the existing font object.
    void SetFont(TPersistent* value);
    // The font object as a platform font or a font decorator, or null.
    vcl::TFontObject* FontObject() const { return dynamic_cast<vcl::TFontObject*>(FFont.get()); }
    THbFontDecorator* FontDecorator() const { return dynamic_cast<THbFontDecorator*>(FFont.get()); }

    void SetCanvasDecorator(vcl::TCanvas& canvas) const override;
    void SetDecorator(vcl::TFont& font, TColor& background) const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void CreateFontObject();
    TColor FColor = clDefault;
    std::unique_ptr<TPersistent> FFont;
    TClass FFontClass = nullptr;
    QString FFontClassName;
};

class THbColorDecorator : public THbCustomDecorator {
    HB_CLASS(THbColorDecorator, THbCustomDecorator)
public:
    THbColorDecorator() = default;
    THbColorChangeKind ChangeKind() const { return FChangeKind; }
    void SetChangeKind(THbColorChangeKind v);
    float Percent() const { return FPercent; }
    void SetPercent(float v);
    TColor Decorate(TColor color) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbColorChangeKind FChangeKind = cckNone;
    float FPercent = 0;
};

class THbTextColorDecorator : public THbTextDecoratorBase {
    HB_CLASS(THbTextColorDecorator, THbTextDecoratorBase)
public:
    THbTextColorDecorator();
    void SetChangeNotify(const IPtr<IChangeNotifier>& value) override;
    THbColorDecorator* Background() const { return FBackground.get(); }
    THbColorDecorator* Font() const { return FFont.get(); }
    // Assign into the owned colour decorators.
    void SetBackground(THbColorDecorator* value)
    {
        if (value)
            FBackground->Assign(value);
    }
    void SetFont(THbColorDecorator* value)
    {
        if (value)
            FFont->Assign(value);
    }
    void SetCanvasDecorator(vcl::TCanvas& canvas) const override;
    void SetDecorator(vcl::TFont& font, TColor& background) const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbColorDecorator> FBackground;
    std::unique_ptr<THbColorDecorator> FFont;
};

inline void ApplyTextDecorator(vcl::TCanvas& canvas, const THbTextDecoratorBase* decorator)
{
    if (decorator)
        decorator->SetCanvasDecorator(canvas);
}
inline void FontSetBold(vcl::TFont& font, bool value = true) { font.Font.setBold(value); }
inline void FontSizeChange(vcl::TFont& font, int delta) { font.Font.setPointSize(font.Font.pointSize() + delta); }

// Streaming registrations, the class list "HbFontDecoratorClassListId" and,
// when the options-repository registry is there, the text decorator in the
// options kind "Widoki - parametry". Unregister undoes them in reverse.
void RegisterHbGraphicTypes();
void UnregisterHbGraphicTypes();
