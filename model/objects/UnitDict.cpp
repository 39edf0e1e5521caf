/*
 * Writes a unit type's XML through the shared type writer and creates the type's objects as
 * CUnitElement.
 */
#include "model/objects/UnitDict.h"

#include "model/objects/UnitElement.h"

IMPLEMENT_STORABLE_CLASS(CUnitDict, CFsmDict, 0)

void CUnitDict::WriteXml(CXMLWriter& writer) {
    WriteTypeXml(writer, " unit", "unit");
}

int CUnitDict::ReadXml(CXmlNode&) {
    return 1;
}

CGenericElement* CUnitDict::CreateElement(const std::string& name) {
    return new CUnitElement(name);
}
