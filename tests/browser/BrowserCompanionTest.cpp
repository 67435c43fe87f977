// The companion browser: what it answers under the browser names, what it hands to the desktop,
// and the program itself with a stand-in for the desktop's browser.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "browser/CDDEObject.h"
#include "browser/DdeInstance.h"
#include "browser/DdeVerbs.h"
#include "browser/IpcEndpointDirectory.h"
#include "browser/browserd/BrowserCompanion.h"
#include "browser/browserd/CredentialSafeOpener.h"
#include "support/MustRun.h"
#include "support/PrivateSessionBus.h"
#include "support/ScriptedUserInterface.h"

namespace tessarel::browser {
namespace {

using testing::PumpUntil;
using tessarel::testing::PrivateSessionBus;

class BrowserCompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dde.IsValid());
        ASSERT_TRUE(companion.Serve());
    }

    tessarel::testing::ScriptedUserInterface ui;
    DdeInstance dde{ui};
    QStringList opened;
    bool openerWorks = true;
    BrowserCompanion companion{[this](const QString& address) {
        opened << address;
        return openerWorks;
    }};
};

TEST_F(BrowserCompanionTest, OpensAddressesAndReportsTheLastOneWithoutItsUserInformation) {
    CDDEObject browser("Iexplore");
    EXPECT_EQ(browser.OpenURL("http://alice:p%40ss@bank.example/login?a=1", "", CDDEObject::LastActiveWindow, 0, "", "",
                              browser.ServerName()),
              1u);
    ASSERT_EQ(opened, QStringList{"http://alice:p%40ss@bank.example/login?a=1"});
    const CDDEObject::WindowInfo page = browser.GetWindowInfo(CDDEObject::LastActiveWindow);
    EXPECT_EQ(page.address, "http://bank.example/login?a=1");
    EXPECT_EQ(page.title, "");
    // Window 0 asks for a new window, which then is the active one.
    EXPECT_EQ(browser.OpenURL("ftp://files.example/", "", 0, 0, "", "", ""), 2u);
    EXPECT_EQ(browser.Activate(CDDEObject::LastActiveWindow, 0), 2u);
    EXPECT_EQ(browser.Activate(1, 0), 1u);
    EXPECT_EQ(browser.Activate(77, 0), 1u) << "an unknown window leaves the active one";
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(BrowserCompanionTest, OnlyWholeAddressesReachTheDesktop) {
    CDDEObject browser("NETSCAPE");
    const std::pair<std::string, QString> cases[] = {
        {"http://example.com/a b", "http://example.com/a%20b"},
        {"https://b\xFC" "cher.example/", "https://xn--bcher-kva.example/"},
        {"www.example.com", ""},   // no scheme
        {"-version", ""},          // an option for the opener
        {"", ""},
        {"http://exa mple.com/", ""},  // not an address
    };
    for (const auto& [address, expected] : cases) {
        opened.clear();
        const std::uint32_t window = browser.OpenURL(address, "", CDDEObject::LastActiveWindow, 0, "", "", "");
        EXPECT_EQ(opened, expected.isEmpty() ? QStringList{} : QStringList{expected}) << address;
        EXPECT_EQ(window, expected.isEmpty() ? 0u : 1u) << address;
    }
    openerWorks = false;
    EXPECT_EQ(browser.OpenURL("http://example.com/", "", CDDEObject::LastActiveWindow, 0, "", "", ""), 0u)
        << "an address the desktop did not take opened no window";
}

// Only web addresses reach the desktop, whose handlers would otherwise open local files or run
// programs named by a card; the refusal answers window 0 and says which scheme it refused.
TEST_F(BrowserCompanionTest, OnlyHttpHttpsAndFtpAddressesAreOpened) {
    QStringList refusals;
    companion.onRefused = [&refusals](const QString& message) { refusals << message; };
    CDDEObject browser("Iexplore");
    const std::pair<std::string, const char*> cases[] = {
        {"HTTP://example.com/", nullptr},
        {"https://example.com/", nullptr},
        {"ftp://u:p@files.example/", nullptr},
        {"file:///etc/passwd", "file"},
        {"javascript:alert(1)", "javascript"},
        {"data:text/html,<script>x</script>", "data"},
        {"ssh://host/", "ssh"},
        {"mailto:a@b.example", "mailto"},
        {"www.example.com:8080/x", "www.example.com"},  // a scheme in all but intent
    };
    for (const auto& [address, refused] : cases) {
        opened.clear();
        refusals.clear();
        const std::uint32_t window = browser.OpenURL(address, "", CDDEObject::LastActiveWindow, 0, "", "", "");
        if (refused) {
            EXPECT_EQ(window, 0u) << address;
            EXPECT_TRUE(opened.isEmpty()) << address;
            EXPECT_EQ(refusals, QStringList{QStringLiteral("The address was not opened: \"%1:\" addresses are not handed "
                                                           "to the browser, only http, https and ftp addresses.")
                                                .arg(refused)})
                << address;
        } else {
            EXPECT_EQ(window, 1u) << address;
            EXPECT_EQ(opened.size(), 1) << address;
            EXPECT_TRUE(refusals.isEmpty()) << address;
        }
    }
    EXPECT_EQ(browser.GetWindowInfo(CDDEObject::LastActiveWindow).address, "ftp://files.example/");
}

TEST_F(BrowserCompanionTest, AnswersTheBrowserVerbsOnlyUnderTheBrowserNames) {
    EXPECT_TRUE(companion.AcceptConnect("iexplore", "WWW_OpenURL"));
    EXPECT_TRUE(companion.AcceptConnect("Netscape", "www_activate"));
    EXPECT_FALSE(companion.AcceptConnect("Netscape", "system"));
    EXPECT_FALSE(companion.AcceptConnect("Quendal1", "WWW_OpenURL"));
    CDDEObject browser("Iexplore");
    EXPECT_TRUE(browser.CanConnect(WWW_Version));
    IpcInstance client(nullptr);
    EXPECT_EQ(client.Connect("Iexplore", "system"), 0u) << "a topic that is no verb";
    client.LastError();
    // A second companion finds the names taken and serves none of them.
    BrowserCompanion second{[](const QString&) { return true; }};
    EXPECT_FALSE(second.Serve());
    EXPECT_TRUE(ui.shown.empty());
}

// The desktop's browser played by a script that writes down its command line, one a line, and
// its environment beside it.
struct RecordingOpener {
    explicit RecordingOpener(const QTemporaryDir& folder)
        : record(folder.filePath("opened.txt")), environment(folder.filePath("opener-env.txt")), path(folder.filePath("opener.sh")) {
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nenv >> '" + environment + "'\nprintf '%s\\n' \"$*\" >> '" + record + "'\n").toUtf8());
        script.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray Opened() const { return Read(record); }
    QByteArray Environment() const { return Read(environment); }
    static QByteArray Read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QString record, environment, path;
};

