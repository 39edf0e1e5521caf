#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace driver {

namespace {

constexpr std::size_t kDrainSize = 1 << 16;

void AppendQuoted(std::string& result, std::string_view bytes) {
    static const char hex[] = "0123456789abcdef";
    result += '"';
    std::size_t plain = 0; // start of the run of bytes that need no escape
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
            continue;
        result.append(bytes.data() + plain, i - plain);
        plain = i + 1;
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
            result += "\\u00";
            result += hex[byte >> 4];
            result += hex[byte & 0xF];
        }
    }
    result.append(bytes.data() + plain, bytes.size() - plain);
    result += '"';
}

} // namespace

std::string JsonQuote(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size() + 2);
    AppendQuoted(result, bytes);
    return result;
}

JsonWriter::~JsonWriter() {
    try {
        Drain();
    } catch (...) { // a stream that throws has already failed the command
    }
}

void JsonWriter::Drain() {
    if (!m_buffer.empty())
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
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
        m_buffer += ',';
    Newline();
}

void JsonWriter::Newline() {
    if (m_buffer.size() >= kDrainSize)
        Drain();
    m_buffer += '\n';
    m_buffer.append(2 * m_levels.size(), ' ');
}

void JsonWriter::Raw(std::string_view text) {
    BeforeValue();
    m_buffer.append(text);
    if (m_levels.empty())
        m_done = true;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    if (m_levels.empty() || !m_levels.back().object || m_levels.back().keyPending)
        throw std::logic_error("JSON key outside an object");
    Level& level = m_levels.back();
    if (level.count++ > 0)
        m_buffer += ',';
    Newline();
    AppendQuoted(m_buffer, name);
    m_buffer += ": ";
    level.keyPending = true;
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    m_buffer += '{';
    m_levels.push_back({true});
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    m_buffer += '[';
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
    m_buffer += '}';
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
    m_buffer += ']';
    if (m_levels.empty())
        m_done = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view bytes) {
    BeforeValue();
    AppendQuoted(m_buffer, bytes);
    if (m_levels.empty())
        m_done = true;
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Raw(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    return *this;
}

JsonWriter& JsonWriter::UInt(std::uint64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Raw(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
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
    m_buffer += '\n';
    Drain();
    m_out.flush();
}

void Point(JsonWriter& json, const CPoint& p) {
    json.BeginArray().Int(p.x).Int(p.y).EndArray();
}

void Size(JsonWriter& json, const CSize& s) {
    json.BeginArray().Int(s.cx).Int(s.cy).EndArray();
}

void Rect(JsonWriter& json, const CRect& r) {
    json.BeginArray().Int(r.left).Int(r.top).Int(r.right).Int(r.bottom).EndArray();
}

} // namespace driver
