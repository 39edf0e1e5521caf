#pragma once
// The print settings dialogs. Each keeps the chosen printer (its name and settings), lists the
// system's printers to show the chosen one, runs the printer setup on demand and takes the copies
// and collation. CSVPrint is the diagrams' dialog (printer zoom, fit to page, cut lines, page lines),
// CFsmGraphPrintDlg adds the "Always" comment and the state index for the state diagram;
// CPrintDlg is the dialog of tables and other documents, CTablePrintDlg adds the table options.
// The settings live in plain structs that outlive the dialogs (the owner keeps them), so that each
// value is kept from one opening to the next.

#include "print/PrinterCore.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

// Runs a modal dialog: exec() unless a runner is installed (tests and scripted runs answer the
// dialogs themselves). Returns QDialog::Accepted or Rejected.
using PrintDialogRunner = std::function<int(QDialog&)>;
void SetPrintDialogRunner(PrintDialogRunner runner);
int RunPrintDialog(QDialog& dialog);
// The runner of scripted runs: the print dialogs take their default button ("Print"), the
// system's printer setup is cancelled.
int AnswerPrintDialogByDefault(QDialog& dialog);

// What every print dialog keeps.
struct CPrintCoreSettings {
    CPrinterChoice printer;
    CSize pageSize;       // printable area (kind 1 pixels, 2 tenths of a millimetre); 0 when unknown
    bool printerChanged = false;
};

struct CDiagramPrintSettings : CPrintCoreSettings {
    int zoom = 100; // printer zoom in percent, 10 to 300
    bool fitToPage = false;
    bool cutLines = false;
    bool pageLines = false;
    bool alwaysComment = false; // the state diagram only
    bool stateIndex = false;
};

struct CTablePrintSettings : CPrintCoreSettings {
    bool dictionaries = true;
    bool alwaysState = true;
    bool states = true;
    bool onePerPage = false;
    int selection = 0; // 0 all states, 1 the states chosen in the state list
    std::vector<int> chosenStates;
};
// With no printer known yet, the default printer and its page (kind 1 pixels, 2 tenths of a
// millimetre) go into the settings.
void TakeDefaultPrinter(CPrintCoreSettings& settings, int kind);
// The table print settings of the program, kept while it runs (not stored).
CTablePrintSettings& TablePrintSettings();

// The zoom text's value: its leading digits, valid from 10 to 300; -1 otherwise.
int ParseZoomText(const std::string& text);

class CPrinterDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on the settings; with no printer known yet, the default printer is taken.
    CPrinterDialog(CPrintCoreSettings& settings, int kind, QWidget* parent, const QString& title);

    // Fills the controls (copies 1, collate on) and runs the dialog modally.
    int Run();
    // A printer for the job with the chosen printer, copies and collation.
    std::unique_ptr<QPrinter> MakeJobPrinter() const;

    int GetKind() const { return m_kind; }
    CSize GetPageSize() const { return m_settings.pageSize; }
    const std::vector<std::pair<std::string, std::string>>& Printers() const { return m_printers; }
    int CurrentIndex() const { return m_current; }

    // "Print": the controls are read back; a wrong value keeps the dialog open.
    void accept() override;
    // "Setup": the system's printer setup for the chosen printer.
    void OnSetup();

    QLabel* m_printerName = nullptr;
    QCheckBox* m_printToFile = nullptr;
    QPushButton* m_setupButton = nullptr;
    QSpinBox* m_copies = nullptr;
    QCheckBox* m_collate = nullptr;

protected:
    // Fill and read the controls; false when a value is wrong (the focus is put there).
    virtual void FillControls();
    virtual bool ReadControls();
    // After a setup that was left with OK.
    virtual void OnPrinterChanged() {}
    void ShowChosenPrinter();
    void TakePageSize();
    QVBoxLayout* m_options = nullptr; // the subclasses' option groups

private:
    CPrintCoreSettings& m_settings;
    int m_kind;
    std::vector<std::pair<std::string, std::string>> m_printers;
    int m_current = -1;
};

class CSVPrint : public CPrinterDialog {
    Q_OBJECT
public:
    // notify tells the owner's document (hint 100 zoom or fit, 200 printer); may be empty.
    CSVPrint(CDiagramPrintSettings& settings, int kind, QWidget* parent, std::function<void(int)> notify = {});

    CDiagramPrintSettings& Settings() { return m_diagram; }

    QComboBox* m_zoom = nullptr;
    QCheckBox* m_fit = nullptr;
    QCheckBox* m_cutLines = nullptr;
    QCheckBox* m_pageLines = nullptr;

    void OnFitClicked();
    void OnZoomEdited();
    void OnZoomChosen(int index);

protected:
    void FillControls() override;
    bool ReadControls() override;
    void OnPrinterChanged() override;
    CDiagramPrintSettings& m_diagram;
    std::function<void(int)> m_notify;

private:
    void TakeZoom(const QString& text);
};

class CFsmGraphPrintDlg : public CSVPrint {
    Q_OBJECT
public:
    CFsmGraphPrintDlg(CDiagramPrintSettings& settings, QWidget* parent, std::function<void(int)> notify = {});

    QCheckBox* m_alwaysComment = nullptr;
    QCheckBox* m_stateIndex = nullptr;

protected:
    void FillControls() override;
    bool ReadControls() override;
};

class CPrintDlg : public CPrinterDialog {
    Q_OBJECT
public:
    CPrintDlg(CPrintCoreSettings& settings, QWidget* parent, const QString& title = QStringLiteral("Print"));
};

class CTablePrintDlg : public CPrintDlg {
    Q_OBJECT
public:
    // showStateList runs the state list on the chosen states; without it "Show State &List" stays
    // disabled.
    using StateListCallback = std::function<void(std::vector<int>& chosenStates)>;
    CTablePrintDlg(CTablePrintSettings& settings, QWidget* parent, StateListCallback showStateList = {});

    QCheckBox* m_dictionaries = nullptr;
    QCheckBox* m_alwaysState = nullptr;
    QCheckBox* m_states = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_selected = nullptr;
    QPushButton* m_showStateList = nullptr;
    QCheckBox* m_onePerPage = nullptr;

    void UpdateEnabling();
    void OnShowStateList();

protected:
    void FillControls() override;
    bool ReadControls() override;

private:
    CTablePrintSettings& m_table;
    StateListCallback m_stateList;
};
