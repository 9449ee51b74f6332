/*
 * Exercises two link registries through GoogleTest: one tells listeners that a watched object is
 * being freed, the other passes text messages from a notifier to its observers. The tests link
 * objects through the free functions, start delivery by a call or a destructor, then compare a log
 * with the expected order and ask the manager which links remain. Both managers come from
 * DefaultManager(), so a link can outlast the test that made it. A test that expects a total of
 * zero therefore relies on earlier tests having dropped their links.
 */
#include "framework/HbFreeNotification.h"
#include "framework/HbObserver.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Records what it is told, in order, into a shared log.
class TListener : public TObject, public virtual IHbFreeNotified {
public:
    // The log is borrowed. Listeners are locals or heap objects inside a test body, so the fixture
    // member they point to outlives them.
    TListener(QString name, std::vector<QString>* log) : FName(std::move(name)), FLog(log) {}
    // Dropping its own links here lets a test delete a listener that is still registered, even in
    // the middle of a delivery.
    ~TListener() override { THbFreeNotificationManager::FreeListener(this); }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    // Constant -1 means no counting takes place: interface pointers do not keep this object alive,
    // and the stack or an explicit delete decides when it dies.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    void FreeNotify(TObject* object) override
    {
        LastFreed = object;
        FLog->push_back(FName);
        // The hook comes last because it may delete this listener. The name is already in the log
        // by then, and no member is read after the hook returns.
        if (OnFree)
            OnFree(object);
    }
    TObject* LastFreed = nullptr;
    std::function<void(TObject*)> OnFree;

private:
    QString FName;
    std::vector<QString>* FLog;
};

class TWatched : public THbPersistent {
    HB_CLASS(TWatched, THbPersistent)
};

class TPlainObject : public TObject {};

class FreeNotification : public ::testing::Test {
protected:
    THbFreeNotificationManager* M() { return THbFreeNotificationManager::DefaultManager(); }
    std::vector<QString> log;
};

TEST_F(FreeNotification, ListenersAreToldInReverseOrderAndOnlyOnce)
{
    TListener a("a", &log), b("b", &log), c("c", &log);
    TWatched n;
    // A TListener converts both to TObject and to IHbFreeNotified, and FreeNotifyListenerAdd is
    // called with either kind in these tests. The cast picks the object form.
    for (TListener* l : {&a, &b, &c})
        FreeNotifyListenerAdd(&n, static_cast<TObject*>(l));
    FreeNotify(&n);
    EXPECT_EQ(log, (std::vector<QString>{"c", "b", "a"}));
    EXPECT_EQ(a.LastFreed, &n);
    log.clear();
    FreeNotify(&n);  // a second FreeNotify tells nobody
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(M()->IsNotifier(&n));
    EXPECT_FALSE(M()->IsListener(&a));
}

// Two adds make two links and one removal takes away one, so n is still a notifier and its
// destructor delivers a single "a". If removal dropped the whole pair, the log would be empty.
TEST_F(FreeNotification, SamePairTwiceIsToldTwiceAndNeedsTwoRemovals)
{
    TListener a("a", &log);
    auto* n = new TWatched;
    FreeNotifyListenerAdd(n, static_cast<TObject*>(&a));
    FreeNotifyListenerAdd(n, static_cast<TObject*>(&a));
    M()->RemoveFreeNotification(n, static_cast<TObject*>(&a));
    EXPECT_TRUE(M()->IsNotifier(n));
    delete n;  // the base-class destructor tells the manager
    EXPECT_EQ(log, (std::vector<QString>{"a"}));
    EXPECT_FALSE(M()->IsListener(&a));
}

TEST_F(FreeNotification, ListenerWithoutInterfaceIsRefused)
{
    TWatched n;
    TPlainObject plain;
    // A try block is used instead of EXPECT_THROW because the message text is checked too. FAIL()
    // covers the case where the add is accepted.
    try {
        FreeNotifyListenerAdd(&n, &plain);
        FAIL() << "no exception";
    } catch (const EIntfNotSupported& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Obiekt nie obsługuje interfejsu: IHbFreeNotified"));
    }
    // The refused add must leave no half-made link behind.
    EXPECT_FALSE(M()->IsNotifier(&n));
}

