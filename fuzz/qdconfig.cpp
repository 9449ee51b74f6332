// The print program's options file qdconfig.xml: read into the options as
// the program reads its profile and user copies, written, and the written
// file read into fresh options to the same text.
#include "FuzzSupport.h"
#include "platform/rtl/Streams.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjeXml.h"
#include <QDir>

namespace {

QString Folder()
{
    return fuzz::TempFolder("qdconfig");
}

} // namespace

CARV_FUZZ_TARGET(RegisterPrintprogReportsMailTypes(); RegisterQDOpcjeTypes())
{
    const QString in = Folder() + QStringLiteral("/qdconfig.xml");
    const QString saved = Folder() + QStringLiteral("/saved.xml");
    SaveFileAtomic(in, bytes);
    TQDOpcje read;
    QDOpcjeWczytajXml(&read, in);
    QDOpcjeZapiszXml(&read, saved, 0600);
    const QByteArray written = QDOpcjeXmlTekst(&read);
    TQDOpcje back;
    QDOpcjeWczytajXml(&back, saved);
    FUZZ_CHECK(QDOpcjeXmlTekst(&back) == written);
}
