/*
 * Turns shipment data held in plain fields into the texts of a sheet and into groups of lines that
 * belong together. Cargo lines, seals, accessories and intermodal units build their descriptions
 * from shared text and number helpers, mostly dropping empty parts before joining. The key
 * functions feed ELPGroupBy, so what a key contains decides which lines merge. Groups and lists
 * carry pointers into the data, so fill the lines first and keep their owner alive while the
 * groups are in use. Dictionary finders are resolved when first asked for and then kept.
 */
#include "enote/sheets/uELPConverterData.h"
#include "platform/di/Container.h"
#include <QLocale>
#include <cmath>

QString FormatTextForeign(const QString& AText, const QString& AForeign)
{
    const QString text = AText.trimmed();
    if (AForeign.isEmpty())
        return text;
    // Both values go into a single arg call, so a "%1" or "%2" inside the first text is not taken
    // for a place to fill.
    return QStringLiteral("%1/%2").arg(text, AForeign).trimmed();
}

namespace {

// Q agrees with T: the shorter of the two is a prefix of the other, judged
// over T's length when T is shorter than Q.
bool PrefixAgrees(const QString& AQ, const QString& AT)
{
    // A shorter text must not veto the prefix: the first text itself lacks the space appended to
    // it, and an empty text agrees with everything.
    if (AT.size() < AQ.size())
        return AQ.left(AT.size()) == AT;
    return AT.left(AQ.size()) == AQ;
}

QString RightTrimmed(const QString& S)
{
    // Only the end is trimmed. The common length is later used as an offset into the untrimmed
    // texts, so leading spaces must stay.
    int n = S.size();
    while (n > 0 && S[n - 1].isSpace())
        --n;
    return S.left(n);
}

} // namespace

QString TowarOpisJoin(const QStringList& ATexts)
{
    if (ATexts.isEmpty())
        return QString();
    // The added space lets the last word end at a space like the others, so the loop tests whole
    // words only. For "Wagon stal" and "Wagon drewno" the prefix "Wagon " agrees and common
    // becomes 6; "Wagon stal " does not, so the loop stops and the rest is "drewno".
    const QString first = RightTrimmed(ATexts.first()) + u' ';
    int common = 0;
    for (int i = 0; i < first.size(); ++i) {
        if (first[i] != u' ')
            continue;
        const QString q = first.left(i + 1);
        if (!std::all_of(ATexts.begin(), ATexts.end(), [&](const QString& t) { return PrefixAgrees(q, t); }))
            break;
        common = i + 1;
    }
    QStringList rests;
    for (int i = 1; i < ATexts.size(); ++i) {
        // A text no longer than the common part gives an empty rest and adds nothing; equal rests
        // are written once.
        const QString rest = ATexts[i].mid(common);
        if (!rest.isEmpty() && !rests.contains(rest))
            rests << rest;
    }
    if (rests.isEmpty())
        return first;
    return first + u' ' + rests.join(u' ');
}

QString ELPFormatDecimal(double AValue, int ADecimals)
{
    const double scale = std::pow(10.0, ADecimals);
    const double rounded = std::round(AValue * scale) / scale;
    QString s = QString::number(rounded, 'f', ADecimals);
    // Zeros are cut only behind a decimal point, otherwise 100 with no decimals would shrink to 1.
    // With two decimals 12.50 gives "12,5" and 3.00 gives "3".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A small negative such as -0.001 at two decimals rounds to negative zero and must not show a
    // sign.
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s.replace(u'.', u',');
}

// ---------------------------------------------------------------- cargo

IPtr<IHbELPFinderGeneralItemByCode> TELPConverterCargoData::FinderPackage()
{
    if (!FFinderPackage)
        FFinderPackage = ServiceLocator::GetService<IHbELPFinderGeneralItemByCode>(kELPFinderPackagesId);
    return FFinderPackage;
}

void TELPConverterCargoData::TowarOpakowaniaLinie(QStringList& ALines, int& ACount) const
{
    // Both description methods go through this virtual, so an override changes both and has to set
    // the lines and the count. With the count left at 0 no total is appended.
    ALines.clear();
    ACount = 0;
}

QString TELPConverterCargoData::TowarOpakowaniaOpis() const
{
    QStringList lines;
    int count = 0;
    TowarOpakowaniaLinie(lines, count);
    return lines.join(QStringLiteral("; "));
}

QString TELPConverterCargoData::TowarOpakowaniaOpisSuma() const
{
    QStringList lines;
    int count = 0;
    TowarOpakowaniaLinie(lines, count);
    if (count > 0)
        lines << QStringLiteral("Razem/Zusammen:%1 sztuk/Stück").arg(count);
    return lines.join(QStringLiteral("; "));
}

