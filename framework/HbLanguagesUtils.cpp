/*
 * Converts Polish text to Cyrillic letters and maps key presses to the national letters of a
 * chosen keyboard. For text, a corrector first swaps whole words in Latin script and a
 * transliterator then replaces letter groups and single letters. For keys, an edit keyboard checks
 * the required modifier keys, finds the key's position in a constant table and takes the letter at
 * the same position. Key states come from one process-wide source that must be set before keys can
 * be reported as down.
 */
#include "framework/HbLanguagesUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Variant.h"

// ---------------------------------------------------------------- language descriptions

void THbLanguageInfoItem::Assign(const TPersistent* ASource)
{
    // A nil source or one of another class fails the cast and is left to the base class.
    if (auto* s = dynamic_cast<const THbLanguageInfoItem*>(ASource)) {
        FId = s->FId;
        FName = s->FName;
        return;
    }
    TCollectionItem::Assign(ASource);
}

THbLanguageInfoItem* THbLanguagesInfoColl::Add(const QString& AId, const QString& AName)
{
    THbLanguageInfoItem* item = Add();
    try {
        item->SetId(AId);
        item->SetName(AName);
    } catch (...) {
        // The caller receives either a filled item or the exception, never an item with only part
        // of its data.
        delete item;
        throw;
    }
    return item;
}

// ---------------------------------------------------------------- transliteration

namespace {

struct Sequence {
    const char16_t* text;
    char16_t letter;
};

// The first match wins, so a longer group must stand before its own beginning: with "sz" ahead of
// "szcz", the latter would give two letters instead of Щ. Entries are in lower case because the
// text is lowered before comparing. "ż" is listed here because its ASCII form would turn it into
// З.
const Sequence Sequences[] = {
    {u"szcz", u'Щ'}, {u"sz", u'Ш'}, {u"cz", u'Ч'}, {u"ch", u'Х'}, {u"ja", u'Я'}, {u"ia", u'Я'},
    {u"ya", u'Я'},   {u"ju", u'Ю'}, {u"iu", u'Ю'}, {u"jo", u'Ё'}, {u"io", u'Ё'}, {u"ie", u'Е'},
    {u"je", u'Е'},   {u"dź", u'Д'}, {u"rz", u'Р'}, {u"ż", u'Ж'},
};

// Expects an upper-case key. The result 0 means no counterpart, as for Q and X. Э maps to itself
// because Execute puts it in place of E.
char16_t LetterFor(char16_t key)
{
    switch (key) {
    case u'A': return u'А';
    case u'B': return u'Б';
    case u'W': return u'В';
    case u'V': return u'В';
    case u'G': return u'Г';
    case u'D': return u'Д';
    case u'E': return u'Е';
    case u'Z': return u'З';
    case u'I': return u'И';
    case u'J': return u'Й';
    case u'K': return u'К';
    case u'L': return u'Л';
    case u'M': return u'М';
    case u'N': return u'Н';
    case u'O': return u'О';
    case u'P': return u'П';
    case u'R': return u'Р';
    case u'S': return u'С';
    case u'T': return u'Т';
    case u'U': return u'У';
    case u'F': return u'Ф';
    case u'C': return u'Ц';
    case u'Y': return u'Ы';
    case u'H': return u'Х';
    case u'Э': return u'Э';
    default: return 0;
    }
}

bool IsVowel(QChar c)
{
    static const QString vowels = QStringLiteral("АЕИОУЭЫ");
    return vowels.contains(c);
}

// The best-fit US-ASCII form of a character ("ó" -> "o", "ł" -> "l"); "?"
// when there is none.
QChar AsciiBestFit(QChar c)
{
    if (c.unicode() < 128)
        return c;
    // These four letters have no canonical decomposition in Unicode, so the general step below
    // could not reduce them.
    if (c == u'ł')
        return u'l';
    if (c == u'Ł')
        return u'L';
    if (c == u'đ')
        return u'd';
    if (c == u'Đ')
        return u'D';
    // Decomposition puts the base letter first and the accent after it, so "ó" yields "o".
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    if (!d.isEmpty() && d[0].unicode() < 128)
        return d[0];
    return u'?';
}

} // namespace