// The companion started by path with the opener script and, unless told otherwise, the desktop
// portal; ended by WWW_Exit.
class BrowserCompanionProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSessionBus::DaemonInstalled()) TESSAREL_SKIP_UNLESS_REQUIRED("dbus-daemon is not installed (Debian package dbus)");
        ASSERT_TRUE(bus.Started());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TESSAREL_BROWSERD_OPENER", opener.path);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }

    void StartCompanion() {
        companion.setProcessEnvironment(environment);
        companion.start(QCoreApplication::applicationDirPath() + "/tessarel-browserd", {});
        ASSERT_TRUE(companion.waitForStarted(5000));
        ASSERT_TRUE(PumpUntil([&] { return browser::testing::EndpointListens(endpoint); }, 10000));
    }

    void EndCompanion() {
        IpcInstance client(nullptr);
        const ConversationHandle exit = client.Connect("Iexplore", "WWW_Exit");
        ASSERT_NE(exit, 0u);
        EXPECT_TRUE(client.Request(exit, "").has_value());
        client.Disconnect(exit);
        // The companion may have ended, and its end been seen, while the request was served:
        // waitForFinished answers false for a process that has already finished.
        ASSERT_TRUE(companion.state() == QProcess::NotRunning || companion.waitForFinished(10000));
        EXPECT_EQ(companion.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(companion.exitCode(), 0);
    }

    QTemporaryDir folder;
    RecordingOpener opener{folder};
    QString portalRecord = folder.filePath("portal.txt");
    PrivateSessionBus bus;
    QProcessEnvironment environment;
    QProcess companion;
    QString endpoint = IpcEndpointDirectory::EndpointPath(*IpcEndpointDirectory::Locate(), "Netscape");
    tessarel::testing::ScriptedUserInterface ui;
};

