#pragma once
// The document processes' tests: the editor model's repository environment
// plus the processes' classes, and a small workbook whose layout each test
// gives, with its navigator, current field and the process data the
// automatic edit runs with.

#include "editor/model/LayoutBuilder.h"
#include "editor/model/RvModelTestEnv.h"
#include "editor/processes/RvProcessTypes.h"
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include <gtest/gtest.h>

class TRvProcessEnvironment : public TRvModelEnvironment {
public:
    void SetUp() override
    {
        TRvModelEnvironment::SetUp();
        RegisterRvProcessTypesInOrder();
    }
};

// The field being edited, as the form window reports it.
class TTestCurrentField : public IDocumentCurrentField {
public:
    int GetCurrentDocIndex() const override { return DocIndex; }
    int GetCurrentFieldId() const override { return FieldId; }
    int GetCurrentFieldIndex() const override { return FieldNr; }
    int GetCurrentFieldPos() const override { return 0; }
    QString GetDocumentId() const override { return QStringLiteral("TEST"); }
    int DocIndex = 0;
    int FieldId = 0;
    int FieldNr = 1;
};

// A workbook of ACount documents of one layout; Data answers the
// documents-list data and the process options (as the automatic edit's
// data object does).
class TTestWorkbook {
public:
    TTestWorkbook(const std::vector<TFieldSpec>& ALayout, int ACount = 1)
    {
        auto list = std::make_unique<TDocumentsList>();
        list->SetStructInfo(BuildLayout(ALayout).release());
        list->SetStructInfoOwn(true);
        List = list.get();
        Workbook.SetDokumentyId(QStringLiteral("TEST"));
        Workbook.SetDokumentyDane(std::move(list));
        for (int i = 0; i < ACount; ++i)
            List->AddNew();
        Navigator.SetSkoroszyt(&Workbook);
        auto* lpd = new TDocumentProcessData;
        lpd->SetNavigator(&Navigator);
        lpd->SetDocCurrField(&Current);
        ListData = IPtr<IDocumentsListProcessData>(lpd);
        auto* opt = new TDocumentProcessOptions;
        Options = IPtr<IDocumentProcessOptions>(opt);
        auto* d = new TDocumentAutoEditProcessData;
        d->SetProcessData(ListData);
        d->SetProcessOptions(Options);
        Data = IPtr<IInterface>(static_cast<IInterface*>(static_cast<IDocumentAutoEditProcessData*>(d)));
    }
    ~TTestWorkbook() { Navigator.SetSkoroszyt(nullptr); }
    TRvDokDane& Doc(int AIndex = 0) { return *List->GetItems(AIndex); }
    int Index(int AGroup, int ANr) const { return List->GetStructInfo()->IndexOfElem(AGroup, ANr); }
    // An empty text empties the field.
    void Set(int AGroup, int ANr, const QString& AText, int ADoc = 0)
    {
        Doc(ADoc).SetStr(Index(AGroup, ANr), AText, AText.isEmpty() ? kSetStrClear : 0);
    }
    QString Get(int AGroup, int ANr, int ADoc = 0) { return Doc(ADoc).GetStr(Index(AGroup, ANr)); }
    // Without blanks around it.
    QString Text(int AGroup, int ANr, int ADoc = 0) { return RvTrimRight(Get(AGroup, ANr, ADoc)).trimmed(); }

    TRvDokSkoroszyt Workbook;
    TDocumentsList* List = nullptr;
    TRvDokSkoroszytNawigator Navigator;
    TTestCurrentField Current;
    IPtr<IDocumentsListProcessData> ListData;
    IPtr<IDocumentProcessOptions> Options;
    IPtr<IInterface> Data;
};

// ACount fields of one group, each ALen long.
inline std::vector<TFieldSpec> Group(int AGroup, int ACount, int ALen)
{
    return std::vector<TFieldSpec>(size_t(ACount), TFieldSpec{AGroup, ALen, 1, QString()});
}

inline std::vector<TFieldSpec> Groups(std::initializer_list<std::vector<TFieldSpec>> AParts)
{
    std::vector<TFieldSpec> r;
    for (const auto& p : AParts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}
