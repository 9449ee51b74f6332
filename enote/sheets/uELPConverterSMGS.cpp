/*
 * Fills the boxes of an SMGS consignment note and of its wagon annex from an XML shipment. In each
 * converter ReadData is the entry point: it checks which parts of the shipment exist, resolves
 * codes through dictionaries that may be null, and writes box rows counted from 1. In the letter,
 * text that overflows a box goes to the shared supplementary sheet under a rubric number, and that
 * sheet is copied out last. Both converters build cargo lines with the same wagon reader. The
 * section helper keeps the overflow of its latest wrap, so a method must fetch it before wrapping
 * anything else.
 */
#include "enote/sheets/uELPConverterSMGS.h"
#include "enote/model/uELPTextUtils.h"
#include "enote/sheets/uELPConverterCIM.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/HbXMLOXmlPDOM.h"

using namespace ELPSMGS;
using Section = IPtr<IShtBindingDocumentSection>;

namespace {

// Rubric numbers under which text without room in its box is added to the supplementary sheet.
// They have to stay above zero, because LayInto takes zero or less as "do not keep the overflow".
constexpr int kRubricConsignee = 4;
constexpr int kRubricAttachments = 9;
constexpr int kRubricGoods = 15;
constexpr int kRubricPackages = 16;
constexpr int kRubricWeighing = 21;
constexpr int kRubricCarriers = 22;
constexpr int kRubricPayments = 23;
constexpr int kRubricNotForCarrier = 25;

// Line separator for texts joined here and split into rows again by the section helper.
const QString kCrLf = QStringLiteral("\r\n");

// Parses a whole decimal number after trimming. Empty text, trailing letters and values outside
// the int range all give the default: " 12 " yields 12, while "12a" yields ADefault.
int IntDef(const QString& AText, int ADefault)
{
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    return ok ? v : ADefault;
}

// A template because the nodes passed in have unrelated interface types and share just GetXMLNode.
// A null node gives an empty string, so callers need no check of their own.
template <class T>
QString Named(const IPtr<T>& ANode, const char* AName)
{
    return ANode ? XMLNodeReadNamedComment(ANode->GetXMLNode(), QString::fromLatin1(AName)) : QString();
}

// "a/b", or the one that is not empty.
QString Slash(const QString& A, const QString& B)
{
    if (A.isEmpty())
        return B;
    if (B.isEmpty())
        return A;
    return A + u'/' + B;
}

// Keeps the order of the list, which matters because StatementText matches values to placeholders
// by position.
QStringList Values(const IPtr<IXMLSimpleOWideStringList>& AList)
{
    QStringList r;
    for (int i = 0; i < ELPCount(AList); ++i)
        r << AList->Items(i)->GetValue();
    return r;
}

// Skips empty values and rows outside 1..MaxCount, so whatever the row held before stays. Code
// that calls SetItems directly has neither guard and must know that the row exists.
void Put(const Section& ASection, int ARow, const QString& AValue)
{
    if (!AValue.isEmpty() && ARow >= 1 && ARow <= ASection->MaxCount())
        ASection->SetItems(ARow, AValue);
}

// Fills the numbered placeholders of a statement. Placeholders count from 1 and the list from 0,
// so with data {"A", "B"} the text "[Dane2] x [dane1]" becomes "B x A"; letter case is ignored.
// The closing bracket is part of the pattern, which keeps [Dane1] from matching inside [Dane10].
QString StatementText(const QString& AContent, const QStringList& AData)
{
    QString s = AContent;
    // A single pass over the text: two spaces become one, but a run of four becomes two.
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    for (int k = 1; k <= AData.size(); ++k)
        s.replace(QStringLiteral("[Dane%1]").arg(k), AData[k - 1], Qt::CaseInsensitive);
    return TextRemoveParenthesized(s);
}

} // namespace

// Blank codes give an empty string rather than a bare prefix, which lets callers trim or test the
// result. Longer codes are cut to their first 8 characters: "123456789012" gives "NHM/ГНГ
// 12345678".
QString ELPSMGSNHMText(const QString& ACode)
{
    if (ACode.trimmed().isEmpty())
        return QString();
    return QStringLiteral("NHM/ГНГ %1").arg(ACode.left(8));
}

// Appends the Cyrillic counterpart after a slash. "P" gives "P/П"; every other value gets the
// second letter, so callers first check that the value exists.
QString ELPSMGSProvidedByText(const QString& AValue)
{
    return AValue + u'/' + (AValue == QStringLiteral("P") ? QStringLiteral("П") : QStringLiteral("O"));
}

// Tells whether the wagon names its owner by number. AId is assigned just on success, so a caller
// must test the result before using it, as the && chains in ReadWagons and OwnerText do.
bool ELPSMGSOwnerId(const IPtr<IXMLWagonType>& AWagon, int& AId)
{
    if (!AWagon->GetOwnerNameExists())
        return false;
    // The getter converts the node text to a number and may throw while doing so; the catch turns
    // that into "no owner" and lets the rest of the wagon be read.
    try {
        AId = AWagon->GetOwnerName();
        return true;
    } catch (const Exception&) {
        return false;  // an owner that is no number names no one
    }
}

// ---------------------------------------------------------------- cargo

void TELPConverterCargoDataSMGS::LoadData(const IPtr<IXMLCommodityType>& ATowar)
{
    NHMPozycja = ATowar->GetNHM();
    NHMNazwa = ATowar->GetNHMName();
    NHMNazwaObcy = ATowar->GetNHMNameRU();
    // The RID names are copied just when the commodity carries an SMGS id; otherwise both stay as
    // the new object had them.
    if (ATowar->GetSmgs_idExists()) {
        RIDNazwa = ATowar->GetNameSmgs();
        RIDNazwaObcy = ATowar->GetNameSmgsRU();
    }
    InfoDodatkowe = ATowar->GetDescriptionNhmSmgs();
    InfoDodatkoweObcy = ATowar->GetDescriptionSmgsRU();
}

