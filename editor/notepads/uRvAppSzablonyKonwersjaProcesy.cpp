/*
 * Converts old DBF notepads into the current document lists. The listing process appends a row for
 * each configured notepad whose files exist; the list conversion walks the rows, runs a named
 * process for each, moves the converted files away and records the outcome. Two processes convert
 * a single notepad: one maps DBF fields to document fields, the other imports whole documents.
 * Both load the stored entries and merge the old ones by name before saving. The shared data set's
 * current row tells them which notepad to read, so the cursor must stay put while one runs.
 */
#include "editor/notepads/uRvAppSzablonyKonwersjaProcesy.h"

#include "documents/import/HbDbfParserSource.h"
#include "documents/workbook/HbConvert.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvProgress.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvDocSzablonyImport.h"
#include "editor/model/uRvDocIntf.h"
#include "framework/HbClassLists.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace P = RvSzablonyListaPola;

void RvSzablonyListaDefinicja(TFieldDefs& ADefs)
{
    ADefs.Add(P::Nazwa, ftString, 100);
    ADefs.Add(P::NazwaPliku, ftString, 1024);
    ADefs.Add(P::NazwaPlikuIndeks, ftString, 1024);
    // Holds -1 when the file could not be read, so code that sums or compares counts must allow
    // for a negative value.
    ADefs.Add(P::IloscPozycji, ftInteger);
    ADefs.Add(P::Rodzaj, ftInteger);
    // May be empty; the list conversion then builds the process name from SzablonId.
    ADefs.Add(P::ProcesKonwersji, ftString, 100);
    ADefs.Add(P::SzablonId, ftString, 100);
    ADefs.Add(P::Wynik, ftString, 1024);
}

QString RvSzablonIloscPozycjiText(int AValue)
{
    // -1 gives the error text, while 0 gives "0": an empty notepad is not a failed one.
    return AValue < 0 ? QStringLiteral("Błąd odczytu") : QString::number(AValue);
}

void THbFieldGetTextSzablonIloscPozycji::GetText(TField* ASender, QString& AText, bool ADisplayText)
{
    // Only the display text is replaced; the text for editing keeps the raw number, so it can
    // still be read back as an integer.
    const int n = ASender->AsInteger();
    AText = ADisplayText ? RvSzablonIloscPozycjiText(n) : QString::number(n);
}

