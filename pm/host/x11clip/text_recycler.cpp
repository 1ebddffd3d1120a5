// Large text buffers handed back by their last holder and handed out again.
#include "text_recycler.h"

#include <utility>

namespace pm::x11 {

std::shared_ptr<TextRecycler> TextRecycler::make() {
    return std::shared_ptr<TextRecycler>(new TextRecycler());
}

std::string TextRecycler::take(std::size_t bytes) {
    std::string buffer;
    {
        std::lock_guard lock(mutex_);
        if (kept_.capacity() < bytes) {
            return buffer;
        }
        buffer.swap(kept_);
    }
    buffer.clear();
    return buffer;
}

SharedText TextRecycler::share(std::string text) {
    const bool worth_keeping = text.capacity() >= kSmallestKept && text.capacity() <= kLargestKept;
    if (!worth_keeping) {
        return std::make_shared<const std::string>(std::move(text));
    }
    auto deleter = [recycler = weak_from_this()](std::string* shared) {
        const std::unique_ptr<std::string> text(shared);
        if (const std::shared_ptr<TextRecycler> alive = recycler.lock()) {
            alive->keep(std::move(*text));
        }
    };
    return SharedText(new std::string(std::move(text)), std::move(deleter));
}

void TextRecycler::keep(std::string&& buffer) {
    std::string older;
    {
        std::lock_guard lock(mutex_);
        // The larger buffer is kept: it serves more of the texts to come.
        if (buffer.capacity() <= kept_.capacity()) {
            older = std::move(buffer);
        } else {
            older = std::exchange(kept_, std::move(buffer));
        }
    }
    // A buffer of megabytes is unmapped outside the lock.
}

} // namespace pm::x11
