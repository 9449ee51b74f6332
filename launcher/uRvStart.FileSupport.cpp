/*
 * Decides by content whether a file belongs to pressdeck, and for a text file by the files it
 * lists. TRvStartFileSupportQD runs a chain of recognizers over the opened file and accepts it
 * when one yields a known document kind. TRvStartFileTxtSupportQD wraps another check and applies
 * it to the listed files until one succeeds.
 */
#include "launcher/uRvStart.FileSupport.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include <QFileInfo>
#include <QStringDecoder>

namespace {

bool HasExtension(const QString& AFileName, const char* AExtension)
{
    return AFileName.endsWith(QLatin1String(AExtension), Qt::CaseInsensitive);
}

bool IsBlank(const QString& ALine)
{
    for (QChar c : ALine)
        if (c.unicode() > u' ')
            return false;
    return true;
}

} // namespace

TRvStartFileSupportQD::TRvStartFileSupportQD()
{
    FRecognizers.append(IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerSHT));
    FRecognizers.append(IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerELP));
    // arrival documents carry the bare kind (COUNTRY, CIM, SMGS)
    FRecognizers.append(IPtr<IHbDocTypeRecognizer>(new THbDocTypeRecognizerELPArrival));
    for (const char* id : {"ELPDocCountry", "country", "ELPDocCIM", "CIM", "CIM/CUV", "ELPDocSMGS", "smgs"})
        FDocuments.insert(QString::fromLatin1(id).toLower());
}

bool TRvStartFileSupportQD::Supported(const QString& AFileName)
{
    if (HasExtension(AFileName, ".dbf"))
        return false;
    TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
    for (const IPtr<IHbDocTypeRecognizer>& recognizer : FRecognizers) {
        // The recognizers share one stream, so each must start from the beginning. A recognized
        // kind outside FDocuments does not end the loop; the next recognizer still gets its turn.
        stream.SetPosition(0);
        QString id;
        if (recognizer->Recognize(stream, id) && FDocuments.contains(id.toLower()))
            return true;
    }
    return false;
}

TRvStartFileTxtSupportQD::TRvStartFileTxtSupportQD(const IPtr<IRvStartFileSupport>& ADecorated)
    : FDecorated(ADecorated)
{
}

QStringList RvStartListLines(const QByteArray& ABytes)
{
    QString text;
    if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(ABytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder.decode(ABytes.mid(2));
    } else {
        text = DecodeText(ABytes);  // a UTF-8 mark, else UTF-8 when valid, else Windows-1250
    }
    // CR LF pairs go first; otherwise the lone CR rule would turn each pair into two breaks and
    // add empty lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

bool TRvStartFileTxtSupportQD::Supported(const QString& AFileName)
{
    if (!HasExtension(AFileName, ".txt"))
        return FDecorated->Supported(AFileName);
    TFileStream list(AFileName, fmOpenRead | fmShareDenyWrite);
    if (list.Size() > MaxRvStartListSize)
        return false;
    for (const QString& line : RvStartListLines(list.ReadBytes(list.Size()))) {
        if (IsBlank(line) || !QFileInfo(line).isFile())
            continue;
        // Lines go to the decorated check, not back to this one, so a list named inside a list is
        // not expanded.
        if (FDecorated->Supported(line))
            return true;
    }
    return false;
}
