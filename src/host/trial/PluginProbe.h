#pragma once
// What the host asks of a plugin library as it loads it: the signature that makes it a plugin,
// and who it says it is, through its optional exports. The trial program asks the same of a new
// or changed library first, in a process of its own (see host/PluginTrial.h). Plain C++ without
// Qt, so that the trial program stays small.

#include <cstdint>
#include <string>

namespace vlt {

struct PluginIdentity {
    std::u16string Name;
    std::u16string Version;
    std::u16string Description;
    std::u16string Author;
    std::int32_t IconSize = 0;
    const void* IconAddress = nullptr;  // an icon file in the library's memory
    std::int32_t Type = 0;              // a tool when the plugin does not say
};

// Why the open library is no VLT plugin ("it does not export Plugin_GetSignature", "its signature
// is not VLTPlugin_v4.0"); null when its signature is exactly VLTPlugin_v4.0.
const char* signatureRefusal(void* library);
// Calls each identity export the library has, in the host's order, and copies what it returns;
// a missing export leaves "" or 0.
PluginIdentity readIdentity(void* library);

}  // namespace vlt
