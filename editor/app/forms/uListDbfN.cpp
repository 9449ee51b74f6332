/*
 * Loads, saves and automatically processes the documents of one window. LoadFile picks a reader by
 * the file's content and runs it inside LoadDocuments, which swaps the documents or rolls back.
 * Save and SaveAs lead to WriteFile, which checks, backs up, writes and notifies. FFileName,
 * FHasFile and FStanPliku carry the state between them: the name, whether a plain save may use it,
 * and how the file looked on disk when last read or written. Automatic edit and control run
 * through RunAutomatic, which reloads the form if the data changed.
 */
#include "editor/app/forms/uListDbfN.h"
#include "editor/notepads/uRvDocStore.h"

#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/processes/uRvDocEdycjaAuto.h"
#include "framework/HbAppFrameworkIntf.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/app/Aplik.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvTekstUtils.h"
#include "framework/HbProcesses.h"
#include "textui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace tv;

TListDbfN::TListDbfN(const TRect& bounds, bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook)
    : TOkno(bounds, reList, std::move(workbook))
{
    // The raw pointer is kept beside the counted reference so that the destructor can call Detach
    // on the object.
    FFileInfoObj = new TDocumentFileInfo(this);
    FFileInfo = IPtr<IDocumentFileInfo>(FFileInfoObj);
    FElementsObj = new TDocumentElements(this);
    FElements = IPtr<IDocumentElements>(FElementsObj);
    // Building the window must not count as an edit, since ZapiszAwaryjnie writes a copy whenever
    // the list reports changes.
    Documents()->ChangedClear();
    // not through the table of virtuals: the window is still being built
    TListDbfN::PrzygotujProcesyAutomatyczne();
}

TListDbfN::~TListDbfN()
{
    // the processes hold the navigator and current-field object of the view
    if (FEdycjaAuto)
        FEdycjaAuto->SetDocCurrField(nullptr);
    FEdycjaAuto = nullptr;
    FKontrolaAuto = nullptr;
    FFileInfoObj->Detach();
    FElementsObj->Detach();
}

QString TDocumentFileInfo::GetFileName()
{
    // The object is reference-counted and FForm may be null, in which case the caller gets an
    // empty name.
    return FForm ? FForm->GetFileName() : QString();
}

IPtr<IDocumentAutoEditProcess> TDocumentElements::ProcessAutoEdit()
{
    return FForm ? FForm->ProcessAutoEdit() : IPtr<IDocumentAutoEditProcess>();
}

void TListDbfN::PrzygotujProcesyAutomatyczne()
{
    // Both are cleared first, so an early return leaves no process of a former document kind and
    // the automatic calls do nothing.
    FEdycjaAuto = nullptr;
    FKontrolaAuto = nullptr;
    if (!Documents() || !Documents()->StructInfo() || !ServiceLocator::TryGetService<IHbObjectRepository>())
        return;
    const QString kind = DocumentId();
    auto prepare = [&](const IPtr<IHbProcess>& process) {
        IPtr<IDocumentsListProcessData> data;
        // Custom data without this interface is accepted: such a process simply gets no navigator
        // or current field.
        if (Supports<IDocumentsListProcessData>(process->GetCustomData(), &data)) {
            data->SetNavigator(Nawigator());
            data->SetDocCurrField(CurrentField());
        }
    };
    // The document kind replaces %s in the path, so each kind can have its own process.
    FEdycjaAuto = RvDocEditAutoProcessFind(QString(RV_DOK_EDYCJA_AUTO_PATH).replace(QStringLiteral("%s"), kind));
    if (FEdycjaAuto)
        prepare(FEdycjaAuto);
    IPtr<IHbProcess> control;
    if (HbFindProcess(QString(RV_DOK_KONTROLA_AUTO_PATH).replace(QStringLiteral("%s"), kind), control, true)) {
        FKontrolaAuto = control;
        prepare(FKontrolaAuto);
    }
}

