#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tools/forward/forward_config.h"

using namespace forward;

namespace {

constexpr auto kPrivate = QFile::ReadOwner | QFile::WriteOwner;
constexpr auto kShared = kPrivate | QFile::ReadGroup | QFile::ReadOther;

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text,
              QFile::Permissions mode) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.setPermissions(mode);
    return f.fileName();
}

const QByteArray kHead =
    "[forward]\ndata = /srv/dulvane/dulvane.mdb\nfrom = 伝言メモ <dulvane@example.jp>\n";
const QByteArray kSmtp = "smtp = smtp://mail.example.jp:587\n";

}  // namespace

TEST(ForwardConfig, ReadsTheKeysAndThePasswordFile) {
    QTemporaryDir dir;
    write(dir, "smtp.pass", "s3cret word\nsecond line\n", kPrivate);
    const Config c = readConfig(write(dir, "forward.conf",
                                      "# the office's relay\n[forward]\n"
                                      "data = postgresql://relay:pw@db.example.jp/dulvane\n"
                                      "smtp = smtps://mail.example.jp\nfrom = dulvane@example.jp\n"
                                      "user = dulvane\npassword-file = smtp.pass\ninterval = 30\n",
                                      kPrivate));
    EXPECT_EQ(c.data, QStringLiteral("postgresql://relay:pw@db.example.jp/dulvane"));
    EXPECT_TRUE(c.smtps);
    EXPECT_EQ(c.host, QStringLiteral("mail.example.jp"));
    EXPECT_EQ(c.port, 465);
    EXPECT_EQ(c.password, QStringLiteral("s3cret word"));
    EXPECT_EQ(c.interval, 30);

    const Config d = readConfig(write(dir, "shared.conf", kHead + kSmtp, kShared));
    EXPECT_EQ(d.from.name, QStringLiteral("伝言メモ"));
    EXPECT_EQ(d.from.address, QStringLiteral("dulvane@example.jp"));
    EXPECT_EQ(d.startTls, StartTls::Required);
    EXPECT_EQ(d.interval, 5);
}

TEST(ForwardConfig, RefusesEachFaultNamingIt) {
    const struct {
        QByteArray text;
        QFile::Permissions mode;
        const char* named;  // what the refusal is to point at
    } cases[] = {
        {kHead + kSmtp + "colour = red\n", kPrivate, "colour"},
        {kHead + kSmtp + "from = b@example.jp\n", kPrivate, "from"},
        {kHead + kSmtp + "[mail]\n", kPrivate, "[mail]"},
        {kHead + kSmtp + "just words\n", kPrivate, ":5:"},
        {kHead, kPrivate, "smtp"},
        {kHead + "smtp = http://mail.example.jp\n", kPrivate, "http://mail.example.jp"},
        {kHead + "smtp = smtp://mail.example.jp:99999\n", kPrivate, "99999"},
        {kHead + "smtp = smtp://dulvane:s3cret@mail.example.jp\n", kPrivate, "password-file"},
        {"[forward]\ndata = x.mdb\nfrom = 受付\n" + kSmtp, kPrivate, "受付"},
        {"[forward]\ndata = x.mdb\nfrom = a@b@example.jp\n" + kSmtp, kPrivate, "a@b@example.jp"},
        {kHead + kSmtp + "interval = 0\n", kPrivate, "\"0\""},
        {kHead + kSmtp + "interval = 5s\n", kPrivate, "5s"},
        {kHead + kSmtp + "starttls = maybe\n", kPrivate, "maybe"},
        {kHead + "smtp = smtps://127.0.0.1:465\nstarttls = off\n", kPrivate, "smtps"},
        {kHead + kSmtp + "starttls = off\n", kPrivate, "mail.example.jp"},
        {kHead + kSmtp + "password = s3cret\n", kPrivate, "password-file"},
        {kHead + kSmtp + "password = s3cret\n", kShared, "Change that password"},
        {kHead + kSmtp + "user = dulvane\n", kPrivate, "password-file"},
        {kHead + kSmtp + "user = dulvane\npassword-file = open.pass\n", kPrivate, "open.pass"},
        {kHead + kSmtp + "user = dulvane\npassword-file = none.pass\n", kPrivate, "none.pass"},
        {kHead + kSmtp + "ca-file = none.pem\n", kPrivate, "none.pem"},
        {"[forward]\ndata = postgresql://relay:s3cret@db.example.jp/dulvane\n"
         "from = dulvane@example.jp\n" +
             kSmtp,
         kShared, "chmod 600"},
    };
    QTemporaryDir dir;
    write(dir, "open.pass", "s3cret\n", kShared);
    for (const auto& c : cases) {
        const QString path = write(dir, "forward.conf", c.text, c.mode);
        try {
            readConfig(path);
            ADD_FAILURE() << "taken:\n" << c.text.toStdString();
        } catch (const ConfigError& e) {
            EXPECT_TRUE(e.why().startsWith(path) && e.why().contains(QString::fromUtf8(c.named)))
                << e.why().toStdString() << "\nfor:\n"
                << c.text.toStdString();
            EXPECT_FALSE(e.why().contains(QStringLiteral("s3cret"))) << e.why().toStdString();
        }
    }
}
