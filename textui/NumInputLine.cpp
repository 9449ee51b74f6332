/*
 * An input line for a whole number between Min and Max, decimal or hexadecimal with a "$". The
 * value lives only as text in Data: SetData clamps and formats it, GetData converts it back.
 * HandleEvent filters single keys, while the range is checked when Tab leaves the field and in
 * Valid.
 */
#include "textui/NumInputLine.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace tv {

TNumInputLine::TNumInputLine(const TRect& bounds, int32_t maxLen, int32_t min, int32_t max, uint16_t flags)
    : TInputLine(bounds, maxLen), NumFlags(flags), Min(min), Max(max)
{
    // Text shown with "$" must also be typeable.
    if (NumFlags & nfHexShown)
        NumFlags |= nfHexAllowed;
}

TNumInputLine::TNumInputLine(TStream& s) : TInputLine(s)
{
    // Flags, Min, Max: the same order and sizes as Store writes.
    uint16_t flags = 0;
    s.ReadBuffer(&flags, 2);
    NumFlags = flags;
    Min = StreamReadLong(s);
    Max = StreamReadLong(s);
}

void TNumInputLine::Store(TStream& s) const
{
    TInputLine::Store(s);
    const uint16_t flags = NumFlags;
    s.WriteBuffer(&flags, 2);
    StreamWriteLong(s, Min);
    StreamWriteLong(s, Max);
}

void TNumInputLine::GetData(void* rec)
{
    int32_t v = 0;
    TvStrToInt(Data, v);
    std::memcpy(rec, &v, 4);
}

void TNumInputLine::SetData(const void* rec)
{
    int32_t v = 0;
    std::memcpy(&v, rec, 4);
    // std::clamp needs its low bound not above the high one; if Min exceeds Max, the result is
    // Min.
    v = std::clamp(v, Min, std::max(Min, Max));
    QString text;
    // The sign goes before the "$", so -255 becomes "-$FF". Widening to 64 bits lets the lowest
    // int32_t be negated without overflow.
    if (NumFlags & nfHexShown)
        text = (v < 0 ? QStringLiteral("-$") : QStringLiteral("$"))
             + QString::number(qAbs(qint64(v)), 16).toUpper();
    else
        text = QString::number(v);
    Data = text.left(std::max(MaxLen, 0));
    const int32_t len = int32_t(Data.size());
    CurPos = std::min(CurPos, len);
    SelStart = std::min(SelStart, len);
    SelEnd = std::min(SelEnd, len);
    FirstPos = std::min(FirstPos, len);
    DrawView();
}

int32_t TNumInputLine::GetValue()
{
    int32_t v = 0;
    GetData(&v);
    return v;
}

void TNumInputLine::SetValue(int32_t value)
{
    SetData(&value);
}

bool TNumInputLine::IsValidValue()
{
    if (Data.isEmpty() && (NumFlags & nfEmptyValid))
        return true;
    int32_t v = 0;
    return TvStrToInt(Data, v) && v >= Min && v <= Max;
}

void TNumInputLine::ReportRangeError()
{
    RangeError()->ShowRangeError(Min, Max);
}

void TNumInputLine::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown) {
        if ((event.KeyCode == kbTab || event.KeyCode == kbShiftTab) && !IsValidValue()) {
            ReportRangeError();
            SelectAll(true);
            ClearEvent(event);
            return;
        }
        if (event.CharCode != 0) {
            const char16_t c = UpCaseChar(event.CharCode);
            event.CharCode = c;
            bool pass = false;
            // Codes 1 to 27 are control keys such as Backspace, Enter and Esc. A minus needs a
            // negative Min and the cursor at the start; A to F need a "$" already in the text.
            if ((c >= 1 && c <= 27) || (c >= u'0' && c <= u'9'))
                pass = true;
            else if (c == u'$')
                pass = NumFlags & nfHexAllowed;
            else if (c == u'-')
                pass = Min < 0 && CurPos == 0;
            else if (c >= u'A' && c <= u'F')
                pass = Data.contains(u'$');
            if (!pass) {
                ClearEvent(event);
                return;
            }
        }
    }
    TInputLine::HandleEvent(event);
}

bool TNumInputLine::Valid(uint32_t command)
{
    if (!TInputLine::Valid(command))
        return false;
    // cmValid and cmCancel skip the range check, so a dialog can be cancelled with a bad number in
    // the field.
    if (command == cmValid || command == cmCancel || IsValidValue())
        return true;
    ReportRangeError();
    Select();
    SelectAll(true);
    return false;
}

void RegisterNumInputLineTypes()
{
    RegisterDialogsTypes();
    static std::once_flag once;
    // Repeated calls register the type only once.
    std::call_once(once, [] { RegisterType(StreamRecOf<TNumInputLine>(711)); });
}

}  // namespace tv
