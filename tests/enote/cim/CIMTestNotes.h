/*
 * Builds a note from fixed values for the export tests. FillFullNote fills the sections in place
 * through the pointers the note returns, and makes list items with new, handing them either to a
 * list or to a parent through SetMaster; nothing here deletes them. AddWagonCommodity and
 * AddPackage do the latter for goods and packages, and smaller tests use them on their own. The
 * checksum of the full note is compared with that of the stored fixture, so a value changed here
 * has to be changed there too.
 */
#pragma once
// The international notes the export tests write: a full one with every
// section filled, built here and stored in the fixture full.xml.

#include "enote/cim/uELPCIM.Model.h"

namespace cimtest {

// SetMaster alone places the goods under the wagon, with no Add to a list, so the wagon has to
// exist first.
inline TELPCIMWagonCommodity* AddWagonCommodity(TELPCIMWagon* AWagon, const QString& ANHM, int32_t AMass)
{
    auto* c = new TELPCIMWagonCommodity;
    c->SetMaster(AWagon);
    c->SetNHM(ANHM);
    c->SetNHMName(QStringLiteral("Węgiel kamienny"));
    c->SetNHMNameForeign(QStringLiteral("Steinkohle"));
    c->SetMassDeclareByConsignor(AMass);
    return c;
}

// Custom names are set whatever the kind, so that a test can see the export drop them where the
// kind is not "99".
inline TELPCIMWagonPackage* AddPackage(TELPCIMWagonCommodity* ACommodity, int32_t AAmount, const QString& AKind)
{
    auto* p = new TELPCIMWagonPackage;
    p->SetMaster(ACommodity);
    p->SetAmount(AAmount);
    p->SetCargoKind(AKind);
    p->SetCustomName(QStringLiteral("Skrzynia żółta"));
    p->SetCustomNameForeign(QStringLiteral("Gelbe Kiste"));
    p->SetNumber(QStringLiteral("P-1"));
    return p;
}

// Every section and list of the note with values; two wagons, the second
// carrying the note's default commodity.
inline void FillFullNote(TELPCIMData& ANote)
{
    ANote.ShipmentInfo()->SetGroup(true);
    TELPCIMShipment* s = ANote.ShipmentCIM();
    s->SetExtraOrdinaryShipment(true);
    s->SetConsignorReference(QStringLiteral("REF/2026/17"));
    s->SetPlaceOfIssue(QStringLiteral("Łódź"));
    s->SetDateOfIssue(TDateTime(46000.0));          // 2025-12-09
    s->SetDateOfTaking(TDateTime(46001.5));         // 2025-12-10 12:00

    TELPCIMConsignor* c = ANote.Consignor();
    c->SetIdentifier(QStringLiteral("123456789"));
    c->SetName(QStringLiteral("Kopalnia Węgla S.A."));
    c->SetNIP(QStringLiteral("7770001112"));
    c->SetVatMwst(QStringLiteral("PL7770001112"));
    c->SetAddressStreet(QStringLiteral("ul. Górnicza 1"));
    c->SetAddressCity(QStringLiteral("Łęczna"));
    c->SetAddressPostalCode(QStringLiteral("21-010"));
    c->SetContactEmail(QStringLiteral("biuro@example.pl"));
    c->SetCode(QStringLiteral("K01"));
    c->SetPayerCode(QStringLiteral("PC-1"));
    c->SetInformation(QStringLiteral("Brama nr 2"));

    TELPCIMConsignee* e = ANote.Consignee();
    e->SetCountryCode(QStringLiteral("DE"));
    e->SetIdentifier(QStringLiteral("DE998877"));
    // The ü lies outside the Polish letters: the plain export keeps it and the corrected one
    // writes Sud, and a test looks for both forms.
    e->SetName(QStringLiteral("Kraftwerk Süd GmbH"));
    e->SetVatMwst(QStringLiteral("DE123456789"));
    e->SetAddressStreet(QStringLiteral("Hafenstraße 5"));
    e->SetAddressCity(QStringLiteral("Frankfurt (Oder)"));
    e->SetAddressPostalCode(QStringLiteral("15230"));
    e->SetContactPhone(QStringLiteral("+49 335 100"));
    e->SetContactFax(QStringLiteral("+49 335 101"));
    e->SetCode(QStringLiteral("E02"));

    TELPCIMStations* st = ANote.Stations();
    st->Despatch()->SetCode(QStringLiteral("123456"));
    st->Despatch()->SetName(QStringLiteral("Bogdanka"));
    st->Despatch()->SetSidingCodeTech(QStringLiteral("T1"));
    st->Despatch()->SetSiding(QStringLiteral("Bocznica kopalni"));
    st->Despatch()->SetSidingCode(QStringLiteral("B-17"));
    st->Destination()->SetAdministration(QStringLiteral("80"));
    st->Destination()->SetCode(QStringLiteral("654321"));
    st->Destination()->SetName(QStringLiteral("Frankfurt Oder Pbf"));
    st->Destination()->SetSiding(QStringLiteral("Kraftwerk"));

    // The export falls back on these goods for a wagon without its own. The eight-digit NHM is
    // written with two zeros added, as 2701120000.
    TELPCIMCommodity* d = ANote.CommodityCIM();
    d->SetNHM(QStringLiteral("27011200"));
    d->SetNHMName(QStringLiteral("Węgiel"));
    d->SetNHMNameForeign(QStringLiteral("Kohle"));
    d->SetRID_Id(QStringLiteral("R1"));
    d->SetRIDName(QStringLiteral("Materiał"));
    d->SetRIDNameForeign(QStringLiteral("Stoff"));
    d->SetDescriptionNHMRID(QStringLiteral("Luzem"));
    d->SetSensitiveNumber(QStringLiteral("SN-9"));

    auto* w1 = new TELPCIMWagon;
    w1->SetOrderId(1);
    w1->SetNumber(QStringLiteral("315145612347"));
    w1->SetTareByClient(true);
    w1->SetMass(23000);
    // Fractions show the written forms: 22.5 goes out as 22,5 and the length 7.5 below as 07,50.
    w1->SetMaxWeight(22.5);
    w1->SetAxis(4);
    w1->SetMRN(QStringLiteral("26PL000001"));
    w1->SetMRNType(QStringLiteral("T1"));
    w1->SetARC(QStringLiteral("26PLA0000000000000001"));
    w1->SetLength(7.5);
    w1->SetCustomsProcedureCode(QStringLiteral("10"));
    w1->SetCustomsProcedureData(QStringLiteral("Wywóz"));
    // The wagon joins the note before its goods, packages and protection are hung on it. The
    // note's WagonsCommodityPackagesList is expected to count the two packages made below.
    ANote.WagonsList().Add(w1);
    TELPCIMWagonCommodity* wc = AddWagonCommodity(w1, QStringLiteral("27011200"), 21000);
    wc->SetSensitiveNumber(QStringLiteral("S-1"));
    wc->SetDescriptionNHMRIDForeign(QStringLiteral("Lose"));
    // The export writes the custom names for 99 and not for BX, so the pair covers both branches.
    AddPackage(wc, 3, QStringLiteral("99"));
    AddPackage(wc, 5, QStringLiteral("BX"));
    auto* tp = new TELPCIMWagonTechnicalProtection;
    tp->SetMaster(w1);
    // Under this code the protection's own name is exported; under another, such as 01, it is left
    // out.
    tp->SetProtectionCode(QStringLiteral("99"));
    tp->SetNumber(QStringLiteral("N1"));
    tp->SetMarking(QStringLiteral("M1"));
    tp->SetAmount(2);
    // Has more decimals than the export keeps: 12.34 is written as 12,3.
    tp->SetMass(12.34);
    tp->SetVolume(1.25);
    tp->SetName(QStringLiteral("Kłonica"));
    tp->SetNameForeign(QStringLiteral("Runge"));
    w1->SealsAdd(QStringLiteral("PL 123"), 2);

    auto* w2 = new TELPCIMWagon;
    w2->SetOrderId(2);
    w2->SetNumber(QStringLiteral("315145612354"));
    w2->SetMass(22000);
    // With no goods under this wagon, its own declared mass goes out beside the default commodity.
    w2->SetMassDeclareByConsignor(20500);
    ANote.WagonsList().Add(w2);

    auto* r1 = new TELPCIMRouteItem;
    r1->SetBorderPointCode(QStringLiteral("0211"));
    r1->SetBorderPointAdministrationIn(QStringLiteral("80"));
    r1->SetBorderPointName(QStringLiteral("Kunowice"));
    r1->SetAgreementSubcontractor(QStringLiteral("3151"));
    r1->SetAgreementInvoiced(QStringLiteral("3152"));
    r1->SetAgreementAnotherCarrier(QStringLiteral("3153"));
    r1->SetAgreementTariffNumber(QStringLiteral("TN1"));
    r1->SetAgreementTradeAgreement(QStringLiteral("TA1"));
    r1->SetAgreementClearingAgreement(QStringLiteral("CA1"));
    r1->SetAgreementDirekt(QStringLiteral("Direkt 1"));
    ANote.RouteItemsList().Add(r1);
    auto* r2 = new TELPCIMRouteItem;
    // This item has no border point code: the route ends before it, yet its agreement is still
    // written.
    r2->SetBorderPointAdministrationIn(QStringLiteral("80"));
    r2->SetAgreementSubcontractor(QStringLiteral("2180"));
    ANote.RouteItemsList().Add(r2);

    TELPCIMPaying* p = ANote.PayingCIM();
    p->SetStationAdministration(QStringLiteral("80"));
    // Neither STN nor STP, so the point is written as a border and not as a station. The code is
    // that of the first route item.
    p->SetStationCode(QStringLiteral("0211"));
    p->SetStationName(QStringLiteral("Kunowice"));
    for (const char* code : {"13", "21"}) {
        auto* charge = new TELPCIMPayingCharge;
        charge->SetCode(QString::fromLatin1(code));
        charge->SetName(QStringLiteral("Opłata"));
        p->AdditionalChargesList().Add(charge);
    }

    auto* statement = new TELPStatementForeign;
    statement->SetStatement(QStringLiteral("012"));
    statement->SetStatementContent(QStringLiteral("Masa [Dane1] kg, plomby [Dane2]"));
    statement->SetStatementContentForeign(QStringLiteral("Masse [Dane1] kg"));
    ANote.StatementsList().Add(statement);
    // The statement is in the note before it gets its data; the note's StatementsDataList is
    // expected to count these two values.
    statement->SetData({QStringLiteral("21500"), QStringLiteral("dwie")});
    // Values go by position with [Dane1] and [Dane2]. The first foreign one is empty although its
    // Polish counterpart, 21500, is given.
    statement->SetDataForeign({QString(), QStringLiteral("zwei")});

    auto* attachment = new TELPCIMAttachment;
    attachment->SetDocumentNumber(QStringLiteral("SJ/1"));
    attachment->SetCode(QStringLiteral("099"));
    attachment->SetName(QStringLiteral("Świadectwo"));
    attachment->SetNameForeign(QStringLiteral("Zeugnis"));
    attachment->SetCopies(2);
    ANote.AttachmentsList().Add(attachment);
    auto* na1 = new TELPCIMStatementNotApplicable;
    na1->SetStatementContent(QStringLiteral("Nie dotyczy"));
    na1->SetStatementContentForeign(QStringLiteral("Entfällt"));
    ANote.StatementsNotApplicableList().Add(na1);
    // An item with no texts at all, next to a filled one.
    ANote.StatementsNotApplicableList().Add(new TELPCIMStatementNotApplicable);

    TELPCIMFinancialGuarantees* g = ANote.FinancialGuarantees();
    g->SetCargoValueAmount(1234.5);
    g->SetCargoValueCode(QStringLiteral("EUR"));
    // An amount with no currency code, unlike the two around it; NumberForms shows the cargo value
    // left out in the same state.
    g->SetDeliveryValueAmount(10);
    g->SetCreditAmount(99.99);
    g->SetCreditCode(QStringLiteral("PLN"));

    TELPCIMAdditionalData* a = ANote.AdditionalData();
    a->SetFlowOfLoad(QStringLiteral("Przepływ"));
    a->SetShipName(QStringLiteral("Dar Młodzieży"));
    a->SetShipNameForeign(QStringLiteral("Gabe der Jugend"));
    a->SetPortName(QStringLiteral("Gdynia"));
    a->SetOwnerName(QStringLiteral("Armator"));
    a->SetLoadDate(TDateTime(46002.25));             // 2025-12-11 06:00
    a->SetCustomNotes(QStringLiteral("Uwagi celne"));
    a->SetCode(QStringLiteral("AD1"));

    auto* file = new TELPAttachmentFile;
    file->SetFullFileName(QStringLiteral("/dokumenty/faktura 17.pdf"));
    ANote.AttachmentsFilesList().Add(file);
}

} // namespace cimtest
