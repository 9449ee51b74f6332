/*
 * Two small adapters let code that knows only the framework's interfaces read a line edit or show
 * progress text in it. Callers get them from the two factory functions as counted references, and
 * the edit stays owned by its own parent.
 */
#include "framework/ui/HbStdCtrls.h"
#include <QLineEdit>
#include <QPointer>

namespace {
class TEditGetText : public TInterfacedObject, public virtual IHbGetText, public virtual IHbStringValue {
public:
    explicit TEditGetText(QLineEdit* e) : FEdit(e) {}
    // Forwarding these three calls gives the interfaces and the base class a single reference
    // count and one implementation.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetText() override { return FEdit ? FEdit->text() : QString(); }
    // Both interfaces read the same text, so GetValue returns what GetText does.
    QString GetValue() override { return GetText(); }
    void SetValue(const QString& v) override
    {
        if (FEdit)
            FEdit->setText(v);
    }

private:
    QPointer<QLineEdit> FEdit;
};

class TEditProgress : public TInterfacedObject, public virtual IHbProgress {
public:
    explicit TEditProgress(QLineEdit* e) : FEdit(e) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Error() override {}
    // Numeric progress is not kept: the getters return 0 and the setters do nothing.
    uint32_t GetPosition() override { return 0; }
    uint32_t GetStep() override { return 0; }
    uint32_t GetTotal() override { return 0; }
    void SetInfo(const QString& text) override
    {
        if (!FEdit)
            return;
        FEdit->setText(text);
        FEdit->repaint(); // painted at once, also inside long work
    }
    // The title is dropped and the same object is returned, so the caller can go on using the
    // result as its progress receiver.
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t) override {}
    void SetStep(uint32_t) override {}
    void SetTotal(uint32_t) override {}
    void NextStep() override {}
    void Start() override {}
    void Stop() override {}

private:
    QPointer<QLineEdit> FEdit;
};
} // namespace

IPtr<IHbGetText> CreateEditTextGetter(QLineEdit* edit) { return IPtr<IHbGetText>(new TEditGetText(edit)); }
IPtr<IHbProgress> CreateEditProgressAdapter(QLineEdit* edit) { return IPtr<IHbProgress>(new TEditProgress(edit)); }
