#pragma once
// The scroll box of the editor frames: it scrolls a control that gets the
// focus into view, except a layout control, which manages its own content.

#include <QMetaObject>
#include <QScrollArea>

class TcxScrollBox : public QScrollArea {
public:
    explicit TcxScrollBox(QWidget* parent = nullptr);
    ~TcxScrollBox() override;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void FocusChanged(QWidget* now);
    QMetaObject::Connection FFocusConnection;
};
