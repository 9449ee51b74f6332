#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uRvDocNLCDCPrint.h"
#include "editor/printing/forms/uRvAppWagonyDlugosci.h"
#include "editor/printing/forms/uRvWagonySerie.h"
#include "editor/printing/forms/SHIMPORT.h"
#include "editor/printing/forms/uRvWeightDataFactory.h"

#include "editor/app/uRvDocumentFileLoad.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/forms/uWygladPl.h"
#include "editor/printing/forms/uWygladZal.h"
#include "editor/printing/forms/uWygladSMGS.h"
#include "editor/printing/forms/uWygladSAD.h"
#include "editor/printing/forms/uListN2.h"
#include "editor/printing/forms/uListN21.h"
#include "editor/printing/forms/uList114.h"
#include "editor/printing/forms/uListN23.h"
#include "editor/printing/forms/uListN24.h"
#include "editor/printing/forms/uListN74.h"
#include "editor/printing/forms/uListN75.h"
#include "editor/printing/forms/uListN8.h"
#include "editor/printing/forms/uWygladCTL.h"
#include "editor/printing/forms/uWygladR27.h"
#include "editor/printing/forms/uListN3.h"
#include "editor/printing/forms/uListN41.h"
#include "editor/printing/forms/uListN66.h"
#include "editor/printing/forms/uRvDocCIM2000Factories.h"
#include "editor/printing/forms/uRvDocCIM2006Factories.h"
#include "editor/printing/forms/uRvDocCIM2006PrintBroKal.h"
#include "editor/printing/forms/uRvDocCIM2006PrintCDCargo.h"
#include "editor/printing/forms/uWygladCIM.h"
#include "editor/printing/forms/uListN9.h"
#include "editor/printing/forms/uListN13.h"
#include "editor/printing/forms/uListN14.h"
#include "editor/printing/forms/uWygladDysp.h"
#include "editor/printing/forms/uWygladZal2002.h"
#include "editor/printing/forms/uWygladZalKon.h"
#include "editor/printing/forms/uWygladSMGS2015.h"
#include "editor/printing/forms/uListN4.h"
#include "editor/printing/forms/uListN16.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "platform/di/Container.h"

using namespace tv;

void TLeglNZamknij(TListDbfN& okno)
{
    if (!okno.ReList() && okno.Documents() && okno.Documents()->Changed() && !okno.GetFileName().isEmpty())
        okno.Save(okno.GetFileName());
}

void TLeglN::DrukujWzorNaCzystym(TRodzajDruku sposob, int32_t nazwa, const QString& margines)
{
    QString wzor;
    if (!WzorCzystego(nazwa, wzor))
        return;
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertPicaCondensed();
    LF(WartoscOdstepu(1));
    q->InsertMarginLeft(uint8_t(lewy));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        DrukujCzysty(wzor, d);
        if (DrukujMargines()) {
            QString t = margines;
            if (WydrukiTestoweProgramu())
                LiniaInformacyjna(t);
            DrukujLancuch(t);
        }
        q->InsertCRLF();
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

void TLeglN::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

// ---------------------------------------------------------------- creators

std::unique_ptr<TRvDokSkoroszyt> TRvAppFormKreator::CreateWorkbook(const QString& dokumentId, int)
{
    IPtr<IRvDocumentStructFactory> factory = ServiceLocator::GetService<IRvDocumentStructFactory>();
    auto workbook = std::make_unique<TRvDokSkoroszyt>();
    workbook->SetDokumentyDane(factory->CreateStruct(dokumentId));
    workbook->SetDokumentyId(dokumentId);
    return workbook;
}

void TRvAppFormKreator::InjectPrintInfo(TPrnLN*)
{
    // no automatic process of this system takes the sections print info
}

void TRvAppFormKreator::PrepareStorage(TPrnLN* form)
{
    form->ZaznaczPrzekroczenia(false);
}

void TRvAppFormKreator::PrepareControls(TPrnLN*, TRvDokSkoroszyt*) {}

TWindow* TRvAppFormKreator::CreateDoc(const QString& dokumentId, int formKind)
{
    std::unique_ptr<TRvDokSkoroszyt> workbook = CreateWorkbook(dokumentId, formKind);
    TRvDokSkoroszyt* wb = workbook.get();
    TPrnLN* form = CreateForm(formKind, std::move(workbook));
    InjectPrintInfo(form);
    PrepareControls(form, wb);
    PrepareStorage(form);
    return form;
}

TWindow* TRvAppFormKreatorDokument::CreateDoc(const QString& dokumentId, int formKind)
{
    TRvDokumentyInfo* katalog = nullptr;
    try {
        katalog = RvDokumentyInfo();
    } catch (const Exception&) {
        katalog = nullptr;
    }
    const TRvDokumentInfoItem* item = katalog ? katalog->Dokumenty().ItemByDokumentId(dokumentId) : nullptr;
    if (!item || item->PlikMaski.isEmpty()) {
        IPtr<IRvAppFormularzKreator> domyslny(new TRvAppDomyslnyKreator);
        return domyslny->CreateDoc(dokumentId, formKind);
    }
    return TRvAppFormKreator::CreateDoc(dokumentId, formKind);
}

TPrnLN* TRvAppFormKreatorDokument::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TLeglN(formKind != RvFormaNotatnik, std::move(workbook), s);
}

