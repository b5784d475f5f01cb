#pragma once
// A process table for tests: a list of live processes that End removes, with switches for the
// ways ending a process can fail.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/process_table.h"

namespace testsupport {

inline platform::ProcessInfo MakeProcess(std::uint32_t id, std::string name, std::uint64_t startTime,
                                         std::uint32_t threads = 1) {
    return {id, std::move(name), threads, startTime};
}

class FakeProcessTable final : public platform::ProcessTable {
public:
    std::vector<platform::ProcessInfo> List() override {
        ++listings;
        if (beforeListing) beforeListing(listings);
        return live;
    }

    bool End(const platform::ProcessInfo& process) override {
        endRequests.push_back(process);
        if (beforeEnd) beforeEnd();
        if (!endSucceeds) return false;
        const auto found = Find(process);
        if (found == live.end()) return false;
        ended.push_back(*found);
        if (exitsWhenEnded) live.erase(found);
        return true;
    }

    bool WaitForExit(const platform::ProcessInfo& process, std::chrono::milliseconds limit) override {
        waitLimits.push_back(limit);
        endRequestsAtWait.push_back(endRequests.size());
        return Find(process) == live.end();
    }

    std::vector<platform::ProcessInfo> live;
    bool endSucceeds = true;                         // false: End is refused, as for another user's process
    bool exitsWhenEnded = true;                      // false: the process outlives any wait
    std::function<void(int listing)> beforeListing;  // listings count from 1
    std::function<void()> beforeEnd;

    int listings = 0;
    std::vector<platform::ProcessInfo> endRequests;
    std::vector<platform::ProcessInfo> ended;
    std::vector<std::chrono::milliseconds> waitLimits;
    std::vector<std::size_t> endRequestsAtWait;  // how many End calls came before each wait

private:
    std::vector<platform::ProcessInfo>::iterator Find(const platform::ProcessInfo& process) {
        return std::find_if(live.begin(), live.end(), [&](const platform::ProcessInfo& entry) {
            return entry.id == process.id && entry.startTime == process.startTime;
        });
    }
};

}  // namespace testsupport
