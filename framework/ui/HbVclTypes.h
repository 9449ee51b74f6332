#pragma once
// Stand-ins of the windowing platform's font and canvas records that the
// decorators paint with.

#include "framework/ui/HbColors.h"
#include "platform/rtti/Rtti.h"
#include <QFont>

// The platform's font and canvas, in their own namespace (the report
// engine has a font record of its own).
namespace vcl {
// A platform font: the font and its colour.
struct TFont {
    QFont Font;
    TColor Color = clWindowText;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// What a decorator paints on.
struct TCanvas {
    TFont Font;
    TColor BrushColor = clWindow;
};
} // namespace vcl
