/*
 * Maps each kind of document data to a font and optional colours, and applies that to a Qt font, a
 * platform font or a whole cell style. The prepare methods all look the kind up in one table and
 * change only what the entry gives, so the caller's object should hold its defaults beforehand. An
 * unknown kind changes nothing.
 */
#include "enote/editor/widgets/uDocumentUI.Settings.h"
#include "framework/ui/HbColors.h"
#include <optional>

namespace {
constexpr TColor clRed = TColor(255);
// In blue-green-red order the low three bytes F7 EB DD mean red 221, green 235, blue 247.
constexpr TColor clWagonRows = TColor(0x20F7EBDD);

// An empty colour means "leave the caller's", not black or white.
struct TKindInfo {
    const char* FontName;
    int Size;
    bool Bold;
    std::optional<TColor> TextColor;
    std::optional<TColor> Background;
};

// A kind outside the list: nothing.
std::optional<TKindInfo> KindInfo(TDataKind AKind)
{
    switch (AKind) {
    case dkWagonData: return TKindInfo{"Verdana", 11, false, {}, {}};
    case dkWagonDataReadOnly: return TKindInfo{"Verdana", 11, false, {}, clBtnFace};
    case dkWagonDataError: return TKindInfo{"Verdana", 11, false, clRed, {}};
    case dkWagonDataReadOnlyError: return TKindInfo{"Verdana", 11, false, clRed, {}};
    case dkTableContent: return TKindInfo{"Tahoma", 10, false, {}, {}};
    case dkTableContentReadOnly: return TKindInfo{"Tahoma", 10, false, {}, clBtnFace};
    case dkTableContentError: return TKindInfo{"Tahoma", 10, false, clRed, {}};
    case dkTableSummary: return TKindInfo{"Verdana", 10, true, {}, {}};
    case dkTableWagonyContent: return TKindInfo{"Tahoma", 10, false, {}, clWagonRows};
    // The high byte is masked off, so only the plain colour is brightened.
    case dkTableWagonyContentOdd: return TKindInfo{"Tahoma", 10, false, {}, ColorBrighter(clWagonRows & 0xFFFFFF, 3)};
    case dkUTINumber: return TKindInfo{"Consolas", 11, false, {}, {}};
    case dkUTINumberError: return TKindInfo{"Consolas", 11, false, clRed, {}};
    }
    return std::nullopt;
}

// Bold is only switched on: a font that arrives bold stays bold for a plain kind.
void FontSet(QFont& AFont, const TKindInfo& AInfo)
{
    AFont.setFamily(QString::fromLatin1(AInfo.FontName));
    AFont.setPointSize(AInfo.Size);
    if (AInfo.Bold)
        AFont.setBold(true);
}
}  // namespace

QColor DocumentViewColor(TColor AColor)
{
    // A plain value: its low three bytes; a system colour: the palette's.
    const TColor rgb = ColorToRGB(AColor);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void TDocumentsViewInfo::PrepareFont(QFont& AFont, TDataKind ADataKind)
{
    // A QFont has no colour, so the entry's colours are dropped here.
    if (auto info = KindInfo(ADataKind))
        FontSet(AFont, *info);
}

void TDocumentsViewInfo::PrepareFont(vcl::TFont& AFont, TDataKind ADataKind)
{
    if (auto info = KindInfo(ADataKind)) {
        FontSet(AFont.Font, *info);
        // This font takes the platform value as it is; only PrepareStyle has to convert to a Qt
        // colour.
        if (info->TextColor)
            AFont.Color = *info->TextColor;
    }
}

void TDocumentsViewInfo::PrepareStyle(TDocumentCellStyle& AStyle, TDataKind ADataKind)
{
    if (auto info = KindInfo(ADataKind)) {
        FontSet(AStyle.Font, *info);
        if (info->TextColor)
            AStyle.TextColor = DocumentViewColor(*info->TextColor);
        if (info->Background)
            AStyle.Color = DocumentViewColor(*info->Background);
    }
}
