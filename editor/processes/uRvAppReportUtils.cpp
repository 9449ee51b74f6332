/*
 * Builds a report in steps and shows it or writes it as PDF. The steps share one IRvAppRaport
 * found in their custom data: an empty engine is put there, a template is read into it, data sets
 * are linked, pages are prepared, and the result goes to a display hook or the PDF writer.
 * Creation must come first, because the other steps raise without an engine, and a new engine
 * discards the links made for the old one. A separate function stores bytes as a stream object in
 * the repository, which is where templates are loaded from.
 */
#include "editor/processes/uRvAppReportUtils.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvAppIntf.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/frxExportFactory.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "textui/MsgBox.h"

#include <QDir>
#include <QFileInfo>

namespace {

[[noreturn]] void BrakInterfejsu(const QString& AKlasa, const char* AInterfejs)
{
    throw HbException(Format(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"),
                             {Variant(AKlasa), Variant(QString::fromLatin1(AInterfejs))}));
}

// A file name made of the report's name: letters, digits, '-' and '_' only,
// so a name in a template never leads out of the folder.
QString NazwaPliku(const QString& ANazwa)
{
    // For example " Plan A/7 " becomes "Plan_A_7". Letters outside ASCII are kept, a blank name
    // becomes "Raport", and the cut to 64 characters comes before any counter or extension is
    // added.
    QString n;
    for (QChar c : ANazwa.trimmed())
        n += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    return n.isEmpty() ? QStringLiteral("Raport") : n.left(64);
}

}  // namespace

// ---------------------------------------------------------------- TRvRaportDane

TRvRaportDane::TRvRaportDane() = default;

TRvRaportDane::~TRvRaportDane()
{
    // the report first: it points at the links
    FRaport.reset();
    FZbiory.clear();
}

void TRvRaportDane::SetRaport(std::unique_ptr<TfrxReportEngine> ARaport)
{
    FRaport = std::move(ARaport);
    // The assignment above has already destroyed the old report, so nothing points at the links
    // freed here. Links added before the first report go too.
    FZbiory.clear();
}

void TRvRaportDane::DodajZbior(std::unique_ptr<TfrxDataSet> AZbior)
{
    // The engine gets a bare pointer while FZbiory keeps the ownership, so the link must outlive
    // the engine. Without a report the link is only stored, and the next SetRaport drops it; set
    // the report first.
    if (FRaport)
        FRaport->AddDataSet(AZbior.get());
    FZbiory.push_back(std::move(AZbior));
}

// ---------------------------------------------------------------- the processes

IPtr<IRvAppRaport> TRvAppReportProces::Dane() const
{
    IPtr<IRvAppRaport> r;
    if (!CustomDataSupports<IRvAppRaport>(const_cast<TRvAppReportProces*>(this)->GetCustomData(), &r) || !r)
        BrakInterfejsu(ClassName(), "IRvAppRaport");
    return r;
}

TfrxReportEngine& TRvAppReportProces::Raport() const
{
    // The reference returned stays valid only while the holder keeps this report. Don't use it
    // after a SetRaport.
    TfrxReportEngine* r = Dane()->GetRaport();
    if (!r)
        throw HbException(QStringLiteral("Brak raportu do wykonania."));
    return *r;
}

void TRvAppReportCreate::Execute()
{
    // our engine keeps its non-visual components with the template: nothing
    // to switch off
    Dane()->SetRaport(std::make_unique<TfrxReportEngine>());
}

void TRvAppReportLoad::AssignTo(TPersistent* ADest) const
{
    // Only another TRvAppReportLoad can take the address; any other target is left to the base
    // class.
    if (auto* d = dynamic_cast<TRvAppReportLoad*>(ADest)) {
        d->FReportStreamAddress = FReportStreamAddress;
        return;
    }
    TRvAppReportProces::AssignTo(ADest);
}

void TRvAppReportLoad::Execute()
{
    // Fetched first, so a missing report raises before the repository is read.
    TfrxReportEngine& raport = Raport();
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    // The clone belongs to this method. A null one is passed to the engine as an empty template.
    std::unique_ptr<TMemoryStream> s(repo->GetStreamClone(FReportStreamAddress));
    raport.LoadFromString(s ? s->Data() : QByteArray());
}

