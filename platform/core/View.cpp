/*
 * Ties a view's lifetime to its document: destruction deregisters it, and the first update passes
 * nulls and 0, meaning everything.
 */
#include "platform/core/View.h"

#include "platform/core/Document.h"

IMPLEMENT_RUNTIME_CLASS(CView, CObject)

CView::~CView() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

void CView::OnActivateView(BOOL, CView*, CView*) {}