namespace {

// Path macros expanded by the program-files service when there is one.
QString Rozwin(const QString& APath)
{
    // Without the service the path is used literally, macros included.
    IPtr<ICommonParametryPliki> pliki = ServiceLocator::TryGetService<ICommonParametryPliki>();
    return pliki ? pliki->Rozwin(APath) : APath;
}

QString WithDelimiter(const QString& APath)
{
    // An empty path stays empty, so a file name appended to it remains relative instead of
    // starting at the root. "dane" becomes "dane/", while "dane/" is kept.
    if (APath.isEmpty() || APath.endsWith(u'/') || APath.endsWith(u'\\'))
        return APath;
    return APath + u'/';
}

TDataSet* ListDataSet(const IPtr<IInterface>& ACustomData)
{
    IPtr<IHbProcessDataDataSet> data = CustomDataSupports<IHbProcessDataDataSet>(ACustomData.get(), true);
    // Callers use the returned pointer without a check, so a missing data set has to stop them
    // here.
    if (!data->GetDataSet())
        throw Exception(QStringLiteral("Brak zbioru danych listy notatników."));
    return data->GetDataSet();
}

IPtr<IProgress> OptionalProgress(const IPtr<IInterface>& ACustomData)
{
    // Null is a valid answer: the conversions also run without anyone watching.
    IPtr<IProgress> p;
    CustomDataSupports<IProgress>(ACustomData, &p);
    return p;
}

void SetWynik(TDataSet* ADs, const QString& AText)
{
    // Works on the current row. A failed write is cancelled, so the data set does not stay in edit
    // mode, and the error is passed on.
    ADs->Edit();
    try {
        ADs->FieldByName(P::Wynik)->SetAsString(AText);
        ADs->Post();
    } catch (...) {
        ADs->Cancel();
        throw;
    }
}

// A file moved under its own name; across file systems copied, then the
// source deleted only once the copy is complete.
void MoveInto(const QString& AFile, const QString& AFolder)
{
    // An absent file counts as done, which covers a notepad without an index: its index path is
    // empty.
    if (AFile.isEmpty() || !QFileInfo::exists(AFile))
        return;
    const QString dest = QDir(AFolder).filePath(QFileInfo(AFile).fileName());
    auto fail = [&] {
        throw Exception(Format(QStringLiteral("Wystąpił błąd podczas przenoszenia pliku: %s do pliku: %s"),
                               {Variant(AFile), Variant(dest)}));
    };
    // QFile::rename and QFile::copy do not overwrite, so an earlier file of the same name has to
    // go first.
    if (QFileInfo::exists(dest) && !QFile::remove(dest))
        fail();
    if (QFile::rename(AFile, dest))
        return;
    // The copy grows under a temporary name, for example listy.dbf.part, so the final name appears
    // only for a complete file. A leftover from an interrupted run is removed because it would
    // block the copy.
    const QString part = dest + QStringLiteral(".part");
    QFile::remove(part);
    // The size comparison catches a short copy; in each failing case the partial file is deleted
    // and the source is left in place.
    if (!QFile::copy(AFile, part) || QFileInfo(part).size() != QFileInfo(AFile).size() || !QFile::rename(part, dest)) {
        QFile::remove(part);
        fail();
    }
    // If the source cannot be deleted, the finished copy is withdrawn, so that the file does not
    // end up in both folders.
    if (!QFile::remove(AFile)) {
        QFile::remove(dest);
        fail();
    }
}

// A DBF field's text in the file's code page as text, right-trimmed.
QString DbfText(TDbfStream& ADbf, THbField* AField)
{
    // A file that does not state its code page is read as Latin-2. The bytes go through
    // Windows-1250 because AnsiToString is given that form.
    const TStandardyZnakow from = ADbf.HasPlStandard() ? ADbf.PlStandard() : szLatin2;
    QString s = AnsiToString(Convert(AField->AsString(), from, szWindows1250));
    // DBF pads text to the field width, with spaces or null characters: "ABC   " becomes "ABC". A
    // field of padding alone becomes empty, which the conversion treats as no name.
    while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar(0)))
        s.chop(1);
    return s;
}

// Shows stages behind the text that was on display when the object was made: with "Listy" there, a
// stage reads "Listy: Konwersja danych.". Keeping that first text stops the stages from piling up
// behind each other. With no progress object it does nothing.
class TStageProgress {
public:
    explicit TStageProgress(IPtr<IProgress> AProgress)
        : FProgress(std::move(AProgress)), FStart(FProgress ? FProgress->GetInfoText() : QString())
    {
    }
    void Stage(const QString& AText)
    {
        if (FProgress)
            FProgress->SetInfoText(Format(QStringLiteral("%s: %s"), {Variant(FStart), Variant(AText)}));
    }

private:
    // Must be declared before FStart, whose initial value is read from it; members are initialised
    // in declaration order.
    IPtr<IProgress> FProgress;
    QString FStart;
};

}  // namespace

// ---------------------------------------------------------------- counter and items

void TSzablonItemCounterDbf::SetFileName(const QString& AValue)
{
    // Setting the same name keeps the open file; a new name closes it, and the next GetCount opens
    // the other one.
    if (AValue == FFileName)
        return;
    FFileName = AValue;
    FDbfFile.reset();
}

