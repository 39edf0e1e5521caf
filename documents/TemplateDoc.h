#pragma once
// The document of a template (.tml): a generic machine made of state names and numbered commands.
// Machines based on it take over its states and commands; machines that command a machine of it
// name the commands by number. The project keeps its templates in the template map, which owns
// them and finds them by name whatever the case.

#include "documents/FillableTemplate.h"
#include "documents/PrefixDoc.h"
#include "documents/TmplCmdDict.h"
#include "model/dict/StateDict.h"
#include "model/services/Template.h"

#include <string>
#include <vector>

class IListBox;

class CTemplateDoc : public CPrefixDoc, public ITemplate, public IFillableTemplate {
    DECLARE_RUNTIME_CLASS(CTemplateDoc)
public:
    CTemplateDoc();
    ~CTemplateDoc() override;

    // ---- framework document
    // Under the document lock: the header, the state dictionary, the command dictionary.
    void Serialize(CArchive& ar) override;
    // Both dictionaries emptied; the template counts as read from a file again.
    void DeleteContents() override;
    // The state "Init" and no commands.
    BOOL OnNewDocument() override;
    // Tells the project after a successful save.
    BOOL OnSaveDocument(const std::string& path) override;
    void OnFileSave() override;
    void OnFileSaveAs() override;

    // ---- document base
    std::string GetDefaultPrefix() const override { return "TML"; }
    int GetDocKind() const override { return DOC_KIND_TEMPLATE; }
    // A template has no XML form: nothing is written, reading succeeds.
    void WriteXml(CXMLWriter& writer) override;
    BOOL ReadXml(CXmlNode& node) override;
    // Writes the name list (.iod) and the header (.h) of the template: 0, or 1 on failure.
    int Build() override;
    // The .iod file only.
    void GetOutputFiles(std::vector<std::string>& files) override;

    // ---- commands
    // Saves when modified (as the user agrees), builds, and tells of a success.
    void OnBuild();
    void OnChangePrefix() { ChangePrefix({}); }

    // ---- template
    const CDict& GetStates() const override { return m_states; }
    const CDict& GetCommands() const override { return m_commands; }
    BOOL IsTemplateFile() const override { return m_madeFromMachine == 0 ? TRUE : FALSE; }
    CStateDict& GetStateDict() { return m_states; }
    CTmplCmdDict& GetCommandDict() { return m_commands; }
    BOOL IsMadeFromMachine() const { return m_madeFromMachine; }
    // Empties the box and adds the names in sorted order; their number.
    int FillStateList(IListBox* pBox) const;
    int FillCommandList(IListBox* pBox) const;
    // The states and the commands take the slots 0 to n-1 in their dictionaries' order; every
    // command keeps its value, so machines that command the template by number keep their meaning.
    void RenumberNames();
    // 1 when both dictionaries were copied (and the made-from-machine flag), 0 otherwise.
    int CopyFrom(const CTemplateDoc& other);

    // ---- template data made from a machine
    void MarkMadeFromMachine() override { m_madeFromMachine = TRUE; }
    void BuildCommandsFromInputs(const CInputDict& inputs, WORD objectSlot) override;
    void CopyStatesFrom(const CStateDict& states) override;
    void SetTemplatePrefix(const std::string& prefix) override { SetPrefix(prefix); }

private:
    CStateDict m_states;
    CTmplCmdDict m_commands;
    BOOL m_madeFromMachine = FALSE;
};
