/*
 * Checks that structs turn into JSON text and back by comparing exact text, field values and the
 * number of logged warnings. Record and Stats name their fields in JsonFields, and that one list
 * serves both writing and overlaying. An overlay starts from a Record holding its defaults, so a
 * test can tell an untouched field from a changed one. A value of the wrong type is skipped with a
 * warning while the call still succeeds; text that cannot be parsed fails the call and leaves the
 * record as it was.
 */
#include "platform/io/Json.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace Torvane::Platform;

namespace {

enum class Colour : std::uint8_t { Black = 0, White = 1 };

struct Stats {
    int wins = 0;
    float ratio = 0.0f;
    // The deduced self can bind to a const object for writing and to a mutable one for overlaying.
    // Each call of fields must return something callable, or the chain would not compile.
    static void JsonFields(auto& self, auto& fields) { fields("wins", self.wins)("ratio", self.ratio); }
};

// Each default except the empty history is non-zero, so a field that an overlay wrongly clears
// shows up in the checks.
struct Record {
    std::string name = "reset";
    int level = 4;
    std::uint8_t square = 255;
    bool flag = true;
    Colour colour = Colour::White;
    std::vector<int> moves{1, 2, 3};
    std::array<std::uint8_t, 3> checks{255, 255, 255};
    Stats stats{5, 0.5f};
    std::vector<Stats> history;

    // The order of these calls is the order of the keys in the written text, so moving one breaks
    // the exact comparison in the first test.
    static void JsonFields(auto& self, auto& fields) {
        fields("name", self.name)("level", self.level)("square", self.square)("flag", self.flag)("colour",
                                                                                                 self.colour)(
            "moves", self.moves)("checks", self.checks)("stats", self.stats)("history", self.history);
    }
};

} // namespace

TEST(Json, WritesFieldsInDeclaredOrder) {
    Record record;
    record.history.push_back({2, 0.25f});
    EXPECT_EQ(
        Json::WriteText(record),
        R"({"name":"reset","level":4,"square":255,"flag":true,"colour":1,"moves":[1,2,3],)"
        R"("checks":[255,255,255],"stats":{"wins":5,"ratio":0.5},"history":[{"wins":2,"ratio":0.25}]})");
}

