/*
 * Turns a carrier's XML arrival document into typed records for domestic, CIM and SMGS letters.
 * The store first files every complete letter element under a four-part key: box, box column,
 * element and element column. A reader then checks the document type and copies fixed keys into
 * its record, where an absent key simply gives an empty text. Repeated things such as wagons,
 * goods and route segments are counted by their highest column number and read from column 1 up to
 * it. The store must be loaded before any box is read, and each load clears the one before.
 */
#include "enote/sheets/HbELPPKPCargo.Arrival.h"

#include "documents/workbook/uShtWorkbookXml.h"
#include <QRegularExpression>
#include <pugixml.hpp>
#include <cstring>

// ================================================================ key

namespace {

QString Slot(const QString& AText, int AWidth)
{
    // Short text is padded on the left and long text keeps its right end: at width 4, "12" becomes
    // "  12" and "12345" becomes "2345".
    return AText.size() > AWidth ? AText.right(AWidth) : AText.rightJustified(AWidth, u' ');
}

// Bob Jenkins' one-at-a-time hash over the key text's UTF-16 units.
uint32_t OneAtATime(const QString& AText, uint32_t AInit)
{
    uint32_t h = AInit;
    for (QChar c : AText) {
        // The low byte goes in before the high one, whatever the byte order of the machine;
        // changing the order changes every hash value. The sums wrap at 32 bits.
        for (uint32_t b : {uint32_t(c.unicode() & 0xFF), uint32_t(c.unicode() >> 8)}) {
            h += b;
            h += h << 10;
            h ^= h >> 6;
        }
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

// Takes in the control characters below the blank as well, but not the no-break space (U+00A0),
// which QString::trimmed would remove.
bool Blank(QChar c) { return c.unicode() <= u' '; }

QString TrimBlanks(const QString& AText)
{
    qsizetype b = 0, e = AText.size();
    while (b < e && Blank(AText[b]))
        ++b;
    while (e > b && Blank(AText[e - 1]))
        --e;
    return AText.mid(b, e - b);
}

// Zero and the empty text are wildcards in a pattern, so a pattern cannot ask for column 0 alone.
bool Matches(int APattern, int AValue) { return APattern == 0 || APattern == AValue; }
bool Matches(const QString& APattern, const QString& AValue) { return APattern.isEmpty() || APattern == AValue; }

} // namespace

QString THbELPRubricId::KeyText() const
{
    // Ten characters: box 12, column 1, element "5", element column 1 give "  1201 501". The
    // column numbers are written as two hexadecimal digits of their low byte, and a long element
    // keeps its last two characters, "15A1" giving "A1".
    return Slot(QString::number(NumberOfRubric), 4) +
           Slot(QString::number(uint8_t(NumberOfColRubric), 16).toUpper().rightJustified(2, u'0'), 2) +
           Slot(NumberOfElement, 2) +
           Slot(QString::number(uint8_t(NumberOfColElement), 16).toUpper().rightJustified(2, u'0'), 2);
}

uint32_t THbELPRubricId::HashCode() const { return OneAtATime(KeyText(), 0); }

size_t qHash(const THbELPRubricId& AKey, size_t ASeed)
{
    // Mixes the four whole fields, so it does not depend on the shortened forms in KeyText.
    return qHashMulti(ASeed, AKey.NumberOfRubric, AKey.NumberOfColRubric, AKey.NumberOfElement, AKey.NumberOfColElement);
}

// Empty parts are kept and count as positions: "A<BR><BR>C" gives "A", "" and "C". An empty text
// gives one empty part.
QStringList ELPArrivalSplitBR(const QString& AText) { return AText.split(QStringLiteral("<BR>")); }

// ================================================================ store

void THbELPArrivalDocumentDataBase::Clear()
{
    FData.clear();
    FDocType.clear();
}

QString THbELPArrivalDocumentDataBase::FindValue(const THbELPRubricId& AKey)
{
    // Works on a copy, so the stored text keeps its <BR> marks for the readers that split on them.
    // An absent key gives an empty text, the same as an empty value.
    QString v = FData.value(AKey);
    v.replace(QStringLiteral("<BR>"), QStringLiteral(" "), Qt::CaseInsensitive);
    return TrimBlanks(v);
}

QString THbELPArrivalDocumentDataBase::GetValue(const THbELPRubricId& AKey)
{
    // The test comes first because FindValue cannot tell an absent key from an empty value.
    if (!FData.contains(AKey))
        throw EItemNotFound(QStringLiteral("Nie znaleziono poszukiwanego elementu kolekcji."));
    return FindValue(AKey);
}

bool THbELPArrivalDocumentDataBase::HasValues(const THbELPRubricId& APattern)
{
    // Goes through all keys, since a pattern with wildcards cannot be looked up by hash.
    for (auto it = FData.keyBegin(); it != FData.keyEnd(); ++it)
        if (Matches(APattern.NumberOfRubric, it->NumberOfRubric) &&
            Matches(APattern.NumberOfColRubric, it->NumberOfColRubric) &&
            Matches(APattern.NumberOfElement, it->NumberOfElement) &&
            Matches(APattern.NumberOfColElement, it->NumberOfColElement))
            return true;
    return false;
}

int THbELPArrivalDocumentDataBase::MaxColRubric(const THbELPRubricId& APattern)
{
    // The pattern's own box column is ignored, as that is what is sought. The result is the
    // highest number and not a count: columns 1, 2 and 5 give 5, and a caller counting from 1
    // meets empty columns 3 and 4. Zero means that no key matched or that column 0 was the only
    // one.
    int r = 0;
    for (auto it = FData.keyBegin(); it != FData.keyEnd(); ++it)
        if (Matches(APattern.NumberOfRubric, it->NumberOfRubric) &&
            Matches(APattern.NumberOfElement, it->NumberOfElement) &&
            Matches(APattern.NumberOfColElement, it->NumberOfColElement))
            r = std::max(r, int(it->NumberOfColRubric));
    return r;
}

int THbELPArrivalDocumentDataBase::MaxColElement(const THbELPRubricId& APattern)
{
    // The counterpart for element columns: here the pattern's element column is the part ignored,
    // and zero again stands for nothing found.
    int r = 0;
    for (auto it = FData.keyBegin(); it != FData.keyEnd(); ++it)
        if (Matches(APattern.NumberOfRubric, it->NumberOfRubric) &&
            Matches(APattern.NumberOfColRubric, it->NumberOfColRubric) &&
            Matches(APattern.NumberOfElement, it->NumberOfElement))
            r = std::max(r, int(it->NumberOfColElement));
    return r;
}

namespace {

bool SameTextAscii(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    // The loop stops at the end of either text; they are equal only when both ended together, so
    // "letter" does not match "letters".
    return *a == *b;
}

// The first child element with exactly this name, letter case included. Without one the returned
// node is empty and tests false, which the callers rely on.
pugi::xml_node Child(pugi::xml_node AParent, const char* AName)
{
    for (pugi::xml_node n = AParent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(n.name(), AName) == 0)
            return n;
    return {};
}

// The element's text: its text children (a letter's fields hold no markup).
QString Text(pugi::xml_node ANode)
{
    // The pieces are joined as bytes and decoded once at the end, so text split between plain and
    // CDATA parts comes out as one.
    QByteArray t;
    for (pugi::xml_node n = ANode.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            t += n.value();
    if (t.isEmpty())
        t = ANode.value();
    return QString::fromUtf8(t);
}

// A box, column or element column number: an integer of 0 to 32767. Keeping
// only the low 16 bits would file 65537 under box 1, so a number outside the
// range is refused like any text that is no number.
int16_t Number(pugi::xml_node ANode, const char* AName)
{
    const QString text = Text(ANode);
    bool ok = false;
    // Read as 64 bits so that 65537 arrives whole and fails the range test below. An empty text or
    // one with letters leaves ok false.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 32767)
        throw EConvertError(kArrivalNotANumber.arg(text, QString::fromLatin1(AName)));
    return int16_t(v);
}

} // namespace

void THbELPArrivalDocumentDataXML::LoadFromStream(TStream& AStream)
{
    // Cleared before anything can fail, so a refused file never leaves the previous document's
    // values behind.
    Clear();
    const int64_t remaining = AStream.Size() - AStream.Position();
    // Counted from the current position to the end, and tested before the bytes are read, so a
    // file that is too large takes no memory.
    if (remaining <= 0 || remaining > MaxArrivalDocumentSize)
        throw EConvertError(kArrivalNotWellFormed.arg(
            remaining <= 0 ? QStringLiteral("pusty plik") : QStringLiteral("plik jest za duży")));
    const QByteArray data = AStream.ReadBytes(remaining);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    try {
        bool forceUtf8 = false;
        // The array lives only inside this block; load_buffer makes its own copy, so the parsed
        // document stays valid after it. Parse errors come back in the result and are tested
        // below, while the catch turns a failed conversion into the same kind of error.
        const QByteArray bytes = ShtXmlToParsableBytes(data, forceUtf8);
        // parse_default reads no DTD and expands no entity declared in one
        parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default,
                                 forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    } catch (const Exception& e) {
        throw EConvertError(kArrivalNotWellFormed.arg(e.Message()));
    }
    if (!parsed)
        throw EConvertError(kArrivalNotWellFormed.arg(QString::fromUtf8(parsed.description())));
    const pugi::xml_node root = doc.document_element();
    if (!root)
        throw EConvertError(kArrivalNotWellFormed.arg(QStringLiteral("brak elementu głównego")));
    const pugi::xml_node type = Child(root, "type");
    if (!type)
        throw EItemNotFound(kArrivalNoElement.arg(QStringLiteral("type")));
    FDocType = Text(type);
    // Only direct children of the root count. The name "letter" is accepted in any letter case,
    // but its inner elements must match exactly. A letter lacking one of its five parts is
    // skipped, whereas a number that is present but unreadable stops the load.
    for (pugi::xml_node letter = root.first_child(); letter; letter = letter.next_sibling()) {
        if (letter.type() != pugi::node_element || !SameTextAscii(letter.name(), "letter"))
            continue;
        const pugi::xml_node value = Child(letter, "value");
        if (!value)
            continue;
        QString v = Text(value);
        // The pair is replaced first, so a Windows line end becomes one blank and not two.
        v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        v.replace(u'\r', u' ');
        v.replace(u'\n', u' ');
        THbELPRubricId key;
        const pugi::xml_node rubric = Child(letter, "numberOfRubric");
        if (!rubric)
            continue;
        key.NumberOfRubric = Number(rubric, "numberOfRubric");
        const pugi::xml_node colRubric = Child(letter, "numberOfColRubric");
        if (!colRubric)
            continue;
        key.NumberOfColRubric = Number(colRubric, "numberOfColRubric");
        const pugi::xml_node element = Child(letter, "numberOfElement");
        if (!element)
            continue;
        // Kept as text because elements also have names such as "L9" or "15A1". It is not trimmed,
        // so it must equal the reader's literal to be found.
        key.NumberOfElement = Text(element);
        const pugi::xml_node colElement = Child(letter, "numberOfColElement");
        if (!colElement)
            continue;
        key.NumberOfColElement = Number(colElement, "numberOfColElement");
        FData.insert(key, v);  // the last letter under a key wins
    }
}

// ================================================================ readers

void THbELPPrzybycieOdczytBase::Load(TStream& AStream, const QString& AType, const QString& AMessage)
{
    FData->LoadFromStream(AStream);
    // The type is known only after loading, so on a mismatch the store is already filled with the
    // wrong kind of document; the error leaves before any field is read from it.
    if (FData->DocType().compare(AType, Qt::CaseInsensitive) != 0)
        throw EConvertError(AMessage.arg(FData->DocType()));
}

QString THbELPPrzybycieOdczytBase::V(int ARubric, int AColRubric, const QString& AElement, int AColElement) const
{
    return FData->FindValue(THbELPRubricId::Create(ARubric, AColRubric, AElement, AColElement));
}

QString THbELPPrzybycieOdczytBase::Raw(int ARubric, int AColRubric, const QString& AElement, int AColElement) const
{
    // For boxes that pack several fields into one text: V would turn the <BR> marks between them
    // into blanks.
    return FData->FindValueRaw(THbELPRubricId::Create(ARubric, AColRubric, AElement, AColElement));
}

bool THbELPPrzybycieOdczytBase::Has(int ARubric, int AColRubric, const QString& AElement, int AColElement) const
{
    return FData->HasValue(THbELPRubricId::Create(ARubric, AColRubric, AElement, AColElement));
}

namespace {

// Decodes UTF-8, which the Cyrillic letters in the goods marker need.
const QString S(const char* AText) { return QString::fromUtf8(AText); }

int MaxColRubric(const IPtr<IHbELPArrivalDocumentData>& AData, int ARubric, const QString& AElement, int AColElement)
{
    // The 0 fills the place of the box column, which the search does not look at.
    return AData->MaxColRubric(THbELPRubricId::Create(ARubric, 0, AElement, AColElement));
}

void SplitThreeBlanks(const QString& AText, QString& AFirst, QString& ASecond)
{
    // Splits at the first run of three blanks: "05   17" gives "05" and "17". Without such a run
    // the whole text goes to the first part and the second is empty.
    const qsizetype at = AText.indexOf(QStringLiteral("   "));
    AFirst = (at < 0 ? AText : AText.left(at)).trimmed();
    ASecond = at < 0 ? QString() : AText.mid(at + 3).trimmed();
}

// True unless the words are found, so an absent or empty mark counts as true as well.
bool TaraSprawdzona(const QString& AValue) { return !AValue.contains(QStringLiteral("z belki")); }

// An index past the end gives an empty text, so a box with fewer parts than expected leaves the
// later fields empty.
QString Part(const QStringList& AParts, int AIndex) { return AParts.value(AIndex); }

// The part before the first AMarker (letter case ignored) and the part after it.
void SplitAt(const QString& AText, const QString& AMarker, QString& ABefore, QString& AAfter)
{
    // The marker itself is dropped and the blanks around it stay: "Coal NHM/ГНГ 2701" gives "Coal
    // " and " 2701".
    const qsizetype at = AText.indexOf(AMarker, 0, Qt::CaseInsensitive);
    ABefore = at < 0 ? AText : AText.left(at);
    AAfter = at < 0 ? QString() : AText.mid(at + AMarker.size());
}

QDate Date(const QString& AText, const QString& AFormat)
{
    return QDate::fromString(AText.trimmed(), AFormat);  // an invalid date when unreadable
}

bool IsInt(const QString& AText, int* AValue = nullptr)
{
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    // The value is set to 0 on failure too, so callers never see a stale number. "12,5" and "12.5"
    // both fail, since only whole numbers are read.
    if (AValue)
        *AValue = ok ? v : 0;
    return ok && !AText.isEmpty();
}

} // namespace

// ---------------------------------------------------------------- domestic

void THbELPPrzybycieListKrajOdczyt::LoadFromStream(TStream& AStream, THbELPPrzybycieListKrajDane& AData)
{
    // Cleared first, so a failed load leaves an empty record. ReadList sets the enclosure flag
    // tested below, and it has to run before ReadEnclosure, which overwrites the tare mark.
    AData.Clear();
    Load(AStream, QStringLiteral("COUNTRY"), kArrivalNotCountry);
    ReadList(AData);
    if (AData.Zalacznik)
        ReadEnclosure(AData);
}

void THbELPPrzybycieListKrajOdczyt::ReadList(THbELPPrzybycieListKrajDane& D)
{
    // Any key in box 202 counts as an enclosure, whatever its columns or element.
    D.Zalacznik = FData->HasValues(THbELPRubricId::Create(202, 0, QString(), 0));
    D.DrogaPrzewozu = V(1, 1, "1");
    D.PrzesylkaRodzaj = V(2, 1, "1");
    D.StacjaNadaniaNumer = QStringLiteral("%1 %2").arg(V(3, 1, "1"), V(3, 1, "2"));
    D.StacjaNadaniaNazwa = V(3, 1, "3");
    D.NumerNadania = V(3, 1, "4");
    D.DatownikNadanieData = V(23, 1, "1");
    D.DatownikNadanieStacja = V(23, 1, "2");
    D.MiejsceLadowaniaTory = V(4, 1, "1");
    D.MiejsceLadowaniaBocznica = V(4, 1, "2");
    D.StacjaPrzeznaczeniaNazwa = V(5, 1, "3");
    D.StacjaPrzeznaczeniaBocznica = V(10, 1, "1");
    const int stat = FData->MaxColElement(THbELPRubricId::Create(8, 1, QString(), 1));
    for (int i = 1; i <= stat; ++i) {
        const QString v = V(8, 1, QString::number(i));
        // Takes the first character of each element; an empty one gives a blank, which keeps the
        // later characters in their positions.
        D.Statystyka += v.isEmpty() ? QChar(u' ') : v[0];
    }
    D.NadawcaDane = V(9, 1, "1");
    D.NadawcaRegon = V(9, 1, "2");
    D.OdbiorcaDane = V(10, 2, "1");
    D.WagonyIlosc = V(12, 1, "1");
    D.WagonyTaraSprawdzona = TaraSprawdzona(V(12, 1, "L9"));
    // The highest column of box 12 sets the number of wagons; boxes 14 and 15 are then read under
    // the same column, so the masses go with their wagon.
    const int wagons = MaxColRubric(FData, 12, QString(), 1);
    for (int w = 1; w <= wagons; ++w) {
        THbELPPrzybycieListKrajWagonDane wagon;
        // The parts are padded to widths 2, 2 and 7 so that each keeps its place: "31", "51",
        // "123456" and "7" give "3151 1234567". A column with no data still gives a wagon whose
        // number starts with blanks.
        wagon.Numer = V(12, w, "5").rightJustified(2, u' ') + V(12, w, "6").rightJustified(2, u' ') +
                      V(12, w, "7").rightJustified(7, u' ') + V(12, w, "8");
        wagon.Tara = V(12, w, "9");
        wagon.GranicaObc = V(12, w, "10");
        wagon.LiczbaOsi = V(12, w, "11");
        wagon.TowarMasaNadawcy = V(14, w, "1");
        wagon.TowarMasaKolei = V(15, w, "1");
        D.Wagony << wagon;
    }
    // The name can run over several columns, which are joined with one blank each; the blanks left
    // at the end, also by empty last columns, are cut off below.
    const int names = MaxColRubric(FData, 13, QStringLiteral("1"), 1);
    QString name;
    for (int k = 1; k <= names; ++k)
        name += V(13, k, "1") + u' ';
    while (name.endsWith(u' '))
        name.chop(1);
    D.TowarNazwa = name;
    D.TowarPozycja = V(13, 1, "3");
    D.TowarRID = V(13, 1, "2");
    D.OplatyNadawca = V(17, 1, "2");
    D.OplatyNadawcaUmowaNr = V(17, 1, "1");
    D.OplatyOdbiorca = V(17, 2, "1");
    D.OplatyOdbiorcaUmowaNr = V(17, 2, "2");
    D.OplatyPlatnik = V(17, 3, "2");
    D.OplatyPlatnikNumer = V(17, 3, "1");
    D.OswiadczeniaNadawcy = V(21, 1, "1");
    D.OswiadczeniaNadawcyNWP = V(27, 1, "1");
}

void THbELPPrzybycieListKrajOdczyt::ReadEnclosure(THbELPPrzybycieListKrajDane& D)
{
    D.ZalacznikStacjaNadaniaKraj = V(201, 1, "1");
    D.ZalacznikStacjaNadaniaNumer = V(201, 1, "2");
    D.ZalacznikStacjaNadaniaNazwa = V(201, 1, "3");
    D.ZalacznikSymbol = V(201, 1, "4");
    D.ZalacznikNumerNadania = V(201, 1, "5");
    const int lines = MaxColRubric(FData, 202, QString(), 1);
    for (int j = 1; j <= lines; ++j) {
        // One column of box 202 describes a wagon, its goods and its loading equipment together,
        // so each column gives one complete record.
        THbELPPrzybycieListKrajZalacznikWagon l;
        l.Wagon.Numer = V(202, j, "2");
        l.Wagon.Tara = V(202, j, "3");
        l.Wagon.GranicaObc = V(202, j, "4");
        l.Wagon.LiczbaOsi = V(202, j, "5");
        l.TowarPozycja = V(202, j, "6");
        l.Wagon.TowarMasaNadawcy = V(202, j, "7");
        l.Wagon.TowarMasaKolei = V(202, j, "8");
        l.PostanowieniaTaryfowe = V(202, j, "9");
        l.Przybor.Nazwa = V(202, j, "11");
        l.Przybor.Cecha = V(202, j, "12");
        l.Przybor.Numer = V(202, j, "13");
        l.Przybor.Symbol = V(202, j, "14");
        l.Przybor.Liczba = V(202, j, "15");
        l.Przybor.Masa = V(202, j, "16");
        l.Uwagi = V(202, j, "17");
        l.TowarNazwa = V(202, j, "18");
        D.ZalacznikWagony << l;
    }
    // the enclosure's tare mark wins over the letter's
    D.WagonyTaraSprawdzona = TaraSprawdzona(V(202, 1, "L3"));
}

// ---------------------------------------------------------------- CIM

void THbELPPrzybycieListCIMOdczyt::LoadFromStream(TStream& AStream, THbELPPrzybycieCIMDane& AData)
{
    AData.Clear();
    Load(AStream, QStringLiteral("CIM"), kArrivalNotCIM);
    // Box 201 decides whether there is an enclosure, though ReadEnclosure takes its data from
    // boxes 204 to 211.
    AData.ZalacznikObecny = FData->HasValues(THbELPRubricId::Create(201, 0, QString(), 0));
    ReadList(AData.List);
    if (AData.ZalacznikObecny)
        ReadEnclosure(AData.Zalacznik);
}

void THbELPPrzybycieListCIMOdczyt::ReadList(THbELPPrzybycieCIMList& L)
{
    L.ListCIM = Flag(30, 1, "1");
    L.ListCUV = Flag(30, 1, "2");
    L.NadawcaRegon = V(2, 1, "2");
    L.OdbiorcaRegon = V(5, 1, "1");
    L.NadawcaNazwa = V(1, 1, "98");
    L.OdbiorcaNazwa = V(4, 1, "98");
    L.NadawcaTel = V(2, 1, "8");
    L.OdbiorcaTel = V(4, 1, "8");
    L.NadawcaFax = V(2, 1, "9");
    L.OdbiorcaFax = V(4, 1, "9");
    L.NadawcaEmail = V(2, 1, "7");
    L.OdbiorcaEmail = V(4, 1, "97");
    L.NadawcaVAT = V(2, 1, "6");
    L.OdbiorcaVAT = V(4, 1, "6");
    L.OswiadczeniaNadawcy = V(7, 1, "99");
    L.MiejsceWydaniaRub11 = V(11, 1, "1");
    L.MiejsceWydaniaStacjaKrajNr = V(12, 1, "1");
    L.MiejsceWydaniaStacjaNr = V(12, 1, "2");
    L.MiejsceWydaniaStacjaNazwa = V(10, 1, "2");
    L.MiejsceWydaniaKrajNazwa = V(10, 1, "3");
    L.WarunkiHandlowe = V(13, 1, "99");
    SplitThreeBlanks(V(14, 1, "99"), L.Rub14_1, L.Rub14_2);
    // The month comes first in the box and the day second.
    SplitThreeBlanks(V(16, 1, "1"), L.PrzyjecieMiesiac, L.PrzyjecieDzien);
    L.PrzyjecieGodzina = V(16, 1, "2");
    L.PrzyjecieMiejsce = V(16, 1, "3");
    L.PrzyjecieKraj = V(16, 1, "4");
    L.Rub17 = V(17, 1, "99");
    L.WagonNumer = V(18, 1, "99");
    L.Franko = Flag(20, 1, "1");
    L.FrankoDo = V(20, 1, "3");
    L.Incoterms = Flag(20, 1, "4");
    L.IncotermsKod = V(20, 1, "3");
    L.TowarOpis = V(21, 1, "99");
    L.TowarPrzesNadzwyczajna = Flag(22, 1, "1");
    L.TowarRID = Flag(22, 1, "99");
    L.TowarNHM = V(24, 1, "1");
    // Element 99 is preferred when present; element 1 serves only as the fallback.
    L.TowarMasa = Has(25, 1, "99") ? V(25, 1, "99") : V(25, 1, "1");
    L.WystawienieMiejsce = V(29, 1, "1");
    L.WystawienieData = V(29, 1, "2");
    L.KodFrankowania0 = V(49, 1, "1");
    for (int i = 0; i < 5; ++i)
        L.KodFrankowania[i] = V(49, 1, QString::number(i + 2));
    L.KodFrankowaniaPrzezKraj = V(49, 1, "7");
    L.KodFrankowaniaPrzezPrzejscie = V(49, 1, "8");
    L.DrogaPrzewozu = V(50, 1, "99");
    L.IdentyfikacjaKraj = V(62, 1, "1");
    L.IdentyfikacjaStacja = V(62, 1, "2");
    L.IdentyfikacjaPrzewoznik = V(62, 1, "3");
    L.IdentyfikacjaNumerNadania = V(62, 1, "4");
    L.OswiadczeniePrzewoznika = V(56, 1, "99");
    L.PrzewoznikUmownyKod = V(58, 1, "1");
    L.PrzewoznikUmownyNazwa = V(58, 1, "3");
    L.PrzybycieData = V(59, 1, "1");
    L.PoswiadczenieOdbioruData = V(61, 1, "1");
    L.PoswiadczenieOdbioruOpis = V(61, 1, "3");
    const int carriers = MaxColRubric(FData, 57, QString(), 1);
    for (int c = 1; c <= carriers; ++c)
        L.InniPrzewoznicy << THbELPPrzybycieCIMInnyPrzewoznik{V(57, c, "1"), V(57, c, "2"), V(57, c, "3")};
    // Box 70 alone sets the number of segments; boxes 71 to 78 are read only for columns that it
    // reaches.
    const int segments = MaxColRubric(FData, 70, QString(), 1);
    for (int s = 1; s <= segments; ++s) {
        THbELPPrzybycieCIMOdcinek o;
        o.Rub70AKraj = V(70, s, "1");
        o.Rub70AStacja = V(70, s, "2");
        o.Rub70BKraj = V(70, s, "3");
        o.Rub70BStacja = V(70, s, "4");
        // The number of the box is computed: i = 3 reads box 73 into Rub7X[2].
        for (int i = 1; i <= 8; ++i)
            o.Rub7X[i - 1] = V(70 + i, s, "1");
        L.Odcinki << o;
    }
}

void THbELPPrzybycieListCIMOdczyt::ReadEnclosure(THbELPPrzybycieCIMZalacznik& Z)
{
    // Sender and consignee have the same layout in boxes 204 and 205, so one routine fills both.
    auto party = [this](int ARubric, THbELPPrzybycieCIMZalKontrahent& AParty) {
        AParty.Regon = V(ARubric, 1, "1");
        AParty.Nazwa = V(ARubric, 1, "2");
        AParty.AdresKod = V(ARubric, 1, "3");
        AParty.AdresMiasto = V(ARubric, 1, "4");
        AParty.AdresUlica = V(ARubric, 1, "5");
        AParty.Telefon = V(ARubric, 1, "6");
        AParty.Email = V(ARubric, 1, "8");
    };
    party(204, Z.Nadawca);
    party(205, Z.Odbiorca);
    Z.StacjaNadaniaNazwa = V(206, 1, "2");
    Z.StacjaNadaniaNr = V(206, 1, "1");
    Z.StacjaPrzeznaczNazwa = V(207, 1, "2");
    Z.StacjaPrzeznaczNr = V(207, 1, "1");
    const int routes = MaxColRubric(FData, 208, QString(), 1);
    for (int r = 1; r <= routes; ++r)
        Z.DrogiPrzewozu << THbELPPrzybycieCIMDrogaOdcinek{V(208, r, "1"), V(208, r, "2")};
    Z.WystawienieMiejsce = V(210, 1, "1");
    Z.WystawieniePrzewoznikKod = V(210, 1, "2");
    Z.WystawieniePrzewoznikNazwa = V(210, 1, "3");
    Z.WystawienieData = V(210, 1, "4");
    const int wagons = MaxColRubric(FData, 211, QString(), 1);
    for (int w = 1; w <= wagons; ++w) {
        THbELPPrzybycieCIMZalacznikWagon wagon;
        // The number comes in two pieces under element 2. V trims only the ends, so inner blanks
        // are removed here: "31 51 123 4567" and "8" give "315112345678".
        QString number = V(211, w, "2", 99);
        number.remove(QRegularExpression(QStringLiteral("\\s")));
        wagon.Numer = number + V(211, w, "2", 3);
        wagon.Osie = V(211, w, "5");
        wagon.Opis = V(211, w, "6");
        wagon.NHM = V(211, w, "7");
        wagon.Netto = V(211, w, "23");
        wagon.Tara = V(211, w, "24");
        wagon.Brutto = V(211, w, "26");
        // Goods are numbered by element column inside the wagon's box column. Element 12 sets
        // their number, and elements 34, 35 and 22 are read at the same k, so the four values
        // belong to one item.
        const int goods = FData->MaxColElement(THbELPRubricId::Create(211, w, QStringLiteral("12"), 0));
        for (int k = 1; k <= goods; ++k)
            wagon.Towary << THbELPPrzybycieCIMZalacznikTowar{V(211, w, "12", k), V(211, w, "34", k),
                                                             Flag(211, w, "35", k), V(211, w, "22", k)};
        Z.Wagony << wagon;
    }
}

// ---------------------------------------------------------------- SMGS

bool THbELPPrzybycieSMGSTowar::IloscSztukCorrect() const { return IsInt(IloscSztuk); }
int THbELPPrzybycieSMGSTowar::IloscSztukValue() const
{
    // Unreadable text gives 0, the same as a real zero; IloscSztukCorrect tells the two apart.
    int v = 0;
    IsInt(IloscSztuk, &v);
    return v;
}
bool THbELPPrzybycieSMGSTowar::NettoCorrect() const { return IsInt(Netto); }
int THbELPPrzybycieSMGSTowar::NettoValue() const
{
    // Falls back to 0 like the count of pieces, with NettoCorrect to tell an unreadable mass from
    // zero.
    int v = 0;
    IsInt(Netto, &v);
    return v;
}
int THbELPPrzybycieSMGSWagon::NettoValue() const
{
    int v = 0;
    IsInt(Netto, &v);
    return v;
}
int THbELPPrzybycieSMGSWagon::TowarySumaNettoValue() const
{
    // Goods with an unreadable mass add 0 without a warning: "100", "abc" and "250" give 350.
    int s = 0;
    for (const THbELPPrzybycieSMGSTowar& t : Towary)
        s += t.NettoValue();
    return s;
}
int THbELPPrzybycieSMGSList::TowarySumaNettoValue() const
{
    int s = 0;
    for (const THbELPPrzybycieSMGSTowar& t : Towary)
        s += t.NettoValue();
    return s;
}

void THbELPPrzybycieListSMGSOdczyt::LoadFromStream(TStream& AStream, THbELPPrzybycieSMGSDane& AData)
{
    AData.Clear();
    Load(AStream, QStringLiteral("SMGS"), kArrivalNotSMGS);
    // Decided by this single key, where the other two readers accept any key of a box.
    AData.ZalacznikObecny = Has(211, 1, "1");
    ReadList(AData.List);
    if (AData.ZalacznikObecny)
        ReadEnclosure(AData.Zalacznik);
}

void THbELPPrzybycieListSMGSOdczyt::ReadList(THbELPPrzybycieSMGSList& L)
{
    // Anything but "W" sets the flag, an absent value included. The zeros are a real key here and
    // not wildcards, because V looks up exactly one key.
    L.ListUTI = V(0, 0, "0") != QStringLiteral("W");
    L.NadawcaNazwa = V(1, 1, "1");
    L.OswiadczeniaNadawcy = V(3, 1, "1");
    L.OdbiorcaNazwa = V(4, 1, "1");
    L.StacjaNadaniaNazwa = V(2, 1, "1");
    L.StacjaNadaniaNr = V(2, 1, "2");
    L.StacjaPrzeznaczeniaNazwa = V(5, 1, "1");
    L.StacjaPrzeznaczeniaNr = V(5, 1, "2");
    // The list has one entry even when the box is empty.
    L.PrzejsciaGraniczne = QStringList{V(6, 1, "1")};
    const int wagons = MaxColRubric(FData, 7, QStringLiteral("1"), 1);
    for (int w = 1; w <= wagons; ++w) {
        THbELPPrzybycieSMGSWagon wagon;
        // One text holds three fields: "123<BR>ABC<BR>51" gives number "123", DostawcaOpis "ABC"
        // and Kolej "51". The rest of the wagon comes from boxes 8 to 14 under the same column.
        const QStringList parts = ELPArrivalSplitBR(Raw(7, w, "1"));
        wagon.Numer = Part(parts, 0);
        wagon.DostawcaOpis = Part(parts, 1);
        wagon.Kolej = Part(parts, 2);
        wagon.Dostawca = V(8, w, "1");
        wagon.GranicaObc = V(9, w, "1");
        wagon.Osie = V(10, w, "1");
        wagon.Tara = V(11, w, "1");
        wagon.TypCysterny = V(12, w, "1");
        wagon.Netto = V(13, w, "1");
        wagon.IloscSztuk = V(14, w, "1");
        L.Wagony << wagon;
    }
    // Goods are counted on their own in box 15 and go to the letter's list, not to a wagon; their
    // columns are unrelated to the wagon columns above.
    const int goods = MaxColRubric(FData, 15, QStringLiteral("1"), 1);
    for (int g = 1; g <= goods; ++g) {
        THbELPPrzybycieSMGSTowar t;
        t.Opis = V(15, g, "1");
        // Opis keeps the whole text, while the parts before and after the marker go to Nazwa and
        // NHM. Without the marker Nazwa takes everything and NHM stays empty.
        SplitAt(t.Opis, S("NHM/ГНГ"), t.Nazwa, t.NHM);
        t.RodzajOpakowania = V(16, g, "1");
        t.IloscSztuk = V(17, g, "1");
        t.Netto = V(18, g, "1");
        L.Towary << t;
    }
    L.ZaladowanyPrzez = V(20, 1, "1");
    L.SposobUstaleniaMasy = V(21, 1, "1");
    const int segments = MaxColRubric(FData, 22, QStringLiteral("1"), 1);
    for (int s = 1; s <= segments; ++s) {
        THbELPPrzybycieSMGSOdcinek o;
        o.Kraj = V(22, s, "1");
        // Only the first <BR> separates the two stations; a further one would stay in the second
        // name.
        SplitAt(Raw(22, s, "2"), QStringLiteral("<BR>"), o.StacjaOdNazwa, o.StacjaDoNazwa);
        o.StacjaOdNr = V(22, s, "3");
        o.StacjaDoNr = V(22, s, "4");
        L.Odcinki << o;
    }
    L.OplacanieNaleznosci = V(23, 1, "1");
    const QStringList nadanie = ELPArrivalSplitBR(Raw(26, 1, "1"));
    // The date of sending has the year first and the date of arrival in box 27 has the day first,
    // so the two formats cannot be shared: the wrong one gives an invalid date.
    L.NadanieData = Date(Part(nadanie, 0), QStringLiteral("yyyy-MM-dd"));
    L.NadaniePrzewoznik = Part(nadanie, 1);
    L.NadanieStacjaNazwa = Part(nadanie, 2);
    L.NadanieKolej = Part(nadanie, 3);
    const QStringList przybycie = ELPArrivalSplitBR(Raw(27, 1, "1"));
    L.PrzybycieData = Date(Part(przybycie, 0), QStringLiteral("dd-MM-yyyy"));
    L.PrzybyciePrzewoznik = Part(przybycie, 1);
    L.PrzybycieStacjaNazwa = Part(przybycie, 2);
    L.PrzybycieKolej = Part(przybycie, 3);
    L.IdentyfikacjaNumerNadania = V(29, 1, "1");
}

void THbELPPrzybycieListSMGSOdczyt::ReadEnclosure(THbELPPrzybycieSMGSZalacznik& Z)
{
    Z.StacjaNadaniaNazwa = V(206, 1, "2");
    Z.StacjaNadaniaNr = V(206, 1, "1");
    Z.StacjaPrzeznaczNazwa = V(207, 1, "2");
    Z.StacjaPrzeznaczNr = V(207, 1, "1");
    // In the enclosure a whole wagon lies in one column of box 211, and its elements 7 to 12 carry
    // what boxes 7 to 12 hold in the letter itself.
    const int wagons = MaxColRubric(FData, 211, QString(), 1);
    for (int w = 1; w <= wagons; ++w) {
        THbELPPrzybycieSMGSWagon wagon;
        const QStringList parts = ELPArrivalSplitBR(Raw(211, w, "7"));
        wagon.Numer = Part(parts, 0);
        wagon.DostawcaOpis = Part(parts, 1);
        wagon.Kolej = Part(parts, 2);
        wagon.Dostawca = V(211, w, "8");
        wagon.GranicaObc = V(211, w, "9");
        wagon.Osie = V(211, w, "10");
        wagon.Tara = V(211, w, "11");
        wagon.TypCysterny = V(211, w, "12");
        // every goods entry of a wagon reads the same three letters
        const int goods = FData->MaxColElement(THbELPRubricId::Create(211, w, QStringLiteral("15A1"), 0));
        for (int g = 1; g <= goods; ++g) {
            THbELPPrzybycieSMGSTowar t;
            t.NHM = V(211, w, "15A1", 0);
            t.RodzajOpakowania = V(211, w, "15A1", 1);
            t.Netto = V(211, w, "18A1", 0);
            wagon.Towary << t;
        }
        Z.Wagony << wagon;
    }
}
