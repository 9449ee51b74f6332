#pragma once
// Selection lists kept in note files and the modal dialog that shows one.
//
// A note file is text: line 1 the title, line 2 the column count n, then n
// column names, n column widths, then the rows, n lines per row (a last row
// cut short gets empty cells). Counts and widths read leniently (characters
// that cannot belong to a number are ignored; no digit reads as 0). A
// byte-order mark selects the encoding, else the file is Windows-1250.
//
// Ownership: the reader owns its rows until TakeItems hands them over; the
// dialog owns the rows its list box shows (the list box frees them).

#include "textui/Dialogs.h"
#include "textui/MultiLineList.h"

#include <QStringList>
#include <memory>

class TNotatFileReader {
public:
    // Raises EFOpenError / EReadError with the file system's message.
    void LoadFromFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& data);
    // The next line; empty after the end.
    QString GetNextLine();
    int GetSize() const { return int(FDane.size()); }
    bool AtEnd() const { return FPozycja >= FDane.size(); }

private:
    QStringList FDane;
    qsizetype FPozycja = 0;
};

struct TRvNotatColumnInfo {
    QString Name;
    int32_t Width = 0;
};

class TRvNotatDataReadFromFile {
public:
    TRvNotatDataReadFromFile();
    ~TRvNotatDataReadFromFile();
    void ReadFromFile(const QString& fileName);
    void ReadFromBytes(const QByteArray& data);
    QString Title() const { return FTitle; }
    int32_t ColCount() const { return FColCount; }
    const std::vector<TRvNotatColumnInfo>& Columns() const { return FColumnsInfo; }
    tv::TMultiLineCollection* Items() const { return FItems; }
    // Hands the rows over to the caller (who frees them with Free).
    tv::TMultiLineCollection* TakeItems();

private:
    void Read(TNotatFileReader& reader);
    QString FTitle;
    int32_t FColCount = 0;
    std::vector<TRvNotatColumnInfo> FColumnsInfo;
    tv::TMultiLineCollection* FItems = nullptr;  // owned until taken
};

// A count or width: the digits of the line (a leading minus counts), other
// characters ignored; 0 without digits.
int32_t NotatNumber(const QString& line);

// The modal selection dialog over a note file. Its data is the first cell
// text of the focused row; SetText focuses the first row whose first cell
// begins with the text.
class TRvNotatSelectDialog : public tv::TDialog {
public:
    // Reads the file (its errors go to the caller; nothing is made then).
    TRvNotatSelectDialog(const QString& title, const QString& fileName);
    // The same over rows already read (taken over).
    TRvNotatSelectDialog(const QString& title, tv::TMultiLineCollection* rows);
    void SetText(const QString& text);
    QString Text();

    tv::TMultiLineListBox* List = nullptr;
    tv::TScrollBar* Bar = nullptr;
    int32_t ListWidth = -1;

private:
    void Build(tv::TMultiLineCollection* rows);
};

// The dialog's bounds for a list of that width and row count on a desktop of
// that height (centred by the caller).
tv::TRect NotatDialogBounds(int32_t listWidth, int32_t rowCount, int desktopHeight);
