#pragma once
// The dictionaries of one machine: its state, input and output names (owned) and the link to its
// object-id dictionary (owned by the document). Token lists and cells reach them by kind.

#include "model/dict/IODict.h"
#include "model/dict/IdDict.h"
#include "model/dict/InputDict.h"
#include "model/dict/StateDict.h"
#include "platform/core/Object.h"

class CDC;
class CXMLWriter;
class CXmlNode;
class IIdDictOwner;
struct CDictPrintPos;

enum : int {
    DICT_INPUT = 0,
    DICT_OUTPUT = 1,
    DICT_STATE = 2,
    DICT_ID = 3,
};

class CAllDict : public CObject {
    DECLARE_RUNTIME_CLASS(CAllDict)
public:
    CAllDict(IIdDictOwner* pOwner, CIdDict* pIdDict);
    CAllDict(const CAllDict&) = delete;
    CAllDict& operator=(const CAllDict&) = delete;

    // The record of the three name dictionaries (and, in files before 0.94, of the object ids);
    // converts old values after loading.
    void Serialize(CArchive& ar) override;
    // Per object an "IOid" element with the object and its input and output names.
    virtual void WriteXml(CXMLWriter& writer);
    // Reads the "IOid" elements among the node's children into emptied dictionaries.
    virtual int ReadXml(CXmlNode& node);

    // 0 input names, 1 output names, 2 state names, 3 object ids; null for any other kind.
    CDict* GetDict(int kind);
    // Prints object ids, input, output and state names from the position; non-zero while pages follow.
    int PrintDictionaries(CDC* pDC, CDictPrintPos* pPos);

    CStateDict& GetStateDict() { return m_stateDict; }
    CInputDict& GetInputDict() { return m_inputDict; }
    CIODict& GetOutputDict() { return m_outputDict; }
    CIdDict* GetIdDict() const { return m_pIdDict; }
    IIdDictOwner* GetOwnerDoc() const { return m_pOwnerDoc; }

private:
    IIdDictOwner* m_pOwnerDoc;
    CStateDict m_stateDict;
    CInputDict m_inputDict;
    CIODict m_outputDict;
    CIdDict* m_pIdDict; // not owned

    // Adds an object read from XML and its names; false when the object was dropped.
    bool ReadObjectXml(CXmlNode& element, bool ownCommandObject);
};
