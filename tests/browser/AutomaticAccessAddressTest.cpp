// The address of Automatic Access: the card's user id and password in the address's user
// information, behind the scheme the address names itself, both percent-encoded.
#include <gtest/gtest.h>
#include <string>

#include "browser/AutomaticAccessAddress.h"

namespace tessarel::browser {
namespace {

TEST(AutomaticAccessAddressTest, CredentialsGoBehindTheAddresssOwnScheme) {
    struct Case {
        std::string address, user, password, expected;
    };
    const Case cases[] = {
        {"http://www.bank.example/login", "alice", "s3cret", "http://alice:s3cret@www.bank.example/login"},
        // The whole host follows "@": the prefix is cut by its own length.
        {"ftp://files.example.org/pub", "bob", "pw", "ftp://bob:pw@files.example.org/pub"},
        {"telnet://shell.example", "carol", "x", "telnet://carol:x@shell.example"},
        {"https://secure.example/", "alice", "pw", "https://alice:pw@secure.example/"},
        {"HTTPS://Secure.example/", "alice", "pw", "HTTPS://alice:pw@Secure.example/"},
        {"hxxp+v.2://h.example", "u", "p", "hxxp+v.2://u:p@h.example"},
        // No scheme: a web address.
        {"www.example.com/x", "alice", "pw", "http://alice:pw@www.example.com/x"},
        {"host.example:8080", "u", "p", "http://u:p@host.example:8080"},
        {"1http://x.example", "u", "p", "http://u:p@1http://x.example"},
        // Characters that would move the host elsewhere stay inside the user information.
        {"http://bank.example/", "jo doe", "p@ss:w/rd#1%", "http://jo%20doe:p%40ss%3Aw%2Frd%231%25@bank.example/"},
        {"http://bank.example/", "a+b", "~._-", "http://a%2Bb:~._-@bank.example/"},
        // Card bytes are Windows-1252; the address carries their UTF-8 form.
        {"http://b.example/", "\xE9t\xE9", "\x80\xFF", "http://%C3%A9t%C3%A9:%E2%82%AC%C3%BF@b.example/"},
        // User information already in the address gives way; an "@" in the path is no such thing.
        {"http://old:pw@host.example/a", "new", "pw2", "http://new:pw2@host.example/a"},
        {"http://host.example/a@b", "u", "p", "http://u:p@host.example/a@b"},
        {"http://host.example?x=@y", "u", "p", "http://u:p@host.example?x=@y"},
        // Only a user id, only a password, neither.
        {"http://h.example/", "alice", "", "http://alice:@h.example/"},
        {"http://h.example/", "", "pw", "http://:pw@h.example/"},
        {"h.example/", "", "", "http://h.example/"},
        {"ftp://old:pw@h.example/", "", "", "ftp://old:pw@h.example/"},
    };
    for (const Case& c : cases) {
        const SecureString address = AutomaticAccessAddress(c.address, c.user, c.password);
        EXPECT_EQ(std::string(address.data(), address.size()), c.expected) << c.address << " " << c.user << " " << c.password;
    }
}

TEST(AutomaticAccessAddressTest, SchemePrefixNeedsALetterFirstAndSchemeCharactersOnly) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"http://a", 7}, {"ftp://a", 6}, {"a://b", 4}, {"://a", 0}, {"www.a.example", 0},
        {"ht tp://a", 0}, {"http:/a", 0}, {"mailto:a@b", 0}, {"9p://a", 0}, {"", 0},
    };
    for (const auto& [address, length] : cases) EXPECT_EQ(SchemePrefixLength(address), length) << address;
}

}  // namespace
}  // namespace tessarel::browser
