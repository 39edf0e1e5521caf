#pragma once
// A docking panel that keeps a docked and a floating size and can be stretched; the "Name lists" and
// "Object properties" panels are made of it.

#include "platform/core/Types.h"

#include <QDockWidget>

// The bits of a layout query.
enum : DWORD {
    LM_STRETCH = 1,
    LM_HORZ = 2,
    LM_MRUWIDTH = 4,
    LM_HORZDOCK = 8,
    LM_VERTDOCK = 16,
    LM_LENGTHY = 32,
};

class CSizingDialogBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr CSize kDefaultSize{220, 300};

    CSizingDialogBar(const QString& title, QWidget* parent = nullptr);
    // keepSize: a new floating width or height becomes the docked one too.
    BOOL Create(QMainWindow* parent, BOOL keepSize);

    // The size for a layout query: length is the new width (or height with LM_LENGTHY) of a
    // floating bar.
    CSize CalcDynamicLayout(int length, DWORD mode);

    BOOL m_bKeepSize = FALSE;
    BOOL m_bStretchWidth = FALSE;
    BOOL m_bStretchHeight = FALSE;
    BOOL m_bResizeWidth = TRUE;
    BOOL m_bResizeHeight = TRUE;
    CSize m_dockedSize = kDefaultSize;
    CSize m_floatingSize = kDefaultSize;
    // The client size of the parent (stretching to it).
    CSize m_parentClient;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