// Builds one line per cargo item, in the order of the note. The caller owns the result, and a
// wagon without cargo gives an empty list.
TELPConverterCargoDataSMGS::TList TELPConverterCargoDataSMGS::ReadDataWagon(const IPtr<IXMLWagonType>& AWagon)
{
    TList r;
    IPtr<IXMLCargoSpecTypeList> cargo = AWagon->GetCargo();
    for (int i = 0; i < ELPCount(cargo); ++i) {
        IPtr<IXMLCargoSpecType> item = cargo->Items(i);
        // The line is created before the commodity is checked, so an item without one still
        // contributes its mass and piece count to the totals.
        auto line = std::make_unique<TELPConverterCargoDataSMGS>();
        if (item->GetCommodityExists())
            line->LoadData(item->GetCommodity());
        // The getter is wrapped in a lambda so that the read takes place inside ELPCIMInt and not
        // before the call. The other numeric fields are read in the same way.
        line->Masa = ELPCIMInt([&] { return item->GetMassDeclareByConsignor(); });
        // The piece count arrives as text; an empty or non-numeric one counts as 0.
        line->Ilosc = IntDef(item->GetNumber(), 0);
        line->WazenieTyp = item->GetWeightingMethod();
        line->WazenieTypWagi = item->GetScaleType();
        line->WazenieTypWagiObcy = item->GetScaleTypeRU();
        IPtr<IXMLPackageTypeList> packages = item->GetPackage();
        for (int k = 0; k < ELPCount(packages); ++k) {
            IPtr<IXMLPackageType> p = packages->Items(k);
            // A package without a kind has no code to look up or group by, so it is left out of
            // the line.
            if (!p->GetCargoKindExists())
                continue;
            line->Opakowania << TELPConverterCargoPackageData{p->GetCargoKind(), ELPCIMInt([&] { return p->GetAmount(); }),
                                                              p->GetCustomName(), p->GetCustomNameRU()};
        }
        r.push_back(std::move(line));
    }
    return r;
}

// Joins the lines of all wagons into one list, wagon by wagon. The lines are held by unique
// pointers, so they are moved out of the temporary list, which lives until its loop ends.
TELPConverterCargoDataSMGS::TList TELPConverterCargoDataSMGS::ReadDataWagons(const IPtr<IXMLWagonsType>& AWagons)
{
    TList r;
    for (int w = 0; w < ELPCount(AWagons); ++w)
        for (auto& line : ReadDataWagon(AWagons->Items(w)))
            r.push_back(std::move(line));
    return r;
}

// ---------------------------------------------------------------- letter

TELPConverterSMGSLetter::TELPConverterSMGSLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                                 const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                                 const TELPSMGSDictionaries& ADictionaries,
                                                 const IPtr<TFolder>& AShtBinding)
    : TBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderSMGS2015()), AShtSectionUtils,
            ASupplementarySheet, ADictionaries),
      FUtils(std::make_unique<TShtBindingDocumentSheetSMGS2015Utils>(AShtSectionUtils, FWarnings, ASupplementarySheet))
{
}

// Wraps a text to the widths of the box from AFromRow on, writes the lines that have a row, and
// sends the overflow to the supplementary sheet. With 5 rows and AFromRow 2 at most 5 - 2 + 1 = 4
// lines are written.
void TELPConverterSMGSLetter::LayInto(const Section& ASection, int AFromRow, const QString& AText, int ARubric)
{
    const QStringList lines = FShtSectionUtils->TextAdjustI(AText, ASection->MaxLengths(AFromRow));
    // The overflow is copied out before SetTextByLine runs, since it is state of the shared helper
    // and another call on it could replace it.
    const bool rest = FShtSectionUtils->HasRestOfText();
    const QString restText = rest ? FShtSectionUtils->RestOfText() : QString();
    FShtSectionUtils->SetTextByLine(ASection, lines.mid(0, ASection->MaxCount() - AFromRow + 1), 0, uint16_t(AFromRow));
    if (rest && ARubric > 0)
        FSupplementarySheet->Add(ARubric, restText, QString());
}

// Looks up the display text of a carrier. With no dictionary or no entry it returns the code
// itself and sets AKnown to false, so the caller can tell a resolved name from an echoed code.
QString TELPConverterSMGSLetter::CarrierText(const QString& ACode, bool& AKnown)
{
    QString text;
    AKnown = FDictionaries.Carriers && FDictionaries.Carriers->Symbol(ACode, text);
    return AKnown ? text : ACode;
}

// Runs the box readers for the parts that exist. Most of them write separate boxes, but the
// dispatch station and the carriers share one pair: ReadDispatchStation fills row 1 and
// ReadCarriers continues from row 2.
void TELPConverterSMGSLetter::ReadData(const TELPSMGSShipment& AShipment, const TSheet& ASheet)
{
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfoExists() ? AShipment->GetShipmentBaseInfo()
                                                                                   : nullptr;
    if (base && base->GetConsignorExists())
        ReadConsignor(base->GetConsignor(), ASheet);
    if (base && base->GetConsigneeExists())
        ReadConsignee(base->GetConsignee(), ASheet);
    if (base && base->GetDispatchStationExists())
        ReadDispatchStation(base->GetDispatchStation(), ASheet);
    if (base && base->GetDestinationStationExists())
        ReadDestinationStation(base->GetDestinationStation(), ASheet);
    if (AShipment->GetStatementsExists())
        ReadStatements(AShipment, ASheet);
    if (AShipment->GetWagonsExists()) {
        ReadGoods(AShipment, ASheet);
        ReadWagons(AShipment->GetWagons(), ASheet);
    }
    if (AShipment->GetPaymentsAndFreightersExists())
        ReadPayments(AShipment->GetPaymentsAndFreighters(), ASheet);
    // Either part is enough: ReadCarriers takes the station rows from the route and the carrier
    // names from the payments, and treats a missing one as an empty list. ReadBorderStations then
    // writes nothing if there is no route.
    if (AShipment->GetRouteExists() || AShipment->GetPaymentsAndFreightersExists()) {
        ReadCarriers(AShipment, ASheet);
        ReadBorderStations(AShipment, ASheet);
    }
    if (AShipment->GetAttachmentsExists()) {
        // Attachments are nested two deep: each entry holds its own list of values, and each value
        // becomes one attachment of the sheet.
        IPtr<IXMLAttachmentsFileType> files = AShipment->GetAttachments();
        for (int i = 0; i < ELPCount(files); ++i) {
            IPtr<IXMLAttachmentFileType> entry = files->Items(i);
            for (int k = 0; k < ELPCount(entry); ++k)
                ASheet->Attachments()->Add(entry->Items(k)->GetValue(), QString());
        }
    }
    // Has to stay last. The readers above add their overflow to FSupplementarySheet, and anything
    // added after this copy would not reach the sheet.
    ASheet->GetArkuszDodatkowy()->SetText(FSupplementarySheet->Text());
}

