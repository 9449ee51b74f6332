/*
 * Supplies the data and set-up that the intake tests share. RegisterProgram makes the program's
 * registrations, FillCountryNote fills a domestic note in memory, and CheckSumOf turns a note into
 * a number that tests can compare. The filled values depend on the variant alone, so two notes
 * filled with the same variant carry the same data. MessageOf turns a thrown Exception into text
 * that can be checked.
 */
#include "IntakeFixtures.h"

#include "enote/model/intake/uELPIntakeRegistry.h"

namespace intaketest {

// A null string means that f returned normally, so comparing with a non-empty expected text also
// fails when nothing was thrown. Exceptions of other types pass through to the caller.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

void RegisterProgram()
{
    // One flag per process: fixtures may call this before each test and the registrations are
    // still made once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Set before the registration, so that the code it runs already sees the build folder.
    qputenv("HB_APPDIR", QByteArray(CARV_BINARY_DIR));
    RegisterELPIntakeServices();
}

// The variant changes the numbers and the shipment type: 1 gives "KS/1", "12-345678-2026-01-01",
// "UM-2026/1" and stWagon. The lists are added to without being cleared, so pass a fresh note.
void FillCountryNote(TELPCountryData& note, int variant)
{
    const QString v = QString::number(variant);
    TELPShipmentInfo* info = note.ShipmentInfo();
    info->SetGroup(true);
    info->SetKeySendDate(EncodeDate(2026, 12, 17));
    info->SetKeySendNumber("KS/" + v);
    info->SetShipmentId("12-345678-2026-01-0" + v);
    info->SetShipmentStatus("Wysłany");
    info->SetShipmentType(variant == 0 ? stUTI : stWagon);
    note.Commodity()->SetNHM("27011200");
    // Angle brackets, an ampersand, quotes and Polish letters make the name depend on correct
    // escaping and encoding when it is written as XML.
    note.Commodity()->SetNHMName("Węgiel kamienny <koksowy> & \"inny\"");
    note.Commodity()->SetRIDCode("1361");
    note.Consignor()->SetName("Kopalnia \"Łęczna\" S.A.");
    note.Consignor()->SetAddressCity("Łęczna");
    note.Consignor()->SetIdentifier("123456789");
    note.Consignee()->SetName("Elektrownia Połaniec");
    note.Consignee()->SetNIP("8660000000");
    note.Consignee()->SetContactEmail("odbior@example.pl");
    note.Paying()->SetAgreementNumber("UM-2026/" + v);
    note.Paying()->SetPayerIdentifier("9876543");
    note.Stations()->Despatch()->SetCode("123456");
    note.Stations()->Despatch()->SetName("Bogdanka");
    note.Stations()->Destination()->SetCode("654321");
    note.Stations()->Destination()->SetAdministration("51");
    auto* st = new TELPCountryStatement;
    st->SetStatement("012");
    st->SetStatementContent("Masa [dane1] kg, plomby [dane2]");
    // One entry for each of the two marks in the content above; the second is deliberately an
    // empty text.
    st->SetData({"21500", ""});
    note.StatementsList().Add(st);
    auto* na = new TELPCountryStatementNotApplicable;
    na->SetStatementContent("Nie dotyczy");
    note.StatementsNotApplicableList().Add(na);
    auto* at = new TELPCountryAttachment;
    at->SetCode("A1");
    at->SetName("Świadectwo jakości");
    at->SetCopies(2);
    at->SetDocumentNumber("SJ/1");
    note.AttachmentsList().Add(at);
    auto* file = new TELPAttachmentFile;
    file->SetFullFileName("/srv/dokumenty/swiadectwo.pdf");
    file->SetFileData(QByteArray("JVBERi0xLjQK"));
    note.AttachmentsFilesList().Add(file);

    // The wagons differ by k: numbers end in 0 and 1, masses are 22000 and 22001, and the second
    // alone has its tare by client.
    for (int k = 0; k < 2; ++k) {
        auto* w = new TELPCountryWagon;
        note.WagonsList().Add(w);
        w->SetNumber(QStringLiteral("31514567890%1").arg(k));
        w->SetMass(22000 + k);
        w->SetAxis(4);
        w->SetLoadLength(12.5);
        w->SetMaxWeight(66.1);
        w->SetTareByClient(k == 1);
        auto* c = new TELPCountryWagonCommodity;
        // Details are attached through SetMaster, not through a list's Add as the wagon was.
        c->SetMaster(w);
        c->SetNHM("27011200");
        c->SetNHMName("Węgiel");
        c->SetMassDeclareByConsignor(21500 + k);
        auto* p = new TELPCountryWagonPackage;
        p->SetMaster(c);
        p->SetAmount(3);
        p->SetCargoKind("BX");
        p->SetCustomName("Skrzynia");
        auto* tp = new TELPCountryTechnicalProtection;
        tp->SetMaster(w);
        tp->SetName("Kłonica");
        tp->SetAmount(2);
        tp->SetMassItem(1.5);
        auto* u = new TELPCountryWagonUTI;
        u->SetMaster(w);
        u->SetNumber(QStringLiteral("ABCU123456%1").arg(k));
        u->SetCode("K1");
        u->SetMass(2200);
        auto* uc = new TELPCountryWagonUTICommodity;
        uc->SetMaster(u);
        uc->SetNHM("33333333");
        uc->SetMassDeclareByConsignor(300);
        auto* us = new TELPCountryWagonUTISeal;
        us->SetMaster(u);
        us->SetSigns("U1");
        us->SetAmount(1);
        w->SealsAdd("PL 123", 2, QString());
        // The second wagon gets a further seal built by hand, so both ways of making one are
        // covered.
        if (k == 1) {
            auto* seal = new TELPCountrySeal;
            seal->SetMaster(w);
            seal->SetSigns("PL 999");
            seal->SetAmount(1);
        }
    }
}

uint32_t CheckSumOf(TELPCountryData& note)
{
    // A new CRC32 object and a start value of 0 on each call keep the results of separate calls
    // comparable.
    IPtr<IHbCheckSum32> sum(new THbCheckSumCRC32);
    return note.CalcCheckSum(sum.get(), 0);
}

} // namespace intaketest
