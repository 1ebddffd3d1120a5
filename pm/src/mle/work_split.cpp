// The store's threads: started once, woken for each split call, joined with the store.
#include "mle/work_split.h"

#include <exception>

namespace pm::mle {

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker that has just tested its condition cannot miss the
        // wake-up and sleep on through the join.
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void Workers::start() {
    std::lock_guard lock(mutex_);
    // The extra one counts the calling thread: with max_threads 12, eleven are started, and a
    // later call adds none.
    while (threads_.size() + 1 < split_.max_threads) {
        threads_.emplace_back([this] { serve(); });
    }
}

void Workers::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || (job_ && next_ < parts_); });
        if (stop_) {
            return;
        }
        const std::size_t index = next_++;
        // Stays valid without the lock: run() cannot return before this part is counted off
        // unfinished_.
        const std::function<void(std::size_t)>& job = *job_;
        lock.unlock();
        job(index);
        lock.lock();
        if (--unfinished_ == 0) {
            done_.notify_all();
        }
    }
}

bool Workers::take(std::size_t& index) {
    std::lock_guard lock(mutex_);
    if (next_ >= parts_) {
        return false;
    }
    index = next_++;
    return true;
}

void Workers::finished() {
    std::lock_guard lock(mutex_);
    // Needs no notify, since the thread that waits on done_ is this one, and it tests the count
    // before sleeping.
    --unfinished_;
}

void Workers::run(std::size_t parts, const std::function<void(std::size_t)>& part) {
    if (parts <= 1) {
        if (parts == 1) {
            part(0);
        }
        return;
    }
    start();
    std::vector<std::exception_ptr> failures(parts);
    // An exception leaving a worker's thread would end the process; each part writes only its own
    // slot, so no lock is needed.
    const std::function<void(std::size_t)> guarded = [&](std::size_t i) {
        try {
            part(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    {
        std::lock_guard lock(mutex_);
        job_ = &guarded;
        next_ = 0;
        parts_ = parts;
        unfinished_ = parts;
    }
    wake_.notify_all();
    // The calling thread takes parts as well, so that the call never waits for a thread to
    // wake while a part is left.
    for (std::size_t index = 0; take(index);) {
        guarded(index);
        finished();
    }
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return unfinished_ == 0; });
        job_ = nullptr;
        parts_ = 0;
    }
    // The lowest part number wins, not the earliest failure: if parts 2 and 5 throw, 2 is rethrown
    // and 5 dropped.
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace pm::mle
