/*
 * Turns rows of a structure dictionary into the columns of in-memory tables.
 * PrepareDataSetContainer walks a container and calls CreateFieldsDef for each memory table in it,
 * with the document kind and the table's name as the keys that pick the rows. CreateFieldsDef
 * clones the dictionary on its first call and keeps the clone, so later calls scan the same one
 * from its first row and move its cursor. It defines fields alone; opening the table is left to
 * PrepareDataSetContainer.
 */
#include "printprog/shell/uDataSetCreator.h"

#include "documents/contract/udmSlowniki.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guard.h"

TDataSetCreator::TDataSetCreator(TdmSlowniki* ASlowniki) : FSlowniki(ASlowniki) {}

TDataSetCreator::~TDataSetCreator() = default;

void TDataSetCreator::CreateFieldsDef(TMemTable* ADataSet, const QString& AId, const QString& AZbiorDanych)
{
    Guard::CheckNotNull(ADataSet != nullptr, QStringLiteral("ADataSet"));
    if (!FTemplate)
        FTemplate = (FSlowniki ? *FSlowniki : dmSlowniki()).GetClone(QStringLiteral("DokumentyStruktura"));
    // Looked up once before the scan: each field reads the row FTemplate currently stands on, so
    // the pointers stay good while the loop moves.
    TField* dokument = FTemplate->FieldByName(QStringLiteral("Dokument"));
    TField* zbior = FTemplate->FieldByName(QStringLiteral("Zbior"));
    TField* nazwa = FTemplate->FieldByName(QStringLiteral("Nazwa"));
    TField* typ = FTemplate->FieldByName(QStringLiteral("Typ"));
    TField* rozmiar = FTemplate->FieldByName(QStringLiteral("Rozmiar"));
    TField* ilosc = FTemplate->FieldByName(QStringLiteral("Ilosc"));
    TField* numerujOd = FTemplate->FieldByName(QStringLiteral("NumerujOd"));

    if (ADataSet->Active())
        ADataSet->Close();
    TFieldDefs& defs = ADataSet->FieldDefs();
    defs.Clear();
    // kind and data-set name compared in code: they are never pasted into a
    // filter expression
    for (FTemplate->First(); !FTemplate->Eof(); FTemplate->Next()) {
        if (dokument->AsString().compare(AId, Qt::CaseInsensitive) != 0)
            continue;
        if (!AZbiorDanych.isEmpty() && zbior->AsString().compare(AZbiorDanych, Qt::CaseInsensitive) != 0)
            continue;
        const QString typeName = typ->AsString();
        const TFieldType type = FieldTypeFromName(typeName);
        if (type == ftUnknown)
            throw Exception(QStringLiteral("Nieprawidłowa nazwa typu pola: %1.").arg(typeName));
        const int size = rozmiar->AsInteger();
        const int count = ilosc->AsInteger();
        if (count < 1) {
            defs.Add(nazwa->AsString(), type, size, false);
            continue;
        }
        // the pattern is data: the formatter takes it as a format with one
        // number, and refuses one that asks for anything else
        const int first = numerujOd->AsInteger();
        // With Nazwa "Kol%d", NumerujOd 3 and Ilosc 2 this adds Kol3 and Kol4; all of them share
        // one type and size.
        for (int i = 0; i < count; ++i)
            defs.Add(Format(nazwa->AsString(), {Variant(first + i)}), type, size, false);
    }
}

void TDataSetCreator::PrepareDataSetContainer(const IPtr<IHbDataSetContainer>& AContainer, const QString& AKind)
{
    Guard::CheckNotNull(bool(AContainer), QStringLiteral("AContainer"));
    for (int i = 0; i < AContainer->GetCount(); ++i) {
        auto* table = dynamic_cast<TMemTable*>(AContainer->GetItems(i));
        if (!table)
            continue;
        CreateFieldsDef(table, AKind, AContainer->GetNames(i));
        if (table->FieldDefs().Count() > 0)
            table->CreateDataSet();
    }
}
