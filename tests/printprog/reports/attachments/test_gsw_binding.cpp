// The instance object and the converter's run against a stand-in set of
// entry points (which shows exactly what reaches the library), and the
// loading of the real library by name.

#include "GswTestSupport.h"
#include <gtest/gtest.h>

namespace {

// What the stand-in library was asked, and what it answers.
struct TFakeLibrary {
    QStringList Calls;
    // Each init call appends its arguments here, so the list keeps growing until the whole struct
    // is reset.
    QList<QByteArray> Argv;
    void* CallerHandle = nullptr;
    TGSStdInFunc In = nullptr;
    TGSStdOutFunc Out = nullptr;
    TGSStdOutFunc Err = nullptr;
    // A zero code means success, so a fresh struct describes a library where every step works. A
    // test sets only the code of the step that should fail.
    int NewCode = 0, InitCode = 0, RunCode = 0, ExitCode = 0;
    QByteArray RunWrites;  // written twice through the output hook during the run
    // One entry per write made during the run, in order, holding what the output hook returned.
    QList<int> OutResults;
};
// The entry points are plain C function pointers, so their lambdas can't capture anything and
// reach the current test's state through this global. It is set only between SetUp and TearDown.
TFakeLibrary* gFake = nullptr;
// Only the address matters: it serves as a non-null instance handle, and the value is never read.
int gFakeHandle = 0;

TGSEntryPoints FakeEntryPoints()
{
    TGSEntryPoints e;
    e.gsapi_new_instance = [](void** p, void* caller) {
        gFake->Calls << QStringLiteral("new");
        gFake->CallerHandle = caller;
        // A failed creation leaves the caller's handle untouched, so the code under test has to go
        // by the return code.
        if (gFake->NewCode == 0)
            *p = &gFakeHandle;
        return gFake->NewCode;
    };
    e.gsapi_delete_instance = [](void*) { gFake->Calls << QStringLiteral("delete"); };
    e.gsapi_exit = [](void*) {
        gFake->Calls << QStringLiteral("exit");
        return gFake->ExitCode;
    };
    e.gsapi_init_with_args = [](void*, int argc, char** argv) {
        gFake->Calls << QStringLiteral("init");
        // The strings are copied, because the argv pointers need not outlive the call.
        for (int i = 0; i < argc; ++i)
            gFake->Argv << QByteArray(argv[i]);
        return gFake->InitCode;
    };
    e.gsapi_run_file = [](void*, const char* name, int, int*) {
        gFake->Calls << QStringLiteral("run:") + QString::fromUtf8(name);
        // Nothing is written when no bytes are set or no output hook was installed. The second
        // write goes out even if the first was refused, which shows whether a refusal lasts.
        for (int i = 0; i < 2 && !gFake->RunWrites.isEmpty() && gFake->Out; ++i)
            gFake->OutResults << gFake->Out(gFake->CallerHandle, gFake->RunWrites.constData(), int(gFake->RunWrites.size()));
        return gFake->RunCode;
    };
    e.gsapi_set_arg_encoding = [](void*, int enc) {
        gFake->Calls << QStringLiteral("encoding:%1").arg(enc);
        return 0;
    };
    e.gsapi_set_stdio = [](void*, TGSStdInFunc in, TGSStdOutFunc out, TGSStdOutFunc err) {
        gFake->Calls << QStringLiteral("stdio");
        gFake->In = in;
        gFake->Out = out;
        gFake->Err = err;
        return 0;
    };
    return e;
}

class GswBindingFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGswTestApp();
        // EntryPoints() gives access to one shared table, so the assignment below redirects every
        // user of it. The saved copy lets later tests get the previous table back.
        FSaved = TGhostScriptApi::EntryPoints();
        TGhostScriptApi::EntryPoints() = FakeEntryPoints();
        gFake = &FFake;
    }
    void TearDown() override
    {
        TGhostScriptApi::EntryPoints() = FSaved;
        gFake = nullptr;
    }
    TFakeLibrary FFake;

private:
    TGSEntryPoints FSaved;
};

TEST_F(GswBindingFake, NoListenerInstallsNoHooks)
{
    IPtr<TGSInstance> inst(new TGSInstance);
    EXPECT_EQ(inst->CreateInstance(gsaeUTF8), 0);
    // With no listener set, stdio is missing from the list. The encoding is passed right after
    // creation, with gsaeUTF8 arriving as 1.
    EXPECT_EQ(FFake.Calls, (QStringList{"new", "encoding:1"}));
    // The instance hands over its own address as caller handle, which is how a hook without
    // captures finds its way back to the object.
    EXPECT_EQ(FFake.CallerHandle, inst.get());
    EXPECT_EQ(inst->ArgEncoding(), gsaeUTF8);
    EXPECT_EQ(inst->CreateInstance(gsaeUTF8), 0);  // a second call changes nothing
    EXPECT_EQ(FFake.Calls.size(), 2);
    inst->DeleteInstance();
}