int TSzablonItemCounterDbf::GetCount()
{
    // Opened on first use, for reading and with writers shut out, and held until the name changes
    // or the counter goes. An open failure surfaces here as an exception.
    if (!FDbfFile)
        FDbfFile = std::make_unique<TDbfStream>(FFileName, uint16_t(fmOpenRead | fmShareDenyWrite), true);
    // Counts records marked as deleted too, since the conversion loops over the same number and
    // skips those itself. The figure can therefore exceed the entries converted.
    return int(FDbfFile->GetRecNum());
}

IPtr<ISzablonItemCounter> TRvSzablonInfoItem::PrepareItemCounter() const
{
    // Each call gives a fresh counter without a file name; the listing sets the name before asking
    // for the count.
    return IPtr<ISzablonItemCounter>(new TSzablonItemCounterDbf());
}

void TRvSzablonInfoItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvSzablonInfoItem*>(ADest)) {
        d->SzablonId = SzablonId;
        d->NazwaPliku = NazwaPliku;
        d->NazwaPlikuIndeks = NazwaPlikuIndeks;
        d->Nazwa = Nazwa;
        d->ProcesKonwersji = ProcesKonwersji;
        d->Rodzaj = Rodzaj;
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

// ---------------------------------------------------------------- listing

TRvProcesSzablonyOdczytListy::TRvProcesSzablonyOdczytListy() : FSzablonyInfo(new TRvSzablonyInfoColl(this)) {}

TRvProcesSzablonyOdczytListy::~TRvProcesSzablonyOdczytListy()
{
    delete FSzablonyInfo;
}

void TRvProcesSzablonyOdczytListy::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvProcesSzablonyOdczytListy*>(ADest)) {
        d->FFolder = FFolder;
        // The items are copied into the collection that dest already owns, so the two processes
        // share none of them.
        d->FSzablonyInfo->Assign(FSzablonyInfo);
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvProcesSzablonyOdczytListy::Execute()
{
    TDataSet* ds = ListDataSet(GetCustomData());
    // Macros are expanded first, because only the expanded path shows whether a delimiter is
    // needed.
    const QString folder = WithDelimiter(Rozwin(FFolder));
    for (int i = 0; i < FSzablonyInfo->Count(); ++i) {
        const TRvSzablonInfoItem* item = FSzablonyInfo->GetItems(i);
        const QString data = folder + item->NazwaPliku;
        // A missing file is the normal case for a notepad already converted, since the list
        // conversion moves its files away.
        if (!QFileInfo::exists(data))
            continue;
        QString index;
        // An item that names an index needs both files; one without an index is listed with an
        // empty index path.
        if (!item->NazwaPlikuIndeks.isEmpty()) {
            index = folder + item->NazwaPlikuIndeks;
            if (!QFileInfo::exists(index))
                continue;
        }
        // An unreadable file is still listed, with -1, so that the user sees it instead of missing
        // it silently.
        int count = -1;
        try {
            IPtr<ISzablonItemCounter> counter = item->PrepareItemCounter();
            // Only the DBF counter needs to be told the file. It is released at the end of this
            // block, which closes the file well before the conversion wants to move it.
            if (auto* dbf = dynamic_cast<TSzablonItemCounterDbf*>(counter.get()))
                dbf->SetFileName(data);
            count = counter->GetCount();
        } catch (const std::exception&) {
            count = -1;
        }
        ds->Append();
        try {
            ds->FieldByName(P::Nazwa)->SetAsString(item->Nazwa);
            // The full path is stored, so later steps need neither the folder setting nor its
            // macros.
            ds->FieldByName(P::NazwaPliku)->SetAsString(data);
            ds->FieldByName(P::NazwaPlikuIndeks)->SetAsString(index);
            ds->FieldByName(P::IloscPozycji)->SetAsInteger(count);
            ds->FieldByName(P::Rodzaj)->SetAsInteger(int(item->Rodzaj));
            ds->FieldByName(P::ProcesKonwersji)->SetAsString(item->ProcesKonwersji);
            ds->FieldByName(P::SzablonId)->SetAsString(item->SzablonId);
            ds->Post();
        } catch (...) {
            // Drops the half-filled row before the error leaves, so the list holds complete rows
            // only.
            ds->Cancel();
            throw;
        }
    }
}

// ---------------------------------------------------------------- list conversion

void TRvProcesSzablonyKonwertuj::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvProcesSzablonyKonwertuj*>(ADest)) {
        d->FConvertedFilesFolder = FConvertedFilesFolder;
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvProcesSzablonyKonwertuj::Execute()
{
    const IPtr<IInterface> data = GetCustomData();
    TDataSet* ds = ListDataSet(data);
    IPtr<IProcesyRepozytorium> repo = CustomDataSupports<IProcesyRepozytorium>(data.get(), true);
    IPtr<IProgress> progress = OptionalProgress(data);
    if (progress) {
        progress->SetMax(ds->RecordCount());
        progress->SetCurr(0);
    }
    const QString converted = Rozwin(FConvertedFilesFolder);
    // Checked before the first conversion: without the target folder, a converted notepad could
    // not be moved away and would be listed again. An empty setting is refused as well.
    if (converted.isEmpty() || !QDir().mkpath(converted))
        throw Exception(Format(QStringLiteral("Wystąpił błąd podczas tworzenia folderu: %s"), {Variant(converted)}));
    ds->First();
    while (!ds->Eof()) {
        if (progress) {
            progress->NextStep();
            progress->SetInfoText(ds->FieldByName(P::Nazwa)->DisplayText());
        }
        try {
            QString name = ds->FieldByName(P::ProcesKonwersji)->AsString();
            // A row with SzablonId "X1" and no process of its own runs "Konwertuj X1".
            if (name.isEmpty())
                name = QStringLiteral("Konwertuj ") + ds->FieldByName(P::SzablonId)->AsString();
            // The order matters: files are moved only after the conversion has returned without an
            // error, so a failed notepad keeps its files and can be tried again. The named process
            // reads its file names from this same current row.
            repo->Execute(name, data, true);
            MoveInto(ds->FieldByName(P::NazwaPliku)->AsString(), converted);
            MoveInto(ds->FieldByName(P::NazwaPlikuIndeks)->AsString(), converted);
            SetWynik(ds, QStringLiteral("Ok"));
        } catch (const Exception& e) {
            // An error ends only this notepad: its message goes into the row, and the loop carries
            // on with the next. A failed move lands here too, although the entries have been saved
            // by then.
            SetWynik(ds, QStringLiteral("Błąd: ") + e.Message());
        }
        ds->Next();
    }
    if (ds->RecordCount() > 0) {
        // The source folder is removed once nothing is left in it. Its path comes from the last
        // row alone, as the listing starts each path from one base folder; a file left behind by a
        // failed notepad keeps the folder.
        ds->Last();
        const QString dir = QFileInfo(ds->FieldByName(P::NazwaPliku)->AsString()).absolutePath();
        QDir d(dir);
        if (d.exists() && d.isEmpty())
            QDir().rmdir(dir);
    }
}

// ---------------------------------------------------------------- notepad of sections

std::unique_ptr<TAbstractDocumentsList> TRvNotatnikStructFactory::NewList() const
{
    // Both single-notepad conversions accept only this list type, so the default factory has to
    // supply it.
    return std::make_unique<TDocumentsListTemplates>();
}

TRvProcesSzablonKonwertuj::TRvProcesSzablonKonwertuj() : FPolaMapowanie(std::make_unique<TStringList>()) {}

TRvProcesSzablonKonwertuj::~TRvProcesSzablonKonwertuj() = default;

void TRvProcesSzablonKonwertuj::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvProcesSzablonKonwertuj*>(ADest)) {
        // The mapping is copied by content; each process keeps its own string list.
        d->FPolaMapowanie->Assign(*FPolaMapowanie);
        d->FWyrazenia = FWyrazenia;
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvProcesSzablonKonwertuj::Execute()
{
    const IPtr<IInterface> data = GetCustomData();
    TDataSet* ds = ListDataSet(data);
    TStageProgress stage(OptionalProgress(data));

    stage.Stage(QStringLiteral("Przygotowanie struktury."));
    // One id selects the structure, the loader and the saver, so all three work on the same kind
    // of notepad.
    const QString kind = ds->FieldByName(P::SzablonId)->AsString();
    IPtr<IRvDocumentStructFactory> factory =
        ServiceLocator::TryGetService<IRvDocumentStructFactory>(RV_NOTATNIK_STRUCT_FACTORY);
    if (!factory)
        factory = IPtr<IRvDocumentStructFactory>(new TRvNotatnikStructFactory());
    // made owns the list to the end of the method; list is only a typed view of it.
    std::unique_ptr<TAbstractDocumentsList> made = factory->CreateStruct(kind);
    auto* list = dynamic_cast<TDocumentsListTemplates*>(made.get());
    if (!list)
        throw Exception(QStringLiteral("Lista danych notatnika nie obsługuje interfejsu: IDocumentsListTemplates"));

    stage.Stage(QStringLiteral("Odczyt wartości."));
    IPtr<IDocumentLoadProcess> loader =
        ServiceLocator::GetService<IDocumentLoadProcessFactory>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA)
            ->Produce(kind);
    // Stored entries are read first, so a DBF record with a known name updates its entry instead
    // of adding a second one.
    loader->SetDocumentData(list);
    loader->Load();
    loader->SetDocumentData(nullptr);

    stage.Stage(QStringLiteral("Konwersja danych."));
    {
        // The surrounding block closes the file before the save, and so before the list conversion
        // tries to move it.
        TDbfStream dbf(ds->FieldByName(P::NazwaPliku)->AsString(), uint16_t(fmOpenRead | fmShareDenyWrite), true);
        TBufElemList* layout = list->StructInfo();
        // the document fields are looked up once, before the first record
        struct TLine {
            // Field is an index into the notepad structure. Source is a DBF field name or, in
            // expressions mode, the text of an expression.
            int Field;
            QString Source;
            IPtr<IADStanExpressionEvaluator> Wyrazenie;
        };
        // in expressions mode a field the file lacks reads as empty
        const TStandardyZnakow kodowanie = dbf.HasPlStandard() ? dbf.PlStandard() : szLatin2;
        // Shared by the prepared expressions and tied to dbf, so they read whichever record was
        // loaded last.
        IPtr<IADStanExpressionDataSource> zrodlo;
        if (FWyrazenia)
            zrodlo = IPtr<IADStanExpressionDataSource>(new THbDbfParserSource(&dbf, nfaEmpty, [kodowanie](const QByteArray& b) {
                return AnsiToString(Convert(b, kodowanie, szWindows1250));
            }));
        QList<TLine> lines;
        // Each mapping line is target=source: "Opis=TEKST" fills the document field Opis from the
        // DBF field TEKST. Lines without a name are ignored.
        for (int i = 0; i < FPolaMapowanie->Count(); ++i) {
            const QString name = FPolaMapowanie->Names(i);
            if (name.isEmpty())
                continue;
            // Symbol is no document field: it names the DBF field that holds the entry's name and
            // is read separately below.
            if (name.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0)
                continue;
            // Without a structure each target counts as unknown. That stops the conversion before
            // the first record, whereas a source field the file lacks is tolerated.
            const int field = layout ? layout->IndexOfFieldName(name) : -1;
            if (field < 0)
                throw Exception(Format(QStringLiteral("W strukturze danych notatnika nie znaleziono pola: %s"),
                                       {Variant(name)}));
            TLine line{field, FPolaMapowanie->ValueFromIndex(i), nullptr};
            if (FWyrazenia)
                line.Wyrazenie = CreateExpressionParser()->Prepare(zrodlo, line.Source, {}, {}, QString());
            lines << line;
        }
        const QString symbol = FPolaMapowanie->Values(QStringLiteral("Symbol"));
        for (uint32_t r = 0; r < dbf.GetRecNum(); ++r) {
            // Must precede the field reads and Evaluate, which work on the current record.
            dbf.ReadRec(nullptr, r);
            if (dbf.Deleted())
                continue;
            // With no Symbol line, or a file without that field, each record is treated as
            // unnamed.
            THbField* nameField = symbol.isEmpty() ? nullptr : dbf.FindField(symbol);
            const QString entryName = nameField ? DbfText(dbf, nameField) : QString();
            // Two records with the same name end up in one entry, and the later one overwrites the
            // mapped fields. Unnamed records are never matched and each add an entry.
            int index = entryName.isEmpty() ? -1 : list->IndexOfName(entryName);
            TRvDokDane* doc;
            if (index >= 0) {
                doc = list->GetItems(index);
            } else {
                doc = list->AddNew(&index);
                // An unnamed entry is called after the index AddNew reported: index 4 gives
                // "Pozycja 4".
                list->SetNames(index, entryName.isEmpty() ? Format(QStringLiteral("Pozycja %d"), {Variant(index)})
                                                          : entryName);
            }
            for (const TLine& line : lines) {
                if (line.Wyrazenie) {
                    const Variant v = line.Wyrazenie->Evaluate();
                    QString text = v.IsClear() ? QString() : v.ToString();
                    // the text as the file's code page can hold it
                    text = AnsiToString(Convert(Convert(StringToAnsi(text), szWindows1250, kodowanie), kodowanie, szWindows1250));
                    // Trailing blanks go here as they do in DbfText, so a plain field gives the
                    // same ending in both modes.
                    while (!text.isEmpty() && text.back().isSpace())
                        text.chop(1);
                    doc->SetStr(line.Field, text);
                    continue;
                }
                // A missing source field leaves the entry's stored value alone; in expressions
                // mode it would read as empty and could overwrite that value.
                THbField* source = dbf.FindField(line.Source);
                if (!source)
                    continue;
                doc->SetStr(line.Field, DbfText(dbf, source));
            }
        }
    }

    stage.Stage(QStringLiteral("Zapis skonwertowanych wartości."));
    // A save process registered for this kind is preferred; the general one is the fallback. This
    // method saves nothing until all records are converted, so an error above reaches no save
    // process.
    IPtr<IDocumentSaveProcess> saver = ServiceLocator::TryGetService<IDocumentSaveProcess>(RvSzablonyZapisProcesName(kind));
    if (!saver)
        saver = ServiceLocator::GetService<IDocumentSaveProcess>();
    saver->SetDocumentData(list);
    saver->Execute();
    saver->SetDocumentData(nullptr);
}