void TListDbfN::RunAutomatic(const std::function<void()>& run)
{
    TRvDokDane* document = GetDokument();
    if (!document)
        return;
    // Edits still in the form go into the document before the checksum is taken. Otherwise the
    // process would work on old data, and the reload would drop what the user typed.
    StoreDocument();
    const uint32_t before = document->DataCRC32();
    run();
    // An equal checksum means the process changed nothing, so the form is neither reloaded nor
    // redrawn.
    if (document->DataCRC32() == before)
        return;
    Lock();
    LoadDocument();
    Unlock();
    DrawView();
}

void TListDbfN::EdycjaAutomatyczna(int force)
{
    if (!FEdycjaAuto)
        return;
    // The local reference keeps the process alive during the run even if the member is reset
    // meanwhile.
    const IPtr<IDocumentAutoEditProcess> process = FEdycjaAuto;
    RunAutomatic([&] { process->Execute(force != 0); });
}

void TListDbfN::KontrolaAutomatyczna(int force)
{
    if (!FKontrolaAuto)
        return;
    const IPtr<IHbProcess> process = FKontrolaAuto;
    RunAutomatic([&] {
        IPtr<IDocumentProcessOptions> options;
        // The force flag is optional: a process whose data lacks this interface is executed
        // without it.
        if (Supports<IDocumentProcessOptions>(process->GetCustomData(), &options))
            options->SetForce(force != 0);
        process->Execute();
    });
}

