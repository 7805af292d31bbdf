#include "ZipDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qordale {
namespace {

namespace fs = std::filesystem;

// Zip files made by Python's zipfile, a writer of its own; Debian's python, not the first on
// PATH.
class ZipDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qordale-zip-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Entries "empty" (0 bytes), "a/long.txt" (100,000 bytes, deflated) and "short.txt"
    // (5 bytes, stored), then an archive comment that holds the end record's signature
    // followed by more than an end record's length.
    fs::path MakeZip() {
        const fs::path file = folder_ / "made.zip";
        const std::string script =
            "import sys, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
            "    z.writestr('empty', b'')\n"
            "    z.writestr('a/long.txt', b'x' * 100000, zipfile.ZIP_DEFLATED)\n"
            "    z.writestr('short.txt', b'hello')\n"
            "    z.comment = b'comment PK\\x05\\x06' + b'.' * 40\n";
        const fs::path scriptFile = folder_ / "make_zip.py";
        std::ofstream(scriptFile) << script;
        const std::string command =
            "/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return file;
    }

    fs::path folder_;
};

TEST_F(ZipDirectoryTest, GivesTheSizesTheDirectoryRecords) {
    const std::string file = MakeZip().string();
    EXPECT_EQ(ZipEntrySize(file, "empty"), 0u);
    EXPECT_EQ(ZipEntrySize(file, "a/long.txt"), 100000u);
    EXPECT_EQ(ZipEntrySize(file, "short.txt"), 5u);
    EXPECT_EQ(ZipEntrySize(file, "long.txt"), std::nullopt);
    EXPECT_EQ(ZipEntrySize(file, "short.tx"), std::nullopt);
}

TEST_F(ZipDirectoryTest, AnythingButAWholeZipFileGivesNothing) {
    const fs::path zip = MakeZip();
    const fs::path cut = folder_ / "cut.zip";
    fs::copy_file(zip, cut);
    fs::resize_file(cut, fs::file_size(zip) - 40);  // into the end record
    const fs::path text = folder_ / "text.txt";
    std::ofstream(text) << "not a zip file, though longer than an end record";

    EXPECT_EQ(ZipEntrySize(cut.string(), "short.txt"), std::nullopt);
    EXPECT_EQ(ZipEntrySize(text.string(), "short.txt"), std::nullopt);
    EXPECT_EQ(ZipEntrySize((folder_ / "missing.zip").string(), "short.txt"), std::nullopt);
}

}  // namespace
}  // namespace qordale
