/*
 * Builds the windows of the legacy forms and registers the creators that make them. A creator
 * makes the workbook for a document id, passes it to its virtual CreateForm and then prepares the
 * finished window, freeing it when a step throws. The generic creator first asks the document
 * catalogue and turns to the default creator when there is no form picture. The field helpers walk
 * the window's tree of views to find input lines by group and number. The form registry must be in
 * the service locator before the registrations are made, and a registration works only while its
 * object is kept.
 */
#include "editor/printing/forms/uLeglN.h"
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
#include "editor/processes/fields/uRvTableInputLine.h"
#include "documents/workbook/HbDbf.h"
#include "platform/rtl/Format.h"
#include "platform/di/Container.h"

#include <algorithm>

using namespace tv;

// Any one of these stops the save: ReList() true, no document list, no change, or an empty file
// name. The list is tested for null before it is asked for changes.
void TLeglNZamknij(TListDbfN& okno)
{
    if (!okno.ReList() && okno.Documents() && okno.Documents()->Changed() && !okno.GetFileName().isEmpty())
        okno.Save(okno.GetFileName());
}

void TLeglN::DrukujWzorNaCzystym(TRodzajDruku sposob, int32_t nazwa, const QString& margines)
{
    QString wzor;
    // Without a template the method leaves before the document is stored or anything is queued, so
    // there is nothing to undo.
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
            // Each document starts from its own copy, so what LiniaInformacyjna does to the text
            // in a test print does not carry over to the next one.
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

// Changes are stored first, before the base class closes the window down.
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
    // Taken before the move, because the window owns the workbook from CreateForm on while
    // PrepareControls still needs to reach it.
    TRvDokSkoroszyt* wb = workbook.get();
    TPrnLN* form = CreateForm(formKind, std::move(workbook));
    // a window that cannot be fully made is not shown: it goes with its workbook
    try {
        InjectPrintInfo(form);
        PrepareControls(form, wb);
        PrepareStorage(form);
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

namespace {

// The window's input lines, wherever they sit in its views.
void ZbierzPola(TView* v, const std::function<void(TOknoInput*)>& akcja)
{
    // The kind test makes the static_cast valid. The group test below is not an else branch, so a
    // view that is both an input line and a group is reported and also searched.
    if (v->IsKindOf(vkOknoInput))
        akcja(static_cast<TOknoInput*>(v));
    if (auto* g = dynamic_cast<TGroup*>(v))
        g->ForEach([&](TView* p) { ZbierzPola(p, akcja); });
}

// Being noreturn, it lets the callers go on with a pointer that is known not to be null.
[[noreturn]] void BrakPola(int32_t grupa, int32_t numer)
{
    throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"),
                                {Variant(grupa), Variant(numer)}));
}

}  // namespace

TOknoInput* TRvAppFormKreator::FieldView(TPrnLN* form, int32_t grupa, int32_t numer)
{
    TOknoInput* pole = nullptr;
    ZbierzPola(form, [&](TOknoInput* p) {
        // The walk has no early stop, so the test on pole keeps the first match and passes over
        // later ones with the same group and number.
        if (!pole && p->GetGroupIndex() == grupa && p->GetNrWGr() == numer)
            pole = p;
    });
    if (!pole)
        BrakPola(grupa, numer);
    return pole;
}

