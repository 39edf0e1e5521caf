#pragma once
// The list and combo boxes that model operations fill, without a window: lines of text, each with
// one item datum (a number or a pointer). The GUI puts its boxes behind this interface; CListModel
// is the windowless box that tests and the driver use.

#include "platform/core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

using DWORD_PTR = std::uintptr_t;

inline constexpr int LB_ERR = -1;

class IListBox {
public:
    virtual ~IListBox() = default;
    virtual void ResetContent() = 0;
    // Appends (in a sorted box: inserts in order) a line; its index, or LB_ERR.
    virtual int AddString(const std::string& text) = 0;
    // Inserts before the index (-1: at the end); the index, or LB_ERR.
    virtual int InsertString(int index, const std::string& text) = 0;
    // The number of lines left, or LB_ERR for an index outside the box.
    virtual int DeleteString(int index) = 0;
    virtual int GetCount() const = 0;
    // Empty outside the box.
    virtual std::string GetText(int index) const = 0;
    // LB_ERR outside the box.
    virtual int SetItemData(int index, DWORD_PTR data) = 0;
    // 0 outside the box.
    virtual DWORD_PTR GetItemData(int index) const = 0;
    // -1 clears the selection; LB_ERR for an index outside the box.
    virtual int SetCurSel(int index) = 0;
    // -1 when nothing is selected.
    virtual int GetCurSel() const = 0;
    // The first line (from after the index; -1: from the start) equal to the text ignoring case, or LB_ERR.
    virtual int FindStringExact(int startAfter, const std::string& text) const = 0;
};

class CListModel : public IListBox {
public:
    struct Line {
        std::string text;
        DWORD_PTR data = 0;
    };

    // A sorted box keeps its lines ordered by text ignoring case, as a sorted list control does.
    explicit CListModel(bool sorted = false) : m_bSorted(sorted) {}

    void ResetContent() override;
    int AddString(const std::string& text) override;
    int InsertString(int index, const std::string& text) override;
    int DeleteString(int index) override;
    int GetCount() const override { return static_cast<int>(m_lines.size()); }
    std::string GetText(int index) const override;
    int SetItemData(int index, DWORD_PTR data) override;
    DWORD_PTR GetItemData(int index) const override;
    int SetCurSel(int index) override;
    int GetCurSel() const override { return m_nCurSel; }
    int FindStringExact(int startAfter, const std::string& text) const override;

    const std::vector<Line>& Lines() const { return m_lines; }
    std::vector<std::string> Texts() const;
    // How often the box was emptied.
    int ResetCount() const { return m_nResets; }

private:
    bool m_bSorted;
    std::vector<Line> m_lines;
    int m_nCurSel = -1;
    int m_nResets = 0;
    bool IsValid(int index) const { return index >= 0 && index < GetCount(); }
};
