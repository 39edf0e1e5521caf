#pragma once
// A window that holds views of a document. The windows themselves come from the GUI; the document
// framework only asks a frame to run its views' first update, to come to the front and to close.

class CDocument;

class CFrameWnd {
public:
    virtual ~CFrameWnd() = default;
    // The views of the frame get their OnInitialUpdate; the frame is shown when asked to.
    virtual void InitialUpdateFrame(CDocument* pDoc, bool makeVisible) = 0;
    virtual void ActivateFrame() {}
    // The document's title changed: the frame's caption follows.
    virtual void OnUpdateFrameTitle() {}
    // The frame and its views go; every view leaves its document on the way.
    virtual void DestroyWindow() = 0;
};