TEST_F(GswBindingFake, HooksReachTheListenersThroughTheCallerHandle)
{
    IPtr<TGSInstance> inst(new TGSInstance);
    IPtr<TRecorder> out(new TRecorder), err(new TRecorder);
    // Listeners are set before CreateInstance, since that is the call that installs the hooks. The
    // test keeps its own reference to each recorder so it can read the output afterwards.
    inst->SetStdOutputCall(IPtr<IGSStandardOutputCaller>(out.get()));
    inst->SetStdErrorCall(IPtr<IGSStandardOutputCaller>(err.get()));
    auto* input = new TGSWStdInputCallEventAdapter;
    // Offers 10 bytes although the buffer below holds 4, so the hook has to cut the text down.
    input->Event = [](QByteArray& text, int& length) {
        text = "0123456789";
        length = 10;
    };
    inst->SetStdInputCall(IPtr<IGSStandardInputCaller>(input));
    ASSERT_EQ(inst->CreateInstance(gsaeUTF8), 0);
    EXPECT_EQ(FFake.Calls.last(), QStringLiteral("stdio"));
    // The length counts, not the terminating zero: 3 of the 5 characters are delivered, and 3 is
    // returned as the number consumed.
    EXPECT_EQ(FFake.Out(FFake.CallerHandle, "hello", 3), 3);
    EXPECT_EQ(FFake.Err(FFake.CallerHandle, "oops", 4), 4);
    EXPECT_EQ(out->Output, QByteArray("hel"));
    EXPECT_EQ(err->Output, QByteArray("oops"));
    char buf[4];
    EXPECT_EQ(FFake.In(FFake.CallerHandle, buf, 4), 4);  // never more than the buffer
    EXPECT_EQ(QByteArray(buf, 4), QByteArray("0123"));
    // An empty caller handle reaches nobody.
    EXPECT_EQ(FFake.Out(nullptr, "x", 1), 0);
    EXPECT_EQ(FFake.In(nullptr, buf, 4), 0);
    EXPECT_EQ(out->Output, QByteArray("hel"));
    inst->DeleteInstance();
}

TEST_F(GswBindingFake, InitWithArgsPutsAPlaceholderFirstAndSendsUtf8)
{
    IPtr<TGSInstance> inst(new TGSInstance);
    ASSERT_EQ(inst->CreateInstance(gsaeUTF8), 0);
    EXPECT_EQ(inst->InitWithArgs({QStringLiteral("-dSAFER"), QStringLiteral("-sOutputFile=/tmp/żółw/%d.png")}), 0);
    // Two arguments become three, because the library, like a C main, doesn't read index 0 as an
    // option. The placeholder's text is left unchecked.
    ASSERT_EQ(FFake.Argv.size(), 3);
    EXPECT_EQ(FFake.Argv[1], QByteArray("-dSAFER"));
    EXPECT_EQ(FFake.Argv[2], QStringLiteral("-sOutputFile=/tmp/żółw/%d.png").toUtf8());
    inst->DeleteInstance();
}

TEST_F(GswBindingFake, ConverterOutcomesAndMessages)
{
    struct Case { int newCode, initCode, runCode, exitCode; bool ok; int code; const char* message; QStringList calls; };
    const QStringList all{"new", "encoding:1", "init", "run:a.pdf", "exit", "delete"};
    // Clean-up depends on how far the run got. A failed init is still followed by exit and delete,
    // while a failed creation leaves no instance and so calls neither. An error from the run
    // itself doesn't skip exit.
    const Case cases[] = {
        {0, 0, 0, 0, true, 0, "", all},
        {0, 0, -101, 0, true, 0, "", all},  // the quit code counts as success once exit succeeds
        {0, 0, -101, -15, false, -15, "Error -15 while exiting instance", all},
        {0, 0, 0, -15, false, -15, "Error -15 while exiting instance", all},
        {0, 0, -20, 0, false, -20, "Error -20 while processing file: a.pdf", all},
        {0, -12, 0, 0, false, -12, "Error -12 while initializing instance.", {"new", "encoding:1", "init", "exit", "delete"}},
        {-25, 0, 0, 0, false, -25, "Error -25 while creating instance.", {"new"}},
    };
    for (const Case& c : cases) {
        // Assigned in place, so gFake stays valid while calls, arguments and codes from the
        // previous case are dropped.
        FFake = TFakeLibrary{};
        FFake.NewCode = c.newCode;
        FFake.InitCode = c.initCode;
        FFake.RunCode = c.runCode;
        FFake.ExitCode = c.exitCode;
        IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter);
        png->SetDestFileTempl(QStringLiteral("/tmp/x/%d"));
        EXPECT_EQ(png->Execute(QStringLiteral("a.pdf")), c.ok) << c.message;
        EXPECT_EQ(png->GetLastErrorCode(), c.code) << c.message;
        EXPECT_EQ(png->GetLastErrorMessage(), QString::fromUtf8(c.message));
        // The converter is still alive here, so exit and delete must have come from Execute and
        // not from its destructor.
        EXPECT_EQ(FFake.Calls, c.calls) << c.message;
    }
}

