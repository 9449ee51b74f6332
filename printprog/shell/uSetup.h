#pragma once
// The print program's settings dialog "Ustawienia programu": a tree of
// categories over a stack of pages, each page editing a group of fields of
// the options row (the options data module's one-row table). Nothing reaches
// the options object or its files before "&OK".
//
// Ownership: the dialog owns its options data module and every page (Qt
// children of the stack). Page factories are resolved per page and dropped
// once their page is made; a produced page belongs to the widget given as
// its owner.

#include "framework/ui/HbFieldBinder.h"
#include "printprog/shell/uQDOpcjeUIIntf.h"
#include "platform/rtti/Interfaces.h"
#include <QVariant>
#include <QPair>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TDataSource;
class TField;
class TdmOpcje;
class TQDOpcje;

inline constexpr const char* SSetupCaption = "Ustawienia programu";
// Shown on "Wysyłka e-mail" while a login is chosen without encryption.
inline constexpr const char* SSetupSmtpUnencryptedLogin =
    "Uwaga: bez szyfrowania nazwa użytkownika i hasło zostaną wysłane do serwera otwartym tekstem.";

// The options row's controls bind through the framework's field binder.
using TQDFieldBinder = THbFieldBinder;

// A page of controls described by a table; the pages designed into the
// dialog and the factory families are made of these. Each control is named
// by its field; a radio group's box and button group too, a look-up is a
// drop-down list whose items carry their keys (filled by the table or later
// by its page), a track bar shows its value beside it.
struct TQDSetupFieldSpec {
    enum TKind { Check, Text, Number, Group, Radio, Lookup, Slider } Kind;
    QString Caption;
    QString Field;
    int Minimum = 0;
    int Maximum = 0;
    // Radio buttons (tag, caption) or look-up items (key, caption).
    QList<QPair<QVariant, QString>> Choices = {};
    int Step = 1;
    // Writes only while it holds the focus (its field is also set by others).
    bool FocusOnly = false;
    int MaxLength = 0;
};
QWidget* QDSetupFieldsPage(QWidget* AOwner, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs);
// The same into a page made by its caller (a named form); returns APage.
QWidget* QDSetupFillFieldsPage(QWidget* APage, TDataSet* AOpcje, const QList<TQDSetupFieldSpec>& ASpecs);

// The rows of such tables.
namespace QDSetupSpec {
using Spec = TQDSetupFieldSpec;
Spec Chk(const char* c, const char* f);
Spec Txt(const char* c, const char* f);
Spec Num(const char* c, const char* f, int lo, int hi);
Spec Grp(const char* c);
Spec Lkp(const char* c, const char* f, QList<QPair<QVariant, QString>> items = {}, bool focusOnly = false);
Spec Rad(const char* c, const char* f, std::initializer_list<std::pair<int, const char*>> radios, bool focusOnly);
Spec Sld(const char* c, const char* f, int lo, int hi);
// The label sheet radios of R16 and the CD Cargo label.
Spec LabelSheet(const char* f);
Spec Len(Spec s, int length);
// Prefixes the fields of a family form with its option object's name.
QList<Spec> Rebound(const char* prefix, QList<Spec> specs);
} // namespace QDSetupSpec
// The binder of a table-made page.
TQDFieldBinder* QDSetupPageBinder(QWidget* APage);

// A page the dialog has a factory make: the factory's key and the page that
// receives the produced control. Resolved in the order collected.
struct THbCreateInfo {
    QString IId;
    QWidget* PageHost = nullptr;
    void Init(const QString& AIId, QWidget* APageHost);
};

// The copies per document kind ("Ilości kopii"): the kind's name read-only,
// its number of copies editable; no row is added or deleted here.
class TFrIloscKopii : public QWidget {
public:
    explicit TFrIloscKopii(QWidget* AOwner);
    // The copies table (fields "Typ", "Nazwa", "IloscKopii"); not owned.
    void SetDataSet(TDataSet* ATable);
    // Shows the table, the first column frozen.
    void IloscKopiiOdczytaj();
    // Nothing: every edit is written into the table at once.
    void IloscKopiiZapisz();
    QTableWidget* Grid() const { return FGrid; }

private:
    QTableWidget* FGrid = nullptr;
    TDataSet* FTable = nullptr;
    bool FFilling = false;
};

class TFSetup : public QDialog {
public:
    // AOpcje: the options to edit (the main data module's when null); not owned.
    explicit TFSetup(QWidget* AOwner = nullptr, TQDOpcje* AOpcje = nullptr);
    ~TFSetup() override;

    QTreeWidget* PLTOpcje() const { return FTree; }
    QStackedWidget* PLStrony() const { return FPages; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* DefaultsButton() const { return FDefaults; }
    TdmOpcje* dmOpcje() const { return FDm.get(); }
    // The page a tree node shows.
    QWidget* PageOf(QTreeWidgetItem* AItem) const;
    // Selects the node with this caption (as shown) and its page.
    bool SelectNode(const QString& ACaption);
    // The dialog's action-update rules, run on every idle turn.
    void UpdateActions();

    // Asks the user wagon-pattern question (a warning, Yes/No); true for Yes.
    std::function<bool(const QString&)> AskContinue;
    QLineEdit* WagonPatternBox() const { return FWagonPattern; }
    QListWidget* PrinterList() const { return FPrinters; }
    QTableWidget* CopiesGrid() const { return FCopies; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void done(int AResult) override;

private:
    void CreatePages();
    void FillLookups();
    void AddPrinterList(QWidget* APage);
    void ShowSelectedPrinter();
    QWidget* CreateCopiesPage();
    void FillCopies();
    void NumberTree();
    void OkClicked();
    void DefaultsClicked();
    void RestorePlacement();
    void SavePlacement() const;
    void Reload();

    TQDOpcje* FOpcje;
    std::unique_ptr<TdmOpcje> FDm;
    QTreeWidget* FTree;
    QStackedWidget* FPages;
    QWidget* FEmpty = nullptr;
    QPushButton* FOk;
    QPushButton* FCancel;
    QPushButton* FHelp;
    QPushButton* FDefaults;
    QComboBox* FUstawienia = nullptr;
    QLabel* FSmtpWarning = nullptr;
    QLineEdit* FWagonPattern = nullptr;
    QListWidget* FPrinters = nullptr;
    QButtonGroup* FPrinterRadios = nullptr;
    TFrIloscKopii* FCopiesFrame = nullptr;
    QTableWidget* FCopies = nullptr;
    QList<TQDFieldBinder*> FBinders;
    QHash<QTreeWidgetItem*, QWidget*> FNodePages;
    bool FPlacementRestored = false;
};
