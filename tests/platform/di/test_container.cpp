/*
 * These tests register implementations of one interface in a container and resolve them by type,
 * with or without a service id. The counter of constructed clocks tells a shared object from one
 * made for each request, and the number a clock returns tells which class was chosen.
 */
#include "platform/di/Container.h"
#include <gtest/gtest.h>

namespace {
struct IClock : virtual IInterface {
    HB_INTERFACE_NAMED(IClock)
    virtual int Now() = 0;
};

int g_made = 0;

class TFixedClock : public TInterfacedObject, public IClock {
    HB_CLASS(TFixedClock, TInterfacedObject)
public:
    TFixedClock() { ++g_made; }
    int Now() override { return 42; }
};
class TOtherClock : public TInterfacedObject, public IClock {
    HB_CLASS(TOtherClock, TInterfacedObject)
public:
    int Now() override { return 7; }
};
} // namespace

TEST(Container, LifetimesAndServiceIds)
{
    TContainer c;
    // The counter is shared by the whole program, so it starts from zero here before constructions
    // are counted.
    g_made = 0;
    c.RegisterType<IClock, TFixedClock>().AsSingleton();
    IPtr<IClock> a = c.Resolve<IClock>();
    IPtr<IClock> b = c.Resolve<IClock>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(g_made, 1);

    c.RegisterType<IClock, TFixedClock>("FIXED").AsTransient();
    // Ids are found whatever their case. Both temporaries live until the comparison ends, so two
    // transient objects cannot share an address by chance.
    EXPECT_NE(c.Resolve<IClock>("fixed"), c.Resolve<IClock>("FIXED"));
    // a registration with an id does not replace the default
    EXPECT_EQ(c.Resolve<IClock>(), a);

    c.RegisterType<IClock, TOtherClock>();
    EXPECT_EQ(c.Resolve<IClock>()->Now(), 7);  // the latest default wins
}

TEST(Container, UnknownServiceIsAClearError)
{
    TContainer c;
    try {
        c.Resolve<IClock>();
        FAIL();
    } catch (const EResolveException& e) {
        EXPECT_EQ(e.Message(), "Service not registered: IClock");
    }
    EXPECT_THROW(c.ResolveById("RV_NOTHING"), EResolveException);
    EXPECT_FALSE(c.TryResolve<IClock>());
}

TEST(Container, FactoryAndInstance)
{
    TContainer c;
    int calls = 0;
    c.RegisterFactory<IClock>([&] { ++calls; return IPtr<IClock>(new TOtherClock); }, "F");
    c.Resolve<IClock>("F");
    c.Resolve<IClock>("F");
    EXPECT_EQ(calls, 2);
    IPtr<IClock> inst(new TFixedClock);
    c.RegisterInstance<IClock>(inst, "I");
    EXPECT_EQ(c.Resolve<IClock>("I"), inst);
}