void TRvAppReportPrepareDataSets::Execute()
{
    IPtr<IRvAppRaport> dane = Dane();
    // Called only for its check: it raises when there is no engine, so no link is stored without a
    // report to use it.
    Raport();
    IPtr<IHbDataSetContainer> zbiory;
    if (!CustomDataSupports<IHbDataSetContainer>(GetCustomData(), &zbiory) || !zbiory)
        BrakInterfejsu(ClassName(), "IHbDataSetContainer");
    for (int i = 0; i < zbiory->GetCount(); ++i) {
        auto link = std::make_unique<TfrxDBDataset>(zbiory->GetItems(i), zbiory->GetNames(i));
        // The data sets belong to the container, so the report must not close them when it has
        // finished with them.
        link->CloseDataSource = false;
        dane->DodajZbior(std::move(link));
    }
}

void TRvAppReportPrepare::Execute()
{
    // The argument drops the pages of an earlier run instead of appending to them.
    Raport().PrepareReport(true);
}

TRvAppReportPodglad& TRvAppReportPodglad::Biezacy()
{
    // Created on first use and shared by the whole program, so the display hook can be set at any
    // time before a report is shown.
    static TRvAppReportPodglad p;
    return p;
}

QString RvRaportZapiszPDF(TfrxReportEngine& ARaport, const QString& AFolder)
{
    IPtr<IfrxPDFExportFactory> fabryka = ServiceLocator::TryGetService<IfrxPDFExportFactory>();
    // A missing factory and a factory that returns no filter are treated alike, and both raise
    // before the folder is created.
    std::unique_ptr<TfrxCustomExportFilter> filtr =
        fabryka ? fabryka->CreatePDFExport(RvRaportAutor, RvRaportTemat) : nullptr;
    if (!filtr)
        throw HbException(QStringLiteral("Brak modułu eksportu do formatu PDF."));
    QDir().mkpath(AFolder);
    const QString baza = QDir(AFolder).filePath(NazwaPliku(ARaport.Template().Name));
    QString plik = baza + QStringLiteral(".pdf");
    // Existing files are never chosen: with Plan.pdf and Plan-2.pdf present, the loop stops at
    // Plan-3.pdf.
    for (int n = 2; QFileInfo::exists(plik); ++n)
        plik = baza + QStringLiteral("-%1.pdf").arg(n);
    filtr->FileName = plik;
    // The path is already settled and unused, so the export runs without asking the user anything.
    filtr->ShowDialog = false;
    filtr->ShowProgress = false;
    filtr->OverwritePrompt = false;
    if (!frxExport(ARaport.PreparedPages(), *filtr))
        throw HbException(Format(QStringLiteral("Nie udało się zapisać raportu do pliku: %s"), {Variant(plik)}));
    return plik;
}

void TRvAppReportPreview::Pokaz(bool AEdycja, IRvAppRaportOdswiez* AOdswiez)
{
    TfrxReportEngine& raport = Raport();
    IPtr<IHbDataSetContainer> zbiory;
    // The container is optional here, so the display hook has to accept a null one.
    CustomDataSupports<IHbDataSetContainer>(GetCustomData(), &zbiory);
    // Cleared first, so WrittenFile doesn't return an older path when the hook shows the report or
    // the export raises.
    FWritten.clear();
    // An installed hook replaces the PDF path entirely. Without one, the edit flag and the refresh
    // object have no effect.
    if (const auto& okno = TRvAppReportPodglad::Biezacy().Pokaz) {
        okno(raport, zbiory, AEdycja, AOdswiez);
        return;
    }
    IPtr<IRvAppSessionTempDir> temp = ServiceLocator::TryGetService<IRvAppSessionTempDir>();
    const QString folder = temp ? temp->GetDir() : QDir::tempPath();
    FWritten = RvRaportZapiszPDF(raport, folder);
    tv::MessageBox(QStringLiteral("Raport zapisano do pliku: %s"), {FWritten}, tv::mfInformation | tv::mfOKButton);
}

void TRvAppReportPreview::Execute()
{
    Pokaz(false, nullptr);
}

void TRvAppReportPreviewAndEdit::Execute()
{
    // The hook receives a bare pointer to this process, so it must not call the refresh after the
    // process is gone.
    Pokaz(true, this);
}

void TRvAppReportPreviewAndEdit::Odswiez()
{
    IPtr<IHbDataSetContainer> zbiory;
    // Pending edits are posted before the pages are rebuilt, so the new pages show them. Null
    // entries and data sets in other states are passed over, and a Post that raises ends the
    // refresh with the old pages untouched.
    if (CustomDataSupports<IHbDataSetContainer>(GetCustomData(), &zbiory) && zbiory)
        for (int i = 0; i < zbiory->GetCount(); ++i)
            if (TDataSet* d = zbiory->GetItems(i); d && (d->State() == dsEdit || d->State() == dsInsert))
                d->Post();
    Raport().PrepareReport(true);
}

