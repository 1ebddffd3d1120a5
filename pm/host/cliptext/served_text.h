// Our text as an agent serves it, in the forms other programs ask for.
#pragma once

#include "base/outgoing_text.h"
#include "base/shared_text.h"

#include <memory>
#include <string>

namespace pm::cliptext {

// A text in the desktop's form already is served as it is. Our CF_TEXT is held as pm handed it
// over (pm's clipboard holds those very bytes), and its desktop form is made when a program asks
// for it, on the agent's thread: it lives as long as a transfer holds it and is made again for
// a later request, so a second whole copy of a text of hundreds of megabytes is there only
// while another program reads it. The Latin-1 form of STRING is made the same way.
//
// The forms are made on the thread that asks for them; one ServedText is used by one thread.
class ServedText {
public:
    ServedText() = default;
    explicit ServedText(SharedText desktop_form) : ready_(std::move(desktop_form)) {}
    explicit ServedText(OutgoingText cf_text) : cf_text_(std::move(cf_text)) {}

    // False when there is no text (we serve nothing).
    explicit operator bool() const { return ready_ || cf_text_.keeper; }
    // What keeps the text's bytes, for letting go of them elsewhere.
    std::shared_ptr<const void> holder() const;

    // UTF-8, LF line ends.
    SharedText desktop_form() const;
    // ISO 8859-1, for STRING: the desktop form itself when that is plain ASCII.
    SharedText latin1() const;

private:
    SharedText ready_;
    OutgoingText cf_text_;
    mutable std::weak_ptr<const std::string> made_;
    mutable std::weak_ptr<const std::string> latin1_;
};

} // namespace pm::cliptext
