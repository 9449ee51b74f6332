/*
 * Holds font and colour changes as persistent objects, applies them to a font and a background
 * colour, and registers their classes and properties. Most setters compare, store and then call
 * Changed on the object's change support, which signals its client or, while disabled, only
 * counts. THbTextDecorator owns a font object of a class chosen by name or reference and routes
 * that object's changes through its own support. The font, text and colour decorators copy
 * themselves with the target's support disabled, so a copy gives one signal. SetDecorator ends the
 * path by altering the font and colour passed in by reference.
 */
#include "framework/ui/HbGraphic.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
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
    // Only the outermost Disable clears the count; a nested one must keep the changes already
    // counted.
    if (FLock.Enabled())
        FChangeCount = 0;
    FLock.Disable();
}

void THbChangeSupport::Enable()
{
    FLock.Enable();
    // With nested locks only the last Enable finds the lock open. Three changes made meanwhile
    // leave a count of 3, which is reset to 0 and gives a single signal; without changes there is
    // none.
    if (FLock.Enabled() && FChangeCount > 0) {
        FChangeCount = 0;
        Changed();
    }
}

namespace {
// Disables a change support for a scope: the changes inside give one signal.
struct ChangeBatch {
    // A plain pointer, so the change support must outlive the scope. As the destructor does the
    // enabling, an exception inside the scope cannot leave the target silent.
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
    // An equal value is dropped without a signal, which keeps the assignment of identical settings
    // quiet; the size, size kind and style setters do the same.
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
    // The batch is on the target, whose setters run below: however many values differ its client
    // hears once, and not at all if none does.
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
    // Size 0 means no change for either size kind. With skChange, a 10 point font and a Size of -2
    // give 8, while -12 would give -2 and is skipped; with skSet, a Size of 8 gives 8 points.
    if (d->Size() != 0) {
        const int size = d->SizeKind() == skChange ? font.Font.pointSize() + d->Size() : d->Size();
        if (size > 0)
            font.Font.setPointSize(size);
    }
    // dvNone keeps the font's current style, so a bold font stays bold unless dvRemove is set.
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
    return FFontClass ? FFontClass->Name() : FFontClassName;
}

void THbTextDecorator::SetFontClassName(const QString& name)
{
    if (name == FontClassName())
        return;
    // A name counts as a class only if FindClass knows it and it derives from TPersistent. An
    // empty name and an unusable one both go on to the lower part, which drops the font object;
    // the unusable name is kept there, so it can still be read back and copied.
    TClass cls = name.isEmpty() ? nullptr : FindClass(name);
    if (cls && !cls->InheritsFrom(TPersistent::StaticClass()))
        cls = nullptr;  // a font object is persistent
    if (cls) {
        SetFontClass(cls);
        return;
    }
    // Unknown: kept by name, no font object.
    FFont.reset();
    FFontClass = nullptr;
    FFontClassName = name;
    FChangeSupport->Changed();
}

void THbTextDecorator::SetFontClass(TClass cls)
{
    if (cls == FFontClass)
        return;
    FFont.reset();
    FFontClass = cls;
    FFontClassName = cls ? cls->Name() : QString();
    CreateFontObject();
    FChangeSupport->Changed();
}

void THbTextDecorator::SetFont(TPersistent* value)
{
    // Copies the settings into the decorator's own font object; value stays the caller's. Without
    // a font object, or with null, nothing happens, so the font class has to be set first.
    if (FFont && value)
        FFont->Assign(value);
}

void THbTextDecorator::CreateFontObject()
{
    if (!FFontClass)
        return;
    IHbChangeObject* support = FChangeSupport.get();
    // A TFontObject class gets a font object even if it cannot create one: a plain TFontObject
    // then stands in.
    if (FFontClass->InheritsFrom(vcl::TFontObject::StaticClass())) {
        auto* font = FFontClass->CanCreate() ? dynamic_cast<vcl::TFontObject*>(FFontClass->Create()) : nullptr;
        if (!font)
            font = new vcl::TFontObject;
        // Font changes signal this decorator's client.
        font->OnChange = [support] { support->Changed(); };
        FFont.reset(font);
        return;
    }
    if (!FFontClass->CanCreate())
        return;
    TObject* o = FFontClass->Create();
    auto* p = dynamic_cast<TPersistent*>(o);
    if (!p) {
        delete o;
        return;
    }
    FFont.reset(p);
    // A font decorator has a change support of its own. Making this decorator's support its client
    // chains the two, so a change in the font reaches this decorator's client and is held back by
    // a Disable here.
    if (auto* fd = dynamic_cast<THbFontDecorator*>(p))
        fd->SetChangeNotify(IPtr<IChangeNotifier>(dynamic_cast<IChangeNotifier*>(support)));
}

void THbTextDecorator::SetCanvasDecorator(vcl::TCanvas& canvas) const { SetDecorator(canvas.Font, canvas.BrushColor); }

void THbTextDecorator::SetDecorator(vcl::TFont& font, TColor& background) const
{
    if (FColor != clDefault)
        background = FColor;
    // The two font kinds act differently: a TFontObject replaces the whole font, while a font
    // decorator changes just the parts it sets and keeps the rest of the caller's font.
    if (const vcl::TFontObject* f = FontObject())
        font = f->Value();
    else if (const THbFontDecorator* d = FontDecorator())
        ApplyFontDecorator(font, d);
}

void THbTextDecorator::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbTextDecorator*>(dest);
    if (!d)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    ChangeBatch batch(d->FChangeSupport.get());
    d->SetColor(FColor);
    // An unresolved class exists only as a name, so it is copied by name; passing the null class
    // would lose it.
    if (FFontClass)
        d->SetFontClass(FFontClass);
    else
        d->SetFontClassName(FontClassName());
    // The contents follow the class, since setting the class is what creates the target's font
    // object.
    if (FFont && d->FFont)
        d->FFont->Assign(FFont.get());
    // Signals even if all values were equal. It is still inside the batch, so it merges with the
    // other changes into one signal.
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
    // Other kinds of target are left to the base class, unlike in the font and text decorators,
    // which throw here themselves.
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
    // Both parts get the client as well, so a change in either signals it directly and not through
    // this object's own support.
    THbTextDecoratorBase::SetChangeNotify(value);
    FBackground->SetChangeNotify(value);
    FFont->SetChangeNotify(value);
}

