/*
 * Joins a machine's dictionaries into one Rich Text string and reduces such a string to plain text
 * again. The clipboard copy builds the Rich Text once and derives the plain text from it, so both
 * forms hold the same tables.
 */
#include "export/DictionaryRtf.h"

#include "documents/FsmDoc.h"
#include "model/dict/DictRtf.h"
#include "platform/qt/DesktopServices.h"

#include <cctype>

std::string DictionariesRtf(const CFsmDoc& doc, const std::string& fontFace) {
    // This outer brace stays open across the tables and is closed by the last append.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil ";
    AppendRtfText(rtf, fontFace);
    rtf += ";}}\\f0\\fs22 ";
    CAllDict& dicts = doc.GetAllDict();
    doc.GetIdDictRef().AppendRtf(rtf);
    dicts.GetInputDict().AppendRtf(rtf);
    dicts.GetOutputDict().AppendRtf(rtf);
    dicts.GetStateDict().AppendRtf(rtf);
    rtf += "}";
    return rtf;
}

std::string RtfPlainText(const std::string& rtf) {
    std::string text;
    // fontTableDepth is the group depth at which \fonttbl was met, 0 while text is kept. In the
    // frame above that is 2: the inner font group goes to 3 and back to 2, still skipped, and the
    // drop to 1 ends the skipping.
    int fontTableDepth = 0, depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            if (depth < fontTableDepth)
                fontTableDepth = 0;
            continue;
        }
        if (c != '\\') {
            if (fontTableDepth == 0 && c != '\r' && c != '\n')
                text += c;
            continue;
        }
        if (i + 1 >= rtf.size())
            break;
        const char next = rtf[i + 1];
        if (next == '\\' || next == '{' || next == '}') {
            if (fontTableDepth == 0)
                text += next;
            ++i;
            continue;
        }
        if (next == '\'' && i + 3 < rtf.size()) {
            // Two hex digits give one byte: \'41 becomes A. Bytes above 7F stay in the document's
            // code page.
            if (fontTableDepth == 0)
                text += char(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        std::size_t end = i + 1;
        while (end < rtf.size() && std::isalpha((unsigned char)rtf[end]))
            ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        // The number and one space belong to the control word: in "\fs22 Text" the output resumes
        // at T.
        while (end < rtf.size() && (std::isdigit((unsigned char)rtf[end]) || rtf[end] == '-'))
            ++end;
        if (end < rtf.size() && rtf[end] == ' ')
            ++end;
        // One short of the end, because the loop's ++i takes the last step.
        i = end - 1;
        if (word == "fonttbl")
            fontTableDepth = depth;
        else if (fontTableDepth == 0 && word == "cell")
            text += '\t';
        else if (fontTableDepth == 0 && (word == "row" || word == "par"))
            text += '\n';
    }
    return text;
}

void CopyDictionariesAsRtf(const CFsmDoc& doc, const std::string& fontFace) {
    const std::string rtf = DictionariesRtf(doc, fontFace);
    CopyRtfToClipboard(rtf, RtfPlainText(rtf));
}
