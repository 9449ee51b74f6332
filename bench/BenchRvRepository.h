#pragma once
// The editor benchmarks' repository: the model's classes and kinds, any
// further registrations, and the plain document new documents are copied
// from, set up once.

#include "BenchRepository.h"
#include "tests/editor/model/RvModelTypes.h"
#include "editor/model/uRvDokDane.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"

template <class TRegister>
void BenchPrepareRvRepositoryOnce(TRegister&& moreTypes)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    BenchPrepareRepositoryOnce(QStringLiteral("rv_root_config"), [&] {
        RegisterRvModelTypesForTests();
        std::forward<TRegister>(moreTypes)();
    });
    TRvDokDane plain;
    ServiceLocator::GetService<IHbObjectRepository>()->OptionsSet(RV_DOKUMENTY_DANE_PATH, &plain, {osoAllowCreate});
}

inline void BenchPrepareRvRepositoryOnce()
{
    BenchPrepareRvRepositoryOnce([] {});
}
