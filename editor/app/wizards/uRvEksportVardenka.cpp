/*
 * Turns the rows of a data set into a fixed-width text file. Execute takes the data set and the
 * document's file name from the process data, builds the lines in memory, fills the file name
 * pattern, encodes the lines and saves the result in one go. The document number that
 * NumerDokumentu reads from the file name is used twice, in the first line and in the output name.
 * The static helpers keep no state, so they can be called without a process. Bad patterns, numbers
 * that are too long and failed writes raise HbException.
 */
#include "editor/app/wizards/uRvEksportVardenka.h"
#include "editor/model/uRvAppIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include <QFileInfo>
#include <QSaveFile>
#include <limits>

namespace {

const QString SBrakInterfejsu = QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s");
const QString SZlyWzorzec = QStringLiteral(
    "Nieprawidłowy wzorzec nazwy pliku eksportu: %s. Dozwolona jest jedna liczba całkowita (np. %%.5d) i znaki %%%%.");
const QString SZaDlugiNumer = QStringLiteral("Numer dokumentu w nazwie pliku %s jest za długi.");
const QString SBladZapisu = QStringLiteral("Nie można zapisać pliku eksportu %s: %s");

// At most this wide a filled number: a pattern cannot ask for a huge name.
constexpr int MaxWidth = 64;


// A null or blank field counts as 0, so its column still gets its five digits. The cast cuts the
// fraction off: 23.9 gives 23.
qint64 IntegerOf(TField* AField)
{
    if (AField->IsNull() || AField->AsString().trimmed().isEmpty())
        return 0;
    return qint64(AField->AsFloat());
}

// "%.5d" of C for a 64-bit value.
QString ZeroPadded(qint64 AValue, int ADigits)
{
    // Adding 1 before the sign change keeps the smallest 64-bit value from overflowing, as its
    // positive counterpart does not fit qint64. For -5: -(-4) + 1 = 5.
    QString digits = QString::number(AValue < 0 ? -(AValue + 1) + 1ULL : quint64(AValue));
    // ADigits counts digits only, without the minus sign, and longer numbers are never cut: -42 to
    // 5 digits gives -00042.
    if (digits.size() < ADigits)
        digits.prepend(QString(ADigits - digits.size(), u'0'));
    return AValue < 0 ? u'-' + digits : digits;
}

} // namespace

void TRvEksportDanychVardenka::AssignTo(TPersistent* ADest) const
{
    // FWritten is not copied, because it tells what this object's own last run wrote.
    if (auto* d = dynamic_cast<TRvEksportDanychVardenka*>(ADest)) {
        d->FEncoding = FEncoding;
        d->FFileName = FFileName;
        d->FFolder = FFolder;
        return;
    }
    TRvProces::AssignTo(ADest);
}

qint64 TRvEksportDanychVardenka::NumerDokumentu(const QString& AFileName)
{
    // Backslashes become slashes first, so that a Windows path loses its folder on any platform
    // and digits in folder names do not count. Digits of the extension do: "Z12-03.v2" gives
    // 12032.
    const QString name = QFileInfo(QString(AFileName).replace(u'\\', u'/')).fileName();
    quint64 n = 0;
    bool any = false;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            continue;
        any = true;
        const unsigned d = c.unicode() - u'0';
        // Tests before multiplying: n * 10 + d stays within the qint64 maximum exactly when n is
        // at most (maximum - d) / 10.
        if (n > (quint64(std::numeric_limits<qint64>::max()) - d) / 10)
            throw HbException(SZaDlugiNumer, {Variant(name)});
        n = n * 10 + d;
    }
    return any ? qint64(n) : 0;
}

QString TRvEksportDanychVardenka::NazwaPliku(const QString& APattern, qint64 AValue)
{
    const auto bad = [&APattern]() { return HbException(SZlyWzorzec, {Variant(APattern)}); };
    QString out;
    int conversions = 0;
    for (int i = 0; i < APattern.size(); ++i) {
        const QChar c = APattern.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        // Steps past the percent sign; a pattern that ends right after it is refused.
        if (++i >= APattern.size())
            throw bad();
        if (APattern.at(i) == u'%') {
            out += u'%';
            continue;
        }
        // flags, width, precision, then d, i or u
        bool left = false, zero = false, plus = false, space = false;
        for (; i < APattern.size(); ++i) {
            const QChar f = APattern.at(i);
            if (f == u'-') left = true;
            else if (f == u'0') zero = true;
            else if (f == u'+') plus = true;
            else if (f == u' ') space = true;
            else if (f == u'#') {}
            else break;
        }
        int width = 0, precision = -1;
        for (; i < APattern.size() && APattern.at(i).isDigit() && APattern.at(i).unicode() < 128; ++i)
            width = width * 10 + (APattern.at(i).unicode() - u'0');
        if (i < APattern.size() && APattern.at(i) == u'.') {
            precision = 0;
            for (++i; i < APattern.size() && APattern.at(i).isDigit() && APattern.at(i).unicode() < 128; ++i)
                precision = precision * 10 + (APattern.at(i).unicode() - u'0');
        }
        if (i >= APattern.size() || width > MaxWidth || precision > MaxWidth)
            throw bad();
        const QChar conv = APattern.at(i);
        if (conv != u'd' && conv != u'i' && conv != u'u')
            throw bad();
        // There is only one value to fill in, so a second conversion is refused.
        if (++conversions > 1)
            throw bad();
        QString digits = precision >= 0 ? ZeroPadded(AValue, precision) : QString::number(AValue);
        if (AValue >= 0 && (plus || space))
            digits.prepend(plus ? u'+' : u' ');
        // Width pads the finished text, sign included, while precision has already set the least
        // number of digits.
        if (digits.size() < width) {
            // As in C, left alignment wins over the zero flag, and a precision switches the zero
            // flag off. Zeros go in behind the sign: "%06d" with -42 gives -00042, whereas "%6.3d"
            // gives two spaces and -042.
            if (left)
                digits += QString(width - digits.size(), u' ');
            else if (zero && precision < 0) {
                const bool sign = digits.startsWith(u'-') || digits.startsWith(u'+') || digits.startsWith(u' ');
                digits.insert(sign ? 1 : 0, QString(width - digits.size(), u'0'));
            } else
                digits.prepend(QString(width - digits.size(), u' '));
        }
        out += digits;
    }
    // a name with a percent sign is a pattern of the document number: it
    // takes that number exactly once
    if (conversions != 1 && APattern.contains(u'%'))
        throw bad();
    return out;
}

