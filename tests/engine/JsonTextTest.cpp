// JSON text as every file of the game is read: a number the game cannot hold is refused like a
// syntax error, with the file, the line and the key.
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/JsonText.h"

namespace pf {
namespace {

// Feeds JSON texts straight to the parser and checks what it refuses and what it keeps. A refusal
// names the file, the line and column counted from 1, and for a number the path of keys and list
// places leading to it. Numbers too large for a float or a 32-bit whole number count as errors,
// and so does nesting that is too deep.
TEST(JsonText, RefusedTextsSayFileLineAndKey) {
    struct Case {
        const char* text;
        std::vector<std::string> says;
    } cases[] = {
        {"1e999", {"f.json:1:1: key \"(top)\": number 1e999 is out of range"}},
        {"{\"a\": {\"b\": [0, 1,\n  -1e999]}}",
         {"f.json:2:3: key \"a.b[2]\": number -1e999 is out of range"}},
        {"{\"gravity\": [0, 3.5e38]}", {"f.json:1:17: key \"gravity[1]\"", "3.5e38 is out of range"}},
        {"[[1], [2, 2147483648]]",
         {"f.json:1:11: key \"[1][1]\"", "whole number 2147483648 is out of range"}},
        {"{\"n\": -2147483649}", {"key \"n\"", "whole number -2147483649 is out of range"}},
        {"{\"a\": 1,\n \"b\": tru}", {"f.json:2:", "syntax error: while parsing value"}},
        {"{\"a\": \"\x01\"}", {"f.json:1:", "syntax error", "control character U+0001"}},
        {"", {"f.json:1:1: syntax error"}},
    };
    for (auto& c : cases) {
        try {
            parseJsonText(c.text, "f.json");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const JsonTextError& e) {
            // Each part is looked for on its own, so the wording between them may change.
            for (auto& s : c.says)
                EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what();
        }
    }
}

// The limits themselves are accepted. A number too small to hold, such as 1e-999, becomes 0 and is
// not refused.
TEST(JsonText, NumbersTheGameHoldsAreKeptAsTheyAre) {
    Json j = parseJsonText(R"({"max": 3.4028234e38, "tiny": 1e-999, "low": -2147483648, "high": 2147483647,
                               "list": [1, {"k": [true, null, "x"]}]})",
                           "f.json");
    EXPECT_FLOAT_EQ(j["max"].get<float>(), FLT_MAX);
    EXPECT_EQ(j["tiny"].get<double>(), 0.0);
    EXPECT_EQ(j["low"].get<int>(), INT32_MIN);
    EXPECT_EQ(j["high"].get<int>(), INT32_MAX);
    EXPECT_EQ(j["list"][1]["k"].dump(), R"([true,null,"x"])");
}

TEST(JsonText, NestingDeeperThanAnyFileNeedsIsRefused) {
    // The brackets are balanced, so depth is the only thing that can be wrong: one level past the
    // limit fails and the limit itself passes.
    std::string deep(kMaxJsonDepth + 1, '[');
    deep += std::string(kMaxJsonDepth + 1, ']');
    EXPECT_THROW(parseJsonText(deep, "f.json"), JsonTextError);
    std::string fine(kMaxJsonDepth, '[');
    fine += std::string(kMaxJsonDepth, ']');
    EXPECT_NO_THROW(parseJsonText(fine, "f.json"));
}

} // namespace
} // namespace pf
