// Carrier API records: their JSON forms, the call result, behalf-of texts,
// date texts and the token form chosen by the server's version.
#include "enote/service/HbELPPKPCargo.Api.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Sets only the message and leaves every other field at its default, which is why the JSON test
// below expects an uploaded warning to show empty arguments, an empty field and errorCode, and
// printable false.
TELPInfoRec Info(const char* message)
{
    TELPInfoRec r;
    r.message = message;
    return r;
}

} // namespace

// Status is worked out from the two lists each time it is asked: any error wins over warnings, and
// a warning alone gives crsOkWithWarning. ErrorMessage joins the errors only, with CR LF between
// them, so the warning "W" never appears in it.
TEST(ELPCallResult, StatusAndErrorMessage)
{
    TELPCallResult r;
    EXPECT_EQ(r.Status(), crsOk);
    EXPECT_TRUE(r.ErrorMessage().isEmpty());
    r.warnings << Info("W");
    EXPECT_EQ(r.Status(), crsOkWithWarning);
    EXPECT_TRUE(r.ErrorMessage().isEmpty());
    r.errors << Info("A") << Info("Błąd B");
    EXPECT_EQ(r.Status(), crsError);
    EXPECT_EQ(r.ErrorMessage(), QStringLiteral("A\r\nBłąd B"));
    r.correlationId = "x";
    r.resultCode = 500;
    // Clear has to reset the plain fields as well as the lists, or a reused result would carry the
    // correlation id and code of an earlier call.
    r.Clear();
    EXPECT_EQ(r.Status(), crsOk);
    EXPECT_TRUE(r.correlationId.isEmpty());
    EXPECT_EQ(r.resultCode, 0u);
}

// An answer record can be assigned to a plain call result, which takes over the shared lists and
// the correlation id. The shipment id has no counterpart there, and resultCode stays at 0 because
// the answer supplies none.
TEST(ELPCallResult, AnswersConvertWithoutTheResultCode)
{
    TELPShipmentUploadResult upload;
    upload.correlationId = "C";
    upload.warnings << Info("W");
    upload.shipmentId = "9";
    TELPCallResult r = upload;
    EXPECT_EQ(r.correlationId, RawUTF8("C"));
    EXPECT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.resultCode, 0u);
}

