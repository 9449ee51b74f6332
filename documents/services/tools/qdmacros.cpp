// qdmacros: a text with the global macros replaced, as documents and field
// editors show it.
//
//   qdmacros "<text>"
//
// "%DATE_SYS%" becomes today's date in the program's short date format,
// "%USER_NAME_FULL%" the full name recorded for the account (empty when none);
// macro names are found in any letter case. Exit codes: 0 done, 2 usage.

#include "platform/di/Container.h"
#include "documents/services/uCommonMacros.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fputs("usage: qdmacros \"<text>\"\n", stderr);
        return 2;
    }
    RegisterGlobalMacros();
    const QString text = ServiceLocator::GetService<IGlobalMacros>()->Evaluate(args.first());
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    GlobalContainer().Clear();
    return 0;
}