TEST(Json, OverlayChangesOnlyThePresentKeysOfTheRightType) {
    struct Case {
        const char* text;
        // Expected number of "skipped" warnings. Unknown keys do not count: the row with "unknown"
        // expects 0.
        int skipped;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*check)(const Record&);
    };
    const Case cases[] = {
        {R"({})", 0,
         [](const Record& r) {
             EXPECT_EQ(r.level, 4);
             EXPECT_EQ(r.name, "reset");
         }},
        {R"({"level": 9, "unknown": [1], "name": "Kasparov"})", 0,
         [](const Record& r) {
             EXPECT_EQ(r.level, 9);
             EXPECT_EQ(r.name, "Kasparov");
         }},
        {R"({"moves": [7]})", 0, [](const Record& r) { EXPECT_EQ(r.moves, std::vector<int>{7}); }},
        {R"({"moves": []})", 0, [](const Record& r) { EXPECT_TRUE(r.moves.empty()); }},
        {R"({"level": "nine", "name": 3, "flag": 1})", 3,
         [](const Record& r) {
             EXPECT_EQ(r.level, 4);
             EXPECT_EQ(r.name, "reset");
             // The number 1 is not taken as a bool. The flag is true by default, so the warning
             // count of 3 is what shows the skip here.
             EXPECT_TRUE(r.flag);
         }},
        {R"({"square": 256, "level": 3.0})", 1,
         [](const Record& r) {
             // 256 is one more than a std::uint8_t holds, so it is skipped rather than wrapped to
             // 0. 3.0 has no fraction and is accepted as the int 3.
             EXPECT_EQ(r.square, 255);
             EXPECT_EQ(r.level, 3);
         }},
        {R"({"moves": [1, "x"], "checks": [1, 2]})", 2,
         [](const Record& r) {
             // One bad element rejects the whole list: the valid 1 before "x" is not kept. The
             // two-element "checks" is the second skip, because the array needs exactly three.
             EXPECT_EQ(r.moves, (std::vector<int>{1, 2, 3}));
             EXPECT_EQ(r.checks[0], 255);
         }},
        {R"({"stats": {"wins": 8}, "colour": 0})", 0,
         [](const Record& r) {
             EXPECT_EQ(r.stats.wins, 8);
             // A nested object is overlaid key by key, so ratio keeps the 0.5 given by Record
             // although Stats itself defaults to 0.
             EXPECT_EQ(r.stats.ratio, 0.5f);
             EXPECT_EQ(r.colour, Colour::Black);
         }},
        {R"({"stats": {"wins": true}, "history": [{"wins": 1}]})", 1,
         [](const Record& r) {
             // The skip happens inside stats, and the overlay still goes on to fill history.
             EXPECT_EQ(r.stats.wins, 5);
             ASSERT_EQ(r.history.size(), 1u);
             EXPECT_EQ(r.history[0].wins, 1);
             EXPECT_EQ(r.history[0].ratio, 0.0f) << "a new list element starts from its defaults";
         }},
        {R"({"stats": 4, "checks": [1, 2, 3]})", 1,
         [](const Record& r) {
             EXPECT_EQ(r.stats.wins, 5);
             EXPECT_EQ(r.checks[2], 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Record record;
        LogCapture log;
        // Skipped fields do not make the call fail; they show only in the log, which is why the
        // capture has to be in place first.
        ASSERT_TRUE(Json::OverlayText(c.text, record, "[Test]"));
        c.check(record);
        EXPECT_EQ(log.Count("skipped", LogLevel::Warning), c.skipped);
    }
}

TEST(Json, MalformedInputIsAnErrorNeverAnException) {
    // "[1, 2]" and "null" are valid JSON, but an overlay needs an object at the top.
    for (const char* text : {"", "{", "{\"a\": }", "[1, 2]", "null", "\xff\xfe"}) {
        Record record;
        EXPECT_FALSE(Json::OverlayText(text, record, "[Test]")) << text;
        EXPECT_EQ(record.level, 4);
    }
    // One value must take up the whole text; only blanks may surround it.
    EXPECT_FALSE(Json::Parse("{\"a\": 1} trailing"));
    EXPECT_TRUE(Json::Parse(" {\"a\": 1} "));
}

TEST(Json, NestingPastTheLimitIsRefusedWithoutOverflowingTheStack) {
    // Puts depth brackets on both sides of inner: depth 2 with square brackets gives [[1]].
    const auto nested = [](int depth, char open, char close, std::string_view inner = "1") {
        return std::string(static_cast<std::size_t>(depth), open) + std::string(inner) +
               std::string(static_cast<std::size_t>(depth), close);
    };
    // The limit itself is still accepted; one level more is refused below.
    EXPECT_TRUE(Json::Parse(nested(Json::MAX_DEPTH, '[', ']')));
    const std::string deepObjects = [] {
        std::string text;
        for (int i = 0; i < Json::MAX_DEPTH + 1; ++i) text += "{\"k\":";
        return text + "1" + std::string(Json::MAX_DEPTH + 1, '}');
    }();
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(Json::Parse("{\"a\": \"" + std::string(1000, '[') + "\\\"{\"}"));
    // The last text opens a million brackets and closes none. It must still give the depth message
    // and not a syntax error, so the limit has to be noticed before the end of the text is
    // reached.
    for (const std::string& text : {nested(Json::MAX_DEPTH + 1, '[', ']'), deepObjects,
                                    nested(1'000'000, '[', ']'), std::string(1'000'000, '[')}) {
        const Result<OrderedJson> parsed = Json::Parse(text);
        ASSERT_FALSE(parsed) << text.size();
        EXPECT_NE(parsed.Message().find("deeper than 64"), std::string::npos) << parsed.Message();
    }
    Record record;
    // The valid "level" stands before the deep part, so this fails if fields are applied while the
    // text is still being parsed.
    const Result<void> overlaid =
        Json::OverlayText("{\"level\": 7, \"x\": " + nested(100'000, '[', ']') + "}", record, "[Test]");
    EXPECT_FALSE(overlaid);
    EXPECT_EQ(record.level, 4) << "a refused text changes nothing";
}

TEST(Json, InvalidUtf8IsReplacedWhenWritten) {
    Record record;
    // The byte 0xFF cannot occur in UTF-8. It is written as U+FFFD, whose three bytes EF BF BD are
    // expected after the round trip.
    record.name = "bad \xff byte";
    const std::string text = Json::WriteText(record);
    Record back;
    ASSERT_TRUE(Json::OverlayText(text, back, "[Test]"));
    EXPECT_EQ(back.name, "bad \xEF\xBF\xBD byte");
}
