// The machine diagram's commands on the example plant: each command's enable rule, effect and what
// it stores in the project; the grid and selection dialogs; "Zoom to all VFSM"; the context menu;
// pictures read back by their consumers; printing to PDF read back by poppler.

#include "EmfRecords.h"
#include "ExternalTool.h"
#include "MachineDiagramFixture.h"
#include "PdfReaders.h"
#include "StartUi.h"

#include "export/PictureScale.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/DeviceCaps.h"
#include "diagrams/SelectionSettings.h"
#include "print/PrintDialogs.h"
#include "diagrams/GridSettings.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPrinter>
#include <QSpinBox>

#include <array>
#include <fstream>

using machine_diagram::MachineDiagramViewTest;

namespace {

// Reads in binary mode, so that no byte is changed on the way. A file that cannot be opened gives
// an empty vector, which the caller has to check for.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts each test with a page size and an unmodified project. Without the page size the page
// lines, the printer zoom and printing would be disabled; with the flag cleared, IsModified()
// tells what the test's own commands did.
struct MachineDiagramCommands : MachineDiagramViewTest {
    void SetUp() override {
        MachineDiagramViewTest::SetUp();
        view->SetPrinterPageSize(CSize(2000, 2800));
        project->SetModifiedFlag(FALSE);
    }
    std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    bool Enabled(UINT id) { return view->CommandState(id).m_enabled; }
    int Checked(UINT id) { return view->CommandState(id).m_check; }
    // The first label in the map's key order, or null when the project has none; callers assert on
    // it before use.
    CVfsmLabel* AnyLabel() const {
        return project->GetLabels().empty() ? nullptr : project->GetLabels().begin()->second;
    }
    // A box with both outgoing and incoming connections, so that every flag has something to show.
    CGraphVfsm* ConnectedBox() const {
        // The sum of both lists decides: 1 incoming and 3 outgoing beat 2 and 1. The comparison is
        // strict, so the first box wins a tie; without boxes the result is null.
        CGraphVfsm* best = nullptr;
        for (CGraphVfsm* box : Boxes())
            if (best == nullptr || box->m_incoming.size() + box->m_outgoing.size() >
                                       best->m_incoming.size() + best->m_outgoing.size())
                best = box;
        return best;
    }
};

} // namespace

