#pragma once
// The arrangement of a document view kept between runs in its layout file
// ("DocumentView_*.ini"): which sections are expanded, the height a user gave
// a section, and the widths of a grid's columns. The format is ours
// (docs/formats/document-view-ini.md). A file that is missing, unreadable, of
// another version or of another view kind leaves the designed layout: the
// reader then answers false and gives nothing.
//
// Plain values: no widgets, so the views and the tests share one reader.

#include <QList>
#include <QString>

struct TDocumentViewSectionLayout {
    QString Name;            // the section's object name
    bool Expanded = true;
    int Size = -1;           // pixels at the initial zoom; -1: the designed size
};

struct TDocumentViewColumnLayout {
    QString Grid;            // the grid's object name
    QString Field;           // the column's field name
    int Width = -1;          // pixels at the initial zoom
};

class TDocumentViewLayout {
public:
    static constexpr int Version = 1;
    // More entries than these are a damaged file.
    static constexpr int MaxSections = 256;
    static constexpr int MaxColumns = 1024;
    static constexpr int MaxNameLength = 128;
    static constexpr int MaxSize = 100000;

    QString Kind;  // the view kind that wrote the file
    QList<TDocumentViewSectionLayout> Sections;
    QList<TDocumentViewColumnLayout> Columns;

    // False, and the lists empty, when the file gives no layout of AKind.
    bool LoadFromFile(const QString& AFileName, const QString& AKind);
    // Written whole or not at all; raises the ini file's error when it cannot be.
    void SaveToFile(const QString& AFileName) const;

    // nullptr when the section is not in the file.
    const TDocumentViewSectionLayout* Section(const QString& AName) const;
};
