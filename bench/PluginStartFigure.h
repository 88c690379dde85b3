#pragma once
// How long the start-up scan of the plugin folder takes, each start in a fresh process, as the
// program makes it: every plugin built beside VLT loaded into a process that has not loaded
// them before.

#include <string>

namespace vlt::bench {

// Prints "plugin start ms (N plugins, ...): median (min .. max)" for the plugins in `folder`.
void PrintPluginStartFigures(const std::string& folder);
// The child's side: loads the folder once and prints the milliseconds and the plugins loaded.
int TimePluginStart(const std::string& folder);

}  // namespace vlt::bench
