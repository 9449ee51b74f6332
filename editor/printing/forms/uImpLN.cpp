#include "editor/printing/forms/uImpLN.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"

using namespace tv;

void TImpLN::HandleEvent(TEvent& event)
{
    TPrnLN::HandleEvent(event);
    if (event.What == evCommand && event.Command == cmImportWazen) {
        ImportWazen();
        ClearEvent(event);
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
    try {
        ImportWierszy(wynik);
    } catch (...) {
        if (p)
            p->ClearNoteRestore();
        throw;
    }
    if (p)
        p->ClearNoteRestore();
}

void TImpLN::ImportWierszy(const TWynikWazenia& wynik)
{
    const QString id = QStringLiteral("RV_IMPORT_WAZEN_%1").arg(DocumentId());
    IPtr<IRvImportWazen> import = ServiceLocator::TryGetService<IRvImportWazen>(id);
    if (!import)
        throw HbException(QStringLiteral("Dla formularza nie znaleziono obsługi importu danych z ważenia."));
    import->Importuj(*this, wynik);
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
    t.replace(QChar(0), u' ');
    return RvTrimRight(t);
}
