#pragma once
// The extended controls and what they share: the 16-bit text field of the
// dialog data record (a signed 32-bit character count, then UTF-16
// characters, in a field of fixed size whose unused bytes are zero) and the
// list-data interfaces that list boxes and combo boxes show.
//
// Ownership: list data objects are reference counted; a control holds its
// list data by an IPtr and never frees it otherwise.

#include "platform/rtl/StringList.h"
#include "platform/rtti/Interfaces.h"
#include "textui/Objects.h"

#include <QString>

namespace tv {

// --- list data ---

// The items of a list box: a count and a text per item.
struct IListBoxData : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxData)
    virtual int32_t GetCount() = 0;
    // The item's text, cut to maxLen characters when maxLen is above 0.
    virtual QString GetText(int32_t index, int32_t maxLen) = 0;
};

// The checked state of the items.
struct IListBoxDataChecked : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataChecked)
    virtual bool GetChecked(int32_t index) = 0;
    virtual void SetChecked(int32_t index, bool value) = 0;
};

// The checked items as a list of names (the source owns the list).
struct IListBoxDataCheckedStrings : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataCheckedStrings)
    virtual ::TStrings* GetSelectedItems() = 0;
};

// Takes the object that answers the checked state for this source.
struct IListBoxDataCheckedControl : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataCheckedControl)
    virtual void SetCheckedControl(const IPtr<IListBoxDataChecked>& control) = 0;
};

// The title lines shown above the list.
struct IListBoxDataTitle : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataTitle)
    // A negative maxLen means no limit.
    virtual QString GetTitleLine(int32_t line, int32_t maxLen) = 0;
    virtual void AddTitleLines(::TStrings* lines, int32_t maxLen) = 0;
};

// --- the 16-bit text field ---

// Writes the text into a field of `size` bytes (0: no limit), with the
// 4-byte count first when `withCount`. When it does not fit, only as many
// whole characters as fit are written and the count says how many. An empty
// text zero-fills the whole field; the unused rest of a field is zeroed.
// Returns the number of bytes written (count and characters).
int32_t StringToBuf(const QString& text, void* buffer, int32_t size, bool withCount = true);
// Reads a count and its characters. With a field size above 0 the count is
// held to what the field can hold; a negative count reads as empty.
QString StrFromBuf(const void* buffer, int32_t size = 0);
// A text of `count` characters.
QString StrFromBuf_2(const char16_t* chars, int32_t count);

}  // namespace tv
