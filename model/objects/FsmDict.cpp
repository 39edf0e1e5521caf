/*
 * Keeps the attribute table of one machine type in step with the object ids of its member file,
 * and the bound values of its objects in step with that table. The table and every object's value
 * vector share one index, the id's slot, while m_order lists those slots in name order.
 * SyncWithDoc takes in the ids, and ResolveAttribTypes then turns machine and unit descriptions
 * into type ids of the project; in both, an attribute that changes type loses its bindings. State
 * names and positions are looked up in the template on each call.
 */
#include "model/objects/FsmDict.h"

#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/objects/FsmElement.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/ListBox.h"
#include "model/services/PropInfo.h"
#include "model/support/PathOps.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XMLWriter.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CFsmDict, CGenericDict, 0)

namespace {
// Set while a VFSM or unit dictionary is read or written (UI thread only).
int g_typeArchiveDepth = 0;

// A depth rather than a flag keeps the outer scope in force when a nested one ends, and the
// destructor lowers it even when an archive error unwinds the stack.
class CTypeArchiveScope {
public:
    CTypeArchiveScope() { ++g_typeArchiveDepth; }
    ~CTypeArchiveScope() { --g_typeArchiveDepth; }
    CTypeArchiveScope(const CTypeArchiveScope&) = delete;
    CTypeArchiveScope& operator=(const CTypeArchiveScope&) = delete;
};

// Covers resolved ids as well as 1 and 999, so an attribute resolved to 1003 still counts as a
// machine and is looked up again on the next pass.
bool IsMachineTypeId(WORD typeId) {
    return typeId == ATTRIB_MACHINE_UNRESOLVED || typeId == ATTRIB_BASED_ON_TEMPLATE ||
           (typeId >= 1000 && typeId <= 1999);
}

bool IsUnitTypeId(WORD typeId) {
    return typeId == ATTRIB_UNIT_UNRESOLVED || (typeId >= 2000 && typeId <= 2999);
}

std::unique_ptr<CFsmAttrib> MakeAttrib(const CIdName& id, WORD slot) {
    return std::make_unique<CFsmAttrib>(id.GetName(), CFsmAttrib::AttribTypeOf(id.GetType()), slot,
                                        id.GetDescription(), CFsmAttrib::AttribKindOf(id.GetType()));
}
} // namespace

CFsmDict::CFsmDict() {
    SetValueNames(0, nullptr);
}

CFsmDict::~CFsmDict() = default;

bool CFsmDict::IsInTypeArchive() {
    return g_typeArchiveDepth > 0;
}

void CFsmDict::Serialize(CArchive& ar) {
    // Must be open before the objects are handled, because CFsmElement::SetOwnerDict clears the
    // values of any object that gets its owner outside it.
    CTypeArchiveScope scope;
    ar.SerializeObjects(m_attribs);
    ar.SerializeWords(m_order);
    CGenericDict::Serialize(ar);
}

CGenericElement* CFsmDict::CreateElement(const std::string& name) {
    return new CFsmElement(name);
}

const CRuntimeClass* CFsmDict::GetItemClass() const {
    return RUNTIME_CLASS(CFsmElement);
}

ITemplate* CFsmDict::GetTemplate() const {
    return App().GetTemplateMap().Lookup(GetTypeName());
}

void CFsmDict::FillValueNameList(CPropInfo* pRow) {
    if (pRow == nullptr)
        return;
    pRow->ClearChoices();
    const ITemplate* tmpl = GetTemplate();
    if (tmpl == nullptr)
        return;
    const CDict& states = tmpl->GetStates();
    for (WORD slot : states.SortedSlots())
        pRow->AddChoice(states.GetName(slot), slot);
}

void CFsmDict::FillValueCombo(IListBox* pCombo) {
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    const ITemplate* tmpl = GetTemplate();
    if (tmpl == nullptr)
        return;
    const CDict& states = tmpl->GetStates();
    for (WORD slot : states.SortedSlots())
        pCombo->AddString(states.GetName(slot));
}

