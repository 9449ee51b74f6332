/*
 * Gathers overflow text per box and turns it into the supplementary sheet's text. Both Add
 * overloads end in one map entry per box and annex, and nothing is wrapped until Text() walks the
 * map in key order, so Add calls for different boxes may come in any order.
 */
#include "enote/sheets/uRvSupplementarySheetData.h"
#include "platform/di/Container.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

// FFormaterRef is built from FFormater, which works because FFormater is declared first in the
// class; keep that member order.
TRvSupplementarySheetData::TRvSupplementarySheetData(const QString& ARubricTemplate, int AMaxLineLen)
    : FFormater(new THbTextFormater()), FFormaterRef(FFormater), FRubricTemplate(ARubricTemplate),
      FMaxLineLen(AMaxLineLen)
{
}

void TRvSupplementarySheetData::Add(int ARubNumber, const TStrings& AData, const QString& ARubAnnex)
{
    QStringList lines = AData.ToStringList();
    // Only trailing blank lines go. Inner ones stay and widen the gap: {"A", "", "B", ""} becomes
    // "A  B" with two blanks.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        Add(ARubNumber, lines.join(u' '), ARubAnnex);
}

void TRvSupplementarySheetData::Add(int ARubNumber, const QString& AText, const QString& ARubAnnex)
{
    if (AText.trimmed().isEmpty())
        return;
    // Zero padding makes string order follow box order: "0005" sorts before "0013", while "5"
    // would sort after "13".
    const QString key = QStringLiteral("%1").arg(ARubNumber, 4, 10, QChar(u'0')) + ARubAnnex;
    auto it = FData.find(key);
    if (it != FData.end())
        *it = *it + kCrLf + AText;
    else
        FData.insert(key, AText);
}

QString TRvSupplementarySheetData::Text()
{
    QStringList out;
    for (auto it = FData.cbegin(); it != FData.cend(); ++it) {
        QString number = it.key();
        int i = 0;
        // Strips only the padding: "0010" gives "10", and an annex stays attached.
        while (i < number.size() && number[i] == u'0')
            ++i;
        number = number.mid(i);
        const QString laid = FFormater->FormatText(it.value(), FMaxLineLen, false);
        out << FormatRubric(FRubricTemplate, {number, kCrLf + laid});
        // The empty element leaves a blank line between boxes and one line break at the end.
        out << QString();
    }
    return out.join(kCrLf);
}

QString TRvSupplementarySheetData::FormatRubric(const QString& ATemplate, const QStringList& AArgs)
{
    QString r;
    int next = 0;
    for (int i = 0; i < ATemplate.size(); ++i) {
        const QChar c = ATemplate[i];
        if (c != u'%' || i + 1 >= ATemplate.size()) {
            r += c;
            continue;
        }
        if (ATemplate[i + 1] == u'%') {
            r += u'%';
            ++i;
            continue;
        }
        int j = i + 1;
        int index = -1;
        while (j < ATemplate.size() && ATemplate[j].isDigit())
            ++j;
        if (j > i + 1 && j < ATemplate.size() && ATemplate[j] == u':') {
            index = ATemplate.mid(i + 1, j - i - 1).toInt();
            ++j;
        } else {
            j = i + 1;
        }
        if (j < ATemplate.size() && ATemplate[j].toLower() == u's') {
            // An indexed argument also moves the running position. In "%s/Feld nr %0:s: %1:s" the
            // first two both take argument 0 and the last takes argument 1.
            const int arg = index >= 0 ? index : next;
            r += AArgs.value(arg);
            next = arg + 1;
            i = j;
        } else {
            r += c;
        }
    }
    return r;
}

IPtr<IRvSupplementarySheetData> GetSupplementarySheetData(const QString& AServiceId)
{
    return ServiceLocator::GetService<IRvSupplementarySheetData>(AServiceId);
}
