/*
 * Moves document fields to and from the clipboard and replaces macros in field texts.
 * Whole-document copy writes one section per group, named by the group number and holding one line
 * per field; paste reads that layout back by line number. The single-group copy offers plain text,
 * a section and, if a copier is available, the copier's format in one clipboard session. The macro
 * process sends texts through a shared setter that keeps its definitions and resolver between
 * calls. The commands work on the navigator's document and change nothing when it or its structure
 * is missing.
 */
#include "editor/processes/uRvDocSchowek.h"
#include "documents/workbook/HbDbf.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbMacrosUtils.h"
#include "platform/clipboard/Clipbrd.h"
#include "platform/di/Container.h"

namespace {

IPtr<IDocumentsListProcessData> DaneListy(const IPtr<IInterface>& ACustomData)
{
    // Callers use the result without testing it, so the process data must offer this interface.
    return CustomDataSupports<IDocumentsListProcessData>(ACustomData.get(), true);
}

TRvDokDane* Biezacy(IDocumentsListProcessData* AData)
{
    TRvDokSkoroszytNawigator* n = AData->GetNavigator();
    return n ? n->GetDokument() : nullptr;
}

// The group numbers of the layout in field order, each once.
QList<int> Grupy(const TBufElemList& AStruct)
{
    QList<int> r;
    for (int i = 1; i <= AStruct.Count(); ++i) {
        const int g = AStruct.GetEl(i)->Numer;
        // Fields of one group need not be adjacent: numbers 5, 5, 7, 5 give 5, 7.
        if (!r.contains(g))
            r << g;
    }
    return r;
}

QString TekstGrupy(const TRvDokDane& ADoc, const TBufElemList& AStruct, int AGrupa)
{
    QString text;
    // Empty fields get a line too, because paste finds field n by line n. Fields "A", "" and "C"
    // become "A\r\n\r\nC\r\n".
    for (int n = 1; n <= AStruct.GetGroupCount(AGrupa); ++n)
        text += ADoc.GetStr(AStruct.IndexOfElem(AGrupa, n)) + QStringLiteral("\r\n");
    return text;
}

IPtr<IHbRvDataSections> NoweSekcje()
{
    // Callers fill the result without clearing it first, so the container has to supply an empty
    // object.
    return ServiceLocator::GetService<IHbRvDataSections>();
}

}  // namespace

// ---------------------------------------------------------------- copy and paste

void TRvDokumentKopiuj::Execute()
{
    const IPtr<IDocumentsListProcessData> data = DaneListy(GetCustomData());
    TRvDokDane* doc = Biezacy(data.get());
    const TBufElemList* s = doc ? doc->GetStructInfo() : nullptr;
    if (!s)
        return;
    const IPtr<IHbRvDataSections> sekcje = NoweSekcje();
    if (TAbstractDocumentsList* list = data->GetDocuments())
        sekcje->SetDataId(list->GetDocumentId());
    for (int g : Grupy(*s))
        sekcje->SetSectionText(QString::number(g), TekstGrupy(*doc, *s, g));
    sekcje->SaveToClipboard();
}

void TRvDokumentRubrykaWklej::Execute()
{
    const IPtr<IDocumentsListProcessData> data = DaneListy(GetCustomData());
    const IPtr<IHbRvDataSections> sekcje = NoweSekcje();
    // Checked before loading, so a clipboard with other content ends the command quietly.
    if (!Clipboard().HasFormat(sekcje->GetClipbrdFormat()))
        return;
    sekcje->LoadFromClipboard();
    TRvDokDane* doc = Biezacy(data.get());
    const TBufElemList* s = doc ? doc->GetStructInfo() : nullptr;
    if (!s)
        return;
    for (int g : Grupy(*s)) {
        QStringList lines = sekcje->GetSectionText(QString::number(g)).split(QStringLiteral("\r\n"));
        for (QString& l : lines)
            if (l.endsWith(QLatin1Char('\r')) || l.endsWith(QLatin1Char('\n')))
                l.chop(1);
        // Splitting "A\r\nB\r\n" gives "A", "B" and an empty tail, which is dropped here along
        // with trailing empty fields. Blank lines in the middle stay, since they hold the
        // numbering. If nothing remains the group is skipped, so copying an empty group does not
        // blank the target.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (lines.isEmpty())
            continue;
        for (int n = 1; n <= s->GetGroupCount(g); ++n) {
            // Fields past the last remaining line are cleared: two lines pasted into a group of
            // three fields empty the third. Lines beyond the group's field count are ignored.
            const QString text = n <= lines.size() ? lines[n - 1] : QString();
            doc->SetStr(s->IndexOfElem(g, n), text, text.isEmpty() ? kSetStrClear : 0);
        }
    }
}

