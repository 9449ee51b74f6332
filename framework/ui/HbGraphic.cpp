#include "framework/ui/HbGraphic.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Exceptions.h"

void THbChangeSupport::Changed()
{
    if (FLock.Enabled()) {
        if (FClient)
            FClient->Changed();
    } else {
        ++FChangeCount;
    }
}

void THbChangeSupport::Disable()
{
    if (FLock.Enabled())
        FChangeCount = 0;
    FLock.Disable();
}

void THbChangeSupport::Enable()
{
    FLock.Enable();
    if (FLock.Enabled() && FChangeCount > 0) {
        FChangeCount = 0;
        Changed();
    }
}

namespace {
// Disables a change support for a scope: the changes inside give one signal.
struct ChangeBatch {
    IHbChangeObject* c;
    explicit ChangeBatch(IHbChangeObject* cs) : c(cs) { c->Disable(); }
    ~ChangeBatch() { c->Enable(); }
};
} // namespace

// ---------------------------------------------------------------- decorators

THbCustomDecorator::THbCustomDecorator() : FChangeSupport(new THbChangeSupport()) {}

void THbCustomDecorator::SetChangeNotify(const IPtr<IChangeNotifier>& value) { FChangeSupport->SetClient(value); }

THbCustomFontDecorator::THbCustomFontDecorator() : FChangeSupport(new THbChangeSupport()) {}

void THbCustomFontDecorator::SetColor(TColor v)
{
    if (v == FColor) return;
    FColor = v;
    FChangeSupport->Changed();
}

void THbCustomFontDecorator::SetSize(int v)
{
    if (v == FSize) return;
    FSize = v;
    FChangeSupport->Changed();
}

void THbCustomFontDecorator::SetSizeKind(THbSizeKind v)
{
    if (v == FSizeKind) return;
    FSizeKind = v;
    FChangeSupport->Changed();
}

void THbCustomFontDecorator::SetStyle(THbDecoratorValue& field, THbDecoratorValue v)
{
    if (v == field) return;
    field = v;
    FChangeSupport->Changed();
}

void THbCustomFontDecorator::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbCustomFontDecorator*>(dest);
    if (!d)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    ChangeBatch batch(d->FChangeSupport.get());
    d->SetColor(FColor);
    d->SetSize(FSize);
    d->SetSizeKind(FSizeKind);
    d->SetStyleBold(FStyleBold);
    d->SetStyleItalic(FStyleItalic);
    d->SetStyleStrikeOut(FStyleStrikeOut);
    d->SetStyleUnderline(FStyleUnderline);
}

void ApplyFontDecorator(vcl::TFont& font, const THbCustomFontDecorator* d)
{
    if (!d) return;
    if (d->Color() != clDefault)
        font.Color = d->Color();
    if (d->Size() != 0) {
        const int size = d->SizeKind() == skChange ? font.Font.pointSize() + d->Size() : d->Size();
        if (size > 0)
            font.Font.setPointSize(size);
    }
    auto apply = [](THbDecoratorValue v, bool current) { return v == dvAdd ? true : v == dvRemove ? false : current; };
    font.Font.setBold(apply(d->StyleBold(), font.Font.bold()));
    font.Font.setItalic(apply(d->StyleItalic(), font.Font.italic()));
    font.Font.setUnderline(apply(d->StyleUnderline(), font.Font.underline()));
    font.Font.setStrikeOut(apply(d->StyleStrikeOut(), font.Font.strikeOut()));
}

// ---------------------------------------------------------------- text decorator

void THbTextDecorator::SetColor(TColor v)
{
    if (v == FColor) return;
    FColor = v;
    FChangeSupport->Changed();
}

QString THbTextDecorator::FontClassName() const
{
    if (FFontObj) return QStringLiteral("TFont");
    if (FFontDec) return FFontDec->ClassName();
    return FFontClassName;
}

void THbTextDecorator::SetFontClassName(const QString& name)
{
    if (name == FontClassName()) return;
    FFontClassName = name;
    CreateFontObject();
    FChangeSupport->Changed();
}

