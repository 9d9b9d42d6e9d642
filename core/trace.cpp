#include "core/trace.h"

#include <cstdarg>
#include <mutex>
#include <string>

#include "core/format.h"
#include "core/nvap_binding.h"
#include "platform/platform.h"

namespace {

// A fixed ring of lines: `next` is where the next line goes, `size` how many
// slots hold a line. Guarded by its mutex: a trace may come from any thread.
class TraceRing {
public:
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_[next_] = line;
        next_ = (next_ + 1) % kTraceRingLines;
        if (size_ < kTraceRingLines) ++size_;
    }
    std::vector<std::string> Snapshot() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> result;
        result.reserve(size_);
        const std::size_t oldest = (next_ + kTraceRingLines - size_) % kTraceRingLines;
        for (std::size_t i = 0; i < size_; ++i) result.push_back(lines_[(oldest + i) % kTraceRingLines]);
        return result;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::string& line : lines_) line.clear();
        next_ = 0;
        size_ = 0;
    }

private:
    mutable std::mutex mutex_;
    std::string lines_[kTraceRingLines];
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

// Made on first use, so a trace from another object's static initialisation
// finds it ready, and never destroyed, so one from a destructor at exit does.
TraceRing& Ring() {
    static TraceRing* const ring = new TraceRing;
    return *ring;
}

}  // namespace

int TraceOut(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = FormatStringV(format, args, kTraceLineChars);
    va_end(args);
    Ring().Add(line);
    if (NVAPAPI.m_Settings.debugMode) zelvin::CurrentPlatform().DebugOutput(line);
    return static_cast<int>(line.size());
}

std::vector<std::string> RecentTraceLines() { return Ring().Snapshot(); }

void ClearRecentTraceLines() { Ring().Clear(); }