TEST_F(FreeNotification, ComponentDestroyedWithoutFreeNotifyStillNotifies)
{
    TListener a("a", &log);
    auto* c = new TComponent(nullptr);
    FreeNotifyListenerAdd(c, static_cast<TObject*>(&a));
    delete c;
    EXPECT_EQ(log, (std::vector<QString>{"a"}));
    // c is already freed here and serves as an address to compare; it must not be dereferenced.
    EXPECT_EQ(a.LastFreed, c);
    EXPECT_FALSE(M()->IsNotifier(c));
}

TEST_F(FreeNotification, ComponentListenerDestroyedLeavesNoLink)
{
    // a component listener that dies silently must not be told later (its
    // address may belong to a new object by then)
    class TCompListener : public TComponent, public virtual IHbFreeNotified {
    public:
        // Unlike TListener, this class has no destructor that unlinks it, so the clean-up expected
        // below has to come from destroying its TComponent base.
        HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
        int32_t _AddRef() override { return -1; }
        int32_t _Release() override { return -1; }
        void FreeNotify(TObject*) override { ADD_FAILURE() << "a dead listener was told"; }
    };
    TWatched n;
    auto* l = new TCompListener;
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(l));
    delete l;
    EXPECT_FALSE(M()->IsListener(l));
    // The dead listener was the notifier's one link, so n must vanish from the manager as well. A
    // leftover link would be followed when n is destroyed at the end of the test.
    EXPECT_FALSE(M()->IsNotifier(&n));
}

TEST_F(FreeNotification, DeadPersistentAtReusedAddressInheritsNothing)
{
    TListener a("a", &log);
    auto* first = new TWatched;
    FreeNotifyListenerAdd(first, static_cast<TObject*>(&a));
    // The explicit destructor call ends the object but keeps its memory, which guarantees that the
    // next object gets the same address. An ordinary delete and new could not promise that.
    first->~TWatched();  // freed without FreeNotify by the caller
    auto* second = new (first) TWatched;  // a new object at the same address
    EXPECT_EQ(log, (std::vector<QString>{"a"}));
    log.clear();
    EXPECT_FALSE(M()->IsNotifier(second));
    FreeNotify(second);
    EXPECT_TRUE(log.empty());
    // The second object was built by placement new, so it is destroyed by hand and the memory is
    // released once, separately.
    second->~TWatched();
    ::operator delete(second);
}

TEST_F(FreeNotification, ListenerFreeingItselfDoesNotStopTheOthers)
{
    auto* a = new TListener("a", &log);
    TListener b("b", &log);
    auto* c = new TListener("c", &log);
    TWatched n;
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(a));
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(&b));
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(c));
    // c was added last and is told first, so it dies while b and a are still waiting. Delivery
    // must carry on without reading c again.
    c->OnFree = [c](TObject*) { delete c; };
    FreeNotify(&n);
    EXPECT_EQ(log, (std::vector<QString>{"c", "b", "a"}));
    delete a;
    // The count covers the whole manager. b is still alive here, but delivery has already dropped
    // its link.
    EXPECT_EQ(M()->ListenerCount(), 0);
}

TEST_F(FreeNotification, ListenerFreedByAnotherDuringDeliveryIsNotTold)
{
    auto* a = new TListener("a", &log);
    TListener b("b", &log);
    TWatched n;
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(a));
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(&b));
    // b is told before a because it was added later. Deleting a from b's hook runs FreeListener,
    // which has to take a out of the delivery in progress, or a dead object would be called.
    b.OnFree = [a](TObject*) { delete a; };
    FreeNotify(&n);
    EXPECT_EQ(log, (std::vector<QString>{"b"}));
    EXPECT_EQ(M()->NotifierCount(), 0);
}

TEST_F(FreeNotification, ListenerRaisingEndsDeliveryButDropsTheLinks)
{
    TListener a("a", &log), b("b", &log);
    TWatched n;
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(&a));
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(&b));
    b.OnFree = [](TObject*) { throw Exception("boom"); };
    EXPECT_THROW(M()->FreeNotify(&n), Exception);
    // b logs its name before its hook throws, and a's turn does not come. The links of both are
    // gone all the same, so a is not told later either.
    EXPECT_EQ(log, (std::vector<QString>{"b"}));
    EXPECT_FALSE(M()->IsNotifier(&n));
    EXPECT_FALSE(M()->IsListener(&a));
}

TEST_F(FreeNotification, FreeListenerRequest)
{
    TListener a("a", &log);
    TWatched n;
    // The result says whether there was anything to remove: false with no link, true once a is
    // registered.
    EXPECT_FALSE(M()->FreeListenerRequest(&a));
    FreeNotifyListenerAdd(&n, static_cast<TObject*>(&a));
    EXPECT_TRUE(M()->FreeListenerRequest(&a));
    FreeNotify(&n);
    EXPECT_TRUE(log.empty());
}

