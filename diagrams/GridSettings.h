#pragma once
// The "Grid spacing" dialog of the machine diagram's grid, in millimetres: the project window asks
// with limits of 30 mm high and 60 mm wide, the machine diagram window with 50 mm each.

#include <QDialog>

#include <functional>

class CPrjDoc;
class QSpinBox;

class CGridSettings : public QDialog {
    Q_OBJECT
public:
    explicit CGridSettings(QWidget* parent = nullptr);

    // Set by the caller before the dialog runs; the values are read back after OK.
    int m_nWidthLimit = 50;
    int m_nHeightLimit = 50;
    int m_nHeight = 0;
    int m_nWidth = 0;

    // What opening does: the limits and the values go into the fields.
    void Prepare();
    void accept() override;

    QSpinBox* HeightField() const { return m_height; }
    QSpinBox* WidthField() const { return m_width; }

private:
    QSpinBox* m_height;
    QSpinBox* m_width;
};

// Asks the project's grid (tenths of a millimetre) in whole millimetres within the limits; OK stores
// it, Cancel changes nothing. run shows the dialog (empty: modally). True after OK.
bool AskGridSize(CPrjDoc& project, int heightLimit, int widthLimit, QWidget* parent,
                 const std::function<int(CGridSettings&)>& run);
