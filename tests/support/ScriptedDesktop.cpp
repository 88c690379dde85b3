/*
 * Implements a Desktop for tests that records each call the engine makes and answers dialogs from
 * queues that the test fills beforehand. Every dialog goes through `next`, which pops the front
 * answer or, when the queue is empty, returns a default-constructed value and notes a label in
 * `unexpected`. The optional hooks run before the answer is taken, so a hook can act while a
 * dialog is open, including queuing the answer that dialog then returns. `Progress_Update` routes
 * through `ProcessPendingEvents`, so `onPendingEvents` fires on every progress step. The
 * row-selection methods keep `selectedEntryRow` within the rows currently shown.
 */
#include "ScriptedDesktop.h"

#include "common/Utf.h"

namespace vlt::test {

namespace {

// The next scripted answer; without one, the empty answer (No, cancel) and a note of the surprise.
template <typename T>
T next(std::deque<T>& queue, std::vector<std::string>& unexpected, std::string what) {
    // For bool this yields false, for strings an empty one, and for optional types none, which the
    // engine reads as No or Cancel.
    if (queue.empty()) {
        unexpected.push_back(std::move(what));
        return T{};
    }
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

}  // namespace

void ScriptedDesktop::Message(std::u16string_view caption, std::u16string_view text,
                              MessageIcon icon) {
    messages.push_back({std::u16string(caption), std::u16string(text), icon, false});
    if (onMessage) {
        onMessage();
    }
}

bool ScriptedDesktop::AskYesNo(std::u16string_view caption, std::u16string_view text,
                               MessageIcon icon) {
    messages.push_back({std::u16string(caption), std::u16string(text), icon, true});
    if (onQuestion) {
        onQuestion();
    }
    // The hook runs before `next`, so a hook that pushes onto `yesNoAnswers` supplies this
    // question's answer. The label carries the question text in UTF-8, so a failing test shows
    // which question went unscripted.
    return next(yesNoAnswers, unexpected, "question: " + toUtf8(text));
}

std::u16string ScriptedDesktop::OpenFileRequester(std::u16string_view, std::u16string_view) {
    return next(openFileAnswers, unexpected, "open-file requester");
}

std::vector<std::u16string> ScriptedDesktop::OpenFilesRequester(std::u16string_view,
                                                                std::u16string_view) {
    return next(openFilesAnswers, unexpected, "open-files requester");
}

std::u16string ScriptedDesktop::PathRequester(std::u16string_view) {
    return next(pathAnswers, unexpected, "folder requester");
}

void ScriptedDesktop::SetClipboardText(std::u16string_view text) {
    clipboardText = text;
    clipboardOwned = true;
    clipboardCopies.emplace_back(text);
}

std::u16string ScriptedDesktop::SaveFileRequester(std::u16string_view, std::u16string_view,
                                                  std::u16string_view) {
    return next(saveFileAnswers, unexpected, "save-file requester");
}

SecureText ScriptedDesktop::AskPassword(PasswordMode mode) {
    passwordModes.push_back(mode);
    // Unscripted, the dialog yields an empty SecureText.
    return SecureText(next(passwordAnswers, unexpected, "password dialog"));
}

void ScriptedDesktop::Progress_Open(std::u16string_view, std::u16string_view) {
    ++progressOpen;
}

void ScriptedDesktop::Progress_Update(int value) {
    progressValues.push_back(value);
    // Each update also counts in `pendingEventCalls` and runs `onPendingEvents`, letting a test
    // act partway through a long operation.
    ProcessPendingEvents();
}

void ScriptedDesktop::Progress_Close() {
    // `progressOpen` is a balance rather than a flag: each open adds one and each close subtracts
    // one, so matched pairs leave it at 0.
    --progressOpen;
}

void ScriptedDesktop::ProcessPendingEvents() {
    ++pendingEventCalls;
    if (onPendingEvents) {
        onPendingEvents();
    }
}

void ScriptedDesktop::ClearViews() {
    ++viewsCleared;
    entryRows = {};
    selectedEntryRow = -1;
    comment.clear();
}

void ScriptedDesktop::ShowEntryRows(EntryRows rows, int selectRow) {
    ++listRefreshes;
    entryRows = std::move(rows);
    // The selection is kept only if `row` finds that row. For example, selectRow 5 with three rows
    // shown leaves -1. `selectedEntryRows` is left unchanged here.
    selectedEntryRow = entryRows.row(selectRow) != nullptr ? selectRow : -1;
}

void ScriptedDesktop::SetStatusField(int field, std::u16string_view text) {
    // `status` has three slots, so any other field number is dropped silently.
    if (field >= 0 && field < 3) {
        status[field] = text;
    }
}

void ScriptedDesktop::SelectEntryRow(int row) {
    selectedEntryRow = entryRows.row(row) != nullptr ? row : -1;
    // Replaces any multi-selection with this single row, or with nothing when the row is not
    // shown.
    selectedEntryRows.clear();
    if (selectedEntryRow >= 0) {
        selectedEntryRows.push_back(row);
    }
}

void ScriptedDesktop::FindWindow(SearchOptions& options,
                                 const std::function<bool(const SearchOptions&)>& search) {
    findWindowFills.push_back(options);
    SearchOptions shown = options;
    bool closed = false;
    // Each queued press is passed to `search` until one returns true. For example, with presses A,
    // B and C, if search(A) is false and search(B) is true, `options` becomes B and C stays queued
    // for the next opening.
    while (!closed && !findPresses.empty()) {
        shown = findPresses.front();
        findPresses.pop_front();
        closed = search(shown);
    }
    // Without a closing press, the caller gets `findShownAtCancel` if set. Otherwise it gets the
    // last press, or its own options if no press was queued.
    if (!closed && findShownAtCancel) {
        shown = *findShownAtCancel;
    }
    options = shown;
}

std::optional<MassModifyChoice> ScriptedDesktop::MassModifyWindow(
    const std::vector<GroupChoice>& groups, std::int32_t now) {
    massModifyGroups = groups;
    massModifyNow = now;
    // Only the last opening's groups and time are kept; each call overwrites them.
    return next(massModifyAnswers, unexpected, "mass-modify window");
}

std::vector<std::u16string> ScriptedDesktop::messageTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& m : messages) {
        texts.push_back(m.text);
    }
    return texts;
}

const ShownMessage* ScriptedDesktop::lastMessage() const {
    return messages.empty() ? nullptr : &messages.back();
}

std::optional<Group> ScriptedDesktop::OpenGroupWindow(const Group& start, GroupWindowMode mode,
                                                      const RecordList<Group>&) {
    groupWindowCalls.push_back({start, mode});
    if (onGroupWindow) {
        onGroupWindow();
    }
    return next(groupWindowAnswers, unexpected, "group window");
}

std::optional<Entry> ScriptedDesktop::OpenEntryWindow(const Entry& input, int mode) {
    entryWindowInputs.push_back(input);
    entryWindowModes.push_back(mode);
    if (onEntryWindow) {
        onEntryWindow();
    }
    return next(entryWindowAnswers, unexpected, "entry window");
}

}  // namespace vlt::test