// The toggles and steps, with their enable rules: without a page size page lines and the printer
// zoom are off; the printer zoom needs page lines and no fit to page.
TEST_F(MachineDiagramCommands, TogglesAndPrinterZoomFollowTheirRules) {
    // value is a function because the state is read anew before the command, after it and after
    // the second run. marksModified tells whether the command counts as a change to the project.
    struct Toggle {
        UINT id;
        std::function<int()> value;
        bool marksModified;
    };
    project->m_nPageLines = 1;
    const Toggle toggles[] = {
        {ID_SMS_DIAGRAM_GRID, [&] { return int(project->GetSnapToGrid()); }, false},
        {ID_SMS_DIAGRAM_LABELS, [&] { return int(project->m_bLabelsShown); }, false},
        {ID_SMS_DIAGRAM_PAGE_LINES, [&] { return project->m_nPageLines; }, true},
        {ID_SMS_DIAGRAM_FIT_TO_PAGE, [&] { return project->m_nFitToPage; }, true},
    };
    for (const Toggle& t : toggles) {
        project->m_nPageLines = 1; // fit to page needs page lines
        // Cleared for each toggle, otherwise the mark left by one command would count for the
        // next.
        project->SetModifiedFlag(FALSE);
        const int before = t.value();
        EXPECT_EQ(Checked(t.id), before != 0) << t.id;
        ASSERT_TRUE(view->RunCommand(t.id)) << t.id;
        // Page lines were set to 1 just above, so one run must give exactly 0. The other three
        // start from whatever the project holds and only have to change sides.
        if (t.id != ID_SMS_DIAGRAM_PAGE_LINES)
            EXPECT_EQ(t.value() != 0, before == 0) << t.id;
        else
            EXPECT_EQ(project->m_nPageLines, 0);
        EXPECT_EQ(project->IsModified() != FALSE, t.marksModified) << t.id;
        // The second run switches back, which shows that the command is a true toggle and leaves
        // the state as it was for the next row.
        view->RunCommand(t.id);
        EXPECT_EQ(t.value() != 0, before != 0) << t.id;
    }
    // Every label follows "Show labels".
    project->m_bLabelsShown = TRUE;
    // Starts from shown, so this run hides: the command has to pass the new state on to each
    // label's own m_bShown, not just to the project's flag. The run after the loop shows them
    // again.
    view->RunCommand(ID_SMS_DIAGRAM_LABELS);
    for (const auto& [key, label] : project->GetLabels())
        EXPECT_FALSE(label->m_bShown);
    view->RunCommand(ID_SMS_DIAGRAM_LABELS);

    // Printer zoom: 25 - 25 and 10 - 25 become 25; 290 + 25 stops at 300.
    project->m_nPageLines = 1;
    project->m_nFitToPage = 0;
    const struct {
        int from;
        UINT id;
        int to;
    } steps[] = {{100, ID_SMS_DIAGRAM_PRINTER_ZOOM_IN, 125}, {25, ID_SMS_DIAGRAM_PRINTER_ZOOM_OUT, 25},
                 {10, ID_SMS_DIAGRAM_PRINTER_ZOOM_OUT, 25},  {290, ID_SMS_DIAGRAM_PRINTER_ZOOM_IN, 300},
                 {300, ID_SMS_DIAGRAM_PRINTER_ZOOM_IN, 300}, {50, ID_SMS_DIAGRAM_PRINTER_ZOOM_OUT, 25}};
    for (const auto& s : steps) {
        // Written straight into the project, so a value below the lower limit, such as 10, can be
        // the start: 10 - 25 is -15, which is raised to 25.
        project->m_nPrinterZoom = s.from;
        project->SetModifiedFlag(FALSE);
        ASSERT_TRUE(view->RunCommand(s.id));
        EXPECT_EQ(project->m_nPrinterZoom, s.to) << s.from;
        // A step counts as a change even when the limit holds the value, as with 25 to 25 and 300
        // to 300.
        EXPECT_TRUE(project->IsModified());
    }

    // One condition changes per row against the first. Fit to page switches off only the printer
    // zoom; missing page lines switch off zoom and fit, but their own command stays enabled to
    // bring them back; a missing page size leaves only fit to page.
    const struct {
        CSize page;
        int lines, fit;
        bool zoom, pageLines, fitEnabled, print;
    } rules[] = {
        {CSize(2000, 2800), 1, 0, true, true, true, true},
        {CSize(2000, 2800), 1, 1, false, true, true, true},
        {CSize(2000, 2800), 0, 0, false, true, false, true},
        {CSize(0, 0), 1, 0, false, false, true, false},
    };
    for (const auto& r : rules) {
        view->SetPrinterPageSize(r.page);
        project->m_nPageLines = r.lines;
        project->m_nFitToPage = r.fit;
        EXPECT_EQ(Enabled(ID_SMS_DIAGRAM_PRINTER_ZOOM_IN), r.zoom) << r.lines << r.fit << r.page.cx;
        EXPECT_EQ(Enabled(ID_SMS_DIAGRAM_PRINTER_ZOOM_OUT), r.zoom);
        EXPECT_EQ(Enabled(ID_SMS_DIAGRAM_PAGE_LINES), r.pageLines);
        // The check mark needs the page size too: in the last row m_nPageLines is 1, yet the
        // command is shown unchecked.
        EXPECT_EQ(Checked(ID_SMS_DIAGRAM_PAGE_LINES), r.pageLines && r.lines != 0);
        EXPECT_EQ(Enabled(ID_SMS_DIAGRAM_FIT_TO_PAGE), r.fitEnabled);
        // 57607 is the print command; it depends on the page size alone, not on page lines or fit.
        EXPECT_EQ(Enabled(57607), r.print);
    }
    // Without a page size nothing prints.
    view->SetPrinterPageSize(CSize(0, 0));
    int columns = 0, rows = 0;
    EXPECT_EQ(view->GetPageCount(&columns, &rows), 0);
}

