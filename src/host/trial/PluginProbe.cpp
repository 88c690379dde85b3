/*
 * Asks an opened plugin library for its exports by name: signatureRefusal checks for the exact
 * signature text, and readIdentity gathers the optional identity answers, falling back to an empty
 * or default value for each export that is missing.
 */
#include "host/trial/PluginProbe.h"

#include <dlfcn.h>

#include "PluginABI.h"

namespace vlt {
namespace {

template <typename Fn>
Fn exportOf(void* library, const char* name) {
    // A null handle would search the whole process instead.
    return library != nullptr ? reinterpret_cast<Fn>(::dlsym(library, name)) : nullptr;
}

// All four text exports are called through the name export's function type; a missing export and a
// null answer both give an empty string.
std::u16string text(void* library, const char* name) {
    auto fn = exportOf<Plugin_GetName_Fn>(library, name);
    const VLT_Char* answer = fn != nullptr ? fn() : nullptr;
    return answer != nullptr ? std::u16string(answer) : std::u16string();
}

}  // namespace

const char* signatureRefusal(void* library) {
    auto signature = exportOf<Plugin_GetSignature_Fn>(library, "Plugin_GetSignature");
    if (signature == nullptr) {
        return "it does not export Plugin_GetSignature";
    }
    const VLT_Char* answer = signature();
    // A null answer is refused as a wrong signature rather than read.
    if (answer == nullptr || std::u16string_view(answer) != VLT_PLUGIN_SIGNATURE) {
        return "its signature is not VLTPlugin_v4.0";
    }
    return nullptr;
}

PluginIdentity readIdentity(void* library) {
    PluginIdentity identity;
    identity.Name = text(library, "Plugin_GetName");
    identity.Version = text(library, "Plugin_GetVersion");
    identity.Description = text(library, "Plugin_GetDescription");
    identity.Author = text(library, "Plugin_GetAuthor");
    auto iconSize = exportOf<Plugin_GetIconSize_Fn>(library, "Plugin_GetIconSize");
    auto iconAddress = exportOf<Plugin_GetIconAddress_Fn>(library, "Plugin_GetIconAddress");
    // Without a type export the plugin counts as a tool; icon size and icon address fall back to
    // zero and null each on its own.
    auto type = exportOf<Plugin_GetType_Fn>(library, "Plugin_GetType");
    identity.IconSize = iconSize != nullptr ? iconSize() : 0;
    identity.IconAddress = iconAddress != nullptr ? iconAddress() : nullptr;
    identity.Type = type != nullptr ? type() : VLT_PLUGIN_TOOL;
    return identity;
}

}  // namespace vlt
