#pragma once
// Reduces a TrueType face to the glyphs a document uses while keeping every
// glyph's index, so text coded as glyph numbers stays valid. Glyphs that are
// not kept have no outline; components of kept composite glyphs are kept.

#include <QByteArray>
#include <cstdint>
#include <vector>

class TfrxFontFace;

// A standalone TrueType font (empty when the face has no glyf/loca tables).
QByteArray frxSubsetTrueType(const TfrxFontFace& face, const std::vector<uint16_t>& glyphs);
