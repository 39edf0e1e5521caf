/*
 * Each class here is one page that edits the fields of one kind of object. LoadFromElement fills
 * the page's widgets, and StoreToElement writes them to the target it is given and reports the
 * outcome as a BOOL. Two middle classes hold what several pages share: CScaledDlg the format, unit
 * and scaling rows, CRefListDlg an embedded list editor. Most widget pointers have no initial
 * value, so a constructor must set them before a load, a store or an Enable method uses them.
 */
#pragma once
// The pages of the floating properties window for the object kinds with fields of their own.

#include "properties/GenericDlg.h"

#include <array>
#include <vector>

struct CNumericScaling;
class QCheckBox;
class QComboBox;
class QLineEdit;
class CObjectListDlg;
class QPlainTextEdit;
class QVBoxLayout;

class CDiDoDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CDiDoDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QCheckBox* m_pInvert;
};

class CAlDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CAlDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QLineEdit* m_pCategory;
    QPlainTextEdit* m_pText;
};

class CXdaDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CXdaDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QLineEdit* m_pSize;
};

class CCmdDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CCmdDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QLineEdit* m_pType;
};

class CDatDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CDatDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QComboBox* m_pFormat;
    QComboBox* m_pUnit;
};

// Counters, timers and event counters.
class CTiDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CTiDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    void EnableConst();

    QCheckBox* m_pByValue;
    QComboBox* m_pObject;
    QLineEdit* m_pValue;
    QComboBox* m_pClock;
    QComboBox* m_pInput;      // event counters only
    QComboBox* m_pUpNames;
    QLineEdit* m_pUpNumber;
    // A plain QWidget, unlike the typed fields above, so only what QWidget itself offers, such as
    // enabling or hiding, can be done through it.
    QWidget* m_pUpValue;
};

class CParDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CParDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    void EnableLimits();

    QComboBox* m_pCategory;
    QComboBox* m_pFormat;
    QComboBox* m_pUnit;
    QLineEdit* m_pLow;
    QLineEdit* m_pHigh;
    QLineEdit* m_pInit;
};

class CSwipDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CSwipDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    // The three widgets of one limit are kept together so that the low and the high limit can
    // share the code that builds them and the code that enables them.
    struct Limit {
        QCheckBox* byValue;
        QComboBox* par;
        QLineEdit* value;
    };
    // Takes one id for each widget, in the order check box, combo box, edit. The result is
    // returned by value, which copies only the pointers and never a widget.
    Limit AddLimit(const QString& title, int checkId, int comboId, int editId);
    // Static because it works from the limit passed in and needs no page: one function serves both
    // m_low and m_high.
    static void EnableLimit(const Limit& limit);

    QComboBox* m_pInput;
    Limit m_low;
    Limit m_high;
};

class COfunDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit COfunDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QLineEdit* m_pFunction;
    QComboBox* m_pUnit;
};

// The rows that numeric outputs and inputs share: format, unit and scaling.
class CScaledDlg : public CGenericDlg {
    Q_OBJECT
public:
    // ids: format, unit, scale mode, scale factor, offset.
    CScaledDlg(QWidget* parent, UINT templateId, const int (&ids)[5], const QStringList& scaleModes);

protected:
    // The widgets behind this are private, so derived pages pass their scaling through this pair
    // of methods and keep only their own extra fields.
    void LoadScaling(const CNumericScaling& scaling);
    BOOL StoreScaling(CNumericScaling& scaling);
    // The text formats disable the scaling rows and these.
    void EnableScaling();
    // Null means that a page has nothing more to disable. Qt disables the children along with
    // their parent, so one container widget here can cover several fields.
    QWidget* m_pAlsoScaled = nullptr;

private:
    QComboBox* m_pFormat;
    QComboBox* m_pUnit;
    QComboBox* m_pScaleMode;
    QLineEdit* m_pFactor;
    QLineEdit* m_pOffset;
};

class CNoDlg : public CScaledDlg {
    Q_OBJECT
public:
    explicit CNoDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QComboBox* m_pOutData;
};

class CNiDlg : public CScaledDlg {
    Q_OBJECT
public:
    explicit CNiDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    QLineEdit* m_pThreshold;
};

class CUdcDlg : public CGenericDlg {
    Q_OBJECT
public:
    explicit CUdcDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    struct Pair {
        QComboBox* input;
        QComboBox* names;
        QLineEdit* number;
    };
    QComboBox* m_pUnit;
    // The empty braces set all nine pointers to null until the constructor fills them; index 0 is
    // up, 1 is down and 2 is clear.
    std::array<Pair, 3> m_pairs{}; // up, down, clear
};

// The pages whose object holds a list of objects: the list editor sits in the page.
class CRefListDlg : public CGenericDlg {
    Q_OBJECT
public:
    CRefListDlg(QWidget* parent, UINT templateId);
    // Null as long as no editor exists. A load brings a new editor, so ask again after each load
    // and do not keep the old pointer.
    CObjectListDlg* ListEditor() const { return m_pList; }

protected:
    // A new editor with the references (a gone object: "NULL" when nullEntries, else left out) and
    // the objects of the types to choose from ("NULL" first when nullEntries).
    void LoadList(const std::vector<CObjRef>& refs, const std::vector<WORD>& choiceTypes, bool nullEntries);
    // Returned by value, so the caller's copy does not follow later edits in the list.
    std::vector<CObjRef> StoredList() const;
    QVBoxLayout* m_pListPlace;

private:
    CObjectListDlg* m_pList = nullptr;
};

class CTabDlg : public CRefListDlg {
    Q_OBJECT
public:
    explicit CTabDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;
};

class CStrDlg : public CRefListDlg {
    Q_OBJECT
public:
    explicit CStrDlg(QWidget* parent);
    void LoadFromElement() override;
    BOOL StoreToElement(CGenericElement& target) override;

private:
    void EnableExpression();

    QComboBox* m_pInput;
    QCheckBox* m_pByValue;
    QComboBox* m_pExpressionObject;
    QLineEdit* m_pExpression;
};
