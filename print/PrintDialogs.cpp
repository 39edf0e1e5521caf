/*
 * Print dialogs that edit settings structures in place and make the printer for the job. Run
 * resets the copies, fills the controls from the settings and opens the dialog; accept reads them
 * back, and a false from ReadControls keeps it open. Derived dialogs add their controls to
 * m_options and extend FillControls and ReadControls by calling the base's. Setup and the
 * diagram's zoom and fit write to the settings at once, so Cancel does not take them back.
 */
#include "print/PrintDialogs.h"

#include "platform/core/CommandIds.h"
#include "platform/qt/TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A static inside a function is built on first use, so a runner can be set early without depending
// on the order in which globals are initialized. An empty runner means the dialog's own exec().
PrintDialogRunner& Runner() {
    static PrintDialogRunner runner;
    return runner;
}

// The name the printer of a setup dialog goes by in the printer list.
std::string ChosenName(const QPrinter& printer) {
    // PDF output and a printer without a name both go by the PDF entry's name.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
        return kPdfPrinterName;
    return FromQt(printer.printerName());
}

} // namespace

void SetPrintDialogRunner(PrintDialogRunner runner) {
    Runner() = std::move(runner);
}

int RunPrintDialog(QDialog& dialog) {
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

// Answers a dialog without a user: a CPrinterDialog is accepted with the values it holds, while
// others, such as the QPrintDialog of the setup, are rejected. accept() can refuse and leave the
// dialog open, so the answer comes from result(), which is still Rejected for a fresh dialog.
int AnswerPrintDialogByDefault(QDialog& dialog) {
    if (dynamic_cast<CPrinterDialog*>(&dialog) == nullptr)
        return QDialog::Rejected;
    dialog.accept();
    return dialog.result();
}

// Does nothing once the settings hold a known printer, so an earlier choice survives the next
// opening. The page size is taken along with the printer because it depends on it.
void TakeDefaultPrinter(CPrintCoreSettings& settings, int kind) {
    if (settings.printer.IsKnown())
        return;
    settings.printer = DefaultPrinterChoice();
    std::unique_ptr<QPrinter> printer = MakePrinter(settings.printer);
    settings.pageSize = PrinterPageSize(*printer, kind);
}

// One structure for the whole run of the program, so that the table options last from one opening
// to the next.
CTablePrintSettings& TablePrintSettings() {
    static CTablePrintSettings settings;
    return settings;
}

// Gives a zoom from 10 to 300, both ends included, and -1 for the rest: 9 and 301 are refused. On
// -1 both ReadControls and TakeZoom leave the stored zoom as it was.
int ParseZoomText(const std::string& text) {
    const long value = ParseLeadingNumber(text, 300);
    return value >= 10 && value <= 300 ? static_cast<int>(value) : -1;
}

// ---- the common core

CPrinterDialog::CPrinterDialog(CPrintCoreSettings& settings, int kind, QWidget* parent, const QString& title)
    : QDialog(parent), m_settings(settings), m_kind(kind) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Printer:"), this));
    m_printerName = new QLabel(this);
    m_printerName->setMinimumWidth(240);
    printerRow->addWidget(m_printerName, 1);
    m_setupButton = new QPushButton(QStringLiteral("Setup"), this);
    printerRow->addWidget(m_setupButton);
    layout->addLayout(printerRow);

    auto* copiesRow = new QHBoxLayout;
    m_printToFile = new QCheckBox(QStringLiteral("Print to File"), this);
    copiesRow->addWidget(m_printToFile);
    copiesRow->addStretch(1);
    copiesRow->addWidget(new QLabel(QStringLiteral("Copies:"), this));
    m_copies = new QSpinBox(this);
    // OnSetup clamps the printer's copy count to these same limits.
    m_copies->setRange(1, 255);
    copiesRow->addWidget(m_copies);
    m_collate = new QCheckBox(QStringLiteral("Collate copies"), this);
    copiesRow->addWidget(m_collate);
    layout->addLayout(copiesRow);

    // An empty place kept above the buttons. Derived constructors run after this one, when the
    // buttons are already laid out, and can still put their controls here.
    m_options = new QVBoxLayout;
    layout->addLayout(m_options);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
    print->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrinterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrinterDialog::reject);
    connect(m_setupButton, &QPushButton::clicked, this, &CPrinterDialog::OnSetup);

    // Must come before ShowChosenPrinter, which looks for the settings' printer name in
    // m_printers.
    TakeDefaultPrinter(m_settings, m_kind);
    m_printers = PrinterList();
    ShowChosenPrinter();
}