// ---------------------------------------------------------------- notepad of whole documents

QString RvWolnaNazwaNotatnika(const TDocumentsListTemplates& AList)
{
    // The lowest free number is taken: with "Notatnik 1" and "Notatnik 3" present, the answer is
    // "Notatnik 2".
    for (int n = 1; n < INT_MAX; ++n) {
        const QString name = Format(QStringLiteral("Notatnik %d"), {Variant(n)});
        if (AList.IndexOfName(name) < 0)
            return name;
    }
    throw Exception(QStringLiteral("Nie znaleziono unikalnej nazwy dla notatnika."));
}

namespace {

// The document kind whose notepad a legacy notepad id belongs to.
QString DokumentIdSzablonu(const QString& ASzablonId)
{
    // Searches backwards from the notepad id to the document kind by asking for each kind's
    // notepad id. Case is ignored and the first match wins; no match is an error, since no list
    // could be built.
    IPtr<IRvAppDokumentyInfo> info = ServiceLocator::GetService<IRvAppDokumentyInfo>();
    for (int i = 0; i < info->GetCount(); ++i) {
        const QString id = info->GetDocumentsId(i);
        if (info->DokumentIdToSzablonId(id).compare(ASzablonId, Qt::CaseInsensitive) == 0)
            return id;
    }
    throw Exception(Format(QStringLiteral("Nie znaleziono dokumentu dla notatnika: %s"), {Variant(ASzablonId)}));
}

std::unique_ptr<TDocumentsListTemplates> NotatnikRodzaju(const QString& ADokumentId)
{
    IPtr<IRvDocumentStructFactory> factory =
        ServiceLocator::TryGetService<IRvDocumentStructFactory>(RV_NOTATNIK_STRUCT_FACTORY);
    if (!factory)
        factory = IPtr<IRvDocumentStructFactory>(new TRvNotatnikStructFactory());
    std::unique_ptr<TAbstractDocumentsList> made = factory->CreateStruct(ADokumentId);
    // Tested while made still owns the list, so the exception frees it; ownership passes to the
    // caller only after the test.
    if (!dynamic_cast<TDocumentsListTemplates*>(made.get()))
        throw Exception(QStringLiteral("Lista danych notatnika nie obsługuje interfejsu: IDocumentsListTemplates"));
    return std::unique_ptr<TDocumentsListTemplates>(static_cast<TDocumentsListTemplates*>(made.release()));
}

}  // namespace

