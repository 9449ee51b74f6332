#pragma once
// Doubles for the editing processes and the workbook view-model: an edit
// view-model over one sample document (its consignee section and wagon
// list), a yes/no question factory that records what it was asked, and a
// clipboard helper.

#include "SampleDocument.h"
#include "documents/edit/uDocumentEditVM.Objects.h"
#include "framework/HbTrainUtils.h"
#include "framework/ui/HbDialogs.h"
#include "platform/clipboard/Clipbrd.h"
#include "platform/rtl/Format.h"

namespace editfx {

// A wagon number whose check digit is right (wrong when `valid` is false).
inline QString WagonNumber(const QString& first11, bool valid = true)
{
    const int check = ControlCipher(first11);
    return first11 + QString::number(valid ? check : (check + 1) % 10);
}

class TRecordingQuestion : public TInterfacedObject, public virtual IHbBooleanResultView {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRecordingQuestion(bool answer, int* asked) : FAnswer(answer), FAsked(asked) {}
    bool Execute() override
    {
        if (FAsked)
            ++*FAsked;
        return FAnswer;
    }

private:
    bool FAnswer;
    int* FAsked;
};

// Records the formatted questions; answers them all with Answer.
class TRecordingQuestions : public TInterfacedObject, public virtual IHbBooleanResultViewFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Answer = true;
    QStringList Asked;
    QList<TMsgDlgType> Kinds;
    IPtr<IHbBooleanResultView> ProduceFmt(const QString& message, const QList<Variant>& params,
                                          TMsgDlgType kind) override
    {
        Asked << Format(message, params, FormatSettings());
        Kinds << kind;
        return IPtr<IHbBooleanResultView>(new TRecordingQuestion(Answer, nullptr));
    }
};

inline void SetClipboardText(const QString& text)
{
    TClipboard& c = Clipboard();
    c.Open();
    c.Clear();
    c.SetAsText(text);
    c.Close();
}

inline void ClearClipboard()
{
    TClipboard& c = Clipboard();
    c.Open();
    c.Clear();
    c.Close();
}

class TSampleFactory : public TInterfacedObject, public virtual IDocumentEditDataFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TSampleFactory(std::function<TDocumentEditData*()> make) : FMake(std::move(make)) {}
    QString DocumentId() override { return QStringLiteral("ltSample"); }
    TDocumentEditData* Produce(bool) override { return FMake(); }

private:
    std::function<TDocumentEditData*()> FMake;
};

// The edit view-model of the sample document: the consignee structure and
// the wagon list with captions; the focus moves are recorded.
class TSampleEditVM : public TDocumentEditViewModel {
public:
    TSampleEditVM(TSampleDocument* doc, const IPtr<IHbRvDataSectionsFactory>& sections,
                  std::function<TDocumentEditData*()> make = nullptr)
        : TDocumentEditViewModel(IPtr<IDocumentEditDataFactory>(new TSampleFactory(
                                     make ? make : [] { return static_cast<TDocumentEditData*>(
                                                            THbBoundObject::Create<TSampleDocument>()); })),
                                 sections),
          FDoc(doc)
    {
        Consignee = CreateSectionViewModel(doc->Consignee.get());
        Consignee->SetValueNames({QStringLiteral("Name=Nazwa"), QStringLiteral("City=Miejscowość")});
        Wagons = IPtr<TDocumentDataSetEditVM>(
            new TDocumentDataSetEditVM(&doc->Wagons, CurrentSectionHolder(), sections, nullptr, QStringLiteral("Wagons")));
        AddDataSetEditVM(IPtr<IDocumentDataSetEditVM>(Wagons.get()));
        WagonsSection()->SetCurrentItemProc([this](int row, const QString& field) { Moves << qMakePair(row, field); });
    }
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override { return nullptr; }
    TDocumentEditData* EditDataObject() override { return FDoc; }
    IPtr<IDocumentSectionEditVM> WagonsSection() { return Wagons->Section(); }

    IPtr<IDocumentSectionEditVM> Consignee;
    IPtr<TDocumentDataSetEditVM> Wagons;
    QList<QPair<int, QString>> Moves;

private:
    TSampleDocument* FDoc;
};

} // namespace editfx
