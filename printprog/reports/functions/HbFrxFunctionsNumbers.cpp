/*
 * Offers report scripts a function that shortens a delimited list of prefixed numbers to ranges.
 * The handler splits and trims the text; the ranges themselves come from the framework's
 * PrefixNumbersRanges.
 */
#include "printprog/reports/functions/HbFrxFunctionsNumbers.h"

#include "framework/HbNumUtils.h"
#include "printprog/reports/functions/HbFrxArgs.h"

using namespace hbfrx;

void THbFunctionsNumbers::FunctionsCreate()
{
    FFunctions.AddFunction(
        QStringLiteral("PrefixNumbersRanges"),
        QStringLiteral("function PrefixNumbersRanges(const AValue: String; const ADelimiter: String = ','): String;"),
        QStringLiteral("Wyliczenie zakresów wartości dla łańcucha z listą wartości numerycznych z prefixem "
                       "rozdzielonych przecinkami."),
        QStringLiteral("ctOther"), [](const Variant& p) {
            const QString delimiter = Text(Arg(p, 1));
            const QString value = Text(Arg(p, 0));
            QStringList numbers;
            // Splitting by an empty delimiter would cut between characters, so the value then
            // stays whole. With "," the text "A1, A2,,A3" gives A1, A2 and A3, the empty entry
            // dropped.
            for (const QString& n : delimiter.isEmpty() ? QStringList{value} : value.split(delimiter))
                if (!n.trimmed().isEmpty())
                    numbers << n.trimmed();
            return Variant(PrefixNumbersRanges(numbers, delimiter));
        });
}

void RegisterHbFrxFunctionsNumbers()
{
    frxRegisterFunctionsGroup<THbFunctionsNumbers>(QStringLiteral("THbFunctionsNumbers"));
}

void UnregisterHbFrxFunctionsNumbers()
{
    frxRemoveModuleClass(QStringLiteral("THbFunctionsNumbers"));
}
