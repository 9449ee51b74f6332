#pragma once
// What the loaders' tests share: the shipped dictionaries of the build, the
// import filters, the data-set containers and the stand-in report modules
// registered once; an owner for the modules of one test.

#include "printprog/shell/tools/QdLoadStandIns.h"

#include "documents/import/uImportRegister.h"
#include "platform/di/Container.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/uQDDocumentLoaders.h"

#include <QFile>
#include <gtest/gtest.h>

// The program's registrations over the build's MetaDane, with a creator that
// only makes stand-in modules.
inline void RegisterLoadingForTests()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("HB_APPDIR", CARV_BINARY_DIR);
    RegisterImportTypes();
    TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
    RegisterQdLoadModules();
    static TComponent creatorOwner;
    auto* creator = new TdmDokumentyKreator(&creatorOwner);
    creator->SetModuleBase(TQdLoadModule::StaticClass());
    RegisterDocumentLoadingTypes([creator] { return IPtr<IDocumentInstanceCreator>(creator); }, nullptr);
}

inline QByteArray FixtureBytes(const QString& relative)
{
    QFile f(QStringLiteral(CARV_FIXTURES_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "fixture " << relative.toStdString();
    return f.readAll();
}

inline TQdLoadModule* ModuleOf(const IPtr<IDocument>& d) { return dynamic_cast<TQdLoadModule*>(d.get()); }

// A small options object: the loaders and the creator read options through
// the reflection registry, by name.
class TTestOpcje : public TPersistent {
    HB_CLASS(TTestOpcje, TPersistent)
public:
    bool R7GenerujKarteProbyHamulca = true;
    int32_t LiczbaKopii = 1;
};

inline void RegisterTestOpcje()
{
    static const bool once = [] {
        ClassRegistrar<TTestOpcje>(false)
            .Field("R7GenerujKarteProbyHamulca", &TTestOpcje::R7GenerujKarteProbyHamulca)
            .Field("LiczbaKopii", &TTestOpcje::LiczbaKopii);
        return true;
    }();
    (void)once;
}

inline QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message();
    }
    return QString();
}