WORD CFsmDict::GetValuePosition(WORD value) const {
    const ITemplate* tmpl = GetTemplate();
    return tmpl != nullptr ? tmpl->FindStateById(value) : kNoSlot;
}

WORD CFsmDict::GetValueAtPosition(WORD position) const {
    const ITemplate* tmpl = GetTemplate();
    return tmpl != nullptr ? tmpl->GetStateIdAt(position) : kNoSlot;
}

WORD CFsmDict::IndexToValue(WORD index) const {
    if (index == kNoSlot)
        return kNoSlot;
    const WORD position = GetValuePosition(index);
    // Positions count from 0 and values from 1, so position 0 gives value 1. The no-slot mark is
    // passed through, since adding 1 would wrap it to 0.
    return position == kNoSlot ? kNoSlot : static_cast<WORD>(position + 1);
}

WORD CFsmDict::ValueToIndex(WORD value) const {
    // The reverse step: value 1 gives 0, and value 0 wraps to 0xFFFF, the no-slot mark.
    return value == kNoSlot ? kNoSlot : static_cast<WORD>(value - 1);
}

std::string CFsmDict::GetValueName(WORD index) const {
    const ITemplate* tmpl = GetTemplate();
    if (index == kNoSlot || tmpl == nullptr)
        return {};
    return tmpl->GetStateName(index);
}

void CFsmDict::DeleteAll() {
    m_attribs.clear();
    m_order.clear();
}

WORD CFsmDict::GetAttribIndex(WORD position) const {
    return position < m_order.size() ? m_order[position] : kNoSlot;
}

CFsmAttrib* CFsmDict::GetAttribAt(WORD index) const {
    return index < m_attribs.size() ? m_attribs[index].get() : nullptr;
}

std::string CFsmDict::GetAttribName(WORD index) const {
    const CFsmAttrib* attrib = GetAttribAt(index);
    return attrib != nullptr ? attrib->m_strName : std::string();
}

WORD CFsmDict::GetAttribTypeId(WORD index) const {
    const CFsmAttrib* attrib = GetAttribAt(index);
    return attrib != nullptr ? attrib->m_nTypeId : kNoSlot;
}

CGenericDict* CFsmDict::GetAttribDict(WORD index) const {
    const CFsmAttrib* attrib = GetAttribAt(index);
    const CPrjTypesDict* table = GetPrjTypesDict();
    if (attrib == nullptr || table == nullptr)
        return nullptr;
    const WORD typeId = attrib->m_nTypeId;
    // These three ids name no single type, so they have no dictionary; CFsmElement::AddAttribRow
    // gathers the choices for 1 and 999 from the machine table instead.
    if (typeId == ATTRIB_MACHINE_UNRESOLVED || typeId == ATTRIB_UNIT_UNRESOLVED ||
        typeId == ATTRIB_BASED_ON_TEMPLATE)
        return nullptr;
    return table->GetDict(typeId);
}

BOOL CFsmDict::IsBasedOn(const std::string& templateName) const {
    // Slot 0 holds the machine's own id, whose description names the template it is based on.
    const CFsmAttrib* own = GetAttribAt(0);
    return own != nullptr && EqualsNoCase(own->m_strDescription, templateName) ? TRUE : FALSE;
}

CFsmElement* CFsmDict::GetFsmElement(WORD slot) const {
    return static_cast<CFsmElement*>(GetElement(slot));
}

void CFsmDict::ResetAttribValue(WORD index) {
    for (WORD slot : SortedSlots())
        GetFsmElement(slot)->SetValueAt(index, CObjRef());
}

void CFsmDict::SetAttrib(WORD index, std::unique_ptr<CFsmAttrib> attrib) {
    if (index >= m_attribs.size())
        m_attribs.resize(static_cast<std::size_t>(index) + 1);
    m_attribs[index] = std::move(attrib);
}

