/*
 * Turns calls for elements, attributes and lines into indented XML text, collected in m_line and
 * passed on through Commit and Put to the output. A start tag is left without its ">" until the
 * next call shows whether attributes, content or the end follow; NewLine or EndElement then
 * completes it. After a failed write nothing more reaches the output, while the stack of open
 * elements still unwinds. Open comes first and Close last, since only Close hands over the
 * remaining bytes and completes the file.
 */
#include "model/xml/XMLWriter.h"

#include "model/support/ParseNumber.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// The bytes made are handed to the file in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t(64) << 10;
} // namespace

CXMLWriter::CXMLWriter() = default;

CXMLWriter::~CXMLWriter() {
    // The result is lost here, so a caller that must know whether the file was written calls Close
    // itself first.
    Close();
}

BOOL CXMLWriter::Open(const std::string& path) {
    if (m_output != nullptr)
        Close();
    // Reset only after the Close above, which needs the old m_bFailed to decide whether the
    // earlier output is completed or discarded.
    m_bFailed = false;
    m_bClosed = false;
    m_bReplacedUndefined = false;
    m_line.clear();
    m_line.reserve(kPieceSize + 1024);
    try {
        m_output = std::make_unique<CTextOutput>(path);
    } catch (const CException&) {
        // When the constructor throws, m_output still holds the output of an earlier Open; kept,
        // it would make IsOk answer true for a file that is already closed.
        m_output.reset();
        return FALSE;
    }
    return TRUE;
}

BOOL CXMLWriter::Open(CFile& file) {
    if (m_output != nullptr)
        Close();
    m_bFailed = false;
    m_bClosed = false;
    m_bReplacedUndefined = false;
    m_line.clear();
    m_line.reserve(kPieceSize + 1024);
    m_output = std::make_unique<CTextOutput>(file);
    return TRUE;
}

BOOL CXMLWriter::Close() {
    // A repeated Close, such as the destructor's after an explicit one, only gives the first
    // result again.
    if (m_output == nullptr || m_bClosed)
        return m_output != nullptr && !m_bFailed;
    // This ends even after a failed write, because EndElement takes its element off the stack
    // whatever Commit returns.
    while (!m_openElements.empty())
        EndElement();
    // Must come before m_bClosed is set: Commit and Put refuse a closed writer, and the last
    // partial piece would be dropped.
    Commit(true);
    m_bClosed = true;
    if (m_bFailed)
        return FALSE; // the output is discarded; an old file stays as it was
    try {
        m_output->Close();
    } catch (const CException&) {
        m_bFailed = true;
        return FALSE;
    }
    return TRUE;
}

namespace {
// Whether every byte is one that windows-1250 defines. Bytes below 0x80 all are, and a file is
// mostly those: they are tested eight at a time, and only a word with a high byte byte by byte.
bool AllDefinedInWindows1250(std::string_view text) {
    const auto defined = [](char c) { return IsDefinedInWindows1250(static_cast<unsigned char>(c)); };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        // Copied into a word because the text may start at an address not aligned for eight-byte
        // reads.
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080u) != 0 && !std::all_of(text.data() + i, text.data() + i + 8, defined))
            return false;
    }
    return std::all_of(text.data() + i, text.data() + text.size(), defined);
}
} // namespace

bool CXMLWriter::ReplacedUndefinedBytes() const {
    // Put notices undefined bytes only when a piece is handed over, so those still waiting in
    // m_line are tested here as well.
    return m_bReplacedUndefined || !AllDefinedInWindows1250(m_line);
}

bool CXMLWriter::Commit(bool whole) {
    if (m_output == nullptr || m_bFailed || m_bClosed) {
        m_line.clear();
        return false;
    }
    // Below a full piece this is success without a write, so a disk error may show only some calls
    // later. A piece can end inside a tag; the next one continues it.
    if (!whole && m_line.size() < kPieceSize)
        return true;
    const bool ok = Put(m_line);
    m_line.clear();
    return ok;
}

