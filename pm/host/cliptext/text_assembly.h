// Another program's clipboard text put together as its bytes come in, in the agent's form.
#pragma once

#include "text_form.h"
#include "text_recycler.h"

#include "base/shared_text.h"
#include "base/utf8.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pm::cliptext {

enum class SourceEncoding { Utf8, Latin1 };

// Every clipboard agent reads into one of these, so that the X11 and the Wayland clipboards
// hand over texts in exactly the same form, under the same limits.
class TextAssembly {
public:
    // An owner that keeps sending past this is broken or hostile: its text is given up on.
    static constexpr std::size_t kMaxText = std::size_t{1} << 30;

    explicit TextAssembly(TextForm form) : form_(form) {}

    // A text whose size is known: room for `expected` bytes of the owner's.
    void begin(std::size_t expected);
    // A text sent as a stream of unknown length, of at least `announced` bytes (0 if nothing
    // is said, and an owner may lie): room for the larger of that and the last text, within
    // bounds.
    void begin_stream(std::size_t announced);
    // The owner's next bytes; false (and nothing added) when the text would pass kMaxText.
    bool add(std::string_view bytes, SourceEncoding encoding);
    // The whole text, in the form asked for; the assembly is empty again.
    std::string take();
    void cancel();
    // A text taken from here, shared; its buffer is used again for a later text once nobody
    // holds it.
    SharedText share(std::string text) { return recycler_->share(std::move(text)); }
    // Where those buffers wait; other threads may tell it that the UI is idle.
    const std::shared_ptr<TextRecycler>& recycler() const { return recycler_; }

private:
    // A buffer with room for `bytes`: the recycled one where it is large enough, else a new one.
    std::string room_for(std::size_t bytes);

    TextForm form_;
    // The text so far: as sent, the owner's bytes (the text itself once the last is in); in
    // the CR LF form, the conversion they go through as they come.
    std::string staging_;
    std::optional<utf8::Normalizer> normalizer_;
    std::shared_ptr<TextRecycler> recycler_ = TextRecycler::make();
    std::size_t received_ = 0; // the owner's bytes in this text
    // The size of the last text read: how much room the next stream is given at once, so that
    // it is not copied from smaller buffers as it grows.
    std::size_t last_text_size_ = 0;
};

} // namespace pm::cliptext
