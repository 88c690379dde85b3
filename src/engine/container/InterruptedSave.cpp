/*
 * Finds rescue copies in the folder of the configuration file and asks the user whether to open
 * one. RescueDataFolder names that folder, or is empty when no configuration path is set.
 * RescueCopyOf takes the copy found there for a path. CopyThatTore keeps only a copy from which
 * TornByRewriteFrom says the open file was torn. OfferRescueCopy words its question by the
 * CopyOffer reason, quoting both files' modification dates.
 */
#include "engine/container/InterruptedSave.h"

#include <utility>

#include "common/Folders.h"
#include "common/Utf.h"
#include "engine/container/TornRewrite.h"
#include "engine/text/DateText.h"
#include "engine/view/EntryRows.h"

namespace vlt {

namespace {

std::u16string dateText(const timespec& time) {
    return EntryDateText(LocalDate(time.tv_sec));
}

}  // namespace

std::string RescueDataFolder(const Engine& engine) {
    if (engine.ConfigPath.empty()) {
        return {};
    }
    const std::string folder = FolderOf(engine.ConfigPath);
    // The slash is added only when missing, so "a/b" becomes "a/b/" while "a/b/" stays as it is.
    return folder.ends_with('/') ? folder : folder + "/";
}

FoundCopy RescueCopyOf(const Engine& engine, const std::u16string& path) {
    return FindRescueCopy(toUtf8(path), RescueDataFolder(engine));
}

FoundCopy CopyThatTore(const Engine& engine, const std::u16string& path, const FileSource& file) {
    // Copies are tried in the order FindRescueCopies returns them, and the first match is moved
    // out with its open file. No match gives an empty FoundCopy, whose empty path callers test.
    for (FoundCopy& copy : FindRescueCopies(toUtf8(path), RescueDataFolder(engine))) {
        if (TornByRewriteFrom(file, copy.file)) {
            return std::move(copy);
        }
    }
    return {};
}

bool OfferRescueCopy(Engine& engine, const std::u16string& copyPath, const struct stat& copy,
                     const struct stat& file, CopyOffer why) {
    engine.log.Trace(u"Found the copy of an interrupted save: \"" + copyPath + u"\"",
                     "OpenContainer");
    // The copy was written when the save began: its date says how much it may lack.
    const std::u16string date = dateText(copy.st_mtim);
    const std::u16string changed = u"This file, last changed on " + dateText(file.st_mtim);
    // The copy is only read: the vault stays the file's own, so saving it writes the file, and
    // the copy goes only once that save succeeded.
    const std::u16string question =
        why == CopyOffer::DamagedFile
            ? changed + u", is damaged, but a save that was interrupted on " + date +
                  u" left a complete copy of it at the following location:\r\n\r\n" + copyPath +
                  u"\r\n\r\nWould you like to open the copy? Saving it then repairs the file."
            : changed + u", was left incomplete by a save that was interrupted on " + date +
                  u". That save left a complete copy of it, which opens with this password, at "
                  u"the following location:\r\n\r\n" +
                  copyPath +
                  u"\r\n\r\nWould you like to open the copy? Saving it then repairs the file.";
    // True only when the user answers yes; either answer is traced under "OpenContainer".
    if (!engine.desktop.AskYesNo(u"Warning", question, MessageIcon::Question)) {
        engine.log.Trace(u"User declined the copy", "OpenContainer");
        return false;
    }
    engine.log.Trace(u"Opening the copy instead", "OpenContainer");
    return true;
}

}  // namespace vlt