bool CXMLWriter::Put(std::string_view text) {
    if (m_output == nullptr || m_bFailed || m_bClosed)
        return false;
    try {
        // The usual text goes out without a copy; only one with an undefined byte, such as 0x81,
        // is copied and changed.
        if (AllDefinedInWindows1250(text)) {
            m_output->WriteRaw(text);
        } else {
            // The file declares windows-1250: a byte it leaves undefined would make it unreadable.
            std::string defined(text);
            for (char& c : defined)
                if (!IsDefinedInWindows1250(static_cast<unsigned char>(c)))
                    c = '?';
            m_bReplacedUndefined = true;
            m_output->WriteRaw(defined);
        }
    } catch (const CException&) {
        m_bFailed = true;
        return false;
    }
    return true;
}

// Every call appends its bytes to m_line, line ends as CR LF, and commits them: the call that fills a
// piece hands it to the file, and reports a failed write; Close hands over the rest.
std::string& CXMLWriter::NewLine() {
    // The indent grows here and not in StartElement, so an element without content never changes
    // it. With element a holding b, "<a" waits, then gets ">" and a line end, and b starts at
    // indent 4.
    if (m_bStartTagOpen) {
        m_bStartTagOpen = 0;
        m_nIndent += kIndentStep;
        m_line += ">\r\n";
    }
    return m_line;
}

std::string& CXMLWriter::NewIndentedLine() {
    NewLine().append(static_cast<std::size_t>(std::max(m_nIndent, 0)), ' ');
    return m_line;
}

int CXMLWriter::StartElement(std::string_view name) {
    std::string& line = NewIndentedLine();
    line += '<';
    line += name;
    // An element is recorded only when its start was accepted, so a result of 0 needs no matching
    // EndElement.
    if (!Commit())
        return 0;
    m_openElements.emplace_back(name);
    m_bStartTagOpen = 1;
    return 1;
}

int CXMLWriter::AddAttribute(std::string_view name, std::string_view text) {
    // Once content or an end has completed the start tag, an attribute has no place to go and
    // nothing is written.
    if (!m_bStartTagOpen)
        return 0;
    m_line += ' ';
    m_line += name;
    m_line += "=\"";
    AppendEscaped(m_line, text, Escaping::Attribute);
    m_line += '"';
    return Commit() ? 1 : 0;
}

int CXMLWriter::AddAttributeInt(std::string_view name, int value) {
    return AddAttribute(name, std::to_string(value));
}

int CXMLWriter::Element(std::string_view name, std::string_view text) {
    std::string& line = NewIndentedLine();
    line += '<';
    line += name;
    line += '>';
    AppendEscaped(line, text, Escaping::TextInLine);
    line += "</";
    line += name;
    line += ">\r\n";
    return Commit() ? 1 : 0;
}

int CXMLWriter::ElementInt(std::string_view name, int value) {
    return Element(name, std::to_string(value));
}

int CXMLWriter::ElementDouble(std::string_view name, double value) {
    return Element(name, FormatGeneral(value, 6));
}

int CXMLWriter::ElementBool(std::string_view name, BOOL flag) {
    return Element(name, flag ? "TRUE" : "FALSE");
}

int CXMLWriter::ElementCData(std::string_view name, std::string_view text) {
    // The first "]]>" would end the section early and leave the rest of the text as markup.
    if (text.find("]]>") != std::string_view::npos)
        return Element(name, text);
    std::string& line = NewIndentedLine();
    line += '<';
    line += name;
    line += "><![CDATA[";
    AppendWithLineEnds(line, text);
    line += "]]></";
    line += name;
    line += ">\r\n";
    return Commit() ? 1 : 0;
}

int CXMLWriter::WriteLine(std::string_view text) {
    std::string& line = NewIndentedLine();
    AppendWithLineEnds(line, text);
    line += "\r\n";
    return Commit() ? 1 : 0;
}

int CXMLWriter::WriteLineInt(int value) {
    return WriteLine(std::to_string(value));
}

