// The editor's object repository: reads, lists and writes show the status
// text while they run and clear it after, also when they fail; the other
// operations pass without it.

#include "editor/app/uRvAppObjectRepository.h"
#include "platform/di/Container.h"

#include <gtest/gtest.h>

namespace {

// Checks TRvAppObjectRepository, which wraps another repository, by looking at the status text
// from inside the wrapped calls. TStatus is registered in the global container as the status
// display and holds the last text it was given. TRepo is the wrapped repository: it shares that
// TStatus and adds "operation=text" to Seen, so an entry with nothing after the equals sign ran
// with no text shown. The test drives the wrapper, then compares Seen with the expected order and
// looks at the text that is left.
class TStatus : public TInterfacedObject, public virtual ITvStatusInfoDisplay {
    HB_CLASS(TStatus, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetInfo() override { return FInfo; }
    void SetInfo(const QString& info) override { FInfo = info; }
    QString FInfo;
};

// Notes the status text each operation ran under; the id "zly" fails.
class TRepo : public TInterfacedObject, public virtual IHbObjectRepository {
    HB_CLASS(TRepo, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRepo(TStatus* status) : FStatus(status) {}
    // The text is read at the moment of the call, which is the only time it can be seen, since it
    // is gone again once the wrapper returns. The entry is added before the throw, so a failing
    // operation is noted as well.
    void Note(const QString& op, const QString& id)
    {
        Seen << op + QLatin1Char('=') + FStatus->FInfo;
        if (id == QLatin1String("zly"))
            throw Exception(QStringLiteral("brak obiektu"));
    }
    // Takes no id and notes nothing, so a call to it leaves no trace in Seen.
    THbOptionsGroup* GetOptionsRoot() override { return nullptr; }
    void DeleteElement(const QString& id) override { Note("DeleteElement", id); }
    bool FindInterface(const QString& id, const TGUID&, IPtr<IInterface>&) override { Note("FindInterface", id); return false; }
    bool FindInterfaceClone(const QString& id, const TGUID&, IPtr<IInterface>&) override { Note("FindInterfaceClone", id); return false; }
    TObject* FindObject(const QString& id) override { Note("FindObject", id); return nullptr; }
    TObject* FindObjectClone(const QString& id) override { Note("FindObjectClone", id); return nullptr; }
    TMemoryStream* FindStreamClone(const QString& id) override { Note("FindStreamClone", id); return nullptr; }
    TPersistent* GetContainer(const QString& id, int) override { Note("GetContainer", id); return nullptr; }
    void GetInterface(const QString& id, const TGUID&, IPtr<IInterface>&) override { Note("GetInterface", id); }
    void GetInterfaceClone(const QString& id, const TGUID&, IPtr<IInterface>&) override { Note("GetInterfaceClone", id); }
    TObject* GetObject(const QString& id) override { Note("GetObject", id); return nullptr; }
    TObject* GetOptions(const QString& id) override { Note("GetOptions", id); return nullptr; }
    // Notes the same name as the overload without a class, so Seen cannot tell which of the two
    // was reached. The same holds for the other overloaded operations.
    TObject* GetObject(const QString& id, TClass) override { Note("GetObject", id); return nullptr; }
    TObject* GetOptions(const QString& id, TClass) override { Note("GetOptions", id); return nullptr; }
    TObject* GetObjectClone(const QString& id) override { Note("GetObjectClone", id); return nullptr; }
    TObject* GetOptionsClone(const QString& id) override { Note("GetOptionsClone", id); return nullptr; }
    TObject* GetObjectClone(const QString& id, TClass) override { Note("GetObjectClone", id); return nullptr; }
    TStream* GetStream(const QString& id) override { Note("GetStream", id); return nullptr; }
    TMemoryStream* GetStreamClone(const QString& id) override { Note("GetStreamClone", id); return nullptr; }
    void GetOptionsList(const QString& id, TStrings&, TOptionsListParams) override { Note("GetOptionsList", id); }
    void GetOptionsValues(const QString& id, TObject*&, bool) override { Note("GetOptionsValues", id); }
    bool HasOptions(const QString& id) override { Note("HasOptions", id); return true; }
    // The tree operations pass their path as the id, so a path of "zly" would make them fail too.
    void ObjectTreeLoadFromFile(const QString&, const QString& path, THbObjectTreeImportOptions) override { Note("ObjectTreeLoadFromFile", path); }
    void ObjectTreeLoadFromStream(TStream&, const QString& path, THbObjectTreeImportOptions) override { Note("ObjectTreeLoadFromStream", path); }
    void ObjectTreeSaveToFile(const QString&, const QString& path) override { Note("ObjectTreeSaveToFile", path); }
    void ObjectTreeSaveToStream(TStream&, const QString& path) override { Note("ObjectTreeSaveToStream", path); }
    void OptionsChanged(const QString& id) override { Note("OptionsChanged", id); }
    void OptionsSet(const QString& id, TObject*, THbObjectSetOptions) override { Note("OptionsSet", id); }
    void OptionsSet(const QString& id, int, TObject*, THbObjectSetOptions) override { Note("OptionsSet", id); }
    void OptionsSet(const QString& id, const QString&, TObject*, THbObjectSetOptions) override { Note("OptionsSet", id); }
    void PreparePath(const QString& path) override { Note("PreparePath", path); }
    // There is no id to pass, and an empty one never equals "zly", so Save cannot fail here.
    void Save() override { Note("Save", QString()); }

    QStringList Seen;

private:
    // A plain pointer that does not keep the status alive. In the test the status is declared
    // before the repository and so is destroyed after it.
    TStatus* FStatus;
};

TEST(ObjectRepositoryFacade, ReadsListsAndWritesShowTheStatusTextOthersPass)
{
    // The container is shared by the whole process: clearing it here drops what earlier tests
    // registered, and clearing it at the end keeps this display out of later ones.
    GlobalContainer().Clear();
    IPtr<TStatus> status(new TStatus);
    GlobalContainer().RegisterInstance<ITvStatusInfoDisplay>(IPtr<ITvStatusInfoDisplay>(status.get()));
    IPtr<TRepo> repo(new TRepo(status.get()));
    IPtr<IHbObjectRepository> f(new TRvAppObjectRepository(IPtr<IHbObjectRepository>(repo.get())));
    // Taken from the class, so a change of the wording does not break the test.
    const QString t = TRvAppObjectRepository::StatusText;

    IPtr<IInterface> intf;
    TStringList list;
    TObject* obj = nullptr;
    f->GetObject(QStringLiteral("a"));
    f->GetInterface(QStringLiteral("a"), IHbObjectRepository::IID, intf);
    f->GetOptionsList(QStringLiteral("a"), list, {});
    f->GetOptionsValues(QStringLiteral("a"), obj, false);
    f->OptionsSet(QStringLiteral("a"), nullptr, {});
    f->Save();
    f->HasOptions(QStringLiteral("a"));
    f->PreparePath(QStringLiteral("a"));
    f->OptionsChanged(QStringLiteral("a"));
    // The comparison covers order as well as content. "HasOptions=" directly after "Save=" plus
    // the text also proves that the text was cleared between two operations, not just at the end
    // of the run.
    EXPECT_EQ(repo->Seen, (QStringList{"GetObject=" + t, "GetInterface=" + t, "GetOptionsList=" + t,
                                       "GetOptionsValues=" + t, "OptionsSet=" + t, "Save=" + t, "HasOptions=",
                                       "PreparePath=", "OptionsChanged="}));
    EXPECT_EQ(status->FInfo, QString());

    // A failure passes on after the text is cleared.
    EXPECT_THROW(f->GetObjectClone(QStringLiteral("zly")), Exception);
    // TRepo throws while the text is showing, so an empty text here means the wrapper clears it on
    // the way out of an exception too.
    EXPECT_EQ(status->FInfo, QString());
    GlobalContainer().Clear();
}

}  // namespace
