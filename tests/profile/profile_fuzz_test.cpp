// Runs the profile fuzz target on seeded mutations of real profiles, so that every build runs
// it; the libFuzzer build (clang) explores further from the same target.
#include "profile/profile_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

// Feeds 20000 damaged texts to the fuzz entry point declared here. Each round copies one of two
// seeds, a full profile or a window record, makes one to four random edits and passes the bytes
// on. The entry point aborts the process when a rule is broken, so the loop has no expectations of
// its own and passes by reaching its end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace pm {
namespace {

std::string seed_profile() {
    ProfileData data;
    data.put("TOVRAK", "FONT", std::string("8.Helv") + '\0');
    data.put("TOVRAK", "WINDOWPOS", std::string("pm-windowpos 1 maximized 10 10 640 480") + '\0');
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    data.put("bin", "all", bytes);
    return format_profile(data);
}

TEST(ProfileFuzz, SeededMutationsKeepTheParsersInvariants) {
    const std::string seeds[] = {seed_profile(), "pm-windowpos 1 normal 10 10 640 480"};
    const char alphabet[] = "\"\\[]=bx0123456789#\n\r\t end pm-profile 1";
    // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
    std::mt19937 rng(22122026);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[round % 2];
        const int edits = 1 + static_cast<int>(rng() % 4);
        // An erase can empty the text, and the remainder by a size of zero below would be
        // undefined.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
            // The size less one leaves out the literal's closing zero.
            case 0: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: text.erase(at, 1 + rng() % 8); break;
            case 2: text.insert(at, 1, static_cast<char>(rng() % 256)); break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
}

} // namespace
} // namespace pm
