/*
 * Exercises a key-value store kept in a JSON file: typed reads, writes that reach the disk at
 * once, and recovery from bad files. Most checks open a second store on the same path, so a value
 * can only have come from the file. Temporary folders keep the cases apart.
 */
#include "platform/io/PreferenceStore.h"
#include "fixtures/TempFolder.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

#include <gtest/gtest.h>

using namespace Torvane::Platform;
using Torvane::Testing::TempFolder;

TEST(PreferenceStore, TypedValuesAreWrittenThroughAndReadBack) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("AI_Level", 7), 7);
        ASSERT_TRUE(store.SetInt("AI_Level", 3));
        // 0.1f has no exact binary form, yet it must come back as the very same float.
        ASSERT_TRUE(store.SetFloat("volume", 0.1f));
        // A whole float must keep its type in the file: reading it as an int further down gives
        // the fallback.
        ASSERT_TRUE(store.SetFloat("whole", 2.0f));
        ASSERT_TRUE(store.SetString("session_time", "31/12/2023 23:59:59"));
        ASSERT_TRUE(store.SetInt("gone", 1));
        ASSERT_TRUE(store.DeleteKey("gone"));
    }
    // The first store ended with its scope, so these values come from the file.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("AI_Level"), 3);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reopened.GetFloat("whole"), 2.0f);
    EXPECT_EQ(reopened.GetString("session_time"), "31/12/2023 23:59:59");
    EXPECT_FALSE(reopened.HasKey("gone"));
    // A key read as another type answers the fallback.
    EXPECT_EQ(reopened.GetInt("session_time", -1), -1);
    EXPECT_EQ(reopened.GetString("AI_Level", "none"), "none");
    EXPECT_EQ(reopened.GetInt("whole", -1), -1);
}

TEST(PreferenceStore, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // "[1, 2]" parses but is no object, and the empty text is no JSON at all; both count as
    // unreadable.
    for (const char* content : {"{\"AI_Level\": 3", "garbage", "[1, 2]", ""}) {
        TempFolder folder;
        const auto file = folder / "prefs.json";
        ASSERT_TRUE(Files::WriteText(file, content));
        // Capturing starts before the store exists, so a warning given while it loads is not
        // missed.
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("AI_Level"));
        EXPECT_TRUE(log.Contains("[Preferences] Unreadable store", LogLevel::Warning)) << content;
        EXPECT_EQ(Files::ReadText(folder / "prefs.json.unreadable").Value(), content);
        ASSERT_TRUE(store.SetInt("AI_Level", 2));
        EXPECT_EQ(PreferenceStore(file).GetInt("AI_Level"), 2);
    }
}

TEST(PreferenceStore, FailedWriteKeepsTheValueInMemoryAndSaysSo) {
    TempFolder folder;
    // A regular file stands where a folder is needed, so the write fails whatever rights the user
    // running the tests has.
    ASSERT_TRUE(Files::WriteText(folder / "blocker", "a file where the store's folder should be"));
    PreferenceStore store(folder / "blocker" / "prefs.json");
    LogCapture log;
    EXPECT_FALSE(store.SetInt("App_Sounds", 0));
    // The fallback is 1, so a 0 can only be the value kept in memory.
    EXPECT_EQ(store.GetInt("App_Sounds", 1), 0);
    EXPECT_TRUE(log.Contains("[Preferences] Could not save", LogLevel::Warning));
}

TEST(PreferenceStore, DefaultStoreLivesInTheDataFolder) {
    TempFolder folder;
    HeadlessHarness harness;
    Paths::SetDataFolder(folder / "data");
    ASSERT_TRUE(PreferenceStore::Default().SetInt("first_run", 0));
    EXPECT_TRUE(Files::Exists(folder / "data" / "preferences.json"));
    // Drops the shared store, so the next Default() has to read the file again. The second reset
    // below keeps this folder's store from reaching later tests.
    PreferenceStore::ResetDefault();
    EXPECT_EQ(PreferenceStore::Default().GetInt("first_run", 1), 0);
    PreferenceStore::ResetDefault();
}
