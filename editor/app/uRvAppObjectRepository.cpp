/*
 * Wraps a repository so that its work is seen in the status line. The operations defined here
 * share one path: the method packs the call to FRepository in a lambda, and ZTekstem runs it
 * between setting and clearing the text. Arguments, results and exceptions pass through unchanged.
 * FRepository is dereferenced without a test, so the facade must be built with a real one.
 */
#include "editor/app/uRvAppObjectRepository.h"

#include "framework/HbAppOptions.h"
#include "platform/di/Container.h"

// decltype(f()) lets one template serve operations that return a pointer, a bool or nothing, as
// returning f() is valid for void too.
template <class F>
auto TRvAppObjectRepository::ZTekstem(F&& f) -> decltype(f())
{
    // Looked up again on each call while still null, so a display registered later is picked up;
    // once found it is kept.
    if (!FStatus)
        FStatus = ServiceLocator::TryGetService<ITvStatusInfoDisplay>();
    // The destructor clears the text both on return and when f throws. It sets an empty text, not
    // what was shown before.
    struct TClear {
        ITvStatusInfoDisplay* Status;
        ~TClear()
        {
            if (Status)
                Status->SetInfo(QString());
        }
    } clear{FStatus.get()};
    // Comes after the guard is made, so the text is cleared even if SetInfo itself throws.
    if (FStatus)
        FStatus->SetInfo(StatusText);
    // The result is computed before the guard's destructor runs, so the text stays up for the
    // whole operation.
    return f();
}

bool TRvAppObjectRepository::FindInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    // intf is captured by reference, so what the decorated repository writes into it reaches the
    // caller.
    return ZTekstem([&] { return FRepository->FindInterface(id, iid, intf); });
}

bool TRvAppObjectRepository::FindInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    return ZTekstem([&] { return FRepository->FindInterfaceClone(id, iid, intf); });
}

TObject* TRvAppObjectRepository::FindObject(const QString& id)
{
    return ZTekstem([&] { return FRepository->FindObject(id); });
}

TObject* TRvAppObjectRepository::FindObjectClone(const QString& id)
{
    return ZTekstem([&] { return FRepository->FindObjectClone(id); });
}

TMemoryStream* TRvAppObjectRepository::FindStreamClone(const QString& id)
{
    return ZTekstem([&] { return FRepository->FindStreamClone(id); });
}

TPersistent* TRvAppObjectRepository::GetContainer(const QString& id, int maxLevelIndex)
{
    return ZTekstem([&] { return FRepository->GetContainer(id, maxLevelIndex); });
}

void TRvAppObjectRepository::GetInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    ZTekstem([&] { FRepository->GetInterface(id, iid, intf); });
}

void TRvAppObjectRepository::GetInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    ZTekstem([&] { FRepository->GetInterfaceClone(id, iid, intf); });
}

TObject* TRvAppObjectRepository::GetObject(const QString& id)
{
    return ZTekstem([&] { return FRepository->GetObject(id); });
}

TObject* TRvAppObjectRepository::GetOptions(const QString& id)
{
    return ZTekstem([&] { return FRepository->GetOptions(id); });
}

TObject* TRvAppObjectRepository::GetObject(const QString& id, TClass cls)
{
    return ZTekstem([&] { return FRepository->GetObject(id, cls); });
}

TObject* TRvAppObjectRepository::GetOptions(const QString& id, TClass cls)
{
    return ZTekstem([&] { return FRepository->GetOptions(id, cls); });
}

TObject* TRvAppObjectRepository::GetObjectClone(const QString& id)
{
    return ZTekstem([&] { return FRepository->GetObjectClone(id); });
}

TObject* TRvAppObjectRepository::GetOptionsClone(const QString& id)
{
    return ZTekstem([&] { return FRepository->GetOptionsClone(id); });
}

TObject* TRvAppObjectRepository::GetObjectClone(const QString& id, TClass cls)
{
    return ZTekstem([&] { return FRepository->GetObjectClone(id, cls); });
}

TStream* TRvAppObjectRepository::GetStream(const QString& id)
{
    return ZTekstem([&] { return FRepository->GetStream(id); });
}

TMemoryStream* TRvAppObjectRepository::GetStreamClone(const QString& id)
{
    return ZTekstem([&] { return FRepository->GetStreamClone(id); });
}

void TRvAppObjectRepository::GetOptionsList(const QString& id, TStrings& list, TOptionsListParams params)
{
    ZTekstem([&] { FRepository->GetOptionsList(id, list, params); });
}

void TRvAppObjectRepository::GetOptionsValues(const QString& id, TObject*& object, bool required)
{
    // object refers to the caller's own pointer, so a pointer set by the decorated repository is
    // seen by the caller.
    ZTekstem([&] { FRepository->GetOptionsValues(id, object, required); });
}

void TRvAppObjectRepository::OptionsSet(const QString& id, TObject* object, THbObjectSetOptions options)
{
    ZTekstem([&] { FRepository->OptionsSet(id, object, options); });
}

void TRvAppObjectRepository::OptionsSet(const QString& id, int level, TObject* object, THbObjectSetOptions options)
{
    ZTekstem([&] { FRepository->OptionsSet(id, level, object, options); });
}

void TRvAppObjectRepository::OptionsSet(const QString& id, const QString& levelName, TObject* object,
                                        THbObjectSetOptions options)
{
    ZTekstem([&] { FRepository->OptionsSet(id, levelName, object, options); });
}

void TRvAppObjectRepository::Save()
{
    ZTekstem([&] { FRepository->Save(); });
}

void RegisterRvAppObjectRepository()
{
    // The manager is made directly, not asked of the container: this registration answers for
    // IHbObjectRepository itself, so resolving it inside the factory would lead back here.
    GlobalContainer()
        .RegisterFactory<IHbObjectRepository>([] {
            return IPtr<IHbObjectRepository>(
                new TRvAppObjectRepository(IPtr<IHbObjectRepository>(new THbObjectRepositoryManager)));
        })
        .AsSingleton();
}
