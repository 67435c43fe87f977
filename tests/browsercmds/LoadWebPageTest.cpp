// Load Web Page, the Help menu's pages and the About dialog's home page button against a
// scripted browser: the requests it receives, the waits for a browser that is not running, a
// browser that never answers, and the companion browser handing the page to the desktop.
#include <QFile>
#include <optional>
#include <QLineEdit>
#include <QPushButton>

#include "BrowserCommandsFixture.h"
#include "browser/DdeInstance.h"
#include "browser/IpcEndpointDirectory.h"
#include "framework/CommandIds.h"
#include "framework/Dialog.h"
#include "framework/Settings.h"
#include "mainframe/CStatusMessageDlg.h"
#include "mainframe/WebPageAddress.h"
#include "resources/ResourceIds.h"
#include "support/MustRun.h"
#include "support/PrivateSessionBus.h"

namespace tessarel::test {
namespace {

using Requests = std::vector<std::string>;
using tessarel::testing::PrivateSessionBus;

constexpr const char* kNotRunning = "Could not connect to the browser, browser is not running.";

// Every test runs on a desktop of its own: a private session bus with the stand-in desktop portal,
// which the program asks before it hands over a card's user name and password.
class LoadWebPageTest : public BrowserCommandsFixture {
protected:
    void SetUp() override {
        BrowserCommandsFixture::SetUp();
        if (!PrivateSessionBus::DaemonInstalled()) TESSAREL_SKIP_UNLESS_REQUIRED("dbus-daemon is not installed (Debian package dbus)");
        StartDesktop(true);
    }
    void TearDown() override {
        BrowserCommandsFixture::TearDown();
        bus.reset();
    }
    // A new session bus, with the portal or without one.
    void StartDesktop(bool withPortal) {
        bus.reset();
        bus.emplace();
        ASSERT_TRUE(bus->Started());
        if (withPortal) {
            ASSERT_TRUE(bus->StartPortal(portalRecord));
        }
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A script that writes down its command line and environment to `recordPath`, then runs
    // `program` with its arguments.
    QString RecordingScript(const QString& name, const QString& recordPath, const QString& program) {
        const QString path = Path(name + ".sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >> '" + recordPath.toUtf8() + "'\nenv >> '" + recordPath.toUtf8() + "'\n";
        if (!program.isEmpty()) text += "exec '" + program.toUtf8() + "' \"$@\"\n";
        script.write(text);
        script.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString portalRecord = Path("portal.txt");
    std::optional<PrivateSessionBus> bus;
};

TEST_F(LoadWebPageTest, ARunningBrowserGetsTheCardsAddress) {
    StartPeer();
    struct Case {
        int browser;  // "Choose Web Browser": 1 Internet Explorer, 0 Netscape
        QString name, address, user, password;
        bool automaticAccess, newWindow;
        Requests expected;
    };
    const Case cases[] = {
        {1, "Plain", "http://www.example.com/", "alice", "pw", false, false,
         {"REQUEST WWW_OpenURL \"http://www.example.com/\",,4294967295,0,,,Quendal#"}},
        {0, "Navigator", "http://a.example/", "", "", false, false,
         {"REQUEST WWW_Activate 4294967295,0", "REQUEST WWW_OpenURL \"http://a.example/\",,4294967295,0,,,Quendal#"}},
        {0, "Bank", "www.bank.example/login", "alice", "p@ss:w/rd", true, true,
         {"REQUEST WWW_Activate 0,0",
          "REQUEST WWW_OpenURL \"http://alice:p%40ss%3Aw%2Frd@www.bank.example/login\",,0,0,,,Quendal#"}},
        {1, "Files", "ftp://files.example/pub", "bob", "x#y", true, false,
         {"REQUEST WWW_OpenURL \"ftp://bob:x%23y@files.example/pub\",,4294967295,0,,,Quendal#"}},
        {1, "New window", "https://b.example/", "u", "p", false, true,
         {"REQUEST WWW_OpenURL \"https://b.example/\",,0,0,,,Quendal#"}},
        {1, "Quoted", "http://q.example/?q=\"a\"", "", "", false, false,
         {"REQUEST WWW_OpenURL \"http://q.example/?q=\\\"a\\\"\",,4294967295,0,,,Quendal#"}},
        {1, "No address", "", "alice", "pw", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        WriteInt(setting::ChooseWebBrowser, c.browser);
        ASSERT_NE(AddWebCard(c.name, c.address, c.user, c.password, c.automaticAccess, c.newWindow), nullptr);
        EXPECT_TRUE(Run(res::LoadWebPage));
        EXPECT_EQ(TakeRequests(c.expected.size()), c.expected);
    }
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(Messages().empty());
    // The toolbar button is the same command.
    EXPECT_TRUE(Run(res::LoadInBrowserButton));
    EXPECT_EQ(TakeRequests(0), Requests{});  // the card without an address is still selected
}

// A card's address in another scheme than http, https or ftp goes to no browser, with or without
// Automatic Access (which would add the password); the person is told which scheme was refused.
// (Automatic Access makes an address without "scheme://" an http address, so those schemes are
// refused as the card has them only.)
TEST_F(LoadWebPageTest, AnAddressThatIsNoWebAddressIsRefusedWithAMessage) {
    StartPeer();
    WriteInt(setting::ChooseWebBrowser, 1);
    struct Case {
        QString address;
        const char* scheme;
        bool withAccessToo;
    };
    const Case cases[] = {
        {"file:///home/alice/.ssh/id_rsa", "file", true},
        {"SMB://server/share", "smb", true},
        {"JavaScript:alert(document.cookie)", "javascript", false},
        {" data:text/html,<b>x</b>", "data", false},
        {"intranet:8080/login", "intranet", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        for (const bool automaticAccess : {false, true}) {
            if (automaticAccess && !c.withAccessToo) continue;
            ASSERT_NE(AddWebCard(QString(c.scheme) + (automaticAccess ? " with access" : ""), c.address, "alice", "pw",
                                 automaticAccess, false),
                      nullptr);
            EXPECT_TRUE(Run(res::LoadWebPage));
            EXPECT_EQ(TakeRequests(0), Requests{});
            expected.push_back("The address was not opened: \"" + std::string(c.scheme) +
                               ":\" addresses are not handed to the browser, only http, https and ftp addresses.");
            EXPECT_EQ(Messages(), expected);
        }
    }
    EXPECT_TRUE(waits.empty());
}

TEST_F(LoadWebPageTest, ABrowserThatIsNotRunningIsLaunchedAndWaitedFor) {
    struct Case {
        const char* what;
        int command;
        int browser;
        const char* launching;
        Requests expected;
    };
    const Case cases[] = {
        {"load", res::LoadWebPage, 1, "Launching browser...",
         {"REQUEST WWW_Activate 4294967295,0", "REQUEST WWW_OpenURL \"http://alice:pw@site.example\",,4294967295,0,,,Quendal#"}},
        {"home page", res::HomePage, 0, "Launching browser...",
         {"REQUEST WWW_Activate 4294967295,0",
          "REQUEST WWW_OpenURL \"https://tessarel.corvale.example/\",,4294967295,0,,,Quendal#"}},
        {"online guide", res::OnlineDocumentation, 1, "Launching browser...",
         {"REQUEST WWW_OpenURL \"https://tessarel.corvale.example/guide/\",,4294967295,0,,,Quendal#"}},
        {"get", res::GetWebPage, 1, "Launching browser..., try again after browser has started...",
         {"REQUEST WWW_Activate 4294967295,0"}},
    };
    ASSERT_NE(AddWebCard("Site", "site.example", "alice", "pw", true, false), nullptr);
    frame->SetHelperPath(CMainFrame::ExplorerPath, HelperScript("explorer"));
    frame->SetHelperPath(CMainFrame::NetscapePath, HelperScript("navigator"));
    int launches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer.reset();
        waits.clear();
        WriteInt(setting::ChooseWebBrowser, c.browser);
        duringLaunchWait = [this] { StartPeer(); };
        EXPECT_TRUE(Run(c.command));
        const std::vector<Wait> expectedWaits = {{3000, kNotRunning}, {3000, c.launching}};
        EXPECT_EQ(waits, expectedWaits);
        ASSERT_TRUE(peer);
        EXPECT_EQ(TakeRequests(c.expected.size()), c.expected);
        EXPECT_EQ(frame->StatusMessageWindow(), nullptr) << "the window closes with the command";
        EXPECT_EQ(Started(++launches).size(), launches);
        EXPECT_EQ(Started(launches).back(), c.browser == 1 ? "explorer" : "navigator");
    }
    EXPECT_TRUE(Messages().empty()) << "Get Web Page shows no card dialog without a page";
}

TEST_F(LoadWebPageTest, ABrowserThatNeverAnswersTimesOutWithAnErrorBox) {
    StartPeer({"--stall-ms", "1500"});
    browser::DdeInstance::Current()->Ipc().SetTimeout(200);
    WriteInt(setting::ChooseWebBrowser, 1);
    ASSERT_NE(AddWebCard("Slow", "http://slow.example/", "", "", false, false), nullptr);
    EXPECT_TRUE(Run(res::LoadWebPage));
    browser::DdeInstance::Current()->Ipc().SetTimeout(browser::IpcInstance::DefaultTimeoutMs);
    ASSERT_EQ(Messages(), std::vector<std::string>{"DATAACKTIMEOUT"});
    EXPECT_EQ(dialogs->Events().back().message.caption, "Error");
    EXPECT_EQ(dialogs->Events().back().message.owner, MessageOwner::None);
    EXPECT_TRUE(waits.empty()) << "the browser was running";
}

TEST_F(LoadWebPageTest, TheAboutDialogsHomePageButtonOpensTheHomePage) {
    StartPeer();
    WriteInt(setting::ChooseWebBrowser, 1);
    dialogs->RunDialog([](Dialog& dialog) {
        auto* button = dialog.findChild<QPushButton*>(QString::number(res::ControlHomePage));
        EXPECT_EQ(button->text(), "https://tessarel.corvale.example/");
        button->click();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(Run(cmd::AppAbout));
    EXPECT_EQ(TakeRequests(1), Requests{"REQUEST WWW_OpenURL \"https://tessarel.corvale.example/\",,4294967295,0,,,Quendal#"});
}

// The desktop as the person has it: the browser path found at the first start is the companion
// browser, which is started, waited for, and hands the card's address with its user name and
// password to the desktop portal. The command lines and environments of every process started
// on the way (the companion, through a script that writes them down; the opener, a script) never
// hold the password.
TEST_F(LoadWebPageTest, TheCompanionBrowserOpensTheCardsAddressOnTheDesktop) {
    const QString companion = QCoreApplication::applicationDirPath() + "/tessarel-browserd";
    ASSERT_EQ(ReadText(setting::ExplorerFilePath), companion) << "found at the first start";
    ASSERT_EQ(frame->HelperPathOf(CMainFrame::ExplorerPath), companion);
    const QString started = Path("started.txt");
    frame->SetHelperPath(CMainFrame::ExplorerPath, RecordingScript("companion", started, companion));
    qputenv("TESSAREL_BROWSERD_OPENER", RecordingScript("opener", started, {}).toLocal8Bit());
    const QString endpoint = browser::IpcEndpointDirectory::EndpointPath(*browser::IpcEndpointDirectory::Locate(), "Iexplore");
    duringLaunchWait = [&endpoint] { browser::testing::PumpUntil([&] { return browser::testing::EndpointListens(endpoint); }, 10000); };

    ASSERT_NE(AddWebCard("Bank", "www.bank.example/login", "alice", "p@ss word", true, false), nullptr);
    EXPECT_TRUE(Run(res::LoadWebPage));
    EXPECT_EQ(waits.size(), 2u);
    ASSERT_TRUE(browser::testing::PumpUntil([&] { return Read(portalRecord).size() > 0; }, 10000));
    EXPECT_EQ(Read(portalRecord), "http://alice:p%40ss%20word@www.bank.example/login\n");
    EXPECT_EQ(frame->StatusMessageWindow(), nullptr);

    // A plain address goes to the opener, whose command line the record shows.
    ASSERT_NE(AddWebCard("News", "https://news.example/", "bob", "p@ss word", false, false), nullptr);
    EXPECT_TRUE(Run(res::LoadWebPage));
    ASSERT_TRUE(browser::testing::PumpUntil([&] { return Read(started).contains("https://news.example/"); }, 10000));

    // The page comes back as a new card, without the password in its address.
    SelectCategory("WWW Sites");
    dialogs->RunDialog([](Dialog& dialog) {
        auto* address = dialog.findChild<QLineEdit*>(QString::number(res::ControlCardField2));
        EXPECT_EQ(address->text(), "https://news.example/");
        dialog.findChild<QLineEdit*>(QString::number(res::ControlCardName))->setText("News again");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(Run(res::GetWebPage));
    EXPECT_EQ(waits.size(), 2u) << "the companion was running by then";
    EXPECT_TRUE(CardNames("WWW Sites").contains("News again"));
    EndCompanion();
    EXPECT_TRUE(browser::testing::PumpUntil([&] { return !QFile::exists(endpoint); }, 10000));
    qunsetenv("TESSAREL_BROWSERD_OPENER");
    EXPECT_TRUE(Messages().empty());

    const QByteArray commandLines = Read(started);
    // The script runs the companion with its own arguments (exec), so its line is the companion's.
    EXPECT_TRUE(commandLines.contains(Path("companion.sh").toUtf8() + " \n")) << "the companion's start was recorded";
    EXPECT_TRUE(commandLines.contains("opener.sh https://news.example/")) << "the opener's start was recorded";
    for (const char* secret : {"p@ss", "p%40ss", "p%40ss%20word", "p@ss word"})
        EXPECT_FALSE(commandLines.contains(secret)) << secret << " in:\n" << commandLines.toStdString();
}

// Without a desktop portal the card's page opens without its user name and password, and the
// "Message" window says so; it stays until closed. A card without either is opened as before.
TEST_F(LoadWebPageTest, WithoutAPortalThePageOpensWithoutTheCredentialsAndTheMessageWindowSaysSo) {
    StartDesktop(false);
    StartPeer();
    WriteInt(setting::ChooseWebBrowser, 1);
    ASSERT_NE(AddWebCard("Bank", "www.bank.example/login", "alice", "p@ss:w/rd", true, false), nullptr);
    EXPECT_TRUE(Run(res::LoadWebPage));
    EXPECT_EQ(TakeRequests(1), Requests{"REQUEST WWW_OpenURL \"http://www.bank.example/login\",,4294967295,0,,,Quendal#"});
    auto* notice = qobject_cast<CStatusMessageDlg*>(frame->StatusMessageWindow());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Text(),
              "The page was opened without the card's user name and password: no desktop portal answered "
              "to hand them to the browser privately.");
    EXPECT_EQ(notice->Text(), WebPageAddress::LeftOutText());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(Read(portalRecord), "");

    // Nothing to leave out: no notice; the open one goes with the next browser command.
    ASSERT_NE(AddWebCard("Shop", "shop.example", "", "", true, false), nullptr);
    EXPECT_TRUE(Run(res::LoadWebPage));
    EXPECT_EQ(TakeRequests(1), Requests{"REQUEST WWW_OpenURL \"http://shop.example\",,4294967295,0,,,Quendal#"});
    EXPECT_EQ(frame->StatusMessageWindow(), nullptr);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace tessarel::test
