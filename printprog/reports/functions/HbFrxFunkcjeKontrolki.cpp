/*
 * Lets report scripts restyle, recolour, show or hide controls while a report runs. The control
 * argument of the style and colour procedures is looked up twice, as a component and as a view,
 * and Walk applies the change to whatever was found. The kind of view is decided by dynamic_cast,
 * and kinds without a branch are left as they are. ViewsSetVisible does not use Walk: it accepts a
 * band alone and hands it to SetChildViewsVisible.
 */
#include "printprog/reports/functions/HbFrxFunkcjeKontrolki.h"

#include "printprog/reports/functions/HbFrxArgs.h"

using namespace hbfrx;

namespace {
// Views have no child views: the walk is the view itself, or the views
// that are a component's direct children.
template <class F>
void Walk(TfrxComponent* component, TfrxView* view, int tag, bool ignoreTag, F f)
{
    // With ignoreTag off, only views whose Tag equals the wanted one are changed, and that holds
    // for a directly given view as well. The scripts' default is tag 0 with ignoreTag off.
    auto visit = [&](TfrxView* v) {
        if (ignoreTag || v->Tag == tag)
            f(v);
    };
    // Either pointer may be null, and with both null the call does nothing.
    if (view)
        visit(view);
    if (component)
        for (const auto& v : component->Objects)
            visit(v.get());
}

// A colour may come as text or as a number; text is recognised first and goes to frxStringToColor.
TColor Color(const Variant& v)
{
    if (v.IsString())
        return frxStringToColor(v.ToString());
    return TColor(Int(v));
}
} // namespace

void HbControlsSetFontStyle(TfrxComponent* AComponent, TfrxView* AView, int AStyle, int ATag, bool AIgnoreTag)
{
    // Bits outside the four styles are dropped: 17 keeps only bit 0, bold. The result replaces the
    // whole style, so 0 removes every style and bold alone clears an italic set before.
    const TFontStyles style = AStyle & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    Walk(AComponent, AView, ATag, AIgnoreTag, [style](TfrxView* v) {
        if (auto* memo = dynamic_cast<TfrxMemoView*>(v))
            memo->Font.Style = style;
    });
}

void HbControlsChangeColor(TfrxComponent* AComponent, TfrxView* AView, TColor AFrom, TColor ATo, int ATag,
                           bool AIgnoreTag)
{
    Walk(AComponent, AView, ATag, AIgnoreTag, [AFrom, ATo](TfrxView* v) {
        if (auto* memo = dynamic_cast<TfrxMemoView*>(v)) {
            // For a memo only the font colour takes part; its background and frame keep their
            // colours even when they equal AFrom.
            if (memo->Font.Color == AFrom)
                memo->Font.Color = ATo;
        } else if (dynamic_cast<TfrxShapeView*>(v)) {
            // Fill and frame are compared separately, so a shape that has AFrom in both gets both
            // replaced.
            if (v->Color == AFrom)
                v->Color = ATo;
            if (v->Frame.Color == AFrom)
                v->Frame.SetColor(ATo);
        } else if (dynamic_cast<TfrxLineView*>(v)) {
            if (v->Frame.Color == AFrom)
                v->Frame.SetColor(ATo);
        }
    });
}

void THbFunkcjeKontrolkiFR::FunctionsCreate()
{
    const QString cat = QStringLiteral("Kontrolki");
    // The lambdas copy this pointer and ask for the engine at each call, not here. A script that
    // has no engine then yields null lookups, and the procedures change nothing.
    TfrxScript* script = FScript;
    // components are script values by their names
    auto component = [script](const Variant& v) -> TfrxComponent* {
        return script && script->Engine() ? script->Engine()->FindScriptComponent(v) : nullptr;
    };
    auto view = [script](const Variant& v) -> TfrxView* {
        return script && script->Engine() ? script->Engine()->FindScriptView(v) : nullptr;
    };
    FFunctions.AddFunction(
        QStringLiteral("ControlsSetFontStyle"),
        QStringLiteral("procedure ControlsSetFontStyle(const AControl: TfrxComponent; const AStyle: TFontStyles; const "
                       "ATag: Integer = 0; const AIgnoreTag: Boolean = False);"),
        QStringLiteral("Ustawienie stylu czcionki dla wybranych kontrolek"), cat, [component, view](const Variant& p) {
            const Variant c = Arg(p, 0);
            HbControlsSetFontStyle(component(c), view(c), Int(Arg(p, 1)), Int(Arg(p, 2)), Bool(Arg(p, 3)));
            return Variant::Null();
        });
    FFunctions.AddFunction(
        QStringLiteral("ControlsChangeColor"),
        QStringLiteral("procedure ControlsChangeColor(const AControl: TfrxComponent; const AFrom, ATo: TColor; const "
                       "ATag: Integer = 0; const AIgnoreTag: Boolean = False);"),
        QStringLiteral("Zamiana kolorów dla wybranych kontrolek"), cat, [component, view](const Variant& p) {
            const Variant c = Arg(p, 0);
            HbControlsChangeColor(component(c), view(c), Color(Arg(p, 1)), Color(Arg(p, 2)), Int(Arg(p, 3)),
                                  Bool(Arg(p, 4)));
            return Variant::Null();
        });
    FFunctions.AddFunction(
        QStringLiteral("ViewsSetVisible"),
        QStringLiteral("procedure ViewsSetVisible(const ABand: TfrxBand; const AVisible: Boolean);"),
        QStringLiteral("Ustawienie widoczności dla kontrolek na wstędze."), cat, [component](const Variant& p) {
            // only a band's own views; nothing without a band
            if (auto* band = dynamic_cast<TfrxBand*>(component(Arg(p, 0))))
                SetChildViewsVisible(band, Bool(Arg(p, 1)));
            return Variant::Null();
        });
}

void RegisterHbFrxFunkcjeKontrolki()
{
    frxRegisterFunctionsGroup<THbFunkcjeKontrolkiFR>(QStringLiteral("THbFunkcjeKontrolkiFR"));
}

void UnregisterHbFrxFunkcjeKontrolki()
{
    // Has to repeat the name used at registration, since the module is found by it.
    frxRemoveModuleClass(QStringLiteral("THbFunkcjeKontrolkiFR"));
}