HRESULT TListDbfN::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IRvAppOknoDokumentu::IID) {
        *obj = static_cast<IRvAppOknoDokumentu*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

void TListDbfN::SetFileName(const QString& fileName)
{
    // An unchanged name returns before the title is touched. The title follows a new name only in
    // a ReList window and when the name is not empty.
    if (fileName == FFileName)
        return;
    FFileName = fileName;
    if (ReList() && !fileName.isEmpty()) {
        Title = fileName;
        if (Frame)
            Frame->DrawView();
    }
}

QString TListDbfN::GetTitle(int maxSize)
{
    // a long path keeps its end
    const int room = std::max(0, std::min(maxSize, int(Size.X) - 20));
    if (Title.size() > room && room > 3)
        return QStringLiteral("...") + Title.right(room - 3);
    return TOkno::GetTitle(maxSize);
}

QString TListDbfN::GetDocumentName() const
{
    const TRvDokumentInfoItem* info = Documents()->DocumentInfo();
    return info ? info->Nazwa : DocumentId();
}

void TListDbfN::CheckDocument(int index)
{
    try {
        // The exception is passed on after the field is selected, so WriteFile stops before it
        // touches the disk.
        Skoroszyt()->CheckDocument(index);
    } catch (const Exception& e) {
        // the user types the missing name where it belongs
        if (!ReList() && e.InheritsFrom("ERvDocSzablonyBrakSymbolu") && Grupa() && Grupa()->NameLine)
            Grupa()->NameLine->Select();
        throw;
    }
}

namespace {

// A note of an older editor's DBF file: its first field and record size
// name one of the known versions.
bool NotatkaDbf(const QByteArray& ABytes)
{
    // An exception while the header is read means the bytes are not such a note, and LoadFile goes
    // on to the workbook readers.
    try {
        TMemoryStream s(ABytes);
        return OdczytajRodzaj(s) != rBrak;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

void TListDbfN::LoadFile(const QString& fileName)
{
    // The file is read once into memory; recognition, reading and the later check for cut values
    // all work on the same bytes.
    const QByteArray bytes = LoadFileBytes(fileName);
    const bool dbf = NotatkaDbf(bytes);
    LoadDocuments(
        [&](TAbstractDocumentsList* list, IProgress* progress) {
            // read by the kind's DBF reader, which knows its older versions
            if (dbf) {
                TMemoryStream stream(bytes);
                IPtr<IRvDocumentFormatLoader> reader = TRvDocumentDbfDataLoaderFactory().Produce(DocumentId());
                reader->SetDocumentData(list);
                reader->SetProgress(progress);
                try {
                    reader->LoadFromStream(stream);
                } catch (...) {
                    // The list is taken away from the reader on failure as well as on success,
                    // before LoadDocuments removes the half-read documents.
                    reader->SetDocumentData(nullptr);
                    throw;
                }
                reader->SetDocumentData(nullptr);
                return;
            }
            // a kind with store operations of its own converts old form versions
            const QString operacje = RvDocumentFileOperationFactoryName(DocumentId());
            if (GlobalContainer().HasServiceId(operacje)) {
                TMemoryStream stream(bytes);
                IPtr<IRvDocumentFormatLoader> sht(new TRvDocumentShtDataLoader(
                    ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>()));
                // The info is given the stream by address, so both stay in scope until Load has
                // returned.
                TDocumentRecognizeInfo info(DocumentId(), &stream, false, sht, true);
                IPtr<IDocumentLoadProcess> load =
                    GlobalContainer().Resolve<IDocumentStoreOperationFactory>(operacje)->PrepareLoader(&info);
                load->SetDocumentData(list);
                load->SetProgress(progress);
                load->Load();
                return;
            }
            // sheets of older versions are corrected before they are read
            TRvDocumentShtDataLoader loader(ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>());
            loader.SetDocumentData(list);
            loader.SetProgress(progress);
            loader.LoadFromBytes(bytes);
        },
        fileName, true);
    // LoadDocuments was called with saved = true and has set the name and FHasFile; this must run
    // after it to undo both.
    if (dbf) {
        // a workbook is never saved over an older editor's DBF file, which
        // other programs read: the save asks for a name, as for a backup
        FHasFile = false;
        FFileName.clear();
        Title = GetDocumentName();
        if (Frame)
            Frame->DrawView();
        return;
    }
    // a value cut to its field would be lost by the next save unseen
    QStringList cut = RvShtFieldsTooLong(bytes, *Documents());
    if (!cut.isEmpty()) {
        // Long lists are shortened: 13 cut fields show as 10 names and an ellipsis. The documents
        // stay loaded either way.
        if (cut.size() > 10)
            cut = cut.mid(0, 10) << QStringLiteral("…");
        Powiadom(QStringLiteral("Wartości dłuższe niż ich pola zostały obcięte: %1").arg(cut.join(QStringLiteral(", "))),
                 mfWarning | mfOKButton);
    }
}

namespace {

// The progress view of a long read or write; none where the program has no
// progress service (tools, tests).
IPtr<IProgressView> Postep(const QString& caption, const QString& text)
{
    // Callers must expect null and test the view before hiding it.
    if (!ServiceLocator::TryGetService<IProgressView>())
        return nullptr;
    return CreateProgressView(caption, text);
}

QString ZmienRozszerzenie(const QString& fileName, const QString& ext)
{
    const QFileInfo fi(fileName);
    // Only the last suffix is replaced: with ".sht", "a.b.txt" gives "a.b.sht", and "note" gives
    // "note.sht". The directory part stays as it was given.
    const QString base = fi.completeSuffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString dir = fileName.left(fileName.size() - fi.fileName().size());
    return dir + base + ext;
}

}  // namespace

void TListDbfN::LoadDocuments(const TLoader& loader, const QString& fileName, bool saved)
{
    const IPtr<IProgressView> progress =
        Postep(QStringLiteral("Odczyt"), ReList() ? QStringLiteral("Odczyt pliku: %1").arg(fileName)
                                                   : QStringLiteral("Odczyt notatnika"));
    TAbstractDocumentsList* list = Documents();
    // The loader appends, so this count marks where the new documents begin. Reading 3 into a
    // window with 1 gives 4, and the first is then deleted. If nothing was added, the deletion
    // stops at one document.
    const int before = list->GetCount();
    SetReady(false);
    try {
        loader(list, progress.get());
    } catch (...) {
        // Removing from the end down to the old count leaves the window's own documents in place
        // when the read fails.
        while (list->GetCount() > before)
            list->Delete(list->GetCount() - 1);
        list->ChangedClear();
        if (progress)
            progress->Hide();
        throw;
    }
    // the file's documents take the place of the window's
    if (list->GetCount() > 1)
        for (int i = 0; i < before && list->GetCount() > 1; ++i)
            list->Delete(0);
    // Appending and deleting are part of the load, not edits by the user, so the changed mark is
    // reset.
    list->ChangedClear();
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("bak"), Qt::CaseInsensitive) == 0) {
        // a backup is never overwritten by a plain save
        FHasFile = false;
        FFileName.clear();
        Title = GetDocumentName();
        if (Frame)
            Frame->DrawView();
    } else {
        FHasFile = saved;
        SetFileName(fileName);
        // This snapshot is what Save compares with the disk to notice that someone else has
        // written the file.
        FStanPliku = StanPliku(fileName);
    }
    // The old index may point past the new documents, so the navigator returns to the first one
    // before the form is filled.
    Nawigator()->SetIndeks(0);
    LoadDocument();
    UpdateIndicator();
    if (progress)
        progress->Hide();
}

uint32_t TListDbfN::Powiadom(const QString& text, uint32_t flags)
{
    if (Komunikat)
        return Komunikat(text, flags);
    // The text goes in as an argument of "%s", so a percent sign in a file name is not read as a
    // format.
    return MessageBox(QStringLiteral("%s"), {text}, flags);
}

bool TListDbfN::KopiaZapasowa(const QString& fileName)
{
    const QString bak = ZmienRozszerzenie(fileName, QStringLiteral(".bak"));
    const QByteArray from = QFile::encodeName(fileName);
    const QByteArray to = QFile::encodeName(bak);
    int error = 0;
    // The old backup has to go first, because link() refuses an existing target. ENOENT only means
    // there was none.
    if (::unlink(to.constData()) != 0 && errno != ENOENT)
        error = errno;
    // the workbook's own name keeps the whole file until the writer replaces
    // it: the backup is a second link, or a copy where links are refused
    if (!error && ::link(from.constData(), to.constData()) != 0) {
        // errno is saved at once, since the copy that follows may overwrite it.
        const int linkError = errno;
        // EXDEV, EPERM and EMLINK tell why the link was refused, not why the copy failed, so a
        // failed copy after them is reported as EACCES.
        if (!QFile::copy(fileName, bak))
            error = linkError == EXDEV || linkError == EPERM || linkError == EMLINK ? EACCES : linkError;
        if (error == 0 && !QFile::exists(bak))
            error = EIO;
    }
    if (!error)
        return true;
    Powiadom(RvKopiaZapasowaBlad(error), mfError | mfOKButton);
    return false;
}

QString RvKopiaZapasowaBlad(int error)
{
    QString why;
    // Access and read-only errors have texts of their own; another code is appended as a number,
    // so EIO ends the message with 5.
    if (error == EACCES || error == EPERM)
        why = RvTekst(3231);
    else if (error == EROFS)
        why = RvTekst(3232);
    else
        why = RvTekst(3233) + QString::number(error);
    return RvTekst(3230) + QLatin1Char('\n') + why;
}

IPtr<IHbProcess> TListDbfN::Proces(const QString& path)
{
    // When set, this function replaces the repository lookup entirely, and its null result means
    // no process.
    if (ZnajdzProces)
        return ZnajdzProces(path);
    IPtr<IHbProcess> process;
    if (!HbFindProcess(path, process, true))
        return nullptr;
    return process;
}

bool TListDbfN::WriteFile(const QString& fileName, bool noAfterSave, bool quiet)
{
    // The check throws for a bad document, so it stands before the backup and the write.
    CheckDocument(Nawigator()->GetIndeks());
    IPtr<IProgressView> progress;
    if (!quiet && GetState(sfVisible))
        progress = Postep(QStringLiteral("Zapis"), ReList() ? QStringLiteral("Zapis pliku: %1").arg(fileName)
                                                            : QStringLiteral("Zapis notatnika"));
    // The destructor hides the progress view on each way out, including a failed backup and an
    // exception from the writer.
    struct THide {
        IPtr<IProgressView>& P;
        ~THide()
        {
            if (P)
                P->Hide();
        }
    } hide{progress};
    // The backup, the write and the recorded state all use this name, so "note.txt" is written as
    // "note.sht".
    const QString name = ZmienRozszerzenie(fileName, QStringLiteral(".sht"));
    bool backup = false;
    if (KopiaWlaczona)
        backup = KopiaWlaczona();
    else if (Aplik && Aplik->Parametry)
        backup = Aplik->Parametry->BackupOn();
    // A failed backup cancels the write and leaves the file as it was. A quiet write makes no
    // backup.
    if (backup && !quiet && QFileInfo::exists(name) && !KopiaZapasowa(name))
        return false;
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(Documents());
    writer.SetProgress(progress.get());
    writer.SaveToFile(name);
    if (!noAfterSave) {
        if (IPtr<IHbProcess> after = Proces(QStringLiteral("\\Aplikacja\\Dokumenty\\Zapis\\Proces po\\Domyślny"))) {
            IPtr<IRvAppZmianaNazwyInfo> info;
            if (Supports<IRvAppZmianaNazwyInfo>(after->GetCustomData(), &info)) {
                info->SetNazwaNowa(name);
                // FFileName still holds the previous name here; SetFileName must therefore come
                // after this process.
                info->SetNazwaStara(FFileName);
            }
            after->Execute();
        }
    }
    FZapisanaNazwa = name;
    // Taken after the write and the follow-up process, so the window's own save does not look like
    // a foreign change next time.
    FStanPliku = StanPliku(name);
    SetFileName(name);
    return true;
}

TListDbfN::TStanPliku TListDbfN::StanPliku(const QString& fileName)
{
    TStanPliku stan;
    stan.Nazwa = QFileInfo(fileName).absoluteFilePath();
    struct stat st;
    // If stat fails, size and time keep their initial values. The time is in nanoseconds: 2 s and
    // 5 ns give 2000000005, so two writes within one second can still differ.
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
        stan.Rozmiar = qint64(st.st_size);
        stan.Czas = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return stan;
}

QString TListDbfN::ZapiszAwaryjnie(const std::function<QString()>& ANowaNazwa)
{
    StoreDocument();
    if (!Documents() || !Documents()->Changed())
        return QString();
    // The suffix is added to the full name, "note.sht" giving "note.sht.save", so the user's file
    // is not replaced. A nameless document takes its name from the callback.
    const QString name = FFileName.isEmpty() ? ANowaNazwa() : FFileName + QStringLiteral(".save");
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(Documents());
    // only the owner: the note may hold what nobody else should read yet
    SaveFileAtomic(name, writer.SaveToBytes(), 0600, true);
    // A second call without new edits returns an empty name and writes nothing.
    Documents()->ChangedClear();
    return name;
}

bool TListDbfN::Save(const QString& fileName)
{
    StoreDocument();
    const QString given = fileName.isEmpty() ? FFileName : fileName;
    // Without a name a ReList window reports an error by exception, while a notepad window just
    // returns false.
    if (given.isEmpty()) {
        if (ReList())
            throw Exception(RvTekst(3071));
        return false;
    }
    // the window's own file written by someone else since: their work is
    // not replaced unasked (No is the default)
    const TStanPliku teraz = StanPliku(ZmienRozszerzenie(given, QStringLiteral(".sht")));
    // The question needs a file on both occasions and the same absolute path. Saving under another
    // name, or after the file was deleted, does not ask.
    if (FStanPliku.Rozmiar >= 0 && teraz.Rozmiar >= 0 && teraz.Nazwa == FStanPliku.Nazwa
        && (teraz.Rozmiar != FStanPliku.Rozmiar || teraz.Czas != FStanPliku.Czas)) {
        const QString pytanie =
            QStringLiteral("Plik został zmieniony na dysku od chwili odczytu: %1. Czy zastąpić go?").arg(teraz.Nazwa);
        const uint32_t odp = Komunikat ? Komunikat(pytanie, mfConfirmation | mfYesButton | mfNoButton)
                                       : MessageBoxZAktKlaw(QStringLiteral("%s"), {pytanie},
                                                            mfConfirmation | mfYesButton | mfNoButton, mfNoButton);
        // Any answer but Yes, closing the box included, cancels the save.
        if (odp != cmYes)
            return false;
    }
    if (!WriteFile(given))
        return false;
    const QString name = FZapisanaNazwa;
    SetFileName(name);
    if (ReList())
        if (IPtr<IRvPlikiOstatnie> ostatnie = ServiceLocator::TryGetService<IRvPlikiOstatnie>())
            ostatnie->SaveFileName(QFileInfo(name).absoluteFilePath());
    // Reached only after a successful write, so a cancelled or failed save leaves the documents
    // marked as changed.
    Documents()->ChangedClear();
    FHasFile = true;
    DrawView();
    return true;
}

// Returns 0 when written, 255 when the user refuses to replace an existing file, and 254 for a
// missing dialog, a cancel, an empty name or a failed write.
int TListDbfN::SaveAs(bool writeOnly)
{
    IPtr<IHbProcess> dialog = Proces(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - zapisz pliki"));
    if (!dialog)
        return 254;
    // the dialog's data is an interface container: its members answer
    IPtr<IRvAppPlikiZapisDane> data;
    if (CustomDataSupports<IRvAppPlikiZapisDane>(dialog->GetCustomData(), &data))
        data->SetPlik(FFileName);
    dialog->Execute();
    IPtr<IHbProcessResult> result;
    if (!data || !CustomDataSupports<IHbProcessResult>(dialog->GetCustomData(), &result) || !result->GetResult())
        return 254;
    const QString name = data->GetPlik();
    if (name.isEmpty())
        return 254;
    // the file that would be replaced is the one with the workbook extension
    if (QFileInfo::exists(ZmienRozszerzenie(name, QStringLiteral(".sht")))
        && Powiadom(RvTekst(3060), mfConfirmation | mfYesButton | mfNoButton) != cmYes)
        return 255;
    // This way skips the rest of Save: no check for a foreign change, no recent-files entry, and
    // the changed mark stays.
    if (writeOnly) {
        StoreDocument();
        return WriteFile(name) ? 0 : 254;
    }
    return Save(name) ? 0 : 254;
}

void TListDbfN::UpdateIndicator()
{
    TIndicator* indicator = Grupa() ? Grupa()->Indicator : nullptr;
    if (!indicator)
        return;
    indicator->SetValue({NavigatorConvert()->GetX() - 1, NavigatorConvert()->GetY()}, false);
    if (!indicator->GetState(sfVisible))
        indicator->Show();
}

void TListDbfN::PutElemText(TRvDokDane& document, const QString& text, int index)
{
    document.WriteText(text, index, -1, 1, 1, srPrzelej);
}

int TListDbfN::PutText(TRvDokDane& document, const QString& text, int group, int nrWGr)
{
    int index = 0;
    // FindElem yields both the element's description and its index. An unknown field returns 0 and
    // writes nothing; otherwise the text is laid out to the element's own length.
    const TBuforElemInfo* e = FindElem(group, nrWGr, &index);
    if (!e)
        return 0;
    return document.WriteText(text, index, e->Len, 1, 1, srPrzelej);
}

int TListDbfN::PutTextEx(TRvDokDane& document, const QString& text, int group, int nrWGr, int width, int count,
                         int step, TRozlozenieTekstu mode)
{
    int index = 0;
    if (!FindElem(group, nrWGr, &index))
        return 0;
    return document.WriteText(text, index, width, count, step, mode);
}

void TListDbfN::PoZmianieDokumentu()
{
    bool autoEdit = false;
    if (Aplik && Aplik->Parametry)
        autoEdit = Aplik->Parametry->AutoEditOn();
    // Editing comes before control so that the control sees the edited data. The setting governs
    // the edit alone.
    if (autoEdit)
        EdycjaAutomatyczna(1);
    KontrolaAutomatyczna(1);
}

void TListDbfN::HandleEvent(TEvent& event)
{
    TOkno::HandleEvent(event);
    // The base class goes first, and an event it has cleared no longer matches here. Commands are
    // left to the selected window.
    if (event.What == evCommand && GetState(sfSelected)) {
        if (event.Command == 153 || event.Command == 155) {
            // After a DBF note or a .bak file was loaded there is no file to save to, so the same
            // command asks for a name.
            if (FHasFile)
                Save();
            else
                SaveAs(false);
            ClearEvent(event);
        } else if (event.Command == 154) {
            // the dialog is the file window's; a notepad window stays one
            // unless the dialog saved it as a file
            const bool fileWindow = ReList();
            SetReList(true);
            int result = 254;
            try {
                result = SaveAs(false);
            } catch (...) {
                SetReList(fileWindow);
                throw;
            }
            if (result != 0)
                SetReList(fileWindow);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Command == cmLangIndicatorChanged) {
        // This runs without force and whether or not the window is selected. The broadcast is not
        // cleared, so other views can receive it too.
        EdycjaAutomatyczna(0);
    }
}
