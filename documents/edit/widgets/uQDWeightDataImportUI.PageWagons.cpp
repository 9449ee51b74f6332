/*
 * Shows the weighed wagons in a multi-select grid under a row of filter edits, and mirrors the
 * selected rows into the view-model's list of selected wagons. Controls, columns and bindings are
 * made once in the constructor; the dataset and its data source are made anew for each view-model
 * and belong to FOwner. SetViewModel always runs Detach first, which takes the previous set apart
 * and empties the previous selection. The grid's selection event leads to SelectionChanged, and
 * scrolling the dataset leads to UpdateInfo.
 */
#include "documents/edit/widgets/uQDWeightDataImportUI.PageWagons.h"


#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbStdCtrls.h"
#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The placeholders are found by plain text replacement in UpdateInfo, so a changed wording must
// keep %s and %d exactly.
const QString SInfoSelected = QStringLiteral("%s, wybranych: %d");

// A clear button inside the edit, shown only while the edit holds text.
QAction* AddClearButton(QLineEdit* edit)
{
    // The action only appears and disappears here; the caller connects triggered, because a text
    // edit and the date edit clear their filter differently.
    auto* act = edit->addAction(edit->style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    act->setToolTip(QStringLiteral("Wyczyść"));
    act->setVisible(false);
    QObject::connect(edit, &QLineEdit::textChanged, act, [act](const QString& t) { act->setVisible(!t.isEmpty()); });
    return act;
}

// Display text for a mass stored as whole kilograms. Dividing by 1000.0 keeps the fraction: 24500
// becomes 24.5 and is shown with two decimals, and the leading comma in the format turns on
// thousands separators.
QString KilogramsAsTonnes(TField* f)
{
    return FormatFloat(QStringLiteral(",0.00"), f->AsInteger() / 1000.0);
}

} // namespace