void TRvDokumentRubrykaKopiuj::Execute()
{
    const IPtr<IDocumentsListProcessData> data = DaneListy(GetCustomData());
    TRvDokDane* doc = Biezacy(data.get());
    const TBufElemList* s = doc ? doc->GetStructInfo() : nullptr;
    const IDocumentCurrentField* current = data->GetDocCurrField();
    if (!s || !current)
        return;
    // A copier given to the constructor wins. Otherwise the container is asked on first use and
    // the result kept; with none registered, the section and the plain text are still copied.
    if (!FCopier)
        FCopier = ServiceLocator::TryGetService<IRvDocumentDataToClipboard>(RV_DOKUMENT_RUBRYKA_AKTYWNA_CSV_KOPIUJ);
    const int g = current->GetCurrentFieldId();
    QString lines;
    QStringList words;
    for (int n = 1; n <= s->GetGroupCount(g); ++n) {
        const QString t = doc->GetStr(s->IndexOfElem(g, n));
        lines += t + QStringLiteral("\r\n");
        // Plain text puts the whole group on one line. Blank fields still add a separator, so "AB
        // ", "" and "C" give "AB" and "C" with two spaces between.
        words << t.trimmed();
    }
    const IPtr<IHbRvDataSections> sekcje = NoweSekcje();
    sekcje->SetSectionText(QString::number(g), lines);
    // Runs before the clipboard is opened and cleared: Copy can raise on a missing field, and the
    // user's previous clipboard content then survives.
    if (FCopier)
        FCopier->Copy(data.get());
    TClipboard& c = Clipboard();
    // One open session holds all the formats, so clearing happens once and the later writes add to
    // the same content. The handler below closes it on failure, since a clipboard left open blocks
    // other programs.
    c.Open();
    try {
        c.Clear();
        c.SetAsText(words.join(QLatin1Char(' ')));
        sekcje->SaveToClipboard();
        // Comes after the plain text. The tab-separated copier also writes Unicode text, so
        // swapping the steps could change which text a program pastes.
        if (FCopier)
            FCopier->SaveToClipboard();
    } catch (...) {
        c.Close();
        throw;
    }
    c.Close();
}

// ---------------------------------------------------------------- tab-separated text

TRvDocumentDataToCSVClipboard::TRvDocumentDataToCSVClipboard()
{
    SetClipboardFormat(CF_UNICODETEXT);
}

namespace {

QString Kolumny(const TRvDokDane& ADoc, const TBufElemList& AStruct, const TBuforElemInfo& AField, QChar ASep,
                int ADepth)
{
    QStringList cols;
    for (const TBuforElemInfo* v : AField.FVirtualFields) {
        // A part with no Pole that is itself divided is expanded in place, so nested parts end up
        // as columns of the same line. The depth limit stops definitions that contain themselves;
        // at the limit the part is read as a single text.
        if (v->Pole.isEmpty() && v->HasVirtual() && ADepth < 32)
            cols << Kolumny(ADoc, AStruct, *v, ASep, ADepth + 1);
        else
            cols << RvTrimRight(ADoc.GetStr(AStruct.IndexOf(v)));
    }
    return cols.join(ASep);
}

}  // namespace

void TRvDocumentDataToCSVClipboard::Copy(IDocumentsListProcessData* AData)
{
    TRvDokDane* doc = AData ? Biezacy(AData) : nullptr;
    const TBufElemList* s = doc ? doc->GetStructInfo() : nullptr;
    const IDocumentCurrentField* current = AData ? AData->GetDocCurrField() : nullptr;
    if (!s || !current)
        return;
    const int g = current->GetCurrentFieldId();
    QString text;
    for (int n = 1; n <= s->GetGroupCount(g); ++n) {
        const TBuforElemInfo* e = s->FindElem(g, n);
        if (!e)
            throw EFieldNotFound(QStringLiteral("Nie znaleziono pola grupa: %1, nr w grupie: %2").arg(g).arg(n));
        // A field with its own Pole, or without virtual parts, makes a single column; otherwise
        // each part becomes one. A plain "X " followed by a field split into "1" and "2" gives the
        // line "X", then "1", a tab and "2".
        if (!e->Pole.isEmpty() || !e->HasVirtual())
            text += RvTrimRight(doc->GetStr(s->IndexOf(e)));
        else
            text += Kolumny(*doc, *s, *e, FSeparator, 0);
        text += QStringLiteral("\r\n");
    }
    SetData(text);
}

