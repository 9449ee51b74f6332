/*
 * Reads a text note file into a title, column descriptions and rows of cells, and shows the rows
 * in a modal list. Bytes are decoded and cut into lines once; parsing then takes the lines in
 * order from one shared cursor, so the order of the GetNextLine calls is the file format itself.
 * The finished row collection passes from the parser to the dialog's list box, and the dialog is
 * sized from its width and row count.
 */
#include "editor/processes/fields/uRvNotatFile.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "textui/App.h"

#include <QFile>
#include <algorithm>

using namespace tv;

namespace {

bool HasByteOrderMark(const QByteArray& b)
{
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
}

}  // namespace

// --- TNotatFileReader ---

void TNotatFileReader::LoadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Nie można otworzyć pliku \"%1\". %2").arg(fileName, f.errorString()));
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Błąd odczytu pliku \"%1\". %2").arg(fileName, f.errorString()));
    LoadFromBytes(data);
}

void TNotatFileReader::LoadFromBytes(const QByteArray& data)
{
    // Data without a mark goes through the ANSI code page, so unmarked UTF-8 would have its
    // multi-byte letters read as separate characters.
    const QString text = HasByteOrderMark(data) ? DecodeText(data) : AnsiToString(data);
    FDane = text.split(u'\n');
    for (QString& l : FDane)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // A final line break ends the last line; it starts no empty one.
    if (!FDane.isEmpty() && FDane.back().isEmpty())
        FDane.removeLast();
    FPozycja = 0;
}

QString TNotatFileReader::GetNextLine()
{
    if (FPozycja >= FDane.size())
        return QString();
    return FDane[FPozycja++];
}

int32_t NotatNumber(const QString& line)
{
    // Capping at 1 << 20 after each digit keeps v * 10 far from overflow, however long the digit
    // run. A minus counts if it comes before the first digit: "x-1a2" gives -12, while "1-2" gives
    // 12.
    int64_t v = 0;
    bool negative = false, digits = false;
    for (QChar c : line) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            v = std::min<int64_t>(v * 10 + (c.unicode() - u'0'), 1 << 20);
            digits = true;
        } else if (c == u'-' && !digits)
            negative = true;
    }
    if (!digits)
        return 0;
    return int32_t(negative ? -v : v);
}

// --- TRvNotatDataReadFromFile ---

TRvNotatDataReadFromFile::TRvNotatDataReadFromFile() : FItems(new TMultiLineCollection) {}

TRvNotatDataReadFromFile::~TRvNotatDataReadFromFile()
{
    if (FItems)
        FItems->Free();
}

TMultiLineCollection* TRvNotatDataReadFromFile::TakeItems()
{
    // An empty collection takes the place of the one handed over, so the destructor and a later
    // Read still have one to work on.
    TMultiLineCollection* items = FItems;
    FItems = new TMultiLineCollection;
    return items;
}

void TRvNotatDataReadFromFile::ReadFromFile(const QString& fileName)
{
    TNotatFileReader reader;
    reader.LoadFromFile(fileName);
    Read(reader);
}

void TRvNotatDataReadFromFile::ReadFromBytes(const QByteArray& data)
{
    TNotatFileReader reader;
    reader.LoadFromBytes(data);
    Read(reader);
}

void TRvNotatDataReadFromFile::Read(TNotatFileReader& reader)
{
    FItems->FreeAll();
    FColumnsInfo.clear();
    FTitle = reader.GetNextLine();
    FColCount = NotatNumber(reader.GetNextLine());
    // Without a column a row would take no lines and the loop below would never reach the end. The
    // title is already set at this point and the collection stays empty.
    if (FColCount <= 0)
        return;
    // A count beyond the lines the file has names nothing real.
    FColCount = std::min(FColCount, std::max(reader.GetSize(), 1));
    FColumnsInfo.resize(size_t(FColCount));
    for (auto& c : FColumnsInfo)
        c.Name = reader.GetNextLine();
    // The upper limit also keeps the later cast to uint16_t lossless.
    for (auto& c : FColumnsInfo)
        c.Width = std::clamp(NotatNumber(reader.GetNextLine()), 0, 1000);
    while (!reader.AtEnd()) {
        auto* row = new TMultiLineRow;
        for (const auto& c : FColumnsInfo)
            row->AddCell(uint16_t(c.Width), reader.GetNextLine());
        FItems->Insert(row);
    }
}

