#pragma once
// The three option pages of a message: display, scrolling and chain; log, print and dataset keys;
// master, slaves, frame rows and the functional command. They edit the options of a message
// record in place (every change is written at once) and enable their controls by the core's
// availability rules. The message dialog binds them to its working copy; the message-defaults
// dialog binds them to a record that carries the project's default options, without the chain
// list, the functional command and the send buttons.
// [UI thread]
#include "message/MessageChecker.h"
#include "message/MessageDetailsRules.h"
#include "project/Message.h"
#include "project/MessageList.h"
#include "project/Network.h"
#include "project/UserPrompt.h"

#include <QTabWidget>

#include <memory>
#include <optional>

namespace Ui {
class MessageOptionPages;
}

class QAbstractButton;

class MessageOptionPages : public QTabWidget {
    Q_OBJECT
public:
    explicit MessageOptionPages(QWidget* parent = nullptr);
    ~MessageOptionPages() override;

    // What the pages need besides the record; all must outlive the pages. `messages` may be
    // null (no chain list: the defaults dialog).
    void setContext(ENUM_UNITTYPE_MAIN masterMainType, CNetwork& network, const CMessageList* messages,
        qvr::MessageChecker& checker, qvr::IUserPrompt& prompt);
    // Hides what a set of default options does not have: the chain list, the functional command
    // and the send buttons.
    void setDefaultsMode(bool on);

    // Shows the record and edits it from now on (it must outlive the binding). `editing` is
    // the number of the stored message being edited (left out of the chain candidates).
    void bind(CMessage& record, std::optional<uint16_t> editing);

    // The rules of one page (0..2) for the options as they stand, and all pages in confirming
    // order; the failure has been shown and its field focused (its page made current).
    bool validatePage(int page, qvr::RuleTexts texts);
    void showFailure(const qvr::DetailsFailure& failure);
    // Focuses the field of a failure (making its page current).
    void focusField(qvr::DetailsField field);

    // For the tests and the dialog: the chain entry typed or chosen, added under the rules.
    bool addChainNumber(const QString& text);

signals:
    // Any option changed.
    void optionsChanged();
    // "Chain Message" was turned on or off (the text box follows).
    void chainedChanged(bool chained);
    // "Display this message on Slave(s)" was turned off after Yes: the text goes to 2-inch red.
    void slaveDetailsDropped();
    void sendRequested(bool toMaster);

private:
    void connectPageOne();
    void connectPageTwo();
    void connectPageThree();
    void connectFlag(QAbstractButton* box, void (CMessageAttributes::*set)(bool));
    void fill();
    void fillChainCandidates();
    void fillChainList();
    void fillGroups();
    void fillUnits();
    void updateAvailability();
    void onDisplayOnSlavesToggled(bool on);
    void onTargetChosen();
    void onAddGroup();
    void onAddUnit();
    void onCurrentPageChanging(int next);
    void changed();
    CMessageAttributes& attributes() { return m_record->GetAttributes(); }

    std::unique_ptr<Ui::MessageOptionPages> m_ui;
    CMessage* m_record = nullptr;
    std::optional<uint16_t> m_editing;
    ENUM_UNITTYPE_MAIN m_master = UNITTYPE_QVRC;
    CNetwork* m_network = nullptr;
    const CMessageList* m_messages = nullptr;
    qvr::MessageChecker* m_checker = nullptr;
    qvr::IUserPrompt* m_prompt = nullptr;
    bool m_defaultsMode = false;
    bool m_filling = false;
    int m_page = 0;
};
