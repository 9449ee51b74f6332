/*
 * Converts an old SMGS document into the SMGS 2015 form through a list of copy steps that read
 * from a data source and write to the destination document. Most of the steps are general field
 * and group copies; three converters here handle the goods description, the charges and the
 * loading note, where several old fields have to be merged or fitted into fewer lines. The service
 * wraps the source document and runs the whole list, and the container hands the service out by
 * its interface.
 */
#include "editor/printing/forms/uRvDocSMGS2015Converter.h"

#include "editor/model/uRvBufElem.h"
#include "framework/HbStrUtils.h"
#include "platform/di/Container.h"

#include <limits>

namespace {

// X, a blank and the trimmed text of the field, trimmed; X when the source
// has no such field.
void Dopisz(IDocumentDataSource* ASource, int AGrupa, int ANr, QString& AX)
{
    QString t;
    if (ASource->GetText(AGrupa, ANr, t))
        AX = (AX + u' ' + t.trimmed()).trimmed();
}

QString Tekst(IDocumentDataSource* ASource, int AGrupa, int ANr)
{
    QString t;
    ASource->GetText(AGrupa, ANr, t);
    return t;
}

// The NUL counts as blank too, so a field holding nothing but padding is empty.
bool Puste(const QString& AText)
{
    for (QChar c : AText)
        if (c != u' ' && c != QChar(0))
            return false;
    return true;
}

// An empty text needs no line; the shortcut keeps it from being counted by CompMinLinesCount.
int64_t Linie(const QString& AText, int ADlugosc, const QString& ALamanie, bool ATwardo)
{
    return AText.isEmpty() ? 0 : CompMinLinesCount(AText, ADlugosc, ALamanie, ATwardo);
}

}  // namespace

// Gathers the goods text as a (groups 1345 and 1310, with the codes in front) and b (group 1343),
// then fits both into the destination's group 1345, with the container on its last line.
void TRvDocSMGS2015TowaryConverter::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    const int grupaTowary = 1345;
    bool ok = false;
    int n = Tekst(ASource, 1349, 1).trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    QString a, b;
    for (int line = 1; line <= 13 - n; ++line) {
        Dopisz(ASource, 1343, line, b);
        Dopisz(ASource, 1345, line, a);
    }
    for (int line = std::max(14 - n, 1); line <= 13; ++line)
        Dopisz(ASource, 1310, line, a);
    QString kody;
    if (!Puste(Tekst(ASource, 1358, 1)))
        kody = QStringLiteral("NHM: %1").arg(Tekst(ASource, 1358, 1).trimmed());
    if (!Puste(Tekst(ASource, 1319, 1)))
        kody = QStringLiteral("%1 RID: X").arg(kody).trimmed();
    // With neither text nor codes the group is not cleared and keeps what it already holds.
    if (!a.isEmpty() || !b.isEmpty() || !kody.isEmpty())
        ADestination.ClearGroup(grupaTowary);
    if (!kody.isEmpty())
        a = QStringLiteral("%1 %2").arg(kody, a);

    const TBufElemList* s = ADestination.GetStructInfo();
    const int linie = s->GetGroupCount(grupaTowary);
    QString kontener;
    QString rodzaj, wlasciciel;
    const bool maRodzaj = ASource->GetText(1313, 1, rodzaj);
    const bool maWlasciciela = ASource->GetText(1313, 2, wlasciciel);
    if (maRodzaj || maWlasciciela) {
        rodzaj = rodzaj.trimmed();
        wlasciciel = wlasciciel.trimmed();
        if (!rodzaj.isEmpty() || !wlasciciel.isEmpty()) {
            kontener = QStringLiteral("Kontener");
            if (!rodzaj.isEmpty())
                kontener += QStringLiteral(" rodzaj: %1").arg(rodzaj);
            if (!wlasciciel.isEmpty())
                kontener += QStringLiteral(" właściciel: %1").arg(wlasciciel);
            kontener = kontener.trimmed();
        }
    }
    // A container description takes the group's last line, so the goods text gets one line fewer.
    const int dostepne = kontener.isEmpty() ? linie : linie - 1;

    // The first line's length stands for the whole group in the estimates below; the writing loop
    // takes each line's own length.
    const int l = s->GetElem(grupaTowary, 1)->Len;
    QString lamanie = QStringLiteral(" -,.");
    // Tries gentler layouts first: a and b on separate lines, then joined by a blank, then
    // separate without preferred break characters, and last joined with no blank between. If a and
    // b need 3 lines each and 5 are free, the joined text is tried next and may fit in 5.
    if (Linie(a, l, lamanie, false) + Linie(b, l, lamanie, false) > dostepne) {
        const QString j = (a.trimmed() + u' ' + b.trimmed()).trimmed();
        if (Linie(j, l, lamanie, false) > dostepne) {
            lamanie.clear();
            if (Linie(a, l, lamanie, true) + Linie(b, l, lamanie, true) > dostepne) {
                a = a.trimmed() + b.trimmed();
                b.clear();
            }
        } else {
            a = j;
            b.clear();
        }
    }

    // The counter runs on from a to b, so b starts on the line after a's end; text left when the
    // free lines run out is dropped.
    int line = 1;
    for (QString tekst : {a, b}) {
        while (!tekst.isEmpty() && line <= dostepne) {
            const int dl = s->GetElem(grupaTowary, line)->Len;
            int k = CompMaxLineLength(tekst, dl, lamanie, true);
            // With no usable break a full line is cut, or the rest of the text if shorter, so the
            // text keeps shrinking.
            if (k <= 0)
                k = std::min<int>(dl, tekst.size());
            ADestination.SetStr(grupaTowary, line, 0, tekst.left(k));
            tekst.remove(0, k);
            ++line;
        }
    }
    if (!kontener.isEmpty())
        ADestination.SetStr(grupaTowary, linie, 0, kontener);

    ADestination.ClearGroup(1344);
    // Stops where the lines of group 1310 begin: n = 4 allows at most 9 lines, fewer if the
    // destination's group is shorter.
    const int linie1344 = std::min(13 - n, s->GetGroupCount(1344));
    for (int i = 1; i <= linie1344; ++i) {
        QString t;
        if (ASource->GetText(1344, i, t))
            ADestination.SetStr(1344, i, 0, t);
    }
}