// The text is country, identifier and unit joined by commas, with the identifier filled up with
// zeros on the right to 14 characters. "123456789" has nine digits and so gains five zeros, while
// 14 digits stay as they are and 15 are not cut. An empty identifier becomes fourteen zeros.
TEST(ELPBehalfOf, Text)
{
    struct Case {
        QString country, identifier;
        int unit;
        QString expected;
    } cases[] = {
        {"PL", "123456789", 0, "PL,12345678900000,0"},
        {"PL", "123456789", 5, "PL,12345678900000,5"},
        {"PL", "12345678901234", 1, "PL,12345678901234,1"},
        {"PL", "123456789012345", 1, "PL,123456789012345,1"},
        {"PL", "", 0, "PL,00000000000000,0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BehalfOfText(c.country, c.identifier, c.unit), c.expected);
        // The UTF-8 variant must give the same text byte for byte, so both are held to one
        // expected column.
        EXPECT_EQ(BehalfOfTextUTF8(c.country.toUtf8(), c.identifier.toUtf8(), c.unit), c.expected.toUtf8());
    }
    TELPBehalfOf b{"PL", "123456789", 2};
    EXPECT_EQ(b.AsText(), RawUTF8("PL,12345678900000,2"));
    // Only the commas change in the encoded form, each becoming %2C.
    EXPECT_EQ(b.AsTextEncoded(), RawUTF8("PL%2C12345678900000%2C2"));
    b.Clear();
    // After Clear the country is empty but the padding still applies, so the text keeps its
    // three-part shape.
    EXPECT_EQ(b.AsText(), RawUTF8(",00000000000000,0"));
}

TEST(ELPDates, Texts)
{
    EXPECT_EQ(ELPDateToStr(EncodeDate(2024, 3, 7)), QStringLiteral("2024-03-07"));
    // seconds and milliseconds are cut off, not rounded
    EXPECT_EQ(ELPDateTimeToStr(EncodeDateTime(2024, 3, 7, 14, 5, 59, 900)), QStringLiteral("2024-03-07 14:05"));
    EXPECT_EQ(ELPDateTimeToStr(EncodeDateTime(2024, 12, 31, 23, 59, 59, 999)), QStringLiteral("2024-12-31 23:59"));
    EXPECT_EQ(ELPStrToDate(QStringLiteral("2024-03-07")), EncodeDate(2024, 3, 7));
    // The plain converter raises for an empty text as well as for a malformed one. Callers that
    // may meet either use the Def variant below, which hands back the given default instead.
    EXPECT_THROW(ELPStrToDate(QString()), EConvertError);
    EXPECT_THROW(ELPStrToDate(QStringLiteral("07.03.2024x")), EConvertError);
    const TDateTime def = EncodeDate(2000, 1, 1);
    EXPECT_EQ(ELPStrToDateDef(QString(), def), def);
    EXPECT_EQ(ELPStrToDateDef(QStringLiteral("zła data"), def), def);
    // 2024 is a leap year, so 29 February is a real date and must be parsed, not replaced by the
    // default.
    EXPECT_EQ(ELPStrToDateDef(QStringLiteral("2024-02-29"), def), EncodeDate(2024, 2, 29));
    EXPECT_EQ(ELPDictionaryBaseDate(), EncodeDate(1950, 1, 1));
}

TEST(ELPEnumerations, WireTexts)
{
    EXPECT_EQ(ELPDomainText(edCLT), RawUTF8("CLT2"));
    EXPECT_EQ(ELPDomainText(edLOC), RawUTF8("LOC2"));
    // The position in this array is the numeric value of the enumerator, because the loop casts i
    // to TELPPrintType. Reordering the enumeration without this list makes the texts disagree.
    const char* print[] = {"WP", "W", "WB", "O", "D"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ELPPrintTypeText(TELPPrintType(i)), RawUTF8(print[i]));
    EXPECT_EQ(ELPDataTypeText(TELPDataType::dtXML), RawUTF8("xml"));
    EXPECT_EQ(ELPDataTypeText(TELPDataType::dtJSON), RawUTF8("json"));
    EXPECT_EQ(ELPDataTypeText(TELPDataType::dtXLS), RawUTF8("xls"));
    // Here too the position equals the enumerator's value. The loop runs up to
    // ELPDictionaryGeneralCount, so a dictionary added to the enumeration needs its code added
    // here at the same place.
    const char* codes[] = {"02", "06", "07", "19", "21", "23", "49", "82", "93", "94", "96", "97", "98", "99"};
    for (int i = 0; i < ELPDictionaryGeneralCount; ++i)
        EXPECT_EQ(ELPDictionaryGeneralCode(TELPDictionaryGeneral(i)), RawUTF8(codes[i]));
}

TEST(ELPJson, KeysWrittenInTheListedOrder)
{
    TELPShipmentUploadResult r;
    r.shipmentId = QStringLiteral("Łódź 1");
    r.correlationId = "C";
    r.warnings << Info("uwaga");
    EXPECT_EQ(ELPRecordSaveJSON(r),
              RawUTF8("{\"errors\":[],\"shipmentId\":\"Łódź 1\",\"warnings\":[{\"message\":\"uwaga\",\"arguments\":[],"
                      "\"field\":\"\",\"errorCode\":\"\",\"printable\":false}],\"correlationId\":\"C\"}"));

    TELPGroupSave g;
    g.correlationId = "{X}";
    g.date = "2024-03-07 14:05";
    g.portalShipmentIds = "1;2";
    const RawUTF8 json = ELPRecordSaveJSON(g);
    EXPECT_EQ(json, RawUTF8("{\"correlationId\":\"{X}\",\"date\":\"2024-03-07 14:05\",\"placeCreateGroupPar1\":\"\","
                            "\"placeCreateGroupPar2\":\"\",\"portalShipmentIds\":\"1;2\"}"));
    // an independent reader agrees
    EXPECT_EQ(QJsonDocument::fromJson(json).object().value("portalShipmentIds").toString(), QStringLiteral("1;2"));
}

// Reading goes by key name, so order does not matter. Unknown keys are skipped at the top level
// ("unknown", with a nested array and object) and inside a known record ("extra"), and a key that
// is absent leaves its field at the default, as keyStation shows.
TEST(ELPJson, ReadsByKeyIgnoringUnknownKeys)
{
    TELPShipmentStatusResult r;
    ASSERT_TRUE(ELPRecordLoadJSON(r, R"({"unknown":{"deep":[1,2,{"x":null}]},"ohptShipmentStatusItem":
        {"ohptStatus":"Przyjęta","keySendDate":"2024-03-07","extra":true},"errors":[],
        "warnings":[{"message":"w","arguments":["a","b"],"printable":true}],"correlationId":"K"})"));
    EXPECT_EQ(r.ohptShipmentStatusItem.ohptStatus, QStringLiteral("Przyjęta"));
    EXPECT_EQ(r.ohptShipmentStatusItem.keySendDate, QStringLiteral("2024-03-07"));
    EXPECT_TRUE(r.ohptShipmentStatusItem.keyStation.isEmpty());
    // ASSERT stops the test here, since the next lines index the first warning.
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings[0].arguments, (QList<RawUTF8>{"a", "b"}));
    EXPECT_TRUE(r.warnings[0].printable);
    EXPECT_EQ(r.correlationId, RawUTF8("K"));

    // native date-times travel as ISO text; numbers and nulls are read too
    TELPShipmentsReg reg;
    ASSERT_TRUE(ELPRecordLoadJSON(reg, R"({"items":[{"registeredDate":"2024-03-07T14:05:00","wagonsAmount":2,
        "name":null}],"rowsTotal":1})"));
    ASSERT_EQ(reg.items.size(), 1);
    EXPECT_EQ(reg.items[0].registeredDate, EncodeDateTime(2024, 3, 7, 14, 5, 0, 0));
    EXPECT_EQ(reg.items[0].wagonsAmount, 2);
    // Writing and reading back must give the same date-time, which ties the writer's format to the
    // one the reader accepts.
    TELPShipmentsReg back;
    ASSERT_TRUE(ELPRecordLoadJSON(back, ELPRecordSaveJSON(reg)));
    EXPECT_EQ(back.items[0].registeredDate, reg.items[0].registeredDate);
}

