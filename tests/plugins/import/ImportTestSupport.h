#pragma once
// A sink that keeps what a reader hands over and one that only counts, the quit flag the window
// polls, UTF-16LE files, and the peak memory a reader takes.

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ImportSink.h"

namespace vlt::import::test {

extern std::atomic<std::int32_t> quitFlag;

class RecordingSink : public ImportSink {
  public:
    void addGroup(const GroupRecord& group) override { groups.push_back(group); }
    void addEntry(const EntryRecord& entry) override { entries.push_back(entry); }
    // Hands out the queued IDs first, then 1000, 1001, ...
    std::int32_t drawGroupId() override {
        if (!idQueue.empty()) {
            const std::int32_t id = idQueue.front();
            idQueue.erase(idQueue.begin());
            return id;
        }
        return nextId++;
    }
    void progress(int percent) override { percents.push_back(percent); }

    std::vector<GroupRecord> groups;
    std::vector<EntryRecord> entries;
    std::vector<int> percents;
    std::vector<std::int32_t> idQueue;
    std::int32_t nextId = 1000;
};

// A text as UTF-16LE bytes, without a mark.
inline std::string utf16Le(std::u16string_view text) {
    std::string le;
    for (char16_t c : text) {
        le += static_cast<char>(c & 0xFF);
        le += static_cast<char>(c >> 8);
    }
    return le;
}

// The peak of resident memory since the mark, past what was resident at the mark.
class MemoryPeak {
  public:
    MemoryPeak() {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        start_ = field("VmRSS:");
    }
    long grownKb() const { return field("VmHWM:") - start_; }

  private:
    static long field(const std::string& name) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(name, 0) == 0) {
                return std::stol(line.substr(name.size()));
            }
        }
        return -1;
    }
    long start_ = 0;
};

// Keeps nothing, so that what a reader takes is measured alone.
class CountingSink : public ImportSink {
  public:
    void addGroup(const GroupRecord&) override {}
    void addEntry(const EntryRecord&) override { ++entries; }
    std::int32_t drawGroupId() override { return nextId++; }
    void progress(int) override {}
    std::size_t entries = 0;
    std::int32_t nextId = 0;
};

}  // namespace vlt::import::test
