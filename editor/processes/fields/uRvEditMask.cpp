/*
 * Cuts a mask text into sections, each a stretch of blanks plus the separator run that ends it,
 * and converts between data and mask positions by adding up section lengths. SetMask is the only
 * way in: it stores the text without its markers and rebuilds the section list, which the
 * conversions then read. SectionFromPos and LengthUpToSection are the base of most of them. The
 * mask list keeps each mask beside its template, so a changed part can be formatted into the
 * templates and handed to SetMask again.
 */
#include "editor/processes/fields/uRvEditMask.h"

#include <algorithm>

// --- TEditMaskSectionData ---

bool TEditMaskSectionData::IgnoreSeparator(const QString& ignoreChars) const
{
    for (QChar c : Separator)
        if (!ignoreChars.contains(c))
            return false;
    return true;
}

int32_t TEditMaskSectionData::SectionLength(TEditMaskPosType type) const
{
    switch (type) {
    case eptData:
        return DataLength;
    case eptMask:
        return MaskLength;
    case eptMaskWithSeparator:
        // The separator belongs to the section whose blanks it follows, so a position on a
        // separator resolves to the section on its left.
        return MaskLength + int32_t(Separator.size());
    }
    return 0;
}

// --- TEditMask ---

void TEditMask::SetMask(const QString& value)
{
    // FMask is kept without its "@", so with a scroll start set, equal text does not mean an equal
    // mask: after "ab@  " the text "ab  " must still be parsed to reset the scroll start to 0.
    if (value == FMask && FScrollFirstColl == 0)
        return;
    FMask = value;
    const qsizetype at = FMask.indexOf(u'@');
    if (at >= 0) {
        FScrollFirstColl = int32_t(at);
        FMask.remove(at, 1);
    } else
        FScrollFirstColl = 0;
    // Must run between the two removals: a leftover "@" would be taken for a separator character,
    // and the "#" length prefixes are still needed to set the data lengths.
    BuildSections();
    // Length prefixes leave the shown mask; a "#" without digits stays.
    for (qsizetype i = 0; i < FMask.size();) {
        if (FMask[i] == u'#') {
            qsizetype j = i + 1;
            while (j < FMask.size() && FMask[j].isDigit() && FMask[j].unicode() < 128)
                ++j;
            if (j > i + 1) {
                FMask.remove(i, j - i);
                // The next character has moved to i, so i must not advance.
                continue;
            }
        }
        ++i;
    }
}

// Closes a section at each separator run and at a blank that ends the mask. For "  #5-  " it makes
// two: mask length 2, data length 5, separator "-"; then 2 and 2 with no separator. A mask that
// starts with a separator gets a first section of length 0.
void TEditMask::BuildSections()
{
    FSectionsData.clear();
    FSectionsDataGreater = false;
    const QStringList runs = FMask.split(u' ', Qt::SkipEmptyParts);
    int32_t spaces = 0;
    qsizetype i = 0;
    const qsizetype n = FMask.size();
    while (i < n) {
        const bool space = FMask[i] == u' ';
        if (space)
            ++spaces;
        if (!space || i == n - 1) {
            TEditMaskSectionData s;
            s.MaskLength = spaces;
            // Each section closed so far has used up one run, so the section count is also the
            // index of the next run.
            const qsizetype k = qsizetype(FSectionsData.size());
            if (!space && k < runs.size())
                s.Separator = runs[k];
            // Taken before the prefix is cut off, because i walks the text that still contains it;
            // the shortened separator would leave i inside the run.
            const qsizetype runLength = s.Separator.size();
            int32_t dataLength = s.MaskLength;
            if (s.Separator.startsWith(u'#')) {
                qsizetype j = 1;
                int64_t value = 0;
                while (j < s.Separator.size() && s.Separator[j].isDigit() && s.Separator[j].unicode() < 128) {
                    // The cap keeps a long row of digits from overflowing, both here and in the
                    // later cast to int32_t.
                    value = std::min<int64_t>(value * 10 + (s.Separator[j].unicode() - u'0'), 1 << 20);
                    ++j;
                }
                if (j > 1) {
                    s.Separator.remove(0, j);
                    dataLength = value == 0 ? s.MaskLength : int32_t(value);
                }
            }
            s.DataLength = dataLength;
            if (s.SectionDataGreater())
                FSectionsDataGreater = true;
            FSectionsData.push_back(s);
            spaces = 0;
            i += space ? 1 : std::max<qsizetype>(runLength, 1);
            continue;
        }
        ++i;
    }
}

bool TEditMask::MaskCharFind(int32_t pos, QChar& ch)
{
    if (MaskPosValid(pos)) {
        ch = FMask[pos - 1];
        return true;
    }
    ch = QChar(0);
    return false;
}

// Finds the first section whose running total reaches pos. With lengths 2 and 3, position 2 gives
// section 0 and position 3 gives section 1. Positions below 1 give section 0, those past the end
// the last section, and an empty list gives 0, so callers still have to allow for a missing
// section.
int32_t TEditMask::SectionFromPos(int32_t pos, TEditMaskPosType type) const
{
    int32_t sum = 0;
    for (size_t i = 0; i < FSectionsData.size(); ++i) {
        sum += FSectionsData[i].SectionLength(type);
        if (sum >= pos)
            return int32_t(i);
    }
    return std::max<int32_t>(int32_t(FSectionsData.size()) - 1, 0);
}