void TELPConverterSMGSLetter::ReadConsignor(const IPtr<IXMLCustomerConsignorType>& AConsignor, const TSheet& ASheet)
{
    if (AConsignor->GetIdentifierExists())
        Put(ASheet->GetNadawcaRegon(), 1, AConsignor->GetIdentifier()->GetIdentifier());
    // Both lines are kept even when empty, so the address stays on the second line of the text
    // when the name is missing.
    QStringList lines{Named(AConsignor, "EntityName"), Named(AConsignor, "EntityAddress")};
    if (AConsignor->GetContactExists()) {
        IPtr<IXMLContactInfoConsignorType> c = AConsignor->GetContact();
        QStringList contact{Named(c, "EntityPhone"), c->GetEmail()};
        // Dropping the empty parts before the join avoids a stray comma: a phone alone gives just
        // the phone, and with neither part no contact line is added.
        contact.removeAll(QString());
        if (!contact.isEmpty())
            lines << contact.join(QStringLiteral(", "));
    }
    FShtSectionUtils->SetTextByLine(ASheet->GetNadawca(), lines.join(kCrLf), 0, 1);
    Put(ASheet->GetNadawcaPodpis(), 1, Named(AConsignor, "Signature"));
}

// Builds a Polish line ending in a slash, a foreign line and an optional contact line, then wraps
// them together. The address is merged into both name lines, and the postal code is shared by the
// two.
void TELPConverterSMGSLetter::ReadConsignee(const IPtr<IXMLCustomerConsigneeType>& AConsignee, const TSheet& ASheet)
{
    if (AConsignee->GetCodeExists())
        Put(ASheet->GetOdbiorcaRegon(), 1, AConsignee->GetCode());
    QString name = AConsignee->GetName();
    QString foreign = AConsignee->GetNameRU();
    if (AConsignee->GetAddressExists()) {
        IPtr<IXMLAddressRUType> a = AConsignee->GetAddress();
        const QString postal = a->GetPostalCode().trimmed();
        // The three values go in through one arg call, which substitutes them at once; a "%1"
        // inside a street name is therefore not taken for a placeholder.
        name = QStringLiteral("%1 %2 %3").arg(QStringLiteral("%1 %2").arg(name, a->GetStreet()), postal,
                                             a->GetCity().trimmed());
        foreign = QStringLiteral("%1 %2 %3").arg(QStringLiteral("%1 %2").arg(foreign, a->GetStreetRU()), postal,
                                                a->GetCityRU().trimmed());
    }
    QStringList lines{name + u'/', foreign};
    if (AConsignee->GetContactExists()) {
        IPtr<IXMLContactInfoRUType> c = AConsignee->GetContact();
        QString contact = c->GetEmail().trimmed();
        // Mail and phone are joined with a slash just when both have a place in the text: with an
        // empty mail the phone stands alone, without a leading slash.
        if (c->GetPhoneExists())
            contact = contact.isEmpty() ? c->GetPhone().trimmed() : QStringLiteral("%1/%2").arg(contact, c->GetPhone());
        if (!contact.isEmpty())
            lines << contact;
    }
    Section box = ASheet->GetOdbiorca();
    const QStringList laid = FShtSectionUtils->TextAdjust(lines, box->MaxLengths(1), {})->ToStringList();
    // Checked right after the wrap, while the helper still holds the overflow of this text, and
    // before the lines are written.
    if (FShtSectionUtils->HasRestOfText())
        FSupplementarySheet->Add(kRubricConsignee, FShtSectionUtils->RestOfText(), QString());
    FShtSectionUtils->SetTextByLine(box, laid.mid(0, box->MaxCount()), 0, 1);
}

// Writes the station to its own box, to the number box and to row 1 of the carriers' section and
// station boxes. That row begins the list of stations which ReadCarriers carries on.
void TELPConverterSMGSLetter::ReadDispatchStation(const IPtr<IXMLStationExtType>& AStation, const TSheet& ASheet)
{
    const QString admin = AStation->GetAdministration();
    const QString code = AStation->GetStationCode();
    QString name = Named(AStation, "StationName");
    // The fallbacks depend on this order: the code first stands in for a missing name, and the
    // foreign name is then transliterated from whichever was chosen. A station with neither name
    // thus still shows its code on both sides.
    if (name.isEmpty())
        name = code;
    QString foreign = Named(AStation, "StationNameForeign");
    if (foreign.isEmpty())
        foreign = Transliterate(name);
    Put(ASheet->GetPrzewoznicyOdcinki(), 1, QStringLiteral("%1/%2").arg(name, foreign));
    // The same two values in two layouts: administration "51" and code "12345" give "51 12345"
    // here and "5112345" in the number box.
    Put(ASheet->GetPrzewoznicyStacje(), 1, QStringLiteral("%1 %2").arg(admin, code));
    Put(ASheet->GetStacjaNadaniaNumer(), 1, admin + code);
    QString letter, letterForeign;
    // When the administration has no letter codes, its own text takes their place, transliterated
    // for the foreign half, so the line keeps its four parts.
    if (!LetterCodes(admin, letter, letterForeign)) {
        letter = admin;
        letterForeign = Transliterate(admin);
    }
    FShtSectionUtils->SetTextByLine(ASheet->GetStacjaNadania(),
                                    QStringLiteral("%1 %2 / %3 %4").arg(letter, name, letterForeign, foreign), 0, 1);
}

