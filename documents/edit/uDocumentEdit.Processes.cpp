/*
 * Carries out the editors' commands on the document that a view-model holds. Copy and paste go
 * through section data: an object's values are written to it or read from it, and a text table is
 * first turned into such data so that it enters the document the same way. Pasting happens inside
 * one update bracket, and a paste that returns false leaves the clipboard to the next member of
 * the group. The seal commands lend the caller's wagon list to parameters that outlive the run,
 * and take it back when the dialog ends. Copying down and deleting defaults act only after a
 * confirmed question.
 */
#include "documents/edit/uDocumentEdit.Processes.h"

#include "framework/HbTrainUtils.h"
#include "platform/clipboard/Clipbrd.h"
#include "platform/rtl/Exceptions.h"
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <cmath>

namespace {

// EndUpdate also when the paste fails half way.
class TUpdateBracket {
public:
    explicit TUpdateBracket(const IPtr<IDocumentEditVM>& AViewModel) : FViewModel(AViewModel) { FViewModel->BeginUpdate(); }
    ~TUpdateBracket() { FViewModel->EndUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    // Holds its own reference, so the view-model is still there when the destructor calls
    // EndUpdate.
    IPtr<IDocumentEditVM> FViewModel;
};

bool ClipboardHasText()
{
    return Clipboard().HasFormat(CF_UNICODETEXT);
}

QString CellAt(const QStringList& ARow, int AIndex)
{
    // Rows may differ in length; a cell past the end of a short row reads as empty.
    return AIndex >= 0 && AIndex < ARow.size() ? ARow.at(AIndex) : QString();
}

} // namespace

// ---------------------------------------------------------------- copy

void TDocumentDataCopyProcess::Execute(const IPtr<IDocumentEditVM>& AViewModel)
{
    TClipboard& clipboard = Clipboard();
    // The clipboard is held open from the clearing until the data is stored. Each Open needs its
    // Close, so the catch closes it before passing the error on.
    clipboard.Open();
    try {
        clipboard.Clear();
        IPtr<IHbRvDataSections> data = FSectionDataFactory->Produce();
        ObjectCopyToSections(data.get(), QString(), AViewModel->EditDataObject());
        data->SaveToClipboard();
    } catch (...) {
        clipboard.Close();
        throw;
    }
    clipboard.Close();
}

// ---------------------------------------------------------------- paste

bool TDocumentDataPasteProcessGroup::Execute(const IPtr<IDocumentEditVM>& AViewModel)
{
    // The loop runs over a copy of the list, which keeps the members referenced even if FList
    // changes while one of them runs.
    const QList<IPtr<IDocumentDataPasteProcess>> items = FList;
    for (const IPtr<IDocumentDataPasteProcess>& p : items)
        if (p && p->Execute(AViewModel))
            return true;
    return false;
}

bool TDocumentDataPasteProcess::Execute(const IPtr<IDocumentEditVM>& AViewModel)
{
    IPtr<IDocumentSectionEditVM> section = AViewModel->CurrentSection();
    if (!section)
        return false;
    IPtr<IHbRvDataSections> data = FSectionDataFactory->Produce();
    // The format number comes from the data object, so the object has to be produced before the
    // clipboard can be checked.
    if (!Clipboard().HasFormat(data->GetClipbrdFormat()))
        return false;
    data->LoadFromClipboard();
    // Counted before the paste, as growth is the only sign here that rows were added. With 3 rows
    // before and 5 after, row 5 becomes current; with no growth the current row is left alone.
    const int rowsBefore = section->RowCount();
    {
        TUpdateBracket bracket(AViewModel);
        ObjectPasteFromSections(data.get(), QString(), AViewModel->EditDataObject(), 2, -1);
    }
    const int rowsAfter = section->RowCount();
    if (rowsAfter > rowsBefore)
        section->ChangeCurrentItem(rowsAfter, QString());
    // True also when no row was added: the format was on the clipboard, so the group must not go
    // on to a text paste.
    return true;
}

bool TControlPasteFromTextProcess::Execute(const IPtr<IDocumentEditVM>&)
{
    QObject* focused = QGuiApplication::instance() ? QGuiApplication::focusObject() : nullptr;
    if (!focused || !ClipboardHasText())
        return false;
    // the model knows no widgets: a line edit is known by its class name
    if (!focused->inherits("QLineEdit"))
        return false;
    // Called by name through the meta-object, which works because paste is a slot of QLineEdit.
    // The result tells whether the call could be made, not whether the field's text changed.
    return QMetaObject::invokeMethod(focused, "paste");
}

bool TDocumentDataPasteFromTextProcess::Execute(const IPtr<IDocumentEditVM>& AViewModel)
{
    IPtr<IDocumentSectionEditVM> section = AViewModel->CurrentSection();
    if (!section || !ClipboardHasText())
        return false;
    IPtr<IHbRvDataSections> data = FSectionDataFactory->Produce();
    int rows = 0;
    // Runs before the update bracket opens: text that gives no rows ends here without touching the
    // document.
    if (!PrepareData(section, Clipboard().AsText(), data.get(), rows))
        return false;
    const int currentRow = section->GetCurrentRow();
    // Taken before the paste, because afterwards the count would include the new rows. Appending 2
    // rows to 3 then gives 3 + 2 = 5 as the row to select.
    const int rowCount = section->RowCount();
    bool append = false;
    {
        TUpdateBracket bracket(AViewModel);
        // The section decides whether the rows are added or laid over existing ones from the
        // current row; -1 as the row below means adding.
        append = section->PasteAddRows();
        ObjectPasteFromSections(data.get(), QString(), AViewModel->EditDataObject(), 1, append ? -1 : currentRow);
    }
    if (rows > 0)
        section->ChangeCurrentItem((append ? rowCount : currentRow) + rows, QString());
    return true;
}

namespace DocumentTextTable {

QList<QStringList> SplitRows(const QString& AText)
{
    QList<QStringList> rows;
    const qsizetype n = AText.size();
    qsizetype start = 0;
    // Runs one step past the last character, so a final line without a line break is closed as
    // well. For "A TAB B, CR LF, CR LF, C" the first break yields the row A, B, the second finds
    // an empty line and yields nothing, and the end of the text yields the row C.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && AText[i] != u'\r' && AText[i] != u'\n')
            continue;
        if (i > start) {
            const QString line = AText.mid(start, i - start);
            // a line of spaces is blank; one with a TAB is a row of empty cells
            if (line.contains(u'\t') || !line.trimmed().isEmpty())
                rows.append(line.split(u'\t'));
        }
        if (i < n && AText[i] == u'\r' && i + 1 < n && AText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return rows;
}

int LetterShare(const QString& ACell)
{
    if (ACell.isEmpty())
        return 0;
    qsizetype letters = 0;
    for (QChar c : ACell)
        if (c.isLetter() || c == u' ')
            ++letters;
    // halves to even, as the platform's Round
    return int(std::nearbyint(100.0 * double(letters) / double(ACell.size())));
}

// The first row is taken for a header as soon as one of its cells differs by more than 10 points
// in letter share from any cell below it in the same column. "Number" has 100 and "12345" has 0,
// so that pair is enough. A missing or empty cell counts as 0. A single row is always data.
bool HasHeaderRow(const QList<QStringList>& ARows)
{
    if (ARows.size() < 2)
        return false;
    const QStringList& first = ARows.first();
    for (int i = 0; i < first.size(); ++i) {
        const int share = LetterShare(first.at(i));
        for (int r = 1; r < ARows.size(); ++r)
            if (std::abs(share - LetterShare(CellAt(ARows.at(r), i))) > 10)
                return true;
    }
    return false;
}

// Searches from left to right. One cell with 12 digits and a matching check digit settles its
// column at once; without such a cell, a column still counts when every data cell has the right
// shape. An earlier column accepted by shape therefore wins over a later one with valid check
// digits.
int WagonNumberColumn(const QList<QStringList>& ARows, int AFirstDataRow)
{
    if (ARows.isEmpty())
        return -1;
    const int columns = int(ARows.first().size());
    for (int i = 0; i < columns; ++i) {
        bool examined = false;
        bool allShaped = true;
        for (int r = AFirstDataRow; r < ARows.size(); ++r) {
            const QString cell = CellAt(ARows.at(r), i);
            examined = true;
            QString digits;
            for (QChar c : cell)
                if (c >= u'0' && c <= u'9')
                    digits.append(c);
            // Up to four characters besides the digits are allowed, so "1234 5678 901 2" with its
            // 15 characters fits. The size test also guards the access to digits[11] in the next
            // condition.
            const bool shaped = digits.size() == 12 && cell.size() <= 16;
            if (shaped && digits[11].unicode() - u'0' == ControlCipher(digits))
                return i;
            if (!shaped)
                allShaped = false;
        }
        // Without data rows nothing was examined, and a column must not pass just because no cell
        // spoke against it.
        if (examined && allShaped)
            return i;
    }
    return -1;
}

} // namespace DocumentTextTable

// Turns the text into section ids in three stages: split it into rows and detect a header, decide
// which field each text column belongs to, then write the cells. The fields come from the headings
// where these are known, otherwise from the section's column order, shifted by an offset. Only the
// last stage of a table, or the single-column branch, writes to AData.
bool TDocumentDataPasteFromTextProcess::PrepareData(const IPtr<IDocumentSectionEditVM>& ASection, const QString& AText,
                                                    IHbRvDataSections* AData, int& ARows)
{
    using namespace DocumentTextTable;
    ARows = 0;
    const QList<QStringList> rows = SplitRows(AText);
    if (rows.isEmpty())
        return false;
    // field name -> caption, in column order
    QStringList names, captions;
    for (const QString& item : ASection->GetValueNames()) {
        // Splits at the first equals sign, so "F=a=b" gives the name F and the caption "a=b". An
        // item without the sign is a name with an empty caption, which keeps both lists equally
        // long.
        const qsizetype eq = item.indexOf(u'=');
        names << (eq < 0 ? item : item.left(eq));
        captions << (eq < 0 ? QString() : item.mid(eq + 1));
    }
    if (names.isEmpty())
        return false;

    const QString prefix = ASection->Prefix();
    const bool header = HasHeaderRow(rows);
    const int firstDataRow = header ? 1 : 0;
    // The width is measured on the first data row, not on the header.
    const QStringList& reference = header && rows.size() > 1 ? rows.at(1) : rows.first();
    const int columnCount = int(reference.size());
    // Row numbers in the ids start at 0: prefix P, row 0 and field F give "P+0.F".
    auto rowId = [&prefix](int n, const QString& name) {
        return prefix + u'+' + QString::number(n) + u'.' + name;
    };

    // A single column needs no matching: it goes into the section's paste column, and only the
    // first cell of each row is used.
    if (columnCount < 2) {
        const QString name = ASection->PasteValueName();
        int n = 0;
        for (int r = firstDataRow; r < rows.size(); ++r) {
            if (rows.at(r).isEmpty())
                continue;
            AData->SetSectionText(rowId(n++, name), rows.at(r).first());
        }
        ARows = n;
        return true;
    }

    QStringList columns;
    bool allMatched = false;
    if (header) {
        const QStringList& head = rows.first();
        for (const QString& cell : head) {
            // A heading may be a caption or a field name, with the caption tried first. An unknown
            // heading still takes an empty place in the list, so the later columns stay aligned
            // with their cells.
            qsizetype at = captions.indexOf(cell);
            if (at < 0)
                at = names.indexOf(cell);
            columns << (at < 0 ? QString() : names.at(at));
        }
        // Counted before the gaps are filled, so allMatched means that the headings themselves
        // were recognised.
        int matched = 0;
        for (const QString& c : columns)
            if (!c.isEmpty())
                ++matched;
        // An unknown heading takes the field at its own position unless another heading already
        // claims it. With fields A, B, C, the headings A, x, C give x the field B; the headings B,
        // x leave x without a field.
        const int fill = int(std::min(head.size(), names.size()));
        for (int i = 0; i < fill; ++i)
            if (columns.at(i).isEmpty() && !columns.contains(names.at(i)))
                columns[i] = names.at(i);
        allMatched = matched == head.size();
    } else {
        columns = names;
    }

    int offset = 0;
    if (!allMatched) {
        // Pasting starts at the section's paste column, or at the first column when that field is
        // not among the columns. Fully recognised headings skip this and keep offset 0.
        offset = int(std::max<qsizetype>(0, columns.indexOf(ASection->PasteValueName())));
        bool applied = false;
        if (ASection->DataHasWagonNum()) {
            const int w = WagonNumberColumn(rows, firstDataRow);
            if (w >= 0)
                for (const QString& k : names) {
                    if (!ASection->DataPropIsWagonNum(k))
                        continue;
                    // The offset is chosen so that the text's wagon numbers land on the wagon
                    // field. With the field at position 3 and the numbers in text column 1, the
                    // offset is 2, and text column 0 goes to position 2.
                    qsizetype pos = columns.indexOf(k);
                    if (pos < 0)
                        pos = names.indexOf(k);
                    if (pos - w >= 0) {
                        offset = int(pos - w);
                        ASection->SetCurrentValueName(k);
                    }
                    applied = true;
                    break;
                }
        }
        // A first row with as many cells as the section has fields is taken as a complete row, so
        // it starts at the first field wherever the paste column is. This applies only when no
        // wagon column settled the matter.
        if (!applied && rows.first().size() == names.size() && names.size() > 1) {
            offset = 0;
            ASection->SetCurrentValueName(names.first());
        }
    }

    int n = 0;
    for (int r = firstDataRow; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        if (row.isEmpty())
            continue;
        // Cells that would fall past the last column are dropped. With 5 columns, offset 3 and a
        // row of 4 cells, last is min(3, 1) = 1, so two cells are written.
        const int last = int(std::min<qsizetype>(row.size() - 1, columns.size() - 1 - offset));
        for (int j = 0; j <= last; ++j) {
            const QString& name = columns.at(offset + j);
            if (!name.isEmpty())
                AData->SetSectionText(rowId(n, name), row.at(j));
        }
        ++n;
    }
    ARows = n;
    return true;
}

// ---------------------------------------------------------------- copy down

bool TDocumentCopyItemsDownProcess::Execute(const IPtr<IDocumentDataSetEditVM>& AViewModel,
                                            const QStringList& AFieldNames, int ARow)
{
    if (AFieldNames.isEmpty())
        return false;
    // A single column has its own wording; for several the question states their number, 3 fields
    // giving "(3)". A question that could not be produced counts as a refusal.
    IPtr<IHbBooleanResultView> question =
        AFieldNames.size() == 1
            ? FConfirmationFactory->ProduceFmt(SDocumentCopyItemsDownOne, {}, mtConfirmation)
            : FConfirmationFactory->ProduceFmt(SDocumentCopyItemsDownMany, {Variant(int32_t(AFieldNames.size()))},
                                               mtConfirmation);
    if (!question || !question->Execute())
        return false;
    AViewModel->CopyItemsDown(AFieldNames, ARow);
    return true;
}

// ---------------------------------------------------------------- seals

IPtr<IHbProcess> TDocumentWagonsSealsGenerateParamsVM::GetExecuteProcess()
{
    // The lambdas capture these locals rather than the view-model, so the returned process can
    // outlive it. The execute process is held by reference count, but the parameters are a plain
    // pointer and must live as long as the returned process is used.
    TWagonsSealsGenerateParams* data = FData;
    IPtr<IDocumentWagonsSealsGenerateExecuteProcess> process = FProcess;
    return IPtr<IHbProcess>(new THbProcessMethodExecutor(
        [data, process] {
            if (process)
                process->Execute(data);
        },
        [data] { return (!data->SealsNumbered() || !data->SealsNumberFrom().isEmpty()) && !data->SealsNumberError(); }));
}

IPtr<IHbProcess> TDocumentWagonsSealsClearParamsVM::GetExecuteProcess()
{
    // The same holding as for generating seals: a plain pointer to the parameters, a counted
    // reference to the execute process.
    TWagonsSealsClearParams* data = FData;
    IPtr<IDocumentWagonsSealsClearExecuteProcess> process = FProcess;
    return IPtr<IHbProcess>(new THbProcessMethodExecutor([data, process] {
        if (process)
            process->Execute(data);
    }));
}

namespace {
// No selected wagon or a single one gives 2; two or more give 1.
int32_t WagonsKindFor(const QList<int32_t>& ASelected)
{
    return ASelected.size() < 2 ? 2 : 1;
}
} // namespace

TDocumentSealsGenerateProcess::TDocumentSealsGenerateProcess(const IPtr<IDocumentWagonsSealsGenerateParams>& AParamsGetter)
    : FParamsData(THbBoundObject::Create<TWagonsSealsGenerateParams>()), FParamsGetter(AParamsGetter)
{
}

bool TDocumentSealsGenerateProcess::Execute(const QList<int32_t>& ASelected, TObjectListBase* AWagons,
                                            const IPtr<IDocumentWagonsSealsGenerateExecuteProcess>& AExecute)
{
    IPtr<IDocumentWagonsSealsGenerateParamsVM> vm(new TDocumentWagonsSealsGenerateParamsVM(FParamsData.get(), AExecute));
    // the rows are the caller's: never kept past the dialog
    struct TRelease {
        TWagonsSealsGenerateParams* Data;
        ~TRelease() { Data->SetWagonsList(nullptr); }
    } release{FParamsData.get()};
    // The release guard already stands at this point, so the list is taken back also when a setter
    // or the dialog throws.
    FParamsData->SetWagonsList(AWagons);
    FParamsData->SetWagonsIdxArray(ASelected);
    // The parameters are kept between runs, so this choice is reset each time instead of carrying
    // over from the previous dialog.
    FParamsData->SetWagonSealsClear(false);
    FParamsData->SetWagonsDataKind(WagonsKindFor(ASelected));
    return FParamsGetter->Execute(vm);
}

TDocumentWagonsSealsClearProcess::TDocumentWagonsSealsClearProcess(const IPtr<IDocumentWagonsSealsClearParams>& AParamsGetter)
    : FParamsData(THbBoundObject::Create<TWagonsSealsClearParams>()), FParamsGetter(AParamsGetter)
{
}

bool TDocumentWagonsSealsClearProcess::Execute(const QList<int32_t>& ASelected, TObjectListBase* AWagons,
                                               const IPtr<IDocumentWagonsSealsClearExecuteProcess>& AExecute)
{
    IPtr<IDocumentWagonsSealsClearParamsVM> vm(new TDocumentWagonsSealsClearParamsVM(FParamsData.get(), AExecute));
    struct TRelease {
        TWagonsSealsClearParams* Data;
        ~TRelease() { Data->SetWagonsList(nullptr); }
    } release{FParamsData.get()};
    // Set only after the guard, as in the generate process, so every way out of the method clears
    // the list.
    FParamsData->SetWagonsList(AWagons);
    FParamsData->SetWagonsIdxArray(ASelected);
    FParamsData->SetWagonsDataKind(WagonsKindFor(ASelected));
    return FParamsGetter->Execute(vm);
}

// ---------------------------------------------------------------- saved defaults

void TQDDocumentDataDefaultDeleteProcess::Execute(TDocumentTypeData* const& AData)
{
    if (!AData)
        return;
    // The index counts in the order of IdValues, so the selection must list the types in that same
    // order, as Names does.
    const QStringList ids = FRegistry->IdValues();
    const int index = AData->DocTypeIndex();
    if (index < 0 || index >= ids.size())
        return;
    const QString id = ids.at(index);
    QString name;
    // A type without a catalogue name cannot be named in the question, so its file is left alone.
    if (!FRegistry->NameById(id, name))
        return;
    IPtr<IHbBooleanResultView> question =
        FConfirmationFactory->ProduceFmt(SDocumentDataDefaultDelete, {Variant(name)}, mtConfirmation);
    if (!question || !question->Execute())
        return;
    QFile file(FFileNames->DefaultDataFileName(id));
    // A missing file is no error, as there is nothing to delete; only a failed removal throws.
    if (file.exists() && !file.remove())
        throw EInOutError(file.errorString());
}
