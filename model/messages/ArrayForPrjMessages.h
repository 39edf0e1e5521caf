#pragma once
// The project's list of check messages: the builds add to it without stopping at a finding, the
// message window lists the messages within the project's warning level, and "Next error" and
// "Previous error" step through them from the message last chosen.

#include "model/messages/PrjMessage.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class IListBox;
class IMessageElement;

class CArrayForPrjMessages {
public:
    static constexpr WORD kNoCurrent = 0xFFFF;

    CArrayForPrjMessages() = default;
    CArrayForPrjMessages(const CArrayForPrjMessages&) = delete;
    CArrayForPrjMessages& operator=(const CArrayForPrjMessages&) = delete;

    // Object checks: the text names the element and the property; the message refers to both.
    void AddNotSetError(const IMessageElement& element, const std::string& propertyName, DWORD propertyId);
    void AddNotSetWarning(const IMessageElement& element, const std::string& propertyName, DWORD propertyId);
    void AddDefaultValueWarning(const IMessageElement& element, const std::string& propertyName,
                                DWORD propertyId);
    // A message of that severity whose string-table format takes the element's name and the
    // property's name for its two "%s".
    void AddObjectMessage(WORD severity, UINT formatId, const IMessageElement& element,
                          const std::string& propertyName, DWORD propertyId);
    // The format's "%s" takes the element's name ("%%" stands for one "%").
    void AddObjectError(const IMessageElement& element, const std::string& format, DWORD propertyId);
    // Errors about no object, with the text as given.
    void AddError(const std::string& text);
    void AddMessage(const std::string& text);

    int GetSize() const { return static_cast<int>(m_messages.size()); }
    // Throws CInvalidArgException for an index outside the list.
    CPrjMessage* GetAt(int index) const;
    void SetCurrent(WORD index) { m_nCurrent = index; }
    WORD GetCurrent() const { return m_nCurrent; }
    // Deletes every message; the current index stays.
    void RemoveAll() { m_messages.clear(); }

    // The index of the next (previous) message, after (before) the current one and wrapping round,
    // whose severity is at most the level; -1 when none. The current message is never the answer.
    int FindNext(WORD level) const;
    int FindPrevious(WORD level) const;
    // Empties the box and lists the texts of the messages within the level, each with its index as
    // item data.
    void FillListBox(IListBox* pBox, WORD level) const;

private:
    std::vector<std::unique_ptr<CPrjMessage>> m_messages;
    WORD m_nCurrent = kNoCurrent;

    void Append(WORD severity, std::string text, CObjRef object, DWORD property);
    bool Passes(int index, WORD level) const {
        return m_messages[static_cast<std::size_t>(index)]->m_nSeverity <= level;
    }
};

// printf-style formatting of 8-bit texts with "%s" conversions only: each "%s" takes the next
// argument (an empty text once they are used up), "%%" gives "%", any other "%" stays as it is.
// The result is as long as it needs to be.
std::string FormatTextArgs(const std::string& format, const std::vector<std::string>& args);
