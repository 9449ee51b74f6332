// The carrier-service login dialog and its process: the boxes as given, OK
// only with both filled, cancel aborting silently, the password coming back
// encoded, the reveal button; the dialog is looked at as a picture.

#include "framework/ui/UiTestSupport.h"
#include "platform/di/Container.h"
#include "printprog/shell/uELPCredentials.h"
#include "programs/pressdeck/uQdFactories.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// gtest finds this printer by argument-dependent lookup, so it has to stay in the global namespace
// beside QString; in the unnamed namespace below it would not be found when a failure is printed.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ELPCredentials : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The container is global to the program, so it is emptied before the registrations are
        // made again and once more in TearDown; nothing a test resolves comes from an earlier one.
        EnsureApp();
        GlobalContainer().Clear();
        PrepareQdFactoriesTypes();
        coder = ServiceLocator::GetService<IQDPasswordCoder>();
    }
    void TearDown() override { GlobalContainer().Clear(); }
    IPtr<IQDPasswordCoder> coder;
};

TEST_F(ELPCredentials, OkNeedsBothBoxesAndGivesTheEncodedPassword)
{
    IPtr<IELPCredentialsReadProcess> process = ServiceLocator::GetService<IELPCredentialsReadProcess>();
    auto* form = dynamic_cast<TELPCredentialsFormProcess*>(process.get());
    ASSERT_NE(form, nullptr);
    QStringList seen;
    // Takes the place of running the dialog: the lambda gets it with the data already in its
    // boxes, acts as the user, and its true stands for OK.
    form->DialogExec = [&](TfELPCredentials& d) {
        seen << d.windowTitle() << d.UserLogin()->text() << d.UserPassword()->text();
        EXPECT_FALSE(d.OkButton()->isEnabled()) << "no password yet";
        EXPECT_EQ(d.UserPassword()->echoMode(), QLineEdit::Password);
        d.UserPassword()->setText(QStringLiteral("tajne hasło"));
        EXPECT_TRUE(d.OkButton()->isEnabled());
        d.UserLogin()->clear();
        EXPECT_FALSE(d.OkButton()->isEnabled()) << "no login";
        d.UserLogin()->setText(QStringLiteral("nowak"));
        // ASSERT_NE returns without a value and so cannot be used in a lambda that returns bool;
        // the if guards the pointer instead.
        QAction* reveal = d.UserPassword()->findChild<QAction*>(QStringLiteral("Reveal"));
        EXPECT_NE(reveal, nullptr);
        if (reveal) {
            // The first trigger shows the password and the second hides it again, so the picture
            // taken between them has the text readable.
            reveal->trigger();
            EXPECT_EQ(d.UserPassword()->echoMode(), QLineEdit::Normal);
            d.grab().save(QStringLiteral(CARV_BINARY_DIR "/tests/printprog/shell/elp-credentials.png"));
            reveal->trigger();
        }
        EXPECT_EQ(d.UserPassword()->echoMode(), QLineEdit::Password);
        return true;
    };
    TELPCredentialsData data{QStringLiteral("kowalski"), QString()};
    process->Execute(data);
    EXPECT_EQ(seen, QStringList({"Logowanie do systemu ELP", "kowalski", ""}));
    EXPECT_EQ(data.UserLogin, QStringLiteral("nowak"));
    // Two checks are needed: the first alone would accept any garbled text, the second alone would
    // accept an encoder that changes nothing.
    EXPECT_NE(data.UserPassword, QStringLiteral("tajne hasło")) << "never in clear";
    EXPECT_EQ(coder->Decode(data.UserPassword), QStringLiteral("tajne hasło"));
}

TEST_F(ELPCredentials, CancelAbortsSilentlyAndChangesNothing)
{
    TELPCredentialsFormProcess process(coder);
    process.DialogExec = [](TfELPCredentials& d) {
        d.UserLogin()->setText(QStringLiteral("inny"));
        return false;
    };
    TELPCredentialsData data{QStringLiteral("kowalski"), QStringLiteral("x")};
    // The login box already holds "inny" when the lambda returns false, so the unchanged data
    // shows that the boxes are copied back only after OK.
    EXPECT_THROW(process.Execute(data), EAbort);
    EXPECT_EQ(data.UserLogin, QStringLiteral("kowalski"));
    EXPECT_EQ(data.UserPassword, QStringLiteral("x"));
}

} // namespace
