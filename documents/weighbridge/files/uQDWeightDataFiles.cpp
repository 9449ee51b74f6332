/*
 * Reads weighbridge train files as one stream of wagons and works out a database's connection
 * text. The TPivoFile constructor picks the files by name and opens the first; each GetNextWagon
 * call then moves to the next wagon line, passing through trains and files as needed. The current
 * line stays in FBuffer, from which the column getters cut their fields, so they are meaningful
 * only after GetNextWagon has returned true.
 */
#include "documents/weighbridge/files/uQDWeightDataFiles.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QRegularExpression>

namespace {

QString MonthDay(TDateTime ADate)
{
    // 5 March gives "0305": zero-padded, so that comparing the texts orders them as dates within a
    // year.
    int y = 0, m = 0, d = 0;
    DecodeDate(ADate, y, m, d);
    return QStringLiteral("%1%2").arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
}

} // namespace

TPivoFile::TPivoFile(TDateTime ADataOd, TDateTime ADataDo, const QString& APath)
    : FPath(APath), FDataOd(ADataOd), FDataDo(ADataDo)
{
    const QString from = MonthDay(ADataOd);
    const QString to = MonthDay(ADataDo);
    // the folder's listing in name order: the same on every file system
    const QStringList names = QDir(APath).entryList({QStringLiteral("*.txt"), QStringLiteral("*.TXT"), QStringLiteral("*.Txt")},
                                                    QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // Several patterns can list the same file where names ignore case; the contains test keeps
        // it from being read twice.
        if (!name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) || FFileList.contains(name))
            continue;
        const QString n = name.left(4);
        // When the range crosses New Year, from is greater than to: with "1220" to "0110", "1225"
        // and "0105" are in and "0615" is out. Names carry no year, so TakeTrain checks the full
        // date.
        const bool in = from <= to ? (from <= n && n <= to) : (n >= from || n <= to);
        if (in)
            FFileList << name;
    }
    OpenNextFile();
}

bool TPivoFile::OpenNextFile()
{
    // Reset before the end test, so that nothing stays open after the last file and the layout is
    // detected anew in each file.
    FFileIsOpen = false;
    FFileData.clear();
    FFileDataLine = 0;
    FFileType = pfBrak;
    if (FFileNum + 1 >= FFileList.size())
        return false;
    ++FFileNum;
    FFileName = FFileList.at(FFileNum);
    const QString text = DecodeText(LoadFileBytes(QDir(FPath).filePath(FFileName)));
    // "\r\n" comes first in the pattern; otherwise the pair would count as two breaks and spoil
    // the reported line numbers.
    FFileData = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    FFileIsOpen = true;
    return true;
}

bool TPivoFile::ReadLine(bool AAcrossFiles)
{
    for (;;) {
        if (FFileIsOpen && FFileDataLine < FFileData.size()) {
            FBuffer = FFileData.at(FFileDataLine++);
            // blank lines (the file's last line break) are no wagons
            if (FBuffer.trimmed().isEmpty())
                continue;
            return true;
        }
        FBuffer.clear();
        if (!AAcrossFiles || !OpenNextFile())
            return false;
    }
}

bool TPivoFile::TakeTrain()
{
    // Split keeps empty words, so positions count single spaces: "* 17  25 03-05-2024 08:15" has
    // an empty word 2, the count 25 in word 3 and the date in word 4.
    const QStringList words = FBuffer.split(u' ');
    FPociag = words.value(1);
    bool countOk = false;
    FWagCount = words.value(3).trimmed().toInt(&countOk);
    if (!countOk)
        FWagCount = 0;
    FDataWaz = words.value(4);
    FCzasWaz = words.value(5);
    const QStringList d = FDataWaz.split(u'-');
    TDateTime date, time;
    bool ok = d.size() == 3 && d[0].size() == 2 && d[1].size() == 2 && d[2].size() == 4;
    int dd = 0, mm = 0, yy = 0;
    if (ok) {
        bool a = false, b = false, c = false;
        dd = d[0].toInt(&a);
        mm = d[1].toInt(&b);
        yy = d[2].toInt(&c);
        ok = a && b && c && TryEncodeDate(yy, mm, dd, date);
    }
    if (!ok) {
        // the train is skipped; the others are read on
        FSkipped << QStringLiteral("%1: %2").arg(FFileName).arg(FFileDataLine);
        return false;
    }
    const QStringList t = FCzasWaz.trimmed().split(u':');
    int hh = 0, nn = 0;
    if (t.size() == 2) {
        hh = t[0].toInt();
        nn = t[1].toInt();
    }
    // A time that cannot be read does not reject the train; it is then dated at midnight.
    if (!TryEncodeTime(hh, nn, 0, 0, time))
        time = TDateTime();
    FDataWazenia = date;
    FCzasWazenia = TDateTime(date.Value + time.Value);
    // DateOf drops the time of the limits, so both end days count in full. A train rejected here
    // is not listed in FSkipped.
    return FWagCount >= 1 && date.Value >= DateOf(FDataOd).Value && date.Value <= DateOf(FDataDo).Value;
}

bool TPivoFile::NextTrain()
{
    // Tests the line already in FBuffer before reading on, because GetNextWagon may have just read
    // a train line. Wagon lines of a rejected train are passed over here, as they do not start
    // with "*".
    for (;;) {
        if (IsTrainLine() && TakeTrain())
            return true;
        if (!ReadLine(true))
            return false;
    }
}

bool TPivoFile::GetNextWagon()
{
    for (;;) {
        const bool read = ReadLine(false);
        // Lines beyond the announced wagon count are not returned. On the first call both counters
        // are 0, so control goes straight to the search for a train.
        if (read && !IsTrainLine() && FWagNum < FWagCount) {
            ++FWagNum;
            break;
        }
        // the train is done (or the line starts another): the next train
        if (!read && !ReadLine(true))
            return false;
        if (!NextTrain())
            return false;
        FWagNum = 0;
    }
    // The first wagon line of recognised length fixes the layout for the rest of the file; until
    // then each wagon line is tried.
    if (FFileType == pfBrak) {
        const qsizetype n = FBuffer.size();
        FFileType = n == 155 ? pfLayout155 : (n == 78 || n == 79) ? pfLayout78 : pfBrak;
    }
    return true;
}

QString TPivoFile::Field(int AStart155, int AStart78, int AWidth) const
{
    const int start = FFileType == pfLayout155 ? AStart155 : FFileType == pfLayout78 ? AStart78 : 0;
    if (start == 0 || start >= FBuffer.size())
        return QString(AWidth, u' ');
    // Columns count from 1: start 14 with width 5 takes characters 14 to 18. A line ending inside
    // the column gives a shorter text.
    return FBuffer.mid(start - 1, AWidth);
}

int TPivoFile::Number(int AStart155, int AStart78, int AWidth) const
{
    bool ok = false;
    const int v = Field(AStart155, AStart78, AWidth).trimmed().toInt(&ok);
    // Blank or non-numeric columns, and those absent from the layout, count as 0.
    return ok ? v : 0;
}

QString WeightDataConnectionText(const QString& ALocation, const QString& ADefaultFile)
{
    // Tested first, so a full connection string that happens to end in ".mdb" is also returned
    // unchanged.
    if (ALocation.contains(u'=') || ALocation.contains(u';'))
        return ALocation;
    if (ALocation.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        return ALocation;
    return QDir(ALocation).filePath(ADefaultFile);
}
