/*
 * Creates the window of the CIM 2000 wagon list together with its printing chain, and registers
 * its creator. The printer factory wraps the standard printer in one that first collects filled
 * lines beyond the form's capacity, warns about them and then prints regardless. CreateForm ties
 * the parts together in a fixed order, because the print structures are needed to build the form
 * while the sheet printer and the warning need the finished form.
 */
#include "editor/printing/forms/uRvDocCIM2000Factories.h"
#include "editor/printing/forms/uRvDocKatalog.h"

#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/printing/forms/uRvDocCIM2000AnnexPrintCDCargo.h"
#include "editor/printing/forms/uRvDocCIM2000PrintClasses.h"
#include "editor/printing/forms/uRvDocCIMPrintOptions.h"
#include "textui/MsgBox.h"

namespace {

// Tells the lines no page holds, then prints.
class TDrukarkaCIM2000 : public TInterfacedObject, public virtual IRvDocumentPrinter {
    HB_CLASS(TDrukarkaCIM2000, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TDrukarkaCIM2000(IPtr<IRvDocumentPrinter> ADrukarka, int32_t AOd, int32_t ADo,
                     std::function<void(const QString&)> AOstrzezenie)
        : FDrukarka(std::move(ADrukarka)), FOd(AOd), FDo(ADo), FOstrzezenie(std::move(AOstrzezenie))
    {
    }
    bool PageFirst() override { return FDrukarka->PageFirst(); }
    // The warning does not stop the job: the inner printer runs whether or not lines were found.
    void Print(TRodzajDruku ASposob, IWorkbookNavigator* ANawigator) override
    {
        QStringList linie;
        auto sprawdz = [&](TRvDokDane* d, int numer) {
            for (int32_t l : RvCIM2000LiniePozaStronami(d))
                linie << (numer > 0 ? QStringLiteral("%1/%2").arg(numer).arg(l) : QString::number(l));
        };
        // Any mode but rdWszystkie checks just the current document, without regard to the sheet
        // range.
        if (ASposob != rdWszystkie) {
            sprawdz(ANawigator->GetDokument(), 0);
        } else if (TAbstractDocumentsList* lista =
                       ANawigator->GetSkoroszyt() ? ANawigator->GetSkoroszyt()->DokumentyDane() : nullptr) {
            // The range counts documents from 1 and includes both ends, so 2 to 3 checks indexes 1
            // and 2. Without a workbook or a document list nothing is checked.
            for (int i = 0; i < lista->GetCount(); ++i)
                if (i + 1 >= FOd && i + 1 <= FDo)
                    sprawdz(lista->GetItems(i), i + 1);
        }
        // Without a callback the lines are left out of print with no message.
        if (!linie.isEmpty() && FOstrzezenie)
            FOstrzezenie(QStringLiteral("Formularz mieści 90 wagonów: nie zostaną wydrukowane wiersze ") +
                         linie.join(QStringLiteral(", ")) + u'.');
        FDrukarka->Print(ASposob, ANawigator);
    }

private:
    IPtr<IRvDocumentPrinter> FDrukarka;
    int32_t FOd, FDo;
    std::function<void(const QString&)> FOstrzezenie;
};

}  // namespace

IPtr<IRvDocumentPrinter> TRvDocumentPrinterCIM2000Factory::CreatePrinter(IPtr<IRvPrintQueue> APrintQueue,
                                                                        IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory)
{
    IPtr<IRvDocumentPrinter> p = TRvDocumentPrinterDskFactory::CreatePrinter(APrintQueue, APrintSheetEngineFactory);
    // The sheet range and the callback are taken at this moment; a callback set on the factory
    // later does not reach a printer already made.
    return IPtr<IRvDocumentPrinter>(new TDrukarkaCIM2000(p, ArkuszOd(), ArkuszDo(), Ostrzezenie));
}

TPrnLN* TRvAppFormKreatorListCIM2000Annex::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The same id goes to the print parameters, the sheet options and the printer factory, and the
    // creator is registered under it below.
    const QString id = QStringLiteral("WCIM_2000");
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(id, ResolveParametryDruku()));
    IPtr<IRvSheetPrintOptions> opcje(new TRvDocCIM2000AnnexPrintOptions(id, params));
    IPtr<IRvSectionsPrintInfo> info(new TRvSectionsPrintInfo(TRvCIM2000AnnexCDCargoSectionsFontInfoFactory::CreateInfo(),
                                                             TRvCIM2000AnnexCDCargoSectionsLengthInfoFactory::CreateInfo(),
                                                             opcje));
    // One page info serves both the printer factory and the sheet factory, so they judge by the
    // same rule which pages are printed.
    IPtr<IRvSheetPrintPageInfo> strony(new TRvCIM2000SheetPrintPageInfo);
    IPtr<TRvDocumentPrinterCIM2000Factory> drukarka(new TRvDocumentPrinterCIM2000Factory(
        id, -140, 12, 136, 142, IPtr<IRvDocumentPrinterFactoryOptions>(new TRvDocCIM2000AnnexPrinterFactoryOptions(params)),
        strony));
    drukarka->SetParametryDruku(params);
    IPtr<IRvDocumentPrintStructures> s(
        new TRvDocumentPrintStructures(IPtr<IRvDocumentPrinterFactory>(drukarka.get()), info, nullptr, opcje));
    auto* form = new TListN61(formKind != RvFormaNotatnik, std::move(workbook), s);
    // The lambda keeps a bare pointer to the form, so the callback may be called only while the
    // form exists.
    drukarka->Ostrzezenie = [form](const QString& t) { form->Powiadomienie(t, tv::mfWarning | tv::mfOKButton); };
    // This can be set only now: the sheet printer needs the form, and the form was built from s.
    s->SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory>(new TRvSheetPrintCIM2000AnnexCDCargoFactory(
        IPtr<IRvSheetPrinter>(new TRvSheetPrinter(form)),
        IPtr<IRvDocPrintOptionsInfo>(new TRvDocCIM2000AnnexOptionsInfo(form)), strony)));
    return form;
}

std::vector<IPtr<TRvAppFormRegister>> RegisterRvDocCIM2000Factories()
{
    // A repeated call returns an empty list and registers nothing.
    if (!RvKatalogPierwszyRaz("CIM2000"))
        return {};
    std::vector<IPtr<TRvAppFormRegister>> r;
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCIM2000Annex),
                                          QStringLiteral("WCIM_2000")));
    RvKatalogNotatniki(TRvDocRodzina::CIM2000);
    RvKatalogPrefiksy(TRvDocRodzina::CIM2000);
    return r;
}
