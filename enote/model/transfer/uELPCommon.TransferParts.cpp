/*
 * Converts numbers to and from text with a decimal comma, and supplies shared parts of the note
 * transfer: saving an export to a stream, reading a note into a document list, cutting attachment
 * names and default options. Formatting works on decimal digits as text, so rounding follows the
 * number as it is written, not its binary value. The readers are strict and give 0 for text they
 * cannot take whole, so a caller cannot tell bad text from a real zero.
 */
#include "enote/model/transfer/uELPCommon.TransferParts.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

// ================================================================ text forms

namespace {

// The shortest decimal text of the value ("-" included) in fixed notation.
std::string ShortestFixed(double AValue)
{
    // Large enough for any finite double in fixed notation: the greatest has 309 integer digits,
    // and the smallest need somewhat over 320 characters.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof(buf), AValue, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// The value rounded to ADecimals, halves away from zero, as its digits:
// AInt the integer digits ("0" at least), AFrac exactly ADecimals digits.
void RoundDecimal(double AValue, int ADecimals, bool& ANegative, std::string& AInt, std::string& AFrac)
{
    // NaN and infinity have no digits to round and are written as zero.
    if (!std::isfinite(AValue))
        AValue = 0;
    std::string text = ShortestFixed(AValue);
    ANegative = !text.empty() && text[0] == '-';
    if (ANegative)
        text.erase(0, 1);
    const size_t dot = text.find('.');
    AInt = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Only the first dropped digit decides. 0.15 to one decimal gives 0.2, though its binary value
    // lies slightly below 0.15.
    const bool up = int(frac.size()) > ADecimals && frac[ADecimals] >= '5';
    frac.resize(ADecimals, '0');
    std::string digits = AInt + frac;
    if (up) {
        // Carries through trailing nines across the decimal point: 9.96 to one decimal starts as
        // "99", becomes "100" and is split into "10" and "0".
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    // Split from the right, so a digit gained by the carry falls to the integer part.
    AInt = digits.substr(0, digits.size() - ADecimals);
    AFrac = digits.substr(digits.size() - ADecimals);
    if (AInt.empty())
        AInt.assign(1, '0');
    // A small negative value can round to zero: -0.04 to one decimal is "0,0", not "-0,0".
    if (AInt.find_first_not_of('0') == std::string::npos && AFrac.find_first_not_of('0') == std::string::npos)
        ANegative = false;
}

QString FixedText(double AValue, int ADecimals, int AMinIntDigits)
{
    bool negative = false;
    std::string whole, frac;
    RoundDecimal(AValue, ADecimals, negative, whole, frac);
    // The sign is not counted as a digit: -3.5 with two decimals and two integer digits is
    // "-03,50".
    if (int(whole.size()) < AMinIntDigits)
        whole = std::string(size_t(AMinIntDigits - int(whole.size())), '0') + whole;
    std::string r = negative ? "-" : "";
    r += whole;
    if (ADecimals > 0)
        r += "," + frac;
    return QString::fromLatin1(r.data(), qsizetype(r.size()));
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString ELPFormatFloat1(double AValue) { return FixedText(AValue, 1, 1); }

QString ELPFormatLength(double AValue) { return FixedText(AValue, 2, 2); }

QString ELPFormatGeneral(double AValue)
{
    if (!std::isfinite(AValue))
        AValue = 0;
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0,3". Very large or small
    // values come out with an exponent, such as "1e+15".
    const auto r = std::to_chars(buf, buf + sizeof(buf), AValue, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buf, r.ptr - buf);
    text.replace(u'.', u',');
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double ELPReadFloat(const QString& AText)
{
    const QString t = AText.trimmed();
    // sign, digits, an optional comma with digits, an optional exponent
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    // Counts digits on both sides of the comma, so ",5" and "5," pass while a lone comma gives 0.
    qsizetype digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == u',') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        qsizetype exp = 0;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++exp;
        if (exp == 0)
            return 0;
    }
    if (i != t.size())
        return 0;
    std::string s = t.toLatin1().toStdString();
    for (char& c : s)
        if (c == ',')
            c = '.';
    // from_chars does not accept a leading plus. The text has at least one digit here, so s[0]
    // exists.
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    double v = 0;
    const auto r = std::from_chars(begin, s.data() + s.size(), v);
    // A well-formed number outside the range of double, such as "1e999", also gives 0.
    return r.ec == std::errc() && std::isfinite(v) ? v : 0;
}

// Skips leading spaces only; "12 " with a trailing space gives 0, unlike in ELPReadFloat.
int32_t ELPReadInteger(const QString& AText)
{
    qsizetype i = 0;
    while (i < AText.size() && AText[i] == u' ')
        ++i;
    bool negative = false;
    if (i < AText.size() && (AText[i] == u'-' || AText[i] == u'+'))
        negative = AText[i++] == u'-';
    if (i == AText.size())
        return 0;
    int64_t v = 0;
    for (; i < AText.size(); ++i) {
        if (!IsDigit(AText[i]))
            return 0;
        v = v * 10 + (AText[i].unicode() - u'0');
        // Stops long before int64_t could overflow. One more than INT32_MAX is let through because
        // "-2147483648" needs it; without the minus the last check turns it into 0.
        if (v > int64_t(INT32_MAX) + 1)
            return 0;
    }
    if (negative)
        v = -v;
    return v < INT32_MIN || v > INT32_MAX ? 0 : int32_t(v);
}

// ================================================================ export and import

void TELPXMLExportProcess::Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod,
                                   bool ACorrect)
{
    // The document is built in full before anything is written, so an exception during the export
    // leaves AStream untouched.
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    Execute(doc, AData, AMethod, ACorrect);
    doc->SaveToStream(AStream);
}

QString ELPAttachmentFileName(const QString& AText)
{
    QString name = AText;
    // lastIndexOf gives -1 for a missing separator, so a plain name is kept whole. Both slash
    // styles and the colon count on every platform.
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u':')));
    name = name.mid(cut + 1);
    // These two name directories, not files. The result is also empty for text that ends in a
    // separator, so callers must expect "".
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

// ================================================================ reader

void TELPXMLReader::Read(TDocumentEditDataList& ADocumentList, TStream& AStream)
{
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    doc->LoadFromStream(AStream);
    TELPDocumentData* data = nullptr;
    FImport->Execute(doc, data);
    // The import hands over a raw pointer; from here the note is freed if adding it fails.
    std::unique_ptr<TELPDocumentData> note(data);
    ADocumentList.Add(note.get());
    // Given up only after Add has returned, so the note always has an owner.
    note.release();
}

IPtr<IDocumentReader> TELPXMLReaderFactory::Produce()
{
    return ServiceLocator::GetService<IDocumentReader>(FReaderName);
}

// ================================================================ registration

namespace {

// The stored defaults of the transfer options, for tools without settings.
class TELPTransferOptionsDefaults : public TInterfacedObject, public virtual IQDELPTransferOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool ExportCorrectChars() override { return true; }
    // Avoids the idcSimple limit in DefaultCommodityFind, so a commodity can be chosen even when
    // wagons differ.
    TELPImportDefaultCommodity ImportFindDefaultCommodity() override { return idcDetailed; }
};

} // namespace

IPtr<IQDELPTransferOptions> ELPTransferOptionsDefaults()
{
    // One instance, made on the first call and shared by every caller; the static reference keeps
    // it alive.
    static const IPtr<IQDELPTransferOptions> options(new TELPTransferOptionsDefaults);
    return options;
}
