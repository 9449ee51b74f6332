/*
 * Runs the weighing import of a form window and holds two helpers for printing. The import
 * command, once the registry reports a reader for the scale kind, leads to the dialog, and the
 * chosen rows go to the virtual writer between two undo saves. The default writer hands the
 * weighing list to the import process of the document id and then reloads the window. The template
 * number from the dialog has to be kept before the writer runs, since a writer may insert that
 * template into each document.
 */
#include "editor/printing/forms/uImpLN.h"

#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uRvDocDaneImportWag.h"
#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "editor/model/uRvTekstUtils.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"

using namespace tv;

void TImpLN::HandleEvent(TEvent& event)
{
    TPrnLN::HandleEvent(event);
    if (event.What == evCommand && event.Command == cmImportWazen) {
        IPtr<IRvAppWeightDataReadersRegistry> czytniki = ServiceLocator::TryGetService<IRvAppWeightDataReadersRegistry>();
        const TParametryProgramu* p = Parametry();
        if (czytniki && p && czytniki->Supports(int(GetWeightImportKind(*p, false)))) {
            ClearEvent(event);
            ImportWazen();
        }
    }
}

void TImpLN::ImportWazen()
{
    IPtr<IRvWazeniaDialog> dialog = ServiceLocator::TryGetService<IRvWazeniaDialog>();
    if (!dialog)
        throw HbException(QStringLiteral("Dla formularza nie znaleziono obsługi importu danych z ważenia."));
    TWynikWazenia wynik;
    if (!dialog->Wybierz(DocumentId(), wynik))
        return;
    FSzablonImportu = wynik.SzablonImportu;
    StoreDocument();
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    if (p)
        p->ClearNoteSuspend();
    // The destructor restores the option on each way out, so a writer that throws cannot leave it
    // suspended.
    struct TPrzywroc {
        TParametryProgramu* P;
        ~TPrzywroc()
        {
            if (P)
                P->ClearNoteRestore();
        }
    } przywroc{p};
    if (UndoEnabled())
        UndoSaveAll();
    // Undo stays suspended while the writer works, between the saves before and after it. If the
    // writer throws, undo is resumed but the second save is skipped.
    UndoSuspend();
    try {
        ImportWierszy(wynik);
    } catch (...) {
        UndoResume();
        throw;
    }
    UndoResume();
    if (UndoEnabled())
        UndoSaveAll();
}

void TImpLN::ImportWierszy(const TWynikWazenia& wynik)
{
    StoreDocument();
    IPtr<IDocumentImportWeightDataFactory> f = ServiceLocator::TryGetService<IDocumentImportWeightDataFactory>();
    IPtr<IDocumentImportWeightData> proces;
    if (!f || !wynik.Lista || !f->Produce(DocumentId(), Nawigator(), DocElements(), proces))
        throw HbException(QStringLiteral("Dla formularza nie znaleziono obsługi importu danych z ważenia."));
    TImportWeightParams params;
    for (int i = 0; i < 8; ++i)
        params.FieldsRange[size_t(i)] = wynik.Pola[size_t(i)];
    params.TemplateId = wynik.SzablonImportu;
    try {
        proces->Execute(*wynik.Lista, params);
    } catch (...) {
        // The process may have written part of the rows before it threw, so the window is reloaded
        // here as well.
        LoadDocument();
        DrawView();
        throw;
    }
    LoadDocument();
    DrawView();
}

void TImpLN::WstawSzablonImportu()
{
    if (FSzablonImportu > 0)
        InsertTemplate(FSzablonImportu, true);
}

void TImpLN::DrukujNaArkuszu12(TRodzajDruku sposob, const std::function<void(TRvDokDane&)>& kopia)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    DlugoscStrony(12, ltCale);
    q->InsertMarginLeft(uint8_t(lewy));
    q->InsertMarginRight(uint8_t((lewy + 135) % 256));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        kopia(d);
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    PrintManager()->ProcessData();
}

QString TImpLN::TekstPola(TRvDokDane& d, int grupa, int nr) const
{
    QString t;
    if (FindElem(grupa, nr))
        PobierzTekst(d, grupa, nr, t);
    // Blanks replace the NULs before the trim, so trailing NULs go too: "AB" with two NULs after
    // it gives "AB".
    t.replace(QChar(0), u' ');
    return RvTrimRight(t);
}
