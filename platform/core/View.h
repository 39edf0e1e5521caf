#pragma once
// The base of everything that shows a document. It has no window of its own here: the GUI's views
// derive from it and add one; tests use it bare.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <cstdint>

class CDocument;
class CFrameWnd;

using LPARAM = std::intptr_t;

class CView : public CObject {
    DECLARE_RUNTIME_CLASS(CView)
public:
    CView() = default;
    ~CView() override; // leaves its document
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame that holds the view; none for a view without a window.
    virtual CFrameWnd* GetParentFrame() const { return nullptr; }

    // Called once when the view first shows its document; the base asks for a full update.
    virtual void OnInitialUpdate();
    // The document changed; sender is the view that changed it (it is not told), hint and hintObject
    // say what changed (0 and null: everything).
    virtual void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint);
    virtual void OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView);

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
