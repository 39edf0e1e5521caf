/*
 * Builds the About box from the program file's version record and plays a text one letter at a
 * time under it. A release of the mouse over the picture reaches eventFilter, which calls
 * StartAnimation; from then on the timer drives Step until the whole text stands. The count in
 * m_step is the only progress kept, so a click during a run simply begins again.
 */
#include "app/AboutDlg.h"

#include "app/Version.h"
#include "platform/qt/CommandIcons.h"
#include "platform/qt/SvgPicture.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Kept scrambled (each character + 1) so that it does not stand in the program's plain strings.
constexpr const char kScrambled[] = "Qfoesbm!.!tubuf!nbdijoft!uibu!tbz!xibu!uif!qmbou!epft";

// Takes one from each character code and stops at the terminating zero, which is not shifted.
QString Unscramble() {
    QString text;
    for (const char* p = kScrambled; *p != '\0'; ++p)
        text += QLatin1Char(char(*p - 1));
    return text;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Pendral"));
    setObjectName(QStringLiteral("AboutDialog"));
    const CVersion version(CVersion::ProgramFile());
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setPixmap(SvgPictureIcon(IconPicture("pendral")).pixmap(64, 64));
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);
    auto field = [this](const std::string& text, const char* name) {
        auto* label = new QLabel(QString::fromStdString(text), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        return label;
    };
    auto* texts = new QVBoxLayout;
    texts->addWidget(field(version.GetFileDescription(), "FileDescription"));
    texts->addWidget(field("Version " + version.GetProductVersion(), "ProductVersion"));
    texts->addWidget(field(version.GetLegalCopyright(), "LegalCopyright"));
    texts->addWidget(field(version.GetComments(), "Comments"));
    m_animated = new QLabel(this);
    m_animated->setObjectName(QStringLiteral("Animated"));
    // The label is made wide enough for the finished text beforehand. The dialog's size follows
    // its layout, so a label that grew with each letter would make the window widen during the
    // animation.
    m_animated->setMinimumWidth(fontMetrics().horizontalAdvance(AnimationText()) + 8);
    texts->addWidget(m_animated);
    auto* row = new QHBoxLayout;
    row->addWidget(m_picture, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_timer = new QTimer(this);
    m_timer->setInterval(15);
    connect(m_timer, &QTimer::timeout, this, &CAboutDlg::Step);
}

QString CAboutDlg::AnimationText() {
    return QStringLiteral("Pendral ") + QStringLiteral(PENDRAL_VERSION) + QStringLiteral(": ") + Unscramble();
}

void CAboutDlg::StartAnimation() {
    m_step = 0;
    m_animated->clear();
    m_timer->start();
}

bool CAboutDlg::IsAnimating() const {
    return m_timer->isActive();
}

// Each tick shows one character more: the third tick shows the first three. The tick that reaches
// the full length also stops the timer.
void CAboutDlg::Step() {
    const QString text = AnimationText();
    ++m_step;
    m_animated->setText(text.left(m_step));
    if (m_step >= text.size())
        m_timer->stop();
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease)
        StartAnimation();
    // The click is watched, not consumed: the event still goes on to the base class and the label.
    return QDialog::eventFilter(watched, event);
}