void CPrinterDialog::TakePageSize() {
    std::unique_ptr<QPrinter> printer = MakePrinter(m_settings.printer);
    m_settings.pageSize = PrinterPageSize(*printer, m_kind);
}

// Finds the chosen printer by name in the list read at construction. If it is not there, m_current
// stays -1 and the label is empty.
void CPrinterDialog::ShowChosenPrinter() {
    m_current = -1;
    for (size_t i = 0; i < m_printers.size(); ++i)
        if (m_printers[i].first == m_settings.printer.printerName) {
            m_current = static_cast<int>(i);
            break;
        }
    // The arg() call with two texts fills both places in one pass, so a "%2" within a printer's
    // name is not replaced.
    m_printerName->setText(m_current < 0 ? QString()
                                         : QStringLiteral(" %1 at %2")
                                               .arg(ToQt(m_printers[m_current].first),
                                                    ToQt(m_printers[m_current].second)));
}

int CPrinterDialog::Run() {
    // Each opening starts with one collated copy.
    m_settings.printer.copies = 1;
    m_settings.printer.collate = true;
    // Filling waits until here because in the base constructor the controls of a derived dialog do
    // not exist yet.
    FillControls();
    return RunPrintDialog(*this);
}

void CPrinterDialog::FillControls() {
    m_printToFile->setChecked(m_settings.printer.printToFile);
    m_copies->setValue(m_settings.printer.copies);
    m_collate->setChecked(m_settings.printer.collate);
}

bool CPrinterDialog::ReadControls() {
    m_settings.printer.printToFile = m_printToFile->isChecked();
    m_settings.printer.copies = m_copies->value();
    m_settings.printer.collate = m_collate->isChecked();
    return true;
}

// Input that ReadControls refuses leaves the dialog open. After a setup the page size is taken
// once more, this time from a printer made from the stored choice, as the job's printer will be.
void CPrinterDialog::accept() {
    if (!ReadControls())
        return;
    if (m_settings.printerChanged)
        TakePageSize();
    QDialog::accept();
}

void CPrinterDialog::OnSetup() {
    // Stores what the user has entered so far, since the controls are refilled at the end. The
    // result is not needed: a refused zoom stores nothing, and the refill brings back the last
    // stored values.
    ReadControls();
    std::unique_ptr<QPrinter> printer = MakePrinter(m_settings.printer);
    // The setup dialog writes the user's choices into this printer object, which is why the
    // settings are read from it afterwards. On Cancel they stay as they were.
    QPrintDialog setup(printer.get(), this);
    if (RunPrintDialog(setup) == QDialog::Accepted) {
        m_settings.printerChanged = true;
        m_settings.printer.printerName = ChosenName(*printer);
        m_settings.printer.copies = std::clamp(printer->copyCount(), 1, 255);
        m_settings.printer.collate = printer->collateCopies();
        m_settings.printer.landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
        m_settings.pageSize = PrinterPageSize(*printer, m_kind);
        // Comes after the settings are complete, so that whoever is told reads the new printer and
        // page size.
        OnPrinterChanged();
    }
    ShowChosenPrinter();
    FillControls();
}

// Makes a new printer on each call, owned by the caller. Call it after the dialog is accepted,
// when the controls have been stored in the settings.
std::unique_ptr<QPrinter> CPrinterDialog::MakeJobPrinter() const {
    return MakePrinter(m_settings.printer);
}

// ---- the diagrams' dialog

