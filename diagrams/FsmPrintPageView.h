#pragma once
// The "Print-Page-View-Properties" dialog of the state diagram: how the diagram falls onto the
// printer's pages (zoom level, one page for all states, page and cut lines, the "Always" comment
// and the state index), and the print job that prints the diagram page by page with those settings.

#include "platform/core/Types.h"

#include <QDialog>

class CDC;
class CFsmGraphicView;
class QCheckBox;
class QComboBox;
class QPrinter;
struct CDiagramPrintSettings;

class CFsmPrintPageView : public QDialog {
    Q_OBJECT
public:
    // printer: the view's chosen printer, which the setup changes.
    CFsmPrintPageView(CFsmGraphicView* view, CDiagramPrintSettings& printer, QWidget* parent);

    CSize m_pageSize;
    bool m_setupDone = false;
    int m_orientation = 0; // 1 portrait, 2 landscape once read
    bool m_pageLines = false;
    bool m_fit = false;
    int m_zoomIndex = 3; // the printer zoom level - 1
    bool m_cutLines = false;
    bool m_alwaysComment = false;
    bool m_stateIndex = false;

    QComboBox* m_zoom = nullptr;
    QCheckBox* m_pageLinesCheck = nullptr;
    QCheckBox* m_fitCheck = nullptr;
    QCheckBox* m_cutLinesCheck = nullptr;
    QCheckBox* m_alwaysCheck = nullptr;
    QCheckBox* m_indexCheck = nullptr;

    // Fills the controls and runs the dialog modally.
    int Run();
    void accept() override;

    // Sets the mapping of dc and turns the page size into diagram units.
    void CalcPageSize(CDC* dc);
    void RunPrinterSetup();
    // The setup, then the page computation of OK without closing anything.
    void SetupAndCalcPage();
    // The top-left corner of a page of the grid over the rectangle; (0, 0) beyond the grid.
    static CPoint GetPageOrigin(int page, const CRect& extent, CSize pageSize);
    // Prints the diagram on the printer; the number of pages, -1 when the job did not start.
    int PrintDiagram(QPrinter& printer);

private:
    CFsmGraphicView* m_view;
    CDiagramPrintSettings& m_printer;
    void CalcPage();
    int Level() const { return m_zoomIndex + 1; }
};
