// Runs the help library fuzz target on seeded mutations of a real library, so that every build
// checks the reader's properties; the libFuzzer build (clang) explores further from the same
// target.
#include "help/library_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace pm::help {
namespace {

const std::string kSeed = R"(.corvane-help 1
.title Seed
.panel 1 First
.index first
.h Heading
Text with *emphasis* and {2 a link}.
- item one
  goes on
.panel 2 Second
\.escaped {1 back}
.contents
1
  2
.end
)";

TEST(HelpLibraryFuzz, SeededMutationsKeepTheReadersProperties) {
    ASSERT_EQ(read_help_library(kSeed).code, 0u);
    const char alphabet[] = ".*{}\\- \n\r\t0123456789panelindexcontentsend\xC3\xA9";
    std::mt19937 rng(24122026);
    int read_whole = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = kSeed;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: text.erase(at, 1 + rng() % 6); break;
            case 2: text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        read_whole += read_help_library(text).code == 0;
    }
    // The mutations reach both sides: some libraries still read, most are refused.
    EXPECT_GT(read_whole, 100);
    EXPECT_LT(read_whole, 19000);
}

} // namespace
} // namespace pm::help
