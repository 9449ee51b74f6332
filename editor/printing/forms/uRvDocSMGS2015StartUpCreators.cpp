/*
 * Asks at start-up whether old SMGS notes are to be converted and stores a Yes. The factory builds
 * a chain of three creators on each Execute: the conditions pass control to the question, and the
 * question to the step that sets the option and saves. Any link may end the run by not calling the
 * next.
 */
#include "editor/printing/forms/uRvDocSMGS2015StartUpCreators.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uRvDocCIM2006.h"
#include "editor/printing/forms/uRvDocPKPCargoLPConverter.h"
#include "editor/printing/forms/uRvDocPKPCargoLPOptions.h"
#include "editor/printing/forms/uRvDocSMGS2015AnnexLoader.h"
#include "editor/printing/forms/uRvDocSMGS2015Converter.h"
#include "editor/printing/forms/uRvDocSMGS2015Loader.h"
#include "platform/di/Container.h"
#include "textui/MsgBox.h"

QDateTime TRvAppSMGS2015ConfigConverterConditions::DataZmiany()
{
    return QDateTime(QDate(2015, 6, 30), QTime(21, 0, 0), Qt::LocalTime);
}

IPtr<IRvDocSMGS2015Options> TRvAppSMGS2015ConfigConverterConditions::SMGSOptions()
{
    if (!FSMGSOptions)
        FSMGSOptions = ServiceLocator::GetService<IRvDocSMGS2015Options>();
    return FSMGSOptions;
}

void TRvAppSMGS2015ConfigConverterConditions::Execute()
{
    const QDateTime teraz = FZegar ? FZegar() : QDateTime::currentDateTime();
    // The date is tested first, so before the change the options are not even looked up.
    if (teraz >= DataZmiany() && !SMGSOptions()->GetOdczytujZSMGS())
        FCreator->Execute();
}

void TRvAppSMGS2015ConfigConverterUI::Execute()
{
    // Any answer other than Yes ends the chain with the parameters untouched.
    if (FPytanie(RvSMGS2015PytanieTekst) == tv::cmYes)
        FCreator->Execute();
}

void TRvAppSMGS2015ConfigConverterExecutor::Execute()
{
    // Set before Save, or the answer would last only for this run.
    FParametry->Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetU16(TWidokSMGS_2015::Konwertuj, 1);
    FParametry->Save();
}

TRvAppSMGS2015ConfigConverterFactory::TRvAppSMGS2015ConfigConverterFactory(TParametryProgramu* AParametry,
                                                                           TRvZegar AZegar, TRvPytanie APytanie)
    : FParametry(AParametry), FZegar(std::move(AZegar)), FPytanie(std::move(APytanie))
{
    if (!FPytanie)
        FPytanie = [](const QString& t) {
            // The text goes in as the argument of "%s", so a percent sign in it is not taken for a
            // format.
            return tv::MessageBoxZAktKlaw(QStringLiteral("%s"), {t}, tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton,
                                          tv::cmYes);
        };
}

void TRvAppSMGS2015ConfigConverterFactory::Execute()
{
    // Built from the inside out: each creator needs the one it will call, so the last made runs
    // first.
    IPtr<IRvAppSMGS2015ConverterConfigCreator> wykonaj(new TRvAppSMGS2015ConfigConverterExecutor(FParametry));
    IPtr<IRvAppSMGS2015ConverterConfigCreator> pytaj(new TRvAppSMGS2015ConfigConverterUI(wykonaj, FPytanie));
    IPtr<IRvAppSMGS2015ConverterConfigCreator> warunki(new TRvAppSMGS2015ConfigConverterConditions(pytaj, FZegar));
    warunki->Execute();
}
