#pragma once
// The writer of the "vfsmml" XML files: indented element lines with a stack of the elements still
// open, so that every element is closed in order. Line ends are written as CR LF.
//
// Escaping happens here and only here: "&", "<", ">" and quotation marks are replaced in every
// element text and attribute value (and line breaks and TABs in attribute values, which a reader
// would otherwise turn into blanks). EscapeText therefore returns its text unchanged. WriteLine
// and Comment write their text raw. A text holding "]]>" cannot be a CDATA section and is written
// as escaped text instead.
//
// The file is written through a safe file: it replaces the target only when Close (or the
// destructor) succeeds. The bytes are handed to the file in pieces of 64 KB; a failed open, a
// failed write (from the call that handed over its piece on) and a failed close are reported by
// the results.
//
// The texts are the model's windows-1250 bytes as they are, and the frame declares that encoding;
// the five bytes that windows-1250 leaves undefined are written as "?" (ReplacedUndefinedBytes).

#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CFile;
class CTextOutput;

class CXMLWriter {
public:
    static constexpr int kIndentStep = 4;

    CXMLWriter();
    // Closes what is still open and the file.
    virtual ~CXMLWriter();
    CXMLWriter(const CXMLWriter&) = delete;
    CXMLWriter& operator=(const CXMLWriter&) = delete;

    // TRUE when the file is open for writing.
    BOOL Open(const std::string& path);
    // Writes into a file the caller owns (tests, memory).
    BOOL Open(CFile& file);
    // Closes every open element and the file; FALSE when any write or the close failed.
    BOOL Close();
    // No write has failed so far.
    BOOL IsOk() const { return m_output != nullptr && !m_bFailed; }
    // A byte that windows-1250 leaves undefined was written as "?" since the file was opened.
    bool ReplacedUndefinedBytes() const;

    // The results are 1, or 0 when nothing could be written (no file, a failed write) or, for
    // attributes, when no start tag is open, and for EndElement when no element is open.
    int StartElement(std::string_view name);
    int AddAttribute(std::string_view name, std::string_view text);
    int AddAttributeInt(std::string_view name, int value);
    int Element(std::string_view name, std::string_view text);
    int ElementInt(std::string_view name, int value);
    int ElementDouble(std::string_view name, double value);
    int ElementBool(std::string_view name, BOOL flag);
    int ElementCData(std::string_view name, std::string_view text);
    int WriteLine(std::string_view text);
    int WriteLineInt(int value);
    int WriteCData(const std::string& text);
    int Comment(const std::string& text);
    int EndElement();

    // Returns the text unchanged: the writer escapes everything it writes.
    static std::string EscapeText(const std::string& text);

    // How the writer escapes element texts and attribute values.
    static std::string EscapeElementText(const std::string& text);
    static std::string EscapeAttributeText(const std::string& text);

    int GetIndent() const { return m_nIndent; }
    std::size_t GetOpenCount() const { return m_openElements.size(); }

private:
    std::unique_ptr<CTextOutput> m_output;
    int m_nIndent = 0;
    int m_bStartTagOpen = 0;
    std::vector<std::string> m_openElements; // innermost last
    bool m_bFailed = false;
    bool m_bClosed = false;
    bool m_bReplacedUndefined = false;
    std::string m_line; // made, not yet handed to the file

    bool Put(std::string_view text);
    // Hands m_line to the file once it holds a piece (whole: in any case); false when nothing can
    // be written or the write failed.
    bool Commit(bool whole = false);
    // m_line after the ">" of a start tag that was still open; the second also indented.
    std::string& NewLine();
    std::string& NewIndentedLine();
    enum class Escaping { Attribute, Text, TextInLine };
    static void AppendEscaped(std::string& out, std::string_view text, Escaping escaping);
    static void AppendWithLineEnds(std::string& out, std::string_view text);
};

// Adds the attribute with the value "x;y".
int AddPointAttribute(CXMLWriter& writer, int x, int y, const std::string& name);
// FALSE for an empty text or one without ";"; otherwise x and y as atoi reads the parts before and
// after the first ";".
BOOL ParsePointText(const std::string& text, CPoint* out);
// The lenient reading of a stored position: "x;y", or without ";" x 0 and y from the whole text (as
// old files have it); each part read as ParsePointText reads it, kept in the int range.
CPoint ReadPointText(const std::string& text);