TEST_F(MachineDiagramCommands, ShowConnectionsNeedOneItemAndHighlightByKind) {
    CGraphVfsm* box = ConnectedBox();
    ASSERT_NE(box, nullptr);
    const UINT shows[] = {ID_SMS_DIAGRAM_SHOW_CMD_IN, ID_SMS_DIAGRAM_SHOW_CMD_OUT, ID_SMS_DIAGRAM_SHOW_VFSM_INPUTS,
                          ID_SMS_DIAGRAM_SHOW_VFSM_OUTPUTS};
    // Paired with shows by index. Incoming commands take two bits, 1 + 16 = 17, the same value the
    // selection settings store for them.
    const int flags[] = {1 + 16, 2, 4, 8};
    view->DeselectAll();
    for (UINT id : shows)
        EXPECT_FALSE(Enabled(id)) << id;
    std::vector<CGraphVfsm*> boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u);
    // Two selected boxes must disable the commands just as an empty selection does; the selection
    // is emptied again before the single box is picked.
    view->SelectItem(boxes[0]);
    view->SelectItem(boxes[1]);
    for (UINT id : shows)
        EXPECT_FALSE(Enabled(id)) << id;
    view->DeselectAll();
    view->SelectItem(box);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(view->RunCommand(shows[i])) << shows[i];
        // The highlighting is what the box's own selection would show with these flags.
        std::vector<BOOL> shown;
        // Copied before SelectConnections runs, because that call rewrites the same m_bHighlighted
        // flags. Both vectors take incoming first and outgoing second, so that equal positions
        // mean the same connection.
        for (CVfsmConn* c : box->m_incoming)
            shown.push_back(c->m_bHighlighted);
        for (CVfsmConn* c : box->m_outgoing)
            shown.push_back(c->m_bHighlighted);
        box->SelectConnections(flags[i]);
        std::vector<BOOL> expected;
        for (CVfsmConn* c : box->m_incoming)
            expected.push_back(c->m_bHighlighted);
        for (CVfsmConn* c : box->m_outgoing)
            expected.push_back(c->m_bHighlighted);
        EXPECT_EQ(shown, expected) << shows[i];
    }
    // Out-going commands only: nothing coming in stays lit.
    view->RunCommand(ID_SMS_DIAGRAM_SHOW_CMD_OUT);
    for (CVfsmConn* c : box->m_incoming)
        EXPECT_FALSE(c->m_bHighlighted);
    // Highlighting belongs to the display and must not make the project ask to be saved.
    EXPECT_FALSE(project->IsModified());
}

