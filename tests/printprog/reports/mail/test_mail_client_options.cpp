// The SMTP connection settings: defaults, what a store keeps, the held
// account, copies and the display-name lists.

#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbDataSetPersistent.h"
#include "framework/data/HbADDataSetCreators.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The registrations run once before the first test of the suite, not before each one. The tests
// therefore share them and can build, store and read back options without any set-up of their own.
class MailClientOptions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterHbDataSetPersistentTypes();
        THbFDDefaultMemoryDataSetCreator::Register();
        RegisterPrintprogReportsMailTypes();
    }
};

// Stores to a string, not to a file, so that two objects can be compared by their stored text.
QString Stored(const THbSendMailClientOptions& o) { return THbXMLSerializerCore::ObjectSerializeToString(&o); }

TEST_F(MailClientOptions, DefaultsAndWhatAStoreKeeps)
{
    THbSendMailClientOptions o;
    EXPECT_EQ(o.AuthType(), smtpAuthAutoSelect);
    EXPECT_EQ(o.ContentType(), smtpPlainText);
    EXPECT_EQ(o.Security(), smtpSecStartTls);
    EXPECT_EQ(o.Port(), "587");
    EXPECT_TRUE(o.Host().isEmpty() && o.HdrFrom().isEmpty() && o.SenderName().isEmpty());
    EXPECT_TRUE(o.UserName().isEmpty() && o.UserPassword().isEmpty() && o.UserPasswordEncoded().isEmpty());

    // Defaults of the ordinal settings and the default port stay out of the file.
    const QString fresh = Stored(o);
    // Most tags are searched without their closing bracket, so one with attributes is found as
    // well. UserPassword needs the bracket: without it the search would also match the start of
    // UserPasswordEncoded.
    for (const char* absent : {"<AuthType", "<ContentType", "<Port", "<Security", "<UserPassword>", "<CAFile"})
        EXPECT_FALSE(fresh.contains(QLatin1String(absent))) << absent << "\n" << fresh.toStdString();

    // Port, security and authentication get values other than the defaults checked above. A
    // default would be left out of the stored text and there would be nothing to find.
    o.SetPort(QStringLiteral("465"));
    o.SetSecurity(smtpSecImplicitTls);
    o.SetAuthType(smtpAuthNone);
    o.SetUserName(QStringLiteral("jan"));
    o.SetUserPassword(QStringLiteral("tajne hasło"));
    const QString changed = Stored(o);
    EXPECT_TRUE(changed.contains(QLatin1String("<Port>465</Port>"))) << changed.toStdString();
    EXPECT_TRUE(changed.contains(QLatin1String("smtpSecImplicitTls")));
    EXPECT_TRUE(changed.contains(QLatin1String("smtpAuthNone")));
    EXPECT_TRUE(changed.contains(QLatin1String("<UserName>jan</UserName>")));
    // The password only in its coded form, never in plain.
    EXPECT_FALSE(changed.contains(QLatin1String("tajne")));
    // The # directly after the tag is the start of the coded form; the next test shows that the
    // code of a non-empty password begins this way.
    EXPECT_TRUE(changed.contains(QLatin1String("<UserPasswordEncoded>#")));

    // Read back into a new object: the same settings and account.
    THbSendMailClientOptions back;
    // The text holds no plain password, so the one compared below can only have come from decoding
    // the UserPasswordEncoded element.
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, changed);
    EXPECT_EQ(back.Port(), "465");
    EXPECT_EQ(back.Security(), smtpSecImplicitTls);
    EXPECT_EQ(back.AuthType(), smtpAuthNone);
    EXPECT_EQ(back.UserName(), "jan");
    EXPECT_EQ(back.UserPassword(), "tajne hasło");
}

