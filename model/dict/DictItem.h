#pragma once
// The base of every named entry of a dictionary: a name, plus what the subclasses add. Every change
// of the name goes through one place, so that the owning dictionary's name index follows it.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <string>

class CArchive;
class CDict;
class CXMLWriter;
class CXmlNode;

class CDictItem : public CObject {
    DECLARE_STORABLE_CLASS(CDictItem)
public:
    CDictItem() = default;
    explicit CDictItem(std::string name);
    // Copies the data, never the membership in a dictionary.
    CDictItem(const CDictItem& other);
    CDictItem& operator=(const CDictItem&) = delete;
    ~CDictItem() override = default;

    void Serialize(CArchive& ar) override;

    // Case-sensitive comparisons of the 8-bit names.
    virtual bool IsLess(const CDictItem& other) const;
    virtual bool IsGreater(const CDictItem& other) const;
    virtual bool IsEqual(const CDictItem& other) const;
    // Copies the source's data into this item (what the subclass knows of the source).
    virtual void Assign(const CDictItem& source);
    virtual void SetName(const std::string& text);
    // The base writes nothing and reads nothing (1: success).
    virtual void WriteXml(CXMLWriter& writer);
    virtual int ReadXml(CXmlNode& node);

    const std::string& GetName() const { return m_strName; }
    // The dictionary that holds this item, or null.
    const CDict* GetOwner() const { return m_pOwner; }

protected:
    void StoreName(std::string name);

private:
    friend class CDict;
    std::string m_strName;
    CDict* m_pOwner = nullptr; // set while a dictionary holds the item
    WORD m_nOwnerSlot = 0xFFFF;
};