TEST_F(MachineDiagramCommands, GridAndSelectionDialogsStoreWhatTheyShow) {
    // The dialog works in tenths of the stored size: 60 wide and 50 high appear as 6 and 5, and
    // the limit of 50 in a field stands for 500.
    project->SetGridSize(60, 50);
    int heightShown = 0, widthShown = 0, heightMax = 0, widthMax = 0;
    std::function<void(CGridSettings&)> change;
    bool accept = true;
    // Answers the dialog in place of a user. The fields are read before change runs, so the
    // variables hold what the dialog opened with. change and accept are captured by reference, so
    // later assignments steer the same runner.
    view->SetDialogRunner([&](QDialog& d) {
        if (auto* grid = dynamic_cast<CGridSettings*>(&d)) {
            grid->grab().save(QStringLiteral("/tmp/pendral_sms_grid_settings.png"));
            heightShown = grid->HeightField()->value();
            widthShown = grid->WidthField()->value();
            heightMax = grid->HeightField()->maximum();
            widthMax = grid->WidthField()->maximum();
            if (change)
                change(*grid);
        }
        if (!accept)
            return int(QDialog::Rejected);
        d.accept();
        // Returns the dialog's own result after accept(), so that the command sees what the dialog
        // itself settled on.
        return d.result();
    });
    ASSERT_TRUE(view->RunCommand(ID_SMS_DIAGRAM_GRID_SETTINGS));
    EXPECT_EQ(heightShown, 5);
    EXPECT_EQ(widthShown, 6);
    EXPECT_EQ(heightMax, 50);
    EXPECT_EQ(widthMax, 50);
    // Accepting without a change must give the same size back: 60 becomes 6 in the field and 60
    // again in the project.
    EXPECT_EQ(project->GetGridSize(), CSize(60, 50));
    change = [](CGridSettings& g) {
        g.HeightField()->setValue(7);
        g.WidthField()->setValue(80); // beyond the limit: the field keeps 50
    };
    view->RunCommand(ID_SMS_DIAGRAM_GRID_SETTINGS);
    // Width comes first in CSize: 80 is held at 50 and stored as 500, and height 7 is stored as
    // 70.
    EXPECT_EQ(project->GetGridSize(), CSize(500, 70));
    accept = false;
    // The field is changed and then the dialog rejected, so the 3 must not reach the project.
    change = [](CGridSettings& g) { g.HeightField()->setValue(3); };
    view->RunCommand(ID_SMS_DIAGRAM_GRID_SETTINGS);
    EXPECT_EQ(project->GetGridSize(), CSize(500, 70));
    // Even the accepted grid sizes leave the project unmodified, unlike the selection flags
    // further down.
    EXPECT_FALSE(project->IsModified());

    // Selection settings: "Select Cmd-In" alone stores 17, and shows alone again.
    std::vector<bool> checks;
    std::function<void(CSelectionSettings&)> pick;
    accept = true;
    view->SetDialogRunner([&](QDialog& d) {
        // A cast to a reference throws when another dialog comes up, so a wrong dialog cannot pass
        // unnoticed here.
        auto& s = dynamic_cast<CSelectionSettings&>(d);
        s.grab().save(QStringLiteral("/tmp/pendral_sms_selection_settings.png"));
        checks = {s.m_cmdIn->isChecked(), s.m_cmdOut->isChecked(), s.m_inputs->isChecked(), s.m_outputs->isChecked()};
        if (pick)
            pick(s);
        if (!accept)
            return int(QDialog::Rejected);
        d.accept();
        return d.result();
    });
    // 31 is 1 + 16 + 2 + 4 + 8, so all four boxes open checked. Clearing the last three takes away
    // 2 + 4 + 8 = 14 and leaves 17.
    project->SetSelectionFlags(31);
    pick = [](CSelectionSettings& s) {
        s.m_cmdOut->setChecked(false);
        s.m_inputs->setChecked(false);
        s.m_outputs->setChecked(false);
    };
    ASSERT_TRUE(view->RunCommand(ID_SMS_DIAGRAM_SELECTION_SETTINGS));
    EXPECT_EQ(checks, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(project->GetSelectionFlags(), 17);
    EXPECT_TRUE(project->IsModified());
    // An empty function leaves the boxes alone: this run only looks at how the stored 17 is shown
    // and then cancels.
    pick = nullptr;
    accept = false;
    project->SetModifiedFlag(FALSE);
    view->RunCommand(ID_SMS_DIAGRAM_SELECTION_SETTINGS);
    EXPECT_EQ(checks, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(project->GetSelectionFlags(), 17);
    EXPECT_FALSE(project->IsModified());
}

TEST_F(MachineDiagramCommands, ZoomToAllFitsTheDiagramIntoTheWindow) {
    QWidget* frame = dynamic_cast<QWidget*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    const CRect bounds = project->GetDiagramBounds(TRUE);
    // The bounds in pixels at zoom 100.
    project->m_nZoom = 100;
    // ToDevice uses the project's zoom, so 100 has to be set first. Taking the difference of two
    // corners drops the scroll position from the result.
    const QPoint size100 = view->ToDevice(bounds.BottomRight()) - view->ToDevice(bounds.TopLeft());
    // A client half as wide as the diagram and higher than it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each pass adds the difference between the wanted and the present client size to the
        // frame: a frame of 500 with a client of 480 and a goal of 300 becomes 320. Events are
        // processed so that the next pass measures the new layout, and at the goal a pass changes
        // nothing.
        const QRect client = view->ClientRect();
        frame->resize(frame->width() + size100.x() / 2 - client.width(),
                      frame->height() + size100.y() + 50 - client.height());
        QApplication::processEvents();
    }
    // The zoom of 50 expected below holds only for a client of exactly this width, so the test
    // stops here if the window did not reach it.
    ASSERT_EQ(view->ClientRect().width(), size100.x() / 2);
    // A scroll position away from the origin, so that the corner checks below fail unless the
    // command scrolls back.
    project->m_scrollPos = CPoint(123, 45);
    project->SetModifiedFlag(FALSE);
    ASSERT_TRUE(view->RunCommand(ID_SMS_DIAGRAM_ZOOM_ALL));
    EXPECT_TRUE(project->IsModified());
    // The height has 50 pixels to spare even at zoom 100, so the width decides: half the width
    // gives about 50. The tolerance covers rounding to a whole percent.
    EXPECT_NEAR(project->m_nZoom, 50, 1);
    // The bounds start at the client's top-left corner and fit into it.
    const QPoint start = view->ToDevice(bounds.TopLeft());
    const QPoint end = view->ToDevice(bounds.BottomRight());
    EXPECT_NEAR(start.x(), 0, 1);
    EXPECT_NEAR(start.y(), 0, 1);
    EXPECT_LE(end.x(), view->ClientRect().width() + 1);

    // A window a hundred times smaller than the diagram still gets a zoom to divide by.
    CGraphVfsm* box = Boxes().front();
    CRect far = box->m_rect;
    // At 254 units to the inch and 96 pixels per inch, 500000 units are about 189000 pixels at
    // zoom 100. A client 400 pixels wide would need some 0.2 percent, which as a whole number
    // would be 0.
    far.OffsetRect(500000, 500000);
    project->SetDiagramItemRect(box, far);
    view->RunCommand(ID_SMS_DIAGRAM_ZOOM_ALL);
    EXPECT_EQ(project->m_nZoom, 1);
    project->m_nPageLines = 1;
    EXPECT_FALSE(view->grab().isNull()); // paints at that zoom
}

TEST_F(MachineDiagramCommands, ArrangeLabelsPutsAMovedLabelBack) {
    CVfsmLabel* label = AnyLabel();
    ASSERT_NE(label, nullptr);
    // Arranged once beforehand, since the stored position need not be the arranged one; the result
    // is the reference for the command.
    project->ArrangeLabels(FALSE);
    const CRect arranged = label->m_rect;
    CRect far = arranged;
    far.OffsetRect(3000, 3000);
    project->SetDiagramItemRect(label, far);
    ASSERT_TRUE(view->RunCommand(ID_SMS_DIAGRAM_ARRANGE_LABELS));
    EXPECT_EQ(label->m_rect, arranged);
}

TEST_F(MachineDiagramCommands, ContextMenuSelectsWhatIsUnderItAndSkipsLabels) {
    std::vector<std::pair<std::string, bool>> shown;
    int menus = 0;
    QAction* showOut = nullptr;
    // Stands in for the user at the menu: notes each entry's text and state in menu order without
    // separators, then picks "Show Cmd-Out" if it is enabled. The action is looked up in the menu
    // at hand before it is used, as each menu brings its own.
    view->SetMenuRunner([&](QMenu& menu, QPoint) {
        ++menus;
        menu.grab().save(QStringLiteral("/tmp/pendral_sms_context_menu_%1.png").arg(menus));
        shown.clear();
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) {
                shown.emplace_back(a->text().toStdString(), a->isEnabled());
                if (a->text() == QLatin1String("Show Cmd-Out"))
                    showOut = a;
            }
        if (showOut != nullptr && showOut->isEnabled())
            showOut->trigger();
    });
    // Empty space: nothing selected, the four "Show" entries off.
    view->OnContextMenu(QPoint(2, view->height() - 20));
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(view->GetSelection().empty());
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"Show Cmd-In", false},
                                                                 {"Show Cmd-Out", false},
                                                                 {"Show VFSM inputs", false},
                                                                 {"Show VFSM outputs", false},
                                                                 {"Selection settings...", true}}));
    // On a box, from the window system's own event: it alone is selected and its out-going commands
    // light up.
    CGraphVfsm* box = ConnectedBox();
    QContextMenuEvent event(QContextMenuEvent::Mouse, Centre(box), view->mapToGlobal(Centre(box)));
    // sendEvent delivers at once and returns after the handler, so the count and the selection can
    // be checked on the next lines.
    QApplication::sendEvent(view, &event);
    EXPECT_EQ(menus, 2);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection().front(), box);
    EXPECT_TRUE(shown[0].second && shown[3].second);
    for (CVfsmConn* c : box->m_incoming)
        EXPECT_FALSE(c->m_bHighlighted);
    // Being an out-going connection is not enough: one that carries no commands stays dark.
    for (CVfsmConn* c : box->m_outgoing)
        EXPECT_EQ(c->m_bHighlighted != FALSE, c->m_nCommands > 0);
    // On a label: no menu.
    CVfsmLabel* label = AnyLabel();
    ASSERT_NE(label, nullptr);
    project->ArrangeLabels(FALSE);
    label->m_bShown = TRUE;
    view->update();
    // update() only queues a paint, while grab() paints now, and drawing measures the labels. The
    // hit test after it proves that the label lies under the point, so a missing menu is due to
    // the label and not to empty space.
    view->grab();
    ASSERT_EQ(view->HitTest(label->m_rect.CenterPoint()), label);
    // OnContextMenu takes pixels, hence Centre(), while HitTest above takes diagram units. The
    // label gets selected although no menu opens.
    view->OnContextMenu(Centre(label));
    EXPECT_EQ(menus, 2);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection().front(), label);
}

