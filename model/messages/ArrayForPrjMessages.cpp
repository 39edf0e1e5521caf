/*
 * Collects check messages and finds or lists them by severity. The Add functions build the text
 * with FormatTextArgs where it has placeholders, and all of them end in Append, which sets the
 * severity and stores the message. Stepping and list filling share one test, Passes: a lower
 * number is more serious, so level 1 admits errors and level 2 warnings as well.
 */
#include "model/messages/ArrayForPrjMessages.h"

#include "model/ModelStrings.h"
#include "model/messages/MessageElement.h"
#include "model/services/ListBox.h"
#include "model/support/StringTable.h"
#include "platform/core/Exceptions.h"

namespace {

std::string LoadFormat(UINT id) {
    // The model's strings must be registered before the lookup.
    RegisterModelStrings();
    return GetString(id);
}
} // namespace

// Runs over the format once and never rescans inserted arguments, so a "%" inside an argument
// stays as it is. "%s: 5%%" with "Pump" gives "Pump: 5%".
std::string FormatTextArgs(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 32);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A "%" as the last character has no partner and is copied as plain text.
        if (c == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                if (next < args.size())
                    out += args[next];
                ++next;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void CArrayForPrjMessages::Append(WORD severity, std::string text, CObjRef object, DWORD property) {
    auto message = std::make_unique<CPrjMessage>(std::move(text), object, property);
    message->m_nSeverity = severity;
    m_messages.push_back(std::move(message));
}

void CArrayForPrjMessages::AddObjectMessage(WORD severity, UINT formatId, const IMessageElement& element,
                                            const std::string& propertyName, DWORD propertyId) {
    // The order of the arguments is fixed: the first "%s" of the string-table text gets the
    // element, the second the property.
    Append(severity, FormatTextArgs(LoadFormat(formatId), {element.GetMessageName(), propertyName}),
           element.GetRef(), propertyId);
}

void CArrayForPrjMessages::AddNotSetError(const IMessageElement& element, const std::string& propertyName,
                                          DWORD propertyId) {
    AddObjectMessage(PRJMSG_ERROR, IDS_MSG_NOT_SET_ERROR, element, propertyName, propertyId);
}

void CArrayForPrjMessages::AddNotSetWarning(const IMessageElement& element, const std::string& propertyName,
                                            DWORD propertyId) {
    AddObjectMessage(PRJMSG_WARNING, IDS_MSG_NOT_SET_WARNING, element, propertyName, propertyId);
}

void CArrayForPrjMessages::AddDefaultValueWarning(const IMessageElement& element,
                                                  const std::string& propertyName, DWORD propertyId) {
    AddObjectMessage(PRJMSG_WARNING, IDS_MSG_DEFAULT_VALUE_WARNING, element, propertyName, propertyId);
}

void CArrayForPrjMessages::AddObjectError(const IMessageElement& element, const std::string& format,
                                          DWORD propertyId) {
    // The format is passed through FormatTextArgs here, so a caller that has already filled in
    // text must double any "%" in it.
    Append(PRJMSG_ERROR, FormatTextArgs(format, {element.GetMessageName()}), element.GetRef(), propertyId);
}

void CArrayForPrjMessages::AddError(const std::string& text) {
    Append(PRJMSG_ERROR, text, CObjRef(), kNoMessageProperty);
}

void CArrayForPrjMessages::AddMessage(const std::string& text) {
    Append(PRJMSG_ERROR, text, CObjRef(), kNoMessageProperty);
}

CPrjMessage* CArrayForPrjMessages::GetAt(int index) const {
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException();
    // The list keeps ownership; the pointer is valid until RemoveAll or the end of the list.
    return m_messages[static_cast<std::size_t>(index)].get();
}

int CArrayForPrjMessages::FindNext(WORD level) const {
    const int n = GetSize();
    const int c = m_nCurrent;
    // Starts at 1 and stops before n, so the current message is left out and a list of one gives
    // -1. With 5 messages and current 3, the order is 4, 0, 1, 2.
    for (int k = 1; k < n; ++k) {
        const int index = (c + k) % n;
        if (Passes(index, level))
            return index;
    }
    return -1;
}

int CArrayForPrjMessages::FindPrevious(WORD level) const {
    const int n = GetSize();
    const int c = m_nCurrent;
    for (int k = 1; k < n; ++k) {
        // Adding n keeps the left side of the remainder from going negative: with 5 messages and
        // current 0, the first index tried is 4.
        const int index = (c - k + n) % n;
        if (Passes(index, level))
            return index;
    }
    return -1;
}

void CArrayForPrjMessages::FillListBox(IListBox* pBox, WORD level) const {
    if (pBox == nullptr)
        return;
    pBox->ResetContent();
    int line = 0;
    for (int i = 0; i < GetSize(); ++i) {
        if (!Passes(i, level))
            continue;
        const int at = pBox->InsertString(line, m_messages[static_cast<std::size_t>(i)]->m_strText);
        if (at != LB_ERR) {
            // Rows and list indexes differ once messages are filtered out. Severities 1, 2, 1 at
            // level 1 give two rows that carry the indexes 0 and 2.
            pBox->SetItemData(at, static_cast<DWORD_PTR>(i));
            ++line;
        }
    }
}
