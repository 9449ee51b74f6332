// Switch building, the output template, the page-message parser and the
// output fan-out: no interpreter library needed.

#include "GswTestSupport.h"
#include "printprog/reports/attachments/gsw.switches.h"
#include <gtest/gtest.h>

namespace {

// Stands for the three cases of an enumerated property. RegisterProbe gives pcRed a switch text,
// pcGreen a text of another attribute kind and pcBlue nothing, and just pcRed yields a switch.
enum TProbeColour { pcRed, pcGreen, pcBlue };

// A class of its own shows the visiting order and the value rules.
class TSwitchProbeBase : public TObject {
    HB_CLASS(TSwitchProbeBase, TObject)
public:
    QString First() const { return QStringLiteral("1"); }
    QString Second() const { return QStringLiteral("2"); }
    // A number among the text members: it must come out as "-dBase=7". It is registered as a
    // field, not as a property, and so belongs to the second part of the list.
    int FBaseField = 7;
};

// Adds properties and fields of its own to those inherited, so the built list shows where a
// derived class stands relative to its base. The letters and digits in the switches tell which
// member an entry came from.
class TSwitchProbe : public TSwitchProbeBase {
    HB_CLASS(TSwitchProbe, TSwitchProbeBase)
public:
    QString Third() const { return QStringLiteral("3"); }
    TProbeColour Colour() const { return FColour; }
    TSet<TGSExecuteParam> Params() const { return FParams; }
    QString Dashed() const { return QStringLiteral("v"); }
    TProbeColour FColour = pcRed;
    TSet<TGSExecuteParam> FParams{gsepSafer};
    QString FFieldText = QStringLiteral("f");
};

// SetUp calls this before each test, while the registrations last for the whole process. The
// static flag keeps a second call from registering the same members again.
void RegisterProbe()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const TypeInfo* colours = RegisterEnumType<TProbeColour>(QStringLiteral("TProbeColour"), {"pcRed", "pcGreen", "pcBlue"});
    // pcRed has a switch text; pcGreen only a plain index value, which gives none.
    AddEnumTypeAttribute(colours, std::make_shared<SwitchIndexValueAttribute>(0, QStringLiteral("RED")));
    AddEnumTypeAttribute(colours, std::make_shared<StringIndexValueAttribute>(1, QStringLiteral("GREEN")));
    // The value replaces %s and a dash goes in front: "a%s" with "1" becomes "-a1". The order of
    // these calls matters, because the list is walked in reverse and Second therefore comes out
    // before First.
    ClassRegistrar<TSwitchProbeBase>(false)
        .Property<QString>(QStringLiteral("First"), &TSwitchProbeBase::First).Attr<SwitchAttribute>(QStringLiteral("a%s"))
        .Property<QString>(QStringLiteral("Second"), &TSwitchProbeBase::Second).Attr<SwitchAttribute>(QStringLiteral("b%s"));
    FieldRegistrar<TSwitchProbeBase>().Field(QStringLiteral("FBaseField"), &TSwitchProbeBase::FBaseField)
        .Attr<SwitchAttribute>(QStringLiteral("dBase=%s"));
    // "-already=%s" starts with a dash of its own, which must not be doubled: the result is
    // "-already=v".
    ClassRegistrar<TSwitchProbe>(false)
        .Property<QString>(QStringLiteral("Third"), &TSwitchProbe::Third).Attr<SwitchAttribute>(QStringLiteral("c%s"))
        .Property<TProbeColour>(QStringLiteral("Colour"), &TSwitchProbe::Colour).Attr<SwitchAttribute>(QStringLiteral("sColour=%s"))
        .Property<TSet<TGSExecuteParam>>(QStringLiteral("Params"), &TSwitchProbe::Params).Attr<SwitchAttribute>(QStringLiteral("d%s"))
        .Property<QString>(QStringLiteral("Dashed"), &TSwitchProbe::Dashed).Attr<SwitchAttribute>(QStringLiteral("-already=%s"));
    // The text has no %s, so the field's value "f" is dropped and the bare "-NOVALUE" remains.
    FieldRegistrar<TSwitchProbe>()
        .Field(QStringLiteral("FFieldText"), &TSwitchProbe::FFieldText).Attr<SwitchAttribute>(QStringLiteral("NOVALUE"));
}

class GswSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGswTestApp();
        RegisterProbe();
    }
};