void TELPConverterSMGSLetter::ReadDestinationStation(const IPtr<IXMLStationType>& AStation, const TSheet& ASheet)
{
    const QString admin = AStation->GetAdministration();
    const QString code = AStation->GetStationCode();
    Section box = ASheet->GetStacjaPrzeznaczenia();
    // The administration is padded to two characters so that the station code starts in the same
    // column: "5" and "12345" give "5 12345", while "51" gives "5112345".
    Put(box, 1, admin.leftJustified(2, u' ') + code);
    QString name = Named(AStation, "StationName");
    if (name.isEmpty())
        name = code;
    QString foreign = Named(AStation, "StationNameForeign");
    if (foreign.isEmpty())
        foreign = Transliterate(name);
    QString letter, letterForeign;
    if (!LetterCodes(admin, letter, letterForeign))
        letter = letterForeign = admin;
    box->SetItems(2, QStringLiteral("%1 %2 / %3 %4").arg(letter, name, letterForeign, foreign));
}

// Handles three independent lists: consignor statements, attached documents, and statements that
// do not concern the carrier. Each one is skipped when empty, which leaves its box untouched.
void TELPConverterSMGSLetter::ReadStatements(const TELPSMGSShipment& AShipment, const TSheet& ASheet)
{
    IPtr<IXMLStatementsType> st = AShipment->GetStatements();
    IPtr<IXMLConsignorStatementsTypeList> statements = st->GetConsignorStatement();
    if (ELPCount(statements) > 0) {
        QStringList lines;
        for (int i = 0; i < statements->Count(); ++i) {
            IPtr<IXMLConsignorStatementsType> s = statements->Items(i);
            // Each language version gets its own data list, since the values for the two texts are
            // stored apart. Both halves are filled before they are joined.
            lines << QStringLiteral("%1/%2").arg(StatementText(s->GetStatementContent(), Values(s->GetData())),
                                                 StatementText(s->GetStatementContentRU(), Values(s->GetDataRU())));
        }
        // Adds up the seals over all wagons; an entry whose number is empty or unreadable counts
        // as 0. Entries "2" and "1" on one wagon and "3" on the next give a line with 6. A total
        // of 0 adds no line.
        int seals = 0;
        IPtr<IXMLWagonsType> wagons = AShipment->GetWagonsExists() ? AShipment->GetWagons() : nullptr;
        for (int w = 0; w < ELPCount(wagons); ++w) {
            IPtr<IXMLSealTypeList> list = wagons->Items(w)->GetSeal();
            for (int k = 0; k < ELPCount(list); ++k)
                seals += IntDef(list->Items(k)->GetNumber(), 0);
        }
        if (seals > 0)
            lines << QStringLiteral("Założono plomb szt. %1").arg(seals);
        FUtils->WpiszOswiadczenia(ASheet, lines);
    }

    IPtr<IXMLAttachmentTypeList> attachments = st->GetAttachment();
    if (ELPCount(attachments) > 0) {
        QStringList texts;
        for (int i = 0; i < attachments->Count(); ++i) {
            IPtr<IXMLAttachmentType> a = attachments->Items(i);
            // The copy count is converted to a string so that all five values fit one arg call;
            // chained calls would substitute again inside a name that contains a percent sign and
            // a digit.
            texts << QStringLiteral("%1: %2/%3 (%4): %5")
                         .arg(a->GetCode(), a->GetName(), a->GetNameRU(),
                              QString::number(ELPCIMInt([&] { return a->GetCopies(); })), a->GetDocumentNumber());
        }
        Section box = ASheet->GetDokumentyZalaczone();
        QStringList lines = FShtSectionUtils->TextAdjust(texts, box->MaxLengths(1), {})->ToStringList();
        // Has to come before the rows are written, because the overflow belongs to the wrap just
        // above.
        if (FShtSectionUtils->HasRestOfText())
            FSupplementarySheet->Add(kRubricAttachments, FShtSectionUtils->RestOfText(), QString());
        const uint16_t third = uint16_t(box->MaxLength(1) / 3);
        // The first two rows take three lines each, given a third of the row width apiece; the
        // next line goes to row 3. Seven lines therefore split into 3, 3 and 1, while two lines
        // fill part of row 1 and end the loop.
        for (int row = 1; row <= 2 && !lines.isEmpty(); ++row) {
            FShtSectionUtils->MultiLineSetText(box, lines.mid(0, 3), 3, third, uint16_t(row));
            lines = lines.mid(3);
        }
        if (!lines.isEmpty())
            Put(box, 3, lines.first());
    }

    IPtr<IXMLConsignorStatementsNotAplicableTypeList> notForCarrier = st->GetConsignorStatementsNotAplicable();
    if (ELPCount(notForCarrier) > 0) {
        QStringList texts;
        for (int i = 0; i < notForCarrier->Count(); ++i) {
            IPtr<IXMLConsignorStatementsNotAplicableType> n = notForCarrier->Items(i);
            texts << QStringLiteral("%1/%2").arg(n->GetConsignorStatementsNotAplicable(),
                                                 n->GetConsignorStatementsNotAplicableRU());
        }
        Section box = ASheet->GetOswiadczeniaNWP();
        const QStringList lines = FShtSectionUtils->TextAdjust(texts, box->MaxLengths(2), {})->ToStringList();
        if (FShtSectionUtils->HasRestOfText())
            FSupplementarySheet->Add(kRubricNotForCarrier, FShtSectionUtils->RestOfText(), QString());
        FShtSectionUtils->SetTextByLine(box, lines.mid(0, box->MaxCount() - 1), 0, 1);
    }
}

