/*
 * Runs the save tool as a separate process and checks it against the game's own save code in both
 * directions. A container or WriteSave produces sealed files for the tool to decrypt, and a file
 * the tool has encrypted is loaded back through a container. RunTool carries these runs: it builds
 * a shell command and returns the text and exit code that the tests compare.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "SaveFixture.h"
#include "game/data/containers/PuzzlesData.h"

namespace {

using namespace Torvane;

// Runs the tool with the assets of the source tree and answers its standard output and exit code.
std::pair<std::string, int> RunTool(const std::string& arguments) {
    // TORVANE_ASSETS has to be set in the environment of the test itself, because getenv gives
    // null otherwise. Error output is discarded, so the text compared is standard output alone.
    const std::string command = fmt::format("TORVANE_ASSETS='{}' '{}' {} 2>/dev/null",
                                            std::getenv("TORVANE_ASSETS"), TORVANE_SAVE_TOOL, arguments);
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {out, -1};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pclose(pipe);
    // A tool ended by a signal gives -1, so a crash cannot pass for the refusal code 1.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class SaveToolTest : public Testing::SaveFixture {};

TEST_F(SaveToolTest, EncryptsAndDecryptsLikeTheGame) {
    Data::PuzzlesData puzzles;
    puzzles.selectedPuzzleID = "p-11";
    puzzles.Save();
    auto [json, code] = RunTool(fmt::format("decrypt '{}'", SaveFile("PuzzleData").string()));
    EXPECT_EQ(code, 0);
    EXPECT_NE(json.find(R"("selectedPuzzleID":"p-11")"), std::string::npos) << json;

    const auto input = m_folder / "in.json";
    ASSERT_TRUE(Platform::Files::WriteText(input, "{ \"selectedLevelNumber\": 9 }\n"));
    EXPECT_EQ(
        RunTool(fmt::format("encrypt '{}' '{}'", input.string(), SaveFile("PuzzleData").string())).second, 0);
    Data::PuzzlesData reread;
    reread.Load();
    EXPECT_EQ(reread.selectedLevelNumber, 9);

    // This file is sealed with the device id, so a plain decrypt has to fail and only the run with
    // --device-id yields the JSON.
    WriteSave("ucdata", R"({"processed":true})", DEVICE_ID);
    EXPECT_NE(RunTool(fmt::format("decrypt '{}'", SaveFile("ucdata").string())).second, 0);
    EXPECT_EQ(
        RunTool(fmt::format("decrypt '{}' --device-id {}", SaveFile("ucdata").string(), DEVICE_ID)).first,
        "{\"processed\":true}\n");

    // This is valid JSON, but its top level is an array and not an object, so encrypt refuses it.
    ASSERT_TRUE(Platform::Files::WriteText(input, "[1, 2]"));
    EXPECT_NE(
        RunTool(fmt::format("encrypt '{}' '{}'", input.string(), (m_folder / "x.tvsave").string())).second,
        0);
    EXPECT_EQ(RunTool("frobnicate").second, 2);
    EXPECT_EQ(RunTool("--help").second, 0);
}

// Nesting is bounded before the JSON reader sees the text: deep input is refused, never a crash.
TEST_F(SaveToolTest, EncryptRefusesJsonNestedPastSixtyFourLevels) {
    // The outer object counts as the first level, hence loops from 1: nested(3) gives {"a":[[1]]}.
    const auto nested = [](int depth) {
        std::string text = "{\"a\":";
        for (int i = 1; i < depth; ++i) text += "[";
        text += "1";
        for (int i = 1; i < depth; ++i) text += "]";
        return text + "}";
    };
    struct Case {
        int depth;
        int code;
    };
    for (const Case c : {Case{64, 0}, Case{65, 1}, Case{200000, 1}}) {
        const auto input = m_folder / "deep.json";
        ASSERT_TRUE(Platform::Files::WriteText(input, nested(c.depth)));
        const auto out = m_folder / "deep.tvsave";
        EXPECT_EQ(RunTool(fmt::format("encrypt '{}' '{}'", input.string(), out.string())).second, c.code)
            << c.depth;
        // A refused run leaves no output file. Deleting it after each depth keeps the file of
        // depth 64 from being taken for one written at depth 65.
        EXPECT_EQ(Platform::Files::Exists(out), c.code == 0) << c.depth;
        ASSERT_TRUE(Platform::Files::Delete(out));
    }
}

} // namespace
