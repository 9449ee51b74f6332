/*
 * Runs the process tree of a document kind's automatic edit and gives callers a wrapper to steer
 * it. RvDocEditAutoProcessFind looks a process up by path and wraps it; the wrapper writes the
 * force flag and the current field into the process's custom data, and the node hands that data to
 * its elements when it runs. Since the elements see only that data, both values have to be set
 * before Execute.
 */
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/HbProcessFactory.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"

TRvDokEdycjaAuto::TRvDokEdycjaAuto() : FElementy(new TRvDokProcesyGrupaColl(this)) {}

TRvDokEdycjaAuto::~TRvDokEdycjaAuto()
{
    delete FElementy;
}

void TRvDokEdycjaAuto::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokEdycjaAuto*>(ADest)) {
        // The target keeps its own element collection and takes over the contents only. Custom
        // data is not copied, so two nodes do not share the state of a run through this.
        d->FDokumentId = FDokumentId;
        d->FElementy->Assign(FElementy);
        return;
    }
    THbPersistentProcess::AssignTo(ADest);
}

void TRvDokEdycjaAuto::CreateCustomData()
{
    IPtr<IDocumentAutoEditProcessData> data = ServiceLocator::GetService<IDocumentAutoEditProcessData>();
    data->SetProcessData(ServiceLocator::GetService<IDocumentsListProcessData>());
    data->SetProcessOptions(ServiceLocator::GetService<IDocumentProcessOptions>());
    // The stored reference keeps the combined object alive after the local one ends; the two parts
    // were set into it beforehand.
    FCustomData = IPtr<IInterface>(static_cast<IInterface*>(data.get()));
}

void TRvDokEdycjaAuto::Execute()
{
    // Set at each run, so values given to the collection earlier do not bring progress or status
    // display back.
    FElementy->SetShowProgress(false);
    FElementy->SetShowStatus(false);
    FElementy->Execute(GetCustomData());
}

void TRvDocEditAutoProcessDecorator::Execute(bool AForce)
{
    // The flag must be in the data before the process starts. Data without process options is no
    // error: the process runs and the flag is dropped. The plain Execute leaves the flag as it was
    // last set.
    IPtr<IDocumentProcessOptions> options;
    if (Supports<IDocumentProcessOptions>(FProcess->GetCustomData(), &options))
        options->SetForce(AForce);
    FProcess->Execute();
}

// The result is borrowed: the local reference to the data ends on return, so the pointer must not
// outlive the process's data.
const IDocumentCurrentField* TRvDocEditAutoProcessDecorator::GetDocCurrField()
{
    IPtr<IDocumentsListProcessData> data;
    return Supports<IDocumentsListProcessData>(FProcess->GetCustomData(), &data) ? data->GetDocCurrField() : nullptr;
}

void TRvDocEditAutoProcessDecorator::SetDocCurrField(const IDocumentCurrentField* AValue)
{
    IPtr<IDocumentsListProcessData> data;
    if (Supports<IDocumentsListProcessData>(FProcess->GetCustomData(), &data))
        data->SetDocCurrField(AValue);
}

IPtr<IDocumentAutoEditProcess> RvDocEditAutoProcessFind(const QString& APath)
{
    IPtr<IHbProcess> process;
    if (!HbFindProcess(APath, process, true))
        return nullptr;
    // The wrapper takes its own reference, which keeps the process alive after the local one is
    // gone.
    return IPtr<IDocumentAutoEditProcess>(new TRvDocEditAutoProcessDecorator(process));
}

void RegisterRvDocEdycjaAutoTypes()
{
    ClassRegistrar<TRvDokEdycjaAuto>()
        .Property<QString>("DokumentId", &TRvDokEdycjaAuto::DokumentId, &TRvDokEdycjaAuto::SetDokumentId)
        .StoredIf([](const TRvDokEdycjaAuto* p) { return !p->DokumentId().isEmpty(); })
        .Property<TRvDokProcesyGrupaColl*>("Elementy", &TRvDokEdycjaAuto::Elementy, &TRvDokEdycjaAuto::SetElementy);
    RegisterKindClass(RV_KIND_DOKUMENTY_PROCESY, TRvDokEdycjaAuto::StaticClass(), QString());
}

void UnregisterRvDocEdycjaAutoTypes()
{
    UnregisterKindClass(RV_KIND_DOKUMENTY_PROCESY, TRvDokEdycjaAuto::StaticClass(), true);
}
