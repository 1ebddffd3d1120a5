// The forms of our text, made when they are asked for.
#include "served_text.h"

#include "text_encoding.h"

#include "base/utf8_scan.h"

namespace pm::cliptext {

std::shared_ptr<const void> ServedText::holder() const {
    if (ready_) {
        return ready_;
    }
    return cf_text_.keeper;
}

SharedText ServedText::desktop_form() const {
    if (ready_) {
        return ready_;
    }
    SharedText made = made_.lock();
    if (!made && cf_text_.keeper) {
        made = std::make_shared<const std::string>(pm::desktop_form(cf_text_));
        made_ = made;
    }
    return made;
}

SharedText ServedText::latin1() const {
    SharedText latin1 = latin1_.lock();
    if (latin1) {
        return latin1;
    }
    const SharedText utf8 = desktop_form();
    if (!utf8) {
        return nullptr;
    }
    // Plain ASCII reads the same in both encodings.
    latin1 =
        utf8::is_ascii(*utf8) ? utf8 : std::make_shared<const std::string>(utf8_to_latin1(*utf8));
    latin1_ = latin1;
    return latin1;
}

} // namespace pm::cliptext