void TRvDocSMGS2015OplatyConverter::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    ADestination.ClearGroup(1314);
    IPtr<IDocumentCopy> linie(new TRvDocumentFieldsGroupFromToCopy(1314, 1314, 1, 6, 0));
    linie->Copy(ASource, ADestination);
    ADestination.SetStr(1314, 7, kSetStrClear,
                        QStringLiteral("%1 %2").arg(Tekst(ASource, 1314, 7).trimmed(), Tekst(ASource, 1314, 8).trimmed()));
    QString suma = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(Tekst(ASource, 1367, 1), Tekst(ASource, 1368, 1), Tekst(ASource, 1369, 1),
                            Tekst(ASource, 1370, 1), Tekst(ASource, 1371, 1))
                       .trimmed();
    // One empty field leaves two blanks, which become one; two empty neighbours leave three, which
    // become two.
    suma.replace(QStringLiteral("  "), QStringLiteral(" "));  // one pass
    ADestination.SetStr(1314, 8, kSetStrClear, suma);
}

// The destination's group 1315 stays untouched when either source field is missing or both are
// blank. When both are filled, the sender's wording wins.
void TRvDocSMGS2015ZaladowanoConverter::DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination)
{
    QString kolej, nadawca;
    if (!ASource->GetText(1315, 4, kolej) || !ASource->GetText(1315, 5, nadawca))
        return;
    if (Puste(kolej) && Puste(nadawca))
        return;
    ADestination.ClearGroup(1315);
    ADestination.SetStr(1315, 1, 0,
                        !Puste(nadawca) ? QStringLiteral("nadawca/отправитель") : QStringLiteral("kolej/железная дорога"));
}

IPtr<IDocumentCopy> TRvDocSMGSToSMGS2015Converter::CreateConverter()
{
    IPtr<TRvDocumentCopyList> l(new TRvDocumentCopyList);
    const auto add = [&l](IDocumentCopy* c) { l->AddItem(IPtr<IDocumentCopy>(c)); };
    // Stands ahead of the other steps, which then rewrite the groups whose contents differ in the
    // 2015 form; placed later, it could write over their results.
    add(new TRvDocumentSameFieldsCopy);
    add(new TRvDocumentFieldFromToCopy(1362, 1359, 1, 2));
    add(new TRvDocumentFieldFromToCopy(1302, 1335, 1, 1));
    add(new TRvDocumentFieldsGroupFromToCopy(1302, 1302, 1, 0, 1));
    add(new TRvDocumentFieldsGroupFlowTextCopy(1356, 1356, 0, QString()));
    add(new TRvDocumentFieldFromToCopy(1303, 1337, 1, 1));
    add(new TRvDocumentFieldsGroupFromToCopy(1303, 1303, 1, 0, 1));
    add(new TRvDocumentFieldsGroupFlowTextCopy(1307, 1307, 0, QStringLiteral(" ")));
    add(new TRvDocSMGS2015TowaryConverter);
    add(new TRvDocSMGS2015OplatyConverter);
    add(new TRvDocumentFieldsGroupFromToCopy(1317, 1304, 8, 0, -7));
    add(new TRvDocSMGS2015ZaladowanoConverter);
    add(new TRvDocumentFieldsGroupFlowTextCopy(1300, 1306, 0, QStringLiteral(" ")));
    add(new TRvDocumentFieldValueOffsetCopy(1351, 1, 1351, 1, 3));
    return IPtr<IDocumentCopy>(l);
}

// The steps see the source through the data source and write to ADest.
void TRvDocSMGSToSMGS2015ConverterService::Convert(const TRvDokDane& ASource, TRvDokDane& ADest)
{
    IPtr<IDocumentDataSource> zrodlo(new TRvDocumentDataSource(&ASource));
    TRvDocSMGSToSMGS2015Converter::CreateConverter()->Copy(zrodlo.get(), ADest);
}

void RegisterRvDocSMGSToSMGS2015ConverterTypes()
{
    GlobalContainer().RegisterType<IRvDocSMGSToSMGS2015Converter, TRvDocSMGSToSMGS2015ConverterService>();
}
