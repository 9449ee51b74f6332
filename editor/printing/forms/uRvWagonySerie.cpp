/*
 * Finds the series of a wagon by searching number ranges read from a text file. The first
 * SerieFind runs Prepare, which takes stored options from the repository if there are any,
 * resolves the file name and lets the loader fill a table. Later calls only search that table, so
 * changing the options afterwards does not reload it.
 */
#include "editor/printing/forms/uRvWagonySerie.h"

#include "framework/HbAppOptions.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Rtti.h"

int TSerieInfo::IndexOfNumer(const QString& ANumer) const
{
    // Both ends are inclusive. Comparing as text matches numeric order only because both sides
    // have the same length, 7 characters from the loader and 7 from SerieFind.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->ZakresNumerOd <= ANumer && ANumer <= FItems[i]->ZakresNumerDo)
            return int(i);
    return -1;
}

void TSerieInfoLoader::LoadFromFile(const QString& AFileName)
{
    // Reading comes before Clear, so a file that cannot be opened leaves the old entries in place.
    const QString tekst = DecodeText(LoadFileBytes(AFileName));
    FSerie->Clear();
    for (QString line : tekst.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() < 48)
            continue;
        auto s = std::make_unique<TSeriaInfo>();
        s->ZakresNumerOd = line.mid(1, 7);
        s->ZakresNumerDo = line.mid(10, 7);
        s->Seria = line.mid(39, 8).trimmed();
        FSerie->Add(std::move(s));
    }
}

TSerieManagerOptions::TSerieManagerOptions() : FFileName(DomyslnyFileName()) {}

QString TSerieManagerOptions::DomyslnyFileName()
{
    return QStringLiteral("%APPDIR%\\Maski\\SERIE.TXT");
}

void TSerieManagerOptions::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TSerieManagerOptions*>(ADest)) {
        d->FFileName = FFileName;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

TSerieManager::TSerieManager() : FOptions(std::make_unique<TSerieManagerOptions>()) {}

void TSerieManager::Prepare()
{
    if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>())
        if (repo->HasOptions(RvSerieOpcjePath)) {
            TObject* o = FOptions.get();
            repo->GetOptionsValues(RvSerieOpcjePath, o, false);
        }
    // The new table is filled apart from the members: if loading throws, FPrepared stays false and
    // the next SerieFind tries again.
    auto serie = std::make_unique<TSerieInfo>();
    const QString plik = FOptions->FileName().isEmpty()
                             ? QString()
                             : FindFileCaseInsensitive(NativePath(THbFileNameMacroResolver::ResolveFileName(FOptions->FileName())));
    TSerieInfoLoader(serie.get()).LoadFromFile(plik);
    FSerieInfo = std::move(serie);
    FPrepared = true;
}

QString TSerieManager::SerieFind(const QString& ANumber)
{
    if (!FPrepared)
        Prepare();
    QString cyfry;
    for (QChar c : ANumber)
        if (c >= u'0' && c <= u'9')
            cyfry += c;
    if (cyfry.size() != 12)
        return QString();
    // Separators are already gone here. From 315153512345 this takes 5351234, leaving out the
    // first four digits and the last one.
    const int i = FSerieInfo->IndexOfNumer(cyfry.mid(4, 7));
    return i < 0 ? QString() : FSerieInfo->Items(i).Seria;
}

void RegisterRvWagonySerie()
{
    using O = TSerieManagerOptions;
    ClassRegistrar<O>().Property<QString>(QStringLiteral("FileName"), &O::FileName, &O::SetFileName);
    GlobalContainer().RegisterType<IHbTruckSeriesResolver, TSerieManager>().AsSingleton();
}
