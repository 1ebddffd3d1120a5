// The software centre's entry as the build fills it in: its screenshots are the README's own
// pictures, at the home page's copy of the source tree, and its release is this version.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// Every text that stands between `before` and the next `after`, in order.
std::vector<std::string> all_between(const std::string& text, const std::string& before,
                                     char after) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(before); at != std::string::npos; at = text.find(before, at)) {
        at += before.size();
        const std::size_t end = text.find(after, at);
        if (end == std::string::npos)
            break;
        found.push_back(text.substr(at, end - at));
    }
    return found;
}

TEST(Metainfo, ScreenshotsAreTheReadmesPicturesAtTheHomePage) {
    const std::string entry = pm::test::file_bytes(CORVANE_METAINFO);
    ASSERT_FALSE(entry.empty()) << CORVANE_METAINFO;
    const std::string readme = pm::test::file_bytes(CORVANE_SOURCE_DIR "/README.md");
    const std::string home = std::string(CORVANE_HOMEPAGE) + "/";
    const std::vector<std::string> images = all_between(entry, "<image type=\"source\">", '<');
    ASSERT_FALSE(images.empty()) << "no screenshots";
    for (const std::string& url : images) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(url.starts_with(home));
        const std::string path = url.substr(home.size());
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(CORVANE_SOURCE_DIR) + "/" + path));
        EXPECT_NE(readme.find("](" + path + ")"), std::string::npos)
            << "not a picture of the README";
    }
    EXPECT_NE(entry.find("<url type=\"homepage\">" CORVANE_HOMEPAGE "</url>"), std::string::npos);
}

TEST(Metainfo, TheNewestReleaseIsThisVersionAndNothingIsLeftUnfilled) {
    const std::string entry = pm::test::file_bytes(CORVANE_METAINFO);
    const std::vector<std::string> releases = all_between(entry, "<release version=\"", '"');
    ASSERT_FALSE(releases.empty());
    EXPECT_EQ(releases.front(), CORVANE_VERSION);
    EXPECT_EQ(entry.find('@'), std::string::npos) << "a placeholder was left unfilled";
}

} // namespace
} // namespace corvane::test
