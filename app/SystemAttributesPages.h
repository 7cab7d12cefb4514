#pragma once
// The two pages of the "System Attributes" sheet. Each page shows and returns a value record
// of the core (GeneralPageForm, CommPageForm); the checks and the storing are the core's.
// [UI thread]
#include "panelops/CommPageRules.h"
#include "project/GeneralPageRules.h"

#include <QWidget>

#include <memory>

class QButtonGroup;

namespace Ui {
class GeneralPage;
class CommPage;
} // namespace Ui

class GeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit GeneralPage(QWidget* parent = nullptr);
    ~GeneralPage() override;

    void setValue(const qvr::GeneralPageForm& form);
    qvr::GeneralPageForm value() const;
    void focusField(qvr::GeneralPageField field);

private:
    std::unique_ptr<Ui::GeneralPage> m_ui;
};

class CommPage : public QWidget {
    Q_OBJECT
public:
    explicit CommPage(QWidget* parent = nullptr);
    ~CommPage() override;

    void setValue(const qvr::CommPageForm& form);
    qvr::CommPageForm value() const;
    void focusField(qvr::CommPageField field);

private:
    std::unique_ptr<Ui::CommPage> m_ui;
    QButtonGroup* m_inputLines;
    QButtonGroup* m_inputSetting;
};
