/*
 * Finds wagon lengths by wagon number in a table of types and shows that table as text rows for a
 * list box. Typy is the shared filter behind the count, the copied list and the table view, while
 * FindLength searches the table directly. The table has to be loaded before a lookup; the
 * registered factory does so for each object it makes.
 */
#include "editor/printing/forms/uRvAppWagonyDlugosci.h"

#include "editor/processes/uRvAppBase.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

int32_t TRvWagonyDlugosciListBoxData::GetCount()
{
    return FDlugosci->Lista().Count();
}

QString TRvWagonyDlugosciListBoxData::GetText(int32_t AIndex, int32_t AMaxLen)
{
    const TDlugosc* d = FDlugosci->Lista().Items(AIndex);
    const QString ramka(QChar(0x2502));
    // With numbers up to 999 and lengths of at most 6 characters a row takes 3 + 1 + 40 + 1 + 6 =
    // 51 characters. A type longer than 40 is not cut and pushes the length to the right.
    QString t = Format(QStringLiteral("%3.d%s%s%s%s"),
                       {Variant(AIndex + 1), Variant(ramka), Variant(d->Typ.leftJustified(40, u' ')), Variant(ramka),
                        Variant(FormatFloat(QStringLiteral(",0"), d->Dlugosc).rightJustified(6, u' '))});
    // A limit of zero or less leaves the row whole.
    if (AMaxLen > 0 && t.size() > AMaxLen)
        t.truncate(AMaxLen);
    return t;
}

int TRvWagonyDlugosci::GetLength(int AIndex)
{
    return FDlugosci.Lista().Items(AIndex)->Dlugosc;
}

int TRvWagonyDlugosci::FindLength(const QString& ANumber, bool AOneNumPeriod)
{
    // The first match in table order wins, and 0 means that no entry matched.
    const TDlugosci& l = FDlugosci.Lista();
    for (int i = 0; i < l.Count(); ++i) {
        const TDlugosc* d = l.Items(i);
        if (d->Pasuje(ANumber) && (!AOneNumPeriod || d->JedenNumer()))
            return d->Dlugosc;
    }
    return 0;
}

std::vector<TDlugosc*> TRvWagonyDlugosci::Typy(const QString& ANumer) const
{
    std::vector<TDlugosc*> r;
    const TDlugosci& l = FDlugosci.Lista();
    for (int i = 0; i < l.Count(); ++i) {
        TDlugosc* d = l.Items(i);
        if (!d->Pasuje(ANumer))
            continue;
        bool jest = false;
        // Matches of lengths 1400, 1400 and 1520 leave two entries, the first 1400 and the 1520.
        for (const TDlugosc* e : r)
            jest = jest || e->Dlugosc == d->Dlugosc;
        if (!jest)
            r.push_back(d);
    }
    return r;
}

int TRvWagonyDlugosci::TypesCount(const QString& ANumber, bool& AOneNumPeriod)
{
    AOneNumPeriod = false;
    const std::vector<TDlugosc*> typy = Typy(ANumber);
    for (const TDlugosc* d : typy)
        AOneNumPeriod = AOneNumPeriod || d->JedenNumer();
    return int(typy.size());
}

QList<TRvWagonTypDlugosc> TRvWagonyDlugosci::TypesClone(const QString& ANumer)
{
    QList<TRvWagonTypDlugosc> r;
    for (const TDlugosc* d : Typy(ANumer))
        r.append({d->Typ, d->Dlugosc});
    return r;
}

IPtr<TRvWagonyDlugosci> TRvWagonyDlugosci::TypesCloneTable(const QString& ANumer)
{
    // Passing false keeps the view from freeing entries that still belong to this table.
    IPtr<TRvWagonyDlugosci> r(new TRvWagonyDlugosci(false));
    for (TDlugosc* d : Typy(ANumer))
        r->FDlugosci.Lista().Add(d);
    return r;
}

tv::IListBoxData* TRvWagonyDlugosci::ListBoxData()
{
    if (!FListBoxData)
        FListBoxData = IPtr<tv::IListBoxData>(new TRvWagonyDlugosciListBoxData(&FDlugosci));
    return FListBoxData.get();
}

void RegisterRvAppWagonyDlugosci()
{
    GlobalContainer().RegisterFactory<IRvAppWagonyDlugosci>([] {
        IPtr<TRvWagonyDlugosci> t(new TRvWagonyDlugosci);
        // The pointer already holds the object, so a file error raised here releases it.
        t->LoadFromFile(Plik(157));
        return IPtr<IRvAppWagonyDlugosci>(t);
    });
}
