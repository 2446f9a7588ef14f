// Listing a folder's designs and telling a file's versions apart, on the system's own
// names: bytes that are no text here, a lone surrogate on Windows. Every path listed must
// open the file it names.
#include "platform/DesignFolder.h"

#include "platform/Path.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include "platform/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, std::size_t nBytes) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(nBytes, 'x');
}

// Sets the file's modification time to nSeconds and nNanoseconds after 1970.
bool SetModified(const std::string& strPath, std::int64_t nSeconds, long nNanoseconds) {
#ifdef _WIN32
    const HANDLE h = CreateFileW(NativePath(strPath).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const std::uint64_t nTicks = 116444736000000000ull +
                                 static_cast<std::uint64_t>(nSeconds) * 10000000ull +
                                 static_cast<std::uint64_t>(nNanoseconds / 100);
    FILETIME ft{static_cast<DWORD>(nTicks), static_cast<DWORD>(nTicks >> 32)};
    const bool bSet = SetFileTime(h, nullptr, nullptr, &ft) != 0;
    CloseHandle(h);
    return bSet;
#else
    const timespec times[2] = {{nSeconds, nNanoseconds}, {nSeconds, nNanoseconds}};
    return ::utimensat(AT_FDCWD, strPath.c_str(), times, 0) == 0;
#endif
}

} // namespace

TEST(DesignFolderTest, ListsDesignNamesInAnyCaseAndSubfoldersWhenAsked) {
    TempDir dir;
    const fs::path top = dir.path() / "designs";
    fs::create_directories(top / "sub" / "deeper");
    fs::create_directory(top / "folder.td4");
    for (const char* name : {"b.td4", "A.TD4", "notes.txt", "c.Td4x", "sub/d.td4",
                             "sub/deeper/e.tD4", "folder.td4/f.td4"})
        WriteFile(top / name, 3);
    const bool bLinked = MakeSymlink(top / "sub", top / "link");
    const std::string t = PathText(top);
    const auto in = [&top](const std::string& strName) {
        return PathText(top / fs::path(strName).make_preferred());
    };

    struct Case {
        const char* what;
        std::string strFolder;
        bool bSubfolders;
        std::vector<std::string> designs;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"this folder only", t, false, {in("A.TD4"), in("b.td4"), in("folder.td4")}, {t}},
        // A folder named like a design is a row too: its error says what it is.
        {"with subfolders",
         t,
         true,
         {in("A.TD4"), in("b.td4"), in("folder.td4"), in("folder.td4/f.td4"), in("sub/d.td4"),
          in("sub/deeper/e.tD4")},
         {t, in("folder.td4"), in("sub"), in("sub/deeper")}},
        {"a separator at the end",
         t + "/",
         false,
         {in("A.TD4"), in("b.td4"), in("folder.td4")},
         {t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> designs;
        std::vector<std::string> folders;
        ASSERT_TRUE(FindDesigns(c.strFolder, c.bSubfolders, designs, &folders));
        EXPECT_EQ(designs, c.designs);
        std::sort(folders.begin() + 1, folders.end());
        // The link to sub is listed as a name, never entered.
        EXPECT_EQ(folders, c.folders) << "linked: " << bLinked;
    }

    std::vector<std::string> designs{"stale"};
    EXPECT_FALSE(FindDesigns(PathText(dir.path() / "never"), true, designs));
    EXPECT_TRUE(designs.empty());
    EXPECT_FALSE(FindDesigns(in("b.td4"), false, designs));
}

TEST(DesignFolderTest, EveryNameFoundOpensItsFileWhateverItsBytes) {
    TempDir dir;
    // Names that are no valid text: a byte of no character here; on Windows a surrogate
    // without its partner, which no code page takes (Wine makes no such name: there, names
    // outside the ANSI code page).
#ifdef _WIN32
    fs::path odd(std::wstring(L"odd \xD800 name"));
    fs::path design(std::wstring(L"lone \xDC01.td4"));
    std::error_code ec;
    if (!fs::create_directory(dir.path() / odd, ec)) {
        odd = fs::path(std::wstring(L"Entw\u00fcrfe \u8a2d\u8a08"));
        design = fs::path(std::wstring(L"\U0001F3A2 \u0416.td4"));
        ASSERT_TRUE(fs::create_directory(dir.path() / odd));
    }
#else
    const fs::path odd("odd \xff name");
    const fs::path design("lone \xfe.td4");
    fs::create_directory(dir.path() / odd);
#endif
    WriteFile(dir.path() / odd / design, 5);
    WriteFile(dir.path() / odd / "plain.td4", 7);
    WriteFile(dir.path() / design, 9);

    std::vector<std::string> designs;
    std::vector<std::string> folders;
    ASSERT_TRUE(FindDesigns(PathText(dir.path()), true, designs, &folders));
    ASSERT_EQ(designs.size(), 3u);
    EXPECT_EQ(folders.back(), PathText(dir.path() / odd));
    std::vector<std::int64_t> sizes;
    for (const std::string& strPath : designs)
        sizes.push_back(VersionOfFile(strPath).nSize);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{5, 7, 9}));
    EXPECT_NE(std::find(designs.begin(), designs.end(), PathText(dir.path() / odd / design)),
              designs.end());
    // The folder itself, by a name that is no text.
    ASSERT_TRUE(FindDesigns(PathText(dir.path() / odd), false, designs));
    EXPECT_EQ(designs.size(), 2u);
}

TEST(DesignFolderTest, StampsTellVersionsApartWithinOneSecond) {
    TempDir dir;
    const std::string strPath = PathText(dir.path() / "one.td4");
    EXPECT_EQ(VersionOfFile(strPath).nSize, -1);
    WriteFile(strPath, 4);
    const FILE_VERSION first = VersionOfFile(strPath);
    EXPECT_EQ(first.nSize, 4);

    // Two saves of the same length in one second are two versions.
    constexpr std::int64_t kSecond = 1700000000;
    ASSERT_TRUE(SetModified(strPath, kSecond, 100'000'000));
    const FILE_VERSION early = VersionOfFile(strPath);
    ASSERT_TRUE(SetModified(strPath, kSecond, 600'000'000));
    const FILE_VERSION late = VersionOfFile(strPath);
    EXPECT_EQ(early.nModified, kSecond * 1'000'000'000 + 100'000'000);
    EXPECT_EQ(late.nModified, kSecond * 1'000'000'000 + 600'000'000);
    EXPECT_NE(early, late);
    EXPECT_EQ(VersionOfFile(strPath), late);

    WriteFile(strPath, 6);
    EXPECT_EQ(VersionOfFile(strPath).nSize, 6);
}