QList<PELPConverterCargoPackageData> TELPConverterCargoData::OpakowaniaPtr() const
{
    QList<PELPConverterCargoPackageData> r;
    // The reference matters: the addresses must be those of the elements in Opakowania, not of a
    // loop copy. Changing that list afterwards can invalidate them.
    for (const TELPConverterCargoPackageData& p : Opakowania)
        r << &p;
    return r;
}

QString TELPConverterCargoData::GroupByOpis(const TELPConverterCargoData& ALine, const QString& APrefix)
{
    // Foreign texts are trimmed first because FormatTextForeign tests them as they are, and blanks
    // alone would leave a trailing "/". Prefix "2", no package text and the names "Stal" and
    // "Stahl" give "2; Stal/Stahl".
    const QStringList parts{
        QStringLiteral("%1 %2").arg(APrefix, ALine.TowarOpakowaniaOpis()).trimmed(),
        FormatTextForeign(ALine.TowarNazwa(), ALine.TowarNazwaObcy().trimmed()),
        FormatTextForeign(ALine.InfoDodatkowe.trimmed(), ALine.InfoDodatkoweObcy.trimmed()),
    };
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(QStringLiteral("; "));
}

QString TELPConverterCargoData::GroupByPozycja(const TELPConverterCargoData& ALine)
{
    return QStringLiteral("%1 %2").arg(ALine.TowarNazwa(), ALine.TowarNazwaObcy());
}

QString TELPConverterCargoData::GroupByPackage(const TELPConverterCargoPackageData& APackage)
{
    return QStringLiteral("%1|%2|%3").arg(APackage.Kod, APackage.Nazwa, APackage.NazwaObcy);
}

QString TELPConverterCargoData::GroupByWeightMethod(const TELPConverterCargoData& ALine)
{
    QString key = ALine.WazenieTyp;
    // Only type "02" is split further by its two scale texts; for other types they are ignored.
    // Lower case makes keys differing only in case fall together, so "02" with "Wagowa" and no
    // foreign text gives "02|wagowa|".
    if (key == QStringLiteral("02"))
        key = QStringLiteral("%1|%2|%3").arg(ALine.WazenieTyp, ALine.WazenieTypWagi.trimmed(),
                                             ALine.WazenieTypWagiObcy.trimmed());
    return QLocale().toLower(key);
}

TELPGroups<PELPConverterCargoPackageData>
TELPConverterCargoData::TowaryOpakowania(const QList<const TELPConverterCargoData*>& ALines)
{
    // Packages of all lines are pooled before grouping, so one group may span several lines. Ilosc
    // is not part of the key and is not summed here.
    QList<PELPConverterCargoPackageData> all;
    for (const TELPConverterCargoData* line : ALines)
        all << line->OpakowaniaPtr();
    return ELPGroupBy(all, [](PELPConverterCargoPackageData p) { return GroupByPackage(*p); });
}

TELPGroups<const TELPConverterCargoData*>
TELPConverterCargoData::TowaryWazenia(const QList<const TELPConverterCargoData*>& ALines)
{
    return ELPGroupBy(ALines, [](const TELPConverterCargoData* l) { return GroupByWeightMethod(*l); });
}

// ---------------------------------------------------------------- seals

QString TELPConverterSealsData::EnclosureText(const TELPSealsDictionary& ASeals) const
{
    QStringList entries;
    // The sign is filled in last, so a "%" sequence inside it is not replaced.
    for (const auto& [sign, count] : ASeals)
        entries << SealTextFormat().arg(count).arg(sign);
    return entries.join(SealTextSeparator());
}

void TELPConverterSealsData::SealAdd(TELPSealsDictionary& ASeals, const QString& ASign, int ACount)
{
    // Signs are matched exactly and a repeated sign keeps its first position. Adding A 2, B 1, A 3
    // leaves A 5, B 1, which the default format prints as "5szt.A, 1szt.B".
    for (auto& entry : ASeals) {
        if (entry.first == ASign) {
            entry.second += ACount;
            return;
        }
    }
    ASeals.append({ASign, ACount});
}

int TELPConverterSealsData::SealsCount(const TELPSealsDictionary& ASeals)
{
    int n = 0;
    for (const auto& entry : ASeals)
        n += entry.second;
    return n;
}

// ---------------------------------------------------------------- technical protection

