/*
 * Builds a small state machine in memory, saves it, and reopens the file through a document
 * template, so tests work on a document that has been through the file format and sits in a real
 * child window. The writer uses its own short-lived document. The fixture then opens the path,
 * lets pending events run and finds the diagram or table view among the document's views. Member
 * order in the fixture matters, because widgets need the application object first. The derived
 * fixture keeps one document and view, which must be opened before its helpers are called.
 */
#pragma once
// A machine in real windows for the GUI tests: a main window with an MDI area, the diagram and
// table templates with their frames, and a small machine file (states Init and Run, inputs Start
// and Stop, output On) opened through the diagram template, as a user opens one.

#include "GuiTestSupport.h"
#include "TestDir.h"
#include "app/DocTemplates.h"
#include "app/FsmWindowServices.h"
#include "diagrams/FsmGraphicView.h"
#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "machineview/EditField.h"
#include "machineview/FsmChildFrame.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/table/Input.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/RecordingDC.h"
#include "tableeditor/FsmTableView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <string>

namespace machine_windows {

// A failed ASSERT leaves only this helper, so the caller goes on with the next list although the
// test is already marked as failed.
inline void SetList(CTokenList* list, const std::string& text) {
    ASSERT_EQ(list->Parse(text, FALSE, FALSE), 0) << text;
}

// Writes the machine: Init lights On on Start and goes to Run on Start; Run goes back on Stop.
inline bool WriteSampleMachine(const std::string& path, int extraRows = 0) {
    CScopedHeadlessUi ui;
    CFsmDoc doc;
    // The document is a local variable, so it must not delete itself.
    doc.m_bAutoDelete = FALSE;
    if (!doc.OnNewDocument())
        return false;
    doc.SetPrefix("TNK");
    CAllDict& dicts = doc.GetAllDict();
    // The returned number ties names to their entry: both inputs carry di, and On carries out.
    const WORD di = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
    dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", di, 1, FALSE, FALSE));
    dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Stop", di, 0, FALSE, FALSE));
    const WORD out = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Motor", TYPE_DO, ""));
    dicts.GetOutputDict().AddOwned(std::make_unique<COutName>("On", out, 1));
    dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Run", short(-1)));
    // Nothing here adds Init, because OnNewDocument brings it; its table is at index 1, after the
    // Always table at 0.
    CTable* init = doc.GetTableAt(1);
    SetList(init->GetInputRow(0)->GetConditionList(), "Start");
    SetList(init->GetInputRow(0)->GetActionList(), "On");
    SetList(init->GetTransRow(0)->GetNextStateList(), "Run");
    SetList(init->GetTransRow(0)->GetConditionList(), "Start");
    for (int i = 0; i < extraRows; ++i) {
        // Row 0 already exists, so pass i fills row i + 1. With extraRows 2, input row 1 gets
        // "Stop&Start" and row 2 gets "Start".
        init->AppendInputRow(std::make_unique<CInput>(&doc), nullptr);
        SetList(init->GetInputRow(i + 1)->GetConditionList(), i % 2 ? "Start" : "Stop&Start");
        init->AppendTransRow(std::make_unique<CTrans>(&doc), nullptr);
        SetList(init->GetTransRow(i + 1)->GetNextStateList(), "Run");
        SetList(init->GetTransRow(i + 1)->GetConditionList(), "Stop|Start");
    }
    auto run = std::make_unique<CTable>(&doc);
    const std::string name = "Run";
    run->Init(&doc, &name);
    SetList(run->GetTransRow(0)->GetNextStateList(), "Init");
    SetList(run->GetTransRow(0)->GetConditionList(), "Stop");
    // The move gives the table away, so its rows are filled before this call. A result other than
    // 0 ends the write.
    if (doc.InsertTableAfter(std::move(run), nullptr) != 0)
        return false;
    // Both tables are in the document by now, so the default diagram is built from the two states.
    doc.BuildDefaultDiagram();
    doc.UpdateStateGraphics(nullptr);
    return doc.OnSaveDocument(path) != FALSE;
}

class MachineWindows : public ::testing::Test {
protected:
    MachineWindows() {
        m_main.resize(1000, 760);
        m_area = new QMdiArea(&m_main);
        m_main.setCentralWidget(m_area);
        m_main.show();
        // The services hold pointers to both templates, which are members and so already
        // constructed when this body runs.
        m_services = std::make_unique<CFsmWindowServices>(m_area, &m_diagramTemplate, &m_tableTemplate);
    }
    ~MachineWindows() override {
        // The windows close here in the body, while the templates and services still exist;
        // members are destroyed only afterwards.
        for (QMdiSubWindow* w : m_area->subWindowList())
            w->close();
        QCoreApplication::processEvents();
    }

