// The list box's items and its selection.
#include "controls/listbox/list_model.h"

#include "text/ascii.h"

#include <algorithm>

namespace pm::controls {

namespace {

bool same(char a, char b, Case c) {
    return c == Case::Sensitive ? a == b : lower_ascii(a) == lower_ascii(b);
}

bool starts_with(std::string_view item, std::string_view text, Case c) {
    // The size test comes first, since std::equal would otherwise read past the end of a shorter
    // item. An empty text is a prefix of any item.
    return item.size() >= text.size() && std::equal(text.begin(), text.end(), item.begin(),
                                                    [c](char a, char b) { return same(a, b, c); });
}

bool matches(std::string_view item, std::string_view text, Match match, Case c) {
    switch (match) {
    case Match::Exact: return item.size() == text.size() && starts_with(item, text, c);
    case Match::Prefix: return starts_with(item, text, c);
    case Match::Substring:
        // Adding to `at` rather than subtracting the sizes avoids unsigned wrap when the text is
        // longer than the item; the loop then does not run.
        for (std::size_t at = 0; at + text.size() <= item.size(); ++at)
            if (starts_with(item.substr(at), text, c))
                return true;
        return false;
    }
    return false;
}

} // namespace

bool comes_before(std::string_view a, std::string_view b) {
    const auto folded = [](char x, char y) {
        return static_cast<unsigned char>(lower_ascii(x)) <
               static_cast<unsigned char>(lower_ascii(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    return a < b;
}

std::optional<std::size_t> ListModel::insert_at(std::size_t index, std::string text) {
    if (items_.size() >= kMaxItems)
        return std::nullopt;
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + std::ptrdiff_t(index), Item{std::move(text)});
    // An insertion at or before the selected item pushes it down: with 2 selected, inserting at 2
    // makes it 3, while inserting at 3 leaves it.
    if (selected_ && *selected_ >= index)
        ++*selected_;
    return index;
}

std::optional<std::size_t> ListModel::insert_sorted(std::string text, Order order) {
    // The search relies on the items already being in the requested order. Descending swaps the
    // arguments of comes_before; in both orders upper_bound lands after equal items.
    const auto at = order == Order::Ascending
                        ? std::upper_bound(items_.begin(), items_.end(), text,
                                           [](const std::string& t, const Item& i) {
                                               return comes_before(t, i.text);
                                           })
                        : std::upper_bound(items_.begin(), items_.end(), text,
                                           [](const std::string& t, const Item& i) {
                                               return comes_before(i.text, t);
                                           });
    return insert_at(std::size_t(at - items_.begin()), std::move(text));
}

void ListModel::remove(std::size_t i) {
    // The index must be below count(); it is not checked here.
    items_.erase(items_.begin() + std::ptrdiff_t(i));
    if (selected_ == i)
        selected_.reset();
    else if (selected_ && *selected_ > i)
        --*selected_;
}

void ListModel::clear() {
    items_.clear();
    selected_.reset();
}

std::optional<std::size_t> ListModel::search(std::string_view text, Match match, Case c,
                                             std::optional<std::size_t> after) const {
    const std::size_t n = items_.size();
    // A missing or out-of-range `after` starts at item 0.
    const std::size_t start = after && *after < n ? *after + 1 : 0;
    for (std::size_t k = 0; k < n; ++k) {
        // With 5 items and `after` 3, the order is 4, 0, 1, 2, 3. An empty list skips the loop, so
        // there is no division by zero.
        const std::size_t i = (start + k) % n;
        if (matches(items_[i].text, text, match, c))
            return i;
    }
    return std::nullopt;
}

bool ListModel::select(std::optional<std::size_t> i) {
    // An index past the end counts as selecting nothing.
    if (i && *i >= items_.size())
        i.reset();
    const bool changed = i != selected_;
    selected_ = i;
    return changed;
}

} // namespace pm::controls