TEST_F(GswSwitches, PropertiesFromTheEndThenFieldsFromTheStart)
{
    // The properties line up as Third, Colour, Params, Dashed, First, Second. Read from the end
    // this gives b2, a1, already, the set, the colour and c3; the fields follow, read forwards.
    TSwitchProbe probe;
    // Properties: derived class first, each in declaration order, walked from
    // the end (so base properties come first); then fields derived-first.
    EXPECT_EQ(BuildSwitchList(&probe), (QStringList{"-b2", "-a1", "-already=v", "-dSAFER", "-sColour=RED", "-c3",
                                                    "-NOVALUE", "-dBase=7"}));
}

TEST_F(GswSwitches, EnumerationAndSetValues)
{
    // expectedPart names just the switches that come from Colour and Params. The others are the
    // same in every case and are taken out below before comparing.
    struct Case { TProbeColour colour; TGSExecuteParams params; QStringList expectedPart; };
    const Case cases[] = {
        // A value with only a plain index attribute, and one with none, give no switch.
        {pcGreen, {gsepSafer}, {"-dSAFER"}},
        {pcBlue, {}, {}},
        // Set elements from the lowest ordinal up.
        {pcRed, {gsepTTYPause, gsepSafer, gsepNoPause}, {"-dSAFER", "-dNOPAUSE", "-dTTYPAUSE", "-sColour=RED"}},
    };
    for (const Case& c : cases) {
        TSwitchProbe probe;
        probe.FColour = c.colour;
        probe.FParams = c.params;
        QStringList got = BuildSwitchList(&probe);
        // removeAll keeps the order of what is left, so the comparison still checks that the set's
        // switches stand before the colour's.
        got.removeAll(QStringLiteral("-b2"));
        got.removeAll(QStringLiteral("-a1"));
        got.removeAll(QStringLiteral("-already=v"));
        got.removeAll(QStringLiteral("-c3"));
        got.removeAll(QStringLiteral("-NOVALUE"));
        got.removeAll(QStringLiteral("-dBase=7"));
        EXPECT_EQ(got, c.expectedPart) << int(c.colour);
    }
}

TEST_F(GswSwitches, ConverterSwitchLists)
{
    IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter(bfPng16m));
    png->SetDestFileTempl(QStringLiteral("/tmp/a/%d"));
    EXPECT_EQ(BuildSwitchList(png.get()),
              (QStringList{"-dSAFER", "-dBATCH", "-dNOPAUSE", "-r300", "-sOutputFile=/tmp/a/%d.png", "-sDEVICE=png16m"}));

    // Through an executor the parameters shrink to SAFER alone.
    png->SetResolutionX(150);
    png->SetResolutionY(150);
    // Creating the executor is enough to change the converter's own parameters: BATCH and NOPAUSE
    // are gone from the list built next. The executor is not run, so "x.pdf" need not exist.
    IPtr<IGSWExecutor> exec = png->CreateExecutor(QStringLiteral("x.pdf"), true);
    EXPECT_EQ(BuildSwitchList(png.get()),
              (QStringList{"-dSAFER", "-r150x150", "-sOutputFile=/tmp/a/%d.png", "-sDEVICE=png16m"}));
    // With a vertical resolution of 0 the switch carries one number, "-r150". With both set it
    // carries two, even when they are equal, as in "-r150x150" above.
    png->SetResolutionY(0);
    EXPECT_TRUE(BuildSwitchList(png.get()).contains(QStringLiteral("-r150")));

    IPtr<TGSWPdfToJpegConverter> jpeg(new TGSWPdfToJpegConverter);
    jpeg->SetQualityLevel(75);
    jpeg->SetDestFileTempl(QStringLiteral("/tmp/j/%d"));
    EXPECT_EQ(BuildSwitchList(jpeg.get()),
              (QStringList{"-dSAFER", "-dBATCH", "-dNOPAUSE", "-r300", "-sOutputFile=/tmp/j/%d.jpg", "-dJPEGQ=75",
                           "-sDEVICE=jpeg"}));

    // Antialiasing settings have no switch texts.
    jpeg->SetAlphaBitsGraphic(ao4);
    jpeg->SetAlphaBitsText(ao2);
    // Seven is the length of the list just compared, so the two settings added nothing.
    EXPECT_EQ(BuildSwitchList(jpeg.get()).size(), 7);
}