// Metafile: its frame at least 1000 x 750 units, fitted to 200 x 287 mm when large, its description,
// read by emf2svg-conv; JPEG: its size from the screen's resolution, decoded by djpeg; Save starts
// in the project's graphics directory, made for it.
TEST_F(MachineDiagramCommands, PicturesAreReadByTheirConsumers) {
    const std::string graphics = project->GetGraphicsDir();
    // Removed so that the save command has to make the directory itself.
    std::filesystem::remove_all(graphics);
    CStartUi starts;
    // The service is swapped only to record where the dialog starts. It must be put back, because
    // the later saves queue their paths and count their messages on the fixture's ui.
    IUiServices* const before = &Ui();
    SetUiServices(&starts);
    // The number picks the file type: 1 writes system.wmf and 2, further down, system.jpg. The
    // extension is added to the queued name.
    starts.QueuePath(Path("system"), 1);
    ASSERT_TRUE(view->RunCommand(ID_SMS_DIAGRAM_SAVE));
    SetUiServices(before);
    EXPECT_TRUE(std::filesystem::is_directory(graphics));
    ASSERT_EQ(starts.starts.size(), 1u);
    // rfind with position 0 looks only at the beginning, so 0 means that the start path begins
    // with the graphics directory.
    EXPECT_EQ(starts.starts[0].rfind(graphics, 0), 0u) << starts.starts[0];
    EXPECT_NE(starts.starts[0].find("System "), std::string::npos);
    // Measured as drawn: the labels' texts set the bounds. The example is lower than 750 units.
    const CRect bounds = view->PictureBounds();
    EXPECT_GE(bounds.Width(), 1000);
    EXPECT_EQ(bounds.Height(), 750);
    // Diagram units are tenths of a millimetre and a metafile's frame counts hundredths, hence the
    // factor 10: a height of 750 gives 7500. The scale is held at 1, so small diagrams are not
    // enlarged.
    const double f = std::min(1.0, CalcPictureScale(bounds.Width() * 10, bounds.Height() * 10));

    const std::vector<CEmfRecord> records = ReadEmfRecords(ReadBytes(Path("system.wmf")));
    ASSERT_FALSE(records.empty());
    const CEmfRecord& h = records[0];
    // The frame from the bounds as they stood before the drawing measured the labels again.
    EXPECT_EQ(CPoint(h.I32(24), h.I32(28)), CPoint(0, 0));
    EXPECT_NEAR(h.I32(32), bounds.Width() * 10 * f, 30);
    EXPECT_NEAR(h.I32(36), bounds.Height() * 10 * f, 30);
    // The length must be given, as the literal contains nulls and would otherwise end after the
    // first word: 6 + 1 + 13 + 2 = 22.
    EXPECT_EQ(h.Utf16(h.U32(64), h.U32(60)), std::u16string(u"Dornik\0VfsmGraphView\0\0", 22));
    ASSERT_EQ(RunExternalTool({"emf2svg-conv", "-i", Path("system.wmf"), "-o", Path("system.svg")}), 0);
    const std::string svg = ReadTextFile(Path("system.svg"));
    for (CGraphVfsm* box : Boxes())
        EXPECT_NE(svg.find(box->GetName()), std::string::npos) << box->GetName();

    ui->QueuePath(Path("system"), 2);
    ASSERT_TRUE(view->RunCommand(ID_SMS_DIAGRAM_SAVE));
    ASSERT_EQ(RunExternalTool({"djpeg", "-ppm", "-outfile", Path("system.ppm"), Path("system.jpg")}), 0);
    const QImage jpeg(QString::fromStdString(Path("system.ppm")), "PPM");
    const int dpi = ScreenPictureScale(GetScreenDeviceCaps());
    // Whole pixels plus one: at 96 dpi a height of 750 units is 283.46, cut to 283, so the picture
    // is 284 high.
    EXPECT_EQ(jpeg.size(), QSize(int(bounds.Width() / 254.0 * dpi) + 1, int(bounds.Height() / 254.0 * dpi) + 1));
    jpeg.save(QStringLiteral("/tmp/pendral_sms_picture.png"));
    EXPECT_TRUE(ui->Messages().empty());

    // A very large diagram: the frame fits 200 x 287 mm.
    CGraphVfsm* box = Boxes().front();
    CRect far = box->m_rect;
    far.OffsetRect(60000, 0);
    project->SetDiagramItemRect(box, far);
    std::vector<std::uint8_t> bytes;
    // With an empty path and a vector the metafile goes to memory; further down a path with a null
    // vector writes a file.
    ASSERT_TRUE(view->CreateDiagramMetafile({}, &bytes));
    const CEmfRecord large = ReadEmfRecords(bytes)[0];
    EXPECT_LE(large.I32(32), 20000);
    EXPECT_LE(large.I32(36), 28700);
    // Moving the box 60000 units makes the diagram over 6 m wide, so the width sets the scale and
    // must fill the 200 mm, not just stay below them.
    EXPECT_NEAR(large.I32(32), 20000, 2);

    // A file that cannot be written is told, and nothing is claimed.
    EXPECT_FALSE(view->CreateDiagramMetafile(Path("missing/system.wmf"), nullptr));
    EXPECT_EQ(ui->Messages().size(), 1u);
    EXPECT_FALSE(view->SaveDiagramAsJpeg(Path("missing/system.jpg"), 50));
    EXPECT_EQ(ui->Messages().size(), 2u);

    // A file where the graphics directory should be: the dialog starts in the project's folder,
    // unasked.
    std::filesystem::remove_all(graphics);
    // The directory's name ends with a separator; without its last character it names a plain
    // file, which keeps the directory from being made.
    std::ofstream(graphics.substr(0, graphics.size() - 1)) << "in the way";
    SetUiServices(&starts);
    starts.starts.clear();
    starts.QueuePath({});
    view->RunCommand(ID_SMS_DIAGRAM_SAVE);
    SetUiServices(before);
    ASSERT_EQ(starts.starts.size(), 1u);
    EXPECT_EQ(starts.starts[0].rfind(project->GetProjectDir(), 0), 0u) << starts.starts[0];
    EXPECT_TRUE(starts.Messages().empty());
}

