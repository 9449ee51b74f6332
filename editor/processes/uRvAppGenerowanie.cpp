/*
 * Opens or creates the window a generation works on, and at the end shows or frees it. The first
 * process records the window and its document in the options data, and puts the navigator and
 * current field in the documents-list data of the same container. The second reads the window back
 * from the options, so both must run over the same options data, creation first. Each takes its
 * interfaces in SetCustomData, and Execute calls that itself when it hasn't happened yet.
 */
#include "editor/processes/uRvAppGenerowanie.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvAppOknaIntf.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/Views.h"

namespace {

[[noreturn]] void RaiseClassData(const QString& AClass, const QString& AInterface)
{
    throw Exception(Format(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"),
                           {Variant(AClass), Variant(AInterface)}));
}

// The interface is reached by a run-time cast from the window, so a window of another kind, or a
// null one, gives null. Callers must test the result.
IRvAppOknoSkoroszytu* OknoSkoroszytu(tv::TWindow* AWindow)
{
    return dynamic_cast<IRvAppOknoSkoroszytu*>(AWindow);
}

}  // namespace

// ---------------------------------------------------------------- creation

void TRvDokProcesUtworzDokument::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    // Locals hold the interfaces until both checks have passed, so a raise leaves the fields and
    // the inherited custom data as they were.
    IPtr<IDocumentGenerateOptionsData> options;
    IPtr<IHbInterfaceContainer> container;
    if (!CustomDataSupports<IDocumentGenerateOptionsData>(ACustomData, &options))
        RaiseClassData(ClassName(), QStringLiteral("IDocumentGenerateOptionsData"));
    if (!Supports<IHbInterfaceContainer>(ACustomData.get(), &container))
        RaiseClassData(ClassName(), QStringLiteral("IHbInterfaceContainer"));
    TRvProces::SetCustomData(ACustomData);
    FOptions = options;
    FContainer = container;
}

void TRvDokProcesUtworzDokument::Execute()
{
    // The two fields are set together, so testing one is enough. SetCustomData either fills them
    // or raises.
    if (!FOptions)
        SetCustomData(GetCustomData());
    tv::TWindow* window = nullptr;
    const QString file = FOptions->GetFileName();
    // A file name takes precedence over the document kind. An already open window of that file is
    // reused before anything is loaded; without the open-documents service the file is loaded
    // straight away.
    if (!file.isEmpty()) {
        if (IPtr<IRvAppOpenDocuments> open = ServiceLocator::TryGetService<IRvAppOpenDocuments>())
            window = open->FindDocument(file);
        if (!window)
            window = ServiceLocator::GetService<IDocumentFileLoadProcess>()->Load(file);
    } else {
        IPtr<IRvAppFormularzeFabryka> factory = ServiceLocator::GetService<IRvAppFormularzeFabryka>();
        // When the factory reports failure the options are left untouched, so a window and
        // document they held before stay there.
        if (!factory->CreateDocKind(FOptions->GetId(), QString(), RvFormaDokumenty, window))
            return;
    }
    FOptions->SetDocumentWindow(window);
    IRvAppOknoSkoroszytu* okno = window ? OknoSkoroszytu(window) : nullptr;
    // Null is stored for a window that is no workbook or has no navigator, so a document from an
    // earlier run never stays beside the new window.
    FOptions->SetDocument(okno && okno->GetNavigator() ? okno->GetNavigator()->GetDokument() : nullptr);
    if (!okno)
        return;
    IPtr<IDocumentsListProcessData> data;
    // Data already in the container is updated in place. Otherwise a new object is added, so that
    // later processes over this container find it.
    if (!CustomDataSupports<IDocumentsListProcessData>(FContainer, &data)) {
        data = ServiceLocator::GetService<IDocumentsListProcessData>();
        FContainer->Add(IPtr<IInterface>(static_cast<IInterface*>(data.get())));
    }
    data->SetNavigator(okno->GetNavigator());
    data->SetDocCurrField(okno->GetCurrFieldInfo());
}

// ---------------------------------------------------------------- finish

void TRvDokProcesDokumentPoGenerowaniu::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    IPtr<IDocumentGenerateOptionsData> options;
    if (!CustomDataSupports<IDocumentGenerateOptionsData>(ACustomData, &options))
        RaiseClassData(ClassName(), QStringLiteral("IDocumentGenerateOptionsData"));
    TRvProces::SetCustomData(ACustomData);
    FOptions = options;
}

void TRvDokProcesDokumentPoGenerowaniu::Execute()
{
    if (!FOptions)
        SetCustomData(GetCustomData());
    tv::TWindow* window = FOptions->GetDocumentWindow();
    if (!window)
        return;
    if (!FOptions->GetShowAfterGenerate()) {
        // the run's documents-list data may point into the window
        IPtr<IDocumentsListProcessData> data;
        if (CustomDataSupports<IDocumentsListProcessData>(GetCustomData(), &data)) {
            IRvAppOknoSkoroszytu* okno = OknoSkoroszytu(window);
            // Only data that refers to this window's navigator is cleared; data pointing at
            // another document is kept. This has to happen while the window still exists.
            if (okno && data->GetNavigator() == okno->GetNavigator()) {
                data->SetNavigator(nullptr);
                data->SetDocCurrField(nullptr);
            }
        }
        // The options are emptied before the window is freed, so nothing reading them later gets a
        // dangling pointer.
        FOptions->SetDocumentWindow(nullptr);
        FOptions->SetDocument(nullptr);
        window->Free();
        return;
    }
    if (IRvAppOknoSkoroszytu* okno = OknoSkoroszytu(window)) {
        okno->FormReload();
        okno->AutoProcessExecute(true);
    }
    // A window that was found open may already belong to the desktop; it is then only selected,
    // not inserted again. Without a desktop the window is reloaded but not shown.
    if (tv::DeskTop) {
        if (window->Owner != tv::DeskTop)
            tv::DeskTop->Insert(window);
        window->Select();
    }
}

// ---------------------------------------------------------------- registration

void RegisterRvAppGenerowanieTypes()
{
    ClassRegistrar<TRvDokProcesUtworzDokument>();
    ClassRegistrar<TRvDokProcesDokumentPoGenerowaniu>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesUtworzDokument::StaticClass(),
                          QStringLiteral("Utworzenie generowanego dokumentu"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesDokumentPoGenerowaniu::StaticClass(),
                          QStringLiteral("Finalizacja generowania"));
    RegisterKindClass(RV_KIND_DOKUMENTY_PROCESY, TRvDokProcesUtworzDokument::StaticClass(), QString());
}

void UnregisterRvAppGenerowanieTypes()
{
    // Entries go in the reverse order of their registration. The ClassRegistrar registrations are
    // not undone here.
    UnregisterKindClass(RV_KIND_DOKUMENTY_PROCESY, TRvDokProcesUtworzDokument::StaticClass(), false);
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesDokumentPoGenerowaniu::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesUtworzDokument::StaticClass());
}