// Imports whole documents instead of mapped fields: the old file is read into a second list, whose
// entries are then copied over the stored ones by name.
void TRvProcesSzablonListuKonwertuj::Execute()
{
    const IPtr<IInterface> data = GetCustomData();
    TDataSet* ds = ListDataSet(data);
    TStageProgress stage(OptionalProgress(data));

    stage.Stage(QStringLiteral("Przygotowanie struktury."));
    const QString szablon = ds->FieldByName(P::SzablonId)->AsString();
    const QString kind = DokumentIdSzablonu(szablon);
    std::unique_ptr<TDocumentsListTemplates> list = NotatnikRodzaju(kind);

    stage.Stage(QStringLiteral("Odczyt wartości."));
    // The loader is chosen by the old notepad id, while the structure and the saver go by the
    // document kind found from it.
    IPtr<IDocumentLoadProcess> loader =
        ServiceLocator::GetService<IDocumentLoadProcessFactory>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA)
            ->Produce(szablon);
    loader->SetDocumentData(list.get());
    loader->Load();
    loader->SetDocumentData(nullptr);
    // Clears any change marks left by loading, so that Changed below answers for the import alone.
    list->ChangedClear();

    stage.Stage(QStringLiteral("Konwersja danych."));
    // A separate list of the same kind keeps the import away from the stored entries until the
    // merge, and gives Copy documents of matching structure.
    std::unique_ptr<TDocumentsListTemplates> imported = NotatnikRodzaju(kind);
    IPtr<IDocumentTemplateLoadProcess> import = ServiceLocator::GetService<IDocumentTemplateLoadProcess>();
    import->SetFileName(ds->FieldByName(P::NazwaPliku)->AsString());
    import->SetIndexFileName(ds->FieldByName(P::NazwaPlikuIndeks)->AsString());
    import->SetDocumentData(imported.get());
    // imported is destroyed when the error leaves this method, so the process must let go of the
    // pointer on this path as well.
    try {
        import->Load();
    } catch (...) {
        import->SetDocumentData(nullptr);
        throw;
    }
    import->SetDocumentData(nullptr);
    for (int i = 0; i < imported->GetCount(); ++i) {
        const QString name = imported->GetNames(i);
        const int found = name.isEmpty() ? -1 : list->IndexOfName(name);
        if (found >= 0) {
            // A known name keeps its place in the list and has its content replaced by the
            // imported document.
            list->GetItems(found)->Copy(*imported->GetItems(i));
            continue;
        }
        int index = 0;
        // AddNew sets index, which the naming on the next line depends on.
        list->AddNew(&index)->Copy(*imported->GetItems(i));
        // Names are given one by one, so each search sees the earlier ones: two unnamed documents
        // in an empty list become "Notatnik 1" and "Notatnik 2".
        list->SetNames(index, name.isEmpty() ? RvWolnaNazwaNotatnika(*list) : name);
    }

    stage.Stage(QStringLiteral("Zapis skonwertowanych wartości."));
    // An import that changed nothing is a success without a save; the list conversion still moves
    // the files and records "Ok".
    if (!list->Changed())
        return;
    IPtr<IDocumentSaveProcess> saver = ServiceLocator::TryGetService<IDocumentSaveProcess>(RvSzablonyZapisProcesName(kind));
    if (!saver)
        saver = ServiceLocator::GetService<IDocumentSaveProcess>();
    saver->SetDocumentData(list.get());
    saver->Execute();
    saver->SetDocumentData(nullptr);
}

