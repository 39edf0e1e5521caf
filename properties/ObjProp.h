#pragma once
// The dialog of the "Object properties" panel: one property grid showing one object. The object
// fills the grid and takes the edits back through its own operations; the dialog adds the check
// that a value is no reserved word and applies the edits to the project.

#include "platform/core/Types.h"

#include <QWidget>

class CGenericElement;
class CPropGrid;
struct NMPROPCTRL;

class CObjProp : public QWidget {
    Q_OBJECT
public:
    explicit CObjProp(QWidget* parent = nullptr);

    // Applies the pending edits of the shown object, then shows the element (null: none). FALSE
    // when the edits are refused: the faulty row is selected and the object stays shown.
    BOOL ShowObject(CGenericElement* pElement);
    // Forgets the shown object without applying anything.
    void ClearObject();
    CGenericElement* ShownObject() const { return m_pElement; }
    BOOL IsModified() const;
    CPropGrid& Grid() const { return *m_pGrid; }

    // The grid's notifications; the answer as the grid expects it.
    int OnGridNotify(NMPROPCTRL& record);

private:
    CGenericElement* m_pElement = nullptr;
    BOOL m_bLastApplyModified = FALSE;
    CPropGrid* m_pGrid;
};

// The check of every proposed value before the object's own: no blank (except in the "Text" row)
// and no object type name. FALSE after showing the error box.
BOOL CheckReservedValue(const std::string& rowName, const std::string& text);