QString THbLanguageTransliterationPL2RU::Execute(const QString& AText)
{
    QString out;
    out.reserve(AText.size());
    QChar previous;  // the letter a table gave for the character before; none at first
    const int n = AText.size();
    int i = 0;
    while (i < n) {
        const QChar c = AText[i];
        if (!c.isLetter()) {
            out += c;
            // Forgetting the previous letter makes the next one count as the start of a word.
            previous = QChar();
            ++i;
            continue;
        }
        bool matched = false;
        for (const Sequence& s : Sequences) {
            const QString seq = QString::fromUtf16(s.text);
            // Near the end of the text mid returns fewer characters, which simply do not match, so
            // no length test is needed.
            if (QStringView(AText).mid(i, seq.size()).toString().toLower() == seq) {
                const QChar letter(s.letter);
                // The first character alone sets the case of the result: both "Sz" and "SZ" give
                // Ш.
                out += c.isLower() ? letter.toLower() : letter;
                previous = letter;
                i += int(seq.size());
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        QChar key = AsciiBestFit(c).toUpper();
        // E becomes Э at the start of a word and after a vowel, else Е: "ekran" gives "экран",
        // "poeta" gives "поэта", but "metr" gives "метр". The test looks at the Cyrillic letter
        // last produced, not at the source text.
        if (key == u'E' && (previous.isNull() || IsVowel(previous.toUpper())))
            key = QChar(u'Э');
        const char16_t letter = LetterFor(key.unicode());
        if (letter) {
            out += c.isLower() ? QChar(letter).toLower() : QChar(letter);
            previous = QChar(letter);
        } else {
            // Letters without a counterpart are copied unchanged, and so is text already in
            // Cyrillic.
            out += c;
            previous = QChar();
        }
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------- corrector

THbCharsReplaceCorrector* THbCharsReplaceCorrector::Add(const QString& AFrom, const QString& ATo)
{
    const QString key = AnsiUpperCase(AFrom);
    // Equal lengths are required because Execute overwrites characters in place. A pair that
    // differs only in case is refused because its key would still be found after each replacement
    // and the loop would not end.
    if (AFrom.size() != ATo.size() || key == AnsiUpperCase(ATo))
        throw EArgumentException(QString());
    for (const auto& pair : FCorrectDict)
        if (pair.first == key)
            throw EListError(QStringLiteral("Duplicates not allowed"));
    FCorrectDict.append({key, AnsiLowerCase(ATo)});
    return this;
}

QString THbCharsReplaceCorrector::Execute(const QString& AText)
{
    QString text = AText;
    QString upper = AnsiUpperCase(AText);
    for (const auto& [key, value] : FCorrectDict) {
        if (key.isEmpty())
            continue;
        // Each search starts from the beginning, since a replacement can complete a new match:
        // with AB to BA, "AAB" becomes "ABA" and then "BAA".
        for (int p = upper.indexOf(key); p >= 0; p = upper.indexOf(key)) {
            for (int k = 0; k < value.size(); ++k) {
                const QChar v = value[k];
                const QChar t = text[p + k];
                // Case follows the character being replaced, position by position, so "Cargo"
                // becomes "Kargo".
                const QChar written = (v.isLetter() && t.isUpper()) ? v.toUpper() : v;
                text[p + k] = written;
                // The upper-case copy must change along with the text, as this and the following
                // pairs are searched in it.
                upper[p + k] = written.toUpper();
            }
        }
    }
    return text;
}

IPtr<IHbStringConversion> CreateRussianTextConversion()
{
    auto* corrector = new THbCharsReplaceCorrector;
    // The reference is taken before Add is called, so the object is released if Add throws.
    IPtr<IHbStringConversion> c(corrector);
    corrector->Add(QStringLiteral("CARGO"), QStringLiteral("kargo"));
    auto* group = new THbStringConversionGroup;
    IPtr<IHbStringConversion> g(group);
    // The corrector goes in ahead of the transliteration because its key is in Latin letters.
    // Transliteration alone would turn "cargo" into "царго" instead of "карго".
    group->Add(c);
    group->Add(IPtr<IHbStringConversion>(new THbLanguageTransliterationPL2RU));
    return g;
}

// ---------------------------------------------------------------- key states

namespace {
// Created on first use, so it does not depend on the initialisation order of other static objects.
THbKeyStateSource& Source()
{
    static THbKeyStateSource s;
    return s;
}
} // namespace

void SetKeyStateSource(const THbKeyStateSource& ASource) { Source() = ASource; }
const THbKeyStateSource& KeyStateSource() { return Source(); }

// True only when every listed key is down. An empty list is true even without a source, while a
// list with keys is false when the source has no IsKeyDown.
bool THbMemoKeysList::CheckKeyState()
{
    for (uint16_t key : FKeys)
        if (!Source().IsKeyDown || !Source().IsKeyDown(key))
            return false;
    return true;
}

void THbMemoKeysList::ClearKeyState()
{
    if (!Source().ReleaseKey)
        return;
    for (uint16_t key : FKeys)
        Source().ReleaseKey(key);
}

// ---------------------------------------------------------------- keyboards

namespace {

constexpr uint16_t VK_OEM_1 = 0xBA;       // ;
constexpr uint16_t VK_OEM_COMMA = 0xBC;   // ,
constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // .
constexpr uint16_t VK_OEM_2 = 0xBF;       // /
constexpr uint16_t VK_OEM_4 = 0xDB;       // [
constexpr uint16_t VK_OEM_6 = 0xDD;       // ]
constexpr uint16_t VK_OEM_7 = 0xDE;       // '

// Takes upper-case letters only, since the virtual-key code of a letter is its upper-case ASCII
// code: 'A' gives 65.
QList<uint16_t> Letters(const char* keys)
{
    QList<uint16_t> r;
    for (const char* p = keys; *p; ++p)
        r << uint16_t(*p);
    return r;
}

// The two members run in parallel: the key at index i writes the letter at index i. Any change
// must keep their order and length in step.
struct KeyboardTable {
    QList<uint16_t> keys;
    QString big;
};

const std::array<KeyboardTable, KeyboardCount>& Tables()
{
    static const std::array<KeyboardTable, KeyboardCount> t = [] {
        std::array<KeyboardTable, KeyboardCount> r;
        // The first 23 keys cover А to Ц. The keys appended next cover Ч to Я, so the comma key
        // writes Ч and Q writes Я.
        QList<uint16_t> russian = Letters("ABWGDEVZIJKLMNOPRSTUFHC");
        russian << VK_OEM_COMMA << VK_OEM_PERIOD << VK_OEM_2 << VK_OEM_1 << uint16_t('Y') << VK_OEM_7 << VK_OEM_4
                << VK_OEM_6 << uint16_t('Q');
        r[kbRussian] = {russian, QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")};
        r[kbGerman] = {Letters("AOSU"), QStringLiteral("ÄÖßÜ")};
        r[kbCzech] = {Letters("WERTYUIOASDJZCN"), QStringLiteral("ĚÉŘŤÝÚÍÓÁŠĎŮŽČŇ")};
        r[kbEstonian] = {Letters("UOPASZC"), QStringLiteral("ÜŌÖÄŠŽČ")};
        r[kbFinnish] = {Letters("OAS"), QStringLiteral("ÖÄÅ")};
        r[kbFrench] = {Letters("QWERIOYUPADJC"), QStringLiteral("ÂÊÉËÏÔÛÙŒÀÈÎÇ")};
        r[kbSpanish] = {Letters("QASZWERDIJNMOPKLYUGH"), QStringLiteral("ÁÀÄÂÉÈÊËÌÎÍÏÒÓÖÔÚÙÜÛ")};
        r[kbDutch] = {Letters("EYUIOAN"), QStringLiteral("ÉÜÚÍÓÁÑ")};
        r[kbLithuanian] = {Letters("ACWERDISYUZX"), QStringLiteral("ĄČĚĒĘĖĮŠŲŪŻŽ")};
        r[kbLatvian] = {Letters("ACEGIKLNRSUZ"), QStringLiteral("ĀČĒĢĪĶĻŅŖŠŪŽ")};
        r[kbNorwegian] = {Letters("AEO"), QStringLiteral("ÅÆØ")};
        r[kbPortuguese] = {Letters("QASZCWEIKLOPYU"), QStringLiteral("ÁÀÂÃÇÊÉÍÔÕÒÓÜÚ")};
        r[kbRumanian] = {Letters("AIST"), QStringLiteral("ĂÎŞŢ")};
        r[kbSerbian] = {Letters("CXDSZ"), QStringLiteral("ČĆĐŠŽ")};
        r[kbSlovak] = {Letters("AWCDEIKLNPORSTUYZ"), QStringLiteral("ÁÄČĎÉÍĹĽŇÔÓŔŠŤÚÝŽ")};
        r[kbSwedish] = {Letters("AQO"), QStringLiteral("ÅÄÖ")};
        r[kbHungarian] = {Letters("AEIOPKUYJ"), QStringLiteral("ÁÉÍÓÖŐŰÜÚ")};
        r[kbItalian] = {Letters("AERIJKOPUY"), QStringLiteral("ÀÈÉÌÎÍÒÓÙÚ")};
        return r;
    }();
    return t;
}

// Guards the array accesses below against values cast from integers outside the enumeration.
bool ValidKeyboard(TKeyboard k) { return int(k) >= 0 && int(k) < KeyboardCount; }

} // namespace

THbEditKeyBoard::THbEditKeyBoard() : FKeyState(new THbMemoKeysList) { PrepareKeyState(); }

// Every keyboard but the Russian one needs the right Alt key held. The Russian list stays empty,
// so its keys work alone.
void THbEditKeyBoard::PrepareKeyState()
{
    FKeyState->Clear();
    if (FKeyboard != kbRussian)
        FKeyState->Add(VK_RMENU_KEY);
}

void THbEditKeyBoard::SetKeyboard(TKeyboard AValue)
{
    if (AValue == FKeyboard)
        return;
    FKeyboard = AValue;
    // The modifier list is rebuilt before the event, so a handler already works with the new
    // keyboard.
    PrepareKeyState();
    FOnChanged(AValue);
}

// Returns a position counted from 1, with 0 for no match. On the German keyboard O is at index 1,
// which gives 2. AKeyOnly skips the modifier test.
int THbEditKeyBoard::KeyStateAssigned(uint16_t AKey, bool AKeyOnly)
{
    if (!AKeyOnly && !FKeyState->CheckKeyState())
        return 0;
    return int(KeyboardKeys(FKeyboard).indexOf(AKey)) + 1;
}

QChar THbEditKeyBoard::GetUnicode(uint16_t AKey, bool AKeyOnly)
{
    const int pos = KeyStateAssigned(AKey, AKeyOnly);
    const QString& big = KeyboardBigLetters(FKeyboard);
    if (pos <= 0 || pos > big.size())
        return QChar(0);
    const THbKeyStateSource& s = KeyStateSource();
    const bool shift = s.IsKeyDown && s.IsKeyDown(VK_SHIFT_KEY);
    const bool caps = s.IsToggled && s.IsToggled(VK_CAPITAL_KEY);
    const QChar letter = big[pos - 1];
    // Shift and Caps Lock cancel each other out, so the capital is returned when exactly one of
    // them is active.
    return shift != caps ? letter : letter.toLower();
}

QString THbEditKeyBoard::KeyboardName(TKeyboard AKeyboard)
{
    // The order must follow the TKeyboard values, as the name is picked by index.
    static const char16_t* names[KeyboardCount] = {
        u"&polska",   u"&rosyjska", u"&niemiecka", u"czeska",     u"&estońska", u"fińska",   u"francuska",
        u"hiszpańska", u"holenderska", u"litewska", u"łotewska",  u"norweska",  u"portugalska", u"rumuńska",
        u"serbska",   u"słowacka",  u"szwedzka",   u"węgierska", u"włoska"};
    return ValidKeyboard(AKeyboard) ? QString::fromUtf16(names[AKeyboard]) : QString();
}

TKeyboardStringArray THbEditKeyBoard::KeyboardsCaptions()
{
    TKeyboardStringArray r;
    for (int k = 0; k < KeyboardCount; ++k)
        r[k] = Format(QStringLiteral("Klawiatura %s"), {KeyboardName(TKeyboard(k))});
    return r;
}

const QList<uint16_t>& THbEditKeyBoard::KeyboardKeys(TKeyboard AKeyboard)
{
    // A static empty list, because the function returns a reference that must outlive the call.
    static const QList<uint16_t> none;
    return ValidKeyboard(AKeyboard) ? Tables()[AKeyboard].keys : none;
}

const QString& THbEditKeyBoard::KeyboardBigLetters(TKeyboard AKeyboard)
{
    static const QString none;
    return ValidKeyboard(AKeyboard) ? Tables()[AKeyboard].big : none;
}
