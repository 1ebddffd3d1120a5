// Values handed to a disposal are destroyed on its thread, every one of them, before it ends.
#include "base/disposal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pm {
namespace {

// Notes the thread that destroys it; a moved-from one notes nothing.
struct Noted {
    struct Log {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
    };
    Log* log;
    explicit Noted(Log& l) : log(&l) {}
    Noted(Noted&& other) noexcept : log(std::exchange(other.log, nullptr)) {}
    Noted& operator=(Noted&&) = delete;
    ~Noted() {
        if (log) {
            std::lock_guard lock(log->mutex);
            log->threads.push_back(std::this_thread::get_id());
        }
    }
};

TEST(Disposal, DestroysEveryValueOnItsOwnThreadBeforeItEnds) {
    Noted::Log log;
    {
        Disposal<Noted> disposal;
        for (int i = 0; i < 100; ++i) {
            disposal.dispose(Noted(log));
        }
    }
    ASSERT_EQ(log.threads.size(), 100u);
    EXPECT_TRUE(std::none_of(log.threads.begin(), log.threads.end(),
                             [](std::thread::id id) { return id == std::this_thread::get_id(); }));
}

} // namespace
} // namespace pm