TEST_F(FreeNotification, ReplaceReferenceMovesTheRegistration)
{
    TListener a("a", &log);
    TWatched x, y;
    TWatched* ref = nullptr;
    EXPECT_TRUE(ReplaceReference(ref, &x, &a));
    // The same object again reports no change. The sequence is null to x (true), x to x (false), x
    // to y (true), y to null (true), and the registration follows the reference.
    EXPECT_FALSE(ReplaceReference(ref, &x, &a));
    EXPECT_TRUE(M()->IsNotifier(&x));
    EXPECT_TRUE(ReplaceReference(ref, &y, &a));
    EXPECT_FALSE(M()->IsNotifier(&x));
    EXPECT_TRUE(M()->IsNotifier(&y));
    // nullptr carries no type to deduce from, so the template argument is written out.
    EXPECT_TRUE(ReplaceReference<TWatched>(ref, nullptr, &a));
    EXPECT_EQ(M()->NotifierCount(), 0);
}

TEST_F(FreeNotification, FreeNotifiedInstanceForgetsItsFreedInstance)
{
    IPtr<IHbFreeNotifiedInstance<TWatched>> holder;
    auto* w = new TWatched;
    holder = IPtr<IHbFreeNotifiedInstance<TWatched>>(new THbFreeNotifiedInstance<TWatched>(w));
    EXPECT_TRUE(holder->Assigned());
    delete w;
    EXPECT_FALSE(holder->Assigned());
    EXPECT_EQ(holder->GetInstance(), nullptr);
    holder.reset();
    EXPECT_EQ(M()->ListenerCount(), 0);
}

TEST_F(FreeNotification, ImplementorFiresItsEvent)
{
    TObject* told = nullptr;
    IPtr<IHbFreeNotified> impl(new THbFreeNotifiedImplementor([&](TObject*, TObject* o) { told = o; }));
    auto* w = new TWatched;
    FreeNotifyListenerAdd(w, impl.get());
    delete w;
    EXPECT_EQ(told, w);
}

TEST_F(FreeNotification, ComponentPointersAreClearedTogether)
{
    IPtr<IHbComponentFreeNotifyPointers> ptrs(new THbComponentFreeNotifyPointers);
    auto* c = new TComponent(nullptr);
    TComponent* v1 = c;
    TComponent* v2 = c;
    // The address of the variable is registered, not the component. Null is written through it
    // when the component dies, so v1 and v2 must still exist at that moment.
    ptrs->FreeNotification(&v1);
    ptrs->FreeNotification(&v2);
    delete c;
    EXPECT_EQ(v1, nullptr);
    EXPECT_EQ(v2, nullptr);
}

// ---------------------------------------------------------------- observers

class TObs : public THbObserverNotifierImplementor {
public:
    // The lambda is built before the base class exists, so it captures copies of the parameters
    // and needs no member of this object.
    TObs(std::vector<QString>* log, QString name)
        : THbObserverNotifierImplementor([log, name](TObject*, TObject*, const QString& msg, IInterface*) {
              log->push_back(name + ":" + msg);
          })
    {
    }
};

class Observers : public ::testing::Test {
protected:
    IPtr<IHbObserverManager> M() { return THbObserverManager::DefaultManager(); }
    std::vector<QString> log;
};

// The links are made in the order a, b, a. The repeat adds no second message, and a keeps the
// place of its first link.
TEST_F(Observers, PairLinkedTwiceGetsOneNotificationInLinkOrder)
{
    TWatched n;
    IPtr<IHbObserverListener> a(new TObs(&log, "a")), b(new TObs(&log, "b"));
    ObserverListenerAdd(&n, a.get());
    ObserverListenerAdd(&n, b.get());
    ObserverListenerAdd(&n, a.get());
    ObserverNotify(&n, HB_DATA_CHANGED);
    EXPECT_EQ(log, (std::vector<QString>{"a:DATA_CHANGED", "b:DATA_CHANGED"}));
    ObserverNotifierRemove(&n, true);
}

