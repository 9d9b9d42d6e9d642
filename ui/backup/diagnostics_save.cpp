#include "ui/backup/diagnostics_save.h"

#include <chrono>
#include <optional>

#include "core/format.h"
#include "core/safe_format.h"
#include "core/trace.h"
#include "platform/platform.h"
#include "toolkit/backend.h"
#include "toolkit/window_ops.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

}  // namespace

// Takes the system clock's time since the Unix epoch in 100-ns ticks and adds the 1601-to-1970
// offset, so a clock reading exactly at the Unix epoch returns kUnixEpochAsFileTime itself.
std::uint64_t SystemNowFileTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(sinceEpoch);
    return kUnixEpochAsFileTime + static_cast<std::uint64_t>(ticks.count());
}

std::string DiagnosticsFileName(const std::string& baseName, std::uint64_t nowFileTime) {
    const auto local = zelvin::CurrentPlatform().UtcFileTimeToLocalCalendar(nowFileTime);
    // When the platform cannot turn the time into a local calendar date, the name carries no date
    // rather than a wrong one.
    if (!local) return baseName + ".txt";
    return baseName + FormatString(" %04d-%02d-%02d.txt", local->year, local->month, local->day);
}

void SaveDiagnostics(const PageContext& context, zelvin::tk::WindowHandle owner, const DiagnosticsOptions& options) {
    using namespace zelvin::tk;
    const CUISTR& text = context.text;
    FileDialogRequest request;
    request.save = true;
    request.title = text.IDS_DIAGNOSTICS_TITLE;
    request.filterName = text.IDS_DIAGNOSTICS_FILTER;
    request.extension = "txt";
    request.suggestedName = DiagnosticsFileName(text.IDS_DIAGNOSTICS_FILE_NAME, options.nowFileTime);
    // A cancelled dialog returns before the report is built, so cancelling costs nothing and shows
    // nothing.
    const std::optional<std::string> path = CurrentBackend().ChooseFile(owner, request);
    if (!path) return;

    const std::string report = BuildDiagnosticsReport(context, options);
    const bool written = zelvin::CurrentPlatform().WriteWholeFile(*path, DiagnosticsFileBytes(report));
    // The size traced is the report's own; the bytes written are three more because of the
    // byte-order mark.
    TraceOut("[Zelvin] SaveDiagnostics: %u bytes to %s %s\n", static_cast<unsigned>(report.size()), path->c_str(),
             written ? "written" : "failed");
    if (written) {
        ShowMessageBox(owner, FormatText(text.IDS_DIAGNOSTICS_SAVED, {*path}), text.IDS_APCONFIGMSG,
                       kMbOk | kMbIconInformation);
    } else {
        ShowMessageBox(owner, FormatText(text.IDS_DIAGNOSTICS_FAILED, {*path}), text.IDS_APCONFIGMSG,
                       kMbOk | kMbIconExclamation);
    }
}
