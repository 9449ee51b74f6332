/*
 * Gives report scripts the designer flag, a file check and links to application elements. The
 * handlers turn script arguments into plain values and, apart from the file check, consult
 * services that may be absent. The flag service is kept in the group object once found, whereas
 * the link service is looked up on every call.
 */
#include "printprog/reports/functions/HbFrxFunctionsCommon.h"

#include "platform/di/Container.h"
#include "printprog/reports/functions/HbFrxArgs.h"

#include "platform/os/KnownFolders.h"

#include <QFileInfo>

using namespace hbfrx;

THbFrxFunctionsCommon::~THbFrxFunctionsCommon() = default;

bool THbFrxFunctionsCommon::InLayoutsmith()
{
    // A failed lookup is not remembered: the next call tries again, so a service registered later
    // is still found. Until then the answer is False.
    if (!FInLayoutsmith)
        FInLayoutsmith = ServiceLocator::TryGetService<IHbInLayoutsmith>();
    return FInLayoutsmith && FInLayoutsmith->GetValue();
}

QString HbMakeLink(const QString& AElement, const Variant& AId, const QString& ASymbol)
{
    // Only a registered service can reject an element; without one the link is built unchecked.
    if (IPtr<IHbGotoLink> links = ServiceLocator::TryGetService<IHbGotoLink>())
        if (!links->ValidElement(AElement))
            return QString();
    QString link = QStringLiteral("%1?id=%2").arg(AElement, Text(AId));
    // Both texts go in with one arg() call, so a "%2" inside the link stays as it is; chained
    // calls would replace it.
    if (!ASymbol.isEmpty())
        link = QStringLiteral("%1?symbol=%2").arg(link, ASymbol);
    return link;
}

void THbFrxFunctionsCommon::FunctionsCreate()
{
    const QString cat = QStringLiteral("ctOther");
    FFunctions.AddFunction(QStringLiteral("InLayoutsmith"), QStringLiteral("function InLayoutsmith: Boolean"),
                           QStringLiteral("Funkcja zwraca True, gdy skrypt jest wykonywany w aplikacji Layoutsmith."), cat,
                           [this](const Variant&) { return Variant(InLayoutsmith()); });
    FFunctions.AddFunction(
        QStringLiteral("FileExists"),
        QStringLiteral("function FileExists(const AFileName: String; const AFollowLink: Boolean = True): Boolean"),
        QStringLiteral("Funkcja zwraca True, gdy plik o podanej nazwie istnieje."), cat, [](const Variant& p) {
            int follow = 0;
            try {
                // A value that cannot be converted counts as 0, which means the link is not
                // followed.
                follow = Int(Arg(p, 1));
            } catch (const Exception&) {
                follow = 0;
            }
            const QFileInfo fi(NativePath(Text(Arg(p, 0))));
            // Here exists() and isDir() look at the target of a link. A broken link or a link to a
            // folder gives False in this branch but True in the one below.
            if (follow != 0)
                return Variant(fi.exists() && !fi.isDir());
            // the link itself, wherever it points
            return Variant(fi.isSymLink() || (fi.exists() && !fi.isDir()));
        });
    FFunctions.AddFunction(
        QStringLiteral("MakeLink"),
        QStringLiteral("function MakeLink(const AElement: String; const AId: Variant; const ASymbol: String = ''): String;"),
        QStringLiteral("Funkcja tworzy i zwraca łańcuch z linkiem do elementu aplikacji."), cat, [](const Variant& p) {
            return Variant(HbMakeLink(Text(Arg(p, 0)), Arg(p, 1), Text(Arg(p, 2))));
        });
    FFunctions.AddFunction(
        QStringLiteral("GotoLink"), QStringLiteral("procedure GotoLink(const ALink: String);"),
        QStringLiteral("Procedura wykonująca przejście do elementu aplikacji określonego przy pomocy linku."), cat,
        [](const Variant& p) {
            if (IPtr<IHbGotoLink> links = ServiceLocator::TryGetService<IHbGotoLink>())
                links->GoToLink(Text(Arg(p, 0)));
            return Variant::Null();
        });
}

void RegisterHbFrxFunctionsCommon()
{
    frxRegisterFunctionsGroup<THbFrxFunctionsCommon>(QStringLiteral("THbFrxFunctionsCommon"));
}

void UnregisterHbFrxFunctionsCommon()
{
    frxRemoveModuleClass(QStringLiteral("THbFrxFunctionsCommon"));
}
