// A full path names what the system names: "." and doubled separators go, and ".." is
// read after any link before it, as the system reads it.
#include "platform/Path.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(PathTest, FullPathTakesUpFolderAsTheSystemDoes) {
    TempDir dir;
    const std::string t = PathText(dir.path());
#ifdef _WIN32
    // Windows reads ".." with the name before it, link or not.
    EXPECT_EQ(FullPath("C:\\a\\.\\b\\..\\c\\"), "C:\\a\\c");
    EXPECT_EQ(FullPath("C:\\"), "C:\\");
#else
    struct Case {
        std::string strIn;
        std::string strOut;
    };
    const Case cases[] = {
        {"/", "/"},
        {"//a/./b//c/", "/a/b/c"},
        {t + "/x/./y/", t + "/x/y"},
        // Nothing there to resolve: the ".." stays as given.
        {t + "/never/../f", t + "/never/../f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullPath(c.strIn), c.strOut) << c.strIn;
    const std::string strRelative = FullPath("rel/x");
    EXPECT_EQ(strRelative, PathText(fs::current_path() / "rel/x"));

    // link -> real/sub: link/.. is real, as the system reads it.
    fs::create_directories(dir.path() / "real" / "sub");
    ASSERT_TRUE(MakeSymlink(dir.path() / "real" / "sub", dir.path() / "link"));
    const std::string strReal = PathText(fs::canonical(dir.path() / "real"));
    EXPECT_EQ(FullPath(t + "/link/../f.td4"), strReal + "/f.td4");
    EXPECT_EQ(FullPath(t + "/link/./../sub/"), strReal + "/sub");
#endif
}
