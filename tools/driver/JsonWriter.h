#pragma once
// A small JSON writer for the driver's dumps: indented by two spaces, members in the order written.
// Strings are 8-bit bytes as the model holds them; every byte 0x80 and above and every control
// character is written as \u00XX of the byte, so the output is ASCII and always valid JSON.

#include "platform/core/Types.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// The string as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view bytes);

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : m_out(out) {}
    // Writes what is still buffered, so that a command that stops half-way leaves what it wrote.
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The next value is this member's; only inside an object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view bytes);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& UInt(std::uint64_t value);
    JsonWriter& Number(double value); // shortest form that reads back the same; NaN and infinities as null
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // Ends the document with a line feed; every container must be closed.
    void Finish();

private:
    struct Level {
        bool object;
        std::size_t count = 0;
        bool keyPending = false;
    };
    std::ostream& m_out;
    std::string m_buffer; // written to m_out in large pieces
    std::vector<Level> m_levels;
    bool m_done = false;

    void BeforeValue();
    void Raw(std::string_view text);
    void Newline();
    void Drain();
};

// The geometry of the model as arrays: [x, y], [cx, cy], [left, top, right, bottom].
void Point(JsonWriter& json, const CPoint& p);
void Size(JsonWriter& json, const CSize& s);
void Rect(JsonWriter& json, const CRect& r);

} // namespace driver