void RvRepozytoriumZapiszStrumien(const QString& AAdres, const QByteArray& ADane)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    const QString sciezka = HbOptionsLevelPath(AAdres, -1);
    THbOptionsItem* item = nullptr;
    QString komunikat;
    THbCustomOptions* wezel = nullptr;
    if (HbOptionsWalkPath(sciezka, item, komunikat) && item)
        wezel = item->Option();
    if (!wezel) {
        // "\Raporty\Plan" gives the folder "\Raporty" and the name "Plan". With "\Plan" or plain
        // "Plan" the folder is the root and the name is still "Plan".
        const int cut = sciezka.lastIndexOf(u'\\');
        const QString folder = cut <= 0 ? QStringLiteral("\\") : sciezka.left(cut);
        // The folders are made before the container is asked for, so a new path works as well as
        // an existing one.
        repo->PreparePath(folder);
        auto* grupa = dynamic_cast<THbOptionsGroup*>(repo->GetContainer(folder, -1));
        if (!grupa)
            throw EAppOptionsException(QStringLiteral("Element: %s nie jest węzłem drzewa repozytorium obiektów."), {folder});
        THbOptionsItem* nowy = grupa->Group()->Add();
        // The class is chosen before the option is touched, so the name is given to a stream
        // object.
        nowy->SetOptionClass(THbObjRepoStream::StaticClass());
        nowy->Option()->SetName(sciezka.mid(cut + 1));
        wezel = nowy->Option();
    }
    // Checks a found node as well as a new one, so an existing object of another kind raises
    // before anything is written to it.
    auto* strumien = dynamic_cast<THbCustomObjRepoStream*>(wezel);
    if (!strumien)
        throw EObjRepoRequestedDataKindNotFound(
            QStringLiteral("Obiekt od identyfikatorze: %s nie obsługuje klasy: TStream"), {AAdres});
    strumien->Prepare();
    TMemoryStream dane(ADane);
    strumien->WriteStreamToXMLDocument(&dane);
}

// ---------------------------------------------------------------- registration

void RegisterRvAppReportUtils()
{
    frxRegisterStandardViews();
    ClassRegistrar<TRvRaportDane>();
    ClassRegistrar<TRvAppReportProces>();
    ClassRegistrar<TRvAppReportCreate>();
    using L = TRvAppReportLoad;
    // The template address is the only setting these steps publish as a named property.
    ClassRegistrar<L>().Property<QString>(QStringLiteral("ReportStreamAddress"), &L::ReportStreamAddress,
                                          &L::SetReportStreamAddress);
    ClassRegistrar<TRvAppReportPrepareDataSets>();
    ClassRegistrar<TRvAppReportPrepare>();
    ClassRegistrar<TRvAppReportPreview>();
    ClassRegistrar<TRvAppReportPreviewAndEdit>();
    // Lets a caller obtain a holder through the interface alone. The steps don't create one
    // themselves; it must already be in their custom data.
    GlobalContainer().RegisterType<IRvAppRaport, TRvRaportDane>();
    // Only the six runnable steps are offered for selection; their common base class is registered
    // but not listed.
    const std::pair<TClass, QString> procesy[] = {
        {TRvAppReportCreate::StaticClass(), QStringLiteral("Raport - utworzenie")},
        {TRvAppReportLoad::StaticClass(), QStringLiteral("Raport - załadowanie z repozytorium")},
        {TRvAppReportPrepareDataSets::StaticClass(), QStringLiteral("Raport - preparacja zbiorów danych")},
        {TRvAppReportPrepare::StaticClass(), QStringLiteral("Raport - generowanie")},
        {TRvAppReportPreview::StaticClass(), QStringLiteral("Raport - podgląd wydruku")},
        {TRvAppReportPreviewAndEdit::StaticClass(), QStringLiteral("Raport - podgląd + edycja danych")},
    };
    for (const auto& [klasa, nazwa] : procesy)
        RegisterSelectedClass(RV_PROCESY_LIST_ID, klasa, nazwa);
}

void UnregisterRvAppReportUtils()
{
    // Removes the selection entries only; the class registrations and the container's IRvAppRaport
    // mapping stay.
    for (TClass klasa : {TRvAppReportCreate::StaticClass(), TRvAppReportLoad::StaticClass(),
                         TRvAppReportPrepareDataSets::StaticClass(), TRvAppReportPrepare::StaticClass(),
                         TRvAppReportPreview::StaticClass(), TRvAppReportPreviewAndEdit::StaticClass()})
        UnRegisterSelectedClass(RV_PROCESY_LIST_ID, klasa);
}
