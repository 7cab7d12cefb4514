#pragma once
// The main window's two editing toolbars ("Color / Size / Blink / Ascii / Time" and "Insert Data
// Sets < MSD ----- LSD >") and their commands, sent to the message text box that has the focus:
// the last CMsgTextCtrl that took the focus, as long as it is shown and enabled (clicking a
// toolbar of the main window takes the focus away from the editor's window, so the router keeps
// the box the user was typing in). The commands are enabled only while there is such a box.
// Any number of text boxes may exist; none is owned.
// [UI thread]
#include "app/MsgTextCtrl.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class MainFrame;
class QAction;

class TextCommandRouter : public QObject {
    Q_OBJECT
public:
    explicit TextCommandRouter(MainFrame& frame);

    // The box the commands go to, or nullptr.
    CMsgTextCtrl* target() const;
    // Makes `box` the target as if it had taken the focus (nullptr: none).
    void setTarget(CMsgTextCtrl* box);

    // "Show Toolbar" from a text box's context menu: shows that toolbar of the main window.
    void showToolbar(CMsgTextCtrl::EditingToolbar toolbar);

    // The character picker behind "Ascii" (tests answer it).
    void setCharacterChooser(std::function<std::optional<int>()> choose)
    {
        m_chooseCharacter = std::move(choose);
    }

private:
    void connectCommand(QAction* action, const std::function<bool(CMsgTextCtrl&)>& command);
    void addChoices(
        QAction* action, const QStringList& captions, const std::function<bool(CMsgTextCtrl&, int)>& command);
    void onFocusChanged(QWidget* now);
    void run(const std::function<bool(CMsgTextCtrl&)>& command);
    void updateEnabled();

    MainFrame& m_frame;
    QPointer<CMsgTextCtrl> m_target;
    std::vector<QAction*> m_actions;
    std::function<std::optional<int>()> m_chooseCharacter;
};
