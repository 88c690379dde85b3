#pragma once
// How long the start-up scan of the plugin folder takes, each start in a fresh process, as the
// program makes it: every plugin built beside VLT loaded into a process that has not loaded
// them before.

#include <string>

namespace vlt::bench {

// Prints "plugin start ms (N plugins, ...): median (min .. max)" for the plugins in `folder`: a
// first start, when no file was tried before, and a later one, when every file was.
void PrintPluginStartFigures(const std::string& folder);
// The child's side: loads the folder once, remembering the files tried in `record`, and prints
// the milliseconds and the plugins loaded.
int TimePluginStart(const std::string& folder, const std::string& record);

}  // namespace vlt::bench