// Every line gets its CR LF, the last one too, before encoding, so the line ends are encoded like
// the rest of the text. Only the UTF-8 and UTF-16 branches put a byte order mark in front.
QByteArray TRvEksportDanychVardenka::Koduj(const QStringList& ALines, TFileEncoding AEncoding)
{
    QString text;
    for (const QString& l : ALines)
        text += l + QStringLiteral("\r\n");
    switch (AEncoding) {
    case feASCII:
        return ConvertToCodePage(text, "ASCII");
    case feUTF8:
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    case feUTF7:
        return ConvertToCodePage(text, "UTF-7");
    case feUnicode: {
        QByteArray out = QByteArrayLiteral("\xFF\xFE");
        // Low byte first, to match the FF FE mark: U+0142 is written as 42 01.
        for (QChar c : text) {
            out.append(char(c.unicode() & 0xff));
            out.append(char(c.unicode() >> 8));
        }
        return out;
    }
    case feDefault:
        break;
    }
    return StringToAnsi(text);
}

void TRvEksportDanychVardenka::Execute()
{
    // Cleared first, so after a failed run WrittenFile is empty and does not name an earlier
    // export.
    FWritten.clear();
    IPtr<IHbDataSetContainer> container;
    if (!CustomDataSupports<IHbDataSetContainer>(GetCustomData(), &container))
        throw HbException(SBrakInterfejsu, {Variant(ClassName()), Variant(QStringLiteral("IHbDataSetContainer"))});
    IPtr<IDocumentFileInfo> file;
    if (!CustomDataSupports<IDocumentFileInfo>(GetCustomData(), &file))
        throw HbException(SBrakInterfejsu, {Variant(ClassName()), Variant(QStringLiteral("IDocumentFileInfo"))});

    TDataSet* rows = container->GetByName(QStringLiteral("Pozycje"));
    TField* wagon = rows->FieldByName(QStringLiteral("WagonNr"));
    TField* tare = rows->FieldByName(QStringLiteral("Tara"));
    TField* limit = rows->FieldByName(QStringLiteral("GranicaObciazenia"));
    const qint64 number = NumerDokumentu(file->GetFileName());

    QStringList lines{ZeroPadded(number, 6)};
    // Walks the data set's own cursor, which stands at the end afterwards. Without rows the file
    // holds just the number line.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QString nr = wagon->AsString().trimmed();
        // Pads short numbers with zeros on the left; a number longer than 12 characters is kept
        // whole and widens its line.
        if (nr.size() < 12)
            nr.prepend(QString(12 - nr.size(), u'0'));
        lines << QStringLiteral("%1 %2 %3").arg(nr, ZeroPadded(IntegerOf(tare), 5), ZeroPadded(IntegerOf(limit), 5));
    }

    // A name without a percent sign is taken as it stands, so each run replaces the same file.
    const QString name = FFileName.contains(u'%') ? NazwaPliku(FFileName, number) : FFileName;
    QString folder = FFolder;
    // The configured folder comes first, then the one from the path options. With neither, the
    // path stays relative to the current directory.
    if (folder.isEmpty())
        if (IPtr<IRvOpcjeSciezki> paths = ServiceLocator::TryGetService<IRvOpcjeSciezki>())
            folder = paths->FolderBazaDanych2();
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString path = folder + name;

    // the whole file or none: a temporary file renamed over the old one
    QSaveFile out(path);
    const QByteArray bytes = Koduj(lines, FEncoding);
    // The order matters: commit runs only after a complete write and is what puts the new file in
    // place. If a step fails, the destructor of QSaveFile drops the temporary file and an older
    // export stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw HbException(SBladZapisu, {Variant(path), Variant(out.errorString())});
    FWritten = path;
}

void RegisterRvEksportVardenka()
{
    // The names follow the order of the enum's values, so a new encoding has to go into the same
    // position in both.
    RegisterEnumType<TFileEncoding>(QStringLiteral("TFileEncoding"),
                                    {QStringLiteral("feDefault"), QStringLiteral("feASCII"), QStringLiteral("feUTF8"),
                                     QStringLiteral("feUTF7"), QStringLiteral("feUnicode")});
    using V = TRvEksportDanychVardenka;
    // The default given for FileName equals the initializer of FFileName in the class; change the
    // two together.
    ClassRegistrar<V>()
        .Property<TFileEncoding>(QStringLiteral("Encoding"), &V::Encoding, &V::SetEncoding)
        .Property<QString>(QStringLiteral("FileName"), &V::FileName, &V::SetFileName)
        .Default(Variant(QStringLiteral("P%.5d.txt")))
        .Property<QString>(QStringLiteral("Folder"), &V::Folder, &V::SetFolder);
    RegisterSelectedClass(RV_PROCESY_LIST_ID, V::StaticClass(), RvEksportVardenkaNazwa);
}
