// A test fixture with a shown platform window of Width x Height client
// pixels whose events go to an Events object; after each test the window
// and any services the test replaced are gone again.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Application.h"
#include "platform/PlatformWindow.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"

template <class Events, int Width, int Height>
class ShownWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePlatformApplication();
        window = std::make_unique<PlatformWindow>(&events);
        window->PlaceWindow(0, 0, Width, Height);
        window->Show();
        ProcessPendingEvents();
    }
    void TearDown() override
    {
        window.reset();
        ResetServices();
        ProcessPendingEvents();
    }

    Events events;
    std::unique_ptr<PlatformWindow> window;
};
