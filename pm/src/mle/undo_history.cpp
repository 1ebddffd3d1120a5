// Undo steps as records that swap the text between two states, in runs, groups and a budget.
#include "mle/undo_history.h"

#include <algorithm>
#include <utility>

namespace pm::mle {

// Keeps two stacks of steps, done_ and undone_, and moves a step between them by swapping its
// records with the live text. Each edit must be bracketed: before_edit opens or joins a step and
// saves what will go, then the text changes, then after_edit notes what came. Between calls
// retained_ is the sum of the step costs in both stacks, so code that changes one must change the
// other.
UndoHistory::UndoHistory(UndoLimits limits) : limits_(limits) {}

void UndoHistory::before_edit(const TextTree& current, Ipt from, Ipt to, UndoRun run) {
    clear_undone();
    bool join = false;
    if (open_ && !done_.empty()) {
        const Step& step = done_.back();
        const bool typing = run == UndoRun::Typing && step.run == UndoRun::Typing;
        // Typing joins when it touches the range already changed: 3 positions put in at 5, leaving
        // a length of 20, give lo 5 and tail 12, so typing from 5 to 8 joins and 9 opens a new
        // step.
        join =
            group_depth_ > 0 || (typing && from >= step.lo && from <= current.length() - step.tail);
    }
    if (!join) {
        done_.push_back({{}, from, 0, group_depth_ > 0 ? UndoRun::Separate : run, sizeof(Step)});
        retained_ += sizeof(Step);
        fresh_ = true;
    }
    Step& step = done_.back();
    const ByteCount removed_bytes =
        from == to ? 0 : current.at_ipt(to).byte - current.at_ipt(from).byte;
    if (removed_bytes > limits_.largest_copy) {
        step.records.emplace_back(current);
        return;
    }
    // Typing at the end of what the last record put in extends that record.
    if (!step.records.empty() && from == to) {
        // With 3 positions present at 5, an insert at 8 adds no record; after_edit raises the
        // count in this one.
        auto* last = std::get_if<Removal>(&step.records.back());
        if (last != nullptr && last->at + last->present == from) {
            return;
        }
    }
    Removal removal{from, copy_text(current, from, to), 0};
    step.cost += removal.gone.capacity();
    retained_ += removal.gone.capacity();
    step.records.emplace_back(std::move(removal));
}

void UndoHistory::after_edit(Ipt from, Ipt inserted, Ipt length, std::size_t released_bytes) {
    Step& step = done_.back();
    if (auto* removal = std::get_if<Removal>(&step.records.back())) {
        removal->present += inserted;
    }
    const Ipt tail = length - (from + inserted);
    // A new step's tail is 0, which would win every min below, so the first edit sets the range
    // outright.
    if (fresh_) {
        step.lo = from;
        step.tail = tail;
        fresh_ = false;
    } else {
        step.lo = std::min(step.lo, from);
        step.tail = std::min(step.tail, tail);
    }
    step.cost += released_bytes;
    retained_ += released_bytes;
    open_ = group_depth_ > 0 || step.run == UndoRun::Typing;
    keep_within_budget();
}

void UndoHistory::begin_group() {
    // Only the outermost bracket closes the open step; left open, it would take in the group's
    // first edit.
    if (group_depth_++ == 0) {
        open_ = false;
    }
}

void UndoHistory::end_group() {
    if (group_depth_ > 0 && --group_depth_ == 0) {
        open_ = false;
    }
}

std::optional<UndoHistory::Extent> UndoHistory::extent(const std::deque<Step>& steps, Ipt length) {
    if (steps.empty()) {
        return std::nullopt;
    }
    const Step& step = steps.back();
    return Extent{step.lo, length - step.tail - step.lo};
}

std::optional<UndoHistory::Extent> UndoHistory::undo_extent(Ipt length) const {
    return extent(done_, length);
}

std::optional<UndoHistory::Extent> UndoHistory::redo_extent(Ipt length) const {
    return extent(undone_, length);
}

void UndoHistory::swap_record(Record& record, TextTree& tree, Step& step) {
    if (auto* version = std::get_if<TextTree>(&record)) {
        std::swap(*version, tree);
        return;
    }
    Removal& r = std::get<Removal>(record);
    std::string present = copy_text(tree, r.at, r.at + r.present);
    tree.erase(r.at, r.at + r.present);
    tree.insert(r.at, r.gone);
    const std::size_t old_cost = r.gone.capacity();
    // Counted before gone is overwritten. The record now describes the text just put back, so a
    // second swap reverses the first.
    r.present = scan::count(r.gone).cps;
    r.gone = std::move(present);
    // When the new copy is smaller the unsigned difference wraps, and the addition wraps back to
    // the right total.
    step.cost += r.gone.capacity() - old_cost;
    retained_ += r.gone.capacity() - old_cost;
}

std::optional<Ipt> UndoHistory::apply(std::deque<Step>& from, std::deque<Step>& to, TextTree& tree,
                                      Order order) {
    open_ = false;
    if (from.empty()) {
        return std::nullopt;
    }
    Step step = std::move(from.back());
    from.pop_back();
    // Each record's position holds in the text its predecessors left, so undo must run backwards.
    if (order == Order::LastFirst) {
        for (auto it = step.records.rbegin(); it != step.records.rend(); ++it) {
            swap_record(*it, tree, step);
        }
    } else {
        for (Record& record : step.records) {
            swap_record(record, tree, step);
        }
    }
    tree.take_released_bytes();
    const Ipt now = tree.length() - step.tail - step.lo;
    to.push_back(std::move(step));
    return now;
}

std::optional<Ipt> UndoHistory::undo(TextTree& tree) {
    return apply(done_, undone_, tree, Order::LastFirst);
}

std::optional<Ipt> UndoHistory::redo(TextTree& tree) {
    return apply(undone_, done_, tree, Order::FirstFirst);
}

// The group depth stays as it is, so an open bracket still needs its end_group.
void UndoHistory::reset() {
    done_.clear();
    undone_.clear();
    retained_ = 0;
    open_ = false;
}

void UndoHistory::clear_undone() {
    for (const Step& step : undone_) {
        retained_ -= step.cost;
    }
    undone_.clear();
}

void UndoHistory::keep_within_budget() {
    while (retained_ > limits_.budget_bytes && done_.size() > 1) {
        retained_ -= done_.front().cost;
        done_.pop_front();
    }
}

} // namespace pm::mle
