// A monitoring page in a sheet on the in-memory backend, over the fake
// driver, with the English texts and the trace captured.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "monitor/testing/fake_monitor_driver.h"
#include "platform/memory/memory_platform.h"
#include "toolkit/memory/memory_backend.h"
#include "toolkit/property_sheet.h"
#include "ui/page_context.h"
#include "ui/uistr.h"

// A second page, so the page under test can be left and re-entered.
class OtherMonitorPage : public zelvin::tk::PropertyPage {
public:
    // The layout is built by a lambda that runs at once, so the base class gets a finished layout:
    // a caption and a 100 by 100 size.
    OtherMonitorPage() : PropertyPage([] {
        zelvin::tk::DialogLayout layout;
        layout.caption = "Other";
        layout.cx = 100;
        layout.cy = 100;
        return layout;
    }()) {}
};

template <typename Page>
class MonitorPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform and backend are installed before the language file loads and before any
        // page exists.
        zelvin::SetCurrentPlatform(&platform_);
        zelvin::tk::SetCurrentBackend(&backend_);
        texts_.LoadFile(std::string(ZELVIN_LANGUAGES_DIR) + "/APStr0409.ini");
        // ASSERT stops the test here if the English texts failed to load.
        ASSERT_FALSE(texts_.IDS_YES.empty()) << "the English language file did not load";
        // Debug mode is forced on for each test, and TearDown restores the saved value.
        savedDebugMode_ = NVAPAPI.m_Settings.debugMode;
        NVAPAPI.m_Settings.debugMode = true;
        driver_.Install(api_);
    }
    void TearDown() override {
        // The sheet is destroyed before the page it holds. current is then cleared so that no
        // entry point reaches a fake that is gone.
        sheet_.reset();
        page_.reset();
        NVAPAPI.m_Settings.debugMode = savedDebugMode_;
        FakeMonitorDriver::current = nullptr;
        zelvin::tk::SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // Each page gets the fixture's binding, texts and event log.
    PageContext Context() { return PageContext{api_, texts_, events_, eventsShown_, {}}; }

    // Opens a sheet with the page first (active) and another page second.
    template <typename... Args>
    void OpenSheet(Args&&... args) {
        // The page is constructed with the context first, followed by any extra arguments of the
        // page type.
        page_ = std::make_unique<Page>(Context(), std::forward<Args>(args)...);
        sheet_ = std::make_unique<zelvin::tk::PropertySheet>("Sheet");
        // Added first, so the page under test is index 0 and active when the sheet is created.
        sheet_->AddPage(*page_);
        sheet_->AddPage(other_);
        ASSERT_TRUE(sheet_->Create(nullptr));
    }

    zelvin::tk::Control& Item(int id) { return page_->Item(id); }
    // Maps each timer id of the page's window to its period in milliseconds.
    std::map<unsigned, unsigned> Timers() { return backend_.TimersOf(page_->Handle()); }
    void Advance(unsigned ms) { backend_.AdvanceClock(ms); }
    // Trace lines from `first` on.
    std::vector<std::string> TraceFrom(std::size_t first) {
        // first must not exceed the number of trace lines captured so far.
        return std::vector<std::string>(platform_.debugLines.begin() + static_cast<std::ptrdiff_t>(first),
                                        platform_.debugLines.end());
    }

    zelvin::MemoryPlatform platform_;
    zelvin::tk::MemoryBackend backend_;
    FakeMonitorDriver driver_;
    CNvApApi api_;
    CUISTR texts_;
    // Declared after texts_, so it is constructed after texts_ and destroyed before it.
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    std::unique_ptr<Page> page_;
    OtherMonitorPage other_;
    // Declared last, so on destruction the sheet goes before the pages it holds.
    std::unique_ptr<zelvin::tk::PropertySheet> sheet_;
    bool savedDebugMode_ = false;
};
