// The result record, its JSON form and the result utilities.
#include "framework/HbmORMotIntf.h"
#include "framework/HbmORMotUtils.h"
#include <gtest/gtest.h>

namespace {

// Collects what the shared log writes while the object lives. The sink holds a pointer to this
// object, so the destructor has to take it out; otherwise a later log call would write into a dead
// list.
struct LogCapture {
    QList<std::pair<TSynLogInfo, QString>> lines;
    LogCapture()
    {
        HbmORMotLog().SetSink([this](TSynLogInfo l, const RawUTF8& t) { lines.append({l, QString::fromUtf8(t)}); });
    }
    ~LogCapture() { HbmORMotLog().SetSink({}); }
};

// Shorthand for an expected record. Data left out is empty, which makes comparisons with R(status,
// text) check for empty data as well.
THbResult R(THbResultStatus s, const char* msg, const char* data = "")
{
    return THbResult::Create(s, msg, RawUTF8(data));
}

} // namespace

TEST(HbResult, StatusesInOrderWithKinds)
{
    // The names stand in the order of the enumeration, because the loop casts its index to a
    // status. Inserting or moving a status means changing this list, and the loop bound with it.
    const char* names[] = {"rsOk", "rsOkWithWarning", "rsDuplicateError", "rsValidateError", "rsNotNullViolation",
                           "rsCheckViolation", "rsParentKeyFound", "rsParentKeyNotFound", "rsApplicationLogicError",
                           "rsTimeOut", "rsInternalError", "rsNotFound", "rsLockError", "rsExternalError"};
    for (int i = 0; i < 14; ++i) {
        THbResult r = THbResult::Create(THbResultStatus(i), "m");
        EXPECT_EQ(r.StatusName(), QString::fromLatin1(names[i]));
        // Correctness hangs on the position: only ordinals 0 and 1, ok and ok with warning, count
        // as correct.
        EXPECT_EQ(r.IsCorrect(), i < 2) << names[i];
        EXPECT_EQ(r.StatusKind(), i == 0 ? rskOk : i == 1 ? rskWarning : rskError) << names[i];
    }
    EXPECT_TRUE(R(rsOkWithWarning, "").IsCorrect());
    EXPECT_FALSE(R(rsNotFound, "").IsCorrect());
    EXPECT_EQ(R(rsTimeOut, "").StatusKind(), rskError);
}

TEST(HbResult, InitVariants)
{
    THbResult r;
    // InitOK fills the record it is called on and also returns it, so both must be equal.
    THbResult copy = r.InitOK();
    EXPECT_EQ(r, copy);
    EXPECT_EQ(r.ResultMessage, RawUTF8("Ok"));
    EXPECT_TRUE(r.ResultData.isEmpty());
    EXPECT_EQ(THbResult::CreateOk(), r);

    // the layer's "%" formatter for UTF-8 patterns, Format for native ones
    r.Init(rsNotFound, "Brak % nr %", {Variant("wagonu"), Variant(12)}, "x");
    EXPECT_EQ(r.ResultMessageStr(), QStringLiteral("Brak wagonu nr 12"));
    r.Init(rsNotFound, QStringLiteral("Brak %s nr %d"), {Variant("wagonu"), Variant(12)}, "");
    EXPECT_EQ(r.ResultMessageStr(), QStringLiteral("Brak wagonu nr 12"));
    r.Init(rsOk, QStringLiteral("zażółć"));
    EXPECT_EQ(r.ResultMessage, QStringLiteral("zażółć").toUtf8());
}

TEST(HbResult, LogMessage)
{
    // The text is a label for the kind of status, then the message. The flag adds the data after
    // another colon; with false the data is left out even when there is some.
    EXPECT_EQ(QString::fromUtf8(R(rsOkWithWarning, "msg", "data").LogMessage(true)),
              QStringLiteral("ostrzeżenie: msg: data"));
    EXPECT_EQ(QString::fromUtf8(R(rsOkWithWarning, "msg", "data").LogMessage(false)), QStringLiteral("ostrzeżenie: msg"));
    EXPECT_EQ(QString::fromUtf8(R(rsOk, "Ok").LogMessage(false)), QStringLiteral("sukces: Ok"));
    // The label tells only ok, warning and error apart, so a lock error reads "błąd" and its exact
    // status does not show.
    EXPECT_EQ(QString::fromUtf8(R(rsLockError, "zajęty", "7").LogMessage(true)), QStringLiteral("błąd: zajęty: 7"));
    // a "%" inside the message is text, not a format
    EXPECT_EQ(QString::fromUtf8(R(rsOk, "100% ok", "%").LogMessage(true)), QStringLiteral("sukces: 100% ok: %"));
}