// ---------------------------------------------------------------- macros

TRvUstawiaczMakr::TRvUstawiaczMakr() = default;
TRvUstawiaczMakr::~TRvUstawiaczMakr() = default;

void TRvUstawiaczMakr::SetDokumentId(const QString& AValue)
{
    if (AValue == FDokumentId)
        return;
    FDokumentId = AValue;
    FResolver.reset();
}

QString TRvUstawiaczMakr::WartosciUstaw(const QString& AText)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    // Built on first use and kept: a clone of the default definitions, which must exist, updated
    // with those stored for the document kind, which may be absent.
    if (!FDefinicje) {
        std::unique_ptr<TObject> o(repo->GetObjectClone(RV_MAKRA_DEFINICJE_DOMYSLNE));
        auto* info = dynamic_cast<THbMacroInfo*>(o.get());
        if (!info)
            throw Exception(QStringLiteral("Nie ma elementu: %1").arg(RV_MAKRA_DEFINICJE_DOMYSLNE));
        // Ownership moves only after the type check, so a clone of the wrong type is freed when
        // the exception leaves.
        o.release();
        FDefinicje.reset(info);
        if (!FDokumentId.isEmpty()) {
            std::unique_ptr<TObject> own(repo->FindObjectClone(RV_MAKRA_DEFINICJE_PATH.arg(FDokumentId)));
            if (auto* kind = dynamic_cast<THbMacroInfo*>(own.get()))
                FDefinicje->CopyOrUpdate(kind);
        }
    }
    if (!FResolver)
        FResolver.reset(FDefinicje->MacroResolverPrepare());
    return FResolver->ResolveFromText(AText);
}

void TRvUstawiaczMakr::WartosciMakrOdswiez()
{
    // Both must go. WartosciUstaw builds a resolver only when there is none, so one left behind
    // would go on using the old definitions.
    FResolver.reset();
    FDefinicje.reset();
}

void TRvDokProcesUstawMakra::Execute()
{
    const IPtr<IDocumentsListProcessData> data = DaneListy(GetCustomData());
    const IPtr<IRvUstawiaczMakr> makra = ServiceLocator::GetService<IRvUstawiaczMakr>();
    // The setter is shared, so it has to learn the document kind before the first text is
    // resolved.
    if (TAbstractDocumentsList* list = data->GetDocuments())
        makra->SetDokumentId(list->GetDocumentId());
    TRvDokDane* doc = Biezacy(data.get());
    const TBufElemList* s = doc ? doc->GetStructInfo() : nullptr;
    if (!s)
        return;
    for (int i = 1; i <= s->Count(); ++i) {
        if (s->GetEl(i)->IsVirtual())
            continue;
        const QString text = doc->GetStr(i);
        if (text.isEmpty())
            continue;
        const QString value = makra->WartosciUstaw(text);
        // Fields whose text resolves to itself are not written, so only those changed by a macro
        // are touched.
        if (value != text)
            doc->WriteText(value, i, -1, 1, 1, srPrzelej);
    }
}

// ---------------------------------------------------------------- registration

void RegisterRvDocSchowekTypes()
{
    ClassRegistrar<TRvDokumentKopiuj>();
    ClassRegistrar<TRvDokumentRubrykaWklej>();
    ClassRegistrar<TRvDokumentRubrykaKopiuj>();
    ClassRegistrar<TRvDokProcesUstawMakra>();
    // Registered under the name TRvDokumentRubrykaKopiuj asks for; the two must stay the same, or
    // the group copy goes without tab-separated text.
    GlobalContainer().RegisterType<IRvDocumentDataToClipboard, TRvDocumentDataToCSVClipboard>(
        RV_DOKUMENT_RUBRYKA_AKTYWNA_CSV_KOPIUJ);
    // A single instance serves all callers, so its document kind, definitions and resolver carry
    // over from one run to the next.
    GlobalContainer().RegisterInstance<IRvUstawiaczMakr>(IPtr<IRvUstawiaczMakr>(new TRvUstawiaczMakr));
    RegisterKind(RV_KIND_APLIKACJA_PROCESY, RV_KIND_APLIKACJA_PROCESY);
    RegisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokProcesUstawMakra::StaticClass(),
                      QStringLiteral("Dokument - ustaw makra"));
}

void UnregisterRvDocSchowekTypes() {}
