#include "model/xml/XMLWriter.h"

#include "model/support/ParseNumber.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <algorithm>

CXMLWriter::CXMLWriter() = default;

CXMLWriter::~CXMLWriter() {
    Close();
}

BOOL CXMLWriter::Open(const std::string& path) {
    if (m_output != nullptr)
        Close();
    m_bFailed = false;
    m_bClosed = false;
    m_bReplacedUndefined = false;
    try {
        m_output = std::make_unique<CTextOutput>(path);
    } catch (const CException&) {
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
    m_output = std::make_unique<CTextOutput>(file);
    return TRUE;
}

BOOL CXMLWriter::Close() {
    if (m_output == nullptr || m_bClosed)
        return m_output != nullptr && !m_bFailed;
    while (!m_openElements.empty())
        EndElement();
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

bool CXMLWriter::Put(const std::string& text) {
    if (m_output == nullptr || m_bFailed || m_bClosed)
        return false;
    try {
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return IsDefinedInWindows1250(static_cast<unsigned char>(c)); })) {
            *m_output << text;
        } else {
            // The file declares windows-1250: a byte it leaves undefined would make it unreadable.
            std::string defined = text;
            for (char& c : defined)
                if (!IsDefinedInWindows1250(static_cast<unsigned char>(c)))
                    c = '?';
            m_bReplacedUndefined = true;
            *m_output << defined;
        }
    } catch (const CException&) {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool CXMLWriter::PutIndent() {
    return Put(std::string(static_cast<std::size_t>(m_nIndent), ' '));
}

bool CXMLWriter::CloseStartTag() {
    if (!m_bStartTagOpen)
        return true;
    m_bStartTagOpen = 0;
    m_nIndent += kIndentStep;
    return Put(">\n");
}

int CXMLWriter::StartElement(const std::string& name) {
    if (!CloseStartTag() || !PutIndent() || !Put("<" + name))
        return 0;
    m_openElements.push_back(name);
    m_bStartTagOpen = 1;
    return 1;
}

int CXMLWriter::AddAttribute(const std::string& name, const std::string& text) {
    if (!m_bStartTagOpen)
        return 0;
    return Put(" " + name + "=\"" + EscapeAttributeText(text) + "\"") ? 1 : 0;
}

int CXMLWriter::AddAttributeInt(const std::string& name, int value) {
    return AddAttribute(name, std::to_string(value));
}

int CXMLWriter::Element(const std::string& name, const std::string& text) {
    if (!CloseStartTag() || !PutIndent())
        return 0;
    return Put("<" + name + ">" + EscapeElementText(text) + "</" + name + ">\n") ? 1 : 0;
}

int CXMLWriter::ElementInt(const std::string& name, int value) {
    return Element(name, std::to_string(value));
}

int CXMLWriter::ElementDouble(const std::string& name, double value) {
    return Element(name, FormatGeneral(value, 6));
}

int CXMLWriter::ElementBool(const std::string& name, BOOL flag) {
    return Element(name, flag ? "TRUE" : "FALSE");
}

int CXMLWriter::ElementCData(const std::string& name, const std::string& text) {
    if (text.find("]]>") != std::string::npos)
        return Element(name, text);
    if (!CloseStartTag() || !PutIndent())
        return 0;
    return Put("<" + name + "><![CDATA[" + text + "]]></" + name + ">\n") ? 1 : 0;
}

int CXMLWriter::WriteLine(const std::string& text) {
    if (!CloseStartTag() || !PutIndent())
        return 0;
    return Put(text + "\n") ? 1 : 0;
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
    if (!CloseStartTag())
        return 0;
    return Put("<!-- " + text + " -->\n") ? 1 : 0;
}

int CXMLWriter::EndElement() {
    if (m_openElements.empty())
        return 0;
    std::string name = std::move(m_openElements.back());
    m_openElements.pop_back();
    if (m_bStartTagOpen) {
        m_bStartTagOpen = 0;
        return Put("/>\n") ? 1 : 0;
    }
    m_nIndent -= kIndentStep;
    if (!PutIndent())
        return 0;
    return Put("</" + name + ">\n") ? 1 : 0;
}

std::string CXMLWriter::EscapeText(const std::string& text) {
    return text;
}

namespace {
// Replaces the markup characters, and with attributes also the white space that a reader would
// normalise to blanks.
std::string Escape(const std::string& text, bool attribute) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\r':
            out += attribute ? "&#13;" : "\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace

std::string CXMLWriter::EscapeElementText(const std::string& text) {
    return Escape(text, false);
}

std::string CXMLWriter::EscapeAttributeText(const std::string& text) {
    return Escape(text, true);
}

int AddPointAttribute(CXMLWriter& writer, int x, int y, const std::string& name) {
    return writer.AddAttribute(name, std::to_string(x) + ";" + std::to_string(y));
}

BOOL ParsePointText(const std::string& text, CPoint* out) {
    std::size_t semicolon = text.find(';');
    if (text.empty() || semicolon == std::string::npos || out == nullptr)
        return FALSE;
    out->x = ReadLeadingInt(text.substr(0, semicolon));
    out->y = ReadLeadingInt(text.substr(semicolon + 1));
    return TRUE;
}
