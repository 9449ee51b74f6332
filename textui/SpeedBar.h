#pragma once
// The speed bar (a one-line bar of command buttons), the clock view (hours
// and minutes) and the progress dialog of long work.
// The progress dialog's counter texts are the program's messages "Bieżący: %s"
// and "Ogółem: %s" (RvResStr), translated with the resource file's language.
//
// Ownership: the speed bar owns its buttons and separators (subviews); the
// item list given to it is freed by its constructor.

#include "platform/rtl/DateTime.h"
#include "textui/Controls.h"
#include "textui/Dialogs.h"
#include "textui/Views.h"

#include <functional>

namespace tv {

struct TSpeedItem {
    QString Text;
    uint16_t Command = 0;
    TSpeedItem* Next = nullptr;
};

// A new item in front of `next`: lists are built inner-first.
TSpeedItem* NewButton(const QString& text, uint16_t command, TSpeedItem* next);

class TSpeedButton : public TView {
public:
    TSpeedButton(const TRect& bounds, const QString& text, uint16_t command);
    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    QString Text;
    uint16_t Command = 0;
};

class TSpeedBar : public TGroup {
public:
    // One line at `row` over the application's width; frees `items`.
    TSpeedBar(int row, TSpeedItem* items);
    const TPalette* GetPalette() const override;
};

class TClockView : public TView {
public:
    explicit TClockView(const TRect& bounds);
    void Draw() override;
    // Takes the time cut to whole minutes; redraws when it changed.
    void Update();

    TDateTime Time;
    // The current time; tests may replace it.
    static inline std::function<TDateTime()> Now = [] { return ::Now(); };
};

// The bar of the progress dialog: a scroll bar drawn as a bar.
class TProgressBar : public TScrollBar {
public:
    explicit TProgressBar(const TRect& bounds) : TScrollBar(bounds) {}
    void Draw() override;
};

// A centred dialog of 40 by 10 that can be neither moved nor closed through
// its frame: a message, the percentage, the current and total counts and a bar.
class TProces : public TDialog {
public:
    TProces(const QString& title, const QString& message);
    // The percentage of current in total (0 when total is 0, held to 0..100).
    void SetPosition(int32_t current, int32_t total);

    TProgressBar* Bar = nullptr;
    TStaticText* Percent = nullptr;
    TStaticText* Current = nullptr;
    TStaticText* Total = nullptr;
    TStaticText* Message = nullptr;
};

}  // namespace tv