// --- the dialog ---

TRect NotatDialogBounds(int32_t listWidth, int32_t rowCount, int desktopHeight)
{
    // On a desktop of 25 lines, 30 rows give min(23, 34) = 23, and 5 rows give 9, raised to 18.
    const int h = std::max(std::min(desktopHeight - 2, rowCount + 4), 18);
    const int w = listWidth >= 33 ? listWidth + 3 : 36;
    return TRect{{0, 0}, {w, h}};
}

TRvNotatSelectDialog::TRvNotatSelectDialog(const QString& title, const QString& fileName)
    : TDialog(TRect{{0, 0}, {36, 18}}, title)
{
    TRvNotatDataReadFromFile data;
    data.ReadFromFile(fileName);
    Build(data.TakeItems());
}

TRvNotatSelectDialog::TRvNotatSelectDialog(const QString& title, TMultiLineCollection* rows)
    : TDialog(TRect{{0, 0}, {36, 18}}, title)
{
    Build(rows);
}

void TRvNotatSelectDialog::Build(TMultiLineCollection* rows)
{
    // One column is added for each gap between cells: three cells with 30 in total take 32.
    ListWidth = rows && rows->Count > 0 ? rows->TotalWidth() + rows->ColumnCount() - 1 : -1;
    const int desk = DeskTop ? DeskTop->Size.Y : ScreenHeight;
    const TRect r = NotatDialogBounds(ListWidth, rows ? rows->Count : 0, desk);
    const int h = r.B.Y;
    ChangeBounds(r, false);
    const int c = std::max(ListWidth, 34);
    Bar = new TScrollBar(TRect{{c + 1, 2}, {c + 2, h - 4}});
    Insert(Bar);
    List = new TMultiLineListBox(TRect{{1, 2}, {c + 1, h - 4}}, 1, Bar);
    List->NewList(rows);
    Insert(List);
    // The buttons follow the thirds of the width: for c = 34, t is 11 and mid is 16, which gives
    // columns 1-11, 11-21 and 22-32.
    const int t = c / 3;
    Insert(new TButton(TRect{{t - 10, h - 3}, {t, h - 1}}, QStringLiteral("O~K~"), cmOK, bfDefault));
    const int mid = t + t / 2;
    Insert(new TButton(TRect{{mid - 5, h - 3}, {mid + 5, h - 1}}, QStringLiteral("Anulu~j~"), cmCancel, bfNormal));
    Insert(new TButton(TRect{{2 * t, h - 3}, {2 * t + 10, h - 1}}, QStringLiteral("Po~m~oc"), 9, bfNormal));
    Options |= ofCentered;
    List->Select();
}

void TRvNotatSelectDialog::SetText(const QString& text)
{
    TMultiLineCollection* rows = List ? List->Rows : nullptr;
    // An empty text is a prefix of any row and would move the focus to row 0, so it is turned away
    // here.
    if (!rows || rows->Count == 0 || text.isEmpty())
        return;
    for (int32_t i = 0; i < rows->Count; ++i)
        if (rows->GetRowText(i).left(text.size()) == text) {
            List->FocusItem(i);
            return;
        }
}

QString TRvNotatSelectDialog::Text()
{
    TMultiLineCollection* rows = List ? List->Rows : nullptr;
    if (!rows || List->Focused < 0 || List->Focused >= rows->Count)
        return QString();
    return rows->GetRowText(List->Focused);
}