TEST(HbResult, JsonRoundTrip)
{
    THbResult r = R(rsParentKeyNotFound, "Brak \"rodzica\" ł", "id:5");
    RawUTF8 j = r.ToJSON();
    // The status is written by name, not by number, so stored JSON does not depend on the order of
    // the enumeration. Quotes are escaped and "ł" stays plain UTF-8.
    EXPECT_EQ(j, QStringLiteral(R"({"Status":"rsParentKeyNotFound","ResultMessage":"Brak \"rodzica\" ł","ResultData":"id:5"})")
                     .toUtf8());
    EXPECT_EQ(THbResult::FromJSON(j), r);
    EXPECT_EQ(THbResult::CreateOk().ToJSON(), RawUTF8(R"({"Status":"rsOk","ResultMessage":"Ok","ResultData":""})"));
    // missing texts read as empty; unknown members are ignored
    THbResult m = THbResult::FromJSON(R"({"ResultMessage":"x","Status":"rsTimeOut","Extra":1})");
    EXPECT_EQ(m, R(rsTimeOut, "x"));
    // bytes that are not UTF-8 do not break the answer
    THbResult broken = R(rsExternalError, "a\xff");
    // The byte FF cannot occur in UTF-8 and becomes U+FFFD, the bytes EF BF BD. The JSON stays
    // readable, but such a message does not come back as it was.
    EXPECT_EQ(THbResult::FromJSON(broken.ToJSON()).ResultMessage, RawUTF8("a\xef\xbf\xbd"));
}

TEST(HbResult, JsonRejectsOtherForms)
{
    // Broken syntax and wrong content raise the same exception type, so a caller needs one handler
    // for both. The status is the one member that must be present; a text may be missing, but not
    // of another type.
    const char* bad[] = {
        "",                                       // empty
        "[1]",                                    // not an object
        R"({"ResultMessage":"x"})",               // no status
        R"({"Status":1})",                        // ordinal instead of name
        R"({"Status":"rsok"})",                   // names are exact
        R"({"Status":"rsBogus"})",                // unknown name
        R"({"Status":"rsOk","ResultData":5})",    // not a text
        R"({"Status":"rsOk")",                    // cut off
    };
    for (const char* b : bad)
        EXPECT_THROW(THbResult::FromJSON(b), ESynException) << b;
}

TEST(HbResultUtils, CheckResultRaisesIncorrect)
{
    EXPECT_NO_THROW(THbResultUtils::CheckResult(R(rsOkWithWarning, "w"), true));
    // With false an error passes silently, so the caller has to look at the result itself.
    EXPECT_NO_THROW(THbResultUtils::CheckResult(R(rsNotFound, "n"), false));
    try {
        THbResultUtils::CheckResult(R(rsNotFound, "Nie ma", "d1"), true);
        FAIL();
    } catch (const EHbResultException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie ma"));
        EXPECT_EQ(e.Kind(), rsNotFound);
        // The exception carries message, status and data, enough to rebuild the whole record where
        // it is caught.
        EXPECT_EQ(e.ToResult(), R(rsNotFound, "Nie ma", "d1"));
    }
}

