#pragma once
// The editor's progress display as the document model reports to it.
// TNullProgress ignores every call (readers and writers run without one).

#include <QString>

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual int GetCurr() const = 0;
    virtual QString GetInfoText() const = 0;
    virtual int GetMax() const = 0;
    virtual int GetStep() const = 0;
    virtual QString GetTitle() const = 0;
    virtual void SetCurr(int AValue) = 0;
    virtual void SetInfoText(const QString& AValue) = 0;
    virtual void SetMax(int AValue) = 0;
    virtual void SetStep(int AValue) = 0;
    virtual void SetTitle(const QString& AValue) = 0;
    virtual void NextStep() = 0;
};

class TNullProgress : public IProgress {
public:
    int GetCurr() const override { return 0; }
    QString GetInfoText() const override { return QString(); }
    int GetMax() const override { return 0; }
    int GetStep() const override { return 0; }
    QString GetTitle() const override { return QString(); }
    void SetCurr(int) override {}
    void SetInfoText(const QString&) override {}
    void SetMax(int) override {}
    void SetStep(int) override {}
    void SetTitle(const QString&) override {}
    void NextStep() override {}
};
