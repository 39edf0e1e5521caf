/*
 * Shows message boxes and choosers through Qt, or hands them to m_script when scripted mode is on,
 * so that each call branches on m_scripted first. The two modes share the parameters and results
 * but not the way an answer is found: Qt waits for the user, the script returns at once.
 * m_lastDefaulted links the scripted calls: a box without a queued answer sets it, and a queued
 * path or font clears it, so that only an unbroken repetition counts as one.
 */
#include "platform/qt/QtUiServices.h"

#include "platform/qt/QtFileDialog.h"
#include "platform/qt/TextCodec.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButton ButtonOf(int answer) {
    switch (answer) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

// The mask cuts the icon bits out of the style, so the button bits beside them don't matter:
// MB_YESNO | MB_ICONQUESTION gives Question.
QMessageBox::Icon IconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

// Returns the ID of the chosen button. In scripted mode, the first unanswered box takes the
// script's default and is remembered. The same box asked again calls the handler and takes its
// last button, and the memory is cleared, so a third one starts afresh.
int CQtUiServices::MessageBox(const std::string& text, UINT style, const std::string& caption) {
    if (m_scripted) {
        const bool queued = m_script.QueuedAnswers() > 0;
        // Style and text make the key; boxes that differ only in caption count as the same
        // question.
        const std::string key = std::to_string(style) + '\n' + text;
        if (!queued && key == m_lastDefaulted) {
            // The same question again with nothing to answer it: the caller would ask for ever.
            m_lastDefaulted.clear();
            if (m_onRepeated)
                m_onRepeated(text);
            const int last = MessageBoxButtons(style).back();
            m_script.QueueAnswer(last);
            return m_script.MessageBox(text, style, caption);
        }
        // A box with a queued answer breaks the run, so the key is kept only when the default was
        // taken.
        m_lastDefaulted = queued ? std::string() : key;
        return m_script.MessageBox(text, style, caption);
    }
    QMessageBox box(IconOf(style), ToQt(caption.empty() ? m_caption : caption), ToQt(text),
                    QMessageBox::NoButton, m_parent);
    // Maps each Qt button back to its ID, since the caller expects IDOK or IDYES and not Qt's
    // values.
    std::map<QAbstractButton*, int> answers;
    for (int answer : MessageBoxButtons(style))
        answers[box.addButton(ButtonOf(answer))] = answer;
    const int defaultAnswer = DefaultMessageBoxAnswer(style);
    for (const auto& [button, answer] : answers)
        if (answer == defaultAnswer)
            box.setDefaultButton(static_cast<QPushButton*>(button));
    // Escape gives Cancel where the box has it, else the only button (as the system's boxes do).
    const std::vector<int> buttons = MessageBoxButtons(style);
    for (const auto& [button, answer] : answers)
        if (answer == IDCANCEL || (buttons.size() == 1 && answer == buttons.front()))
            box.setEscapeButton(button);
    box.exec();
    auto it = answers.find(box.clickedButton());
    // With no known button clicked, a box with one button returns that one and a larger box
    // IDCANCEL.
    return it != answers.end() ? it->second : (buttons.size() == 1 ? buttons.front() : IDCANCEL);
}

void CQtUiServices::Beep(UINT soundType) {
    if (m_scripted)
        m_script.Beep(soundType);
    else
        QApplication::beep();
}

// The sink gets the text in both modes; the script's record comes in addition.
void CQtUiServices::SetStatusText(const std::string& text) {
    if (m_scripted)
        m_script.SetStatusText(text);
    if (m_statusSink)
        m_statusSink(ToQt(text));
}

// Reads description and patterns in pairs. "Text|*.txt;*.md|All|*.*||" splits into six parts and
// gives "Text (*.txt *.md);;All (*)", the last, empty pair being skipped. The order is kept, as
// filter indexes count by it.
QString CQtUiServices::ToQtFilter(const std::string& filter) {
    QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList result;
    // Testing i + 1 leaves out a last part that has no partner, such as the empty one after a
    // single closing bar.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The filter's closing "||" is no entry of its own.
        if (parts[i].trimmed().isEmpty() && parts[i + 1].trimmed().isEmpty())
            continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" stands for every file; here it would leave out the names without a dot.
        const QString everything = QStringLiteral("*.*");
        QString description = parts[i];
        description.replace(everything, QStringLiteral("*"));
        patterns.replace(everything, QStringLiteral("*"));
        // A description that names its patterns already is taken as it is.
        result << (description.contains(QLatin1Char('('))
                       ? description
                       : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return result.join(QStringLiteral(";;"));
}

// Gives the first path of AskFiles. When the Qt dialog is cancelled, path and chosenFilter keep
// their values.
bool CQtUiServices::AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) {
    if (m_scripted) {
        if (m_script.QueuedPaths() > 0) // an answer of the script: what follows is a new question
            m_lastDefaulted.clear();
        return m_script.AskFileName(request, path, chosenFilter);
    }
    FileDialogAnswer answer;
    if (!AskFiles(request, answer) || answer.paths.empty())
        return false;
    path = answer.paths.front();
    chosenFilter = answer.chosenFilter;
    return true;
}

bool CQtUiServices::AskFiles(const FileDialogRequest& request, FileDialogAnswer& answer) {
    if (m_scripted) {
        // Looked at before the call, since the script may use up the path in answering.
        if (m_script.QueuedPaths() > 0)
            m_lastDefaulted.clear();
        return m_script.AskFiles(request, answer);
    }
    CQtFileDialog dialog(m_parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    answer = dialog.Answer();
    return !answer.paths.empty();
}

bool CQtUiServices::AskFont(QFont& font, QWidget* parent) {
    if (m_scripted) {
        QueuedFont answer;
        // Queued fonts are taken in order and stay in the vector; m_nextFont marks the next one.
        // With none left, answer keeps its empty family, which counts as cancelled below.
        if (m_nextFont < m_fonts.size()) {
            answer = m_fonts[m_nextFont++];
            m_lastDefaulted.clear();
        }
        const bool chosen = !answer.family.isEmpty();
        m_script.RecordShown({"font",
                              chosen ? FromQt(answer.family) + " " + std::to_string(answer.pointSize) : "", 0,
                              chosen ? IDOK : IDCANCEL});
        if (!chosen)
            return false;
        font.setFamily(answer.family);
        // A size of 0 or less changes the family alone and keeps the font's own size.
        if (answer.pointSize > 0)
            font.setPointSize(answer.pointSize);
        return true;
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent != nullptr ? parent : m_parent);
    if (ok)
        font = chosen;
    return ok;
}

bool CQtUiServices::AskFolder(const std::string& title, std::string& path) {
    if (m_scripted && m_script.QueuedPaths() > 0)
        m_lastDefaulted.clear();
    if (m_scripted)
        return m_script.AskFolder(title, path);
    const QString folder =
        QFileDialog::getExistingDirectory(m_parent, ToQt(title), ToQt(path));
    // A refused folder ends like a cancelled dialog: path is unchanged and the user isn't asked
    // again.
    if (folder.isEmpty() || RefuseUnheldPath(folder.toStdString()))
        return false;
    path = FromQt(folder);
    return true;
}
