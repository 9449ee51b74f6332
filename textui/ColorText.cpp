/*
 * Strips the colour markup from a text and keeps the ranges it described, then tells which colour
 * digit a character carries. PrepareText splits the text into lines, cuts each accepted pair of
 * tags out of them and adds a range to the list, then joins the lines again with CR LF.
 * AttributeIndex looks a position up through FindByPos and Contains. Positions are counted with
 * the tags gone, so a caller must look up positions of the prepared text.
 */
#include "textui/ColorText.h"

#include <QStringList>

namespace tv {

namespace {

const QString OpenMark = QStringLiteral("<c");
const QString CloseMark = QStringLiteral("</c>");

// Lines split at CR LF, CR or LF; a final line break adds no empty line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString cur;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << cur;
            cur.clear();
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        } else
            cur += c;
    }
    if (!cur.isEmpty())
        lines << cur;
    return lines;
}

QString JoinLines(const QStringList& lines, bool endsWithBreak)
{
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    // The loop ends every line with a break, so the last one is taken off again unless the text
    // had it.
    if (!endsWithBreak && out.endsWith(QStringLiteral("\r\n")))
        out.chop(2);
    return out;
}

}  // namespace

bool TTvDrawColorInfoItem::Contains(int32_t x, int32_t y) const
{
    // The general tests below check only one side on the first line, so a range on a single line
    // needs both limits here.
    if (FRect.Top == FRect.Bottom)
        return y == FRect.Top && x >= FRect.Left && x <= FRect.Right;
    if (y > FRect.Top && y < FRect.Bottom)
        return true;
    if (y == FRect.Top)
        return x >= FRect.Left;
    if (y == FRect.Bottom)
        return x <= FRect.Right;
    return false;
}

TTvDrawColorInfoItem* TTvDrawColorInfoList::FindByPos(int32_t x, int32_t y) const
{
    for (const auto& item : FItems)
        if (item->Contains(x, y))
            return item.get();
    return nullptr;
}

void TTvDrawColorInfo::PrepareText(QString& text)
{
    // Cleared before the test for an empty text, so that ranges of an earlier text never remain.
    FList.Clear();
    if (text.isEmpty())
        return;
    QStringList lines = SplitLines(text);
    bool unbalanced = false;
    int i = 0;
    while (i < lines.size() && !unbalanced) {
        QString& line = lines[i];
        const QString lower = line.toLower();
        const qsizetype p = lower.indexOf(OpenMark);
        if (p < 0) {
            ++i;
            continue;
        }
        // "<c", a digit, ">" and at least one more character on the line.
        const bool wellFormed = p + 4 < lower.size() && lower.at(p + 2).isDigit()
                                && lower.at(p + 2).unicode() < 128 && lower.at(p + 3) == u'>';
        if (!wellFormed) {
            ++i;
            continue;
        }
        const int color = lower.at(p + 2).unicode() - u'0';
        int closeLine = i;
        qsizetype q = lower.indexOf(CloseMark, p + 4);
        if (q < 0) {
            for (int j = i + 1; j < lines.size(); ++j) {
                q = lines[j].toLower().indexOf(CloseMark);
                if (q >= 0) {
                    closeLine = j;
                    break;
                }
            }
        }
        if (q < 0) {
            unbalanced = true;
            break;
        }
        // Cutting the opening tag moves the closing one 4 to the left. In "a<c1>bc</c>", p is 1
        // and q goes from 7 to 3; the line becomes "abc" and the range runs from 2 to 3.
        line.remove(p, 4);
        if (closeLine == i)
            q -= 4;
        lines[closeLine].remove(q, 4);
        const TTvDrawColorRect r{int32_t(p + 1), i, int32_t(q), closeLine};
        if (closeLine == i) {
            // An empty range colours nothing; the rest of the line stays as it is.
            if (r.Right < r.Left) {
                ++i;
                continue;
            }
            FList.Add(color, r);
            continue;  // the same line may hold further ranges
        }
        FList.Add(color, r);
        i = closeLine + 1;
    }
    text = JoinLines(lines, text.endsWith(QStringLiteral("\r\n")));
}

bool TTvDrawColorInfo::AttributeIndex(int32_t line, int32_t position, int32_t& index) const
{
    // Where ranges overlap, the one added first wins. Without a hit, index keeps the caller's
    // value.
    if (const TTvDrawColorInfoItem* item = FList.FindByPos(position, line)) {
        index = item->FColor;
        return true;
    }
    return false;
}

}  // namespace tv
