/*
 * Shows a prepared report in a modal window and lets the user correct its data beside it. A cell
 * edit goes straight into the data set's current row; the navigator posts or cancels it, or moves
 * to another row. Refresh travels upward as a signal: the page posts and emits, the window runs
 * the caller's callback and draws the prepared pages again, and the page then returns to its row
 * and reloads its grid. The report processes reach the window through a callback stored at
 * registration, which returns only when the window closes.
 */
#include "editor/app/wizards/widgets/ufPodgladRaportu.h"

#include "editor/processes/uRvAppReportUtils.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/DB.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportEngine.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfPreviewReportDataSetEditor::TfPreviewReportDataSetEditor(TDataSet* ADataSet, const QString& ACaption, QWidget* AParent)
    : QWidget(AParent), FDataSet(ADataSet)
{
    setWindowTitle(ACaption);
    auto* uklad = new QVBoxLayout(this);
    FGrid = new QTableWidget(this);
    FGrid->setColumnCount(2);
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Pole"), QStringLiteral("Wartość")});
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setStretchLastSection(true);
    uklad->addWidget(FGrid);
    auto* nawigator = new QHBoxLayout;
    // The numbers are the codes Nawiguj switches on, and they also end the buttons' object names,
    // such as nawigator12 for refresh, so both places must agree.
    const struct {
        int Przycisk;
        const char* Tekst;
        const char* Opis;
    } przyciski[] = {{0, "|<", "Pierwszy"}, {1, "<", "Poprzedni"}, {2, ">", "Następny"}, {3, ">|", "Ostatni"},
                     {8, "✓", "Zatwierdź"}, {9, "✗", "Anuluj"},   {12, "⟳", "Odśwież"}};
    for (const auto& p : przyciski) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(p.Tekst));
        b->setToolTip(QString::fromUtf8(p.Opis));
        b->setObjectName(QStringLiteral("nawigator%1").arg(p.Przycisk));
        const int n = p.Przycisk;
        connect(b, &QToolButton::clicked, this, [this, n] { Nawiguj(n); });
        nawigator->addWidget(b);
    }
    nawigator->addStretch();
    uklad->addLayout(nawigator);
    connect(FGrid, &QTableWidget::cellChanged, this, &TfPreviewReportDataSetEditor::Zmiana);
    // preparing the report left the data set at its end
    if (FDataSet && FDataSet->Active())
        FDataSet->First();
    Wczytaj();
}

void TfPreviewReportDataSetEditor::Wczytaj()
{
    // setItem emits cellChanged; the flag makes Zmiana ignore it, otherwise loading a row would
    // put the data set into edit state.
    FWczytywanie = true;
    const int n = FDataSet ? FDataSet->FieldCount() : 0;
    FGrid->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        TField* f = FDataSet->Fields(i);
        auto* nazwa = new QTableWidgetItem(f->FieldName());
        nazwa->setFlags(nazwa->flags() & ~Qt::ItemIsEditable);
        FGrid->setItem(i, 0, nazwa);
        FGrid->setItem(i, 1, new QTableWidgetItem(FDataSet->IsEmpty() ? QString() : f->AsString()));
    }
    FWczytywanie = false;
}

void TfPreviewReportDataSetEditor::Zmiana(int ARow, int AColumn)
{
    if (FWczytywanie || AColumn != 1 || !FDataSet || FDataSet->IsEmpty())
        return;
    // The first changed cell opens the edit and further cells join it; nothing is posted here.
    if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert)
        FDataSet->Edit();
    // Grid row and field index are the same number, as Wczytaj fills them, so the rows must not be
    // sorted or left out.
    FDataSet->Fields(ARow)->SetAsString(FGrid->item(ARow, 1)->text());
}