TEST_F(GswSwitches, FinalOutputTemplate)
{
    struct Case { const char* templ; const char* expected; };
    // An ending counts as an extension when it has at most four characters with its dot: ".tif"
    // stays, even for a PNG device, while ".jpeg" has five and gets ".png" added. A lone "." is
    // completed to ".png". Percent signs before the last field are doubled so that the library
    // prints them literally.
    const Case cases[] = {
        {"/tmp/a/%d", "/tmp/a/%d.png"},
        {"/tmp/a/%d.", "/tmp/a/%d.png"},
        {"/tmp/a/%d.jpeg", "/tmp/a/%d.jpeg.png"},   // longer than 4 characters
        {"/tmp/a/%d.tif", "/tmp/a/%d.tif"},
        {"/tmp/a.b/%d", "/tmp/a.b/%d.png"},         // a dot in a folder is no extension
        {"C:\\tmp\\a\\%d", "C:\\tmp\\a\\%d.png"},
        {"/tmp/100%/%d", "/tmp/100%%/%d.png"},       // the folder's "%" is literal
        {"/tmp/%d/p%03d", "/tmp/%%d/p%03d.png"},     // only the last field is the page number
    };
    for (const Case& c : cases) {
        IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter(bfPngGray));
        png->SetDestFileTempl(QString::fromUtf8(c.templ));
        EXPECT_EQ(png->DestFileTemplFinal(), QString::fromUtf8(c.expected)) << c.templ;
    }
}

TEST_F(GswSwitches, PngConverterKeepsToPngDevices)
{
    IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter(bfTiff24nc));
    // A format that is no PNG is replaced by bfPng16m instead of being refused; a PNG format set
    // later is taken as it is.
    EXPECT_EQ(png->GetFormat(), bfPng16m);
    png->SetFormat(bfPngMono);
    EXPECT_TRUE(BuildSwitchList(png.get()).contains(QStringLiteral("-sDEVICE=pngmono")));
}

TEST(GswProgress, PageMessages)
{
    IPtr<TRecorder> rec(new TRecorder);
    // The parser has a memory: "Processing pages 1 through N" sets the total and reports page 1,
    // and a later "Page n" is reported against that total. The pieces below therefore depend on
    // their order.
    IPtr<IGSStandardOutputCaller> parser(new TGSStdOutToProgress(IPtr<IGSExecutionProgress>(rec.get())));
    const char* pieces[] = {
        "Processing pages 7\n",                    // too short: nothing
        "Processing pages 1 through 3.\n",         // 1 of 3
        "Page 2\n",                                // 2 of 3
        "Page x\n",                                // nothing
        "page 3\nPage 4\n",                        // case-insensitive; one position per piece
        "Warning: the map file cidfmap was not found.\nProcessing pages 1 through 40.\n",
        "GPL Ghostscript 10.0.0\n",
    };
    for (const char* p : pieces) {
        QByteArray text(p);
        int len = int(text.size());
        parser->Call(text, len);
        // The length is passed by reference and the parser must leave it as it was, since
        // listeners that follow in a group receive the same variable.
        EXPECT_EQ(len, int(text.size()));
    }
    // Seven pieces give four reports. "page 3\nPage 4\n" counts once, as 3 of 3, and the second
    // "through" line replaces the total 3 by 40.
    EXPECT_EQ(rec->Events(), (QStringList{"p1/3", "p2/3", "p3/3", "p1/40"}));
}

TEST(GswProgress, GroupHandsTheSameTextToEveryMemberInOrder)
{
    QStringList seen;
    auto member = [&seen](const char* tag, int newLength) {
        auto* a = new TGSWStdOutputCallEventAdapter;
        // seen is captured by reference to collect from all members; tag and newLength are copied,
        // because they are parameters that end when member() returns.
        a->Event = [&seen, tag, newLength](const QByteArray& text, int& length) {
            seen << QStringLiteral("%1:%2:%3").arg(QLatin1String(tag), QString::fromLatin1(text)).arg(length);
            length = newLength;
        };
        return IPtr<IGSStandardOutputCaller>(a);
    };
    IPtr<TGSInstanceIOGroup> group(new TGSInstanceIOGroup({member("a", 2), member("b", 1)}));
    group->Add(IPtr<IGSStandardOutputCaller>(new TGSWStdOutputCallEventAdapter));  // no event: ignored
    int len = 3;
    group->Call("abc", len);
    // The length travels through the chain: a gets 3 and sets 2, b gets 2 and sets 1, and the
    // caller is left with 1. The text stays whole for both.
    EXPECT_EQ(seen, (QStringList{"a:abc:3", "b:abc:2"}));
    EXPECT_EQ(len, 1);
    group->Clear();
    group->Call("abc", len);
    // After Clear the call reaches nobody, so the count is still the two entries from before.
    EXPECT_EQ(seen.size(), 2);
}

} // namespace