CSVPrint::CSVPrint(CDiagramPrintSettings& settings, int kind, QWidget* parent, std::function<void(int)> notify)
    : CPrinterDialog(settings, kind, parent, QStringLiteral("Print")), m_diagram(settings),
      m_notify(std::move(notify)) {
    auto* zoomGroup = new QGroupBox(QStringLiteral("Zoom"), this);
    auto* zoomLayout = new QGridLayout(zoomGroup);
    zoomLayout->addWidget(new QLabel(QStringLiteral("Printer Zoom :"), zoomGroup), 0, 0);
    m_zoom = new QComboBox(zoomGroup);
    m_zoom->setEditable(true);
    // Keeps typed zooms from being added to the list of presets.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (const char* entry : {"10%", "25%", "50%", "75%", "100%", "150%", "200%", "300%"})
        m_zoom->addItem(QString::fromLatin1(entry));
    zoomLayout->addWidget(m_zoom, 0, 1);
    m_fit = new QCheckBox(QStringLiteral("Fit To Page"), zoomGroup);
    zoomLayout->addWidget(m_fit, 1, 0, 1, 2);
    m_options->addWidget(zoomGroup);
    m_cutLines = new QCheckBox(QStringLiteral("Page Cut-Lines"), this);
    m_pageLines = new QCheckBox(QStringLiteral("Show Print-Page-Lines:"), this);
    m_options->addWidget(m_cutLines);
    m_options->addWidget(m_pageLines);
    // clicked is sent for the user's clicks and not for setChecked, so FillControls sends no
    // notice.
    connect(m_fit, &QCheckBox::clicked, this, &CSVPrint::OnFitClicked);
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, &CSVPrint::OnZoomEdited);
    connect(m_zoom, qOverload<int>(&QComboBox::activated), this, &CSVPrint::OnZoomChosen);
}

void CSVPrint::FillControls() {
    CPrinterDialog::FillControls();
    m_zoom->setEditText(QStringLiteral("%1%").arg(m_diagram.zoom));
    m_fit->setChecked(m_diagram.fitToPage);
    m_zoom->setEnabled(!m_diagram.fitToPage);
    m_cutLines->setChecked(m_diagram.cutLines);
    m_pageLines->setChecked(m_diagram.pageLines);
}

// The zoom is checked before anything is stored, so refused text leaves all the settings
// untouched, and the focus goes to the field to be corrected.
bool CSVPrint::ReadControls() {
    const int zoom = ParseZoomText(FromQt(m_zoom->currentText()));
    if (zoom < 0) {
        m_zoom->setFocus();
        return false;
    }
    m_diagram.zoom = zoom;
    m_diagram.fitToPage = m_fit->isChecked();
    m_diagram.cutLines = m_cutLines->isChecked();
    m_diagram.pageLines = m_pageLines->isChecked();
    return CPrinterDialog::ReadControls();
}

void CSVPrint::OnPrinterChanged() {
    if (m_notify)
        m_notify(HINT_PRINT_PRINTER);
}

void CSVPrint::OnFitClicked() {
    m_zoom->setEnabled(!m_fit->isChecked());
    // Stored before the notice goes out, so that the receiver finds the new value in the settings.
    m_diagram.fitToPage = m_fit->isChecked();
    if (m_notify)
        m_notify(HINT_PRINT_ZOOM);
}

// Notifies just for a valid zoom that differs from the stored one. One change can arrive twice,
// from the list and again when the field is left: going from 100 to 150 gives a single notice, as
// the second call finds 150 already stored.
void CSVPrint::TakeZoom(const QString& text) {
    const int zoom = ParseZoomText(FromQt(text));
    if (zoom >= 0 && zoom != m_diagram.zoom) {
        m_diagram.zoom = zoom;
        if (m_notify)
            m_notify(HINT_PRINT_ZOOM);
    }
}

void CSVPrint::OnZoomEdited() {
    TakeZoom(m_zoom->currentText());
}

void CSVPrint::OnZoomChosen(int index) {
    // Both calls take the item's text by index, so they do not depend on the edit field having
    // followed the choice.
    m_zoom->setEditText(m_zoom->itemText(index));
    TakeZoom(m_zoom->itemText(index));
}

// The two boxes land below those of CSVPrint, whose constructor has already added its own to
// m_options.
CFsmGraphPrintDlg::CFsmGraphPrintDlg(CDiagramPrintSettings& settings, QWidget* parent, std::function<void(int)> notify)
    : CSVPrint(settings, 1, parent, std::move(notify)) {
    m_alwaysComment = new QCheckBox(QStringLiteral("\"Always\" comment"), this);
    m_stateIndex = new QCheckBox(QStringLiteral("State index"), this);
    m_options->addWidget(m_alwaysComment);
    m_options->addWidget(m_stateIndex);
}

void CFsmGraphPrintDlg::FillControls() {
    CSVPrint::FillControls();
    m_alwaysComment->setChecked(m_diagram.alwaysComment);
    m_stateIndex->setChecked(m_diagram.stateIndex);
}

