#pragma once
// The common base of the machine, unit and template documents: the file signature with its format
// version, the three-character prefix, the document lock, and the services every such
// document offers (save if modified, the base path of the generated files).
//
// While a file is read or written the base publishes its version in g_FileVersion, which every
// model record consults to read exactly the fields of that version.

#include "platform/core/CommandIds.h"
#include "platform/core/Document.h"
#include "platform/core/Lock.h"
#include "platform/core/Types.h"

#include <array>
#include <string>
#include <vector>

class CArchive;
class CXMLWriter;
class CXmlNode;

enum : int {
    DOC_KIND_VFSM = 0,
    DOC_KIND_UNIT = 1,
    DOC_KIND_TEMPLATE = 2,
    DOC_KIND_UNDECIDED = 3,
};

// The signatures by kind: "VFSM1.01", "UNIT1.01", "TMPL1.01".
extern const std::array<std::string, 3> g_DocSignatures;

// The version a signature carries (major at index 4, minor at 6 and 7); false when the text has
// no version there.
bool GetSignatureVersion(const std::string& signature, BYTE& major, BYTE& minor);

class CPrefixDoc : public CDocument {
    DECLARE_RUNTIME_CLASS(CPrefixDoc)
public:
    CPrefixDoc() = default;

    // The header: signature and prefix. A file of another kind, older than 0.95 or newer than the
    // program fails with the archive's bad-index error ("Unexpected file format.").
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // The file-version context is put back when the open ends, whatever the outcome.
    BOOL OnOpenDocument(const std::string& path) override;
    // Asks for a prefix first when the document has none; FALSE (nothing written) when refused.
    BOOL OnSaveDocument(const std::string& path) override;

    virtual std::string GetDefaultPrefix() const { return "NN"; }
    // The kind of the class (the base is undecided); GetKind gives what the document is, which an
    // undecided document learns from the signature it reads.
    virtual int GetDocKind() const { return DOC_KIND_UNDECIDED; }
    virtual void WriteXml(CXMLWriter& writer);
    virtual BOOL ReadXml(CXmlNode& node);
    // 0 on success.
    virtual int Build() { return 0; }
    virtual void GetOutputFiles(std::vector<std::string>& files);

    // The document's file version against major.minor: -1 older, 0 equal, 1 newer.
    int CompareVersion(BYTE major, BYTE minor) const;
    BYTE GetFileVersionMajor() const { return m_versionMajor; }
    BYTE GetFileVersionMinor() const { return m_versionMinor; }
    // Puts back the version a copy written elsewhere (a backup) replaced.
    void RestoreFileVersion(BYTE major, BYTE minor) {
        m_versionMajor = major;
        m_versionMinor = minor;
    }
    // The prefix when one is set, else empty.
    std::string GetPrefix() const;
    // The three prefix characters as stored, whether or not the prefix is marked as set.
    std::string GetStoredPrefix() const { return std::string(m_prefix.data()); }
    // The first three characters of the text; sets the prefix-set flag. TRUE.
    BOOL SetPrefix(const std::string& text);
    BOOL IsPrefixSet() const { return m_prefixSet; }
    void SetDocKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    // The prefix dialog, proposing a prefix from the document's path or the file name; TRUE when a
    // prefix was accepted (the document is then modified).
    BOOL ChangePrefix(const std::string& fileName);
    // Saves under the document's path (asking for one when it has none) when it is modified.
    BOOL SaveIfModified();
    // Tells the open project that this document changed.
    void NotifyProject(WORD flag);
    // The path without extension under which the generated files go (into the project's XML or
    // configuration directory for a member); empty when the document has no path.
    std::string GetOutputBasePath(BOOL xml);
    // FALSE, after an error message, when another member of the open project writes the same
    // generated files as this document: a build would overwrite that member's files.
    BOOL CheckOutputClash();

    CCriticalSection& GetLock() { return m_lock; }
    BOOL IsNestedXml() const { return m_nestedXml; }
    void SetNestedXml(BOOL nested) { m_nestedXml = nested; }

protected:
    // The first view of the document, the prefix dialog's parent; null when none.
    CView* GetFirstView() const;
    // Save As of the machine and unit documents, in the remembered directory: the new file gets
    // the prefix dialog; a save that does not happen keeps the prefix as it was.
    void SaveAsWithNewPrefix();

private:
    int m_kind = DOC_KIND_UNDECIDED;
    BYTE m_versionMajor = 0;
    BYTE m_versionMinor = 0;
    CCriticalSection m_lock;
    std::array<char, 4> m_prefix{};
    BOOL m_prefixSet = FALSE;
    BOOL m_nestedXml = FALSE;

    void SetProgramVersion();
};

// The current directory remembered around the file dialogs.
void SaveCurrentDirectory();
void RestoreCurrentDirectory();
const std::string& GetRememberedDirectory();