TEST_F(MailClientOptions, EncodedPasswordRoundTripsAndRejectsBadCodes)
{
    struct Case {
        // The passwords cover the empty text, a single letter, letters of more than one byte in
        // UTF-8, and the characters # and $ that the coded form itself uses as marks.
        const char* password;
    } cases[] = {{""}, {"a"}, {"Zażółć gęślą jaźń"}, {"with \"quotes\" and #hash$"}};
    for (const Case& c : cases) {
        THbSendMailClientOptions a;
        a.SetUserPassword(QString::fromUtf8(c.password));
        const QString encoded = a.UserPasswordEncoded();
        if (*c.password) {
            EXPECT_TRUE(encoded.startsWith('#')) << c.password;
            EXPECT_FALSE(encoded.contains(QString::fromUtf8(c.password))) << c.password;
        } else {
            EXPECT_TRUE(encoded.isEmpty());
        }
        THbSendMailClientOptions b;
        // Setting the code must fill the plain password, and asking for the code again must give
        // the same text. A store read and written again therefore does not change.
        b.SetUserPasswordEncoded(encoded);
        EXPECT_EQ(b.UserPassword(), QString::fromUtf8(c.password));
        EXPECT_EQ(b.UserPasswordEncoded(), encoded);
    }

    THbSendMailClientOptions o;
    o.SetUserPassword(QStringLiteral("keep"));
    // "12" has no mark in front, 300 does not fit into a byte, and "a" is not a decimal digit.
    for (const char* bad : {"12", "#300", "#a"}) {
        EXPECT_THROW(o.SetUserPasswordEncoded(QString::fromLatin1(bad)), HbConvertError) << bad;
        // The setter must check the whole code before it changes anything: after the exception the
        // earlier password is still held.
        EXPECT_EQ(o.UserPassword(), "keep") << bad;
    }
    // Hexadecimal items are accepted as the stored form allows them.
    THbSendMailClientOptions h;
    h.SetUserPassword(QStringLiteral("x"));
    // One plain byte gives one held byte, which is written here as $ and its hexadecimal digits.
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended into a longer
    // number.
    const QByteArray held = ScrambleCredential(QByteArrayLiteral("x"));
    h.SetUserPasswordEncoded(QStringLiteral("$%1").arg(uint8_t(held[0]), 0, 16));
    EXPECT_EQ(h.UserPassword(), "x");
}

TEST_F(MailClientOptions, ScramblerIsItsOwnInverseUnderTheConstant)
{
    const QByteArray plain = QByteArrayLiteral("hasło");
    const QByteArray held = ScrambleCredential(plain);
    EXPECT_NE(held, plain);
    EXPECT_EQ(held.size(), plain.size());
    // Scrambling twice gives the plain bytes back, so one function serves both directions. The
    // length stays the same, and empty input gives empty output.
    EXPECT_EQ(ScrambleCredential(held), plain);
    EXPECT_TRUE(ScrambleCredential(QByteArray()).isEmpty());
    // For 0x1234 the key holds the constant in its upper 16 bits and the same four hexadecimal
    // digits reversed, 4321, in its lower 16.
    EXPECT_EQ(SmtpCredentialKey(0x1234), 0x12344321u);

    // Another constant: the held form of a store no longer reads back.
    THbSendMailClientOptions o;
    o.SetUserPassword(QStringLiteral("hasło"));
    const QString encoded = o.UserPasswordEncoded();
    // The constant is global and applies to objects made before and after the call. It has to be
    // put back below, or the tests that follow would run under this one.
    SetSmtpCredentialConstant(0x0F0F);
    THbSendMailClientOptions other;
    other.SetUserPasswordEncoded(encoded);
    // A code made under another constant is not rejected. The setter accepts it without an
    // exception and the password simply reads as different text.
    EXPECT_NE(other.UserPassword(), "hasło");
    SetSmtpCredentialConstant(BuiltInSmtpCredentialConstant);
    other.SetUserPasswordEncoded(encoded);
    EXPECT_EQ(other.UserPassword(), "hasło");
}

