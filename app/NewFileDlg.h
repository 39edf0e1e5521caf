#pragma once
// The "New" dialog (the kind of file to make and, for a project, its name and location) and the
// "Base template for this VFSM" dialog.

#include <QDialog>

#include <string>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CNewFileDlg : public QDialog {
    Q_OBJECT
public:
    // The kinds in the list's order; the index is the result.
    enum Kind { Vfsm = 0, Unit = 1, Template = 2, Project = 3 };

    explicit CNewFileDlg(QWidget* parent = nullptr);

    // After OK: the kind chosen, the name and the location field's text.
    int GetKind() const { return m_kind; }
    std::string GetName() const;
    std::string GetLocation() const;

    QListWidget* KindList() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* LocationEdit() const { return m_locationEdit; }
    QPushButton* BrowseButton() const { return m_browse; }

    void accept() override;

private:
    void KindChanged();
    void NameChanged();
    void LocationEdited();
    void Browse();
    // The location field shows the location and the name when a name is typed.
    void ShowLocationWithName();

    QListWidget* m_list;
    QLineEdit* m_name;
    QLineEdit* m_locationEdit;
    QPushButton* m_browse;
    QString m_location;
    bool m_project = false;
    bool m_settingLocation = false;
    int m_kind = 0;
};

class CNewFsmDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewFsmDlg(QWidget* parent = nullptr);

    // 0: on the template named, 1: generic.
    void SetMode(int mode, const std::string& templateName);
    int GetMode() const;
    std::string GetTemplateName() const;

    QListWidget* TemplateList() const { return m_list; }
    QRadioButton* OnTemplateButton() const { return m_onTemplate; }
    QRadioButton* GenericButton() const { return m_generic; }

    void accept() override;

private:
    QListWidget* m_list;
    QRadioButton* m_onTemplate;
    QRadioButton* m_generic;
};
