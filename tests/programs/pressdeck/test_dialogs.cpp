// The main window's small dialogs: go to with its range message, the zoom
// choice, the about box with and without the build's commit, the signal.

#include "PressdeckTestSupport.h"
#include "platform/di/Container.h"
#include "printprog/shell/uMainFormDialogs.h"
#include "programs/pressdeck/uQdFactories.h"
#include "framework/ui/HbDialogs.h"
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The search goes through nested children too, and the texts keep their "&" mnemonics, so the
// lists compared with the result must spell both the marker and the order.
QStringList ButtonTexts(QWidget* w)
{
    QStringList t;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        t << b->text();
    return t;
}

TEST(GotoPage, ANumberPastTheLastShowsTheRangeAndStaysOpen)
{
    EnsureWidgetTestApp();
    TFGotoPage d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Idź do listu..."));
    EXPECT_EQ(ButtonTexts(&d), QStringList({"OK", "&Anuluj", "Po&moc"}));
    QStringList shown;
    // Refusals are collected here instead of shown, so each case can check how many messages came
    // and their wording.
    d.ShowError = [&](const QString& m) { shown << m; };
    d.FCurrent = 2;
    d.FMax = 3;
    d.show();
    EXPECT_EQ(d.NEPage->value(), 2) << "starts at the current one";
    // With FMax at 3, 4 is one past the end, 0 and -1 lie below the first page, and 3 is the bound
    // itself, which is accepted. The message quotes the refused number, so the page box has to
    // hold values outside 1 to 3: if it clamped 4 to 3, the dialog would close instead of
    // complaining.
    const struct {
        int value;
        bool closes;
    } cases[] = {{4, false}, {0, false}, {-1, false}, {3, true}};
    for (const auto& c : cases) {
        d.show();
        // A refused case leaves its message in the list; without the clearing, the next case would
        // count two.
        shown.clear();
        d.NEPage->setValue(c.value);
        QTest::keyClick(d.NEPage, Qt::Key_Return);  // the default button
        EXPECT_EQ(d.isVisible(), !c.closes) << c.value;
        if (!c.closes) {
            ASSERT_EQ(shown.size(), 1) << c.value;
            EXPECT_EQ(shown[0], QStringLiteral("Numer %1 nie jest prawidłową wartością. Podaj liczbę z zakresu od 1 do 3")
                                    .arg(c.value));
        } else {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.GetPageNo(), 3);
        }
    }
}

TEST(Sizing, TheItemsAreTheZoomIndexes)
{
    EnsureWidgetTestApp();
    TFSizing d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Powiększenie"));
    QStringList items;
    for (QAbstractButton* b : d.Items->buttons())
        items << b->text();
    EXPECT_EQ(items, QStringList({"&Cała strona", "&Szerokość", "25%", "&50%", "&100%", "&200%", "&400%", "&800%"}));
    // The index counts from zero in the order of the list above: 0 is the whole page, 1 the width,
    // 2 is 25%, so 5 is 200%.
    d.SetItemIndex(5);
    EXPECT_EQ(d.ItemIndex(), 5);
    EXPECT_EQ(d.Items->checkedButton()->text(), QStringLiteral("&200%"));
}

TEST(AboutBox, TheCommitLineOnlyWhenTheBuildKnowsIt)
{
    EnsureWidgetTestApp();
    TFAboutBox without(QStringLiteral("1.0.0.0"), QString(), QString());
    EXPECT_EQ(without.windowTitle(), QStringLiteral("O programie..."));
    EXPECT_EQ(without.Version->text(), QStringLiteral("Wersja: 1.0.0.0"));
    EXPECT_TRUE(without.lblCommit->text().isEmpty());
    // The box is never shown here, so isVisible() would be false for every label; isVisibleTo()
    // tells whether the label would appear once the box does.
    EXPECT_FALSE(without.lblCommit->isVisibleTo(&without));
    EXPECT_FALSE(without.LAddress->isVisibleTo(&without)) << "no address is built in";

    TFAboutBox with(QStringLiteral("1.0.0.0"), QStringLiteral("0123456789ab"), QStringLiteral("www.example.com"));
    EXPECT_EQ(with.lblCommit->text(), QStringLiteral("Commit: 0123456789ab"));
    EXPECT_TRUE(with.lblCommit->isVisibleTo(&with));
    EXPECT_TRUE(with.LAddress->text().contains(QStringLiteral("href=\"https://www.example.com\"")));
    EXPECT_EQ(with.LAddress->cursor().shape(), Qt::PointingHandCursor);
}

