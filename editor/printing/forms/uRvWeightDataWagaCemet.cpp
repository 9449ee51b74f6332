/*
 * Turns the XML files of weighed trains into rows of the weighing list. Execute selects files by
 * the time stamp in their names, ReadFile checks each document and walks its wagons, and AddRow
 * works out the masses and the display line. The train number and stamp are gathered once per file
 * and passed along with each wagon, so all rows of a file share them. Nothing here catches errors,
 * so one bad file ends the whole read.
 */
#include "editor/printing/forms/uRvWeightDataWagaCemet.h"

#include "framework/HbFileUtils.h"
#include "framework/HbTrainUtils.h"
#include "framework/HbXMLOXmlPDOM.h"
#include "platform/rtl/Format.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// A coarse filter that QDir applies without regard to case; NameStamp then decides whether the
// rest of the name is a usable stamp.
const QString SPattern = QStringLiteral("w_*.xml");

// Text that is not a whole number counts as 0, so an unreadable mass does not stop the file.
int IntOf(pugi::xml_node ANode)
{
    bool ok = false;
    const int v = XMLNodeText(ANode).trimmed().toInt(&ok);
    return ok ? v : 0;
}

}  // namespace

// Takes a bare name or a full path. Missing digits on the right become zeros: "w_20240305.xml" is
// read as 20240305000000, midnight on 5 March 2024.
TDateTime TRvWeightDataReaderCemet::NameStamp(const QString& AFileName)
{
    QString t = QFileInfo(AFileName).completeBaseName();
    if (!t.startsWith(QStringLiteral("w_"), Qt::CaseInsensitive))
        return TDateTime();
    t = t.mid(2);
    if (t.size() < 4 || t.size() > 14)
        return TDateTime();
    // Checked by hand because toInt would also accept a sign inside a part, such as "+5".
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return TDateTime();
    t = t.leftJustified(14, u'0');
    auto part = [&](int from, int len) { return t.mid(from, len).toInt(); };
    TDateTime date, time;
    if (!TryEncodeDate(part(0, 4), part(4, 2), part(6, 2), date)
        || !TryEncodeTime(part(8, 2), part(10, 2), part(12, 2), 0, time))
        return TDateTime();
    return TDateTime(date.Value + time.Value);
}

void TRvWeightDataReaderCemet::Execute()
{
    const QDir dir(Location());
    const double od = DateOf(ReadOptions->GetDataOd()).Value;
    // The whole last day belongs to the period.
    const double doo = DateOf(ReadOptions->GetDataDo()).Value + 1;
    QStringList files;
    for (const QString& name : dir.entryList({SPattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const double d = NameStamp(name).Value;
        // The upper bound is exclusive: with 10 March as the last day, 23:59:59 is kept and
        // midnight of 11 March is not. A name without a valid stamp has the value 0 and falls
        // before any present-day period.
        if (d >= od && d < doo)
            files << dir.filePath(name);
    }
    Progress->SetMax(int(files.size()));
    for (const QString& f : files) {
        ReadFile(f);
        Progress->NextStep();
    }
}

// Both structure checks come before the first AddRow, so a file with a wrong root or no "sklad"
// adds no rows.
void TRvWeightDataReaderCemet::ReadFile(const QString& APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(APath, file.errorString()));
    pugi::xml_document xml;
    XMLDocumentLoad(xml, file.readAll());
    const pugi::xml_node root = xml.document_element();
    // The root and wagon names match in any letter case, but child() needs the exact spelling of
    // the other elements.
    if (QString::fromUtf8(root.name()).compare(QStringLiteral("wagony"), Qt::CaseInsensitive) != 0)
        throw EDocumentError(SCemetBrakWezla, {QStringLiteral("wagony")});
    const pugi::xml_node sklad = root.child("sklad");
    if (!sklad)
        throw EDocumentError(SCemetBrakWezla, {QStringLiteral("sklad")});
    TRvWazenieSkladDane dane;
    if (pugi::xml_node n = sklad.child("NrSkladu"))
        dane.SkladNr = XMLNodeText(n);
    if (pugi::xml_node n = sklad.child("LiczbaWagonów"))
        dane.LiczbaWagonow = IntOf(n);
    dane.DataCzasWazenia = NameStamp(APath);
    // The wagons are siblings of "sklad" under the root. Comments and text nodes are passed over,
    // and so is a wagon without a number element.
    for (pugi::xml_node w = root.first_child(); w; w = w.next_sibling()) {
        if (w.type() != pugi::node_element
            || QString::fromUtf8(w.name()).compare(QStringLiteral("wagon"), Qt::CaseInsensitive) != 0)
            continue;
        const pugi::xml_node nr = w.child("NrWagonu");
        if (!nr)
            continue;
        TRvWazenieWagon wagon;
        wagon.Numer = XMLNodeText(nr);
        wagon.MasaBrutto = IntOf(w.child("WagaBrutto"));
        wagon.MasaTara = IntOf(w.child("WagaTara"));
        AddRow(dane, wagon);
    }
}

void TRvWeightDataReaderCemet::AddRow(const TRvWazenieSkladDane& ASklad, TRvWazenieWagon AWagon)
{
    // Keeps the net mass from going negative: gross 20000 with tare 23000 gives tare 20000, net 0
    // and an empty wagon. AWagon is a copy, so the caller's data stays unchanged.
    if (AWagon.MasaTara > AWagon.MasaBrutto)
        AWagon.MasaTara = AWagon.MasaBrutto;
    auto row = std::make_unique<TRvWeightDataRec>();
    const QString sep(RvWeightColSep);
    row->Sklad = ASklad.SkladNr;
    row->TaraZB = QString(5, u' ');
    row->TaraSp = FormatFloat(QStringLiteral("0.00"), AWagon.MasaTara / 1000.0).rightJustified(5, u' ');
    // The tare column stays blank when the wagon has no tare or when the options ask for the other
    // tare, which this reader fills with five blanks.
    row->Tara = AWagon.MasaTara <= 0 || ReadOptions->GetTaraZBelki() ? row->TaraZB : row->TaraSp;
    const int net = AWagon.MasaBrutto - AWagon.MasaTara;
    row->Prozny = net < 1;
    row->Ladow = net > 0;
    row->DataWaz = FormatDateTime(QStringLiteral("yyyy-mm-dd"), ASklad.DataCzasWazenia);
    row->CzasWaz = FormatDateTime(QStringLiteral("hh:nn:ss"), ASklad.DataCzasWazenia);
    int axles = AxlesCount(AWagon.Numer.trimmed());
    // A number that yields no axle count is taken as a four-axle wagon.
    if (axles == 0)
        axles = 4;
    // The two six-blank columns hold the places of values this reader does not fill, so the date
    // stays in its column.
    row->Napis = QStringLiteral("    ") + sep + FormatTruckNum(AWagon.Numer, nkPKP) + sep
        + ASklad.SkladNr.left(14).rightJustified(14, u' ') + sep + row->Tara.rightJustified(5, u' ') + sep
        + QString::number(axles).rightJustified(2, u' ') + sep
        + FormatFloat(QStringLiteral("0.00"), net / 1000.0).rightJustified(6, u' ') + sep + QString(6, u' ') + sep
        + QString(6, u' ') + sep + FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn"), ASklad.DataCzasWazenia);
    AddToList(std::move(row), false);
}