    std::string Path(const std::string& name) const { return m_dir.Path(name); }

    // Opens the sample (written first) in its diagram window.
    CFsmDoc* OpenSample(int extraRows = 0) {
        const std::string path = Path("tank.fsm");
        if (!WriteSampleMachine(path, extraRows))
            return nullptr;
        // A failed open and a document of another class both come back as nullptr, just like a
        // failed write.
        auto* doc = dynamic_cast<CFsmDoc*>(m_diagramTemplate.OpenDocumentFile(path));
        QCoreApplication::processEvents();
        return doc;
    }
    CFsmGraphicView* Diagram(CFsmDoc* doc) const {
        for (CView* view : doc->GetViews())
            if (auto* diagram = dynamic_cast<CFsmGraphicView*>(view))
                return diagram;
        return nullptr;
    }
    // Opens the table view of the table at the index (0 the "Always" table).
    CFsmTableView* OpenTable(CFsmDoc* doc, int index) {
        CTable* table = doc->GetTableAt(index);
        std::string name = "Always";
        // Index 0 keeps the fixed name; for a higher index the name is read from the table itself.
        if (index > 0)
            table->GetStateName(name);
        if (!doc->OpenTableView(name, table, table, TRUE))
            return nullptr;
        QCoreApplication::processEvents();
        return dynamic_cast<CFsmTableView*>(doc->FindTableView(table));
    }

    // Both events are delivered before this returns, so a test can check the result on its next
    // line.
    static void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QCoreApplication::sendEvent(target, &release);
    }
    // Characters go out with key code 0, so only handlers that read the event's text react to
    // them.
    static void Type(QWidget* target, const QString& text) {
        for (QChar c : text)
            Key(target, 0, Qt::NoModifier, QString(c));
    }

    // The comma expression calls TestApp for its effect and stores true; as the first member it
    // runs before the others.
    bool m_qt = (TestApp(), true); // before any widget
    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    CTestDir m_dir{"tables"};
    QMainWindow m_main;
    QMdiArea* m_area;
    CPrjItemDocTemplate m_diagramTemplate{
        2159, [] { return new CFsmDoc; },
        "\nVFSM\nVFSM Document\nVFSM Files (*.fsm)\n.fsm\nVFSMFileType\nVFSM File Type"};
    CPrjItemDocTemplate m_tableTemplate{
        3, [] { return new CFsmDoc; },
        "\nVFSM\nVFSM Document\nVFSM Files (*.fsm)\n.fsm\nVFSMFileType\nVFSM File Type"};
    // Declared last and so destroyed first, before the templates it points to.
    std::unique_ptr<CFsmWindowServices> m_services;
};

// The sample's diagram window, with the points of its diagram on the view's pixels.
class DiagramWindow : public MachineWindows {
protected:
    // After a failure here the test body still goes on, with m_doc or m_view left null.
    void OpenDiagram() {
        m_doc = OpenSample();
        ASSERT_NE(m_doc, nullptr);
        m_view = Diagram(m_doc);
        ASSERT_NE(m_view, nullptr);
    }
    CFsmGraphicObjectState* Node(int index) const { return DiagramNodeOf(m_doc->GetTableAt(index)); }
    // Maps the point with the document's own diagram mapping on a recording context; LPtoDP
    // changes the local copy in place.
    QPoint Device(CPoint logical) const {
        CRecordingDC dc;
        PrepareDiagramMapping(&dc, *m_doc);
        dc.LPtoDP(&logical);
        return {logical.x, logical.y};
    }

    CFsmDoc* m_doc = nullptr;
    CFsmGraphicView* m_view = nullptr;
};

} // namespace machine_windows