TPrnLN* TRvAppFormKreatorListPolski::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN1(formKind != RvFormaNotatnik, std::move(workbook), s);
}

TRvAppFormRegister::TRvAppFormRegister(IPtr<IRvAppFormularzKreator> kreator, const QString& dokumentId)
    : FKreator(std::move(kreator))
{
    if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->RegisterCreator(dokumentId, FKreator);
}

TRvAppFormRegister::~TRvAppFormRegister()
{
    if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->UnregisterCreatorAll(FKreator);
}

std::vector<IPtr<TRvAppFormRegister>> RegisterRvLegacyForms()
{
    std::vector<IPtr<TRvAppFormRegister>> r;
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorDokument), QString()));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListPolski), QStringLiteral("LP")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListPolskiZalacznik), QStringLiteral("LP_ZAL")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorZalacznik2002), QStringLiteral("LP_ZAL2002")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorZalacznikUTI), QStringLiteral("LP_ZalUTI")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorR7), QStringLiteral("R7")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorR27), QStringLiteral("R27")));
    // the CS-27 list is laid out, edited and printed as the R-27 list
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorR27), QStringLiteral("CS27")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorR28), QStringLiteral("R28")));
    // the CIM family: the CIM 2006 unit first (the template list), its
    // carriers' templates after it, then CIM 2000
    for (IPtr<TRvAppFormRegister>& f : RegisterRvDocCIM2006Factories())
        r.push_back(f);
    RegisterRvDocCIM2006PrintCDCargo();
    RegisterRvDocCIM2006PrintBroKal();
    for (IPtr<TRvAppFormRegister>& f : RegisterRvDocCIM2000Factories())
        r.push_back(f);
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorR16), QStringLiteral("R16")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorNLCDC), QStringLiteral("NLCDC")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorDyspozycja), QStringLiteral("Dyspozycja")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorDyspozycjaZestaw), QStringLiteral("DyspozycjaZestaw")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorSMGS2015), QStringLiteral("SMGS2015")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListSMGS2015Zalacznik), QStringLiteral("SMGS2015_Zal")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorSMGS2015ZalUTI), QStringLiteral("SMGS2015_ZalUTI")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListSMGS), QStringLiteral("SMGS")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListSMGSZalacznik), QStringLiteral("SMGS_ZAL")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCMR), QStringLiteral("CMR")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCTL), QStringLiteral("CTL")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCTLZalacznik), QStringLiteral("CTL_ZAL")));
    // raw prints of LP documents are named LP0001.prn, LP0002.prn, ...
    const QString prefiksy = QStringLiteral("RV_DOCUMENT_USB_FILENAME_PREFIX");
    if (GlobalContainer().HasServiceId(prefiksy))
        GlobalContainer().Resolve<IRvAppDocIdToValue>(prefiksy)->Add(QStringLiteral("LP"), QStringLiteral("LP"));
    RegisterRvWygladPl();
    RegisterRvWygladZal();
    RegisterRvWygladR27();
    RegisterRvWygladCIM();
    RegisterRvWygladDysp();
    RegisterRvWygladZal2002();
    RegisterRvWygladZalKon();
    RegisterRvWygladSMGS2015();
    RegisterRvWygladSMGS();
    RegisterRvWygladSAD();
    RegisterRvWygladCTL();
    RegisterRvWeightDataReaders();
    RegisterRvWeightImport();
    RegisterRvAppWagonyDlugosci();
    RegisterRvWagonySerie();
    return r;
}