TfWeightDataImportPageWagons::TfWeightDataImportPageWagons(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fWeightDataImportPageWagons"));
    auto* main = new QVBoxLayout(this);
    auto* filter = new QGridLayout;
    // Places a label and its edit side by side, so each call takes two grid columns, col and col +
    // 1.
    auto addEdit = [this, filter](const QString& caption, const char* name, int row, int col) {
        auto* lbl = new QLabel(caption, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        lbl->setBuddy(edit);
        QAction* clear = AddClearButton(edit);
        // The text is cleared from code, so the bindings are told explicitly that Text changed;
        // this carries the empty filter to the filter data.
        connect(clear, &QAction::triggered, edit, [edit] {
            edit->clear();
            TBindings::Notify(edit, QStringLiteral("Text"));
        });
        filter->addWidget(lbl, row, col);
        filter->addWidget(edit, row, col + 1);
        return edit;
    };
    leFilterWagonNum = addEdit(QStringLiteral("Wagon numer:"), "leFilterWagonNum", 0, 0);
    leFilterGroupId = addEdit(QStringLiteral("Skład:"), "leFilterGroupId", 0, 2);
    auto* lblDate = new QLabel(QStringLiteral("Dzień ważenia:"), this);
    leFilterWeightDate = new TcxDateEdit(this);
    leFilterWeightDate->setObjectName(QStringLiteral("leFilterWeightDate"));
    lblDate->setBuddy(leFilterWeightDate);
    actWeightDateClear = AddClearButton(leFilterWeightDate);
    actWeightDateClear->setObjectName(QStringLiteral("actWeightDateClear"));
    // Date 0 means no date filter. The filter data is reset before the edit, so the textChanged
    // handler further down finds it already at 0 and does not set it a second time.
    connect(actWeightDateClear, &QAction::triggered, this, [this] {
        if (FViewModel)
            FViewModel->WagonsFilterData()->SetWeightData(TDateTime(0.0));
        leFilterWeightDate->SetDate(TDateTime(0.0));
    });
    filter->addWidget(lblDate, 0, 4);
    filter->addWidget(leFilterWeightDate, 0, 5);
    leFilterConsignee = addEdit(QStringLiteral("Odbiorca:"), "leFilterConsignee", 1, 0);
    leFilterCommodity = addEdit(QStringLiteral("Towar:"), "leFilterCommodity", 1, 2);
    auto* flags = new QHBoxLayout;
    chkFilterLoaded = new QCheckBox(QStringLiteral("Ładowne"), this);
    chkFilterLoaded->setObjectName(QStringLiteral("chkFilterLoaded"));
    chkFilterEmpty = new QCheckBox(QStringLiteral("Próżne"), this);
    chkFilterEmpty->setObjectName(QStringLiteral("chkFilterEmpty"));
    flags->addWidget(chkFilterLoaded);
    flags->addWidget(chkFilterEmpty);
    flags->addStretch();
    filter->addLayout(flags, 1, 4, 1, 2);
    main->addLayout(filter);

    gtvWagons = new TDBGridEh(this);
    gtvWagons->setObjectName(QStringLiteral("gtvWagons"));
    // Whole rows are selected, several at a time, and the selection stays visible when the focus
    // moves to a filter edit. Without dgEditing a cell cannot be opened for typing.
    gtvWagons->SetOptions(gtvWagons->Options() + TDBGridOptions{dgMultiSelect, dgRowSelect, dgAlwaysShowSelection} -
                          TDBGridOptions{dgEditing});
    GridViewsPrepare(gtvWagons);
    gtvWagons->OnSelectionChanged = [this](TDBGridEh*) { SelectionChanged(); };
    main->addWidget(gtvWagons, 1);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    main->addWidget(lblInfo);

    // Sample is never displayed; it only stands for the widest expected text when the column width
    // is measured. Id serves two columns: the first shows a row number through the field's
    // OnGetText, the last is hidden.
    const struct {
        const char* Name;
        QString Caption;
        const char* Field;
        const char* Sample;
        TAlignment Align;
    } columns[] = {
        {"clmnWagonLp", QStringLiteral("Lp."), "Id", "0.000", taRightJustify},
        {"clmnWagonNumber", QStringLiteral("Wagon"), "NumberFormatted", "00-00-0000000-0.", taLeftJustify},
        {"clmnWagonCommoditySymbol", QStringLiteral("Towar"), "CommoditySymbol", "##########", taLeftJustify},
        {"clmnWagonGroupId", QStringLiteral("Skład"), "GroupId", "##########", taLeftJustify},
        {"clmnWagonAxlesCount", QStringLiteral("Osi"), "AxlesCount", "00", taRightJustify},
        {"clmnWagonTara", QStringLiteral("Tara"), "MassTare", "000.00", taRightJustify},
        {"clmnWagonNetto", QStringLiteral("Netto"), "MassNetto", "000.00", taRightJustify},
        {"clmnWagonMaxWeight", QStringLiteral("Gr. obc."), "MaxWeight", "00.00", taRightJustify},
        {"clmnWagonConsignee", QStringLiteral("Odbiorca"), "ConsigneeSymbol", "##########", taLeftJustify},
        {"clmnWagonWeightDateTime", QStringLiteral("Ważony"), "WeightDateTime", "0000-00-00 00:00", taLeftJustify},
        {"clmnWagonId", QString(), "Id", "0", taLeftJustify},
    };
    const QFontMetrics fm(gtvWagons->font());
    gtvWagons->Columns().BeginUpdate();
    for (const auto& c : columns) {
        TColumnEh* col = gtvWagons->Columns().Add();
        col->FieldName = QString::fromLatin1(c.Field);
        col->TitleCaption = c.Caption;
        col->Alignment = c.Align;
        col->Persistent = true;
        // the wagon number may show in bold (the error style)
        QFont bold = gtvWagons->font();
        bold.setBold(true);
        const QFontMetrics sample = qstrcmp(c.Name, "clmnWagonNumber") == 0 ? QFontMetrics(bold) : fm;
        // The wider of sample and caption counts, plus 12 pixels of room: a sample of 60 and a
        // caption of 40 give a width of 72.
        col->Width = std::max(sample.horizontalAdvance(QString::fromLatin1(c.Sample)),
                              fm.horizontalAdvance(c.Caption)) + 12;
        if (qstrcmp(c.Name, "clmnWagonId") == 0)
            col->Visible = false;
        // Installed once, although the columns outlive every view-model. The handler therefore
        // looks up FViewModel at each paint and leaves the cell alone when there is no view-model
        // or field.
        if (qstrcmp(c.Name, "clmnWagonNumber") == 0)
            col->OnGetCellParams = [this](TColumnEh* sender, bool, TColCellParamsEh& p) {
                if (!FViewModel || !sender->Field)
                    return;
                // the field reads the row being painted
                if (!FViewModel->WagonNumberCorrect(sender->Field->AsString())) {
                    // TColor keeps red in its lowest byte and blue in the third, the reverse of
                    // the usual RGB notation.
                    p.Font.Color = TColor(0x0000FF); // red
                    p.Font.Font.setBold(true);
                }
            };
    }
    gtvWagons->Columns().EndUpdate();

    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    TBindScope* scope = FSupport->BindScope();
    TBindingsList* list = FBindings.get();
    BindEditText(nullptr, list, leFilterWagonNum, scope, QStringLiteral("WagonNumber"), dirBidirectional);
    BindEditText(nullptr, list, leFilterGroupId, scope, QStringLiteral("GroupId"), dirBidirectional);
    BindEditText(nullptr, list, leFilterConsignee, scope, QStringLiteral("Consignee"), dirBidirectional);
    BindEditText(nullptr, list, leFilterCommodity, scope, QStringLiteral("Commodity"), dirBidirectional);
    BindcxDateEditDate(nullptr, list, leFilterWeightDate, scope, QStringLiteral("WeightData"), dirBidirectional);
    BindControlChecked(nullptr, list, chkFilterLoaded, scope, QStringLiteral("WagonLoaded"), dirBidirectional);
    BindControlChecked(nullptr, list, chkFilterEmpty, scope, QStringLiteral("WagonEmpty"), dirBidirectional);
    // Covers the edit being emptied without the clear button. The test for a non-zero date avoids
    // setting the filter again when it is already 0, and the view-model test covers a change made
    // while the page is unbound.
    connect(leFilterWeightDate, &QLineEdit::textChanged, this, [this](const QString& t) {
        actWeightDateClear->setVisible(!t.isEmpty());
        // a filter date cleared by typing is a filter date 0
        if (t.isEmpty() && FViewModel && FViewModel->WagonsFilterData()->WeightData().Value != 0)
            FViewModel->WagonsFilterData()->SetWeightData(TDateTime(0.0));
    });
}

TfWeightDataImportPageWagons::~TfWeightDataImportPageWagons()
{
    // Has to run here, while the grid still exists: the child controls are deleted only in the
    // base destructor, after the members are gone.
    Detach();
}

// Takes the page off its view-model in reverse order of SetViewModel. This also empties the
// view-model's selection, so the selected wagons must be read before the page is detached or
// destroyed.
void TfWeightDataImportPageWagons::Detach()
{
    FSupport->Detach();
    // The grid lets go of the data source before FOwner deletes it. FDataSet and FSource are plain
    // pointers to objects of FOwner, so they are nulled first and the checks in SelectionChanged
    // and UpdateInfo never meet a deleted dataset.
    gtvWagons->SetDataSource(nullptr);
    FDataSet = nullptr;
    FSource = nullptr;
    FOwner.reset();
    if (FViewModel)
        FViewModel->GetData()->WagonWeightSelected().Clear();
    FViewModel = nullptr;
}

// Setting the same view-model again also starts over with an empty selection and a new dataset.
// Null leaves the page detached.
void TfWeightDataImportPageWagons::SetViewModel(const IPtr<IWeightDataImportVM>& AViewModel)
{
    Detach();
    if (!AViewModel)
        return;
    FViewModel = AViewModel;
    FOwner = std::make_unique<TComponent>();
    FDataSet = FViewModel->CreateWagonsDataSet(FOwner.get());
    // The display texts are hooked up before the grid gets the data source, so its rows are first
    // drawn with them.
    PrepareFields();
    FSource = CreateDataSource(FDataSet, FOwner.get());
    gtvWagons->SetDataSource(FSource);
    FSupport->Attach(FViewModel->WagonsFilterData());
    // A filter date of 0 is shown as an empty edit, not as the calendar day that 0 stands for.
    if (FViewModel->WagonsFilterData()->WeightData().Value == 0)
        leFilterWeightDate->clear();
    FDataSet->AfterScroll = [this](TDataSet*) { UpdateInfo(); };
    // AfterScroll reports only later moves, so the first text is written directly.
    UpdateInfo();
}

// Gives the fields their display texts. The hooks sit on the fields of the current dataset, so
// this is needed for each new one; a field the dataset lacks is skipped. Only the text changes:
// SelectionChanged still reads the real Id through AsLargeInt.
void TfWeightDataImportPageWagons::PrepareFields()
{
    TDBGridEh* grid = gtvWagons;
    if (TField* f = FDataSet->FindField(QStringLiteral("Id")))
        f->OnGetText = [grid](TField* sender, QString& text, bool) {
            // the row painted, else the current one
            const int no = grid->DrawRecNo() > 0 ? grid->DrawRecNo() : sender->DataSet()->RecNo();
            // While the grid paints row 4 with row 1 current, the text is 4; outside painting
            // DrawRecNo is not positive and the current row gives 1.
            text = QString::number(no);
        };
    for (const char* name : {"MassTare", "MassNetto"})
        if (TField* f = FDataSet->FindField(QString::fromLatin1(name)))
            f->OnGetText = [](TField* sender, QString& text, bool) { text = KilogramsAsTonnes(sender); };
    if (TField* f = FDataSet->FindField(QStringLiteral("MaxWeight")))
        f->OnGetText = [](TField* sender, QString& text, bool) {
            // Unlike the two masses this value is not divided, only shown with one decimal: 18.5
            // stays 18.5.
            text = FormatFloat(QStringLiteral("0.0"), sender->AsFloat());
        };
    if (TField* f = FDataSet->FindField(QStringLiteral("WeightDateTime")))
        f->OnGetText = [](TField* sender, QString& text, bool) {
            const TDateTime dt = sender->AsDateTime();
            // Works on a copy, so the shared format settings stay as they are. A time format of
            // hh:mm:ss becomes hh:mm, and one without :ss is unchanged. A date of 0 gives an empty
            // text.
            QString time = FormatSettings().ShortTimeFormat;
            time.remove(QStringLiteral(":ss"));
            text = dt.Value == 0 ? QString()
                                 : FormatDateTime(FormatSettings().ShortDateFormat + u' ' + time, dt);
        };
    // the grid finds its columns' fields again
    gtvWagons->Columns().BeginUpdate();
    gtvWagons->Columns().EndUpdate();
}

// Rebuilds the view-model's selection from the grid's selected rows, in the order the grid lists
// them. The entries point to the same objects as WagonWeightList; nothing is copied.
void TfWeightDataImportPageWagons::SelectionChanged()
{
    if (!FViewModel || !FDataSet)
        return;
    TObjectList<TWagonWeightData>& selected = FViewModel->GetData()->WagonWeightSelected();
    selected.Clear();
    // Indexing the wagons by id once replaces a search of the whole list for each selected row. If
    // two wagons had the same id, the later one would be found.
    QHash<uint64_t, TWagonWeightData*> byId;
    TObjectList<TWagonWeightData>& all = FViewModel->GetData()->WagonWeightList();
    for (int i = 0; i < all.Count(); ++i)
        byId.insert(all[i]->IdValue(), all[i]);
    // Reading a selected row means moving the dataset to it. The position is remembered and the
    // controls are disabled, so the grid does not follow each jump.
    const TBookmark keep = FDataSet->GetBookmark();
    FDataSet->DisableControls();
    for (const TBookmark& b : gtvWagons->SelectedRows().List()) {
        FDataSet->GotoBookmark(b);
        // A row whose id is not in the list gives null and is left out.
        if (TWagonWeightData* w = byId.value(uint64_t(FDataSet->FieldByName(QStringLiteral("Id"))->AsLargeInt())))
            selected.Add(w);
    }
    // The old row is restored before the controls are enabled again, so the grid wakes up on the
    // row the user had.
    FDataSet->GotoBookmark(keep);
    FDataSet->EnableControls();
    UpdateInfo();
}

// Writes the position and the number of selected rows below the grid. It runs after a scroll,
// after a selection change and once when a view-model is set.
void TfWeightDataImportPageWagons::UpdateInfo()
{
    if (!FDataSet) {
        lblInfo->clear();
        return;
    }
    // A negative record number is shown as 0. On the second of three rows with one selected, the
    // finished text is "2 z 3, wybranych: 1".
    const QString position = QStringLiteral("%1 z %2").arg(std::max(FDataSet->RecNo(), 0)).arg(FDataSet->RecordCount());
    QString text = SInfoSelected;
    text.replace(QStringLiteral("%s"), position);
    text.replace(QStringLiteral("%d"), QString::number(gtvWagons->SelectedRows().Count()));
    lblInfo->setText(text);
}

// ---------------------------------------------------------------- wizard