int CXMLWriter::WriteCData(const std::string& text) {
    if (text.find("]]>") != std::string::npos)
        return WriteLine(EscapeElementText(text));
    return WriteLine("<![CDATA[" + text + "]]>");
}

int CXMLWriter::Comment(const std::string& text) {
    // Starts at column 0 whatever the depth, but still completes an open start tag first.
    std::string& line = NewLine();
    line += "<!-- ";
    AppendWithLineEnds(line, text);
    line += " -->\r\n";
    return Commit() ? 1 : 0;
}

int CXMLWriter::EndElement() {
    if (m_openElements.empty())
        return 0;
    // Nothing was written inside, so the tag ends as "/>" and the indent, not yet raised for it,
    // stays.
    if (m_bStartTagOpen) {
        m_openElements.pop_back();
        m_bStartTagOpen = 0;
        m_line += "/>\r\n";
        return Commit() ? 1 : 0;
    }
    // Lowered before the line is begun, so that the end tag stands under its start tag.
    m_nIndent -= kIndentStep;
    std::string& line = NewIndentedLine();
    line += "</";
    line += m_openElements.back();
    line += ">\r\n";
    m_openElements.pop_back();
    return Commit() ? 1 : 0;
}

std::string CXMLWriter::EscapeText(const std::string& text) {
    return text;
}

// Replaces the markup characters, and with attributes also the white space that a reader would
// normalise to blanks; in a line of the file a line feed becomes CR LF. Runs of plain bytes are
// copied whole.
void CXMLWriter::AppendEscaped(std::string& out, std::string_view text, Escaping escaping) {
    const bool attribute = escaping == Escaping::Attribute;
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '"':
            replacement = "&quot;";
            break;
        case '\t':
            replacement = attribute ? "&#9;" : nullptr;
            break;
        case '\n':
            replacement = attribute ? "&#10;" : escaping == Escaping::TextInLine ? "\r\n" : nullptr;
            break;
        case '\r':
            replacement = attribute ? "&#13;" : nullptr;
            break;
        default:
            break;
        }
        if (replacement == nullptr)
            continue;
        // With "a<b" the run "a" is copied at i = 1, then "&lt;", and plain moves to 2; the append
        // after the loop adds "b".
        out.append(text.substr(plain, i - plain));
        out += replacement;
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

void CXMLWriter::AppendWithLineEnds(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
        out.append(text.substr(start, lf - start));
        out += "\r\n";
        start = lf + 1;
    }
    out.append(text.substr(start));
}

std::string CXMLWriter::EscapeElementText(const std::string& text) {
    std::string out;
    // An eighth more leaves room for some replacements; a text that needs more just grows the
    // string.
    out.reserve(text.size() + text.size() / 8);
    AppendEscaped(out, text, Escaping::Text);
    return out;
}

std::string CXMLWriter::EscapeAttributeText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendEscaped(out, text, Escaping::Attribute);
    return out;
}

int AddPointAttribute(CXMLWriter& writer, int x, int y, const std::string& name) {
    return writer.AddAttribute(name, std::to_string(x) + ";" + std::to_string(y));
}

BOOL ParsePointText(const std::string& text, CPoint* out) {
    std::size_t semicolon = text.find(';');
    // On FALSE the target point is left untouched.
    if (text.empty() || semicolon == std::string::npos || out == nullptr)
        return FALSE;
    out->x = ReadLeadingInt(text.substr(0, semicolon));
    // Only the first ";" divides: "3;4;5" gives x 3, and y 4 from "4;5".
    out->y = ReadLeadingInt(text.substr(semicolon + 1));
    return TRUE;
}

CPoint ReadPointText(const std::string& text) {
    const std::size_t semicolon = text.find(';');
    // "12" gives the point (0, 12), where ParsePointText would refuse it.
    if (semicolon == std::string::npos)
        return CPoint(0, ReadLeadingInt(text));
    return CPoint(ReadLeadingInt(text.substr(0, semicolon)), ReadLeadingInt(text.substr(semicolon + 1)));
}
