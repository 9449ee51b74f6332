#pragma once
// The main window's actions as data (name, category, caption, shortcut,
// menu, toolbar), the rules that enable them as one function over facts
// about the active child window, and the texts of the scale box. Nothing
// here touches a window, so the rules are tested as a table.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

struct TQDActionDef {
    const char* Name;
    const char* Category;  // File, View, Window, Help, ELP, Edit, Functions
    const char* Caption;
    const char* Shortcut;  // portable text of QKeySequence, "" for none
    const char* Menu;      // the menu it is on
    const char* Toolbar;   // the toolbar it is on, "" for none
    int ImageIndex;        // in the main action image list, -1 for none
};

// Every action of the main window, in menu order.
const QList<TQDActionDef>& QDMainActionDefs();
// The menus, in the menu bar's order, and the toolbars.
const QStringList& QDMainMenus();
const QStringList& QDMainToolbars();

// What the rules look at, as the main window finds it.
struct TQDActionFacts {
    int ChildCount = 0;
    // the active child window
    bool Navigated = false;  // supports IDocumentNavigated
    bool NextEnabled = false, LastEnabled = false, PrevEnabled = false, FirstEnabled = false;
    bool GotoItemEnabled = false, DeleteEnabled = false;
    bool Scaled = false;     // supports IDocumentViewScaled
    bool Preview = false;    // supports IPreviewForm
    // the current workbook view-model
    bool Workbook = false;
    bool HasSection = false;  // DocumentActiveHasSection
    bool ELP = false;         // an e-consignment-note workbook
    int NoteCount = 0;        // its notes
    bool ShipmentId = false;  // the active note has a shipment id
    bool GroupId = false;     // the active note has a group id
    // the carrier credentials held for the connection
    bool CredentialsHeld = false;
};

// The enabled state of every action the rules govern, by action name; the
// scale box is "Skala". Actions not in the result are always enabled.
QHash<QString, bool> QDActionsEnabled(const TQDActionFacts& AFacts);

// The scale box.
inline constexpr const char* SQDScaleBoxName = "Skala";
const QStringList& QDZoomItems();
// The zoom index of a scale-box text; -1 when it is none of the items.
int QDZoomIndexOf(const QString& AText);
// The scale of a zoom index of 2 and above (an index above 6 means 800).
int QDZoomScale(int AIndex);
// "%d%%" of a scale.
QString QDScaleText(int AScale);
// The navigation display "%d:%d", empty when there is nothing to count.
QString QDNavigationText(int ACurrent, int ACount);