// The section at index is included, so callers pass index - 1 for the length in front of a
// section; the -1 this gives for the first section yields 0. An index past the end gives the full
// length.
int32_t TEditMask::LengthUpToSection(int32_t index, TEditMaskPosType type) const
{
    if (index < 0)
        return 0;
    int32_t sum = 0;
    const int32_t last = std::min<int32_t>(index, int32_t(FSectionsData.size()) - 1);
    for (int32_t i = 0; i <= last; ++i)
        sum += FSectionsData[size_t(i)].SectionLength(type);
    return sum;
}

TEditMaskSectionData TEditMask::Section(int32_t index)
{
    if (index < 0 || index >= int32_t(FSectionsData.size()))
        return {};
    return FSectionsData[size_t(index)];
}

// Edges are 1-based and inclusive. With lengths 2, 2, 4 and separators "-" and ".", position 3
// gives 3 to 4; when "." is ignored the last two sections merge and it gives 3 to 8. A position
// past the end gets the last group, and a mask without sections gives the empty range 1 to 0.
void TEditMask::Edges(int32_t pos, TEditMaskPosType type, const QString& ignoreChars, int32_t& left,
                      int32_t& right) const
{
    left = 1;
    right = 0;
    const size_t n = FSectionsData.size();
    size_t i = 0;
    while (i < n) {
        // A group: this section and, while its separator is ignored, the next ones.
        int32_t total = FSectionsData[i].SectionLength(type);
        while (!ignoreChars.isEmpty() && i + 1 < n && FSectionsData[i].IgnoreSeparator(ignoreChars)) {
            ++i;
            total += FSectionsData[i].SectionLength(type);
        }
        right += total;
        if (right >= pos || i + 1 >= n)
            return;
        left += total;
        ++i;
    }
}

void TEditMask::SectionEdgesDataPos(int32_t dataPos, int32_t& left, const QString& ignoreChars, int32_t& right)
{
    Edges(dataPos, eptData, ignoreChars, left, right);
}

void TEditMask::SectionEdgesPos(int32_t dataPos, int32_t& left, const QString& ignoreChars, int32_t& right)
{
    Edges(dataPos, eptMask, ignoreChars, left, right);
    auto separatorsBefore = [this](int32_t section) {
        int32_t sum = 0;
        for (int32_t i = 0; i < section && i < int32_t(FSectionsData.size()); ++i)
            sum += int32_t(FSectionsData[size_t(i)].Separator.size());
        return sum;
    };
    const int32_t l = left, r = right;
    // Edges counted no separators, so the characters of those in front of each edge's section are
    // added. For "  -  " and position 3 the edges 3 and 4 become 4 and 5.
    left += separatorsBefore(SectionFromPos(l, eptData));
    right += separatorsBefore(SectionFromPos(r, eptData));
}

void TEditMask::SectionEdges(int32_t index, int32_t& left, bool mask, int32_t& right)
{
    left = LengthUpToSection(index - 1, mask ? eptMask : eptData);
    // An empty or unknown section has length 0, which puts right one below left. With lengths 2
    // and 3, section 1 spans 2 to 4.
    right = left + Section(index).SectionLength(mask) - 1;
}

// Gives 0, which is no valid position, for a section past the last one; with lengths 2 and 3,
// section 1 starts at 3.
int32_t TEditMask::SectionStartDataPos(int32_t section)
{
    if (section >= int32_t(FSectionsData.size()))
        return 0;
    return 1 + LengthUpToSection(section - 1, eptData);
}

// Counts separator characters, not runs, that lie between the sections of the two positions. The
// separator after the section of dataTo is left out, and two positions in one section give 0.
int32_t TEditMask::SeparatorsCountBetweenData(int32_t dataFrom, int32_t dataTo)
{
    const int32_t from = SectionFromDataPos(dataFrom);
    const int32_t to = SectionFromDataPos(dataTo);
    int32_t sum = 0;
    for (int32_t i = from; i < to && i < int32_t(FSectionsData.size()); ++i)
        sum += int32_t(FSectionsData[size_t(i)].Separator.size());
    return sum;
}

// Both ends are inclusive and are clamped to the mask, so any range is accepted and a reversed one
// gives 0.
int32_t TEditMask::SeparatorsCountBetweenMask(int32_t maskFrom, int32_t maskTo)
{
    maskTo = std::min<int32_t>(maskTo, int32_t(FMask.size()));
    int32_t n = 0;
    for (int32_t i = std::max(maskFrom, 1); i <= maskTo; ++i)
        if (FMask[i - 1] != u' ')
            ++n;
    return n;
}

