#pragma once
// The layout control of the editor frames: a container that tells when its
// bounds and its layout change and how tall its laid-out content is.

#include <QWidget>
#include <functional>

class TdxLayoutControl : public QWidget {
public:
    using TNotify = std::function<void(TdxLayoutControl* sender)>;
    explicit TdxLayoutControl(QWidget* parent = nullptr);

    // Fired before the control handles a move or resize of its own.
    TNotify OnBoundsChanged;
    // Fired after the control has laid its content out again.
    TNotify OnLayoutChanged;

    // The height of the laid-out content at the current width.
    int GetContentHeight() const;

protected:
    bool event(QEvent* e) override;
};
