/*
 * Runs a modal editor for one string, translating line breaks on the way in and out. exec fills
 * the controls from the public fields through Prepare, and accept writes the edited text back into
 * m_strText before closing, so a cancelled dialog leaves that field as the caller set it.
 */
#include "properties/TextEd.h"

#include "model/support/StringTable.h"
#include "platform/qt/TextCodec.h"
#include "properties/PropStrings.h"
#include "resources/Resources.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The model keeps line breaks as CR LF; the edit shows LF.
QString ToEditText(const std::string& text) {
    QString shown = ToQt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

std::string FromEditText(QString text) {
    // Reduces existing CR LF to LF first; without this step the next line would turn them into CR
    // CR LF. A lone LF between "a" and "b" comes out as CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQt(text);
}

} // namespace

CTextEd::CTextEd(QWidget* parent) : QDialog(parent), m_pEdit(new QPlainTextEdit(this)) {
    RegisterResourceStrings();
    setWindowTitle(ToQt(GetString(IDS_TEXT_EDIT_TITLE)));
    m_pEdit->setObjectName(QStringLiteral("148"));
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTextEd::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTextEd::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
    resize(420, 260);
}

void CTextEd::Prepare() {
    m_pEdit->setPlainText(ToEditText(m_strText));
    if (!m_strCaption.empty())
        setWindowTitle(ToQt(m_strCaption));
    if (m_font)
        m_pEdit->setFont(*m_font);
    m_pEdit->setFocus();
}

int CTextEd::exec() {
    Prepare();
    return QDialog::exec();
}

void CTextEd::accept() {
    m_strText = FromEditText(m_pEdit->toPlainText());
    QDialog::accept();
}