TEST_F(GswBindingFake, ConverterWithoutSaferRefusesToRun)
{
    IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter);
    // These parameters replace the default set and leave out the safer option. The empty call list
    // below shows that the refusal comes before an instance is created.
    png->SetExecuteParams({gsepBatch, gsepNoPause});
    EXPECT_FALSE(png->Execute(QStringLiteral("a.pdf")));
    EXPECT_NE(png->GetLastErrorCode(), 0);
    EXPECT_TRUE(FFake.Calls.isEmpty());
}

TEST_F(GswBindingFake, ListenerExceptionStopsTheRunAndIsPassedOnAfterCleanUp)
{
    FFake.RunWrites = "Page 1\nPage 2\n";
    IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter);
    auto* out = new TGSWStdOutputCallEventAdapter;
    // An exception must not unwind through the C library's frames. The hook therefore holds it
    // back and returns -1, and Execute throws it again once the instance is gone.
    out->Event = [](const QByteArray&, int&) { throw std::runtime_error("listener failed"); };
    png->SetStdOutputCaller(IPtr<IGSStandardOutputCaller>(out));
    EXPECT_THROW(png->Execute(QStringLiteral("a.pdf")), std::runtime_error);
    EXPECT_EQ(FFake.Calls.mid(FFake.Calls.size() - 2), (QStringList{"exit", "delete"}));
    // From the failing call on, every hook refuses.
    EXPECT_EQ(FFake.OutResults, (QList<int>{-1, -1}));
}

TEST(GswLibrary, LoadsOnceAndNamesAMissingLibrary)
{
    EnsureGswTestApp();
    TGhostScriptApi* api = TGhostScriptApi::CurrentInstance();
    ASSERT_NE(api, nullptr);
    // Unloads whatever an earlier test left loaded, so the next Initialize really tries the new
    // name.
    api->Finalize();
    const QString name = TGhostScriptApiDynamic::LibraryFileName();
    EXPECT_EQ(name, QStringLiteral("libgs.so.10"));

    TGhostScriptApiDynamic::SetLibraryFileName(QStringLiteral("libno-such-interpreter.so.1"));
    try {
        api->Initialize();
        ADD_FAILURE() << "loaded a library that does not exist";
    } catch (const EGSLibraryError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to load library: libno-such-interpreter.so.1"));
    }
    EXPECT_FALSE(TGhostScriptApiDynamic::Loaded());
    // A failed load leaves the table empty, with no stale pointers.
    EXPECT_EQ(TGhostScriptApi::EntryPoints().gsapi_new_instance, nullptr);

    // A library without the entry points: every call fails with a code.
    TGhostScriptApiDynamic::SetLibraryFileName(QStringLiteral("libz.so.1"));
    // The compression library exists but exports no gsapi functions. Initialize accepts it, and
    // the gap shows only when a call is made.
    api->Initialize();
    {
        // The inner scope destroys the instance and converter before Finalize unloads the library.
        IPtr<TGSInstance> inst(new TGSInstance);
        EXPECT_EQ(inst->CreateInstance(gsaeUTF8), gsErrorNoEntryPoint);
        IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter);
        EXPECT_FALSE(png->Execute(QStringLiteral("a.pdf")));
        EXPECT_EQ(png->GetLastErrorMessage(), QStringLiteral("Error -1 while creating instance."));
    }
    api->Finalize();

    TGhostScriptApiDynamic::SetLibraryFileName(name);
    // The counter runs on across loads, so the check compares with the value taken here. Two
    // Initialize calls must raise it by one, not two. This part needs the real library installed.
    const int loads = TGhostScriptApiDynamic::LoadCount();
    api->Initialize();
    api->Initialize();
    EXPECT_EQ(TGhostScriptApiDynamic::LoadCount(), loads + 1);
    EXPECT_NE(TGhostScriptApi::EntryPoints().gsapi_run_file, nullptr);
}

} // namespace
