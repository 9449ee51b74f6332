#pragma once
// Coloured parts of a static text. The text carries a small markup: "<cD>"
// (D one decimal digit, the letter in either case) opens a range that the
// next "</c>" closes, on the same line or on a later one. PrepareText removes
// the markup once, when the text is set, and records which characters carry
// which colour digit; the static text asks for the colour of each cell.
//
// Texts from resource files and documents are data: a tag that is not well
// formed stays as text, and nothing outside the text is ever read.
//
// Ownership: TTvDrawColorInfo owns its list, the list owns its items.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

// Positions are 1-based characters of the text without markup; lines are
// 0-based (lines as split by carriage return, line feed or both).
struct TTvDrawColorRect {
    int32_t Left = 0;    // position of the first coloured character
    int32_t Top = 0;     // its line
    int32_t Right = 0;   // position of the last coloured character
    int32_t Bottom = 0;  // its line
};

class TTvDrawColorInfoItem {
public:
    TTvDrawColorInfoItem(int32_t color, const TTvDrawColorRect& rect) : FColor(color), FRect(rect) {}
    // x: position, y: line.
    bool Contains(int32_t x, int32_t y) const;

    int32_t FColor = 0;  // the colour digit 0 to 9
    TTvDrawColorRect FRect;
};

// The items in the order in which their opening tags were found.
class TTvDrawColorInfoList {
public:
    void Clear() { FItems.clear(); }
    void Add(int32_t color, const TTvDrawColorRect& rect)
    {
        FItems.push_back(std::make_unique<TTvDrawColorInfoItem>(color, rect));
    }
    int Count() const { return int(FItems.size()); }
    TTvDrawColorInfoItem* Items(int index) const { return FItems[size_t(index)].get(); }
    // The first item that contains the point (x: position, y: line), or nil.
    TTvDrawColorInfoItem* FindByPos(int32_t x, int32_t y) const;

private:
    std::vector<std::unique_ptr<TTvDrawColorInfoItem>> FItems;
};

class TTvDrawColorInfo {
public:
    // Clears the list, removes the markup from the text and records the
    // ranges. A range without a closing tag ends the work: that tag and
    // everything after it stay as they are, the ranges found before it
    // stay recorded with their tags removed.
    void PrepareText(QString& text);
    // The colour digit of the first range that holds the position.
    bool AttributeIndex(int32_t line, int32_t position, int32_t& index) const;

    TTvDrawColorInfoList FList;
};

}  // namespace tv
