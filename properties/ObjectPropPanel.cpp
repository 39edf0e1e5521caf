/*
 * Passes the project's property panel calls on to one CObjProp child and ties the panel to its
 * dock bar. Create has to follow construction, because it supplies the bar; until then OnClose
 * does nothing.
 */
#include "properties/ObjectPropPanel.h"

#include "properties/ObjProp.h"
#include "properties/PropGrid.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The caption and the close button take m_pTitle as parent, so m_pTitle must stay declared before
// them in the class.
CObjectPropPanel::CObjectPropPanel(QWidget* parent)
    : QWidget(parent), m_pDialog(new CObjProp(this)), m_pTitle(new QWidget(this)),
      m_pCaption(new QLabel(m_pTitle)), m_pClose(new QToolButton(m_pTitle)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pDialog);
    m_pClose->setObjectName(QStringLiteral("12"));
    m_pClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_pClose->setFixedSize(14, 14);
    m_pClose->setAutoRaise(true);
    m_pClose->setFocusPolicy(Qt::NoFocus);
    connect(m_pClose, &QToolButton::clicked, this, &CObjectPropPanel::OnClose);
    auto* title = new QHBoxLayout(m_pTitle);
    title->setContentsMargins(6, 4, 6, 2);
    title->addWidget(m_pCaption, 1);
    title->addWidget(m_pClose);
}

CObjectPropPanel::~CObjectPropPanel() {
    // Another panel may have been installed since; only its own registration is withdrawn.
    if (ObjectPropertyPanel() == this)
        SetObjectPropertyPanel(nullptr);
}

void CObjectPropPanel::Create(QDockWidget* bar) {
    m_pBar = bar;
    m_pCaption->setText(bar->windowTitle());
    bar->setWidget(this);
    // Floating, the bar keeps the window frame's own title.
    auto place = [this](bool floating) {
        // Taking the title widget off the bar neither deletes nor hides it, hence the explicit
        // setVisible.
        m_pBar->setTitleBarWidget(floating ? nullptr : m_pTitle);
        m_pTitle->setVisible(!floating);
    };
    // topLevelChanged reports only later changes, so the starting state is set by hand.
    place(bar->isFloating());
    connect(bar, &QDockWidget::topLevelChanged, this, place);
}

BOOL CObjectPropPanel::ShowObject(CGenericElement* pElement) {
    return m_pDialog->ShowObject(pElement);
}

CGenericElement* CObjectPropPanel::GetShownObject() const {
    return m_pDialog->ShownObject();
}

void CObjectPropPanel::ClearObject() {
    m_pDialog->ClearObject();
}

BOOL CObjectPropPanel::IsModified() const {
    return m_pDialog->IsModified();
}

void CObjectPropPanel::SelectProp(UINT id) {
    m_pDialog->Grid().SelectProp(id);
}

void CObjectPropPanel::OnClose() {
    if (m_pBar == nullptr || m_pBar->isFloating())
        return;
    // Showing no object first applies pending edits; if that is refused, the bar stays open.
    if (m_pDialog->ShowObject(nullptr))
        m_pBar->hide();
}

void ShowObjectPropertyBar() {
    auto* panel = dynamic_cast<QWidget*>(ObjectPropertyPanel());
    // Without a panel the pointer is null and the loop never runs.
    for (QWidget* w = panel; w != nullptr; w = w->parentWidget())
        if (auto* bar = qobject_cast<QDockWidget*>(w)) {
            bar->show();
            bar->raise();
            return;
        }
}
