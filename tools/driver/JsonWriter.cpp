#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace driver {

std::string JsonQuote(std::string_view bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string result = "\"";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                result += "\\u00";
                result += hex[byte >> 4];
                result += hex[byte & 0xF];
            } else {
                result += c;
            }
        }
    }
    return result + "\"";
}

// Misuse is a fault of the command that writes; it ends that command instead of writing bad JSON.
void JsonWriter::BeforeValue() {
    if (m_done)
        throw std::logic_error("JSON value after the end of the document");
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    if (level.object) {
        if (!level.keyPending)
            throw std::logic_error("JSON member without a key");
        level.keyPending = false;
        return;
    }
    if (level.count++ > 0)
        m_out << ",";
    Newline();
}

void JsonWriter::Newline() {
    m_out << "\n" << std::string(2 * m_levels.size(), ' ');
}

void JsonWriter::Raw(std::string_view text) {
    BeforeValue();
    m_out << text;
    if (m_levels.empty())
        m_done = true;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    if (m_levels.empty() || !m_levels.back().object || m_levels.back().keyPending)
        throw std::logic_error("JSON key outside an object");
    Level& level = m_levels.back();
    if (level.count++ > 0)
        m_out << ",";
    Newline();
    m_out << JsonQuote(name) << ": ";
    level.keyPending = true;
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    m_out << "{";
    m_levels.push_back({true});
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    m_out << "[";
    m_levels.push_back({false});
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    if (m_levels.empty() || !m_levels.back().object || m_levels.back().keyPending)
        throw std::logic_error("JSON object ended out of turn");
    bool any = m_levels.back().count > 0;
    m_levels.pop_back();
    if (any)
        Newline();
    m_out << "}";
    if (m_levels.empty())
        m_done = true;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    if (m_levels.empty() || m_levels.back().object)
        throw std::logic_error("JSON array ended out of turn");
    bool any = m_levels.back().count > 0;
    m_levels.pop_back();
    if (any)
        Newline();
    m_out << "]";
    if (m_levels.empty())
        m_done = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view bytes) {
    Raw(JsonQuote(bytes));
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
    Raw(std::to_string(value));
    return *this;
}

JsonWriter& JsonWriter::UInt(std::uint64_t value) {
    Raw(std::to_string(value));
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    if (!std::isfinite(value))
        return Null();
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Raw(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Raw(value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::Null() {
    Raw("null");
    return *this;
}

void JsonWriter::Finish() {
    if (!m_levels.empty() || !m_done)
        throw std::logic_error("JSON document not complete");
    m_out << "\n";
    m_out.flush();
}

} // namespace driver
