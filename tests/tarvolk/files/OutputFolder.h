// A folder of its own per output test, removed afterwards, and its files
// read and made by UTF-8 names on both targets (as the command names them).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvolk {

// The test framework makes a new object for each test and calls SetUp before its body and TearDown
// after it.
class OutputFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::filesystem::temp_directory_path() / (std::string("tarvolk-output-") + info->name());
        // What a stopped run left here would show up in Names, so it goes first. A failure of
        // these calls throws, and the test fails.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override
    {
        // Write-protected entries can resist removal, so the owner's rights are added first. With
        // the error code, a folder already gone gives an empty loop.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(Folder, ignored);
    }

    static std::string Utf8(const std::filesystem::path& path)
    {
        const std::u8string text = path.u8string();
        return {reinterpret_cast<const char*>(text.data()), text.size()};
    }
    static std::filesystem::path PathOf(const std::string& utf8)
    {
        // As char8_t the bytes are read as UTF-8; a plain char string would be read in the
        // platform's own narrow encoding.
        return std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size());
    }
    std::string At(const std::string& name) const { return Utf8(Folder / PathOf(name)); }
    static std::string Content(const std::string& path)
    {
        // Binary mode keeps line ends as they are. A file that cannot be opened reads as "".
        std::ifstream in(PathOf(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const std::string& path, const std::string& text)
    {
        // The stream is a temporary: it is closed, and the text written out, when the statement
        // ends.
        std::ofstream(PathOf(path), std::ios::binary) << text;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(PathOf(path)); }
    // The names in folder (this test's own by default), sorted.
    std::vector<std::string> Names(const std::string& folder = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? Folder : PathOf(folder))) {
            names.push_back(Utf8(entry.path().filename()));
        }
        // A directory is listed in no set order; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path Folder;
};

} // namespace tarvolk
