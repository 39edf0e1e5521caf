#pragma once
// The small window with a progress bar shown while a JPEG file is written. The encoder moves the bar
// through IProgress; the window repaints itself at once, since no events are handled meanwhile.

#include <QWidget>

class QProgressBar;

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int position) = 0;
};

class CProgressWnd : public QWidget, public IProgress {
    Q_OBJECT
public:
    CProgressWnd();
    // Shows the window ("Encoding JPEG file ....", 300 x 60, centred on the screen); FALSE when it
    // cannot be shown.
    bool Create();

    void SetRange(int lower, int upper) override;
    void SetPos(int position) override;
    QProgressBar* Bar() const { return m_bar; }

private:
    QProgressBar* m_bar;
};
