/*
 * Checks the replacer that turns letter combinations in a Hindi text into replacement characters,
 * following rules read from JSON. Rules run in table order and each works on the text the previous
 * one left, so their order decides the result. A rule is either plain, with one replacement, or a
 * composite kind that joins several fields in a fixed order. Bad rules are skipped one by one,
 * while a malformed table is refused as a whole. A conversion that grows too far gives back the
 * input.
 */
#include "game/localization/CharReplacerHindi.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

using Torvane::Localization::CharacterAttributesHindi;
using Torvane::Localization::CharReplacerHindi;

namespace {

// Uses EXPECT and not ASSERT because a fatal assertion needs a function that returns void.
CharReplacerHindi WithRules(const char* json) {
    CharReplacerHindi replacer;
    EXPECT_TRUE(replacer.LoadAttributesFromJson(json));
    return replacer;
}

} // namespace

TEST(CharReplacerHindi, WithoutRulesTextIsUnchanged) {
    CharReplacerHindi replacer;
    replacer.LoadAttributes(); // the build ships no rule table
    EXPECT_EQ(replacer.FontFileName(), "HindiReplacement");
    EXPECT_EQ(replacer.ConvertStringToHindi("नमस्ते abc"), "नमस्ते abc");
}

TEST(CharReplacerHindi, PlainRuleReplacesCombinationsInOrder) {
    auto replacer =
        WithRules(R"([{"Character":"a","CharacterCombinations":["ab","b"],"CharacterHexValue":"0041"}])");
    // The combination ab is replaced first, giving Ab; then b is replaced, giving AA. With b first
    // the result would be aAA.
    EXPECT_EQ(replacer.ConvertStringToHindi("abb"), "AA");
    auto devanagari = WithRules(R"([{"CharacterCombinations":["क्ष"],"CharacterHexValue":"E001"}])");
    // The three expected bytes are the UTF-8 form of U+E001, the code point named by the hex
    // value.
    EXPECT_EQ(devanagari.ConvertStringToHindi("क्षमा"), "\xEE\x80\x81मा");
}

TEST(CharReplacerHindi, CompositeKindsBuildTheirReplacement) {
    struct Case {
        const char* rule;
        const char* input;
        const char* output;
    };
    // The hex values read as 0041 for A, 0042 for B, 006B for k and 002E for a full stop. Append
    // and AppendBefore take CharName as literal text, while AppendFirst and AppendStart read it as
    // a hex value. The Character name also matters: with the same fields, ravi puts the full stop
    // before the retained r and iksii puts it after.
    const Case cases[] = {
        {R"({"Append":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041","CharName":"yz"})",
         "axa", "ayzAa"},
        {R"({"AppendBefore":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041","CharName":"yz"})",
         "x", "Ayz"},
        {R"({"AppendFirst":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041","CharName":"006B"})",
         "-x-", "-Ak-"},
        {R"({"Character":"plain","AppendFirst":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041",
             "CharName":"0042","CharRetain":"r"})",
         "x", "BAr"},
        {R"({"Character":"ravi","AppendFirst":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041",
             "CharName":"0042","CharRetain":"r","CharRetain2":"002E"})",
         "x", "BA.r"},
        {R"({"Character":"iksii","AppendFirst":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041",
             "CharName":"0042","CharRetain":"r","CharRetain2":"002E"})",
         "x", "BAr."},
        {R"({"AppendStart":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041","CharName":"0042",
             "CharRetain":"r"})",
         "x", "BrA"},
        {R"({"CharacterCombinations":["x","q"],"CharName":"nm"})", "xq", "nmnm"},
        // The first true kind wins.
        {R"({"Append":true,"AppendBefore":true,"CharacterCombinations":["x"],"CharacterHexValue2":"0041",
             "CharName":"y"})",
         "x", "yA"},
    };
    for (const auto& c : cases) {
        auto replacer = WithRules((std::string("[") + c.rule + "]").c_str());
        EXPECT_EQ(replacer.ConvertStringToHindi(c.input), c.output) << c.rule;
    }
}