TEST(Signal, IsTheDesktopsBeep)
{
    EnsureWidgetTestApp();
    // The container is shared by the whole process, so it is emptied before and after, keeping
    // registrations from leaking between tests.
    GlobalContainer().Clear();
    RegisterQDSignal();
    IPtr<IQDSignal> signal = GlobalContainer().Resolve<IQDSignal>();
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal.get(), GlobalContainer().Resolve<IQDSignal>().get()) << "one for the run";
    // Nothing checks the sound itself; the calls only have to return.
    signal->Error();
    signal->Warning();
    GlobalContainer().Clear();
}

// Runs AWork on the next modal window that opens.
void OnNextModal(std::function<void(QWidget*)> AWork)
{
    // A modal window blocks its caller in its own event loop, so the work must be armed beforehand
    // and run from a timer, which that loop keeps serving. The timer lives on the heap because it
    // outlasts this function.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, AWork] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped first, so the work runs once; deleteLater() because the timer is still
            // inside its own timeout signal.
            timer->stop();
            timer->deleteLater();
            AWork(w);
        }
    });
    timer->start();
}

TEST(EditingServices, ConfirmationsAskTheirQuestionAndEnterAnswersNo)
{
    EnsureWidgetTestApp();
    GlobalContainer().Clear();
    PrepareQdFactoriesTypes();
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"QD_DANE_CZYSC_DOKUMENT_POTWIERDZENIE", "Usunąć wszystkie dane z bieżącego listu w aktywnym oknie?"},
        {"QD_DOCUMENT_VIEW_CONFIG_REMOVE_CONFIRMATION", "Usunąć zapisane ustawienia wyglądu dokumentu w aktywnym oknie?"},
        {"QD_DOKUMENT_DANE_ZAPISZ_JAKO_DOMYSLNE_POTWIERDZENIE", "Zapisać dane aktywnego dokumentu jako ustawienie domyślne?"},
    };
    for (const auto& c : cases) {
        IPtr<IHbBooleanResultView> view = GlobalContainer().Resolve<IHbBooleanResultView>(QString::fromLatin1(c.name));
        ASSERT_TRUE(view) << c.name;
        // The first view is still held while the second is made, so differing addresses do prove
        // two objects.
        EXPECT_NE(view.get(), GlobalContainer().Resolve<IHbBooleanResultView>(QString::fromLatin1(c.name)).get())
            << "a new question at every resolution";
        QString asked;
        OnNextModal([&](QWidget* w) {
            asked = qobject_cast<QMessageBox*>(w)->text();
            // Return presses the default button, so the false result below shows that the default
            // is the refusal.
            QTest::keyClick(w, Qt::Key_Return);
        });
        EXPECT_FALSE(view->Execute()) << c.name;
        EXPECT_EQ(asked, QString::fromUtf8(c.text));
    }
    // the graphic files printed under the copies
    IPtr<IHbFileNameGetter> chooser = GlobalContainer().Resolve<IHbFileNameGetter>(QStringLiteral("QD_SETUP_UI_SELECT_GRAPHIC_FILE"));
    QString title;
    QStringList filters;
    // Title and filters are read while the chooser is open, then it is dismissed as by Cancel.
    OnNextModal([&](QWidget* w) {
        title = w->windowTitle();
        filters = qobject_cast<QFileDialog*>(w)->nameFilters();
        static_cast<QDialog*>(w)->reject();
    });
    // A dismissed chooser reports by throwing EAbort, not by returning an empty name, so callers
    // need no check of the result.
    EXPECT_THROW(chooser->GetFileName(), EAbort);
    EXPECT_EQ(title, QStringLiteral("Wybierz "));
    EXPECT_TRUE(filters.join(u' ').contains(QLatin1String("*.png")) && filters.join(u' ').contains(QLatin1String("*.jpg")))
        << filters.join(u';').toStdString();
    GlobalContainer().Clear();
}

} // namespace
