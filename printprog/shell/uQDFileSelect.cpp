/*
 * Edits one file name in a line edit that the user fills by typing, by picking a macro or through
 * the model's chooser. Typed text goes straight to OnChanged, while macros and chosen files pass
 * through Put, which calls it itself. The frame doesn't store the name in its model: the owner
 * does, from OnChanged or by reading the box. The owner loads text with SetFileName, which reports
 * nothing.
 */
#include "printprog/shell/uQDFileSelect.h"

#include "framework/HbExcept.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/shell/uSetupPages.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- one file name

TfFileSelect::TfFileSelect(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fFileSelect"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Nazwa pliku graficznego dla dokumentu:"), this);
    FFileName = new QLineEdit(this);
    FFileName->setObjectName(QStringLiteral("FileName"));
    label->setBuddy(FFileName);
    l->addWidget(label);
    l->addWidget(FFileName);
    FMacros = new QMenu(this);
    FMacros->setObjectName(QStringLiteral("Macros"));
    QAction* drop = FFileName->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("MacroDrop"));
    drop->setToolTip(QStringLiteral("Makra ścieżek"));
    connect(drop, &QAction::triggered, this, [this] {
        if (!FMacros->isEmpty())
            FMacros->popup(FFileName->mapToGlobal(QPoint(0, FFileName->height())));
    });
    FChoose = FFileName->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    FChoose->setObjectName(QStringLiteral("Choose"));
    FChoose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Ctrl+Return opens the chooser only while this line edit has the focus, so several such
    // frames can share a window.
    FChoose->setShortcutContext(Qt::WidgetShortcut);
    connect(FChoose, &QAction::triggered, this, [this] {
        if (!FViewModel)
            return;
        // Qt doesn't support exceptions leaving a slot, so a failing chooser is reported here and
        // the text stays as it was.
        try {
            const QString chosen = FViewModel->SelectFileName();
            if (!chosen.isEmpty())
                Put(chosen);
        } catch (const std::exception& e) {
            QDSetupShowError(e);
        }
    });
    // textEdited fires for the user's edits but not for setText, so loading a name isn't taken for
    // a change.
    connect(FFileName, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (OnChanged)
            OnChanged(t);
    });
}

void TfFileSelect::SetViewModel(const IPtr<IQDOptionsFileNameVMBase>& Value)
{
    if (Value.get() == FViewModel.get())
        return;
    FViewModel = Value;
    FMacros->clear();
    IPtr<IHbEnumerationNames<QString>> macros = FViewModel ? FViewModel->Macros() : nullptr;
    if (!macros)
        return;
    for (const THbIdNameRec<QString>& m : macros->ToArray()) {
        // The tab puts the macro's name in the menu's shortcut column, beside its Id.
        QAction* a = FMacros->addAction(QStringLiteral("%1\t%2").arg(m.Id, m.Name));
        a->setData(m.Id);
        connect(a, &QAction::triggered, this, [this, macro = m.Id] { Put(macro); });
    }
}

void TfFileSelect::SetFileName(const QString& AValue)
{
    if (FFileName->text() != AValue)
        FFileName->setText(AValue);
}

void TfFileSelect::Put(const QString& AText)
{
    // Replaces the whole text, and calls OnChanged by hand because setText emits no textEdited.
    FFileName->setText(AText);
    FFileName->setFocus();
    FFileName->end(false);
    if (OnChanged)
        OnChanged(AText);
}

// ---------------------------------------------------------------- entry dialog