// Builds the cargo boxes from one flat list of lines, grouped three ways: by NHM code for mass and
// pieces, by position for names and packages, and by weighing for the method. The groupings hold
// plain pointers into the list, so they never copy or own a line.
void TELPConverterSMGSLetter::ReadGoods(const TELPSMGSShipment& AShipment, const TSheet& ASheet)
{
    // Owns the lines. It has to outlive the pointers collected below, which the groups use until
    // the end of the method.
    const auto owned = TELPConverterCargoDataSMGS::ReadDataWagons(AShipment->GetWagons());
    QList<const TELPConverterCargoData*> lines;
    for (const auto& l : owned)
        lines << l.get();

    // Sums mass and pieces per NHM code, one row per code as far as the box has rows. Lines A
    // 100/2, B 50/1 and A 30/4 give 130 and 6 for A, 50 and 1 for B.
    const auto byNhm = ELPGroupBy(lines, [](const TELPConverterCargoData* l) { return l->NHMPozycja; });
    for (int k = 0; k < byNhm.size() && k < ASheet->GetTowarMasa()->MaxCount(); ++k) {
        int mass = 0, pieces = 0;
        for (const TELPConverterCargoData* l : byNhm[k].second) {
            mass += l->Masa;
            pieces += l->Ilosc;
        }
        ASheet->GetTowarMasa()->SetItems(k + 1, QString::number(mass));
        ASheet->GetTowarIloscSztuk()->SetItems(k + 1, QString::number(pieces));
    }

    const auto byName =
        ELPGroupBy(lines, [](const TELPConverterCargoData* l) { return TELPConverterCargoData::GroupByPozycja(*l); });
    QStringList goods, packages;
    for (const auto& g : byName) {
        // The lines of a group share the key they were grouped by, so the first one supplies the
        // name and code; the descriptions below are gathered from every line of the group.
        const TELPConverterCargoData* first = g.second.first();
        const QString n = Slash(first->TowarNazwa().trimmed(), first->TowarNazwaObcy().trimmed());
        // The trim covers a missing half: without a name just the NHM text is left, without a code
        // just the name, and with neither the line is dropped.
        const QString nameLine = QStringLiteral("%1 %2").arg(n, ELPSMGSNHMText(first->NHMPozycja)).trimmed();
        if (!nameLine.isEmpty())
            goods << nameLine;
        QStringList info, infoForeign;
        for (const TELPConverterCargoData* l : g.second) {
            if (!l->InfoDodatkowe.trimmed().isEmpty())
                info << l->InfoDodatkowe.trimmed();
            if (!l->InfoDodatkoweObcy.trimmed().isEmpty())
                infoForeign << l->InfoDodatkoweObcy.trimmed();
        }
        const QString description = Slash(TowarOpisJoin(info).trimmed(), TowarOpisJoin(infoForeign).trimmed());
        if (!description.isEmpty())
            goods << description;
        for (const auto& pg : TELPConverterCargoData::TowaryOpakowania(g.second)) {
            const TELPConverterCargoPackageData* p = pg.second.first();
            QString pn = p->Nazwa, pf = p->NazwaObcy;
            // Names given in the note take precedence. The dictionary is asked when at least one
            // of the two is blank, and it replaces just the blank one.
            if (pn.trimmed().isEmpty() || pf.trimmed().isEmpty()) {
                QString dn, df;
                if (FDictionaries.Packages && FDictionaries.Packages->Nazwy(p->Kod, dn, df)) {
                    if (pn.trimmed().isEmpty())
                        pn = dn;
                    if (pf.trimmed().isEmpty())
                        pf = df;
                }
            }
            QString text = FormatTextForeign(pn, pf);
            // If neither the note nor the dictionary has a name, the package code is shown, so the
            // package kind still appears in the box.
            if (text.trimmed().isEmpty())
                text = p->Kod;
            packages << text;
        }
    }
    LayInto(ASheet->GetTowar(), 1, goods.join(kCrLf), kRubricGoods);
    if (!packages.isEmpty())
        LayInto(ASheet->GetTowarRodzajOpak(), 1, packages.join(kCrLf), kRubricPackages);

    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfoExists() ? AShipment->GetShipmentBaseInfo()
                                                                                   : nullptr;
    // Any value other than "P", in either case, counts as loaded by the consignor; so does a
    // shipment without base information.
    const bool carrier = base && base->GetLoading().compare(QStringLiteral("P"), Qt::CaseInsensitive) == 0;
    ASheet->GetTowarZaladowanyPrzez()->SetItems(
        1, carrier ? QStringLiteral("przewoźnik/перевозчик") : QStringLiteral("nadawca/отправитель"));

    QStringList weighing;
    for (const auto& g : TELPConverterCargoData::TowaryWazenia(lines)) {
        const TELPConverterCargoData* f = g.second.first();
        weighing << (FDictionaries.WeightMethod
                         ? FDictionaries.WeightMethod->OpisWagi(f->WazenieTyp, f->WazenieTypWagi, f->WazenieTypWagiObcy)
                         : QString());
    }
    if (!lines.isEmpty())
        LayInto(ASheet->GetTowarSposobUstalMasy(), 1, weighing.join(kCrLf), kRubricWeighing);
}

// Chooses between two layouts. Exactly one wagon is written out in full; any other count, zero
// included, puts a reference to the wagon list into the sections, in Polish and in Russian, and
// leaves the wagon fields alone.
void TELPConverterSMGSLetter::ReadWagons(const IPtr<IXMLWagonsType>& AWagons, const TSheet& ASheet)
{
    const QList<Section> sections = TShtBindingDocumentSheetSMGS2015Utils::WagonSections(ASheet);
    Section numbers = ASheet->GetWagonNr();
    if (ELPCount(AWagons) != 1) {
        ASheet->GetWagonyFormat()->SetItems(1, QStringLiteral("0"));
        // Here every row of the number box is reported, while the single-wagon case reports one
        // less: a box of 5 rows gives "5" or "4".
        ASheet->GetWagonyLiczbaLiniiPelnych()->SetItems(1, QString::number(numbers->MaxCount()));
        FShtSectionUtils->SetTextToSections(sections, QStringLiteral("wg wykazu wagonowego"), 1, 1);
        FShtSectionUtils->SetTextToSections(sections, QStringLiteral("согласно приложению"), 2, 2);
        return;
    }
    IPtr<IXMLWagonType> wagon = AWagons->Items(0);
    Put(numbers, 1, wagon->GetNumber());
    ASheet->GetWagonyFormat()->SetItems(1, QStringLiteral("1"));
    Section limit = ASheet->GetWagonGranicaObciazenia();
    // Padding on the left lines the digits up with the right edge of the field. A value longer
    // than the field is not cut by this call.
    limit->SetItems(1, wagon->GetMaxWeight().rightJustified(limit->MaxLength(1), u' '));
    Section axes = ASheet->GetWagonOsie();
    axes->SetItems(1, QString::number(ELPCIMInt([&] { return wagon->GetAxis(); })).rightJustified(axes->MaxLength(1), u' '));
    ASheet->GetWagonTara()->SetItems(1, QString::number(ELPCIMInt([&] { return wagon->GetMass(); })));
    ASheet->GetWagonyLiczbaLiniiPelnych()->SetItems(1, QString::number(numbers->MaxCount() - 1));
    if (wagon->GetProvidedByExists())
        Put(ASheet->GetWagonDostawca(), 1, ELPSMGSProvidedByText(wagon->GetProvidedBy()));
    // First row for the owner data. The owner's name starts at row 2 and the call returns what to
    // add, so the administration follows it: a return of 1 moves it to row 3, and without a known
    // owner it takes row 2 itself.
    int next = 2;
    int id = 0;
    QString name, foreign;
    if (ELPSMGSOwnerId(wagon, id) && FDictionaries.WagonOwners && FDictionaries.WagonOwners->Nazwy(id, name, foreign))
        next += FShtSectionUtils->SetTextToSections(sections, name + u'/' + foreign, 2, 0);
    QString letter, letterForeign;
    if (wagon->GetOwnerAdministrationExists() && LetterCodes(wagon->GetOwnerAdministration(), letter, letterForeign))
        FShtSectionUtils->SetTextToSections(sections, QStringLiteral("%1/%2").arg(letter, letterForeign), uint16_t(next),
                                            0);
}

