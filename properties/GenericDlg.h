#pragma once
// The base of the pages of the floating properties window: one page shows one object, lets the
// user change its fields and stores them back on OK. Each object kind's page adds its controls and
// overrides loading and storing; the base page shows only the name.

#include "model/messages/ObjRef.h"
#include "platform/core/Types.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CGenericDict;
class CGenericElement;
class CPrjDoc;
class QComboBox;
class QFormLayout;
class QLineEdit;

// What the pages need of the window that owns them: the project window refills its object list
// after an object was modified.
class IPropertyWndOwner {
public:
    virtual ~IPropertyWndOwner() = default;
    virtual void RefreshObjects() = 0;
};

// The answers of the add question.
enum : int { ADD_ANSWER_YES = 6, ADD_ANSWER_NO = 2, ADD_ANSWER_YES_TO_ALL = 100 };

// Asks the add question; the program's dialog unless a test installed its own answer.
using AddObjectQuestion = std::function<int(const std::string& text)>;
void SetAddObjectQuestion(AddObjectQuestion question);

// The text with each "%s" replaced by the next argument.
std::string FormatArgs(std::string text, const std::vector<std::string>& args);

class CGenericDlg : public QWidget {
    Q_OBJECT
public:
    CGenericDlg(QWidget* parent, UINT templateId);

    // Focuses the control of the id, or the page itself without one.
    virtual void FocusControl(int controlId);
    // Element into the controls; the base: the name.
    virtual void LoadFromElement();
    // Controls into the target; FALSE on a refused value (a message unless quiet).
    virtual BOOL StoreToElement(CGenericElement& target);

    BOOL SetElement(CGenericElement* pElement, BOOL unused = FALSE);
    BOOL Apply(BOOL quiet);
    BOOL IsModified();
    BOOL QuerySave();
    BOOL ReleaseElement(BOOL noQuery);
    void RevertPage();
    CGenericElement* GetElement() const { return m_pElement; }
    UINT GetTemplateId() const { return m_nHelpTopic; }
    void SetProject(CPrjDoc* pDoc) { m_pDoc = pDoc; }
    void SetOwner(IPropertyWndOwner* pOwner) { m_pOwner = pOwner; }
    QLineEdit* NameEdit() const { return m_pNameEdit; }
    // The child control of an id (its object name), or null.
    QWidget* Control(int controlId) const;

    static bool IsQuiet();
    // The "Empty" entry of a combo's context menu: clears its selection and text.
    static void EmptyCombo(QComboBox* pCombo);

    // Shared by the page classes.
    void FillComboWithDict(QComboBox* pCombo, WORD typeId) const;
    void AddDictToCombo(QComboBox* pCombo, WORD typeId) const;
    static std::string RefToName(const CObjRef& ref);
    // The reference of the combo's selected object; the null reference and FALSE without one.
    static BOOL GetComboObjectRef(CObjRef* pRef, const QComboBox* pCombo);
    // Selects the entry of the referenced object's name; none when it is gone.
    static void SelectComboRef(QComboBox* pCombo, const CObjRef& ref);
    int AskAddObject(const std::string& objectName, const std::string& propertyName,
                     const std::string& dictName) const;
    // The slot of the PAR object named in the combo (0xFFFF for none); may add it.
    BOOL ResolveParObject(QComboBox* pCombo, const std::string& propertyName, WORD* pSlot);
    // The objects of all VFSM types, then of all unit types.
    void FillComboWithVfsmAndUnitObjects(QComboBox* pCombo) const;
    // Every object but commands, units and machines, each with the object as item data.
    void FillObjectCombo(QComboBox* pCombo) const;
    // The object-and-value pair: an object combo, and for its value either a combo of the value
    // names of its type or a number edit, in the same place.
    void LoadObjectAndValue(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber, const CObjRef& ref,
                            WORD value) const;
    // Another object was chosen: its value controls, empty.
    static void OnObjectChanged(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber);
    // FALSE for a number of 32768 or more.
    static BOOL StoreObjectAndValue(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber, CObjRef* pRef,
                                    WORD* pValue);
    // Adds an object of the name to the dictionary after the add question (unless Yes to All was
    // answered in this apply); the slot or 0xFFFF. Objects added are removed when the apply fails.
    WORD AddAskedObject(CGenericDict* pDict, const std::string& name, const std::string& propertyName);
    // Adds an object without asking; removed as those above when the apply fails.
    WORD AddTrackedObject(CGenericDict* pDict, const std::string& name);

protected:
    // The page's own rows go here, between the name and the buttons.
    QFormLayout* Form() const { return m_pForm; }
    QWidget* AddRow(const QString& label, QWidget* pControl, int controlId);
    void SetHelpTopic(UINT topic) { m_nHelpTopic = topic; }
    CPrjDoc* Project() const { return m_pDoc; }

    // Number edits with the framework's messages (none when quiet); FALSE when refused.
    static BOOL ReadInt(QLineEdit* pEdit, long long minValue, long long maxValue, long long* pValue);
    static BOOL ReadFloat(QLineEdit* pEdit, float* pValue);
    static BOOL ReadText(QLineEdit* pEdit, int maxChars, std::string* pText);
    static QString FloatText(float value);

private:
    void RemoveAddedObjects();
    static void ShowValueControls(QComboBox* pObject, QComboBox* pValueNames, QLineEdit* pNumber, WORD value);

    CGenericElement* m_pElement = nullptr; // not owned
    UINT m_nHelpTopic;
    CPrjDoc* m_pDoc = nullptr;
    IPropertyWndOwner* m_pOwner = nullptr;
    bool m_bYesToAll = false;
    std::vector<CGenericElement*> m_added; // objects added during the running apply
    QLineEdit* m_pNameEdit;
    QFormLayout* m_pForm;
};