TEST(HbResultUtils, CheckResultCombinesAndLogs)
{
    LogCapture log;
    THbResult global = THbResult::CreateOk();
    // A message given with the call is formatted with its arguments and logged at debug level;
    // without one the default text is used.
    EXPECT_TRUE(THbResultUtils::CheckResult(global, R(rsOk, "Ok"), RawUTF8("Zapisano % pozycji"), {Variant(3)}, 0u));
    EXPECT_TRUE(THbResultUtils::CheckResult(global, R(rsOk, "Ok")));
    EXPECT_TRUE(THbResultUtils::CheckResult(global, R(rsOk, "Ok"), CheckResultOption(croSkipLogOk)));
    // Three calls but two lines, as croSkipLogOk keeps a correct result out of the log.
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], std::make_pair(sllDebug, QStringLiteral("Zapisano 3 pozycji")));
    EXPECT_EQ(log.lines[1].second, QStringLiteral("Wszystko Ok."));

    // The global result moves only towards the worse: a warning replaces ok and an error replaces
    // a warning. The return value is false for an error alone.
    EXPECT_TRUE(THbResultUtils::CheckResult(global, R(rsOkWithWarning, "w1")));
    EXPECT_EQ(global, R(rsOkWithWarning, "w1"));
    EXPECT_TRUE(THbResultUtils::CheckResult(global, R(rsOkWithWarning, "w2")));
    EXPECT_EQ(global, R(rsOkWithWarning, "w1"));  // the first warning stays
    // The final true lets a later warning replace the earlier one, so w3 takes the place of w1.
    EXPECT_TRUE(THbResultUtils::CheckResult(global, R(rsOkWithWarning, "w3"), RawUTF8(), true));
    EXPECT_EQ(global, R(rsOkWithWarning, "w3"));
    // The word appears twice because the log line is a fixed lead-in followed by LogMessage, which
    // brings its own label.
    EXPECT_EQ(log.lines.last(), std::make_pair(sllWarning, QStringLiteral("Napotkano ostrzeżenie: ostrzeżenie: w3")));

    EXPECT_FALSE(THbResultUtils::CheckResult(global, R(rsLockError, "zajęte")));
    EXPECT_EQ(global, R(rsLockError, "zajęte"));
    EXPECT_EQ(log.lines.last(), std::make_pair(sllError, QStringLiteral("Napotkano błąd: błąd: zajęte")));
}

TEST(HbResultUtils, CheckResultPerItem)
{
    LogCapture log;
    // The item starts with an old error to show that each call overwrites it, while the global
    // result gathers over all calls.
    THbResult global = THbResult::CreateOk(), item = R(rsNotFound, "old");
    EXPECT_TRUE(THbResultUtils::CheckResult(global, item, R(rsOk, "Ok")));
    EXPECT_EQ(item, THbResult::CreateOk());
    EXPECT_TRUE(THbResultUtils::CheckResult(global, item, R(rsOkWithWarning, "w")));
    EXPECT_EQ(item, R(rsOkWithWarning, "w"));
    EXPECT_EQ(global, R(rsOkWithWarning, "w"));
    // This form logs differently from the one without an item: a warning goes out at info level,
    // and an error is named by its status, as in "rsTimeOut: czas", instead of the label.
    EXPECT_EQ(log.lines.last(), std::make_pair(sllInfo, QStringLiteral("Napotkano ostrzeżenie: w")));
    EXPECT_FALSE(THbResultUtils::CheckResult(global, item, R(rsTimeOut, "czas")));
    EXPECT_EQ(item, R(rsTimeOut, "czas"));
    EXPECT_EQ(global, R(rsTimeOut, "czas"));
    EXPECT_EQ(log.lines.last(), std::make_pair(sllError, QStringLiteral("Napotkano błąd: rsTimeOut: czas")));
}

TEST(HbResultUtils, ExecuteWithHandlers)
{
    // The body receives a result already set to ok, so one that does nothing reports success. No
    // handler is needed as long as nothing is thrown.
    auto ok = THbResultUtils::Execute(nullptr, [](THbResult& r) { EXPECT_EQ(r, THbResult::CreateOk()); });
    EXPECT_EQ(ok, THbResult::CreateOk());

    auto handler = THbResultUtils::DefaultErrorHandler();
    // The default handler turns a foreign exception into an internal error, with the exception's
    // text as the message and its class name as the data.
    auto internal = THbResultUtils::Execute(handler, [](THbResult&) { throw EConvertError("zły numer"); });
    EXPECT_EQ(internal, R(rsInternalError, "zły numer", "EConvertError"));

    // A result exception keeps its own status and data, and replaces what the body had already put
    // into the result.
    auto own = THbResultUtils::Execute(handler, [](THbResult& r) {
        r.Init(rsOkWithWarning, "partial");
        throw EHbResultException(rsValidateError, QStringLiteral("pole"), "F1");
    });
    EXPECT_EQ(own, R(rsValidateError, "pole", "F1"));

    // Without a handler the exception goes on to the caller unchanged.
    EXPECT_THROW(THbResultUtils::Execute(nullptr, [](THbResult&) { throw EConvertError("x"); }), EConvertError);

    // A handler that declines by returning false, after which the exception must reach the caller
    // in its own type. The three reference methods come in through both bases, so the class
    // overrides them once and forwards to TInterfacedObject, which does the counting.
    struct Refuse : TInterfacedObject, IHbResultExceptionHandler {
        HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
        int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
        int32_t _Release() override { return TInterfacedObject::_Release(); }
        bool Handle(const Exception&, THbResult&) override { return false; }
    };
    EXPECT_THROW(THbResultUtils::Execute(IPtr<IHbResultExceptionHandler>(new Refuse),
                                         [](THbResult&) { throw EConvertError("x"); }),
                 EConvertError);
}

