#pragma once
// The speed bar (a one-line bar of command buttons), the clock view (hours
// and minutes) and the progress dialog of long work.
//
// Ownership: the speed bar owns its buttons and separators (subviews); the
// item list given to it is freed by its constructor.

#include "platform/rtl/DateTime.h"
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

}  // namespace tv