void RegisterRvAppSzablonyKonwersjaTypes()
{
    static bool done = false;
    if (done)
        return;
    // Later calls return at once, so the types are registered a single time.
    done = true;
    RegisterEnumType<TNotatnikRodzaj>(QStringLiteral("TNotatnikRodzaj"), {QStringLiteral("nrListu"), QStringLiteral("nrRubryk")});
    using I = TRvSzablonInfoItem;
    ClassRegistrar<I>()
        .Field<QString>(QStringLiteral("SzablonId"), &I::SzablonId)
        .Field<QString>(QStringLiteral("NazwaPliku"), &I::NazwaPliku)
        .Field<QString>(QStringLiteral("NazwaPlikuIndeks"), &I::NazwaPlikuIndeks)
        .Field<QString>(QStringLiteral("Nazwa"), &I::Nazwa)
        .Field<QString>(QStringLiteral("ProcesKonwersji"), &I::ProcesKonwersji)
        .Field<TNotatnikRodzaj>(QStringLiteral("Rodzaj"), &I::Rodzaj);
    ClassRegistrar<TRvSzablonyInfoColl>();
    using L = TRvProcesSzablonyOdczytListy;
    ClassRegistrar<L>()
        .Property<QString>(QStringLiteral("Folder"), &L::Folder, &L::SetFolder)
        .Property<TRvSzablonyInfoColl*>(QStringLiteral("SzablonyInfo"), &L::SzablonyInfo, &L::SetSzablonyInfo);
    using K = TRvProcesSzablonyKonwertuj;
    ClassRegistrar<K>().Property<QString>(QStringLiteral("ConvertedFilesFolder"), &K::ConvertedFilesFolder,
                                          &K::SetConvertedFilesFolder);
    using S = TRvProcesSzablonKonwertuj;
    // The mapping is registered as one text property, not as a string list object.
    ClassRegistrar<S>()
        .Property<QString>(QStringLiteral("PolaMapowanie"), &S::PolaMapowanieText, &S::SetPolaMapowanieText)
        .Property<bool>(QStringLiteral("Wyrazenia"), &S::Wyrazenia, &S::SetWyrazenia);
    ClassRegistrar<TRvProcesSzablonListuKonwertuj>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesSzablonListuKonwertuj::StaticClass(),
                          QStringLiteral("Konwersja szablonów - konwersja szablonu listu"));
    ClassRegistrar<THbFieldGetTextSzablonIloscPozycji>();
    RegisterSelectedClass(HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextSzablonIloscPozycji::StaticClass(),
                          QStringLiteral("Szablon - ilość pozycji/błąd"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, L::StaticClass(), QStringLiteral("Konwersja szablonów - odczyt listy"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, K::StaticClass(), QStringLiteral("Konwersja szablonów - konwersja listy"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, S::StaticClass(),
                          QStringLiteral("Konwersja szablonów - konwersja szablonu"));
}
