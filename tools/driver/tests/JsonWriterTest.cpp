// The JSON writer: layout, escaping of 8-bit bytes, numbers, and refusal of malformed use.

#include "JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace driver {
namespace {

// Drives a JsonWriter through chained calls into a string stream and compares the whole text, then
// checks the quoting of strings and the exceptions for calls out of order. Inside an object a Key
// comes before its value; what was opened is closed, and Finish ends the document. The expected
// texts fix the layout: two spaces per level, one element per line, a newline after the last
// bracket.
TEST(JsonWriterTest, NestedDocumentLayout) {
    std::ostringstream out;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("name").String("motor");
    json.Key("slots").BeginArray().UInt(0).Int(-1).EndArray();
    json.Key("empty").BeginObject().EndObject();
    json.Key("none").BeginArray().EndArray();
    json.Key("flags")
        .BeginArray()
        .Bool(true)
        .Null()
        .BeginObject()
        .Key("x")
        .Number(0.1)
        .EndObject()
        .EndArray();
    json.EndObject();
    json.Finish();
    EXPECT_EQ(out.str(), "{\n"
                         "  \"name\": \"motor\",\n"
                         "  \"slots\": [\n"
                         "    0,\n"
                         "    -1\n"
                         "  ],\n"
                         "  \"empty\": {},\n"
                         "  \"none\": [],\n"
                         "  \"flags\": [\n"
                         "    true,\n"
                         "    null,\n"
                         "    {\n"
                         "      \"x\": 0.1\n"
                         "    }\n"
                         "  ]\n"
                         "}\n");
}

TEST(JsonWriterTest, EscapesEveryByteThatIsNotPrintableAscii) {
    // The input is a std::string because one case begins with a NUL byte: it passes the length 4,
    // as a plain literal would end at that byte and give an empty string.
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"plain text", "\"plain text\""},
        {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
        {"a\r\nb\tc", "\"a\\r\\nb\\tc\""},
        {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\\u007f\""},
        {"\x80\xE9\xFF", "\"\\u0080\\u00e9\\u00ff\""}, // windows-1250 bytes, not UTF-8
        {"", "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonQuote(c.in), c.out);
}

TEST(JsonWriterTest, NumbersReadBackAndNonFiniteBecomesNull) {
    std::ostringstream out;
    JsonWriter json(out);
    // The largest 64-bit unsigned value has no exact double, so its last digit 5 is right here
    // only if integers are written without a detour through double.
    json.BeginArray()
        .Number(1.0)
        .Number(-2.5)
        .Number(1e300)
        .Number(std::nan(""))
        .Number(std::numeric_limits<double>::infinity())
        .Int(std::numeric_limits<std::int64_t>::min())
        .UInt(std::numeric_limits<std::uint64_t>::max())
        .EndArray();
    json.Finish();
    EXPECT_EQ(out.str(), "[\n  1,\n  -2.5,\n  1e+300,\n  null,\n  null,\n  -9223372036854775808,\n"
                         "  18446744073709551615\n]\n");
}

TEST(JsonWriterTest, MalformedUseThrowsInsteadOfWritingBadJson) {
    std::ostringstream out;
    {
        // A refused call leaves the writer usable: Key("k") is still accepted after two throws.
        // With that key waiting for its value, a second key, the closing bracket and Finish are
        // refused.
        JsonWriter json(out);
        json.BeginObject();
        EXPECT_THROW(json.String("value without key"), std::logic_error);
        EXPECT_THROW(json.EndArray(), std::logic_error);
        json.Key("k");
        EXPECT_THROW(json.Key("twice"), std::logic_error);
        EXPECT_THROW(json.EndObject(), std::logic_error);
        EXPECT_THROW(json.Finish(), std::logic_error);
    }
    {
        // A bare value is a whole document, so Int(1) is accepted at the top, where a key is not.
        JsonWriter json(out);
        EXPECT_THROW(json.Key("top"), std::logic_error);
        json.Int(1);
        EXPECT_THROW(json.Int(2), std::logic_error); // one value per document
        EXPECT_NO_THROW(json.Finish());
    }
}

} // namespace
} // namespace driver