TEST_F(MachineDiagramCommands, PageEdgesOfAThreeByTwoPrintout) {
    // Top, right, bottom, left: true where the edge is an edge of the whole printout.
    const struct {
        // Pages count along the rows from 1, so three columns and two rows give 1 2 3 above 4 5 6.
        // Page 4 is the first of the lower row and has the bottom and left edges; page 6 has the
        // right and bottom ones.
        int page;
        std::array<bool, 4> outer;
    } cases[] = {{1, {true, false, false, true}}, {2, {true, false, false, false}},
                 {3, {true, true, false, false}}, {4, {false, false, true, true}},
                 {6, {false, true, true, false}}};
    for (const auto& c : cases)
        EXPECT_EQ(CVfsmDiagram::OuterPageEdges(c.page, 3, 2), c.outer) << c.page;
}

TEST_F(MachineDiagramCommands, PrintsEveryPageToPdf) {
    // A reference to settings shared beyond this test, which is why cutLines is switched off again
    // at the end.
    CDiagramPrintSettings& settings = SmsDiagramPrintSettings();
    settings.printer = CPrinterChoice();
    settings.printer.printerName = kPdfPrinterName;
    {
        // This printer only serves to ask for the page size; the block releases it before the
        // command prints.
        std::unique_ptr<QPrinter> printer = MakePrinter(settings.printer);
        settings.pageSize = PrinterPageSize(*printer, 2);
    }
    settings.cutLines = true;
    SetPrintDialogRunner(AnswerPrintDialogByDefault);
    // Fit to page would override the printer zoom; at 300 the diagram has to spread over more than
    // one page.
    project->m_nFitToPage = 0;
    project->m_nPrinterZoom = 300;
    ui->QueuePath(Path("system.pdf"));
    ASSERT_TRUE(view->RunCommand(57607));
    SetPrintDialogRunner({});
    // Printing takes the page size over into the view in place of the fixture's 2000 x 2800, so
    // GetPageCount below counts the same pages as the PDF file.
    EXPECT_EQ(view->GetPrinterPageSize(), settings.pageSize);
    EXPECT_TRUE(project->IsModified());
    int columns = 0, rows = 0;
    const int pages = view->GetPageCount(&columns, &rows);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pdf_readers::PdfPages(Path("system.pdf")), pages);
    const QImage page = pdf_readers::RenderPage(Path("system.pdf"), 1, "/tmp/pendral_sms_print_pages.png");
    EXPECT_GT(pdf_readers::Ink(page), 0.0005);

    // Cancel gives the printer zoom back.
    project->m_nPrinterZoom = 75;
    // Changes the zoom in the settings and through the dialog before rejecting, so that 75
    // afterwards shows that none of it stayed in the project.
    SetPrintDialogRunner([&settings](QDialog& d) {
        settings.zoom = 200;
        if (auto* print = dynamic_cast<CSVPrint*>(&d))
            print->OnZoomChosen(6);
        return int(QDialog::Rejected);
    });
    view->RunCommand(57607);
    SetPrintDialogRunner({});
    EXPECT_EQ(project->m_nPrinterZoom, 75);
    settings.cutLines = false;
}
