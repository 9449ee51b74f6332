#pragma once
// The start-up question of the SMGS 2015 forms: from 30 June 2015 21:00
// local time, while the conversion option is off, the editor asks whether
// old SMGS notes and annexes are to be converted; Yes switches the option on
// and saves the program parameters. A No is not remembered.
//
// Ownership: each decorator holds the creator it decorates; the chain is
// made per start and points at the program parameters, which outlive it.

#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/model/uRvDocSMGSToSMGS2015ConverterIntf.h"
#include "framework/HbBoundObject.h"

#include <QDateTime>
#include <functional>

class TParametryProgramu;

using TRvZegar = std::function<QDateTime()>;
// Yes, No: the box's answer (cmYes, cmNo).
using TRvPytanie = std::function<uint32_t(const QString&)>;

inline const QString RvSMGS2015PytanieTekst = QStringLiteral(
    "Od 1 lipca 2015 r. obowiązują nowe wzory dokumentów SMGS.\rWłączyć konwersję starych listów i załączników SMGS "
    "do nowego formatu?");

class TRvAppSMGS2015ConfigConverterConditions : public TInterfacedObject,
                                                public virtual IRvAppSMGS2015ConverterConfigCreator {
    HB_CLASS(TRvAppSMGS2015ConfigConverterConditions, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvAppSMGS2015ConfigConverterConditions(IPtr<IRvAppSMGS2015ConverterConfigCreator> ADecoratedCreator, TRvZegar AZegar)
        : FCreator(std::move(ADecoratedCreator)), FZegar(std::move(AZegar)) {}
    void Execute() override;
    // From the service locator on first use.
    IPtr<IRvDocSMGS2015Options> SMGSOptions();
    static QDateTime DataZmiany();

private:
    IPtr<IRvAppSMGS2015ConverterConfigCreator> FCreator;
    IPtr<IRvDocSMGS2015Options> FSMGSOptions;
    TRvZegar FZegar;
};

class TRvAppSMGS2015ConfigConverterUI : public TInterfacedObject, public virtual IRvAppSMGS2015ConverterConfigCreator {
    HB_CLASS(TRvAppSMGS2015ConfigConverterUI, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvAppSMGS2015ConfigConverterUI(IPtr<IRvAppSMGS2015ConverterConfigCreator> ADecoratedCreator, TRvPytanie APytanie)
        : FCreator(std::move(ADecoratedCreator)), FPytanie(std::move(APytanie)) {}
    void Execute() override;

private:
    IPtr<IRvAppSMGS2015ConverterConfigCreator> FCreator;
    TRvPytanie FPytanie;
};

class TRvAppSMGS2015ConfigConverterExecutor : public TInterfacedObject,
                                              public virtual IRvAppSMGS2015ConverterConfigCreator {
    HB_CLASS(TRvAppSMGS2015ConfigConverterExecutor, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvAppSMGS2015ConfigConverterExecutor(TParametryProgramu* AParametry) : FParametry(AParametry) {}
    void Execute() override;

private:
    TParametryProgramu* FParametry;
};

class TRvAppSMGS2015ConfigConverterFactory : public TInterfacedObject,
                                             public virtual IRvAppSMGS2015ConverterConfigCreator {
    HB_CLASS(TRvAppSMGS2015ConfigConverterFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Without a clock the local time; without a question the Yes/No box
    // with Yes as the default.
    explicit TRvAppSMGS2015ConfigConverterFactory(TParametryProgramu* AParametry, TRvZegar AZegar = nullptr,
                                                  TRvPytanie APytanie = nullptr);
    void Execute() override;

private:
    TParametryProgramu* FParametry;
    TRvZegar FZegar;
    TRvPytanie FPytanie;
};