void TfPreviewReportDataSetEditor::Nawiguj(int AButton)
{
    if (!FDataSet)
        return;
    const bool edycja = FDataSet->State() == dsEdit || FDataSet->State() == dsInsert;
    switch (AButton) {
    case 0:
    case 1:
    case 2:
    case 3:
        // A pending edit is posted before the move, while the changed row is still the current
        // one.
        if (edycja)
            FDataSet->Post();
        if (AButton == 0)
            FDataSet->First();
        else if (AButton == 1)
            FDataSet->Prior();
        else if (AButton == 2)
            FDataSet->Next();
        else
            FDataSet->Last();
        break;
    case 8:
        if (edycja)
            FDataSet->Post();
        break;
    case 9:
        if (edycja)
            FDataSet->Cancel();
        break;
    case 12: {
        // the report's own refresh in place of the data set's; the row
        // shown stays
        if (edycja)
            FDataSet->Post();
        // An empty data set has no row to mark; its empty bookmark skips the return below.
        const TBookmark b = FDataSet->IsEmpty() ? TBookmark() : FDataSet->GetBookmark();
        // The window handles the signal before emit returns, so the report has been prepared again
        // when the bookmark is tested. The refresh may have removed that row, hence the test.
        emit Odswiez(this);
        if (!b.isEmpty() && FDataSet->BookmarkValid(b))
            FDataSet->GotoBookmark(b);
        break;
    }
    default:
        return;
    }
    Wczytaj();
}

TfPodgladRaportu::TfPodgladRaportu(TfrxReportEngine& ARaport, const QList<QPair<QString, TDataSet*>>& AZbiory,
                                   std::function<void()> AOdswiez, QWidget* AParent)
    : QDialog(AParent), FRaport(ARaport), FOdswiez(std::move(AOdswiez))
{
    setWindowTitle(QStringLiteral("Podgląd raportu"));
    auto* uklad = new QHBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    uklad->addWidget(podzial);
    if (!AZbiory.isEmpty()) {
        FStrony = new QTabWidget(podzial);
        for (const auto& [nazwa, zbior] : AZbiory) {
            auto* e = new TfPreviewReportDataSetEditor(zbior, nazwa, FStrony);
            connect(e, &TfPreviewReportDataSetEditor::Odswiez, this, &TfPodgladRaportu::Odswiez);
            FStrony->addTab(e, nazwa);
        }
        podzial->addWidget(FStrony);
    }
    FObszar = new QScrollArea(podzial);
    FObszar->setBackgroundRole(QPalette::Dark);
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    FKartki = new QWidget;
    FKartkiUklad = new QVBoxLayout(FKartki);
    FKartkiUklad->setAlignment(Qt::AlignHCenter);
    FObszar->setWidget(FKartki);
    FObszar->setWidgetResizable(true);
    podzial->addWidget(FObszar);
    // The pages are the last pane, at index 1 beside the tabs or 0 alone, and take the extra
    // width.
    podzial->setStretchFactor(podzial->count() - 1, 1);
    PokazStrony();
    resize(1000, 700);
}

void TfPodgladRaportu::PokazStrony()
{
    // Deleting a label also takes it out of the layout. The list still holds the dead pointers, so
    // it is cleared right after.
    for (QLabel* l : FPodglad)
        delete l;
    FPodglad.clear();
    TfrxReport& strony = FRaport.PreparedPages();
    for (auto& strona : strony.Pages) {
        auto* l = new QLabel(FKartki);
        l->setPixmap(QPixmap::fromImage(frxRenderPage(*strona, 72)));
        FKartkiUklad->addWidget(l);
        FPodglad << l;
    }
}

void TfPodgladRaportu::Odswiez(TfPreviewReportDataSetEditor* AEditor)
{
    if (TDataSet* d = AEditor->DataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
        d->Post();
    if (FOdswiez)
        FOdswiez();
    PokazStrony();
}

void RegisterRvPodgladRaportuOkno()
{
    TRvAppReportPodglad::Biezacy().Pokaz = [](TfrxReportEngine& ARaport, const IPtr<IHbDataSetContainer>& AZbiory,
                                              bool AEdycja, IRvAppRaportOdswiez* AOdswiez) {
        QList<QPair<QString, TDataSet*>> zbiory;
        if (AEdycja && AZbiory)
            for (int i = 0; i < AZbiory->GetCount(); ++i)
                zbiory.append({AZbiory->GetNames(i), AZbiory->GetItems(i)});
        std::function<void()> odswiez;
        // With no refresh object the function stays empty, which Odswiez tests before calling it.
        if (AOdswiez)
            odswiez = [AOdswiez] { AOdswiez->Odswiez(); };
        TfPodgladRaportu okno(ARaport, zbiory, odswiez);
        okno.show();
        okno.raise();
        okno.activateWindow();
        // Blocks until the window closes, so the captured pointer and the report must stay alive
        // that long.
        okno.exec();
    };
}
