/*
 * Keeps the box's lines in a vector and the selection as an index into it, with -1 for none.
 * Insertions and deletions shift that index so the selection stays on the same line, and deleting
 * the selected line clears it. An index outside the box changes nothing and is answered with
 * LB_ERR, an empty text or 0.
 */
#include "model/services/ListBox.h"

#include "model/support/TextHelpers.h"

#include <algorithm>

void CListModel::ResetContent() {
    m_lines.clear();
    m_nCurSel = -1;
    ++m_nResets;
}

int CListModel::AddString(const std::string& text) {
    if (!m_bSorted) {
        m_lines.push_back({text, 0});
        return GetCount() - 1;
    }
    // After the last line that does not sort after the text, as a sorted list control inserts.
    std::string key = ToUpperAscii(text);
    // The binary search relies on lines already in upper-cased order, an order that InsertString
    // does not keep. Adding "B" to "a", "b", "C" gives index 2, behind its equal.
    auto it =
        std::upper_bound(m_lines.begin(), m_lines.end(), key,
                         [](const std::string& k, const Line& line) { return k < ToUpperAscii(line.text); });
    // Taken before the insertion, which invalidates the iterator.
    int index = static_cast<int>(it - m_lines.begin());
    m_lines.insert(it, {text, 0});
    if (m_nCurSel >= index)
        ++m_nCurSel;
    return index;
}

int CListModel::InsertString(int index, const std::string& text) {
    if (index == -1)
        index = GetCount();
    if (index < 0 || index > GetCount())
        return LB_ERR;
    m_lines.insert(m_lines.begin() + index, {text, 0});
    if (m_nCurSel >= index)
        ++m_nCurSel;
    return index;
}

int CListModel::DeleteString(int index) {
    if (!IsValid(index))
        return LB_ERR;
    m_lines.erase(m_lines.begin() + index);
    if (m_nCurSel == index)
        m_nCurSel = -1;
    else if (m_nCurSel > index)
        --m_nCurSel;
    return GetCount();
}

std::string CListModel::GetText(int index) const {
    return IsValid(index) ? m_lines[static_cast<std::size_t>(index)].text : std::string();
}

int CListModel::SetItemData(int index, DWORD_PTR data) {
    if (!IsValid(index))
        return LB_ERR;
    m_lines[static_cast<std::size_t>(index)].data = data;
    return 0;
}

DWORD_PTR CListModel::GetItemData(int index) const {
    return IsValid(index) ? m_lines[static_cast<std::size_t>(index)].data : 0;
}

int CListModel::SetCurSel(int index) {
    if (index == -1) {
        m_nCurSel = -1;
        return 0;
    }
    if (!IsValid(index))
        return LB_ERR;
    m_nCurSel = index;
    return index;
}

int CListModel::FindStringExact(int startAfter, const std::string& text) const {
    for (int i = std::max(startAfter + 1, 0); i < GetCount(); ++i) {
        if (EqualsNoCase(m_lines[static_cast<std::size_t>(i)].text, text))
            return i;
    }
    return LB_ERR;
}

std::vector<std::string> CListModel::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(m_lines.size());
    for (const Line& line : m_lines)
        texts.push_back(line.text);
    return texts;
}
