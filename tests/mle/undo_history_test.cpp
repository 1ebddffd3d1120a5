// Undo and redo through the store: runs, groups, the memory budget and the cost of a step.
#include "mle/leaf_blocks.h"
#include "mle/text_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace pm::mle {
namespace {

std::string all(const TextStore& store) {
    return store.text(0, store.length(), LineEnds::Lf);
}

class Undo : public ::testing::Test {
protected:
    void type(const std::string& keys, Ipt at) {
        for (char c : keys) {
            at = store.insert(at, std::string(1, c), UndoRun::Typing);
        }
    }
    TextStore store;
};

TEST_F(Undo, NothingToUndoAtFirst) {
    EXPECT_FALSE(store.can_undo());
    EXPECT_FALSE(store.undo());
    EXPECT_FALSE(store.redo());
}

TEST_F(Undo, ConsecutiveTypingIsOneStep) {
    store.insert(0, "[]");
    type("hello", 1);
    EXPECT_EQ(all(store), "[hello]");
    const auto change = store.undo();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->start, 1);
    EXPECT_EQ(change->removed, 5);
    EXPECT_EQ(change->inserted, 0);
    EXPECT_EQ(all(store), "[]");
    EXPECT_TRUE(store.undo());
    EXPECT_EQ(all(store), "");
}

TEST_F(Undo, TypingElsewhereOrAfterABreakStartsANewStep) {
    store.insert(0, "0123456789");
    type("ab", 2);  // 01ab23456789
    type("cd", 10); // away from the first run
    store.break_undo_run();
    type("ef", 12); // right after "cd", but the run was broken
    EXPECT_EQ(all(store), "01ab234567cdef89");
    store.undo();
    EXPECT_EQ(all(store), "01ab234567cd89");
    store.undo();
    EXPECT_EQ(all(store), "01ab23456789");
    store.undo();
    EXPECT_EQ(all(store), "0123456789");
}

TEST_F(Undo, SeparateEditsAreSeparateSteps) {
    store.insert(0, "a");
    store.insert(1, "b");
    store.undo();
    EXPECT_EQ(all(store), "a");
}

TEST_F(Undo, GroupIsOneStepAndNests) {
    store.insert(0, "abc");
    {
        UndoGroup outer = store.undo_group();
        store.erase(0, 1);
        {
            UndoGroup inner = store.undo_group();
            store.insert(2, "XY");
        }
        store.replace(0, 1, "Q");
    }
    EXPECT_EQ(all(store), "QcXY");
    store.undo();
    EXPECT_EQ(all(store), "abc");
    store.redo();
    EXPECT_EQ(all(store), "QcXY");
}

// A broken typing run inside a group must not split the group's one step (found by the
// text store's fuzz target).
TEST_F(Undo, BreakingTheRunInsideAGroupKeepsOneStep) {
    {
        UndoGroup group = store.undo_group();
        type("ab", 0);
        store.break_undo_run();
        type("cd", 0);
    }
    EXPECT_EQ(all(store), "cdab");
    store.undo();
    EXPECT_EQ(all(store), "");
    EXPECT_FALSE(store.can_undo());
}

// Found by the differential test (its model joined typing only at the open step's end): typing
// with no break between, at a place inside what the open typing step changed, is that step.
TEST_F(Undo, TypingInsideTheOpenStepWithoutABreakJoinsIt) {
    store.insert(0, "x", UndoRun::Typing);
    store.insert(0, "y", UndoRun::Typing);
    store.undo();
    EXPECT_EQ(all(store), "");
    EXPECT_FALSE(store.can_undo());
    store.redo();
    EXPECT_EQ(all(store), "yx");
}

// Found by the differential test (its model ended the run on every undo and redo): a redo or
// undo with nothing to do changes nothing, so the half character typed before it is finished
// by the byte typed after it, in the same step.
TEST_F(Undo, NothingToRedoKeepsTheRunAndItsHalfCharacter) {
    EXPECT_EQ(store.insert(0, "B\xE2\x82", UndoRun::Typing), 2);
    EXPECT_FALSE(store.redo());
    EXPECT_EQ(store.insert(2, "\xBF", UndoRun::Typing), 2);
    EXPECT_EQ(all(store), "B\xE2\x82\xBF");
    store.undo();
    EXPECT_EQ(all(store), "");
    EXPECT_FALSE(store.can_undo());
}

TEST_F(Undo, NewEditForgetsWhatWasUndone) {
    store.insert(0, "a");
    store.insert(1, "b");
    store.undo();
    EXPECT_TRUE(store.can_redo());
    store.insert(1, "c");
    EXPECT_FALSE(store.can_redo());
    EXPECT_EQ(all(store), "ac");
}

TEST_F(Undo, ResetForgetsEverything) {
    store.insert(0, "a");
    store.undo();
    store.reset_undo();
    EXPECT_FALSE(store.can_undo());
    EXPECT_FALSE(store.can_redo());
    EXPECT_EQ(store.history().retained_bytes(), 0u);
}