// For "  #5-  ", data position 6 opens the second section: two places shown before it, plus one,
// plus one separator give column 4. Position 4 does not fit into the two places of the first
// section and gives that section's last column, 2.
int32_t TEditMask::MaskPos(int32_t dataTo)
{
    int32_t left = 0, right = 0;
    SectionEdgesDataPos(dataTo, left, QString(), right);
    const int32_t s = SectionFromDataPos(dataTo);
    const int32_t maskLength = Section(s).MaskLength;
    int32_t pos;
    if (dataTo < left + maskLength)
        pos = (s > 0 ? LengthUpToSection(s - 1, eptMask) : 0) + dataTo - left + 1;
    else
        pos = left + maskLength - 1;
    return pos + SeparatorsCountToData(dataTo);
}

// Takes the column's distance from the start of its section and adds the data length in front. In
// "  -  " column 4 gives 2 + 4 - 3 - 1 = 2, the third character; the separator in column 3 gives 2
// as well.
int32_t TEditMask::MaskToDataPos(int32_t maskPos, int32_t columnOffset)
{
    const int32_t s = SectionFromMaskPos(maskPos);
    return LengthUpToSection(s - 1, eptData) + maskPos + columnOffset - LengthUpToSection(s - 1, eptMaskWithSeparator) - 1;
}

QString TEditMask::PrepareTextView(const QString& text, int32_t curPos, int32_t& columnOffset)
{
    // On this path columnOffset keeps the caller's value.
    if (!FSectionsDataGreater || text.isEmpty())
        return text;
    columnOffset = 0;
    QString result(text.size(), u' ');
    qsizetype used = 0;
    int32_t a = 1;
    for (const TEditMaskSectionData& s : FSectionsData) {
        int32_t w = 0;
        // Only a section holding more than it shows is shifted, just far enough to keep the cursor
        // visible. With 2 of 5 places shown, "ABCDE" and curPos 4 give w = 2, so "CD" is shown.
        if (s.DataLength > s.MaskLength && a - 1 + s.MaskLength <= curPos && curPos <= a - 1 + s.DataLength)
            w = curPos - (a - 1) - s.MaskLength;
        // Limits the copy to the characters left in the text; for a section beyond its end the
        // count is zero or negative and nothing is copied.
        const int32_t count = std::min<int32_t>(s.MaskLength, int32_t(text.size()) - a - w + 1);
        for (int32_t k = 0; k < count && used < result.size(); ++k)
            result[used++] = text[a + w - 1 + k];
        if (w > 0)
            columnOffset = w + 1;
        a += s.DataLength;
    }
    result.truncate(used);
    return result;
}

// --- TEditMasks ---

int32_t TEditMasks::Add(const IPtr<IRvEditorMask>& mask, const QString& templateText)
{
    FMaskList.push_back(mask);
    FMaskTemplates.append(templateText);
    // Each "%" is counted, directive or not, and the part list only grows, so its size follows the
    // template with the most of them. Parts start empty.
    const qsizetype percents = templateText.count(u'%');
    while (FParts.size() < percents)
        FParts.append(QString());
    const int32_t index = int32_t(FMaskList.size()) - 1;
    // Reported after the append, so the handler can already fetch the mask by its index.
    if (FListChanged)
        FListChanged(index, emaAdded);
    return index;
}

IPtr<IRvEditorMask> TEditMasks::GetItems(int32_t index)
{
    if (index < 0 || index >= int32_t(FMaskList.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FMaskList[size_t(index)];
}

void TEditMasks::UpdatePart(int32_t index, const QString& part)
{
    if (index < 0 || index >= FParts.size())
        throw ERangeError(QStringLiteral("Nieprawidłowy indeks fragmentu maski: %1").arg(index));
    if (FParts[index] == part)
        return;
    FParts[index] = part;
    // Masks and templates share an index, so Add must keep appending to both. The change event
    // follows once, after the last mask is rebuilt.
    for (size_t i = 0; i < FMaskList.size(); ++i)
        FMaskList[i]->SetMask(FormatMaskTemplate(FMaskTemplates[qsizetype(i)], FParts));
    if (FMaskChangedEvent)
        FMaskChangedEvent(this);
}

// With parts A, B, C the template "%1:s-%s" gives "B-C". A missing part still advances the
// counter, and in "%%s" the first "%" is copied while the second starts a directive.
QString FormatMaskTemplate(const QString& templateText, const QStringList& parts)
{
    QString out;
    int next = 0;
    const qsizetype n = templateText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = templateText[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 < n && templateText[i + 1] == u's') {
            out += next < parts.size() ? parts[next] : QString();
            ++next;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        int index = 0;
        // At most five digits are read, so index cannot overflow; a longer number finds no ":"
        // after them and stays as plain text.
        while (j < n && templateText[j].unicode() >= u'0' && templateText[j].unicode() <= u'9' && j - i < 6) {
            index = index * 10 + (templateText[j].unicode() - u'0');
            ++j;
        }
        if (j > i + 1 && j + 1 < n && templateText[j] == u':' && templateText[j + 1] == u's') {
            out += index < parts.size() ? parts[index] : QString();
            next = index + 1;
            i = j + 1;
            continue;
        }
        out += c;
    }
    return out;
}
