#pragma once
// The UI services in Qt: message boxes with their icon, buttons and default button, beeps, the status
// text, file and folder choosers. In scripted mode (the scripted driver) nothing blocks: boxes and
// choosers take the queued answers, else their defaults, and everything shown is recorded.

#include "platform/core/UiServices.h"

#include <QFont>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

class CQtUiServices : public IUiServices {
public:
    int MessageBox(const std::string& text, UINT style, const std::string& caption) override;
    void Beep(UINT soundType) override;
    void SetStatusText(const std::string& text) override;
    using IUiServices::AskFileName;
    bool AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) override;
    bool AskFolder(const std::string& title, std::string& path) override;
    bool AskFiles(const FileDialogRequest& request, FileDialogAnswer& answer) override;

    // The window boxes and choosers belong to, and where status texts go.
    void SetParentWindow(QWidget* parent) { m_parent = parent; }
    void SetStatusSink(std::function<void(const QString&)> sink) { m_statusSink = std::move(sink); }
    // The caption of boxes that name none.
    void SetDefaultCaption(std::string caption) { m_caption = std::move(caption); }

    // The font dialog over the font; false when cancelled. Scripted: the queued font, else cancelled.
    bool AskFont(QFont& font, QWidget* parent = nullptr);
    // A font the next font dialog takes (an empty family cancels it).
    void QueueFont(const QString& family, int pointSize) { m_fonts.push_back({family, pointSize}); }

    // Scripted: called when a message box is asked again with the same text while no answer is
    // queued, which would repeat for ever; the box then takes its last button.
    void SetRepeatedQuestionHandler(std::function<void(const std::string&)> handler) {
        m_onRepeated = std::move(handler);
    }
    // The next box starts a new run of questions (each script step does).
    void ForgetLastQuestion() { m_lastDefaulted.clear(); }

    void SetScripted(bool scripted) { m_scripted = scripted; }
    bool IsScripted() const { return m_scripted; }
    // The answers and the record of scripted mode.
    CHeadlessUi& Script() { return m_script; }

    // "Desc|*.a;*.b|..." as a Qt file dialog filter: "Desc (*.a *.b);;...".
    static QString ToQtFilter(const std::string& filter);

private:
    QWidget* m_parent = nullptr;
    std::function<void(const QString&)> m_statusSink;
    std::string m_caption;
    bool m_scripted = false;
    CHeadlessUi m_script;
    struct QueuedFont {
        QString family;
        int pointSize = 0;
    };
    std::vector<QueuedFont> m_fonts;
    std::size_t m_nextFont = 0;
    std::string m_lastDefaulted; // the last box that took its default, as text and style
    std::function<void(const std::string&)> m_onRepeated;
};
