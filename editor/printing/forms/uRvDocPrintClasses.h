#pragma once
// What the sheet layouts of the newer forms share: a layout as data (one
// row per run of field lines: group, lines, item kind, row group, place and
// steps, in tenths of a millimetre) read by one builder into a page
// engine, and the running sums of a printed list.
//
// Ownership: the builder adds items that hold the sheet printer through
// interface references and refer to the document without holding it (the
// workbook outlives the page); layout tables are constant data.

#include "editor/printing/uRvDocPrinter.h"
#include "platform/rtl/Currency.h"

#include <functional>
#include <map>
#include <span>

enum class TRvRodzajPozycji : uint8_t {
    Pole,       // the field's text, ending with a carriage return
    PoleAuto,   // the same, a condensed row group as the automatic choice
    AutoBezCR,  // the automatic choice without the carriage return
    Odstepy,    // the characters apart by Odstep (tenths of a millimetre)
    Specjalna,  // made by the layout's own item maker
};

// Row group -4 (Elite condensed) when the driver selects Elite condensed,
// else 10 (fixed Pica condensed).
inline constexpr int16_t kUstawieniaECLub10 = -104;

struct TRvPozycjaUkladu {
    uint16_t Grupa;
    uint8_t Od, Do;  // lines of the group, from 1
    TRvRodzajPozycji Rodzaj;
    int16_t Ustawienia;  // the row group, or a font code when negative
    int16_t X, Y;        // the first line's place
    int16_t KrokY = 0;   // down per printed line
    int16_t Odstep = 0;  // Odstepy: the gap
    int16_t KrokX = 0;   // right per printed line
    uint8_t Co = 1;      // every Co-th line
};

// Makes the item of a special row (the line of the group `linia`).
using TRvPozycjaSpecjalna = std::function<IPtr<IRvSheetItemPrinter>(const TRvPozycjaUkladu& APozycja, uint16_t ALinia)>;

// Adds the items of the rows to the engine, moved by (ADx, ADy); a line the
// document's structure does not have gets no item (a layout serves every
// version of its structure).
void RvUlozPozycje(TRvDocPrintEngine& AEngine, std::span<const TRvPozycjaUkladu> AUklad, IPtr<IRvSheetPrinter> APrinter,
                   TRvDokDane* ADane, const TRvPozycjaSpecjalna& ASpecjalna = {}, int32_t ADx = 0, int32_t ADy = 0);

// Whether the document's structure has the field.
bool RvMaPole(TRvDokDane* ADane, int32_t AGrupa, int32_t ANr);
// The field's text without its trailing blanks (and the NULs the buffer
// pads with); empty without the field.
QString RvTekstPola(TRvDokDane* ADane, int32_t AGrupa, int32_t ANr);
// The text as currency (a comma or a point before the decimals); 0 when it
// is not a number.
Currency RvKwota(const QString& ATekst);

// ---------------------------------------------------------------- sums

template <class T>
struct IRvDocPrintSums : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocPrintSums)
    virtual void Clear() = 0;
    virtual void Update(TRvDokDane* ADane, int32_t AIndex) = 0;
    virtual Currency Value(T AKind) = 0;
    virtual QString ValueText(T AKind, int32_t ALength) = 0;
    virtual QString PagePrefix(TRvDokDane* ADane, int32_t APageIndex) = 0;
};

// The pattern of a sum: ",0" without decimals, else ",0." with as many
// zeros as it has decimals, at least two.
QString RvWzorSumy(Currency AWartosc);
// The sum through its pattern (the user's thousands separator).
QString RvTekstSumy(Currency AWartosc);

template <class T>
class TRvDocPrintSumsBase : public TInterfacedObject, public virtual IRvDocPrintSums<T> {
    HB_CLASS(TRvDocPrintSumsBase, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocPrintSumsBase(IPtr<IRvSheetPrintPageInfo> APagesInfo, int32_t ADefaultTextWidth)
        : FPagesInfo(std::move(APagesInfo)), FDefaultTextWidth(ADefaultTextWidth)
    {
    }
    void Clear() override { FSums.clear(); }
    Currency Value(T AKind) override
    {
        const auto it = FSums.find(AKind);
        return it == FSums.end() ? Currency() : it->second;
    }
    QString ValueText(T AKind, int32_t ALength) override
    {
        return RvTekstSumy(Value(AKind)).rightJustified(ALength == 0 ? FDefaultTextWidth : ALength, u' ');
    }
    QString PagePrefix(TRvDokDane* ADane, int32_t APageIndex) override
    {
        if (APageIndex + 1 == FPagesInfo->LastPrintedPage(ADane))
            return QStringLiteral("     Razem");
        if (APageIndex == 0)
            return QStringLiteral("  Strona 1");
        return QStringLiteral("Strony 1-%1").arg(APageIndex + 1);
    }

protected:
    void Add(T AKind, Currency AValue) { FSums[AKind] = Value(AKind) + AValue; }
    std::map<T, Currency> FSums;
    IPtr<IRvSheetPrintPageInfo> FPagesInfo;
    int32_t FDefaultTextWidth;
};
