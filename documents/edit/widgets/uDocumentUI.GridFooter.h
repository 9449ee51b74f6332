#pragma once
// Footer sums of a section grid: the footer of each named column shows its
// sum as a text in the column's format (",0", "0.00"), read from the
// function the form gives (a view-model's sum); the texts follow every data
// change of the grid, gathered into one refresh per turn of the event loop.
//
// Ownership: the sums object is a child of its grid; the functions it holds
// must stay callable while the grid lives (a form clears them with Clear
// before what they read goes).

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class TDBGridEh;
class TColumnEh;

class TGridFooterSums : public QObject {
    Q_OBJECT
public:
    using TSumFunc = std::function<double()>;
    explicit TGridFooterSums(TDBGridEh* AGrid);
    static TGridFooterSums* Of(const TDBGridEh* AGrid);

    // The footer of the field's column; a later Add for the field replaces it.
    void Add(const QString& AFieldName, const QString& AFormat, TSumFunc AValue);
    // The footer of a column without field (a count the form computes).
    void Add(TColumnEh* AColumn, const QString& AFormat, TSumFunc AValue);
    void Clear();
    // Every footer's text now (also the one a column shows after a reload).
    void Refresh();
    // The text last put into the field's footer; empty when none.
    QString Text(const QString& AFieldName) const;
    QString Text(const TColumnEh* AColumn) const;
    // The sum as a footer shows it (platform format settings).
    static QString FormatSum(const QString& AFormat, double AValue);

private:
    struct TSum {
        QString FieldName;
        const TColumnEh* Column = nullptr;
        QString Format;
        TSumFunc Value;
        QString Text;
    };
    void Queue();
    void Repaint();
    TDBGridEh* FGrid;
    std::vector<TSum> FSums;
    bool FQueued = false;
};
