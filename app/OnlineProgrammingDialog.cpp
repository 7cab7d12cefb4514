/*
 * Shows a fixed HTML explanation of how a panel is programmed in the form's text browser, and
 * turns each "topic:" link in it into a help request. The constructor sets up the form, loads the
 * text, installs the default topic handler and connects the browser's anchor clicks to whatever
 * handler is current at click time. A test can swap the handler through setTopicHandler after
 * construction and then see the topics that clicks produce, while text() gives access to the
 * browser itself.
 */
#include "app/OnlineProgrammingDialog.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "ui_OnlineProgrammingDialog.h"

#include <QPushButton>
#include <QUrl>

namespace {

// Links into the manual are "topic:<anchor>" (HelpTopics.h).
constexpr const char* kTopicScheme = "topic";

// clang-format off
constexpr const char* kExplanation = R"(
<h2>Programming a panel from this computer</h2>
<p>Online programming means that QVRPro talks to the master panel over a cable or the network while
the panel runs: it sends the whole project, reads a project back, sets the clock, shows a message
and more. The master passes messages on to its slave units itself.</p>

<h3>1. Connect and set up the link</h3>
<p>Connect the computer to the master's Computer Interface port with an RS-232 cable (a USB serial
adapter is fine), or put both on the same Ethernet network. Then open
<b>Setup &gt; Communication Setup</b>:</p>
<ul>
<li>Serial: choose the port (COM1 to COM4 stand for the devices you pick, for example
/dev/ttyUSB0), the baud rate, parity and stop bits that the panel's System Attributes say.</li>
<li>Ethernet: the panel's IP address and its TCP port (10000 to 10999).</li>
<li>The panel address (group and unit) and the checksum kind must match the panel.</li>
</ul>
<p>Press <b>Test connection</b> to ask the panel for its identity before you send anything.
<a href="topic:help-communication-setup">More on the panel link</a></p>

<h3>2. Transfer the project</h3>
<p><b>File &gt; Transfer to QVR Master</b> replaces what the panel holds with the open project, in
these steps: get the panel's status, clear its memory, send the system attributes, send every
message, send the time-of-day messages, and warm-boot the panel. The window shows each step; Cancel
stops between two requests (the panel then holds part of the project: transfer again). You can keep
a backup of the panel's project first and verify the panel afterwards.
<a href="topic:help-transfer">More on the transfer</a></p>

<h3>3. Work with the running panel</h3>
<p>The <b>Panel</b> menu reads the panel's identity and memory (QVR/Marquee Information), sets its
clock, writes dataset values, shows a message, clears its memory and warm-starts it. A single
message can be sent to the master or a slave from the message list's menu or the message editor.
<a href="topic:help-panel-commands">More on the panel commands</a></p>

<h3>4. Read a project back</h3>
<p>In Project Information, <b>Read from QVR and Edit Message Database</b> builds a new project from
what the master holds and saves it, so that you can edit and send it again.
<a href="topic:help-read-from-panel">More on reading from the panel</a></p>

<h3>5. When the panel does not answer</h3>
<ul>
<li>Check the cable, the port and that no other program uses it; on Linux your user must be allowed
to use serial ports (the manual says how).</li>
<li>Check that the baud rate, parity, stop bits, address and checksum kind equal the panel's.</li>
<li>Over Ethernet, check the address and the port, and that the panel answers on the network.</li>
<li>A panel in Tape mode does not answer requests: use Tape mode in the transfer window, or switch
the panel back.</li>
<li><b>View &gt; Frame Monitor</b> shows every frame sent and received, with retries and bad
checksums.</li>
</ul>
<p><a href="topic:help-troubleshooting">Troubleshooting and messages</a></p>
)";
// clang-format on

} // namespace

OnlineProgrammingDialog::OnlineProgrammingDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::OnlineProgrammingDialog>())
{
    // The form is set up first because every later step uses the widgets it creates.
    m_ui->setupUi(this);
    // The explanation is a UTF-8 literal, so it is converted with fromUtf8 before it is set as
    // HTML.
    m_ui->explanation->setHtml(QString::fromUtf8(kExplanation));
    // The default handler opens the help window at the topic, with this dialog as its parent.
    m_openTopic = [this](const QString& topic) { qvr::help::showHelp(topic, this); };
    // The lambda reads m_openTopic on each click rather than copying it here, so a handler set
    // later through setTopicHandler takes effect.
    connect(m_ui->explanation, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // For the link "topic:help-transfer" the scheme is "topic" and the path "help-transfer"
        // becomes the topic; links with another scheme, or a click when the handler is empty, do
        // nothing here.
        if (link.scheme() == QLatin1String(kTopicScheme) && m_openTopic)
            m_openTopic(link.path());
    });
    // The Help button of the button box is tied to this window's own manual topic,
    // kOnlineProgramming.
    qvr::help::attachHelp(this, m_ui->buttons->button(QDialogButtonBox::Help), qvr::help::kOnlineProgramming);
    // As the default button, Close is the one that Enter presses.
    m_ui->buttons->button(QDialogButtonBox::Close)->setDefault(true);
}

// The destructor is defaulted here, where Ui::OnlineProgrammingDialog is a complete type, so the
// unique_ptr can delete it; the header only forward-declares it.
OnlineProgrammingDialog::~OnlineProgrammingDialog() = default;

// The browser is a child widget of this dialog, so the reference stays valid as long as the dialog
// exists.
QTextBrowser& OnlineProgrammingDialog::text()
{
    return *m_ui->explanation;
}
