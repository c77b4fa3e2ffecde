/*
 * Runs the real torvane executable through the shell and judges it by its exit status, its printed
 * text and the files it leaves. RunTorvane builds the command, sends both output streams to a file
 * in the test's folder, reads that file back and deletes it. In the tables, status 0 means done, 1
 * means the run failed and 2 means the options were wrong.
 */
#include "fixtures/TempFolder.h"
#include "platform/io/Files.h"
#include "platform/render/Texture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace Torvane::Platform;
using Torvane::Testing::TempFolder;

namespace {

struct Outcome {
    // Stays -1 when the program did not exit by itself, for example when a signal ended it. No
    // expected status equals -1.
    int status = -1;
    std::string output; // standard output and error together
};

// Runs torvane with no display in its environment, whatever the machine running the tests has.
Outcome RunTorvane(const std::vector<std::string>& arguments, const TempFolder& folder) {
    // TORVANE_EXECUTABLE must be a string literal, since it is joined to its neighbours at compile
    // time. Paths and arguments are wrapped in single quotes, so they must not contain one.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" TORVANE_EXECUTABLE "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    const std::filesystem::path out = folder / "output.txt";
    // The order matters: 2>&1 after the file redirection sends errors to the same file. Input from
    // /dev/null gives the program no terminal to wait on.
    command += " > '" + out.string() + "' 2>&1 < /dev/null";
    const int raw = std::system(command.c_str());
    Outcome run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.output = Files::ReadText(out).ValueOr("");
    // Removed so that the folder listing in the screenshot test does not find it.
    std::filesystem::remove(out);
    return run;
}

} // namespace

TEST(CommandLine, OptionsAreCheckedAndAnsweredWithAStatus) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: torvane"},
        {{"-h"}, 0, "--screenshot FILE"},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--size", "10x10"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--size", "100000x896"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--size", "414x-896"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--frames", "0"}, 2, "--frames needs a number"},
        {{"--screenshot"}, 2, "--screenshot needs a value"},
        // No display: said plainly, and the program ends instead of waiting.
        {{}, 1, "No display found"},
    };
    for (const Case& c : cases) {
        // The last case has no arguments, and front() on an empty vector is undefined.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        const Outcome run = RunTorvane(c.arguments, folder);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(CommandLine, ScreenshotGoesToTheFileAskedForAndNowhereElse) {
    TempFolder folder;
    const std::filesystem::path shot = folder / "shots" / "board.png";
    // The folder is made in advance; the failing run further down names a folder that does not
    // exist.
    std::filesystem::create_directories(shot.parent_path());
    const Outcome run = RunTorvane({"--screenshot", shot.string(), "--size", "128x256"}, folder);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shot.parent_path()))
        names.push_back(entry.path().filename());
    // Exactly one entry, so a leftover temporary file beside the picture would fail here too.
    EXPECT_EQ(names, std::vector<std::string>{"board.png"});
    // A picture that cannot be loaded becomes a null pointer, which the next line reports before
    // the size is read.
    const auto image = Texture::LoadPng(shot.string()).ValueOr(nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 128);
    EXPECT_EQ(image->Height(), 256);

    // Headless without a file draws and writes nothing; a file that cannot be written is an error.
    EXPECT_EQ(RunTorvane({"--headless", "--size", "128x256"}, folder).status, 0);
    const Outcome failed = RunTorvane({"--screenshot", (folder / "missing" / "x.png").string()}, folder);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("Screenshot not written"), std::string::npos) << failed.output;
    names.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"shots"}) << "no default file appears in the working folder";
}
