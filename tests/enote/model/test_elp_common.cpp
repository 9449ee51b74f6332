/*
 * Checks the parts that consignment notes share: shipment data, stations, parties, commodity and
 * attachments. Values are set directly on these objects, and a recorder attached to a notifier
 * collects the property names that each change reports, so both the reports and their order can be
 * compared. The note gathers its sections' reports under a prefix and combines their values into
 * the shipment number and the check sum. Check sums are compared with a CRC over bytes laid out by
 * hand. The attachment tests also use a temporary folder for loading, saving and finding moved
 * files.
 */
#include "ELPTestSupport.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace elptest;

namespace {

class ELPCommon : public ::testing::Test {
protected:
    // Runs before each test body, but after the Sum member below has been initialised during
    // construction.
    void SetUp() override { Register(); }
    IPtr<IHbCheckSum32> Sum = CheckSum();
};

TEST_F(ELPCommon, SectionReportsReachTheNoteUnderTheirPrefix)
{
    TTestNote note;
    IPtr<TRecorder> rec(new TRecorder);
    // The recorder is attached to the note, not to the section, so whatever it receives has been
    // passed on by the note.
    note.Notifier()->Attach(rec.get());
    note.ShipmentInfo()->SetGroupId(QStringLiteral("G1"));
    ASSERT_EQ(rec->Reports.size(), 1);
    EXPECT_EQ(rec->Reports[0], QStringList{"ShipmentInfo.GroupId"});
    EXPECT_EQ(rec->Senders[0], note.ShipmentInfo());  // the sender stays the section
    note.Commodity()->SetNHM(QStringLiteral("12345678"));
    // One assignment makes one report that lists the property together with the formatted one
    // derived from it, so Reports grows by one entry, not two.
    EXPECT_EQ(rec->Reports[1], (QStringList{"Commodity.NHM", "Commodity.NHMFmt"}));
    // an equal value reports nothing
    note.ShipmentInfo()->SetGroupId(QStringLiteral("G1"));
    EXPECT_EQ(rec->Reports.size(), 2);
}

TEST_F(ELPCommon, GroupClearsGroupIdAfterItsOwnReport)
{
    TELPShipmentInfo info;
    IPtr<TRecorder> rec(new TRecorder);
    info.Notifier()->Attach(rec.get());
    info.SetGroupId(QStringLiteral("X"));
    info.SetGroup(true);
    // Turning Group on reports Group first and then GroupId, because the id is emptied as a second
    // change.
    EXPECT_EQ(rec->All(), (QStringList{"GroupId", "Group", "GroupId"}));
    EXPECT_EQ(info.GroupId(), "");
    info.SetGroupId(QStringLiteral("Y"));
    // Only switching Group on empties the id; switching it off leaves Y in place.
    info.SetGroup(false);
    EXPECT_EQ(info.GroupId(), "Y");
    // the copy sets Group before GroupId, so it equals the source
    TELPShipmentInfo copy;
    // Group has to be switched on before the id is set, otherwise the switch would erase Z.
    info.SetGroup(true);
    info.SetGroupId(QStringLiteral("Z"));
    copy.Assign(&info);
    EXPECT_TRUE(copy.Group());
    EXPECT_EQ(copy.GroupId(), "Z");
}

TEST_F(ELPCommon, ShipmentIdKeepsDigits)
{
    TELPShipmentInfo info;
    IPtr<TRecorder> rec(new TRecorder);
    info.Notifier()->Attach(rec.get());
    // Everything but digits is dropped: "12-3456 AB7" is stored as 1234567, and the formatted form
    // puts a dash after the first two digits.
    info.SetShipmentId(QStringLiteral("12-3456 AB7"));
    EXPECT_EQ(info.ShipmentId(), "1234567");
    EXPECT_EQ(rec->Reports[0], (QStringList{"ShipmentId", "ShipmentIdFmt"}));
    EXPECT_EQ(info.ShipmentIdFmt(), "12-34567");
    // Text without a digit leaves nothing to store, and the formatted form is then empty too,
    // without a lone dash.
    info.SetShipmentId(QStringLiteral("brak"));
    EXPECT_EQ(info.ShipmentId(), "");
    EXPECT_EQ(info.ShipmentIdFmt(), "");
    EXPECT_EQ(info.KeySendDateText(), "");
    // A negative date is treated like an unset one and gives no text.
    info.SetKeySendDate(TDateTime(-1));
    EXPECT_EQ(info.KeySendDateText(), "");
    info.SetShipmentUTI(true);
    EXPECT_EQ(info.ShipmentType(), stUTI);
}

TEST_F(ELPCommon, StationCodeAndCodeFmt)
{
    TELPStation st;
    EXPECT_EQ(st.Administration(), "51");
    IPtr<TRecorder> rec(new TRecorder);
    st.Notifier()->Attach(rec.get());
    // Short codes are padded with zeros on the left to six places: 123 becomes 000123, and the
    // formatted form splits off the last digit as 00012-3.
    st.SetCode(QStringLiteral("123"));
    EXPECT_EQ(st.Code(), "000123");
    EXPECT_EQ(rec->Reports[0], (QStringList{"Code", "CodeFmt"}));
    EXPECT_EQ(st.CodeFmt(), "00012-3");
    // In the other direction dashes are removed wherever they stand, so 01-234-5 gives 012345.
    st.SetCodeFmt(QStringLiteral("01-234-5"));
    EXPECT_EQ(st.Code(), "012345");
    st.SetName(QStringLiteral("Gdynia"));
    st.SetAdministration(QStringLiteral("99"));
    // Clearing empties code and name but returns the administration to its starting value 51, not
    // to empty text.
    st.DataClear();
    EXPECT_EQ(st.Code(), "");
    EXPECT_EQ(st.Name(), "");
    EXPECT_EQ(st.Administration(), "51");
}

TEST_F(ELPCommon, ShipmentNumberAndClear)
{
    TTestNote note;
    note.Station.SetCode(QStringLiteral("012345"));
    note.ShipmentInfo()->SetKeySendNumber(QStringLiteral("123"));
    // The send number is padded with spaces on the left to six characters, so 123 takes three
    // spaces, whereas the station code is padded with zeros.
    EXPECT_EQ(note.ShipmentNumber(), "51-012345-2151-   123");
    note.Station.SetCode(QStringLiteral("1234567"));  // longer texts are never cut
    EXPECT_EQ(note.ShipmentNumber(), "51-1234567-2151-   123");

    note.ShipmentInfo()->SetGroup(true);
    note.ShipmentInfo()->SetGroupId(QStringLiteral("G"));
    note.ShipmentInfo()->SetShipmentId(QStringLiteral("99"));
    note.ShipmentInfo()->SetShipmentStatus(QStringLiteral("OK"));
    note.ShipmentInfo()->SetKeySendDate(TDateTime(45000));
    // Clears what identifies one particular shipment: ids, status, send date and number. The Group
    // flag survives, so a cleared group note is still a group note.
    note.ShipmentClear();
    EXPECT_TRUE(note.GetGroup());
    EXPECT_EQ(note.GetGroupId(), "");
    EXPECT_EQ(note.GetShipmentId(), "");
    EXPECT_EQ(note.GetShipmentStatus(), "");
    EXPECT_EQ(note.GetSendDate().Value, 0.0);
    EXPECT_EQ(note.GetSendNumber(), "");
}

TEST_F(ELPCommon, AttachmentFilesAreNumberedByTheHighestPlusOne)
{
    TTestNote note;
    auto* first = new TELPAttachmentFile;
    note.AttachmentsFilesList().Add(first);
    // The file had no number when it was added; the list gave it 1 because there was no other
    // file.
    EXPECT_EQ(first->OrderId(), 1);
    note.AttachmentsFilesList().Clear();
    // Numbers set beforehand are kept, and the gap is deliberate: the next one is 5 + 1 = 6, where
    // counting the files would give 4.
    for (int id : {1, 2, 5}) {
        auto* f = new TELPAttachmentFile;
        f->SetOrderId(id);
        note.AttachmentsFilesList().Add(f);
    }
    auto* added = new TELPAttachmentFile;
    note.AttachmentsFilesList().Add(added);
    EXPECT_EQ(added->OrderId(), 6);
    EXPECT_EQ(note.AttachmentsCount(), 4);
}

// The bytes of the common note's check sum, laid out by hand.
TBytes NoteBytes(const TTestNote& note, const QByteArray& content)
{
    TBytes b;
    const TELPShipmentInfo* i = note.ShipmentInfo();
    // The order of the calls is part of the expected value, since a CRC changes when the same
    // bytes are joined in another order.
    b.Bool(i->Group()).Text(i->GroupId()).Dbl(i->KeySendDate().Value).Text(i->KeySendNumber()).Text(i->ShipmentId())
        .Text(i->ShipmentStatus()).Int(int32_t(i->ShipmentType()));
    const TELPCommodity* c = note.Commodity();
    b.Text(c->DescriptionNHMRID()).Text(c->NHM()).Text(c->NHMName()).Text(c->RIDCode()).Text(c->RIDName()).Text(c->RID_Id());
    // Each file adds its name and then its content. Only the first file made by Fill has content,
    // so the others add an empty block.
    for (TELPAttachmentFile* f : note.AttachmentsFiles())
        b.Text(f->FullFileName()).Raw(f == note.AttachmentsFiles().first() ? content : QByteArray());
    return b;
}

void Fill(TTestNote& note)
{
    // Group comes first because switching it on empties GroupId.
    note.ShipmentInfo()->SetGroup(true);
    note.ShipmentInfo()->SetGroupId(QStringLiteral("GR-1"));
    note.ShipmentInfo()->SetKeySendDate(TDateTime(45123.25));
    note.ShipmentInfo()->SetKeySendNumber(QStringLiteral("000123"));
    note.ShipmentInfo()->SetShipmentId(QStringLiteral("12345"));
    note.ShipmentInfo()->SetShipmentStatus(QStringLiteral("Zarejestrowany"));
    note.ShipmentInfo()->SetShipmentType(stUTI);
    note.Commodity()->SetNHM(QStringLiteral("27011200"));
    note.Commodity()->SetNHMName(QStringLiteral("Węgiel kamienny"));
    note.Commodity()->SetRIDCode(QStringLiteral("1234"));
    note.Commodity()->SetRIDName(QStringLiteral("RID"));
    note.Commodity()->SetRID_Id(QStringLiteral("7"));
    note.Commodity()->SetDescriptionNHMRID(QStringLiteral("opis"));
    auto* f = new TELPAttachmentFile;
    // The name must be set before the content is loaded, as a new name drops the content already
    // held. The path need not exist, since the bytes come from the stream.
    f->SetFullFileName(QStringLiteral("/nie/ma/pliku.pdf"));
    TMemoryStream s(QByteArray("%PDF-1.4 zawartość"));
    f->LoadFromStream(s);
    note.AttachmentsFilesList().Add(f);
    auto* g = new TELPAttachmentFile;
    // This file stays without content, so the check sum covers a file known by name only.
    g->SetFullFileName(QStringLiteral("C:\\dok\\drugi.jpg"));
    note.AttachmentsFilesList().Add(g);
}

TEST_F(ELPCommon, CheckSumIsTheCrc32cOfTheDocumentedBytes)
{
    TTestNote note;
    Fill(note);
    const QByteArray content("%PDF-1.4 zawartość");
    EXPECT_EQ(note.CalcCheckSum(Sum.get(), 0), NoteBytes(note, content).Crc());
    // A nonzero start value must carry through the whole calculation, so that check sums can be
    // chained.
    EXPECT_EQ(note.CalcCheckSum(Sum.get(), 0x1234), NoteBytes(note, content).Crc(0x1234));

    // The clone is a separate object that the caller owns, hence the unique_ptr.
    std::unique_ptr<TTestNote> clone(note.CreateCloneAs<TTestNote>());
    EXPECT_EQ(clone->CalcCheckSum(Sum.get(), 0), note.CalcCheckSum(Sum.get(), 0));
    EXPECT_EQ(clone->AttachmentsFiles().size(), 2);
    EXPECT_NE(clone->AttachmentsFiles()[0], note.AttachmentsFiles()[0]);  // clones, not the same files

    // every listed value takes part
    const uint32_t base = note.CalcCheckSum(Sum.get(), 0);
    // Each entry changes one value away from what Fill set. Switching Group off fits here because
    // it leaves GroupId alone, so a difference can come only from the flag.
    std::vector<std::function<void(TTestNote&)>> changes = {
        [](TTestNote& n) { n.ShipmentInfo()->SetGroup(false); },
        [](TTestNote& n) { n.ShipmentInfo()->SetGroupId("x"); },
        [](TTestNote& n) { n.ShipmentInfo()->SetKeySendDate(TDateTime(1)); },
        [](TTestNote& n) { n.ShipmentInfo()->SetKeySendNumber("x"); },
        [](TTestNote& n) { n.ShipmentInfo()->SetShipmentId("9"); },
        [](TTestNote& n) { n.ShipmentInfo()->SetShipmentStatus("x"); },
        [](TTestNote& n) { n.ShipmentInfo()->SetShipmentType(stWagon); },
        [](TTestNote& n) { n.Commodity()->SetDescriptionNHMRID("x"); },
        [](TTestNote& n) { n.Commodity()->SetNHM("1"); },
        [](TTestNote& n) { n.Commodity()->SetNHMName("x"); },
        [](TTestNote& n) { n.Commodity()->SetRIDCode("x"); },
        [](TTestNote& n) { n.Commodity()->SetRIDName("x"); },
        [](TTestNote& n) { n.Commodity()->SetRID_Id("x"); },
        [](TTestNote& n) { n.AttachmentsFiles()[1]->SetFullFileName("inny"); },
        [](TTestNote& n) { n.AttachmentsFiles()[0]->SetFileData(QByteArray("QUJD")); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // A fresh clone for each round keeps the changes apart; on a shared note an ignored value
        // could hide behind an earlier change.
        std::unique_ptr<TTestNote> copy(note.CreateCloneAs<TTestNote>());
        changes[i](*copy);
        EXPECT_NE(copy->CalcCheckSum(Sum.get(), 0), base) << "change " << i;
    }
}

TEST_F(ELPCommon, PartiesChecksumsAndForeignAssignment)
{
    TELPConsignee a, b;
    // A consignee with nothing filled in adds no bytes, so the start value 77 comes back
    // unchanged.
    EXPECT_EQ(a.CalcCheckSum(Sum.get(), 77), 77u);
    b.SetNIP(QStringLiteral("1"));
    EXPECT_NE(a.CalcCheckSum(Sum.get(), 0), b.CalcCheckSum(Sum.get(), 0));

    TELPConsignorForeign foreign;
    foreign.SetName(QStringLiteral("Nadawca"));
    foreign.SetCode(QStringLiteral("F1"));
    TELPConsignor plain;
    // Assignment works both ways between the plain and the foreign consignor but copies only what
    // both have: the plain one has no code to give, so KEEP stays.
    plain.Assign(&foreign);
    EXPECT_EQ(plain.Name(), "Nadawca");
    TELPConsignorForeign other;
    other.SetCode(QStringLiteral("KEEP"));
    other.Assign(&plain);
    EXPECT_EQ(other.Name(), "Nadawca");
    EXPECT_EQ(other.Code(), "KEEP");

    EXPECT_EQ(plain.CountryCode(), "PL");
    EXPECT_EQ(plain.OrganizationalUnit(), "1");
    plain.SetCountryCode(QStringLiteral("DE"));
    IPtr<TRecorder> rec(new TRecorder);
    // Attached after the change to DE, so the recorder sees only what DataClear reports.
    plain.Notifier()->Attach(rec.get());
    plain.DataClear();
    EXPECT_EQ(plain.CountryCode(), "PL");
    EXPECT_FALSE(rec->All().contains("CountryCode"));  // defaults return without reports
    EXPECT_EQ(plain.Name(), "");

    TELPStation st;
    // An unrelated type is refused. The call is repeated below in order to compare the message,
    // which names the source class and then the target class.
    EXPECT_THROW(plain.Assign(&st), EConvertError);
    try {
        plain.Assign(&st);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TELPStation to a TELPConsignor");
    }
}

// Plays both roles, the factory and the process it produces, so one object with a switch covers
// both outcomes.
class TDefaultConsignor : public TInterfacedObject,
                          public virtual IELPConsignorSetDefaultFactory,
                          public virtual IELPConsignorSetDefault {
public:
    // Both interfaces bring these three methods along, so they are forwarded to the single
    // reference count in TInterfacedObject.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Produce = true;
    bool TryProduce(IPtr<IELPConsignorSetDefault>& AProcess) override
    {
        // Wrapping this takes a further reference, so the caller can release the process without
        // ending the factory. On false AProcess is left untouched.
        if (Produce)
            AProcess = IPtr<IELPConsignorSetDefault>(this);
        return Produce;
    }
    void Execute(TELPConsignor* AConsignor) override { AConsignor->SetName(QStringLiteral("Domyślny")); }
};

TEST_F(ELPCommon, ConsignorDefaultProcess)
{
    TELPConsignor c;
    // The raw pointer is kept to flip Produce later. It stays valid only while the consignor holds
    // its reference, because the IPtr made in the next statement is temporary.
    auto* factory = new TDefaultConsignor;
    c.SetProcessSetDefaultFactory(IPtr<IELPConsignorSetDefaultFactory>(factory));
    c.DataClear();
    EXPECT_EQ(c.Name(), "Domyślny");
    // When the factory declines, DataClear falls back to plain clearing, and the name set earlier
    // must not remain.
    factory->Produce = false;
    c.DataClear();
    EXPECT_EQ(c.Name(), "");
}

TEST_F(ELPCommon, AttachmentCopiesOrderIdAndForeignName)
{
    TELPAttachmentForeign src;
    src.SetOrderId(7);
    src.SetCode(QStringLiteral("A1"));
    src.SetCopies(3);
    src.SetNameForeign(QStringLiteral("Rechnung"));
    TELPAttachmentForeign dst;
    EXPECT_EQ(dst.Copies(), 1);
    dst.Assign(&src);
    EXPECT_EQ(dst.OrderId(), 7);
    EXPECT_EQ(dst.Copies(), 3);
    EXPECT_EQ(dst.NameForeign(), "Rechnung");
    EXPECT_EQ(dst.CalcCheckSum(Sum.get(), 0), src.CalcCheckSum(Sum.get(), 0));
    TELPAttachment plain;
    // A foreign attachment can be copied into a plain one. The shared values arrive, but the
    // target keeps an Id of its own.
    plain.Assign(&src);
    EXPECT_EQ(plain.Code(), "A1");
    EXPECT_NE(plain.Id(), src.Id());
}

TEST_F(ELPCommon, AttachmentFileContent)
{
    TELPAttachmentFile f;
    EXPECT_EQ(f.FileData(), QByteArray());
    // FileData is the Base64 form of the content: QUJD stands for the three bytes ABC. Exists is
    // true here although no file name was set, because the content is in memory.
    f.SetFileData(QByteArray("QUJD"));
    EXPECT_TRUE(f.HasData());
    EXPECT_TRUE(f.Exists());
    EXPECT_EQ(f.Data()->Data(), QByteArray("ABC"));
    EXPECT_EQ(f.FileData(), QByteArray("QUJD"));
    // Text that can't be decoded leaves the file without content, and the earlier ABC is gone too.
    f.SetFileData(QByteArray("!!nie base64!!"));
    EXPECT_FALSE(f.HasData());
    EXPECT_NE(f.Data(), nullptr);  // an empty content, not an error

    // from the current position to the end; at the end, the whole stream
    TMemoryStream s(QByteArray("0123456789"));
    // From position 4 the load takes 456789 and leaves the stream at its end, which is why the
    // second load starts over and takes all ten digits.
    s.SetPosition(4);
    f.LoadFromStream(s);
    EXPECT_EQ(f.Data()->Data(), QByteArray("456789"));
    f.LoadFromStream(s);
    EXPECT_EQ(f.Data()->Data(), QByteArray("0123456789"));

    f.SetFullFileName(QStringLiteral("/x/y.pdf"));
    EXPECT_FALSE(f.HasData());  // a new name drops the content
}

TEST_F(ELPCommon, AttachmentFileOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString docFolder = dir.filePath("dok");
    QDir().mkpath(docFolder);
    QFile file(docFolder + "/skan.pdf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("zawartość");
    // Closing flushes the text to disk before the attachment reads the file by name.
    file.close();

    TELPAttachmentFile f;
    f.SetFullFileName(docFolder + "/skan.pdf");
    EXPECT_TRUE(f.Exists());
    f.LoadFromFile();
    EXPECT_EQ(f.Data()->Data(), QByteArray("zawartość"));
    f.SaveToFile(dir.filePath("kopia.pdf"));
    QFile copy(dir.filePath("kopia.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("zawartość"));

    // a missing file beside the document
    TELPAttachmentFile moved;
    // Only the last part of this path matters later: Verify looks for skan.pdf in the folder of
    // the document it is given. The document list.sht itself is never created.
    moved.SetFullFileName(QStringLiteral("/stary/folder/skan.pdf"));
    EXPECT_FALSE(moved.Exists());
    EXPECT_THROW(moved.LoadFromFile(), EFOpenError);
    IPtr<TRecorder> rec(new TRecorder);
    moved.Notifier()->Attach(rec.get());
    // With false the file is found but the stored name stays as it was; with true the name is
    // rewritten to the new place.
    moved.Verify(docFolder + "/list.sht", false);
    EXPECT_TRUE(moved.Exists());
    EXPECT_EQ(moved.FullFileName(), "/stary/folder/skan.pdf");
    moved.Verify(docFolder + "/list.sht", true);
    EXPECT_EQ(moved.FullFileName(), docFolder + "/skan.pdf");
    // Just one report from the two calls, since only the second changed the name.
    EXPECT_EQ(rec->All(), QStringList{"FullFileName"});

    TTestNote note;
    auto* a = new TELPAttachmentFile;
    a->SetFullFileName(QStringLiteral("/gdzie/indziej/skan.pdf"));
    note.AttachmentsFilesList().Add(a);
    // The note passes the check on to its attachments, so their names are updated through it.
    note.Verify(docFolder + "/list.sht", true);
    EXPECT_EQ(note.AttachmentFileNames(), QStringList{docFolder + "/skan.pdf"});
}

TEST_F(ELPCommon, ValidateReadsTheAttributes)
{
    TELPStation st;
    st.SetAdministration(QStringLiteral("511"));  // setters never enforce limits
    EXPECT_EQ(st.Administration(), "511");
    // The limit on the length of Administration takes effect here and not in the setter, so
    // callers must validate before relying on the values.
    EXPECT_THROW(st.Validate(), HbException);
    // Limits are read from the class, so no object is needed.
    EXPECT_EQ(PropertyMaxLength(TELPConsignee::StaticClass(), "Information"), 500);
    int v = 0;
    // The result tells whether a maximum is declared, and the value itself comes back through v.
    EXPECT_TRUE(PropertyMaxValue(TELPAttachment::StaticClass(), "Copies", v));
    EXPECT_EQ(v, 99);
}

} // namespace
