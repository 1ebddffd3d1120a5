// Large text buffers handed back by their last holder and handed out again.
#include "text_recycler.h"

#include <utility>

namespace pm::cliptext {

std::shared_ptr<TextRecycler> TextRecycler::make() {
    return std::shared_ptr<TextRecycler>(new TextRecycler());
}

std::string TextRecycler::take(std::size_t bytes) {
    std::string buffer;
    {
        std::lock_guard lock(mutex_);
        if (bytes < kSmallestKept || kept_.capacity() < bytes) {
            return buffer;
        }
        buffer.swap(kept_);
    }
    buffer.clear();
    return buffer;
}

SharedText TextRecycler::share(std::string text) {
    if (text.capacity() < kSmallestKept) {
        return std::make_shared<const std::string>(std::move(text));
    }
    const bool worth_keeping = text.capacity() <= kLargestKept;
    bool first_out = false;
    if (worth_keeping) {
        std::lock_guard lock(mutex_);
        first_out = out_++ == 0 && kept_.capacity() < text.capacity();
    }
    if (first_out) {
        make_spare(text.capacity(), text.size());
    }
    auto deleter = [recycler = weak_from_this(), worth_keeping](std::string* shared) {
        const std::unique_ptr<std::string> text(shared);
        if (const std::shared_ptr<TextRecycler> alive = recycler.lock()) {
            if (worth_keeping) {
                alive->keep(std::move(*text));
            } else {
                alive->release_.release(std::make_shared<const std::string>(std::move(*text)));
            }
        }
    };
    return SharedText(new std::string(std::move(text)), std::move(deleter));
}

void TextRecycler::make_spare(std::size_t capacity, std::size_t written) {
    // Memory only where it is written: reserving it is quick, the faults go to the other thread.
    std::string spare;
    spare.reserve(capacity);
    const char* memory = spare.data();
    std::lock_guard lock(mutex_);
    if (kept_.capacity() >= spare.capacity()) {
        return;
    }
    kept_.swap(spare);
    unfaulted_ = Unfaulted{memory, written};
}

void TextRecycler::set_ui_idle(bool idle) {
    prefault_.hold(!idle);
    if (!idle) {
        return;
    }
    std::optional<Unfaulted> unfaulted;
    {
        std::lock_guard lock(mutex_);
        unfaulted = std::exchange(unfaulted_, std::nullopt);
    }
    // The buffer may have been handed out or freed since: the prefault copes with either.
    if (unfaulted) {
        prefault_.start(unfaulted->begin, unfaulted->bytes);
    }
}

void TextRecycler::keep(std::string&& buffer) {
    std::string older;
    {
        std::lock_guard lock(mutex_);
        --out_;
        // The larger buffer is kept: it serves more of the texts to come.
        if (buffer.capacity() <= kept_.capacity()) {
            older = std::move(buffer);
        } else {
            older = std::exchange(kept_, std::move(buffer));
        }
    }
    if (older.capacity() >= kSmallestKept) {
        release_.release(std::make_shared<const std::string>(std::move(older)));
    }
}

} // namespace pm::cliptext
