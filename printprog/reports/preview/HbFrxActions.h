#pragma once
// Actions bound to a preview control: first, previous, next and last page,
// and zoom by a step. They enable themselves from the control's state, even
// without an execute handler. The page actions set the page and count as
// handled (an OnExecute handler of theirs is not called); the zoom action
// zooms and then runs the usual execution, so its OnExecute runs after.
//
// Ownership: an action keeps the preview control it is bound to (watched:
// cleared when the control is destroyed); its Qt parent owns the action.

#include "framework/ui/HbActnList.h"
#include "printprog/reports/preview/HbFrxPreview.h"
#include <QPointer>

class THbCustomFrxPreviewAction : public THbAction {
    Q_OBJECT
public:
    explicit THbCustomFrxPreviewAction(QObject* parent = nullptr);
    THbfrxPreview* Preview() const { return FPreview; }
    void SetPreview(THbfrxPreview* AValue) { FPreview = AValue; }
    // Enabled by the control's state, then the inherited update.
    bool Update() override;

protected:
    // The control is set and has pages.
    bool HasPages() const { return FPreview && FPreview->PageCount() > 0; }
    virtual bool EnabledByState() const { return HasPages(); }

private:
    QPointer<THbfrxPreview> FPreview;
};

class THbFrxPreviewFirstPageAction : public THbCustomFrxPreviewAction {
    Q_OBJECT
public:
    explicit THbFrxPreviewFirstPageAction(QObject* parent = nullptr);

protected:
    bool DoExecute() override;
    bool EnabledByState() const override;
};

class THbFrxPreviewPriorPageAction : public THbCustomFrxPreviewAction {
    Q_OBJECT
public:
    explicit THbFrxPreviewPriorPageAction(QObject* parent = nullptr);

protected:
    bool DoExecute() override;
    bool EnabledByState() const override;
};

class THbFrxPreviewNextPageAction : public THbCustomFrxPreviewAction {
    Q_OBJECT
public:
    explicit THbFrxPreviewNextPageAction(QObject* parent = nullptr);

protected:
    bool DoExecute() override;
    bool EnabledByState() const override;
};

class THbFrxPreviewLastPageAction : public THbCustomFrxPreviewAction {
    Q_OBJECT
public:
    explicit THbFrxPreviewLastPageAction(QObject* parent = nullptr);

protected:
    bool DoExecute() override;
    bool EnabledByState() const override;
};

class THbFrxPreviewZoomAction : public THbCustomFrxPreviewAction {
    Q_OBJECT
public:
    explicit THbFrxPreviewZoomAction(QObject* parent = nullptr);
    // The step in percent (25 when made): 0 or less zooms out.
    int ZoomScale() const { return FZoomScale; }
    void SetZoomScale(int AValue);

protected:
    bool DoExecute() override;

private:
    int FZoomScale = 25;
};