// The program as installed: started by path, with the desktop's browser played by a script.
TEST_F(BrowserCompanionProgramTest, HandsAddressesToTheOpenerAndEndsOnExit) {
    ASSERT_TRUE(bus.StartPortal(portalRecord));
    StartCompanion();

    // A second one finds the names served and ends at once.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QCoreApplication::applicationDirPath() + "/tessarel-browserd", {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);

    DdeInstance dde{ui};
    CDDEObject browser("Netscape");
    EXPECT_EQ(browser.Activate(CDDEObject::LastActiveWindow, 0), 1u);
    EXPECT_EQ(browser.OpenURL("http://www.example.org/page", "", 0, 0, "", "", browser.ServerName()), 2u);
    ASSERT_TRUE(PumpUntil([&] { return opener.Opened().size() > 0; }, 10000));
    EXPECT_EQ(opener.Opened(), "http://www.example.org/page\n");
    EXPECT_EQ(browser.GetWindowInfo(CDDEObject::LastActiveWindow).address, "http://www.example.org/page");
    EndCompanion();
    EXPECT_TRUE(ui.shown.empty());
}

// An address with a user name and password reaches the desktop through the portal alone: the
// opener's command line and environment never hold it.
TEST_F(BrowserCompanionProgramTest, CredentialsGoThroughThePortalOnly) {
    ASSERT_TRUE(bus.StartPortal(portalRecord));
    StartCompanion();
    DdeInstance dde{ui};
    CDDEObject browser("Netscape");
    EXPECT_EQ(browser.OpenURL("http://u:Zq7%3Asecret@site.example/", "", 0, 0, "", "", browser.ServerName()), 2u);
    ASSERT_TRUE(PumpUntil([&] { return RecordingOpener::Read(portalRecord).size() > 0; }, 10000));
    EXPECT_EQ(RecordingOpener::Read(portalRecord), "http://u:Zq7%3Asecret@site.example/\n");
    EXPECT_EQ(browser.GetWindowInfo(CDDEObject::LastActiveWindow).address, "http://site.example/");
    EndCompanion();
    EXPECT_EQ(opener.Opened(), "") << "the opener was not started for it";
    EXPECT_EQ(companion.readAllStandardError(), "");
}

// No portal on the bus (or one that refuses): the page opens without the user name and password,
// and the companion says why on its error output.
TEST_F(BrowserCompanionProgramTest, WithoutAPortalTheAddressLosesItsCredentials) {
    for (const bool refusingPortal : {false, true}) {
        SCOPED_TRACE(refusingPortal ? "refusing portal" : "no portal");
        QFile::remove(opener.record);
        QFile::remove(opener.environment);
        if (refusingPortal) {
            ASSERT_TRUE(bus.StartPortal(portalRecord, true));
        }
        StartCompanion();
        DdeInstance dde{ui};
        CDDEObject browser("Netscape");
        EXPECT_EQ(browser.OpenURL("http://u:Zq7%3Asecret@site.example/login", "", 0, 0, "", "", browser.ServerName()), 2u);
        ASSERT_TRUE(PumpUntil([&] { return opener.Opened().size() > 0; }, 10000));
        EXPECT_EQ(opener.Opened(), "http://site.example/login\n");
        EXPECT_FALSE(opener.Environment().contains("Zq7")) << "nor in the environment";
        EndCompanion();
        EXPECT_EQ(companion.readAllStandardError(),
                  "tessarel-browserd: " + CredentialSafeOpener::LeftOutText().toUtf8() + "\n");
    }
}

}  // namespace
}  // namespace tessarel::browser
