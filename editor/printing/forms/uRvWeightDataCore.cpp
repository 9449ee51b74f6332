/*
 * Keeps the filtered list of weighings, the base for the processes that fill it and the reading of
 * stored credentials. A read process gets its source from Location and passes each record to
 * AddToList, which hands ownership to the list or throws with the list's refusal text. The list
 * frees its records through WeighingItems. Filtering and MasaNetto depend on fixed character
 * positions in Napis, so whoever builds a record must keep to that layout.
 */
#include "editor/printing/forms/uRvWeightDataCore.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/printing/forms/ShenckLb.h"
#include "framework/HbUserCredentials.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QFileInfo>
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"

#include <limits>
#include <new>

namespace {

// Unreadable text and masses outside the range of int both give 0, so a result of 0 does not prove
// that a zero was stored.
int KgOf(const QString& AText)
{
    int64_t kg = 0;
    if (!RvTryTonnesTextToKg(AText, kg, RvDecimalSeparator()))
        return 0;
    if (kg > std::numeric_limits<int>::max() || kg < std::numeric_limits<int>::min())
        return 0;
    return int(kg);
}

// The collection's item functions include a reader, but weighings are not streamed, so this one
// only throws.
void* ReadNoWeighing(TStream&)
{
    throw EStreamError(QStringLiteral("Lista ważeń nie jest zapisywana w strumieniu"));
}

void FreeWeighing(void* item)
{
    // The list stores a TFilterRec around each weighing, so both the weighing in Data and the
    // wrapper are deleted. The cast requires that nothing but a TRvWeightDataRec is ever inserted.
    auto* r = static_cast<tv::TFilterRec*>(item);
    if (r)
        delete static_cast<TRvWeightDataRec*>(r->Data);
    delete r;
}

const tv::TCollectionItems WeighingItems{ReadNoWeighing, FreeWeighing};

bool IsBlankOrNul(QChar c)
{
    return c == u' ' || c == QChar(0);
}

QString TrimBlanksAndNul(const QString& s)
{
    // Only blanks and NULs are cut, so a tab stays, unlike with trimmed(). A text of nothing else
    // gives an empty one.
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlankOrNul(s[b]))
        ++b;
    while (e > b && IsBlankOrNul(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

int IntOf(const QString& s)
{
    return StrToIntDef(s.trimmed(), 0);
}

}  // namespace

int TRvWeightDataRec::MasaNetto() const
{
    return KgOf(Napis.mid(45, 6));
}

int TRvWeightDataRec::WagonTara() const
{
    return KgOf(Tara);
}

TSchenckCol::TSchenckCol(int32_t ALimit, int32_t ADelta) : tv::TFilterCol(ALimit, ADelta, WeighingItems) {}

bool TSchenckCol::InsertHead(TRvWeightDataRec* ARow)
{
    // InsertItem's outcome is read from the growth of Count. On false the record still belongs to
    // the caller.
    const int32_t before = Count;
    InsertItem(0, ARow);
    return Count > before;
}

bool TSchenckCol::Append(TRvWeightDataRec* ARow)
{
    const int32_t before = Count;
    InsertItem(Count, ARow);
    return Count > before;
}

void TSchenckCol::Error(int32_t code, int32_t info)
{
    // The text is kept before the base class handles the error, so that AddToList can put it in
    // its exception. Character 3 is a control mark and not part of the message.
    FRefusalText = ErrorText(code);
    FRefusalText.remove(QChar(3));
    tv::TFilterCol::Error(code, info);
}

void TSchenckCol::SetFilter(const TFiltrSchenck& AFilter)
{
    AProzny = AFilter.AProzny;
    ALadow = AFilter.ALadow;
    Dzien = AFilter.Dzien;
    Miesiac = AFilter.Miesiac;
    Rok = AFilter.Rok;
    Godz = AFilter.Godz;
    // The filter texts are upper-cased once here, so ItemPasses converts only the row's side for
    // each record.
    NrOdb = AnsiUpperCase(TrimBlanksAndNul(AFilter.NrOdb));
    NrTow = AnsiUpperCase(TrimBlanksAndNul(AFilter.NrTow));
    Sklad = AnsiUpperCase(TrimBlanksAndNul(AFilter.Sklad));
    NrWag = AFilter.NrWag;
    // Blanks go from inside the number too, because ItemPasses compares it with the bare digits of
    // the row.
    NrWag.removeIf(IsBlankOrNul);
    NrOdbLen = int(NrOdb.size());
    NrTowLen = int(NrTow.size());
    SkladLen = int(Sklad.size());
    NrWagLen = int(NrWag.size());
    NrOdbOn = NrOdbLen > 0;
    NrTowOn = NrTowLen > 0;
    SkladOn = SkladLen > 0;
    NrWagOn = NrWagLen > 0;
    // Comes last because ItemPasses reads the fields set above.
    ApplyFilter();
}

bool TSchenckCol::ItemPasses(void* data)
{
    const auto* r = static_cast<const TRvWeightDataRec*>(data);
    if (!r)
        return false;
    // A record needs its own kind switched on; with both switches off nothing passes.
    if (!((r->Prozny && AProzny) || (r->Ladow && ALadow)))
        return false;
    // Zero switches a date or hour test off. The date parts are cut from a year-month-day text,
    // the hour from the start of the time text.
    if (Dzien > 0 && IntOf(r->DataWaz.mid(8, 2)) != Dzien)
        return false;
    if (Miesiac > 0 && IntOf(r->DataWaz.mid(5, 2)) != Miesiac)
        return false;
    if (Rok > 0 && IntOf(r->DataWaz.mid(0, 4)) != Rok)
        return false;
    if (Godz > 0 && IntOf(r->CzasWaz.mid(0, 2)) != Godz)
        return false;
    // Matches a prefix: a filter of two characters is compared with characters 59 and 60 only. The
    // commodity test does the same from 21, and Sklad is compared with the record's own field.
    if (NrOdbOn && AnsiUpperCase(r->Napis.mid(59, NrOdbLen)) != NrOdb)
        return false;
    if (NrTowOn && AnsiUpperCase(r->Napis.mid(21, NrTowLen)) != NrTow)
        return false;
    if (SkladOn && AnsiUpperCase(r->Sklad.left(SkladLen)) != Sklad)
        return false;
    // Matches the end of the number: 4567 finds a wagon shown as 1-234-567, whose digits are
    // 1234567. The 15 characters from index 5 are the wagon column.
    if (NrWagOn) {
        QString digits;
        for (QChar c : r->Napis.mid(5, 15))
            if (c >= u'0' && c <= u'9')
                digits += c;
        if (digits.size() < NrWagLen || digits.right(NrWagLen) != NrWag)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- reader base

TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase(
    const IPtr<IRvWeightData>& AWeightData, const IPtr<IRvWeightDataReadOptions>& AReadOptions,
    const IPtr<IProgress>& AProgress, const IPtr<IRvOpcjeSciezki>& APathOptions,
    std::function<IPtr<IRvWeightDataCredentials>()> ACredentials)
    : WeightData(AWeightData), ReadOptions(AReadOptions), Progress(AProgress), PathOptions(APathOptions),
      FCredentialsMaker(std::move(ACredentials))
{
    // Lets derived processes report progress without testing for null.
    if (!Progress)
        Progress = IPtr<IProgress>(new TNullProgress);
}

QString TRvWeightDataReadProcessBase::Location() const
{
    if (!PathOptions)
        return QString();
    // Scale number 1 uses the second folder; any other number, or no read options at all, uses the
    // first.
    return ReadOptions && ReadOptions->GetWaga() == 1 ? PathOptions->FolderBazaDanych2()
                                                      : PathOptions->FolderBazaDanych1();
}

void TRvWeightDataReadProcessBase::AddToList(std::unique_ptr<TRvWeightDataRec> ARow, bool AAtHead)
{
    TSchenckCol* col = DataCol();
    if (!col)
        throw EWeightListRefused(QStringLiteral("Brak listy ważeń"));
    // The record is released only once the list has taken it. On a refusal ARow still owns it and
    // frees it as the exception leaves.
    if (AAtHead ? col->InsertHead(ARow.get()) : col->Append(ARow.get())) {
        ARow.release();
        return;
    }
    QString text = col->RefusalText();
    // Falls back to the general text for code -2, so the exception does not go out empty when the
    // list recorded no reason.
    if (text.isEmpty())
        text = tv::TKolekcja::ErrorText(-2).remove(QChar(3));
    throw EWeightListRefused(text);
}

IPtr<IRvWeightDataCredentials> TRvWeightDataReadProcessBase::Credentials()
{
    // Made on first use and then kept; if the maker returns null, the next call asks it again.
    if (!FCredentials && FCredentialsMaker)
        FCredentials = FCredentialsMaker();
    return FCredentials;
}

IPtr<IHbProcess> TRvWeightDataReadProcessFactory::Produce(const IPtr<IRvWeightData>& AWeightData,
                                                          const IPtr<IRvWeightDataReadOptions>& AOptions,
                                                          const IPtr<IProgress>& AProgress)
{
    IPtr<IRvOpcjeSciezki> paths = ServiceLocator::TryGetService<IRvOpcjeSciezki>();
    // The path options are looked up at once, but the credentials only when a process calls
    // Credentials().
    return FMaker(AWeightData, AOptions, AProgress, paths,
                  [] { return ServiceLocator::TryGetService<IRvWeightDataCredentials>(); });
}

bool TRvWeightDataCredentials::GetCredentials(int AWeightNum, QString& AUserName, QString& APassword)
{
    // Cleared first, so that a false result never leaves earlier values in the caller's variables.
    AUserName.clear();
    APassword.clear();
    QString folder = FFolder;
    if (folder.isEmpty())
        if (IPtr<ICommonParametryPliki> pliki = ServiceLocator::TryGetService<ICommonParametryPliki>())
            folder = pliki->GetFolderProfilAplikacji();
    const QString name = SWeightCredentialsFile.arg(AWeightNum);
    const QString file = QDir(folder).filePath(name);
    // The test for an empty folder matters because QDir takes an empty path as the current
    // directory, where the file would otherwise be looked for.
    if (folder.isEmpty() || !QFileInfo::exists(file))
        return false;
    // The key is made from the file's name, which includes the scale number, so a renamed file is
    // read with a different key.
    UserReadCredentials(file, CreateCoderKey(name), QString(), APassword, AUserName);
    return true;
}
