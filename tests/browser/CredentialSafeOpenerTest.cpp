// The companion's hand-over to the desktop: an address with a user name or password goes to the
// portal only; without one that takes it, the plain opener gets the address without them and the
// reason is reported. Other addresses go to the plain opener as before.
#include <gtest/gtest.h>

#include "browser/browserd/CredentialSafeOpener.h"

namespace tessarel::browser {
namespace {

TEST(CredentialSafeOpenerTest, CredentialsGoToThePortalOrNowhere) {
    struct Case {
        const char* name;
        QString address;
        bool portalTakes;
        QStringList toPortal, toPlain;
        bool reported, opened;
    };
    const Case cases[] = {
        {"plain address", "https://a.example/x", true, {}, {"https://a.example/x"}, false, true},
        {"credentials, portal takes them", "http://u:p%3A@site.example/", true, {"http://u:p%3A@site.example/"}, {}, false, true},
        {"credentials, no portal", "http://u:p%3A@site.example/login?a=1", false, {"http://u:p%3A@site.example/login?a=1"},
         {"http://site.example/login?a=1"}, true, true},
        {"user name alone", "ftp://bob@files.example/pub", false, {"ftp://bob@files.example/pub"}, {"ftp://files.example/pub"}, true, true},
        {"password alone", "http://:pw@site.example/", false, {"http://:pw@site.example/"}, {"http://site.example/"}, true, true},
        {"an @ after the host is no user information", "http://site.example?to=a@b.example#x@y", false, {},
         {"http://site.example?to=a@b.example#x@y"}, false, true},
        {"an @ in the path neither", "https://site.example/@alice", false, {}, {"https://site.example/@alice"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList toPortal, toPlain, reports;
        CredentialSafeOpener open([&](const QString& a) { toPlain << a; return true; },
                                  [&](const QString& a) { toPortal << a; return c.portalTakes; },
                                  [&](const QString& text) { reports << text; });
        EXPECT_EQ(open(c.address), c.opened);
        EXPECT_EQ(toPortal, c.toPortal);
        EXPECT_EQ(toPlain, c.toPlain);
        EXPECT_EQ(reports, c.reported ? QStringList{CredentialSafeOpener::LeftOutText()} : QStringList{});
        for (const QString& line : toPlain) EXPECT_FALSE(CredentialSafeOpener::HasUserInfo(line)) << line.toStdString();
    }
}

}  // namespace
}  // namespace tessarel::browser
