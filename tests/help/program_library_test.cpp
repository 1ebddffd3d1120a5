// The program's own help library reads, and holds every panel its help tables name and those of
// the Options menu, every panel in the contents and the index.
#include "help/library_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pm::help {
namespace {

TEST(ProgramHelpLibrary, ReadsAndHoldsEveryPanelTheHelpTablesName) {
    std::ifstream in(CORVANE_SOURCE_DIR "/data/TOVRAK.HLP", std::ios::binary);
    ASSERT_TRUE(in) << "data/TOVRAK.HLP";
    std::stringstream bytes;
    bytes << in.rdbuf();
    const ReadOutcome out = read_help_library(bytes.str());
    ASSERT_EQ(out.code, 0u) << "line " << out.line << ": " << out.reason;
    const HelpLibrary& lib = *out.library;
    // The panels the help tables name, and those of the Options menu's Font and Wrap.
    for (const PanelId id :
         {1000, 2002, 3002, 3003, 3005, 3006, 3007, 3009, 3010, 3011, 3012, 3013})
        EXPECT_NE(lib.find(id), nullptr) << id;
    // Every panel can be found from both lists.
    for (const Panel& panel : lib.panels) {
        const PanelId id = panel.id;
        EXPECT_GE(panel.blocks.size(), 1u) << id;
        EXPECT_TRUE(std::any_of(lib.contents.begin(), lib.contents.end(),
                                [&](const ContentsEntry& e) { return e.panel == id; }))
            << id << " is in the contents";
        EXPECT_TRUE(std::any_of(lib.index.begin(), lib.index.end(),
                                [&](const IndexEntry& e) { return e.panel == id; }))
            << id << " is in the index";
    }
}

} // namespace
} // namespace pm::help