TEST_F(MailClientOptions, CloneAndAssignCopyEverySettingAndTheAccount)
{
    // Each setting gets a value that differs from the one a new object has, so a member left out
    // of the copy shows up as a difference.
    THbSendMailClientOptions o;
    o.SetAuthType(smtpAuthLogin);
    o.SetContentType(smtpHtml);
    o.SetHdrFrom(QStringLiteral("biuro@x.test"));
    o.SetHost(QStringLiteral("smtp.x.test"));
    o.SetPort(QStringLiteral("2525"));
    o.SetSenderName(QStringLiteral("Biuro Łódź"));
    o.SetSecurity(smtpSecNone);
    o.SetCAFile(QStringLiteral("/etc/ca.pem"));
    o.SetUserName(QStringLiteral("użytkownik"));
    o.SetUserPassword(QStringLiteral("p@ss"));

    // The clone is returned as a raw pointer that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<THbSendMailClientOptions> c(o.CreateCloneAs<THbSendMailClientOptions>());
    ASSERT_TRUE(c);
    EXPECT_EQ(Stored(*c), Stored(o));
    // The account is compared by itself as well, because a difference in it is easier to read here
    // than in two stored texts.
    EXPECT_EQ(c->UserName(), "użytkownik");
    EXPECT_EQ(c->UserPassword(), "p@ss");
    EXPECT_EQ(c->CAFile(), "/etc/ca.pem");

    THbSendMailClientOptions assigned;
    assigned.Assign(&o);
    EXPECT_EQ(Stored(assigned), Stored(o));
    EXPECT_EQ(assigned.UserPassword(), "p@ss");

    // Assigning to another class is the platform's assignment error.
    THbPersistent other;
    EXPECT_THROW(other.Assign(&o), EConvertError);
}

TEST_F(MailClientOptions, DisplayNameListsAndTheirLookups)
{
    THbMailIcsSmtpFactoriesPreparator::Prepare();
    // This reference is kept for the whole test. The pointer comparison further down needs the
    // first object alive, since a freed address could be used again for the second one.
    auto auth = GlobalContainer().Resolve<IHbMailIcsSmtpAuthTypeNames>();
    EXPECT_EQ(auth->NameOf(smtpAuthNone), "Brak");
    EXPECT_EQ(auth->NameOf(smtpAuthAutoSelect), "Auto wybór");
    // The name is given in small letters while the list has "Cram SHA1": the look-up ignores case.
    EXPECT_EQ(auth->ValueByName(QStringLiteral("cram sha1")), smtpAuthCramSha1);
    std::unique_ptr<TStringList> names(auth->CreateStrings());
    EXPECT_EQ(names->ToStringList(), QStringList({"Brak", "Plain", "Login", "Cram MD5", "Cram SHA1", "NTLM", "Auto wybór"}));
    // Transient: a new list at every resolution.
    EXPECT_NE(GlobalContainer().Resolve<IHbMailIcsSmtpAuthTypeNames>().get(), auth.get());

    auto content = GlobalContainer().Resolve<IHbMailIcsSmtpContentTypeNames>();
    EXPECT_EQ(content->NameOf(smtpHtml), "HTML");
    EXPECT_EQ(content->NameOf(smtpPlainText), "Plain text");
    auto security = GlobalContainer().Resolve<IHbMailIcsSmtpSecurityNames>();
    EXPECT_EQ(security->Count(), 3);

    // The look-up data set the settings page binds: IdValue and Name.
    std::unique_ptr<TDataSet> ds(auth->CreateDataSet(nullptr));
    // One row for each of the seven names listed above. The caller owns the data set.
    ASSERT_EQ(ds->RecordCount(), 7);
    // IdValue holds the ordinal of the enumeration as an integer, so the value searched for is
    // converted to int first.
    ASSERT_TRUE(ds->Locate(QStringLiteral("IdValue"), Variant(int(smtpAuthNone))));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name"))->AsString(), "Brak");

    // The width of the names when a list is empty.
    THbMailIcsSmtpAuthTypeNames emptyAuth;
    std::unique_ptr<TDataSet> ea(emptyAuth.CreateDataSet(nullptr));
    EXPECT_EQ(ea->FieldByName(QStringLiteral("Name"))->Size(), 12);
    THbMailIcsSmtpContentTypeNames emptyContent;
    std::unique_ptr<TDataSet> ec(emptyContent.CreateDataSet(nullptr));
    EXPECT_EQ(ec->FieldByName(QStringLiteral("Name"))->Size(), 15);
}

} // namespace
