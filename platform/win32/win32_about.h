// The Win32 side of the About page's services: version resources, file
// times and the network adapters with their IPv4 settings.
#pragma once

#include "platform/platform.h"

namespace zelvin {

std::optional<Platform::FileVersion> Win32FileVersionResource(const std::string& path);
std::optional<uint64_t> Win32FileModificationTime(const std::string& path);
std::optional<std::vector<Platform::NetworkAdapter>> Win32NetworkAdapters();

}  // namespace zelvin
