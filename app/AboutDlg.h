#pragma once
// The About box: the program's description, version, legal notice and comments, and a picture that
// plays a short text animation when clicked.

#include <QDialog>

class QLabel;
class QTimer;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* Picture() const { return m_picture; }
    QLabel* AnimatedText() const { return m_animated; }
    // Starts the animation (a click on the picture does the same).
    void StartAnimation();
    bool IsAnimating() const;
    // The text the animation ends with.
    static QString AnimationText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step();

    QLabel* m_picture;
    QLabel* m_animated;
    QTimer* m_timer;
    int m_step = 0;
};
