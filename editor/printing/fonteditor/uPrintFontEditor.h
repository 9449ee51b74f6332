#pragma once
// The dot editor of one downloadable character: a grid of 16 x 16 pixel
// buttons (a click toggles a dot) beside a preview of the character at one
// pixel per dot, and the property-edit dialog that runs it between a
// character definition and its edit mediator. Meant for the object
// repository editor's property grid (a dialog button on a CharDefinition
// property); windowed, so it lives apart from the text-mode editor.
//
// Ownership: widgets are owned by their Qt parents; the dialog owns its
// mediator; the definition is the caller's.

#include "editor/printing/drivers/uPrintDriverChars.h"
#include <QDialog>
#include <QWidget>
#include <memory>
#include <vector>

class QScrollArea;
class TDotButton;

class TfPrintFontEditor : public QWidget, public TCharDotEditor {
    Q_OBJECT
public:
    explicit TfPrintFontEditor(QWidget* AParent = nullptr);

    void SetGridSize(int AColumns, int ARows) override;
    int Columns() const override { return FSizeX; }
    int Rows() const override { return FSizeY; }
    bool Dot(int ARow, int AColumn) const override;
    void SetDot(int ARow, int AColumn, bool AOn) override;
    void RedrawPreview() override;
    void EnsureClientHeight(int AHeight) override;

    // The button of a row and column (for tests and key handling).
    QWidget* DotButton(int ARow, int AColumn) const;
    QWidget* PFont() const { return FPFont; }
    QWidget* Preview() const { return FPreview; }

    static constexpr int DotSize = 16;

private:
    QScrollArea* FScroll;
    QWidget* FPFont;
    QWidget* FPreview;
    std::vector<TDotButton*> FButtons;
    int FSizeX = 0;
    int FSizeY = 0;
    int FDotSizeX = DotSize;
    int FDotSizeY = DotSize;
};

// "%s edytor znaku: %d: %s" over the item's definition: OK takes the dots
// into the definition, Anuluj leaves it. Exception "Nie znaleziono mediatora
// edycji dla klasy: %s" for a definition class without a mediator.
class TCharDefinitionEditDialog : public QDialog {
    Q_OBJECT
public:
    TCharDefinitionEditDialog(TCharInfoItem& AItem, QWidget* AParent = nullptr);
    ~TCharDefinitionEditDialog() override;
    TfPrintFontEditor* Editor() const { return FEditor; }
    void accept() override;

private:
    TfPrintFontEditor* FEditor;
    std::unique_ptr<TCharDefinitionEditMediator> FMediator;
};

// Runs the dialog modally; true when it ended with OK.
bool EditCharDefinition(TCharInfoItem& AItem, QWidget* AParent = nullptr);

// The loader of the Loader property: asks for a ".ftb" file ("Wybór pliku
// fontów") and loads it into the font; false when cancelled.
bool LoadCharInfoFontFile(TCharInfo& AFont, QWidget* AParent = nullptr);

// The property editors of the object-repository editor's grid: a dialog
// button on every TCharDefinition property (the dot editor of its
// character) and on the Loader property of TCharInfo, which reads "Press
// button to load font." and loads a font file. Once per process, with a
// display.
void RegisterPrintFontEditors();
