#pragma once
// Small layouts for tests: fields with storage get their buffer positions as
// the structure file would hold them; sub-fields lie in a given field.
#include "editor/model/uRvBufElem.h"
#include <memory>

struct TFieldSpec {
    int Numer;
    int Len;
    int Rodzaj = 1;
    QString Pole;
    int Ind = 0;  // sub-field: owner index
    int Off = 0;  // sub-field: offset in the owner
    int Size = 0;
};

inline std::unique_ptr<TBufElemList> BuildLayout(const std::vector<TFieldSpec>& ASpecs)
{
    std::vector<TBuforElemInfo> infos;
    int pos = 0;
    for (const TFieldSpec& s : ASpecs) {
        TBuforElemInfo e;
        e.Numer = int16_t(s.Numer);
        e.Len = s.Len;
        e.Rodzaj = uint8_t(s.Rodzaj);
        e.Pole = s.Pole;
        e.Ind = int16_t(s.Ind);
        e.Size = uint16_t(s.Size ? s.Size : s.Len);
        e.PicaLen = e.ElitaLen = uint16_t(s.Len);
        if (s.Rodzaj == 0) {
            e.BufPos = uint16_t(infos[size_t(s.Ind - 1)].BufPos + s.Off);
        } else {
            pos += 2;
            e.BufPos = uint16_t(pos);
            pos += s.Len;
        }
        infos.push_back(e);
    }
    auto list = std::make_unique<TBufElemList>();
    for (const auto& e : infos) {
        TBuforElem rec;
        e.GetData(rec);
        list->Add(rec);
    }
    list->FindVirtualBinds();
    return list;
}
