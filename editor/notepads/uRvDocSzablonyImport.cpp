/*
 * Fills a notepad list in two passes: a format loader picked by the list's document id reads the
 * documents, then an index file gives the entries their names. A list must be set before Load,
 * which throws on the null that SetDocumentData lets through.
 */
#include "editor/notepads/uRvDocSzablonyImport.h"

#include "editor/model/uNotatnikIndeks.h"
#include "editor/notepads/uRvDocSzablony.h"

void TRvDokumentSzablonyImport::SetDocumentData(TAbstractDocumentsList* AValue)
{
    if (AValue && !dynamic_cast<TDocumentsListTemplates*>(AValue))
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListTemplates"));
    TDocumentFileOperation::SetDocumentData(AValue);
}

void TRvDokumentSzablonyImport::Load()
{
    auto* list = dynamic_cast<TDocumentsListTemplates*>(DocumentData());
    if (!list)
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListTemplates"));
    IPtr<IRvDocumentFormatLoader> loader = FFormatLoaderFactory->Produce(list->DocumentId());
    IPtr<TDocumentFromFileReader> reader(new TDocumentFromFileReader(loader, FileName()));
    reader->SetDocumentData(list);
    reader->SetProgress(GetProgress());
    reader->Load();
    TNotatnikIndeks indeks;
    indeks.Init(FIndexFileName);
    indeks.Wczytaj(-1, true);
    // The shorter side bounds the loop: with 5 names and 3 documents, entries 0 to 2 are named.
    const int n = qMin(indeks.Liczba(), list->GetCount());
    // names by position first, the order the data file gave
    for (int i = 0; i < n; ++i)
        list->Objects(i)->SetName(indeks.NazwaPozycji(i));
    // Sorting waits for the loop's end, as a reorder midway would put later names on the wrong
    // entries.
    if (list->Sorted())
        list->Sort();
}
