// Load Web Page, the Help menu's pages and the About dialog's home page button against a
// scripted browser: the requests it receives, the waits for a browser that is not running, a
// browser that never answers, and the companion browser handing the page to the desktop.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "BrowserCommandsFixture.h"
#include "browser/DdeInstance.h"
#include "browser/IpcEndpointDirectory.h"
#include "framework/CommandIds.h"
#include "framework/Dialog.h"
#include "framework/Settings.h"
#include "resources/ResourceIds.h"

namespace tessarel::test {
namespace {

using Requests = std::vector<std::string>;

constexpr const char* kNotRunning = "Could not connect to the browser, browser is not running.";

class LoadWebPageTest : public BrowserCommandsFixture {};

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
// browser, which is started, waited for, and hands the card's address to the desktop's browser
// (a script here that writes down what it was asked to open).
TEST_F(LoadWebPageTest, TheCompanionBrowserOpensTheCardsAddressOnTheDesktop) {
    const QString companion = QCoreApplication::applicationDirPath() + "/tessarel-browserd";
    ASSERT_EQ(ReadText(setting::ExplorerFilePath), companion) << "found at the first start";
    ASSERT_EQ(frame->HelperPathOf(CMainFrame::ExplorerPath), companion);
    const QString opened = Path("opened.txt");
    const QString opener = Path("opener.sh");
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n").toUtf8());
    }
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TESSAREL_BROWSERD_OPENER", opener.toLocal8Bit());
    const QString endpoint = browser::IpcEndpointDirectory::EndpointPath(*browser::IpcEndpointDirectory::Locate(), "Iexplore");
    duringLaunchWait = [&endpoint] { browser::testing::PumpUntil([&] { return QFile::exists(endpoint); }, 10000); };

    ASSERT_NE(AddWebCard("Bank", "www.bank.example/login", "alice", "p@ss word", true, false), nullptr);
    EXPECT_TRUE(Run(res::LoadWebPage));
    EXPECT_EQ(waits.size(), 2u);
    ASSERT_TRUE(browser::testing::PumpUntil([&] { return QFile(opened).size() > 0; }, 10000));
    QFile written(opened);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "http://alice:p%40ss%20word@www.bank.example/login\n");

    // The page comes back as a new card, without the password in its address.
    SelectCategory("WWW Sites");
    dialogs->RunDialog([](Dialog& dialog) {
        auto* address = dialog.findChild<QLineEdit*>(QString::number(res::ControlCardField2));
        EXPECT_EQ(address->text(), "http://www.bank.example/login");
        dialog.findChild<QLineEdit*>(QString::number(res::ControlCardName))->setText("Bank again");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(Run(res::GetWebPage));
    EXPECT_EQ(waits.size(), 2u) << "the companion was running by then";
    EXPECT_TRUE(CardNames("WWW Sites").contains("Bank again"));
    EndCompanion();
    EXPECT_TRUE(browser::testing::PumpUntil([&] { return !QFile::exists(endpoint); }, 10000));
    qunsetenv("TESSAREL_BROWSERD_OPENER");
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace tessarel::test
