// Stored JSON is copied into replies when it reads as JSON: the quick check must give parseJsonInput's answer for
// every text, valid or not.
#include "json_input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Only the presence of a value counts here, so the comparison looks at whether the parser accepts
// a text and not at what it reads from it.
bool parses(const std::string &text) { return backend::parseJsonInput(text).value.has_value(); }

TEST(ReadableJson, AgreesWithTheParserOnEdgeCases)
{
    // No case states its expected answer; the parser supplies it. 18446744073709551616 is 2^64,
    // one past the largest unsigned 64-bit integer, and the two 1.797…e308 cases lie on either
    // side of the largest finite double. Texts holding a zero byte are given an explicit length,
    // since a plain literal would end at that byte. The last two cases nest 65 and 64 arrays deep.
    const std::string cases[] = {
        "",
        " ",
        "null",
        "true",
        "false",
        "nul",
        "truex",
        "0",
        "-0",
        "01",
        "-",
        "1.",
        "1.5",
        ".5",
        "1e5",
        "1E+5",
        "1e-5",
        "1e",
        "1e+",
        "+1",
        "1e999",
        "-1e999",
        "1e-999",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "0.0000001e-400",
        "-12345678901234567890123",
        "18446744073709551616",
        std::string(400, '9'),
        "0." + std::string(400, '0') + "1",
        "[]",
        "[ ]",
        "[1,]",
        "[,1]",
        "[1 2]",
        "{}",
        "{ }",
        "{\"a\":1}",
        "{\"a\" : [1, {\"b\": null}] }",
        "{\"a\"}",
        "{\"a\":}",
        "{\"a\":1,}",
        "{1:2}",
        "{\"a\":1 \"b\":2}",
        "\"\"",
        "\"abc",
        "\"a\\\"b\"",
        "\"\\q\"",
        "\"\\u00e9\"",
        "\"\\u00G9\"",
        "\"\\u12\"",
        "\"\\ud83d\\ude00\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83d\\u0041\"",
        "\"\\ud83dx\"",
        "\"tab\there\"",
        "\"line\nbreak\"",
        "\"\xc3\xa9\"",
        "\"\xc3\"",
        "\"\xc0\xaf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf0\x9f\x98\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xff\"",
        "\xef\xbb\xbf[1]",
        "\xef\xbb[1]",
        " [1] ",
        "\t\r\n{}\n",
        "[1] x",
        "[1]]",
        "[[[[]]]]",
        std::string("[1]\0", 4),
        std::string("[1] \0x", 6),
        std::string("[1,\0]", 6),
        std::string("\0", 1),
        std::string("\"a\0b\"", 5),
        "/* */1",
        "[" + std::string(64, '[') + std::string(65, ']'),
        std::string(64, '[') + std::string(64, ']'),
    };
    for (const std::string &text : cases) {
        EXPECT_EQ(backend::readableJson(text), parses(text)) << text;
    }
}

TEST(ReadableJson, AgreesWithTheParserOnMutatedDocuments)
{
    // In the last document the c of the name is written \x63, because a plain c after \xbc would
    // be read as one more hex digit of that escape.
    const std::string documents[] = {
        R"({"sentiment":"negative","categories":{"service":-0.5,"food":1e-3},"quotes":["caf\u00e9","\ud83d\ude00"]})",
        R"([true,false,null,-0.25E+2,{"a":[{},[]]},"x\"y\\z/\b\f\n\r\t"])",
        "{\"name\":\"K\xc3\xbc\x63he \xe2\x82\xac \xf0\x9f\x8d\x95\"}",
    };
    const char pieces[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', '1', 'e', '-', '.', ' ', 'u', 'n', 'D', 'c'};
    // The seed is fixed and the raw output is reduced with %, so each run edits the documents in
    // the same way and a failure can be repeated.
    std::mt19937 random(38);
    for (const std::string &document : documents) {
        ASSERT_TRUE(backend::readableJson(document)) << document;
        for (int round = 0; round < 1500; ++round) {
            std::string text = document;
            for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
                // The + 1 lets an edit fall at the very end and keeps the divisor above zero once
                // a cut has emptied the text. At the end there is no character to erase or
                // overwrite, hence the checks in those two cases.
                const std::size_t at = random() % (text.size() + 1);
                switch (random() % 4) {
                case 0:
                    text.insert(at, 1, pieces[random() % sizeof pieces]);
                    break;
                case 1:
                    if (at < text.size()) {
                        text.erase(at, 1);
                    }
                    break;
                case 2:
                    if (at < text.size()) {
                        text[at] = static_cast<char>(random() % 256);
                    }
                    break;
                default:
                    // Keeps the first `at` bytes, so 0 leaves an empty text for the edits that
                    // remain.
                    text = text.substr(0, at);
                    break;
                }
            }
            ASSERT_EQ(backend::readableJson(text), parses(text)) << text;
        }
    }
}

} // namespace