// Writes one sentence per payment item: carrier, then whichever agreements exist, separated by
// commas and closed with a full stop. The items are sorted in a local list, so the shipment keeps
// its own order, which ReadCarriers relies on.
void TELPConverterSMGSLetter::ReadPayments(const IPtr<IXMLPaymentsAndFreightersType>& AItems, const TSheet& ASheet)
{
    QList<IPtr<IXMLPaymentAndFreighterType>> items;
    for (int i = 0; i < ELPCount(AItems); ++i)
        items << AItems->Items(i);
    // items of one order keep the order of the note
    std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) {
        // An item without a readable order sorts as 65535 and so lands behind the usual small
        // numbers. Orders "2", "" and "1" come out as "1", "2", "".
        return IntDef(A->GetOrder(), 65535) < IntDef(B->GetOrder(), 65535);
    });
    QStringList lines;
    for (const auto& item : items) {
        // The other carrier is named first; the carrier of the agreement stands in when that field
        // is empty.
        QString code = item->GetAnotherCarrier();
        if (code.isEmpty())
            code = item->GetAgreementFreighter();
        bool known = false;
        QStringList parts{CarrierText(code, known)};
        // A repeated placeholder is filled at each occurrence, so one agreement number serves both
        // the Polish and the Russian half.
        if (item->GetTradeAgreementExists())
            parts << QStringLiteral("Umowa handlowa nr %1/Коммерческий договор № %1").arg(item->GetTradeAgreement());
        if (item->GetClearingAgreementExists())
            parts << QStringLiteral("Umowa rozliczeniowa nr %1/Расчетный договор № %1").arg(item->GetClearingAgreement());
        if (item->GetNumberAgreementExists())
            parts << QStringLiteral("%1/%2, umowa nr %3/договор № %3, z dnia: %4/ot %4")
                         .arg(item->GetPayingName(), item->GetPayingNameRU(), item->GetNumberAgreement(),
                              item->GetDateAgreement());
        lines << parts.join(QStringLiteral(", ")) + u'.';
    }
    LayInto(ASheet->GetOplatyPrzewozowe(), 1, lines.join(kCrLf), kRubricPayments);
}

// Fills the station rows from the route and the destination, then the carrier names from the
// payments. The two halves are independent, and either source may be missing.
void TELPConverterSMGSLetter::ReadCarriers(const TELPSMGSShipment& AShipment, const TSheet& ASheet)
{
    Section stations = ASheet->GetPrzewoznicyStacje();
    Section names = ASheet->GetPrzewoznicyOdcinki();
    const int rows = stations->MaxCount();
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfoExists() ? AShipment->GetShipmentBaseInfo()
                                                                                   : nullptr;
    IPtr<IXMLStationType> destination =
        base && base->GetDestinationStationExists() ? base->GetDestinationStation() : nullptr;
    IPtr<IXMLRouteType> route = AShipment->GetRouteExists() ? AShipment->GetRoute() : nullptr;
    // Row 1 belongs to the dispatch station. Each border point takes two rows, exit then entry, so
    // the first uses rows 2 and 3 and the next 4 and 5; the loop ends when a whole pair no longer
    // fits.
    int r = 2;
    for (int i = 0; i < ELPCount(route) && r + 1 <= rows; ++i) {
        IPtr<IXMLBorderStationsType> b = route->Items(i);
        stations->SetItems(r, QStringLiteral("%1 %2").arg(b->GetAdministrationOut(), b->GetCodeOut()));
        stations->SetItems(r + 1, QStringLiteral("%1 %2").arg(b->GetAdministrationIn(), b->GetCodeIn()));
        TELPSMGSBorderPointData d;
        // The codes from the note are already in place at this point. A dictionary hit adds the
        // names beside them; without one the name rows are left as they were.
        if (FDictionaries.BorderPoints && FDictionaries.BorderPoints->Dane(b->GetCodeIn(), b->GetCodeOut(), d)) {
            names->SetItems(r, QStringLiteral("%1/%2").arg(d.StacjaWyNazwa, Transliterate(d.StacjaWyNazwa)));
            names->SetItems(r + 1, QStringLiteral("%1/%2").arg(d.StacjaWeNazwa, Transliterate(d.StacjaWeNazwa)));
            // The note may leave out the entry side. Its number then comes from the dictionary,
            // and the row written above is replaced.
            if (b->GetCodeIn().isEmpty()) {
                QString admin = b->GetAdministrationIn();
                // The administration entered here is the one left at the next border point, or
                // that of the destination after the last point. With two points, the first takes
                // the exit administration of the second.
                if (admin.isEmpty())
                    admin = i + 1 == route->Count() ? (destination ? destination->GetAdministration() : QString())
                                                    : route->Items(i + 1)->GetAdministrationOut();
                stations->SetItems(r + 1, QStringLiteral("%1 %2").arg(admin, d.StacjaWeNr).trimmed());
            }
        }
        r += 2;
    }
    if (r < rows && destination) {
        stations->SetItems(r, QStringLiteral("%1 %2").arg(destination->GetAdministration(), destination->GetStationCode()));
        const QString name = Named(destination, "StationName");
        names->SetItems(r, QStringLiteral("%1/%2").arg(name, Transliterate(name)));
    }

    IPtr<IXMLPaymentsAndFreightersType> items =
        AShipment->GetPaymentsAndFreightersExists() ? AShipment->GetPaymentsAndFreighters() : nullptr;
    Section carriers = ASheet->GetPrzewoznicyNazwa();
    QStringList beyond;
    for (int k = 0; k < ELPCount(items); ++k) {
        IPtr<IXMLPaymentAndFreighterType> item = items->Items(k);
        // The first item names the carrier of the agreement, the later ones the other carrier.
        // This goes by position in the note, not by the order field that ReadPayments sorts on.
        const QString code = k == 0 ? item->GetAgreementFreighter() : item->GetAnotherCarrier();
        bool known = false;
        const QString carrierText = CarrierText(code, known);
        // CarrierText hands back the code when it finds no name, so adding the code again would
        // print it twice.
        const QString text = known ? QStringLiteral("%1 %2").arg(carrierText, code) : code;
        // Each carrier has two rows: items 0, 1 and 2 start at rows 1, 3 and 5. In a box of 6
        // rows, item 3 would need rows 7 and 8 and is set aside instead.
        const int row = 2 * k + 1;
        if (row + 1 > carriers->MaxCount()) {
            // the sheet has no rows for it: kept on the supplementary sheet
            beyond << text;
            continue;
        }
        // Wrapped to two lines at most, at the width of the first of the two rows, so a long name
        // cannot run into the rows of the next carrier.
        const QStringList lines = FShtSectionUtils->TextAdjustI(text, carriers->MaxLength(uint16_t(row)), 2);
        FShtSectionUtils->SetTextByLine(carriers, lines.mid(0, 2), 0, uint16_t(row));
    }
    if (!beyond.isEmpty())
        FSupplementarySheet->Add(kRubricCarriers, beyond.join(QStringLiteral("; ")), QString());
}

