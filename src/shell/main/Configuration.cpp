/*
 * Runs the settings window over the main window. When the user confirms, it stores the edited
 * settings and refreshes the look, then reapplies the .vlt file association, the boss key and the
 * automatic start. A link of another user's that stops the association or the autostart is
 * reported on the error output. Other failures are gathered into one warning message.
 */
#include "shell/main/Configuration.h"

#include <cstdio>
#include <cstdlib>

#include "common/Utf.h"
#include "engine/session/Help.h"
#include "engine/session/SettingsCommands.h"
#include "engine/vault/Engine.h"
#include "platform/Autostart.h"
#include "platform/DataFolder.h"
#include "platform/FileAssociation.h"
#include "shell/dialogs/SettingsWindow.h"
#include "shell/main/BossKey.h"
#include "shell/main/MainWindow.h"

namespace vlt {

void OpenSettingsWindow(Engine& engine, MainWindow& window, const std::string& programFile,
                        const ProgramPaths& paths) {
    const bool portable = paths.PortableMode == 1;
    SettingsWindowServices services;
    services.portable = portable;
    services.bossKeyAvailable = BossKey::available();
    services.showHelp = [&engine, &paths] {
        RunHelp(engine, u16(SettingsWindow::kHelpTopic), paths.ProgramFolder);
    };
    services.resetDefaults = [&engine, portable] { return ResetSettingsFiles(engine, portable); };

    // Modal over the main window, which takes no input meanwhile.
    const std::optional<MainSettings> edited =
        SettingsWindow::ask(engine.settings.Main, services, &window);
    // Cancelled: nothing is applied or registered again, and the idle guards are not restarted.
    if (!edited) {
        return;
    }
    ApplyMainSettings(engine, *edited);
    window.applyLook();
    const MainSettings& m = engine.settings.Main;
    // A failure leaves the setting as chosen: it is applied again on the next Apply.
    std::string associationLink;
    std::string autostartLink;
    // In portable mode no association is written, and it counts as done.
    const bool associated =
        portable || ApplyFileAssociation(m.AssociateVLT == 1, programFile, &associationLink);
    window.registerBossKey();
    const bool autostarted = SetAutostart(m.Autostart == 1, programFile, ::getenv, &autostartLink);
    // Where one link of another user's stops both, it is named once.
    if (!associationLink.empty()) {
        std::fprintf(stderr, "%s: %s\n",
                     associationLink == autostartLink
                         ? "The file association and the automatic start are not set"
                         : "The file association is not set",
                     ForeignLinkReason(associationLink).c_str());
    }
    // Skipped when this is the same link the association line already named. With an empty
    // association link, an autostart link is still reported here.
    if (!autostartLink.empty() && autostartLink != associationLink) {
        std::fprintf(stderr, "The automatic start is not set: %s\n",
                     ForeignLinkReason(autostartLink).c_str());
    }
    std::u16string failed;
    if (!associated) {
        failed = u"The .vlt file association could not be set.";
    }
    if (!autostarted) {
        // When both fail, the two sentences are joined by a newline in one message.
        failed += (failed.empty() ? u"" : u"\n") +
                  std::u16string(u"The automatic start could not be set.");
    }
    if (!failed.empty()) {
        engine.desktop.Message(u"Warning", failed, MessageIcon::Warning);
    }
    // Restarts the clearing and auto-close timers through the hook Application sets. The check
    // covers a window with no hook set.
    if (window.startIdleGuards) {
        window.startIdleGuards();
    }
}

}  // namespace vlt
