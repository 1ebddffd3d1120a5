// Undo and redo for the text store, bounded in memory.
//
// A step is a list of records, each of which swaps the text between two states: a small edit
// records the text it removed (and how much it put in, not a copy of it), a big one keeps the
// whole version of the text tree from before it, which shares every unchanged node with the
// current one. Either way a step costs what it changed.
#pragma once

#include "mle/text_tree.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

namespace pm::mle {

struct UndoLimits {
    // Past this estimate of what the steps keep alive the oldest steps go; the newest step
    // always stays. Enough for several change-alls over a text of a few tens of megabytes.
    std::size_t budget_bytes = std::size_t{256} << 20;
    // Edits that remove more than this keep the old version instead of a copy of what went.
    ByteCount largest_copy = ByteCount{1} << 20;
};

class UndoHistory {
public:
    explicit UndoHistory(UndoLimits limits = {});

    // Called before each edit of `current` that replaces [from, to). Opens a new step unless the
    // edit continues the open one: any edit inside a group, or typing that touches what the
    // open typing step changed. Forgets whatever was undone.
    void before_edit(const TextTree& current, Ipt from, Ipt to, UndoRun run);
    // Called after that edit, which put `inserted` positions at `from`, leaving `length`;
    // `released_bytes` is TextTree::take_released_bytes().
    void after_edit(Ipt from, Ipt inserted, Ipt length, std::size_t released_bytes);

    // Brackets edits that undo as one step; brackets nest.
    void begin_group();
    void end_group();
    // The next typing opens a step of its own (the cursor moved, say); inside a group the
    // group's one step stays open.
    void break_run() {
        if (group_depth_ == 0)
            open_ = false;
    }

    bool can_undo() const { return !done_.empty(); }
    bool can_redo() const { return !undone_.empty(); }

    // What undoing (redoing) the next step would replace in a text of `length` positions.
    struct Extent {
        Ipt start = 0;
        Ipt removed = 0;
    };
    std::optional<Extent> undo_extent(Ipt length) const;
    std::optional<Extent> redo_extent(Ipt length) const;
    // Undoes (redoes) the next step on `tree`, which must be the text as the history left it;
    // returns how many positions the step's range holds afterwards.
    std::optional<Ipt> undo(TextTree& tree);
    std::optional<Ipt> redo(TextTree& tree);
    void reset();

    std::size_t retained_bytes() const { return retained_; }
    std::size_t undo_steps() const { return done_.size(); }

private:
    // Swaps `gone` with the `present` positions at `at`.
    struct Removal {
        Ipt at = 0;
        std::string gone;
        Ipt present = 0;
    };
    using Record = std::variant<Removal, TextTree>;

    // Outside [lo, length - tail) the texts on both sides of a step are the same.
    struct Step {
        std::vector<Record> records;
        Ipt lo = 0;
        Ipt tail = 0;
        UndoRun run = UndoRun::Separate;
        std::size_t cost = 0;
    };

    // Undo swaps a step's records last first, redo first first.
    enum class Order { LastFirst, FirstFirst };

    static std::optional<Extent> extent(const std::deque<Step>& steps, Ipt length);
    std::optional<Ipt> apply(std::deque<Step>& from, std::deque<Step>& to, TextTree& tree,
                             Order order);
    void swap_record(Record& record, TextTree& tree, Step& step);
    void keep_within_budget();
    void clear_undone();

    UndoLimits limits_;
    std::size_t retained_ = 0;
    std::deque<Step> done_;
    std::deque<Step> undone_;
    int group_depth_ = 0;
    bool open_ = false;  // the newest step takes more edits
    bool fresh_ = false; // the newest step has had no after_edit yet
};

} // namespace pm::mle