void THbTextDecorator::CreateFontObject()
{
    FFontObj.reset();
    FFontDec.reset();
    if (FFontClassName.compare(QLatin1String("TFont"), Qt::CaseInsensitive) == 0) {
        FFontObj = std::make_unique<vcl::TFont>();
    } else if (FFontClassName.compare(QLatin1String("THbFontDecorator"), Qt::CaseInsensitive) == 0) {
        FFontDec = std::make_unique<THbFontDecorator>();
        // Font changes signal this decorator's client.
        FFontDec->SetChangeNotify(IPtr<IChangeNotifier>(dynamic_cast<IChangeNotifier*>(FChangeSupport.get())));
    }
}

void THbTextDecorator::SetCanvasDecorator(vcl::TCanvas& canvas) const { SetDecorator(canvas.Font, canvas.BrushColor); }

void THbTextDecorator::SetDecorator(vcl::TFont& font, TColor& background) const
{
    if (FColor != clDefault)
        background = FColor;
    if (FFontObj)
        font = *FFontObj;
    else if (FFontDec)
        ApplyFontDecorator(font, FFontDec.get());
}

void THbTextDecorator::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbTextDecorator*>(dest);
    if (!d)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    ChangeBatch batch(d->FChangeSupport.get());
    d->SetColor(FColor);
    d->SetFontClassName(FontClassName());
    if (FFontObj && d->FFontObj)
        *d->FFontObj = *FFontObj;
    if (FFontDec && d->FFontDec)
        d->FFontDec->Assign(FFontDec.get());
    d->FChangeSupport->Changed();
}

// ---------------------------------------------------------------- colour decorators

void THbColorDecorator::SetChangeKind(THbColorChangeKind v)
{
    if (v == FChangeKind) return;
    FChangeKind = v;
    FChangeSupport->Changed();
}

void THbColorDecorator::SetPercent(float v)
{
    if (v == FPercent) return;
    FPercent = v;
    FChangeSupport->Changed();
}

TColor THbColorDecorator::Decorate(TColor color) const
{
    switch (FChangeKind) {
    case cckBright: return ColorBrighter(color, FPercent);
    case cckDark: return ColorDarker(color, FPercent);
    default: return color;
    }
}

void THbColorDecorator::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbColorDecorator*>(dest);
    if (!d) {
        TPersistent::AssignTo(dest);
        return;
    }
    ChangeBatch batch(d->FChangeSupport.get());
    d->SetChangeKind(FChangeKind);
    d->SetPercent(FPercent);
}

THbTextColorDecorator::THbTextColorDecorator()
    : FBackground(std::make_unique<THbColorDecorator>()), FFont(std::make_unique<THbColorDecorator>())
{
}

void THbTextColorDecorator::SetChangeNotify(const IPtr<IChangeNotifier>& value)
{
    THbTextDecoratorBase::SetChangeNotify(value);
    FBackground->SetChangeNotify(value);
    FFont->SetChangeNotify(value);
}

void THbTextColorDecorator::SetDecorator(vcl::TFont& font, TColor& background) const
{
    font.Color = FFont->Decorate(font.Color);
    background = FBackground->Decorate(background);
}

void THbTextColorDecorator::SetCanvasDecorator(vcl::TCanvas& canvas) const { SetDecorator(canvas.Font, canvas.BrushColor); }

void THbTextColorDecorator::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbTextColorDecorator*>(dest);
    if (!d) {
        TPersistent::AssignTo(dest);
        return;
    }
    d->FBackground->Assign(FBackground.get());
    d->FFont->Assign(FFont.get());
}

void RegisterHbGraphicTypes()
{
    ClassRegistrar<THbFontDecorator>();
    ClassRegistrar<THbTextDecorator>();
    ClassRegistrar<THbTextColorDecorator>();
    RegisterSelectedClass(QStringLiteral("HbFontDecoratorClassListId"), THbFontDecorator::StaticClass(),
                          QStringLiteral("Dekorator fontu"));
}