bool CFsmGraphPrintDlg::ReadControls() {
    // The base goes first: when it refuses the zoom, the two options below are not stored either.
    if (!CSVPrint::ReadControls())
        return false;
    m_diagram.alwaysComment = m_alwaysComment->isChecked();
    m_diagram.stateIndex = m_stateIndex->isChecked();
    return true;
}

// ---- the tables' dialog

CPrintDlg::CPrintDlg(CPrintCoreSettings& settings, QWidget* parent, const QString& title)
    : CPrinterDialog(settings, 1, parent, title) {}

CTablePrintDlg::CTablePrintDlg(CTablePrintSettings& settings, QWidget* parent, StateListCallback showStateList)
    : CPrintDlg(settings, parent, QStringLiteral("Print ST Table")), m_table(settings),
      m_stateList(std::move(showStateList)) {
    auto* group = new QGroupBox(QStringLiteral("Print Options"), this);
    auto* grid = new QGridLayout(group);
    m_dictionaries = new QCheckBox(QStringLiteral("&Dictionaries"), group);
    m_alwaysState = new QCheckBox(QStringLiteral("Print 'Always' state"), group);
    m_states = new QCheckBox(QStringLiteral("Print states"), group);
    // Sharing the group box as parent makes the two radio buttons exclude each other.
    m_all = new QRadioButton(QStringLiteral("&All"), group);
    m_selected = new QRadioButton(QStringLiteral("Se&lected States"), group);
    m_showStateList = new QPushButton(QStringLiteral("Show State &List"), group);
    m_onePerPage = new QCheckBox(QStringLiteral("One state per page"), group);
    grid->addWidget(m_dictionaries, 0, 0);
    grid->addWidget(m_alwaysState, 1, 0);
    grid->addWidget(m_states, 2, 0);
    grid->addWidget(m_all, 3, 0);
    grid->addWidget(m_selected, 4, 0);
    grid->addWidget(m_showStateList, 4, 1);
    grid->addWidget(m_onePerPage, 5, 0);
    m_options->addWidget(group);
    connect(m_states, &QCheckBox::clicked, this, &CTablePrintDlg::UpdateEnabling);
    connect(m_all, &QRadioButton::clicked, this, &CTablePrintDlg::UpdateEnabling);
    connect(m_selected, &QRadioButton::clicked, this, &CTablePrintDlg::UpdateEnabling);
    connect(m_showStateList, &QPushButton::clicked, this, &CTablePrintDlg::OnShowStateList);
}

// A selection of 1 ticks Selected States; other values fall to All.
void CTablePrintDlg::FillControls() {
    CPrintDlg::FillControls();
    m_dictionaries->setChecked(m_table.dictionaries);
    m_alwaysState->setChecked(m_table.alwaysState);
    m_states->setChecked(m_table.states);
    (m_table.selection == 1 ? m_selected : m_all)->setChecked(true);
    m_onePerPage->setChecked(m_table.onePerPage);
    // setChecked sends no clicked signal, so the enabling has to be brought up to date by hand
    // here.
    UpdateEnabling();
}

bool CTablePrintDlg::ReadControls() {
    m_table.dictionaries = m_dictionaries->isChecked();
    m_table.alwaysState = m_alwaysState->isChecked();
    m_table.states = m_states->isChecked();
    // Stored even when Print states is off, so the choice between the two is there again at the
    // next opening.
    m_table.selection = m_selected->isChecked() ? 1 : 0;
    m_table.onePerPage = m_onePerPage->isChecked();
    return CPrintDlg::ReadControls();
}

// The radio buttons are greyed without Print states but keep their choice. The list button needs
// three things: states printed, Selected States ticked, and a callback given to the constructor.
void CTablePrintDlg::UpdateEnabling() {
    const bool states = m_states->isChecked();
    m_all->setEnabled(states);
    m_selected->setEnabled(states);
    m_showStateList->setEnabled(states && m_selected->isChecked() && m_stateList != nullptr);
}

void CTablePrintDlg::OnShowStateList() {
    // The button's enabled state carries the conditions of UpdateEnabling, so they hold here too
    // when the call does not come from a click.
    if (m_stateList && m_showStateList->isEnabled())
        m_stateList(m_table.chosenStates);
}
