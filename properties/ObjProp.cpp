/*
 * Binds one property grid to one shown model object. Grid notifications arrive in OnGridNotify,
 * which passes proposed and changed values on to the object. ShowObject is where finished edits go
 * back: it commits the open row, lets the old object read the grid, informs the project and then
 * fills the grid from the new object. m_pElement is null while nothing is shown, and notifications
 * are then answered with 0.
 */
#include "properties/ObjProp.h"

#include "documents/PrjDoc.h"
#include "model/objects/GenericElement.h"
#include "model/services/CurrentProject.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/UiServices.h"
#include "properties/PropGrid.h"
#include "properties/PropStrings.h"
#include "resources/Resources.h"

#include <QVBoxLayout>

#include <array>

namespace {

constexpr std::array<const char*, 19> kTypeNames = {"VFSM", "CMD",  "TI",   "AL",  "DI",   "DO",  "NO",
                                                    "NI",   "SWIP", "XDA",  "PAR", "OFUN", "STR", "CNT",
                                                    "DAT",  "UNIT", "ECNT", "UDC", "TAB"};

// The grid control of the panel's dialog.
constexpr UINT kGridId = 7042;

} // namespace

BOOL CheckReservedValue(const std::string& rowName, const std::string& text) {
    RegisterResourceStrings();
    // One blank anywhere refuses the value. The "Text" row is exempt from this test but still goes
    // through the type name check below.
    if (text.find(' ') != std::string::npos && rowName != "Text") {
        Ui().MessageBox(GetString(IDS_NAME_NO_SPACE), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    for (const char* type : kTypeNames)
        if (EqualsNoCase(text, type)) {
            Ui().MessageBox(GetString(IDS_NAME_NOT_TYPE), MB_OK | MB_ICONERROR);
            return FALSE;
        }
    return TRUE;
}

CObjProp::CObjProp(QWidget* parent) : QWidget(parent), m_pGrid(new CPropGrid(this, kGridId)) {
    m_pGrid->setObjectName(QStringLiteral("7042"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_pGrid);
    m_pGrid->SetNotifyHandler([this](NMPROPCTRL& record) { return OnGridNotify(record); });
}

BOOL CObjProp::IsModified() const {
    return m_pGrid->IsModified() || m_bLastApplyModified ? TRUE : FALSE;
}

int CObjProp::OnGridNotify(NMPROPCTRL& record) {
    if (m_pElement == nullptr)
        return 0;
    switch (record.code) {
    case PCN_VALIDATE:
        // The answer 1 refuses the value and 0 accepts it. The object's own check runs only after
        // the reserved words have passed.
        if (!CheckReservedValue(record.pRow->m_strName, record.pNewValue->text))
            return 1;
        return m_pElement->ValidateEdit(*m_pGrid, record.propId, record.pNewValue->text) ? 0 : 1;
    case PCN_CHANGED:
        m_pElement->ApplyEdit(*m_pGrid, record.propId, record.pRow->m_value.text);
        return 0;
    case PCN_EDITLIST:
        return m_pElement->EditExtra(*m_pGrid, record.propId) ? 0 : 1;
    default:
        return 0;
    }
}

BOOL CObjProp::ShowObject(CGenericElement* pElement) {
    if (pElement == nullptr && m_pElement == nullptr)
        return TRUE;
    if (!m_pGrid->CommitCurrent())
        return FALSE;
    // Set before the read-back, so IsModified still reports the pending edits when the object
    // refuses them.
    m_bLastApplyModified = m_pGrid->IsModified();
    if (m_bLastApplyModified && m_pElement != nullptr) {
        int failed = 0;
        if (!m_pElement->ReadBackEdits(*m_pGrid, &failed)) {
            m_pGrid->SelectProp(static_cast<UINT>(failed));
            return FALSE;
        }
        // A CPrjDoc handles the whole follow-up itself. A current project of another class gets
        // the view update and the modified flag here, and without a current project neither
        // happens.
        if (auto* project = dynamic_cast<CPrjDoc*>(GetCurrentPrjDoc()))
            project->OnObjectPropertiesApplied(m_pElement);
        else if (ICurrentProject* current = GetCurrentPrjDoc()) {
            current->UpdateAllViews(HINT_PRJ_OBJECT_CHANGED, m_pElement);
            current->SetModifiedFlag();
        }
    }
    m_pElement = pElement;
    if (pElement != nullptr) {
        pElement->FillPropertyGrid(*m_pGrid);
        // Filling the grid is not an edit, so both flags are reset after it.
        m_pGrid->SetModified(FALSE);
        m_bLastApplyModified = FALSE;
    } else {
        m_pGrid->Clear();
    }
    return TRUE;
}

void CObjProp::ClearObject() {
    if (m_pElement != nullptr)
        m_pGrid->Clear();
    m_pElement = nullptr;
    m_pGrid->SetModified(FALSE);
    m_bLastApplyModified = FALSE;
}
