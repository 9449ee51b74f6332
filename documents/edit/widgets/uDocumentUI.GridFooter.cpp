/*
 * Writes computed totals into a grid's column footers and rewrites them when the model changes.
 * Each entry is bound either to a column pointer or to a field name, and one matching rule decides
 * which footers are written and cleared. Adding an entry refreshes at once, while model signals
 * pass through a flag and a queued call.
 */
#include "documents/edit/widgets/uDocumentUI.GridFooter.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/rtl/Format.h"
#include <QPointer>
#include <cmath>

namespace {
// An entry with a column pointer matches that column alone; without one the names are compared. A
// null column or an empty name matches nothing, so named entries leave columns without a field
// untouched.
bool SumOfColumn(const TColumnEh* AColumn, const QString& AFieldName, const TColumnEh* ASumColumn)
{
    return ASumColumn ? AColumn == ASumColumn
                      : AColumn && !AFieldName.isEmpty() && AColumn->FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0;
}
} // namespace

TGridFooterSums::TGridFooterSums(TDBGridEh* AGrid) : QObject(AGrid), FGrid(AGrid)
{
    // Of finds the object by this name, so the two strings must stay equal.
    setObjectName(QStringLiteral("GridFooterSums"));
    if (QAbstractItemModel* m = FGrid->model()) {
        connect(m, &QAbstractItemModel::modelReset, this, &TGridFooterSums::Queue);
        connect(m, &QAbstractItemModel::dataChanged, this, &TGridFooterSums::Queue);
        connect(m, &QAbstractItemModel::rowsInserted, this, &TGridFooterSums::Queue);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &TGridFooterSums::Queue);
        connect(m, &QAbstractItemModel::layoutChanged, this, &TGridFooterSums::Queue);
    }
}

TGridFooterSums* TGridFooterSums::Of(const TDBGridEh* AGrid)
{
    return AGrid ? AGrid->findChild<TGridFooterSums*>(QStringLiteral("GridFooterSums"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

void TGridFooterSums::Add(const QString& AFieldName, const QString& AFormat, TSumFunc AValue)
{
    for (TSum& s : FSums)
        if (!s.Column && s.FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0) {
            s = TSum{AFieldName, nullptr, AFormat, std::move(AValue), {}};
            Refresh();
            return;
        }
    FSums.push_back(TSum{AFieldName, nullptr, AFormat, std::move(AValue), {}});
    if (FGrid->FooterRowCount() < 1)
        FGrid->SetFooterRowCount(1);
    Refresh();
}

void TGridFooterSums::Add(TColumnEh* AColumn, const QString& AFormat, TSumFunc AValue)
{
    if (!AColumn)
        return;
    // Only pointer entries are looked at. A named entry for the same column stays in the list, and
    // as Refresh writes in list order, the later of the two sets the footer.
    for (TSum& s : FSums)
        if (s.Column == AColumn) {
            s = TSum{QString(), AColumn, AFormat, std::move(AValue), {}};
            Refresh();
            return;
        }
    FSums.push_back(TSum{QString(), AColumn, AFormat, std::move(AValue), {}});
    if (FGrid->FooterRowCount() < 1)
        FGrid->SetFooterRowCount(1);
    Refresh();
}

void TGridFooterSums::Clear()
{
    // The entries still tell which footers to blank, so the list is emptied last.
    for (const TSum& s : FSums)
        for (int i = 0; i < FGrid->ColumnCount(); ++i)
            if (TColumnEh* c = FGrid->Column(i); SumOfColumn(c, s.FieldName, s.Column))
                c->Footer.Value.clear();
    FSums.clear();
    Repaint();
}

QString TGridFooterSums::FormatSum(const QString& AFormat, double AValue)
{
    // Infinity or NaN, such as zero divided by zero, leaves the footer blank.
    if (!std::isfinite(AValue))
        return QString();
    return FormatFloat(AFormat, AValue);
}

void TGridFooterSums::Refresh()
{
    // Lowered first: a queued call still pending then has nothing to do, and a change that arrives
    // while the sums are read can queue a new refresh.
    FQueued = false;
    for (TSum& s : FSums) {
        s.Text = s.Value ? FormatSum(s.Format, s.Value()) : QString();
        for (int i = 0; i < FGrid->ColumnCount(); ++i)
            if (TColumnEh* c = FGrid->Column(i); SumOfColumn(c, s.FieldName, s.Column)) {
                c->Footer.ValueType = fvtStaticText;
                c->Footer.Value = s.Text;
                c->Footer.Alignment = taRightJustify;
            }
    }
    Repaint();
}

void TGridFooterSums::Repaint()
{
    // the footer row is a child widget of the grid
    for (QWidget* w : FGrid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->update();
}

QString TGridFooterSums::Text(const QString& AFieldName) const
{
    for (const TSum& s : FSums)
        if (!s.Column && s.FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return s.Text;
    return QString();
}

QString TGridFooterSums::Text(const TColumnEh* AColumn) const
{
    for (const TSum& s : FSums)
        if (s.Column ? s.Column == AColumn : SumOfColumn(AColumn, s.FieldName, nullptr))
            return s.Text;
    return QString();
}

void TGridFooterSums::Queue()
{
    if (FQueued)
        return;
    FQueued = true;
    // The object is the call's context, so Qt drops the call if the object is deleted first.
    QMetaObject::invokeMethod(this, [this] {
        if (FQueued)
            Refresh();
    }, Qt::QueuedConnection);
}