// Linking does not check for the listener interface, in contrast to free notification, which
// throws on add. The missing interface shows up as silence at delivery.
TEST_F(Observers, ListenerWithoutInterfaceStaysLinkedButGetsNothing)
{
    TWatched n, plain;
    ObserverListenerAdd(&n, static_cast<TObject*>(&plain));
    ObserverNotify(&n, HB_RECORD_POS_UPDATE_BEGIN);
    EXPECT_TRUE(M()->ObserverIsListener(&plain));
    EXPECT_TRUE(log.empty());
}

TEST_F(Observers, NotifierUnregisterDropsListenersWithNoOtherNotifier)
{
    TWatched n1, n2;
    IPtr<IHbObserverListener> a(new TObs(&log, "a")), b(new TObs(&log, "b"));
    ObserverListenerAdd(&n1, a.get());
    ObserverListenerAdd(&n1, b.get());
    ObserverListenerAdd(&n2, b.get());
    M()->ObserverNotifierUnRegister(&n1);
    EXPECT_FALSE(M()->ObserverIsNotifier(&n1));
    // a had n1 as its one notifier and is forgotten with it, while b stays because n2 still refers
    // to it. The dynamic_cast crosses from the interface to the TObject part of the same object.
    EXPECT_FALSE(M()->ObserverIsListener(dynamic_cast<TObject*>(a.get())));
    EXPECT_TRUE(M()->ObserverIsListener(dynamic_cast<TObject*>(b.get())));
}

TEST_F(Observers, DataPassesUnchanged)
{
    TWatched n;
    // A non-null start value tells a delivered null apart from a callback that did not run. It is
    // compared, not dereferenced.
    IInterface* seen = reinterpret_cast<IInterface*>(1);
    IPtr<IHbObserverListener> l(
        new THbObserverNotifierImplementor([&](TObject*, TObject*, const QString&, IInterface* d) { seen = d; }));
    ObserverListenerAdd(&n, l.get());
    ObserverNotify(&n, HB_DATA_SOURCE_UNPREPARE, nullptr);
    EXPECT_EQ(seen, nullptr);
    IPtr<IInterface> data(new TInterfacedObject);
    ObserverNotify(&n, HB_RECORD_POS_UPDATE_END, data.get());
    EXPECT_EQ(seen, data.get());
}

TEST_F(Observers, LinksChangedDuringDeliveryAreSafe)
{
    TWatched n;
    auto* b = new TObs(&log, "b");
    IPtr<IHbObserverListener> bRef(b);
    IPtr<IHbObserverListener> a(new THbObserverNotifierImplementor(
        [&](TObject*, TObject*, const QString&, IInterface*) {
            log.push_back("a");
            // a was linked first and runs first, so b is freed before its turn. c is linked and
            // unlinked within the same call, so neither may reach the log.
            bRef.reset();  // frees b: its destructor unlinks it
            TObs* c = new TObs(&log, "c");
            IPtr<IHbObserverListener> keep(c);
            ObserverListenerAdd(&n, static_cast<TObject*>(c));
            ObserverListenerRemove(&n, static_cast<TObject*>(c));
        }));
    ObserverListenerAdd(&n, a.get());
    ObserverListenerAdd(&n, static_cast<TObject*>(b));
    ObserverNotify(&n, HB_DATA_CHANGED);
    EXPECT_EQ(log, (std::vector<QString>{"a"}));
}

TEST_F(Observers, FreeRemoverUnlinksItsOwner)
{
    auto* c = new TComponent(nullptr);
    IPtr<IHbObserverListener> l(new TObs(&log, "l"));
    TWatched other;
    ObserverListenerAdd(c, l.get());
    ObserverListenerAdd(&other, static_cast<TObject*>(c));
    RemoveFromObserverOnFree(c);
    RemoveFromObserverOnFree(c);
    // The first call adds a helper as a child of c, and the second must find it there instead of
    // adding another. Deleting c then clears its links both as notifier and as listener.
    EXPECT_EQ(c->ComponentCount(), 1);
    delete c;
    EXPECT_FALSE(M()->ObserverIsNotifier(c));
    EXPECT_FALSE(M()->ObserverIsListener(c));
}

TEST_F(Observers, FreedImplementorIsNeverNotified)
{
    TWatched n;
    {
        IPtr<IHbObserverListener> a(new TObs(&log, "a"));
        ObserverListenerAdd(&n, a.get());
    }
    ObserverNotify(&n, HB_DATA_CHANGED);
    EXPECT_TRUE(log.empty());
    // Losing its last listener also removes n as a notifier.
    EXPECT_FALSE(M()->ObserverIsNotifier(&n));
}

} // namespace
