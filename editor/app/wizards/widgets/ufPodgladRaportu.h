#pragma once
// The report preview window of a program with a graphical display: the
// prepared pages on the right; with data editing, on the left one page per
// data set of the report's container (in container order), each a field
// grid of the current row with a navigator whose refresh button posts a
// pending edit and prepares the report again.
//
// Ownership: the window owns its widgets (Qt parents); the report, the
// data sets and the refresh callback belong to the caller and outlive the
// window.

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QScrollArea;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;
class TDataSet;
class TfrxReportEngine;

// One data set's page: a row per field with the current row's values, and
// a navigator (first, prior, next, last, post, cancel, refresh).
class TfPreviewReportDataSetEditor : public QWidget {
    Q_OBJECT
public:
    TfPreviewReportDataSetEditor(TDataSet* ADataSet, const QString& ACaption, QWidget* AParent = nullptr);
    TDataSet* DataSet() const { return FDataSet; }
    QTableWidget* Grid() const { return FGrid; }
    // Shows the current row again.
    void Wczytaj();
    // Presses a navigator button: 0 first, 1 prior, 2 next, 3 last, 8 post,
    // 9 cancel, 12 refresh.
    void Nawiguj(int AButton);

signals:
    void Odswiez(TfPreviewReportDataSetEditor* AEditor);

private:
    void Zmiana(int ARow, int AColumn);
    TDataSet* FDataSet;
    QTableWidget* FGrid;
    bool FWczytywanie = false;
};

class TfPodgladRaportu : public QDialog {
    Q_OBJECT
public:
    // AZbiory: the data sets with their names, in container order; empty
    // without data editing. AOdswiez prepares the report again.
    TfPodgladRaportu(TfrxReportEngine& ARaport, const QList<QPair<QString, TDataSet*>>& AZbiory,
                     std::function<void()> AOdswiez, QWidget* AParent = nullptr);
    QTabWidget* Strony() const { return FStrony; }
    int LiczbaStron() const { return FPodglad.size(); }
    // Shows the report's prepared pages again.
    void PokazStrony();

private:
    void Odswiez(TfPreviewReportDataSetEditor* AEditor);
    TfrxReportEngine& FRaport;
    std::function<void()> FOdswiez;
    QTabWidget* FStrony = nullptr;
    QScrollArea* FObszar = nullptr;
    QWidget* FKartki = nullptr;
    QVBoxLayout* FKartkiUklad = nullptr;
    QList<QLabel*> FPodglad;
};

// Makes this window the report processes' preview (a program with a
// QApplication calls it at start-up); the window runs modally.
void RegisterRvPodgladRaportuOkno();