void TRvAppFormKreator::PrepareWagonSwap(TPrnLN* form, int32_t grupa, int czesci)
{
    std::vector<TTableInputLine*> wagony;
    QHash<int32_t, TOknoInput*> pola;
    ZbierzPola(form, [&](TOknoInput* p) {
        if (p->IsKindOf(vkTruckNumInputLine))
            wagony.push_back(static_cast<TTableInputLine*>(p));
        // The first field with a given number stays in the hash, the same choice FieldView makes.
        if (p->GetGroupIndex() == grupa && !pola.contains(p->GetNrWGr()))
            pola.insert(p->GetNrWGr(), p);
    });
    auto pole = [&](int32_t numer) {
        TOknoInput* p = pola.value(numer);
        if (!p)
            BrakPola(grupa, numer);
        return p;
    };
    // in line order: a missing field is told for the first line that lacks it
    std::sort(wagony.begin(), wagony.end(),
              [](TTableInputLine* a, TTableInputLine* b) { return a->GetNrWGr() < b->GetNrWGr(); });
    // A missing partner throws out of this loop, and the lines handled before it keep the swap
    // they were given.
    for (TTableInputLine* w : wagony) {
        const int32_t n = w->GetNrWGr();
        IPtr<TRvWagonSwapData> zamiana(new TRvWagonSwapData);
        if (czesci == 1)
            zamiana->Add(IPtr<IRvEditDataSwapSubitem>(new TRvWagonSwapSubItem(pole(n), 1)));
        else
            for (int i = 1; i <= czesci; ++i)
                zamiana->Add(IPtr<IRvEditDataSwapSubitem>(new TRvWagonSwapSubItem(pole(4 * n + i - 4), 4)));
        // The line holds the swap data through its interface, so the data outlives the local
        // pointer.
        w->WagonSwap = IPtr<IRvEditorDataSwap>(zamiana.get());
    }
}

TWindow* TRvAppFormKreatorDokument::CreateDoc(const QString& dokumentId, int formKind)
{
    TRvDokumentyInfo* katalog = nullptr;
    // A catalogue that cannot be had is treated like one without the document: the exception ends
    // here and the default creator makes the window.
    try {
        katalog = RvDokumentyInfo();
    } catch (const Exception&) {
        katalog = nullptr;
    }
    const TRvDokumentInfoItem* item = katalog ? katalog->Dokumenty().ItemByDokumentId(dokumentId) : nullptr;
    if (!item || item->PlikMaski.isEmpty()) {
        // The id and the form kind pass on unchanged, and none of the preparation steps of
        // TRvAppFormKreator::CreateDoc run from here for this window.
        IPtr<IRvAppFormularzKreator> domyslny(new TRvAppDomyslnyKreator);
        return domyslny->CreateDoc(dokumentId, formKind);
    }
    return TRvAppFormKreator::CreateDoc(dokumentId, formKind);
}

TPrnLN* TRvAppFormKreatorDokument::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The id is read in a statement of its own, before the workbook is moved. Inside the
    // constructor call the order of the arguments is not fixed, and the pointer could already be
    // empty when it is read. The first constructor argument is true for each form kind except the
    // notepad.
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
    // Without the registry service the object is made all the same, but nothing is registered and
    // no error is raised. The body uses FKreator because the parameter has been moved from.
    if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->RegisterCreator(dokumentId, FKreator);
}

TRvAppFormRegister::~TRvAppFormRegister()
{
    // The service is looked up again rather than kept, so a registration that outlives the
    // registry ends without an error.
    if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->UnregisterCreatorAll(FKreator);
}

std::vector<IPtr<TRvAppFormRegister>> RegisterRvLegacyForms()
{
    // the legacy forms' own creators; the new forms' come with their
    // catalogue units
    std::vector<IPtr<TRvAppFormRegister>> r;
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorDokument), QString()));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListPolski), QStringLiteral("LP")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListPolskiZalacznik), QStringLiteral("LP_ZAL")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorR7), QStringLiteral("R7")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorR16), QStringLiteral("R16")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorDyspozycja), QStringLiteral("Dyspozycja")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorDyspozycjaZestaw), QStringLiteral("DyspozycjaZestaw")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListSMGS), QStringLiteral("SMGS")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListSMGSZalacznik), QStringLiteral("SMGS_ZAL")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCMR), QStringLiteral("CMR")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCTL), QStringLiteral("CTL")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCTLZalacznik), QStringLiteral("CTL_ZAL")));
    // Nothing from the calls below goes into r, so the returned vector governs only the creators
    // added above.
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
