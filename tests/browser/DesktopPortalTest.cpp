// The OpenURI portal over a real session bus of the test's own, with the stand-in portal
// (tessarel-test-portal) on it or not, and with no bus at all.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browser/DesktopPortal.h"
#include "support/MustRun.h"
#include "support/PrivateSessionBus.h"

namespace tessarel::browser {
namespace {

using tessarel::testing::PrivateSessionBus;

QByteArray Recorded(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DesktopPortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSessionBus::DaemonInstalled()) TESSAREL_SKIP_UNLESS_REQUIRED("dbus-daemon is not installed (Debian package dbus)");
    }
    QTemporaryDir folder;
    QString record = folder.filePath("portal.txt");
};

TEST_F(DesktopPortalTest, ThePortalGetsTheAddressWithItsCredentials) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(bus.StartPortal(record));
    EXPECT_EQ(DesktopPortal::SessionBusAddress(), bus.Address());
    EXPECT_TRUE(DesktopPortal::Answers());
    EXPECT_TRUE(DesktopPortal::OpenUri("http://alice:p%40ss@bank.example/login"));
    EXPECT_EQ(Recorded(record), "http://alice:p%40ss@bank.example/login\n");
}

TEST_F(DesktopPortalTest, APortalThatRefusesHasNotOpenedIt) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(bus.StartPortal(record, true));
    EXPECT_TRUE(DesktopPortal::Answers());
    EXPECT_FALSE(DesktopPortal::OpenUri("http://alice:pw@bank.example/"));
}

TEST_F(DesktopPortalTest, NoPortalOnTheBusAndNoBusAtAll) {
    {
        PrivateSessionBus bus;
        ASSERT_TRUE(bus.Started());
        EXPECT_FALSE(DesktopPortal::Answers());
        EXPECT_FALSE(DesktopPortal::OpenUri("http://alice:pw@bank.example/"));
    }
    const QByteArray kept = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The runtime folder of the test run holds no bus socket.
    EXPECT_EQ(DesktopPortal::SessionBusAddress(), "");
    EXPECT_FALSE(DesktopPortal::Answers());
    EXPECT_FALSE(DesktopPortal::OpenUri("http://alice:pw@bank.example/"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.filePath("no-such-socket").toUtf8());
    EXPECT_FALSE(DesktopPortal::Answers());
    if (kept.isEmpty()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else qputenv("DBUS_SESSION_BUS_ADDRESS", kept);
}

}  // namespace
}  // namespace tessarel::browser