IPtr<IHbELPFinderGeneralItemByCode> TELPConverterTechnicalProtectionData::FinderTechnicalProtection()
{
    if (!FFinderTechnicalProtection)
        FFinderTechnicalProtection =
            ServiceLocator::GetService<IHbELPFinderGeneralItemByCode>(kELPFinderTechnicalProtectionId);
    return FFinderTechnicalProtection;
}

QString TELPConverterTechnicalProtectionData::GenerujOpis() const
{
    QStringList parts{FormatTextForeign(Nazwa, NazwaObcy), Numer, Oznaczenie,
                      QStringLiteral("szt./st.%1").arg(Ilosc)};
    // Zero and negative masses are left out, so the rounding below sees positive values only. A
    // raw 123450 becomes 1235 hundredths and prints as "12,35[kg]".
    if (Masa.Raw() > 0)
    {
        // to hundredths on the fixed-point value itself, halves away from zero
        const int64_t hundredths = (Masa.Raw() + 50) / 100;
        parts << QStringLiteral("%1[kg]").arg(ELPFormatDecimal(double(hundredths) / 100.0, 2));
    }
    if (!Pojemnosc.isEmpty()) {
        // read with "," as the decimal separator: a text with "." is no number
        bool ok = !Pojemnosc.contains(u'.');
        const double v = ok ? QString(Pojemnosc.trimmed()).replace(u',', u'.').toDouble(&ok) : 0.0;
        parts << QStringLiteral("%1[m³]").arg(ok ? ELPFormatDecimal(v, 1) : Pojemnosc);
    }
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- intermodal unit

IPtr<IHbELPFinderGeneralItemByCode> TELPConverterUTIData::FinderUTIKind()
{
    if (!FFinderUTIKind)
        FFinderUTIKind = ServiceLocator::GetService<IHbELPFinderGeneralItemByCode>(kELPFinderUTIKindId);
    return FFinderUTIKind;
}

IPtr<IHbELPFinderUTICodeLengthItemByCode> TELPConverterUTIData::FinderUTICodeLength()
{
    // This finder has an interface of its own and needs no service id; the general-item finders
    // share one interface and are told apart by id.
    if (!FFinderUTICodeLength)
        FFinderUTICodeLength = ServiceLocator::GetService<IHbELPFinderUTICodeLengthItemByCode>();
    return FFinderUTICodeLength;
}

TELPConverterCargoData* TELPConverterUTIData::AddCargo(std::unique_ptr<TELPConverterCargoData> ACargo)
{
    // The returned pointer stays valid as more lines are added, since the vector moves only the
    // owning pointers. A null cargo must not be passed: the mass and RID checks dereference every
    // entry.
    FCargoList.push_back(std::move(ACargo));
    return FCargoList.back().get();
}

QList<const TELPConverterCargoData*> TELPConverterUTIData::CargoList() const
{
    QList<const TELPConverterCargoData*> r;
    for (const auto& c : FCargoList)
        r << c.get();
    return r;
}

QList<const TELPConverterCargoData*> TELPConverterUTIData::CargoListWithUTI()
{
    // The line for the unit is created once and refreshed on each call, so lists handed out
    // earlier see the new values too. It stays outside FCargoList, which keeps the unit's own mass
    // out of MasaNetto.
    if (!FUTIAsCargo)
        FUTIAsCargo = std::make_unique<TELPConverterCargoData>();
    FUTIAsCargo->NHMPozycja = NHM;
    FUTIAsCargo->Masa = Masa;
    QList<const TELPConverterCargoData*> r{FUTIAsCargo.get()};
    r << CargoList();
    return r;
}

QString TELPConverterUTIData::GenerujOpis()
{
    QStringList parts;
    TELPDictionaryGeneralItem kind;
    // A code the dictionary does not know is skipped, so two unknown codes give an empty text.
    if (FinderUTIKind()->FindItemByCode(Rodzaj, kind))
        parts << FormatTextForeign(QString::fromUtf8(kind.name), QString::fromUtf8(kind.nameDe));
    TELPDictionaryUTILengthCodeItem length;
    if (FinderUTICodeLength()->FindItemByCode(KodDlugosci, length))
        parts << length.name;
    return parts.join(QStringLiteral(", "));
}

int TELPConverterUTIData::MasaNetto() const
{
    // No cargo, or cargo lines whose masses are all zero, gives 0, and PredicateLadowny then
    // reports the unit as not loaded.
    int n = 0;
    for (const auto& c : FCargoList)
        n += c->Masa;
    return n;
}

bool TELPConverterUTIData::LadunekRID() const
{
    // One line with a RID name is enough; a unit without cargo gives false.
    return std::any_of(FCargoList.begin(), FCargoList.end(), [](const auto& c) { return c->RID(); });
}
