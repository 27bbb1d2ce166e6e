/*
 * Gives each test a plug-ins manager that starts from empty process-wide descriptors. A test
 * registers its engines first, then asks for the loaded manager, which takes the fake controller
 * by raw pointer. Setup and teardown both drop the shared singletons, so nothing registered in one
 * test reaches the next.
 */
#pragma once

#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "ProcessHostFakes.h"
#include "StubEngineFixture.h"

#include <memory>
#include <string>

// A plug-ins manager over stub engine libraries named by the process-wide
// processor descriptors, with the fake controller.
class PlugInsManagerFixture : public StubEngineFixture {
protected:
    using PlugInsManager = Ondrel::WrapperLib::PlugInsManager;
    using ProcessorDescriptors = Ondrel::WrapperLib::ProcessorDescriptors;

    PlugInsManagerFixture()
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("description", CLog::kDebug);
        CSingleton<ProcessorDescriptors>::DestroyInstance();
        CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::DestroyInstance();
        Control();
        mController = std::make_unique<FakeProcessHostController>(5);
    }
    ~PlugInsManagerFixture() override
    {
        // The manager goes first, while the descriptors and the controller it was given still
        // exist.
        mManager.reset();
        CSingleton<ProcessorDescriptors>::DestroyInstance();
        CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::DestroyInstance();
    }

    void AddEngine(const std::string& instanceName, bool isMain, const std::string& path = StubEnginePath("OrvexStubEngine"))
    {
        CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor(path, instanceName, isMain);
    }

    // A manager with its factories loaded (slot 0 holds the main processor).
    PlugInsManager& LoadedManager()
    {
        // A second call replaces the manager, so references from an earlier call dangle.
        mManager = std::make_unique<PlugInsManager>();
        EXPECT_TRUE(mManager->Init(mController.get(), nullptr));
        EXPECT_TRUE(mManager->LoadPlugInsFactories());
        return *mManager;
    }

    // Declared before the manager, so it is destroyed after it.
    std::unique_ptr<FakeProcessHostController> mController;
    std::unique_ptr<PlugInsManager> mManager;
};
