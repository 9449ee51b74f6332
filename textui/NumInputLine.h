#pragma once
// The numeric input line: an input line for a small number with its own
// range. Its data record field is a signed 32-bit integer.

#include "textui/Dialogs.h"

namespace tv {

inline constexpr uint16_t nfHexAllowed = 0x01;
inline constexpr uint16_t nfEmptyValid = 0x02;
inline constexpr uint16_t nfHexShown = 0x04;

class TNumInputLine : public TInputLine {
public:
    TNumInputLine(const TRect& bounds, int32_t maxLen, int32_t min, int32_t max, uint16_t flags = 0);
    // Load: the input line's form, then NumFlags, Min and Max (10 bytes).
    explicit TNumInputLine(TStream& s);
    void Store(TStream& s) const;

    int32_t DataSize() override { return 4; }
    void GetData(void* rec) override;
    void HandleEvent(TEvent& event) override;
    // The value held to Min .. Max (hexadecimal with nfHexShown, "$" first).
    void SetData(const void* rec) override;
    bool Valid(uint32_t command) override;

    // Empty with nfEmptyValid, else a number in Min .. Max.
    virtual bool IsValidValue();
    virtual void ReportRangeError();

    int32_t GetValue();
    void SetValue(int32_t value);

    uint16_t NumFlags = 0;
    int32_t Min = 0;
    int32_t Max = 0;
};

// Registers the numeric input line (711); once per process.
void RegisterNumInputLineTypes();

}  // namespace tv