// Writes one line per border point of the route: exit station, its code and the letter codes of
// the administration left there, with port names added where the note has them.
void TELPConverterSMGSLetter::ReadBorderStations(const TELPSMGSShipment& AShipment, const TSheet& ASheet)
{
    IPtr<IXMLRouteType> route = AShipment->GetRouteExists() ? AShipment->GetRoute() : nullptr;
    QStringList lines;
    for (int i = 0; i < ELPCount(route); ++i) {
        IPtr<IXMLBorderStationsType> b = route->Items(i);
        TELPSMGSBorderPointData d;
        // The exit code serves as the name until the dictionary supplies one, so a point unknown
        // to it still gets a line.
        QString exit = b->GetCodeOut();
        if (FDictionaries.BorderPoints && FDictionaries.BorderPoints->Dane(b->GetCodeIn(), b->GetCodeOut(), d))
            exit = d.StacjaWyNazwa;
        QString letter, letterForeign;
        if (!LetterCodes(b->GetAdministrationOut(), letter, letterForeign)) {
            letter = b->GetAdministrationOut();
            letterForeign = Transliterate(letter);
        }
        QString line =
            QStringLiteral("%1/%2 %3 %4/%5").arg(exit, Transliterate(exit), b->GetCodeOut(), letter, letterForeign);
        if (b->GetPortNameOutExists() || b->GetPortNameInExists())
            line = QStringLiteral("%1 %2 %3")
                       .arg(line, QStringLiteral("%1/%2").arg(b->GetPortNameIn(), b->GetPortNameInRU()),
                            QStringLiteral("%1/%2").arg(b->GetPortNameOut(), b->GetPortNameOutRU()));
        lines << line;
    }
    if (!lines.isEmpty())
        FShtSectionUtils->SetTextByLine(ASheet->GetPunktyGranStacje(), lines.join(kCrLf), 0, 1);
}

// ---------------------------------------------------------------- annex

TELPConverterSMGSEnclosureWagon::TELPConverterSMGSEnclosureWagon(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet, const TELPSMGSDictionaries& ADictionaries,
    const IPtr<TFolder>& AShtBinding)
    : TBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderSMGS2015_Zal()), AShtSectionUtils,
            ASupplementarySheet, ADictionaries)
{
}

// Lists the seals of one wagon, with marks sharing a feature gathered in front of its name. Marks
// A1, B2, A3 with features 1, 2, 1 give "A1,A3 name/foreign;B2 name/foreign"; a feature not in the
// dictionary leaves just its marks.
QString TELPConverterSMGSEnclosureWagon::SealsText(const IPtr<IXMLWagonType>& AWagon) const
{
    IPtr<IXMLSealTypeList> seals = AWagon->GetSeal();
    // A list of pairs rather than a map, since a map would reorder the groups by feature. The
    // linear search is the price of keeping the order of the note.
    QList<QPair<QString, QStringList>> groups;  // feature -> marks, in order of first occurrence
    for (int i = 0; i < ELPCount(seals); ++i) {
        IPtr<IXMLSealType> s = seals->Items(i);
        const QString marks = s->GetSignsRU().isEmpty() ? s->GetSigns()
                                                        : QStringLiteral("%1/%2").arg(s->GetSigns(), s->GetSignsRU());
        const QString feature = s->GetPropertyFeature();
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == feature; });
        if (it == groups.end())
            groups.append({feature, {marks}});
        else
            it->second << marks;
    }
    QStringList texts;
    for (const auto& [feature, marks] : groups) {
        QString text = marks.join(u',');
        QString name, foreign;
        if (FDictionaries.SealPropertyFeatures && FDictionaries.SealPropertyFeatures->Name(feature, name, foreign))
            text = QStringLiteral("%1 %2/%3").arg(text, name, foreign);
        texts << text;
    }
    return texts.join(u';');
}