TEST(ELPJson, WrongTypesAndBrokenTextFail)
{
    // The texts fall into groups: empty or not JSON, cut short, valid JSON whose root is not an
    // object, and known keys holding the wrong type. For resultCode a negative value, a fraction
    // and 4294967296 are refused; the last is one more than the largest unsigned 32-bit value.
    const char* bad[] = {
        "",
        "<html><body>500</body></html>",
        "{\"errors\":[",
        "[]",
        "\"text\"",
        "{\"errors\":{}}",
        "{\"errors\":[{\"message\":5}]}",
        "{\"errors\":[{\"printable\":\"yes\"}]}",
        "{\"resultCode\":-1}",
        "{\"resultCode\":4294967296}",
        "{\"resultCode\":1.5}",
        "{\"correlationId\":[\"x\"]}",
    };
    for (const char* text : bad) {
        TELPCallResult r;
        EXPECT_FALSE(ELPRecordLoadJSON(r, text)) << text;
        // Both readers must agree on what is unreadable: where one returns false, the other raises
        // ESynException.
        EXPECT_THROW(ELPRecordLoadJSONOrRaise(r, text), ESynException) << text;
    }
    try {
        TELPCallResult r;
        ELPRecordLoadJSONOrRaise(r, "<html>");
        FAIL();
    } catch (const ESynException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error while deserializing data: <html>"));
    }
    // nesting is bounded: a deep answer fails instead of exhausting memory or stack
    QByteArray deep = "{\"correlationId\":\"x\",\"u\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    TELPCallResult r;
    EXPECT_FALSE(ELPRecordLoadJSON(r, deep));
    TELPCallResult ok;
    // Thirty arrays plus the outer object make 31 levels, well inside the bound, so ordinary
    // nesting under an unknown key is still accepted.
    EXPECT_TRUE(ELPRecordLoadJSON(ok, "{\"u\":" + QByteArray(30, '[') + QByteArray(30, ']') + "}"));
}