void THbTextColorDecorator::SetDecorator(vcl::TFont& font, TColor& background) const
{
    // Works from the colours passed in, so a second call would shift colours that are already
    // shifted.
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

namespace {
const QString FontDecoratorListId = QStringLiteral("HbFontDecoratorClassListId");
const QString ViewOptionsKind = QStringLiteral("Widoki - parametry");
}  // namespace

void RegisterHbGraphicTypes()
{
    // The font types come first because vcl::TFontObject is put into the class list below.
    vcl::RegisterVclFontTypes();
    // The tests keep an enum type from being registered twice; UnregisterHbGraphicTypes does not
    // take the enums out, so a later registration may find them present.
    if (!TypeInfoOf<THbSizeKind>::Get())
        RegisterEnumType<THbSizeKind>(QStringLiteral("THbSizeKind"), {QStringLiteral("skChange"), QStringLiteral("skSet")});
    if (!TypeInfoOf<THbDecoratorValue>::Get())
        RegisterEnumType<THbDecoratorValue>(QStringLiteral("THbDecoratorValue"),
                                            {QStringLiteral("dvNone"), QStringLiteral("dvAdd"), QStringLiteral("dvRemove")});
    if (!TypeInfoOf<THbColorChangeKind>::Get())
        RegisterEnumType<THbColorChangeKind>(QStringLiteral("THbColorChangeKind"),
                                             {QStringLiteral("cckNone"), QStringLiteral("cckBright"), QStringLiteral("cckDark")});
    using FD = THbCustomFontDecorator;
    ClassRegistrar<THbFontDecorator>()
        .Property<TColor>(QStringLiteral("Color"), &FD::Color, &FD::SetColor).TypeName("TColor").Default(Variant(clDefault))
        .Property<int>(QStringLiteral("Size"), &FD::Size, &FD::SetSize).Default(Variant(0))
        .Property<THbSizeKind>(QStringLiteral("SizeKind"), &FD::SizeKind, &FD::SetSizeKind).Default(Variant(int(skChange)))
        .Property<THbDecoratorValue>(QStringLiteral("StyleBold"), &FD::StyleBold, &FD::SetStyleBold).Default(Variant(int(dvNone)))
        .Property<THbDecoratorValue>(QStringLiteral("StyleItalic"), &FD::StyleItalic, &FD::SetStyleItalic).Default(Variant(int(dvNone)))
        .Property<THbDecoratorValue>(QStringLiteral("StyleStrikeOut"), &FD::StyleStrikeOut, &FD::SetStyleStrikeOut).Default(Variant(int(dvNone)))
        .Property<THbDecoratorValue>(QStringLiteral("StyleUnderline"), &FD::StyleUnderline, &FD::SetStyleUnderline).Default(Variant(int(dvNone)));
    // FontClassName stands before Font: setting the name creates the font object, and SetFont
    // ignores a value while there is none.
    ClassRegistrar<THbTextDecorator>()
        .Property<TColor>(QStringLiteral("Color"), &THbTextDecorator::Color, &THbTextDecorator::SetColor)
        .TypeName("TColor")
        .Default(Variant(clDefault))
        .Property<QString>(QStringLiteral("FontClassName"), &THbTextDecorator::FontClassName, &THbTextDecorator::SetFontClassName)
        .StoredIf([](const THbTextDecorator* d) { return !d->FontClassName().isEmpty(); })
        .Property<TPersistent*>(QStringLiteral("Font"), &THbTextDecorator::Font, &THbTextDecorator::SetFont);
    ClassRegistrar<THbColorDecorator>()
        .Property<THbColorChangeKind>(QStringLiteral("ChangeKind"), &THbColorDecorator::ChangeKind, &THbColorDecorator::SetChangeKind)
        .Default(Variant(int(cckNone)))
        .Property<float>(QStringLiteral("Percent"), &THbColorDecorator::Percent, &THbColorDecorator::SetPercent)
        .StoredIf([](const THbColorDecorator* d) { return d->Percent() != 0; });
    ClassRegistrar<THbTextColorDecorator>()
        .Property<THbColorDecorator*>(QStringLiteral("Background"), &THbTextColorDecorator::Background,
                                      &THbTextColorDecorator::SetBackground)
        .Property<THbColorDecorator*>(QStringLiteral("Font"), &THbTextColorDecorator::Font, &THbTextColorDecorator::SetFont);
    RegisterSelectedClass(FontDecoratorListId, THbFontDecorator::StaticClass(), QStringLiteral("Dekorator fontu"));
    RegisterSelectedClass(FontDecoratorListId, vcl::TFontObject::StaticClass(), QStringLiteral("Definicja fontu"));
    // The repository is optional. Without the service this step is skipped, and a service added
    // later lacks the kind until registration runs again.
    if (IPtr<IHbObjectRepositoryRegistry> reg = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        reg->RegisterKindClass(ViewOptionsKind, THbTextDecorator::StaticClass(), QStringLiteral("Parametry wyświetlania tekstu"));
}

void UnregisterHbGraphicTypes()
{
    if (IPtr<IHbObjectRepositoryRegistry> reg = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        reg->UnregisterKindClass(ViewOptionsKind, THbTextDecorator::StaticClass());
    UnregisterClassList(FontDecoratorListId);
    // The decorator classes go in the reverse of their registration order, and vcl::TFontObject
    // goes last.
    for (TClass cls : {THbTextColorDecorator::StaticClass(), THbColorDecorator::StaticClass(),
                       THbTextDecorator::StaticClass(), THbFontDecorator::StaticClass(), vcl::TFontObject::StaticClass()})
        TClassRegistry::Instance().Unregister(cls);
}
