/*
 * Builds reports in memory with every text already at its place on the page, so a test knows what
 * the preview has to show and where. AddMemo places one text, and the two report builders call it
 * page by page and hand the finished report to the caller, who owns it. Report takes a function
 * that builds a report instead of a report. EnsurePreviewApp has to run before a widget is made.
 */
#pragma once
// Prepared reports for the preview tests: a three-page carriage note whose
// second page names "Jan Kowalski", and long reports of plain pages.

#include "framework/ui/UiTestSupport.h"
#include "platform/report/ReportViews.h"
#include "printprog/reports/preview/uQDPreparedReport.h"
#include <memory>

// The widgets' application, with the shipped dictionaries where the
// program looks for them.
inline QApplication* EnsurePreviewApp()
{
    // Set before EnsureApp, so the variable is already there when the application starts.
    qputenv("HB_APPDIR", CARV_BINARY_DIR);
    return EnsureApp();
}

inline TfrxMemoView* AddMemo(TfrxReportPage& APage, double ALeft, double ATop, double AWidth, double AHeight,
                             const QString& AText, int ASize = 10, bool ABold = false)
{
    // The page keeps the memo; the pointer returned is for further settings, such as the frame in
    // ThreePageNote.
    auto* m = APage.Add<TfrxMemoView>();
    m->AbsLeft = ALeft;
    m->AbsTop = ATop;
    m->Width = AWidth;
    m->Height = AHeight;
    m->Text = AText;
    m->Font.Name = QStringLiteral("DejaVu Sans");
    m->Font.Size = ASize;
    m->Font.Style = ABold ? fsBold : 0;
    m->AllowExpressions = false;
    return m;
}

inline std::unique_ptr<TfrxReport> ThreePageNote()
{
    auto r = std::make_unique<TfrxReport>();
    r->Name = QStringLiteral("LP");
    const char* const parts[] = {"Nadawca", "Odbiorca", "Towar"};
    for (int i = 0; i < 3; ++i) {
        TfrxReportPage* p = r->AddPage(TfrxReportPage::A4(10));
        AddMemo(*p, 40, 40, 714, 30, QStringLiteral("List przewozowy nr 4711 — strona %1").arg(i + 1), 16, true);
        TfrxMemoView* box = AddMemo(*p, 40, 100, 714, 60, QString::fromUtf8(parts[i]), 11, true);
        box->Frame.Set(ftLeft | ftRight | ftTop | ftBottom);
        AddMemo(*p, 40, 170, 714, 24,
                i == 1 ? QStringLiteral("Zakład Przeładunkowy, osoba kontaktowa: Jan Kowalski, tel. 58 000 00 00")
                       : QStringLiteral("Przedsiębiorstwo Handlowe \"ŁĄKA\" Sp. z o.o., Poznań"));
        // Twenty lines, 24 apart and 22 high, so they never overlap: the last starts at 220 + 19 ×
        // 24 = 676.
        for (int l = 0; l < 20; ++l)
            AddMemo(*p, 40, 220 + l * 24, 714, 22, QStringLiteral("Wagon %1: 31512974%2").arg(l + 1).arg(1000 + l));
    }
    return r;
}

inline std::unique_ptr<TfrxReport> PlainPages(int ACount)
{
    auto r = std::make_unique<TfrxReport>();
    for (int i = 0; i < ACount; ++i) {
        TfrxReportPage* p = r->AddPage(TfrxReportPage::A4(10));
        AddMemo(*p, 40, 40, 714, 30, QStringLiteral("Strona %1").arg(i + 1), 14, true);
    }
    return r;
}

inline IPtr<IQDPreviewReport> Report(std::function<std::unique_ptr<TfrxReport>()> ABuild)
{
    return IPtr<IQDPreviewReport>(new TQDPreparedReport(std::move(ABuild)));
}