TEST(HbResultUtils, LogAndPrepareData)
{
    LogCapture log;
    THbResultUtils::Log(R(rsOk, "Ok", "d"), "Zapis: ");
    // The null pointer selects the shared log; the last argument adds the data. The status also
    // sets the level: info for ok, warning for a warning.
    THbResultUtils::Log(R(rsOkWithWarning, "w", "d"), "Zapis: ", nullptr, true);
    TSynLog own;
    QList<QString> ownLines;
    own.SetSink([&](TSynLogInfo, const RawUTF8& t) { ownLines.append(QString::fromUtf8(t)); });
    THbResultUtils::Log(R(rsNotFound, "n"), "P", &own);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], std::make_pair(sllInfo, QStringLiteral("Zapis: sukces: Ok")));
    EXPECT_EQ(log.lines[1], std::make_pair(sllWarning, QStringLiteral("Zapis: ostrzeżenie: w: d")));
    // The prefix is put in front as it is, with no separator, so "P" runs into the label. The two
    // lines in the shared log show that this one went only to the given log.
    EXPECT_EQ(ownLines, QList<QString>{QStringLiteral("Pbłąd: n")});

    EXPECT_EQ(THbResultUtils::PrepareData("WAG", 0), RawUTF8("WAG"));
    // Only a positive id is appended; zero and negative ids leave the name alone. The last case
    // needs more than 32 bits.
    EXPECT_EQ(THbResultUtils::PrepareData("WAG", -3), RawUTF8("WAG"));
    EXPECT_EQ(THbResultUtils::PrepareData("WAG", 5000000000LL), RawUTF8("WAG:5000000000"));
}

TEST(HbResultUtils, WarningsArrayToResult)
{
    EXPECT_EQ(THbResultUtils::WarningsArrayToResult({}), THbResult::CreateOk());
    EXPECT_EQ(THbResultUtils::WarningsArrayToResult({R(rsOk, "Ok")}), THbResult::CreateOk());

    // Ok results add nothing, and a message that was seen before is dropped, so the second "a" is
    // missing. The others keep their order, one to a line under the heading, and the data of
    // single warnings is not carried over.
    THbResult w = THbResultUtils::WarningsArrayToResult(
        {R(rsOk, "Ok"), R(rsOkWithWarning, "a", "d"), R(rsOkWithWarning, "b"), R(rsOkWithWarning, "a")});
    EXPECT_EQ(w.Status, rsOkWithWarning);
    EXPECT_EQ(w.ResultMessageStr(), QStringLiteral("Podczas operacji zgłoszono uwagi:\r\na\r\nb"));
    EXPECT_TRUE(w.ResultData.isEmpty());
    EXPECT_EQ(THbResultUtils::WarningsArrayToResult({R(rsOkWithWarning, "a")}, QStringLiteral("Uwagi:")).ResultMessage,
              RawUTF8("Uwagi:\r\na"));

    // an error is never turned into "ok with warning"
    THbResult e = THbResultUtils::WarningsArrayToResult(
        {R(rsOk, "Ok"), R(rsOkWithWarning, "a"), R(rsOkWithWarning, "a"), R(rsDuplicateError, "dup", "7"),
         R(rsNotFound, "nf")});
    EXPECT_FALSE(e.IsCorrect());
    // The first error is returned whole, with its data; the warnings before it and the error after
    // it are left out.
    EXPECT_EQ(e, R(rsDuplicateError, "dup", "7"));
}
