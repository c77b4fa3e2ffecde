/*
 * Exercises file and folder operations on a real disk inside a temporary folder made for each
 * test. Failures come back as Result values, so the tests check the result before they read its
 * value. The case that needs a write to break off halfway lowers the process's file size limit for
 * a short scope and then looks at what is left on disk.
 */
#include "platform/io/Files.h"
#include "fixtures/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Torvane::Platform;
using Torvane::Testing::TempFolder;

namespace {

// Caps the size of any file this process writes, the way a full disk stops a write halfway.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so keep the object's scope as small as possible.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns
        // an error that the code under test can handle.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, as an ordinary process could not
        // raise it again in the destructor.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // Comes after the limit is restored, so the old handler is not back while the small limit
        // still applies.
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

} // namespace

TEST(Files, TextAndBytesRoundTrip) {
    TempFolder folder;
    // Zero, 255 and a line feed show whether bytes are cut short or translated on the way.
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(Files::WriteText(folder / "a.txt", "Schach ♞\n"));
    ASSERT_TRUE(Files::WriteBytes(folder / "b.bin", bytes));
    EXPECT_EQ(Files::ReadText(folder / "a.txt").Value(), "Schach ♞\n");
    EXPECT_EQ(Files::ReadBytes(folder / "b.bin").Value(), bytes);
    // Writing empty text over a file leaves an empty file, and reading that is a success, not an
    // error.
    ASSERT_TRUE(Files::WriteText(folder / "a.txt", ""));
    EXPECT_EQ(Files::ReadText(folder / "a.txt").Value(), "");
}

TEST(Files, WriteThatFailsMidwayKeepsTheOldFile) {
    TempFolder folder;
    const std::string original = "the old, complete save";
    ASSERT_TRUE(Files::WriteText(folder / "save", original));
    {
        // 100 bytes leave room for the start of the 100000-byte text but not for the rest. The
        // scope ends before the checks below, so these run under the normal limit.
        FileSizeLimit limit(100);
        const Result<void> written = Files::WriteText(folder / "save", std::string(100000, 'x'));
        ASSERT_FALSE(written);
        EXPECT_NE(written.Message().find("save"), std::string::npos) << written.Message();
    }
    // This holds only if the new bytes do not go into the old file directly.
    EXPECT_EQ(Files::ReadText(folder / "save").Value(), original);
    // No temporary file is left behind.
    EXPECT_EQ(Files::List(folder.Path()).Value(), std::vector<std::string>{"save"});
}

TEST(Files, ErrorsAreValuesNamingThePath) {
    TempFolder folder;
    const Result<std::string> missing = Files::ReadText(folder / "nothing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Message().find("nothing"), std::string::npos);
    // A missing parent folder is an error; writing does not create it.
    EXPECT_FALSE(Files::WriteText(folder / "no-folder" / "file", "x"));
    EXPECT_FALSE(Files::WriteText(folder.Path(), "x")) << "a folder is not overwritten by a file";
    EXPECT_FALSE(Files::List(folder / "nothing"));
    EXPECT_FALSE(Files::Move(folder / "nothing", folder / "else"));
    EXPECT_TRUE(Files::Delete(folder / "nothing")) << "deleting what is not there succeeds";
}

TEST(Files, FolderOperations) {
    TempFolder folder;
    // Creates both levels in one call.
    ASSERT_TRUE(Files::MakeFolder(folder / "Data" / "Languages"));
    ASSERT_TRUE(Files::WriteText(folder / "b.tvsave", "new"));
    ASSERT_TRUE(Files::WriteText(folder / "Data" / "b.tvsave", "old"));
    // Moving replaces a file that is already there, hence "new" below.
    ASSERT_TRUE(Files::Move(folder / "b.tvsave", folder / "Data" / "b.tvsave"));
    EXPECT_FALSE(Files::Exists(folder / "b.tvsave"));
    EXPECT_EQ(Files::ReadText(folder / "Data" / "b.tvsave").Value(), "new");
    ASSERT_TRUE(Files::WriteText(folder / "Data" / "a.tvsave", ""));
    // Gives bare names, folders included, sorted by character code: the capital L comes before the
    // small letters, and a.tvsave comes before b.tvsave although it was written later.
    EXPECT_EQ(Files::List(folder / "Data").Value(),
              (std::vector<std::string>{"Languages", "a.tvsave", "b.tvsave"}));
    ASSERT_TRUE(Files::Delete(folder / "Data" / "a.tvsave"));
    EXPECT_FALSE(Files::Exists(folder / "Data" / "a.tvsave"));
}

TEST(Files, MoveAsideNeverReplacesAnEarlierCopy) {
    TempFolder folder;
    ASSERT_TRUE(Files::WriteText(folder / "prefs", "first"));
    // Renames the file and returns the path it got, the only way for the caller to find the copy
    // again.
    const Result<std::filesystem::path> first = Files::MoveAside(folder / "prefs");
    ASSERT_TRUE(first);
    ASSERT_TRUE(Files::WriteText(folder / "prefs", "second"));
    const Result<std::filesystem::path> second = Files::MoveAside(folder / "prefs");
    ASSERT_TRUE(second);
    // The second call finds the first copy in place and has to choose another name, so both
    // contents survive.
    EXPECT_NE(first.Value(), second.Value());
    EXPECT_FALSE(Files::Exists(folder / "prefs"));
    EXPECT_EQ(Files::ReadText(first.Value()).Value(), "first");
    EXPECT_EQ(Files::ReadText(second.Value()).Value(), "second");
}
