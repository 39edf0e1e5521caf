#pragma once
// The objects of one unit type (one unit member of the project).

#include "model/objects/FsmDict.h"

class CUnitDict : public CFsmDict {
    DECLARE_STORABLE_CLASS(CUnitDict)
public:
    CUnitDict() = default;

    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    CGenericElement* CreateElement(const std::string& name) override;
    WORD GetDictTypeId() const override { return 16; }

protected:
    bool IsUnitType() const override { return true; }
};