TEST(UndoBudget, OldestStepsGoPastTheBudgetAndTheNewestStays) {
    TextStore store(UndoLimits{64 << 10});
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "some words " + std::to_string(i) + "\n";
    }
    store.insert(0, text);
    // Each erase keeps the kilobyte it removed.
    for (int i = 0; i < 200; ++i) {
        store.erase((i * 7919) % (store.length() - 1000), 1000);
    }
    EXPECT_LE(store.history().retained_bytes(), std::size_t{64 << 10});
    EXPECT_LT(store.history().undo_steps(), 200u);
    int undone = 0;
    while (store.undo()) {
        ++undone;
    }
    EXPECT_GE(undone, 1);
    EXPECT_NE(all(store), text) << "the oldest steps should have been dropped";
}

TEST(UndoBudget, OneBigStepBeyondTheBudgetStillUndoes) {
    TextStore store(UndoLimits{1 << 10});
    store.insert(0, std::string(5000, 'a'));
    store.erase(0, 4000);
    EXPECT_EQ(store.history().undo_steps(), 1u);
    store.undo();
    EXPECT_EQ(store.length(), 5000);
}

TEST(UndoBudget, RandomTypingCopiesNothing) {
    TextStore store;
    store.insert(0, std::string(1 << 20, 'a'));
    for (int i = 0; i < 1000; ++i) {
        store.insert((i * 7919) % store.length(), "x");
    }
    // No text is kept for inserts: undoing one removes what it put in.
    EXPECT_LT(store.history().retained_bytes(), 1001 * 256u);
    for (int i = 0; i < 1000; ++i) {
        store.undo();
    }
    EXPECT_EQ(all(store), std::string(1 << 20, 'a'));
}

TEST(UndoBudget, HugeInsertAndUndoKeepNoCopy) {
    TextStore store;
    const std::string text(20 << 20, 'q');
    store.insert(0, text);
    // The version before was empty: nothing of the new text is held twice.
    EXPECT_LT(store.history().retained_bytes(), 4096u);
    store.undo();
    EXPECT_EQ(store.length(), 0);
    store.redo();
    EXPECT_EQ(store.length(), static_cast<Ipt>(text.size()));
}

// Steps that keep whole versions of the text are dropped past the budget while the text, which
// shares their unchanged nodes, goes on changing: the text and the steps left stay right.
TEST(UndoBudget, DroppedVersionsGoWhileTheTextChangesOn) {
    TextStore store(UndoLimits{.budget_bytes = 4 << 20});
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        text += i % 3 == 0 ? "cat\n" : "hay hay\n";
    }
    store.insert(0, text);
    std::vector<std::string> versions{text};
    for (int round = 0; round < 12; ++round) {
        const std::string from = round % 2 ? "cow" : "cat";
        const std::string to = round % 2 ? "cat" : "cow";
        store.change_all(from, to, 0, store.length(), CaseMode::Sensitive);
        std::string next = versions.back();
        for (std::size_t at = 0; (at = next.find(from, at)) != std::string::npos; at += to.size()) {
            next.replace(at, from.size(), to);
        }
        const auto typed_at = static_cast<std::size_t>(round * 4099);
        store.insert(static_cast<Ipt>(typed_at), "x");
        next.insert(typed_at, "x");
        versions.push_back(next);
        ASSERT_EQ(all(store), next) << "round " << round;
    }
    ASSERT_LT(store.history().undo_steps(), 24u) << "no version was dropped";
    for (std::size_t undone = 1; store.can_undo(); ++undone) {
        store.undo();
        // Each round is two steps: the change-all and the typing.
        if (undone % 2 == 0) {
            ASSERT_EQ(all(store), versions[versions.size() - 1 - undone / 2]);
        }
    }
}

TEST(UndoBudget, ChangeAllStepHoldsTheOldLeavesOnly) {
    TextStore store;
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += i % 100 == 0 ? "needle\n" : "hay hay hay\n";
    }
    store.insert(0, text);
    EXPECT_EQ(store.change_all("needle", "pin", 0, store.length(), CaseMode::Sensitive), 1000);
    // Every leaf held a needle, so the old version keeps about the whole text, but once.
    EXPECT_GT(store.history().retained_bytes(), text.size() / 2);
    EXPECT_LT(store.history().retained_bytes(), text.size() * 2);
    store.undo();
    EXPECT_EQ(all(store), text);
}

// Whole versions of the text that the budget drops go on another thread, which may free tens of
// megabytes; they still go: the leaf blocks of the texts that only they held are unmapped.
TEST(UndoBudget, DroppedVersionsOfTheTextAreFreed) {
    const std::size_t before = tree::leaf_block_bytes();
    {
        TextStore store(UndoLimits{8 << 20}, WorkSplit{.block_part_bytes = 0});
        const std::string text(4 << 20, 'v');
        for (int round = 0; round < 6; ++round) {
            store.replace(0, store.length(), text);
        }
        EXPECT_EQ(store.length(), static_cast<Ipt>(text.size()));
        // The text and the versions the budget keeps: two of them, not six.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tree::leaf_block_bytes() - before > 3 * (text.size() + text.size() / 8) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_LE(tree::leaf_block_bytes() - before, 3 * (text.size() + text.size() / 8));
        EXPECT_GT(tree::leaf_block_bytes() - before, text.size());
    }
    EXPECT_EQ(tree::leaf_block_bytes(), before) << "the store's end lets go of everything";
}

} // namespace
} // namespace pm::mle
