#pragma once
// The unit, template and string-resource windows for the GUI tests: the machine windows' main window
// and MDI area with the three further templates and their frames, as the application installs them.

#include "MachineWindows.h"
#include "app/ChildFrames.h"
#include "documents/ResStringDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "editors/ResStringView.h"
#include "editors/TemplateView.h"
#include "editors/UnitView.h"
#include "machineview/GenerateTemplate.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/qt/SelectedEdit.h"

#include <QListWidget>

#include <fstream>
#include <sstream>
#include <string>

namespace editor_windows {

class EditorWindows : public machine_windows::MachineWindows {
protected:
    EditorWindows() { InstallEditorWindows(m_area, &m_unitTemplate, &m_tmplTemplate, &m_resTemplate); }
    ~EditorWindows() override { SetTemplateDocTemplate(nullptr); }

    template <class View> static View* ViewOf(CDocument* doc) {
        if (doc == nullptr)
            return nullptr;
        for (CView* view : doc->GetViews())
            if (auto* found = dynamic_cast<View*>(view))
                return found;
        return nullptr;
    }
    // Opens the file through the template in its window; the window is shown and active.
    template <class View> View* Open(CDocTemplate& tmpl, const std::string& path) {
        CDocument* doc = tmpl.OpenDocumentFile(path);
        QCoreApplication::processEvents();
        return ViewOf<View>(doc);
    }
    std::vector<std::string> Messages() { return m_ui->Messages(); }
    int Beeps() {
        int n = 0;
        for (const auto& shown : m_ui->History())
            n += shown.kind == "beep" ? 1 : 0;
        return n;
    }

    CPrjItemDocTemplate m_unitTemplate{
        6, [] { return new CUnitDoc; },
        "\nUnit\nUNIT Document\nUNIT Files (*.unt)\n.unt\nUNITFileType\nUNIT File Type"};
    CPrjItemDocTemplate m_tmplTemplate{
        7, [] { return new CTemplateDoc; },
        "\nTmpl\nTEMPLATE Document\nTEMPLATE Files (*.tml)\n.tml\nTMPLFileType\nTMPL File Type"};
    CPrjItemDocTemplate m_resTemplate{
        11, [] { return new CResStringDoc; },
        "\nStringRes\nStringResources Document\nString Resource Files (*.txt)\n.txt\nVFSMStrinRes\nVFSM String Res File"};
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the list's items as drawn on the recording back end: per item its texts, "|" between.
inline std::vector<std::string> DrawnItems(const COwnerDrawList* list, int width) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) {
        CRecordingDC dc;
        list->Draw(&dc, CRect(0, 0, width, 18), i, 0);
        std::string line;
        for (const CDrawRecord* r : dc.Find("DrawText"))
            line += (line.empty() ? "" : "|") + r->text;
        items.push_back(line);
    }
    return items;
}

} // namespace editor_windows