TEST(CharReplacerHindi, CompositeRuleAppliesOnlyWhereItsCombinationOccursAndRulesChain) {
    auto replacer = WithRules(R"([
        {"AppendFirst":true,"CharacterCombinations":["zz"],"CharacterHexValue2":"0041","CharName":"006B"},
        {"CharacterCombinations":["ab"],"CharacterHexValue":"0043"},
        {"CharacterCombinations":["Ck"],"CharName":"done"}
    ])");
    // The second rule turns abk into Ck, which the third then matches, although Ck never stood in
    // the input.
    EXPECT_EQ(replacer.ConvertStringToHindi("abk"), "done");
    EXPECT_EQ(replacer.ConvertStringToHindi("zz"), "Ak");
    EXPECT_EQ(replacer.ConvertStringToHindi("none"), "none");
}

TEST(CharReplacerHindi, RulesWithEmptyOrBrokenFieldsAreSkipped) {
    Torvane::Platform::LogCapture capture;
    // Loading still succeeds, because a bad entry costs just itself. The letters a to f each
    // belong to one kind of entry, so the output shows which of them took effect.
    auto replacer = WithRules(R"([
        {"CharacterCombinations":["","a"],"CharacterHexValue":"0042"},
        {"CharacterCombinations":["b"],"CharacterHexValue":"zz"},
        {"Append":true,"CharacterCombinations":["c"],"CharName":"q"},
        {"AppendFirst":true,"CharacterCombinations":["d"],"CharacterHexValue2":"0041","CharName":""},
        {"Character":"ravo","AppendFirst":true,"CharacterCombinations":["e"],"CharacterHexValue2":"0041",
         "CharName":"0042"},
        {"CharacterCombinations":[""],"CharName":"never"},
        {"CharacterCombinations":["f"],"CharacterHexValue":"D800"},
        {"CharacterCombinations":"not a list","CharacterHexValue":"0041"},
        42
    ])");
    // Just a changes: the empty combination beside it is passed over and its sibling still works.
    // D800 is a surrogate and not a character, so f stays.
    EXPECT_EQ(replacer.ConvertStringToHindi("abcdef"), "Bbcdef");
}

TEST(CharReplacerHindi, MalformedTableKeepsTheRulesItHad) {
    auto replacer = WithRules(R"([{"CharacterCombinations":["a"],"CharacterHexValue":"0042"}])");
    Torvane::Platform::LogCapture capture;
    EXPECT_FALSE(replacer.LoadAttributesFromJson("<html>not json</html>"));
    // Valid JSON is not enough: the root must be an array.
    EXPECT_FALSE(replacer.LoadAttributesFromJson(R"({"an":"object"})"));
    EXPECT_TRUE(capture.Contains("[CharReplacerHindi]", Torvane::Platform::LogLevel::Warning));
    EXPECT_EQ(replacer.ConvertStringToHindi("a"), "B");
}

TEST(CharReplacerHindi, RulesThatKeepGrowingTheTextLeaveItUnchangedAndLogOnce) {
    // Each rule doubles every 'a': forty of them would make a text of a trillion letters.
    std::string table = "[";
    // The comma goes before each entry but the first, since JSON allows none after the last.
    for (int i = 0; i < 40; ++i)
        table += std::string(i ? "," : "") + R"({"CharacterCombinations":["a"],"CharName":"aa"})";
    table += "]";
    auto replacer = WithRules(table.c_str());
    Torvane::Platform::LogCapture log;
    // The input comes back whole, not a half-converted text from the rule where the bound was met.
    EXPECT_EQ(replacer.ConvertStringToHindi("a-a"), "a-a");
    EXPECT_EQ(replacer.ConvertStringToHindi("banana"), "banana");
    // Two conversions ran past the bound, yet the warning appears once, so a text drawn often
    // cannot flood the log.
    EXPECT_EQ(log.Count("[CharReplacerHindi] The rules grow a text"), 1);

    // Growth within the bound converts as usual: three doublings of one letter stay under it.
    std::string three = R"([{"CharacterCombinations":["a"],"CharName":"aa"},)"
                        R"({"CharacterCombinations":["a"],"CharName":"aa"},)"
                        R"({"CharacterCombinations":["a"],"CharName":"aa"}])";
    // One letter becomes 2, then 4, then 8.
    EXPECT_EQ(WithRules(three.c_str()).ConvertStringToHindi("a"), "aaaaaaaa");
    const std::string longText(1000, 'a');
    // The same factor of eight is refused here, so short texts get relatively more room than long
    // ones.
    EXPECT_EQ(WithRules(three.c_str()).ConvertStringToHindi(longText), longText) << "8x is past the bound";
    EXPECT_LE(CharReplacerHindi::MaxOutputSize(1000), 8000u);
}
