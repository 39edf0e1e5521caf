#pragma once
// The popup list below the toolbar's member buttons: the project's member files of one kind, in the
// order they are added (the frame sorts them); Enter or a click on an entry opens that file, Escape or losing
// the focus closes the list.

#include <QListWidget>

#include <string>

class CFileInPrjLB : public QListWidget {
    Q_OBJECT
public:
    explicit CFileInPrjLB(QWidget* owner);

    // Shows the list, 300 x 200 pixels, with its top-left corner at (x, y) on the screen.
    bool Create(int x, int y);
    // An entry: the name shown and the full path opened.
    void AddFile(const std::string& name, const std::string& fullPath);
    std::string PathOf(int row) const;
    // Closes the list and opens the selected entry's file; nothing without a selection.
    void OpenSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