// 64 levels of arrays and objects are read, a 65th is refused with the
// reader's error; brackets inside strings (escaped quotes included) do not count.
TEST(ELPJson, NestingBoundIsSixtyFourLevels)
{
    // {"correlationId":"x",<before>"u": levels-1 arrays and objects around inner}
    const auto nested = [](int levels, const QByteArray& inner = "1", const QByteArray& before = "") {
        QByteArray text = "{\"correlationId\":\"x\"," + before + "\"u\":";
        // Odd steps open an array and even steps an object, so both kinds count towards the same
        // bound.
        for (int i = 1; i < levels; ++i)
            text += i % 2 ? "[" : "{\"k\":";
        text += inner;
        // Closing runs backwards over the same numbers, so each step closes the bracket that it
        // opened.
        for (int i = levels - 1; i >= 1; --i)
            text += i % 2 ? "]" : "}";
        return text + "}";
    };
    // The two string cases guard the counting from both sides. Brackets after an escaped quote are
    // still inside the string and must not count, or 64 levels would be refused. In "x\\" the
    // backslash is itself escaped, so the next quote really ends the string, and the brackets
    // after it must count. The last case fails because its string never closes.
    struct Case {
        const char* name;
        QByteArray text;
        bool read;
    } cases[] = {
        {"64 levels", nested(64), true},
        {"65 levels", nested(65), false},
        {"64 levels, brackets in a string", nested(64, R"("[[{\"[{ ]]")"), true},
        {"65 levels after a string ending in a backslash", nested(65, "1", R"("a":"x\\",)"), false},
        {"unclosed string holding brackets", "{\"u\":\"" + QByteArray(100, '[') + "}", false},
    };
    for (const Case& c : cases) {
        TELPCallResult r;
        EXPECT_EQ(ELPRecordLoadJSON(r, c.text), c.read) << c.name;
        // Where reading succeeds, the id must also have arrived, so skipping the nested value did
        // not disturb the fields around it.
        if (c.read)
            EXPECT_EQ(r.correlationId, "x") << c.name;
        else
            EXPECT_THROW(ELPRecordLoadJSONOrRaise(r, c.text), ESynException) << c.name;
    }
}

// An unreadable answer is quoted whole up to 2 KB, else cut there (never
// inside a character) with the full length after it.
TEST(ELPJson, ErrorTextsQuoteAtMostTwoKilobytes)
{
    // Exactly at the limit, so it is quoted whole. One more byte in the third case below brings
    // the cut and the "(2049 bytes)" note.
    const QByteArray exact(2048, 'x');
    // "ż" is two bytes; the 2048-byte mark falls between them
    const QByteArray split = QByteArray(2047, 'a') + "żb" + QByteArray(20 * 1024 * 1024, 'c');
    struct Case {
        QByteArray body;
        QString quoted;
    } cases[] = {
        {"<html>", QStringLiteral("<html>")},
        {exact, QString::fromLatin1(exact)},
        {exact + "y", QString::fromLatin1(exact) + QStringLiteral("…(2049 bytes)")},
        {split, QString(2047, u'a') + QStringLiteral("…(%1 bytes)").arg(split.size())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ELPQuoteBody(c.body), c.quoted) << c.body.size();
        TELPCallResult r;
        try {
            ELPRecordLoadJSONOrRaise(r, c.body);
            // ADD_FAILURE records the failure and lets the loop go on, so the remaining bodies are
            // still checked.
            ADD_FAILURE() << "no error";
        } catch (const ESynException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Error while deserializing data: ") + c.quoted);
        }
    }
}

TEST(ELPTokenForm, ChosenByVersion)
{
    struct Case {
        const char* version;
        bool form;
    } cases[] = {
        {"3.5.0", true},     {"3.5", true},    {"3.5.beta", true}, {"3.5.0 extra", true}, {"3.6.1", true},
        {"4.0", true},       {"", true},       {" ", true},        {"3.4.9", false},      {"3.5.0.12", false},
        {"2.0", false},      {"x.5", false},   {"3.4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TELPB2BConnection_340::TokenByFormSupportedFor(c.version), c.form) << c.version;
}

TEST(ELPSecrets, WipedInPlace)
{
    // a copy shares the buffer; wiping one overwrites the characters both see
    QString password = QStringLiteral("tajne") + QString::number(42);
    const QString shared = password;
    ELPWipe(password);
    EXPECT_TRUE(password.isEmpty());
    // "tajne42" has seven characters, so the copy keeps its length but holds seven zero
    // characters. A wipe that detached first would have cleared a fresh copy and left this one
    // readable.
    EXPECT_EQ(shared, QString(7, QChar(0)));

    QString literal = QStringLiteral("stałe");  // read-only data is only released
    ELPWipe(literal);
    EXPECT_TRUE(literal.isEmpty());

    QString user = QStringLiteral("hasło-") + QString::number(1);
    // This copy watches the user password's buffer, and userShared below watches the proxy
    // password's.
    const QString proxyShared = user;
    QString proxy = QStringLiteral("proxy-") + QString::number(2);
    const QString userShared = proxy;
    {
        IPtr<IELPSystemConnectionOptionsData> options(new TELPSystemConnectionOptionsData);
        options->SetUserPassword(user);
        options->SetProxyPassword(proxy);
        // The test lets go of its own references, leaving the options object and the watching
        // copies as holders. The zeros seen after the block therefore come from the options object
        // wiping its passwords as it is destroyed.
        user.clear();
        proxy.clear();
        EXPECT_EQ(options->UserPassword(), QStringLiteral("hasło-1"));
    }
    EXPECT_EQ(proxyShared, QString(7, QChar(0)));
    EXPECT_EQ(userShared, QString(7, QChar(0)));
}

// Letters, digits and the four marks - _ . ~ pass unchanged. A space becomes %20, not a plus sign,
// and a character outside ASCII is encoded byte by byte from its UTF-8 form, so "ł" gives %C5%82.
TEST(ELPUrlEncode, EncodesEverythingButUnreserved)
{
    EXPECT_EQ(ELPUrlEncode("a-b_c.d~e"), RawUTF8("a-b_c.d~e"));
    EXPECT_EQ(ELPUrlEncode("jan&=k o/"), RawUTF8("jan%26%3Dk%20o%2F"));
    EXPECT_EQ(ELPUrlEncode(QStringLiteral("ł").toUtf8()), RawUTF8("%C5%82"));
}

// Each ValueCode method prefers its own code and falls back to the general one while its own is
// empty: the country value is "D" until codeCountry is set to "DE". The From conversions carry the
// same chosen value into the code of the narrower item.
TEST(ELPDictionaryItems, ValueCodesAndDatePredicates)
{
    TELPDictionaryGeneralItem g;
    g.code = "D";
    EXPECT_EQ(g.ValueCodeCountry(), RawUTF8("D"));
    g.codeCountry = "DE";
    g.codeSMGS = "276";
    EXPECT_EQ(g.ValueCodeCountry(), RawUTF8("DE"));
    EXPECT_EQ(g.ValueCodeCIM(), RawUTF8("D"));
    EXPECT_EQ(g.ValueCodeSMGS(), RawUTF8("276"));
    EXPECT_EQ(TELPDictionaryGeneralCountryItem::From(g).code, RawUTF8("DE"));
    EXPECT_EQ(TELPDictionaryGeneralSMGSItem::From(g).code, RawUTF8("276"));
    EXPECT_EQ(TELPDictionaryGeneralCIMItem::From(g).code, RawUTF8("D"));
    EXPECT_TRUE(TELPDictionaryUTILengthCodeItem().NameDe().isEmpty());

    // The bounds are held as text and compared with this day. The same table runs over three item
    // types that name their bound fields differently, so all three must follow one rule.
    const TDateTime day = EncodeDate(2024, 3, 7);
    struct Case {
        const char *begin, *end;
        bool keep;
    } cases[] = {
        {"2024-03-07", "2024-03-07", true},  // both bounds inclusive
        {"2024-03-08", "", false},
        {"", "2024-03-06", false},
        {"", "", true},                      // empty bounds never exclude
        {"zła", "data", true},               // nor malformed ones
        {"2000-01-01", "2999-12-31", true},
    };
    for (const auto& c : cases) {
        TELPDictionaryGeneralItem item;
        item.validityDateBegin = c.begin;
        item.validityDateEnd = c.end;
        EXPECT_EQ(TELPDictionaryGeneralItem::PredicateForDate(day)(item), c.keep) << c.begin << " " << c.end;
        TELPDictionaryTariffItem tariff;
        tariff.date = c.begin;
        tariff.dateTo = c.end;
        EXPECT_EQ(TELPDictionaryTariffItem::PredicateForDate(day)(tariff), c.keep);
        TELPDictionarySidingItem siding;
        siding.dateFrom = c.begin;
        siding.dateTo = c.end;
        EXPECT_EQ(TELPDictionarySidingItem::PredicateForDate(day)(siding), c.keep);
    }
    // additional charges: only the end counts
    TELPDictionaryAdditionalChargeItem charge;
    // An issue date years after the tested day does not exclude the charge, as it would if it were
    // treated as a lower bound.
    charge.issueDate = "2030-01-01";
    charge.dateTo = "2024-03-07";
    EXPECT_TRUE(TELPDictionaryAdditionalChargeItem::PredicateForDate(day)(charge));
    charge.dateTo = "2024-03-06";
    EXPECT_FALSE(TELPDictionaryAdditionalChargeItem::PredicateForDate(day)(charge));
}

namespace {

// Stands in for the dictionary finders and the refresh group that build on
// these contracts.
class TFinderProbe : public TInterfacedObject,
                     public virtual IHbELPFinderNameByCode,
                     public virtual IHbELPFinderGeneralItemByCode,
                     public virtual IHbELPFinderUTICodeLengthItemByCode,
                     public virtual IHbELPCountryCodeTextPreparator,
                     public virtual IHbELPUTICodesUtils {
    HB_CLASS(TFinderProbe, TInterfacedObject)
public:
    bool FindNameByCode(const QString&, QString&) override { return false; }
    // The two FindItemByCode overloads differ only in the item type, and each one fulfils a
    // different interface.
    bool FindItemByCode(const QString&, TELPDictionaryGeneralItem&) override { return false; }
    bool FindItemByCode(const QString&, TELPDictionaryUTILengthCodeItem&) override { return false; }
    void PrepareText(QString&) override {}
    QStringList KindLengthCodes(int32_t) override { return {}; }
    bool KindNHMCodeCorrect(int32_t, const QString&) override { return false; }
    QString KindNHMCodeDefault(int32_t) override { return {}; }
    QStringList KindNHMCodes(int32_t) override { return {}; }
};

// Only the refresh interface is listed here, so the answers for process group and process must
// come from what that interface itself builds on.
class TRefreshProbe : public TInterfacedObject, public virtual IELPDictionariesDataRefreshProcess {
    HB_CLASS(TRefreshProbe, TInterfacedObject)
public:
    void Execute() override {}
    void Add(const IPtr<IHbAsceticProcess>&) override {}
    void AddProc(TProc) override {}
    void Clear() override {}
    void Remove(const IPtr<IHbAsceticProcess>&) override {}
};

} // namespace

// Each contract answers under an id of its own; the refresh group is also a
// plain process group and a process, so whoever runs processes can run it.
TEST(ELPContracts, FindersUtilitiesAndRefreshGroupAnswerUnderTheirOwnIds)
{
    // The cast picks one of the five interfaces as the way to IInterface; the queries below must
    // reach the other four from that single pointer.
    IPtr<IInterface> finder(static_cast<IHbELPFinderNameByCode*>(new TFinderProbe));
    IPtr<IInterface> refresh(static_cast<IELPDictionariesDataRefreshProcess*>(new TRefreshProbe));
    EXPECT_TRUE(Supports<IHbELPFinderNameByCode>(finder.get()));
    EXPECT_TRUE(Supports<IHbELPFinderGeneralItemByCode>(finder.get()));
    EXPECT_TRUE(Supports<IHbELPFinderUTICodeLengthItemByCode>(finder.get()));
    EXPECT_TRUE(Supports<IHbELPCountryCodeTextPreparator>(finder.get()));
    EXPECT_TRUE(Supports<IHbELPUTICodesUtils>(finder.get()));
    // The negative checks matter as much as the positive ones: a lookup that said yes to
    // everything would pass the rest.
    EXPECT_FALSE(Supports<IELPDictionariesDataRefreshProcess>(finder.get()));
    EXPECT_TRUE(Supports<IELPDictionariesDataRefreshProcess>(refresh.get()));
    EXPECT_TRUE(Supports<IHbAsceticProcessGroup>(refresh.get()));
    EXPECT_TRUE(Supports<IHbAsceticProcess>(refresh.get()));
    EXPECT_FALSE(Supports<IHbELPFinderNameByCode>(refresh.get()));

    const TGUID ids[] = {IHbELPFinderNameByCode::IID, IHbELPFinderGeneralItemByCode::IID,
                         IHbELPFinderUTICodeLengthItemByCode::IID, IHbELPCountryCodeTextPreparator::IID,
                         IHbELPUTICodesUtils::IID, IELPDictionariesDataRefreshProcess::IID,
                         IHbAsceticProcessGroup::IID};
    // Starting j at i + 1 compares each pair once and never an id with itself, 21 pairs for the
    // seven ids.
    for (size_t i = 0; i < std::size(ids); ++i)
        for (size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_FALSE(ids[i] == ids[j]) << i << " " << j;
    // The interface table keeps its own list of clashes, which must be empty; if it is not, its
    // entries are printed as the failure message.
    EXPECT_TRUE(InterfaceTable::IdClashes().isEmpty()) << InterfaceTable::IdClashes().join('\n').toStdString();
}