void CFsmDict::SizeObjectValues() {
    for (WORD slot : SortedSlots())
        GetFsmElement(slot)->SizeAttribValues(GetAttribArraySize());
}

// Ids are matched by slot, not by name, so a renamed id keeps its bindings. Existing entries are
// updated first, then empty slots are filled, then new slots appended; the objects' values are
// sized last.
void CFsmDict::SyncWithDoc(const CIdDict& ids, const std::string& filePath) {
    std::string baseName;
    GetFileBaseName(filePath, baseName);
    SetTypeName(baseName);
    auto idAt = [&ids](std::size_t slot) -> const CIdName* {
        // The bound keeps the cast from wrapping, as slot 65536 would otherwise read slot 0, and
        // leaves out 0xFFFF, the no-slot mark.
        return slot < 0xFFFF ? static_cast<const CIdName*>(ids.GetAt(static_cast<WORD>(slot))) : nullptr;
    };

    // A machine whose template changed no longer fits attributes that asked for that template.
    if (!IsUnitType() && !m_attribs.empty()) {
        const CIdName* own = idAt(0);
        CFsmAttrib* ownAttrib = m_attribs[0].get();
        // Has to run before the loop below, which overwrites the description at slot 0 and with it
        // the only trace of the change.
        if (own != nullptr && ownAttrib != nullptr && own->GetDescription() != ownAttrib->m_strDescription) {
            ownAttrib->m_strDescription = own->GetDescription();
            ownAttrib->m_strName = own->GetName();
            if (CFsmTypesDict* machines = GetCurrentFsmTypesDict())
                for (WORD slot : SortedSlots())
                    machines->DropReferences(GetElement(slot)->GetRef());
        }
    }

    for (std::size_t i = 0; i < m_attribs.size(); ++i) {
        CFsmAttrib* attrib = m_attribs[i].get();
        if (attrib == nullptr)
            continue;
        const auto index = static_cast<WORD>(i);
        const CIdName* id = idAt(i);
        if (id == nullptr) {
            // The entry is emptied rather than erased, because erasing would shift the later slots
            // away from the objects' values and the ids.
            m_attribs[i].reset();
            ResetAttribValue(index);
            continue;
        }
        if (attrib->m_strName != id->GetName())
            attrib->m_strName = id->GetName();
        const WORD t = id->GetType();
        bool changed = false;
        // A resolved attribute carries an id such as 1003 while the member's id still has code 1,
        // so every machine type id fits here and then only another description counts as a change.
        if (t == 1) {
            changed =
                IsMachineTypeId(attrib->m_nTypeId) ? attrib->m_strDescription != id->GetDescription() : true;
        } else if (t == 16) {
            changed = !(attrib->m_nTypeId == 16 || attrib->m_nTypeId >= 2000) ||
                      attrib->m_strDescription != id->GetDescription();
        } else {
            // A command turned from input to output stays type 2 and keeps its bindings; only its
            // kind is renewed.
            changed = attrib->m_nTypeId != CFsmAttrib::AttribTypeOf(t);
            attrib->m_nKind = CFsmAttrib::AttribKindOf(t);
        }
        // Puts the id back to its unresolved form: 1003 with a new description becomes 1, its
        // bindings go, and ResolveAttribTypes has to find the type again.
        if (changed) {
            attrib->m_nTypeId = CFsmAttrib::AttribTypeOf(t);
            attrib->m_nKind = CFsmAttrib::AttribKindOf(t);
            ResetAttribValue(index);
        }
        // Stored after the tests above, which compare against the old text.
        attrib->m_strDescription = id->GetDescription();
    }

    for (std::size_t i = 0; i < m_attribs.size(); ++i) {
        const CIdName* id = idAt(i);
        if (m_attribs[i] == nullptr && id != nullptr) {
            m_attribs[i] = MakeAttrib(*id, static_cast<WORD>(i));
            // A new id in a slot used before must not take over a value left there.
            ResetAttribValue(static_cast<WORD>(i));
        }
    }
    for (std::size_t i = m_attribs.size(); i < ids.GetSlotCount(); ++i)
        if (const CIdName* id = idAt(i))
            SetAttrib(static_cast<WORD>(i), MakeAttrib(*id, static_cast<WORD>(i)));

    m_order.assign(ids.SortedSlots().begin(), ids.SortedSlots().end());
    SizeObjectValues();
}

