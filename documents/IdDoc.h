#pragma once
// The base of the machine and unit documents: the object-id dictionary (the I/O objects the
// document uses), an input-name dictionary (the unit's names; a machine keeps its names in its
// machine dictionaries) and a name text.

#include "documents/PrefixDoc.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdDictOwner.h"
#include "model/dict/InputDict.h"

#include <string>

class CIdDoc : public CPrefixDoc, public IIdDictOwner {
    DECLARE_RUNTIME_CLASS(CIdDoc)
public:
    CIdDoc();
    ~CIdDoc() override;

    // Under the document lock: the header, then the object ids, each of a known type (else
    // CBadObjectsException with the file's path).
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    void WriteXml(CXMLWriter& writer) override;
    BOOL ReadXml(CXmlNode& node) override;

    virtual std::string GetName() const { return m_name; }
    virtual void WriteXmlDescription(CXMLWriter& writer);

    CIdDict* GetIdDict() override { return &m_idDict; }
    const CIdDict& GetIdDictRef() const { return m_idDict; }
    CInputDict& GetInputDict() { return m_inputDict; }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    CIdDict m_idDict;
    CInputDict m_inputDict;
    std::string m_name;
};
