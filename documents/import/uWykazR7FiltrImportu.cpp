/*
 * Builds two import filters whose constructors only plug in a shared notifier factory; the
 * notifier strips surrounding blanks from each text it is handed. Registration puts both filters
 * in the container as transient, so each request gets a new instance.
 */
#include "documents/import/uWykazR7FiltrImportu.h"

#include "platform/di/Container.h"

// Text made only of blanks comes out empty; inner blanks and U+00A0 stay, and the flag is left
// untouched.
void TFiltrImportuWykazR7ReadNotifier::SetFieldValueBefore(QString& AText, bool&)
{
    // blanks and every control character, as the original's Trim
    qsizetype b = 0, e = AText.size();
    while (b < e && AText.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && AText.at(e - 1).unicode() <= 0x20)
        --e;
    AText = AText.mid(b, e - b);
}

static IPtr<IReadProcessorNotify> NewR7Notifier()
{
    return IPtr<IReadProcessorNotify>(new TFiltrImportuWykazR7ReadNotifier);
}

TFiltrImportuWykazR7::TFiltrImportuWykazR7()
{
    FReadProcessorNotifyClass = &NewR7Notifier;
}

TFiltrImportuWykazR7Sht::TFiltrImportuWykazR7Sht()
{
    FReadProcessorNotifyClass = &NewR7Notifier;
}

void RegisterWykazR7FiltrImportuTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IDocumentImportFilter, TFiltrImportuWykazR7>(QStringLiteral("TFiltrImportuWykazR7")).AsTransient();
    c.RegisterType<IDocumentImportFilter, TFiltrImportuWykazR7Sht>(QStringLiteral("TFiltrImportuWykazR7Sht"))
        .AsTransient();
}
