#pragma once
// The editor's wagon-lengths service over the table of the masks folder
// (mask file 157), with the text-mode list of its entries.
//
// Ownership: TRvWagonyDlugosci owns its table and its list-box data; the
// list-box data only points at the table of its owner.

#include "editor/printing/forms/Dlugosci.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "framework/HbBoundObject.h"
#include "textui/DialogsExt.h"

class TRvWagonyDlugosciListBoxData : public TInterfacedObject, public virtual tv::IListBoxData {
    HB_CLASS(TRvWagonyDlugosciListBoxData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvWagonyDlugosciListBoxData(TWagonyDlugosci* ADlugosci) : FDlugosci(ADlugosci) {}
    int32_t GetCount() override;
    // "%3.d%s%s%s%s": number, U+2502, type padded to 40, U+2502, length
    // with thousands separators padded to 6 on the left.
    QString GetText(int32_t AIndex, int32_t AMaxLen) override;

private:
    TWagonyDlugosci* FDlugosci;
};

class TRvWagonyDlugosci : public TInterfacedObject, public virtual IRvAppWagonyDlugosci {
    HB_CLASS(TRvWagonyDlugosci, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // AOwns false: a view listing entries of a table that outlives it.
    explicit TRvWagonyDlugosci(bool AOwns = true) : FDlugosci(AOwns) {}
    // Loads the file; raises the file error of a missing or unreadable one.
    void LoadFromFile(const QString& AFileName) { FDlugosci.LoadFromFile(AFileName); }

    int GetLength(int AIndex);
    int FindLength(const QString& ANumber, bool AOneNumPeriod) override;
    int TypesCount(const QString& ANumber, bool& AOneNumPeriod) override;
    QList<TRvWagonTypDlugosc> TypesClone(const QString& ANumer) override;
    // The first matching entry of every distinct length, in file order, as a
    // table that lists them without owning them (valid while this lives).
    IPtr<TRvWagonyDlugosci> TypesCloneTable(const QString& ANumer);
    TWagonyDlugosci& Dlugosci() { return FDlugosci; }
    tv::IListBoxData* ListBoxData();

private:
    std::vector<TDlugosc*> Typy(const QString& ANumer) const;

    TWagonyDlugosci FDlugosci;
    IPtr<tv::IListBoxData> FListBoxData;
};

// IRvAppWagonyDlugosci as a new table loaded from mask file 157 on every
// request.
void RegisterRvAppWagonyDlugosci();
