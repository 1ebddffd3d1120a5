// A fresh folder for one test's files, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace pm::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    // Owns the folder on disk: one owner only.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Reads a whole file; empty when it cannot be read.
std::string file_bytes(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

} // namespace pm::test
