#pragma once
// The pages of VFSM and unit objects: one editable combo per attribute of the object's type, five
// rows at a time with a scroll bar, in which the user picks or types the object it refers to.

#include "properties/GenericDlg.h"

#include <array>
#include <string>
#include <vector>

class CFsmDict;
class CFsmElement;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

// Asks for the VFSM type to add an unknown object to: the types offered, the question; the chosen
// type's index, or -1 for Cancel. The program's dialog unless a test installed its own answer.
using FsmChoiceQuestion = std::function<int(const std::vector<std::string>& types, const std::string& text)>;
void SetFsmChoiceQuestion(FsmChoiceQuestion question);

class CFsmDlg : public CGenericDlg {
    Q_OBJECT
public:
    static constexpr int kRows = 5;

    explicit CFsmDlg(QWidget* parent, UINT templateId = 127);
    // Besides control ids, -k focuses the combo of attribute position k.
    void FocusControl(int controlId) override;
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

    void ScrollTo(int first);
    int FirstShown() const { return m_nFirst; }
    QComboBox* RowCombo(int row) const { return m_rows[std::size_t(row)].combo; }
    QLabel* RowLabel(int row) const { return m_rows[std::size_t(row)].label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual bool IsUnitPage() const { return false; }

private:
    struct Row {
        QLabel* label;
        QComboBox* combo;
    };
    int Count() const { return int(m_texts.size()); }
    void KeepVisibleTexts();
    BOOL ResolveAttribute(CFsmElement& target, int position, const std::string& text, CObjRef* pRef);
    BOOL ResolveMachine(const CFsmDict& type, WORD index, const std::string& text, CObjRef* pRef);

    std::array<Row, kRows> m_rows{};
    QScrollBar* m_pScroll;
    int m_nFirst = 0;
    bool m_bPropose = true;
    std::vector<std::string> m_texts; // by attribute position
};

class CUnitDlg : public CFsmDlg {
    Q_OBJECT
public:
    explicit CUnitDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

protected:
    bool IsUnitPage() const override { return true; }

private:
    QLineEdit* m_pPhysAddr;
    QLineEdit* m_pCommPort;
};