// Joins the owner's names with the letter codes of the owner's administration. Either half may be
// missing, and with neither the result is empty.
QString TELPConverterSMGSEnclosureWagon::OwnerText(const IPtr<IXMLWagonType>& AWagon) const
{
    QString owner;
    int id = 0;
    QString name, foreign;
    if (ELPSMGSOwnerId(AWagon, id) && FDictionaries.WagonOwners && FDictionaries.WagonOwners->Nazwy(id, name, foreign)) {
        owner = name + u'/' + foreign;
        // An owner without a foreign name would end in a bare slash; "ABC/" becomes "ABC".
        if (owner.endsWith(u'/'))
            owner.chop(1);
    }
    QString letter, letterForeign;
    // Without an owner this leaves a space in front of the letter codes, which ReadData trims
    // before it appends the cargo text.
    if (AWagon->GetOwnerAdministrationExists() && LetterCodes(AWagon->GetOwnerAdministration(), letter, letterForeign))
        owner = QStringLiteral("%1 %2/%3").arg(owner, letter, letterForeign);
    return owner;
}

// Writes one annex row per wagon, up to the number of rows in the wagon number box, and warns
// about the rest at the end. A shipment without wagons leaves the sheet untouched.
void TELPConverterSMGSEnclosureWagon::ReadData(const TELPSMGSShipment& AShipment, const TSheet& ASheet)
{
    if (!AShipment->GetWagonsExists())
        return;
    ASheet->GetWagonyFormat()->SetItems(1, QStringLiteral("1"));
    IPtr<IXMLWagonsType> wagons = AShipment->GetWagons();
    const int rows = ASheet->GetWagonNumer()->MaxCount();
    // Pads to the width of the given row and writes without a range check; the loop bound below
    // keeps the row within the wagon number box.
    auto right = [](const Section& ASection, int ARow, const QString& AText) {
        ASection->SetItems(ARow, AText.rightJustified(ASection->MaxLength(uint16_t(ARow)), u' '));
    };
    for (int w = 0; w < ELPCount(wagons) && w < rows; ++w) {
        const int r = w + 1;
        IPtr<IXMLWagonType> wagon = wagons->Items(w);
        Put(ASheet->GetWagonNumer(), r, wagon->GetNumber());
        if (wagon->GetProvidedByExists())
            Put(ASheet->GetWagonDostawca(), r, ELPSMGSProvidedByText(wagon->GetProvidedBy()));
        right(ASheet->GetWagonGranicaObc(), r, wagon->GetMaxWeight());
        right(ASheet->GetWagonOsie(), r, QString::number(ELPCIMInt([&] { return wagon->GetAxis(); })));
        if (wagon->GetTankTypeRUExists())
            Put(ASheet->GetWagonTypCysterny(), r, wagon->GetTankTypeRU());
        const int tare = ELPCIMInt([&] { return wagon->GetMass(); });
        // A tare of 0 leaves the field empty instead of printing a zero, unlike the axis count
        // above, which is written in any case.
        if (tare > 0)
            right(ASheet->GetWagonTara(), r, QString::number(tare));
        // Pieces are summed over the packages and mass once per cargo item: an item of mass 500
        // with packages of 10 and 5 adds 15 pieces and 500.
        int pieces = 0, mass = 0;
        IPtr<IXMLCargoSpecTypeList> cargo = wagon->GetCargo();
        for (int c = 0; c < ELPCount(cargo); ++c) {
            IPtr<IXMLCargoSpecType> item = cargo->Items(c);
            IPtr<IXMLPackageTypeList> packages = item->GetPackage();
            for (int p = 0; p < ELPCount(packages); ++p)
                pieces += ELPCIMInt([&] { return packages->Items(p)->GetAmount(); });
            mass += ELPCIMInt([&] { return item->GetMassDeclareByConsignor(); });
        }
        // Both fields are written as soon as one of them has a value, so a load with a mass but no
        // packages shows 0 pieces.
        if (pieces > 0 || mass > 0) {
            right(ASheet->GetWagonLadunekIlosc(), r, QString::number(pieces));
            right(ASheet->GetWagonLadunekMasa(), r, QString::number(mass));
        }
        const QString seals = SealsText(wagon);
        // the marks stay in their own wagon's two fields
        if (!seals.isEmpty())
            FShtSectionUtils->SetTextToSections({ASheet->GetWagonL1PlombyCechy(), ASheet->GetWagonL2PlombyCechy()}, seals,
                                                uint16_t(r), uint16_t(r));

        // The description starts with the owner and goes on with the first cargo line of the
        // wagon. Nothing follows it in the loop, so skipping an empty one loses no other field.
        QString text = OwnerText(wagon);
        const auto lines = TELPConverterCargoDataSMGS::ReadDataWagon(wagon);
        if (!lines.empty())
            text = text.trimmed() + u' ' +
                   TELPConverterCargoData::GroupByOpis(*lines.front(), ELPSMGSNHMText(lines.front()->NHMPozycja));
        if (text.trimmed().isEmpty())
            continue;
        Section opis = ASheet->GetWagonOpis();
        // The text is wrapped to the main field, whose row takes the first line. The remaining
        // lines are joined again and wrapped anew, because the additional field has its own width:
        // of three lines, the second and third end up there as one text.
        const QStringList laid = FShtSectionUtils->TextAdjustI(text, opis->MaxLength(uint16_t(r)), 10);
        // value(0) gives an empty string for an empty list, and Put then writes nothing, so no
        // size check is needed.
        Put(opis, r, laid.value(0));
        if (laid.size() > 1) {
            Section more = ASheet->GetWagonOpisDodatkowy();
            const QStringList rest = FShtSectionUtils->TextAdjustI(laid.mid(1).join(u' '), more->MaxLength(uint16_t(r)), 1);
            Put(more, r, rest.value(0));
        }
    }
    // The loop stopped at the last row, so the surplus is reported with both numbers: 14 wagons on
    // 12 rows warn with 14 and 12.
    if (ELPCount(wagons) > rows)
        AddWarning(0, kSMGSAnnexTooManyWagons.arg(wagons->Count()).arg(rows));
}