void CFsmDict::ResolveAttribTypes() {
    const CTmplMap& templates = App().GetTemplateMap();
    const CPrjTypesDict* table = GetPrjTypesDict();
    const CFsmTypesDict* machines = table != nullptr ? table->GetFsmTypes() : nullptr;
    const CFsmTypesDict* units = table != nullptr ? table->GetUnitTypes() : nullptr;
    for (std::size_t i = 0; i < m_attribs.size(); ++i) {
        CFsmAttrib* attrib = m_attribs[i].get();
        if (attrib == nullptr)
            continue;
        const auto index = static_cast<WORD>(i);
        const WORD t = attrib->m_nTypeId;
        if (IsMachineTypeId(t)) {
            // A template name is tried first and so wins over a machine type of the same name.
            if (templates.IsTmlTemplate(attrib->m_strDescription)) {
                attrib->m_nTypeId = ATTRIB_BASED_ON_TEMPLATE;
                // Values are cleared only on the change to 999, so repeated passes keep the
                // bindings.
                if (t != ATTRIB_BASED_ON_TEMPLATE)
                    ResetAttribValue(index);
                continue;
            }
            const WORD found = machines != nullptr ? machines->FindTypeId(attrib->m_strDescription) : kNoSlot;
            if (found == kNoSlot) {
                // A machine type that is gone sends the attribute back to 1, so it can be found
                // again on a later pass.
                attrib->m_nTypeId = ATTRIB_MACHINE_UNRESOLVED;
                if (t != ATTRIB_MACHINE_UNRESOLVED)
                    ResetAttribValue(index);
            } else if (found != t) {
                ResetAttribValue(index);
                attrib->m_nTypeId = found;
            }
        } else if (IsUnitTypeId(t)) {
            const WORD found = units != nullptr ? units->FindTypeId(attrib->m_strDescription) : kNoSlot;
            if (found == kNoSlot) {
                if (t != ATTRIB_UNIT_UNRESOLVED)
                    ResetAttribValue(index);
            } else {
                if (found != t)
                    ResetAttribValue(index);
                attrib->m_nTypeId = found;
            }
        }
    }
}

void CFsmDict::WriteXml(CXMLWriter& writer) {
    WriteTypeXml(writer, " VFSM", "vfsm");
}

int CFsmDict::ReadXml(CXmlNode&) {
    return 1;
}

void CFsmDict::WriteTypeXml(CXMLWriter& writer, const char* commentSuffix, const char* typeAttr) {
    ICurrentProject* project = GetCurrentPrjDoc();
    // The member may be null, with no project or none opened; the objects are then still written,
    // without description, prefix and nested parts.
    std::unique_ptr<IMemberXml> member = project != nullptr ? project->OpenMemberXml(*this) : nullptr;
    writer.Comment(GetTypeName() + commentSuffix);
    writer.StartElement("VFSM");
    writer.AddAttribute("type", typeAttr);
    writer.Element("Type", GetTypeName());
    if (member != nullptr) {
        member->WriteXmlDescription(writer);
        writer.Element("Prefix", member->GetPrefix());
    }
    for (WORD slot : SortedSlots())
        GetElement(slot)->WriteXml(writer);
    writer.WriteLine("");
    if (member != nullptr)
        member->WriteNestedXml(writer);
    writer.EndElement();
    writer.WriteLine("");
}
