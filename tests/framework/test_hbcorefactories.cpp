/*
 * Checks that the managers and small data objects of the core units can be had both through
 * ServiceLocator and through FMCreateInterface. The shared managers must come back as one object
 * whichever way is used, while interface containers are new on each request. The units are
 * initialized ahead of the first lookup.
 */
#include "framework/HbCoreFactories.h"

#include "framework/HbClassLists.h"
#include "framework/HbDateUtils.h"
#include "framework/HbFreeNotification.h"
#include "framework/HbObserver.h"
#include "framework/HbProcesses.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>

TEST(CoreFactories, ProcessWideManagersReachedThroughContainerAndFactories)
{
    HbCoreUnitsInitialize();
    HbCoreUnitsInitialize();  // a second call changes nothing

    IPtr<IHbFreeNotifyManager> fromContainer = ServiceLocator::GetService<IHbFreeNotifyManager>();
    IPtr<IHbFreeNotifyManager> fromFactory = FMCreateInterface<IHbFreeNotifyManager>();
    ASSERT_TRUE(fromContainer);
    EXPECT_EQ(fromContainer.get(), fromFactory.get());
    // The cast turns the concrete manager into the same interface base, so that two addresses of
    // one kind are compared.
    EXPECT_EQ(fromContainer.get(), static_cast<IHbFreeNotifyManager*>(THbFreeNotificationManager::DefaultManager()));

    IPtr<IHbObserverManager> o1 = ServiceLocator::GetService<IHbObserverManager>();
    IPtr<IHbObserverManager> o2 = ServiceLocator::GetService<IHbObserverManager>();
    EXPECT_EQ(o1.get(), o2.get());

    // the interface container: a new object each time, from container and factory
    IPtr<IHbInterfaceContainer> c1 = ServiceLocator::GetService<IHbInterfaceContainer>();
    IPtr<IHbInterfaceContainer> c2 = FMCreateInterface<IHbInterfaceContainer>();
    ASSERT_TRUE(c1 && c2);
    EXPECT_NE(c1.get(), c2.get());

    IPtr<IHbCurrentDateTime> d1 = ServiceLocator::GetService<IHbCurrentDateTime>();
    IPtr<IHbCurrentDateTime> d2 = ServiceLocator::GetService<IHbCurrentDateTime>();
    ASSERT_TRUE(d1);
    EXPECT_EQ(d1.get(), d2.get());

    // Just a non-null result is asked for here; whether these objects are shared or new is left
    // open.
    EXPECT_TRUE(FMCreateInterface<IHbProcessResult>());
    EXPECT_TRUE(ServiceLocator::GetService<IHbProcessResult>());
    EXPECT_TRUE(FMCreateInterface<IHbProcessDataCollection>());
    EXPECT_TRUE(ServiceLocator::GetService<IHbProcessDataCollection>());
}
