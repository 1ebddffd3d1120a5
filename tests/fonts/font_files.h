// Font files and throw-away font folders for tests that control which faces are installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace pm::fonts::testing {

// The Debian packages fonts-dejavu-core and fonts-liberation2, which CI installs.
inline const std::filesystem::path kDejaVuDir = "/usr/share/fonts/truetype/dejavu";
inline const std::filesystem::path kLiberationDir = "/usr/share/fonts/truetype/liberation2";

inline bool files_exist(std::initializer_list<std::filesystem::path> files) {
    for (const auto& f : files)
        if (!std::filesystem::exists(f))
            return false;
    return true;
}

// A fresh folder holding copies of the given font files; removed with the object.
class FontFolder {
public:
    explicit FontFolder(std::initializer_list<std::filesystem::path> files) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-fonts-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        for (const auto& f : files)
            std::filesystem::copy_file(f, path_ / f.filename());
    }
    ~FontFolder() { std::filesystem::remove_all(path_); }
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;

    std::vector<std::string> as_list() const { return {path_.string()}; }
    void remove(const std::string& file) { std::filesystem::remove(path_ / file); }

private:
    std::filesystem::path path_;
};

} // namespace pm::fonts::testing

// Tests that need the installed font packages are skipped, with a reason, on a machine without.
#define REQUIRE_FONT_PACKAGES()                                                                    \
    do {                                                                                           \
        if (!::pm::fonts::testing::files_exist(                                                    \
                {::pm::fonts::testing::kDejaVuDir / "DejaVuSans.ttf",                              \
                 ::pm::fonts::testing::kLiberationDir / "LiberationSerif-Regular.ttf"}))           \
            GTEST_SKIP() << "fonts-dejavu-core and fonts-liberation2 are not installed";           \
    } while (0)
